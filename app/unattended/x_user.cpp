/*
 * Plays the user's pointer and keys into the X server and reads back from the same server what the
 * screen then shows. Both sides go through one Server object, built on first use over the Qt
 * application's own xcb connection, so the application must exist before the first call. Input
 * goes out through the test extension and is waited for, so a query made next sees its effect on
 * the server. The queries turn widgets into server windows and screen points, walk the window tree
 * and map the answers back to widgets. Failure comes back as an empty optional, zero, null or an
 * empty list.
 */
#include "unattended/x_user.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

namespace zv::xuser {
namespace {

// xcb hands replies over as malloc'ed memory, so they are released with free and not delete.
template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// A null reply, which is how a failed request shows here, gives an empty pointer that callers test
// before use.
template <class Reply>
Owned<Reply> own(Reply* reply) {
    return Owned<Reply>(reply, &std::free);
}

// The connection, the screen's root and the key map, taken on first use.
class Server {
public:
    // The outcome of the first call is kept for the whole run: made before the application runs on
    // the xcb platform, it would leave ready() false from then on.
    static Server& get() {
        static Server server;
        return server;
    }
    // Both are required, so the functions that check this give nothing without the test extension,
    // even those that would only look.
    bool ready() const { return c_ && xtest_; }
    xcb_connection_t* c() const { return c_; }
    xcb_window_t root() const { return root_; }
    QRect screen() const { return screen_; }

    // Waits until the server has carried out every request sent so far.
    void sync() const {
        if (!c_) return;
        xcb_flush(c_);
        // The focus itself is not wanted. The server answers requests in order, so the arrival of
        // this reply proves that the earlier ones have been handled.
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }

    // The key that gives the symbol, and whether Shift is needed; none when no key does.
    std::optional<std::pair<uint8_t, bool>> keyFor(uint32_t keysym) const {
        // Looks at the plain and the shifted symbol of each key, lowest keycode first. With "a"
        // and "A" on one key, 0x61 is found at level 0 and gives false, 0x41 at level 1 and gives
        // true.
        for (const auto& [code, symbols] : keys_)
            for (std::size_t level = 0; level < std::min<std::size_t>(2, symbols.size()); ++level)
                if (symbols[level] == keysym) return std::pair{code, level == 1};
        return std::nullopt;
    }

private:
    // The program's own connection: what is asked on it comes after everything the program asked
    // before (a raise it has not sent yet is sent first), so what is seen is what the program did.
    Server() {
        // On another platform c_ stays null, which keeps ready() false and makes sync() and
        // markWindow() return early.
        if (QGuiApplication::platformName() != "xcb") return;
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        // The connection is borrowed from Qt, so nothing here may disconnect it.
        c_ = x11 ? x11->connection() : nullptr;
        if (!c_ || xcb_connection_has_error(c_)) {
            c_ = nullptr;
            return;
        }
        // Takes the first screen of the setup data; points and frames throughout are relative to
        // its root.
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_));
        root_ = it.data->root;
        screen_ = QRect(0, 0, it.data->width_in_pixels, it.data->height_in_pixels);
        // This reply belongs to xcb's own cache and must not be freed, hence the plain pointer in
        // place of own().
        const xcb_query_extension_reply_t* test = xcb_get_extension_data(c_, &xcb_test_id);
        xtest_ = test && test->present;
        readKeys();
    }

    void readKeys() {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        const uint8_t first = setup->min_keycode, last = setup->max_keycode;
        const auto map = own(xcb_get_keyboard_mapping_reply(
            c_, xcb_get_keyboard_mapping(c_, first, static_cast<uint8_t>(last - first + 1)), nullptr));
        if (!map) return;
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(map.get());
        const int perKey = map->keysyms_per_keycode;
        // The counter is an int because last may be 255: a uint8_t would wrap to 0 and the loop
        // would not end.
        for (int code = first; code <= last; ++code) {
            std::vector<uint32_t>& list = keys_[static_cast<uint8_t>(code)];
            // The server sends one flat table with perKey symbols for each keycode. With first 8
            // and perKey 7, level 1 of keycode 10 is at (10 - 8) * 7 + 1 = 15.
            for (int level = 0; level < perKey; ++level) list.push_back(symbols[(code - first) * perKey + level]);
        }
    }

    // A window of its own, never shown, whose property changes mark how far the program has read
    // what the server sent it (markInput).
    xcb_window_t markWindow() {
        // Made on the first mark and reused after that, so the event filter below is installed
        // just once.
        if (markWindow_ || !c_) return markWindow_;
        const auto atom = own(xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, 13, "_ZV_INPUT_MARK"), nullptr));
        if (!atom) return 0;
        markAtom_ = atom->atom;
        markWindow_ = xcb_generate_id(c_);
        // Without this mask the server would not report the property changes, and the marks would
        // never be counted as read.
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, markWindow_, root_, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                          XCB_CW_EVENT_MASK, &events);
        QCoreApplication::eventDispatcher()->installNativeEventFilter(&markSeen_);
        return markWindow_;
    }

public:
    // Sends a mark behind whatever the server has already queued for the program and returns its
    // number, counted from 1, or 0 when there is no mark window. Once inputRead() is true for that
    // number, the program has read the events queued before it. After two calls the second returns
    // 2; with one notice read, inputRead(1) is true and inputRead(2) still false.
    uint32_t markInput() {
        const xcb_window_t window = markWindow();
        if (!window) return 0;
        ++marksSent_;
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, markAtom_, XCB_ATOM_CARDINAL, 32, 1, &marksSent_);
        xcb_flush(c_);
        return marksSent_;
    }
    // Also true when no mark window exists, so that a caller waiting on it is not held up for
    // good.
    bool inputRead(uint32_t mark) const { return !markWindow_ || markSeen_.seen >= mark; }

private:
    // Counts the marks the program has read off its connection, in the order the server sent them.
    struct MarkSeen : QAbstractNativeEventFilter {
        explicit MarkSeen(const Server* s) : server(s) {}
        const Server* server;
        uint32_t seen = 0;
        bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
            if (type != "xcb_generic_event_t") return false;
            const auto* event = static_cast<const xcb_generic_event_t*>(message);
            // The top bit marks events sent by another client; masking it off leaves the event
            // type.
            if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
            const auto* changed = static_cast<const xcb_property_notify_event_t*>(message);
            // Other property changes arrive on the same connection, so both window and atom must
            // match or the count would run ahead of the marks.
            if (changed->window == server->markWindow_ && changed->atom == server->markAtom_) ++seen;
            // False lets Qt go on to handle the event as usual.
            return false;
        }
    };

    xcb_window_t markWindow_ = 0;
    xcb_atom_t markAtom_ = 0;
    uint32_t marksSent_ = 0;
    MarkSeen markSeen_{this};

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    QRect screen_;
    bool xtest_ = false;
    // Symbols by keycode, in level order: index 0 without Shift, index 1 with it.
    std::map<uint8_t, std::vector<uint32_t>> keys_;
};

// Sends one input event and waits until the server has processed it. `detail` is the button or the
// keycode, and 0 for a motion means that `at` is an absolute position on the root; presses and
// releases happen wherever the pointer already is.
void fake(uint8_t type, uint8_t detail, QPoint at = {}) {
    Server& s = Server::get();
    if (!s.ready()) return;
    xcb_test_fake_input(s.c(), type, detail, XCB_CURRENT_TIME, s.root(), static_cast<int16_t>(at.x()),
                        static_cast<int16_t>(at.y()), 0);
    s.sync();
}

// True when the window and all its ancestors are mapped. A window wholly covered by others still
// counts, so this says nothing about being in sight.
bool viewable(xcb_window_t window) {
    Server& s = Server::get();
    const auto attributes = own(xcb_get_window_attributes_reply(s.c(), xcb_get_window_attributes(s.c(), window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The window's top left on the screen; none when the server does not show it.
std::optional<QPoint> windowOrigin(xcb_window_t window) {
    Server& s = Server::get();
    if (!s.ready() || !window || !viewable(window)) return std::nullopt;
    const auto at = own(xcb_translate_coordinates_reply(s.c(), xcb_translate_coordinates(s.c(), window, s.root(), 0, 0), nullptr));
    if (!at) return std::nullopt;
    return QPoint(at->dst_x, at->dst_y);
}

// The child of the screen's root that holds the window: its frame, or the window itself.
xcb_window_t topOf(xcb_window_t window) {
    // Climbs from parent to parent until the next one is the root. With a window manager that
    // wraps windows this ends at the frame, otherwise at the window itself; a failed query or more
    // than 16 levels gives 0.
    Server& s = Server::get();
    for (int depth = 0; depth < 16 && window; ++depth) {
        const auto tree = own(xcb_query_tree_reply(s.c(), xcb_query_tree(s.c(), window), nullptr));
        if (!tree) return 0;
        if (tree->parent == s.root() || tree->parent == 0) return window;
        window = tree->parent;
    }
    return 0;
}

std::optional<QRect> rectOf(xcb_window_t window) {
    Server& s = Server::get();
    const auto geometry = own(xcb_get_geometry_reply(s.c(), xcb_get_geometry(s.c(), window), nullptr));
    const std::optional<QPoint> origin = windowOrigin(window);
    if (!geometry || !origin) return std::nullopt;
    const int border = geometry->border_width;
    // The server's size leaves out the border and the origin lies inside it. An origin of 101,51
    // with border 1 and size 400x300 becomes 100,50 402x302.
    return QRect(*origin - QPoint(border, border), QSize(geometry->width + 2 * border, geometry->height + 2 * border));
}

// The deepest window the server shows at each point, with the point in that window's coordinates:
// the descent from the root asked for all points at once, one level at a time.
struct Deepest {
    // Stays 0 for a point whose query failed or whose descent did not end within the depth limit.
    xcb_window_t window = 0;
    QPoint local;
};
// Each level sends the requests for all open points before reading a reply, so a level costs about
// one round trip however many points there are. The result keeps the order of `points`.
std::vector<Deepest> deepestAt(const std::vector<QPoint>& points) {
    Server& s = Server::get();
    std::vector<Deepest> found(points.size());
    std::vector<xcb_window_t> at(points.size(), s.root());
    std::vector<bool> done(points.size(), false);
    std::vector<xcb_translate_coordinates_cookie_t> cookies(points.size());
    for (int depth = 0; depth < 16; ++depth) {
        bool any = false;
        for (std::size_t i = 0; i < points.size(); ++i)
            if (!done[i]) {
                cookies[i] = xcb_translate_coordinates(s.c(), s.root(), at[i], static_cast<int16_t>(points[i].x()),
                                                       static_cast<int16_t>(points[i].y()));
                any = true;
            }
        if (!any) break;
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The cookie of a finished point is left over from an earlier level, and its reply has
            // already been taken.
            if (done[i]) continue;
            const auto reply = own(xcb_translate_coordinates_reply(s.c(), cookies[i], nullptr));
            if (!reply || !reply->same_screen) {
                done[i] = true;
                continue;
            }
            // No child under the point means that the descent has arrived, and the reply's
            // coordinates are already relative to this window.
            if (reply->child == 0) {
                found[i] = {at[i], QPoint(reply->dst_x, reply->dst_y)};
                done[i] = true;
            } else {
                at[i] = reply->child;
            }
        }
    }
    return found;
}

// The widget shows at a point whose deepest window is `deepest`: that window is one of the
// program's and the widget Qt draws there is `widget` or one of its children.
bool shows(const QWidget& widget, const Deepest& deepest) {
    // Finds nothing for windows of other programs, window manager frames among them, so a point
    // covered by one counts as not showing the widget.
    QWidget* native = QWidget::find(static_cast<WId>(deepest.window));
    if (!native) return false;
    // Child widgets often have no server window of their own, so Qt is asked which one lies there;
    // null means the native widget itself.
    QWidget* drawn = native->childAt(deepest.local);
    if (!drawn) drawn = native;
    return drawn == &widget || widget.isAncestorOf(drawn);
}

}  // namespace

bool available() { return Server::get().ready(); }

// Without a usable server the mark is 0, which inputRead() reports as read.
uint32_t markInput() { return Server::get().ready() ? Server::get().markInput() : 0; }

bool inputRead(uint32_t mark) { return Server::get().inputRead(mark); }

QRect screenRect() { return Server::get().screen(); }

bool windowManagerRuns() {
    Server& s = Server::get();
    if (!s.ready()) return false;
    static constexpr char kName[] = "_NET_SUPPORTING_WM_CHECK";
    // The 1 asks for the atom only if it already exists; if nobody has created it, no window
    // manager has announced itself under it.
    const auto atom = own(xcb_intern_atom_reply(s.c(), xcb_intern_atom(s.c(), 1, sizeof kName - 1, kName), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE) return false;
    const auto property = own(xcb_get_property_reply(
        s.c(), xcb_get_property(s.c(), 0, s.root(), atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr));
    // One window id takes 4 bytes; a missing property has length 0.
    return property && xcb_get_property_value_length(property.get()) >= 4;
}

void moveTo(QPoint onScreen) { fake(XCB_MOTION_NOTIFY, 0, onScreen); }
void press(int button) { fake(XCB_BUTTON_PRESS, static_cast<uint8_t>(button)); }
void release(int button) { fake(XCB_BUTTON_RELEASE, static_cast<uint8_t>(button)); }

// The move must come first, since the button events carry no position of their own.
void click(QPoint onScreen, int button) {
    moveTo(onScreen);
    press(button);
    release(button);
}

// Works one key in one direction and leaves out the Shift that keyFor() reports, so callers that
// need it must press it themselves. A symbol without a key does nothing.
void key(uint32_t keysym, bool down) {
    const std::optional<std::pair<uint8_t, bool>> code = Server::get().keyFor(keysym);
    if (!code) return;
    fake(down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code->first);
}

void tap(uint32_t keysym, std::initializer_list<uint32_t> modifiers) {
    for (uint32_t m : modifiers) key(m, true);
    key(keysym, true);
    key(keysym, false);
    // Modifiers are let go in the reverse of the order they were pressed, the last one first.
    for (auto m = std::rbegin(modifiers); m != std::rend(modifiers); ++m) key(*m, false);
}

void typeText(const std::string& text) {
    // Latin-1 characters have keysyms equal to their codes, so the byte serves as the symbol. It
    // must be unsigned: a negative char would widen to a huge number that matches no key.
    // Characters without a key are skipped.
    for (const unsigned char letter : text) {
        const std::optional<std::pair<uint8_t, bool>> code = Server::get().keyFor(letter);
        if (!code) continue;
        if (code->second) fake(XCB_KEY_PRESS, Server::get().keyFor(kShift)->first);
        fake(XCB_KEY_PRESS, code->first);
        fake(XCB_KEY_RELEASE, code->first);
        if (code->second) fake(XCB_KEY_RELEASE, Server::get().keyFor(kShift)->first);
    }
}

// Asks the window manager to close the window as its own close button would. The return means that
// the server has taken the message, not that the window is gone.
void askToClose(const QWidget& window) {
    Server& s = Server::get();
    if (!s.ready()) return;
    static constexpr char kName[] = "_NET_CLOSE_WINDOW";
    const auto atom = own(xcb_intern_atom_reply(s.c(), xcb_intern_atom(s.c(), 0, sizeof kName - 1, kName), nullptr));
    if (!atom) return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window.window()->winId());
    message.type = atom->atom;
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = 2;  // from a pager: the user's own request
    // The message goes to the root under these two masks because that is where a window manager
    // listens for requests about other windows.
    xcb_send_event(s.c(), 0, s.root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    s.sync();
}

std::optional<QPoint> originOnScreen(const QWidget& widget) {
    if (!available() || !widget.isVisible()) return std::nullopt;
    const QWidget* window = widget.window();
    // The id is taken from the top-level window and the offset added by mapTo(), because winId()
    // on a child would force it to get a native window of its own.
    const std::optional<QPoint> origin = windowOrigin(static_cast<xcb_window_t>(window->winId()));
    if (!origin) return std::nullopt;
    return *origin + widget.mapTo(window, QPoint(0, 0));
}

std::optional<QPoint> onScreen(const QWidget& widget, QPoint local) {
    const std::optional<QPoint> origin = originOnScreen(widget);
    if (!origin) return std::nullopt;
    return *origin + local;
}

uint32_t frameIdOf(const QWidget& window) {
    if (!available() || !window.isVisible()) return 0;
    const xcb_window_t own = static_cast<xcb_window_t>(window.window()->winId());
    // Qt may call a window visible before the server has mapped it; until then there is no frame
    // to report.
    if (!viewable(own)) return 0;
    return topOf(own);
}

std::optional<QRect> frameOf(const QWidget& window) {
    const uint32_t frame = frameIdOf(window);
    if (!frame) return std::nullopt;
    return rectOf(frame);
}

std::vector<Stacked> stackedTopFirst() {
    Server& s = Server::get();
    std::vector<Stacked> stacked;
    if (!s.ready()) return stacked;
    const auto tree = own(xcb_query_tree_reply(s.c(), xcb_query_tree(s.c(), s.root()), nullptr));
    if (!tree) return stacked;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    // The server lists children from the bottom of the stack up, so reading backwards puts the
    // topmost first. Windows of other programs are included.
    for (int i = xcb_query_tree_children_length(tree.get()) - 1; i >= 0; --i)
        if (const std::optional<QRect> rect = viewable(children[i]) ? rectOf(children[i]) : std::nullopt)
            stacked.push_back({children[i], *rect});
    return stacked;
}

// Samples the widget on a grid and returns, in the widget's own coordinates, the cells whose four
// corners all show it. Something smaller than a cell can lie between the corners unnoticed, so a
// smaller `cell` is more exact but asks about more points. `cell` must be above zero.
QRegion inSight(const QWidget& widget, int cell) {
    const std::optional<QPoint> origin = originOnScreen(widget);
    if (!origin || widget.width() <= 0 || widget.height() <= 0) return {};
    // Rounded up so that a partial cell at the edge is covered: width 100 with cell 8 gives 13
    // columns and 14 corners a row, the last one pulled back from 104 to 99 to stay on the widget.
    const int columns = (widget.width() + cell - 1) / cell, rows = (widget.height() + cell - 1) / cell;
    std::vector<QPoint> corners;
    corners.reserve(static_cast<std::size_t>((columns + 1) * (rows + 1)));
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column <= columns; ++column)
            corners.push_back(*origin + QPoint(std::min(column * cell, widget.width() - 1), std::min(row * cell, widget.height() - 1)));
    const std::vector<Deepest> deepest = deepestAt(corners);
    // Each row holds one corner more than there are columns; with 13 columns the first corner of
    // row 1 is at index 14.
    const auto at = [&](int column, int row) { return static_cast<std::size_t>(row * (columns + 1) + column); };
    std::vector<char> seen(corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i) seen[i] = shows(widget, deepest[i]);
    QRegion shown;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if (seen[at(column, row)] && seen[at(column + 1, row)] && seen[at(column, row + 1)] && seen[at(column + 1, row + 1)])
                shown += QRect(column * cell, row * cell, cell, cell);
    // Cuts off what the last column and row reach past the widget: with width 100, the cell from
    // 96 to 103 ends at 99.
    return shown & QRect(QPoint(0, 0), widget.size());
}

// One entry per point, in the same order; null where the deepest window is not one of the
// program's widgets, as over a title bar drawn by the window manager.
std::vector<QWidget*> windowsShownAt(const std::vector<QPoint>& onScreen) {
    std::vector<QWidget*> windows(onScreen.size(), nullptr);
    if (!available()) return windows;
    const std::vector<Deepest> deepest = deepestAt(onScreen);
    for (std::size_t i = 0; i < deepest.size(); ++i)
        if (QWidget* native = QWidget::find(static_cast<WId>(deepest[i].window))) windows[i] = native->window();
    return windows;
}

QWidget* windowShownAt(QPoint onScreen) { return windowsShownAt({onScreen}).front(); }

uint32_t frameShownAt(QPoint onScreen) { return framesShownAt({onScreen}).front(); }

// Translating from the root to the root moves nothing, but the reply names the root's child at
// that point. That is the same kind of id that frameIdOf() returns, so the two can be compared; 0
// means bare root or a failed query.
std::vector<uint32_t> framesShownAt(const std::vector<QPoint>& onScreen) {
    std::vector<uint32_t> frames(onScreen.size(), 0);
    Server& s = Server::get();
    if (!s.ready()) return frames;
    std::vector<xcb_translate_coordinates_cookie_t> cookies;
    cookies.reserve(onScreen.size());
    for (const QPoint& p : onScreen)
        cookies.push_back(xcb_translate_coordinates(s.c(), s.root(), s.root(), static_cast<int16_t>(p.x()), static_cast<int16_t>(p.y())));
    for (std::size_t i = 0; i < cookies.size(); ++i)
        if (const auto at = own(xcb_translate_coordinates_reply(s.c(), cookies[i], nullptr))) frames[i] = at->child;
    return frames;
}

// Takes the gap between the frame's top and the client area's top as the title bar, and gives none
// when it is under 8 pixels, as for a window without a frame. A frame top at 100 and a client top
// at 124 put the point at y 112.
std::optional<QPoint> titleBarPoint(const QWidget& window) {
    const uint32_t frame = frameIdOf(window);
    const std::optional<QRect> outer = frame ? rectOf(frame) : std::nullopt;
    const std::optional<QPoint> client = originOnScreen(*window.window());
    if (!outer || !client || client->y() - outer->top() < 8) return std::nullopt;
    const int y = (outer->top() + client->y()) / 2;
    // Along the bar from its middle outwards, clear of the buttons at its ends.
    const int middle = outer->center().x(), reach = outer->width() / 2 - 60;
    // The frame must be what the server shows at the point, otherwise a press there would land on
    // a window lying over the bar.
    for (int step = 0; step <= reach; step += 12)
        for (const int x : {middle - step, middle + step})
            if (frameShownAt(QPoint(x, y)) == frame) return QPoint(x, y);
    return std::nullopt;
}

std::optional<QPoint> closeButtonPoint(const QWidget& window) {
    const uint32_t frame = frameIdOf(window);
    const std::optional<QRect> outer = frame ? rectOf(frame) : std::nullopt;
    const std::optional<QPoint> client = originOnScreen(*window.window());
    if (!outer || !client) return std::nullopt;
    const int bar = client->y() - outer->top();
    if (bar < 8) return std::nullopt;
    // A square button as high as the bar, at its right end.
    const QPoint at(outer->right() - bar / 2, outer->top() + bar / 2);
    if (frameShownAt(at) != frame) return std::nullopt;
    return at;
}

// Asks the server and not Qt who has the keyboard. Null also when the focus is in another program
// or follows the pointer, as neither matches a widget here.
QWidget* keyboardWindow() {
    Server& s = Server::get();
    if (!s.ready()) return nullptr;
    const auto focus = own(xcb_get_input_focus_reply(s.c(), xcb_get_input_focus(s.c()), nullptr));
    if (!focus || focus->focus == XCB_NONE) return nullptr;
    QWidget* native = QWidget::find(static_cast<WId>(focus->focus));
    return native ? native->window() : nullptr;
}

// Gives a screen point at which a click would reach the widget, as near its middle as the
// uncovered parts allow, or none when no cell is in sight.
std::optional<QPoint> reachablePoint(const QWidget& widget) {
    const std::optional<QPoint> origin = originOnScreen(widget);
    if (!origin) return std::nullopt;
    // Small widgets get a finer grid: 200x30 uses cells of 7, 20x16 cells of 4, and the lower
    // bound of 2 keeps the cell from shrinking to zero.
    const QRegion shown = inSight(widget, std::max(2, std::min({8, widget.width() / 4, widget.height() / 4})));
    if (shown.isEmpty()) return std::nullopt;
    const QPoint middle = widget.rect().center();
    std::optional<QPoint> best;
    // The rectangles are compared by their centres, so a widget in full view gives its middle and
    // a partly covered one the centre of the nearest visible piece.
    for (const QRect& rect : shown) {
        const QPoint p = rect.center();
        if (!best || (p - middle).manhattanLength() < (*best - middle).manhattanLength()) best = p;
    }
    return *origin + *best;
}

}  // namespace zv::xuser
