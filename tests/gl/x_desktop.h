// The real program used as a person uses it on a desktop: an X server of its own with a window
// manager, a fresh home whose first start installed the data and named the user, the program
// started as from a menu and its Start pressed. The pointer then clicks and drags through the window
// manager (xdotool, as a mouse would), and what is judged is what the X server shows: each window's
// frame, the window that shows at a point, and the stacking.
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <xcb/xcb.h>

#include "program_process.h"
#include "window_manager.h"
#include "x_server.h"
#include "zv/files.h"

namespace zvtest {

// One top-level window of the program as the X server shows it.
struct ShownWindow {
    xcb_window_t client = 0;
    xcb_window_t frame = 0;  // the window manager's frame round it (the root's child)
    std::string title;
    QRect frameRect;   // on the screen
    QRect clientRect;  // on the screen
};

std::string describe(const ShownWindow& w);

// What the test asks of the X server, on a connection of its own.
class XView {
public:
    explicit XView(const QString& display) : connection_(xcb_connect(display.toLocal8Bit().constData(), nullptr)) {
        if (xcb_connection_has_error(connection_)) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~XView() { xcb_disconnect(connection_); }
    XView(const XView&) = delete;
    XView& operator=(const XView&) = delete;

    bool connected() const { return root_ != 0; }

    // The windows the window manager manages, from the bottom up.
    std::vector<ShownWindow> stacking() const {
        std::vector<ShownWindow> shown;
        for (const xcb_window_t client : windowList("_NET_CLIENT_LIST_STACKING")) {
            ShownWindow w;
            w.client = client;
            w.frame = childOfRoot(client);
            w.title = title(client);
            w.clientRect = onScreen(client);
            w.frameRect = w.frame ? onScreen(w.frame) : w.clientRect;
            if (mapped(w.frame ? w.frame : client)) shown.push_back(w);
        }
        return shown;
    }
    std::optional<ShownWindow> window(const std::string& title) const {
        for (const ShownWindow& w : stacking())
            if (w.title == title) return w;
        return std::nullopt;
    }
    // The window the X server shows at the point (the top one there, its shape counted), if one of
    // the managed windows.
    std::optional<ShownWindow> shownAt(QPoint at) const {
        const auto reply = own(xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, root_, root_, static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y())),
            nullptr));
        if (!reply || !reply->child) return std::nullopt;
        for (const ShownWindow& w : stacking())
            if (w.frame == reply->child || w.client == reply->child) return w;
        return std::nullopt;
    }

    // Whether another client holds the pointer: the window manager while it moves a window, until it
    // has read the button's release (a click before goes to it, not to the window under the pointer).
    bool pointerHeld() const {
        const auto reply = own(xcb_grab_pointer_reply(connection_,
                                                      xcb_grab_pointer(connection_, 0, root_, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                                                       XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                                                      nullptr));
        if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS) {
            xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
            xcb_flush(connection_);
            return false;
        }
        return reply && (reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED || reply->status == XCB_GRAB_STATUS_FROZEN);
    }
    // The windows shown over the others that no window manager manages (a menu popped up), from the
    // bottom up.
    std::vector<xcb_window_t> popUps() const {
        std::vector<xcb_window_t> shown;
        const auto tree = own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
        if (!tree) return shown;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            const auto attributes =
                own(xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, children[i]), nullptr));
            if (attributes && attributes->override_redirect && attributes->map_state == XCB_MAP_STATE_VIEWABLE) shown.push_back(children[i]);
        }
        return shown;
    }

    // Where a window stands on the screen (a pop-up's place, say).
    QRect placeOf(xcb_window_t window) const { return onScreen(window); }

    // What the screen shows inside `area`, pixel by pixel (blue, green, red, unused); empty when
    // the server does not tell.
    std::vector<uint8_t> pixelsIn(QRect area) const {
        const auto image = own(xcb_get_image_reply(connection_,
                                                   xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<int16_t>(area.x()),
                                                                 static_cast<int16_t>(area.y()), static_cast<uint16_t>(area.width()),
                                                                 static_cast<uint16_t>(area.height()), ~0u),
                                                   nullptr));
        if (!image || image->depth != 24) return {};
        const uint8_t* bytes = xcb_get_image_data(image.get());
        return {bytes, bytes + xcb_get_image_data_length(image.get())};
    }
    // Whether the screen shows a dark pixel (text) inside `area`.
    bool darkPixelIn(QRect area) const {
        const std::vector<uint8_t> pixels = pixelsIn(area);
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
            if (pixels[i] < 96 && pixels[i + 1] < 96 && pixels[i + 2] < 96) return true;
        return false;
    }

private:
    template <class T>
    static std::unique_ptr<T, decltype(&std::free)> own(T* reply) {
        return {reply, &std::free};
    }
    xcb_atom_t atom(const char* name) const {
        const auto reply = own(xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }
    std::vector<xcb_window_t> windowList(const char* property) const {
        const auto reply = own(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, root_, atom(property), XCB_ATOM_WINDOW, 0, 4096), nullptr));
        if (!reply) return {};
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
        return {ids, ids + xcb_get_property_value_length(reply.get()) / 4};
    }
    std::string title(xcb_window_t window) const {
        const std::pair<const char*, xcb_atom_t> names[] = {{"_NET_WM_NAME", atom("UTF8_STRING")}, {"WM_NAME", XCB_ATOM_STRING}};
        for (const auto& [name, type] : names) {
            const auto reply = own(xcb_get_property_reply(connection_, xcb_get_property(connection_, 0, window, atom(name), type, 0, 1024), nullptr));
            if (reply && xcb_get_property_value_length(reply.get()) > 0)
                return {static_cast<const char*>(xcb_get_property_value(reply.get())),
                        static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))};
        }
        return {};
    }
    xcb_window_t childOfRoot(xcb_window_t window) const {
        for (int depth = 0; depth < 16; ++depth) {
            const auto tree = own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
            if (!tree) return 0;
            if (tree->parent == root_) return window;
            window = tree->parent;
        }
        return 0;
    }
    QRect onScreen(xcb_window_t window) const {
        const auto geometry = own(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
        const auto at = own(xcb_translate_coordinates_reply(connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
        if (!geometry || !at) return {};
        return {at->dst_x, at->dst_y, geometry->width, geometry->height};
    }
    bool mapped(xcb_window_t window) const {
        const auto attributes = own(xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
};

inline std::string describe(const ShownWindow& w) {
    const QRect& r = w.frameRect;
    return "\"" + w.title + "\" at " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

inline std::string describe(const std::vector<ShownWindow>& stacking) {
    std::string text = "stacking from the bottom:";
    for (const ShownWindow& w : stacking) text += "\n  " + describe(w);
    return text;
}

// The desktop with the program running on it, for the life of the object.
class Desktop {
public:
    explicit Desktop(QSize screen) : server_(screen), screen_(QPoint(0, 0), screen) { ready_ = start(); }
    ~Desktop() {
        if (program_.state() == QProcess::NotRunning) return;
        program_.kill();
        program_.waitForFinished(10000);
    }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    static constexpr const char* kMainTitle = "Zuva 4";
    // How long a window stands still before it counts as placed.
    static constexpr int kStillMs = 1000;

    bool ready() const { return ready_; }
    const std::string& why() const { return why_; }
    XView& view() { return *view_; }
    QRect screen() const { return screen_; }
    QString home() const { return home_.path(); }
    // What the program wrote to its standard error so far.
    std::string programErrors() const { return fileText((home_.path() + "/program-errors.txt").toStdString()); }
    bool programRuns() const { return program_.state() == QProcess::Running; }

    // The pointer clicks there, as a mouse does.
    void click(QPoint at) { xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"}); }
    // The pointer goes there.
    void pointAt(QPoint at) { xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())}); }
    // The pointer presses at `from`, moves to `to` in steps and lets go; done once the window manager
    // has let go of the pointer too (on a busy desktop it reads the release late, and a click before
    // then is its own, lost to the window clicked).
    void drag(QPoint from, QPoint to) {
        xdotool({"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"});
        constexpr int kSteps = 12;
        for (int step = 1; step <= kSteps; ++step) {
            const QPoint at = from + (to - from) * step / kSteps;
            xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
            QThread::msleep(30);
        }
        xdotool({"mouseup", "1"});
        waitFor([this] { return !view_->pointerHeld(); }, 60000);
    }

    // Keys typed as a keyboard types them: xdotool's arguments ("key", "alt+F4").
    void keys(const QStringList& arguments) { xdotool(arguments); }

    // Waits up to `ms` for `holds`, asking every 50 ms.
    static bool waitFor(const std::function<bool()>& holds, int ms) {
        const QDeadlineTimer deadline(ms);
        while (!holds()) {
            if (deadline.hasExpired()) return false;
            QThread::msleep(50);
        }
        return true;
    }

private:
    bool start() {
        if (server_.display().isEmpty()) return fail("Xvfb (scripts/deps.sh) did not start");
        if (!home_.isValid()) return fail("no home folder");
        env_ = server_.on(programEnvironment(home_.path(), ProgramScreen::XServer));
        xdotool_ = QStandardPaths::findExecutable("xdotool");
        if (xdotool_.isEmpty()) return fail("xdotool (scripts/deps.sh) moves the pointer as a mouse does; it is not installed");
        // The first start installs the data and names the user, off the screen; the intro is then left out.
        const ProgramRunResult first =
            runProgram(programEnvironment(home_.path()), {"--close-after-start", "--quiet-ms", "0", "--say", "Sam"}, kLongRunBoundMs);
        if (first.exitCode != 0) return fail("the first start failed: " + first.errors);
        const std::filesystem::path settings = std::filesystem::path(home_.path().toStdString()) / "Documents/Zuva4Std/Data/Settings.dat";
        std::string text = fileText(settings);
        if (const auto at = text.find("Intro=True"); at != std::string::npos) text.replace(at, 10, "Intro=False");
        if (!zv::writeFileAtomic(settings.string(), text)) return fail("the settings could not be written");
        manager_ = std::make_unique<WindowManager>(env_);
        if (!manager_->ready()) return fail(manager_->why());
        view_ = std::make_unique<XView>(server_.display());
        if (!view_->connected()) return fail("no connection to the X server");
        program_.setProcessEnvironment(env_);
        program_.setStandardErrorFile(home_.path() + "/program-errors.txt");
        program_.start(ZV_ZUVA4_EXE, {});
        if (!program_.waitForStarted(10000)) return fail("the program did not start");
        // Start is on the splash, the one window at first. It is clicked where the splash stands once
        // the window manager has framed it and it stands still: on a busy desktop the first view of it
        // may be from before it was framed and centred, and clicks there missed Start. A busy program
        // may let the first click pass before it takes clicks, so it is clicked again, where the
        // splash stands then, while it still shows.
        if (!waitFor([this] { return view_->stacking().size() == 1; }, 60000)) return fail("no splash");
        const xcb_window_t splash = view_->stacking().front().client;
        const auto splashNow = [this, splash]() -> std::optional<ShownWindow> {
            const std::vector<ShownWindow> shown = view_->stacking();
            if (shown.size() == 1 && shown.front().client == splash) return shown.front();
            return std::nullopt;
        };
        std::optional<ShownWindow> last = splashNow();
        QDeadlineTimer still(kStillMs);
        waitFor(
            [&] {
                const std::optional<ShownWindow> now = splashNow();
                if (!now || !last || now->frame == now->client || now->frameRect != last->frameRect || now->clientRect != last->clientRect)
                    still.setRemainingTime(kStillMs);
                last = now;
                return still.hasExpired();
            },
            60000);
        std::string clicked;
        for (int tries = 0; tries < 12; ++tries) {
            if (const std::optional<ShownWindow> now = splashNow()) {
                const QPoint start = now->clientRect.topLeft() + QPoint(120, 330);
                click(start);
                clicked += " " + std::to_string(start.x()) + "," + std::to_string(start.y());
            }
            if (waitFor([this] { return view_->window(kMainTitle).has_value(); }, 10000)) return true;
        }
        return fail("no main window after Start (clicked at" + clicked + ")\n" + describe(view_->stacking()) + "\n" + programErrors());
    }
    bool fail(const std::string& why) {
        why_ = why;
        return false;
    }
    void xdotool(const QStringList& arguments) {
        QProcess run;
        run.setProcessEnvironment(env_);
        run.start(xdotool_, arguments);
        run.waitForFinished(10000);
    }

    XServer server_;
    QRect screen_;
    QTemporaryDir home_;
    QProcessEnvironment env_;
    QString xdotool_;
    std::unique_ptr<WindowManager> manager_;
    std::unique_ptr<XView> view_;
    QProcess program_;
    bool ready_ = false;
    std::string why_;
};

}  // namespace zvtest
