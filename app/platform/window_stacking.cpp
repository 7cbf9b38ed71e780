#include "platform/window_stacking.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QRegion>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <xcb/xcb.h>

#include "platform/window_placement.h"

namespace zv {
namespace {

template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_connection_t* xConnection() {
    if (QGuiApplication::platformName() != "xcb") return nullptr;
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The window's ancestor that is a child of the root (the window manager's frame round it, or the
// window itself where nothing frames it); 0 when the server does not know the window.
xcb_window_t childOfRoot(xcb_connection_t* x, xcb_window_t window) {
    for (int depth = 0; depth < 16 && window; ++depth) {
        const Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr), &std::free);
        if (!tree) return 0;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) return window;
        window = tree->parent;
    }
    return 0;
}

xcb_atom_t atomNamed(xcb_connection_t* x, const char* name) {
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The property's values of 32 bits, as many as `most`; none where the window has no such property.
std::vector<uint32_t> property(xcb_connection_t* x, xcb_window_t window, xcb_atom_t name, xcb_atom_t type, uint32_t most) {
    const Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(x, xcb_get_property(x, 0, window, name, type, 0, most), nullptr),
                                                &std::free);
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + reply->value_len};
}

// A window manager runs and says it answers `request`. Its check window names itself while it runs:
// one that ended leaves the root naming a window gone, and no answer would ever come.
bool windowManagerAnswers(xcb_connection_t* x, xcb_window_t root, xcb_atom_t request) {
    const xcb_atom_t check = atomNamed(x, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<uint32_t> named = property(x, root, check, XCB_ATOM_WINDOW, 1);
    if (named.size() != 1 || property(x, named[0], check, XCB_ATOM_WINDOW, 1) != named) return false;
    const std::vector<uint32_t> supported = property(x, root, atomNamed(x, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
    return std::find(supported.begin(), supported.end(), request) != supported.end();
}

bool counts(const QWidget& w) {
    return w.isVisible() && !w.isMinimized() && w.windowType() != Qt::Popup && w.windowType() != Qt::ToolTip &&
           !w.testAttribute(Qt::WA_DontShowOnScreen) && w.windowHandle();
}

}  // namespace

namespace {

// The program's windows that show, those the X server stacks (from the bottom up) and those shown
// that the window manager has not mapped yet (a busy one maps a window late).
struct Stacking {
    std::vector<QWidget*> mapped, toBeMapped;
};

std::optional<Stacking> stacking() {
    xcb_connection_t* x = xConnection();
    if (!x) return std::nullopt;
    std::vector<std::pair<xcb_window_t, QWidget*>> ours;
    xcb_window_t root = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!counts(*w)) continue;
        const auto id = static_cast<xcb_window_t>(w->windowHandle()->winId());
        if (!root) {
            const Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, id), nullptr), &std::free);
            if (!tree) continue;
            root = tree->root;
        }
        if (const xcb_window_t top = childOfRoot(x, id)) ours.emplace_back(top, w);
    }
    Stacking now;
    if (!root) return now;
    const Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr), &std::free);
    if (!tree) return std::nullopt;
    // The root's children come from the bottom up.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < count; ++i) {
        const Owned<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, children[i]), nullptr), &std::free);
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
        for (const auto& [top, w] : ours)
            if (top == children[i]) now.mapped.push_back(w);
    }
    for (const auto& [top, w] : ours)
        if (std::find(now.mapped.begin(), now.mapped.end(), w) == now.mapped.end()) now.toBeMapped.push_back(w);
    return now;
}

}  // namespace

std::optional<std::vector<QWidget*>> stackedWindows() {
    std::optional<Stacking> now = stacking();
    if (!now) return std::nullopt;
    return std::move(now->mapped);
}

bool standsInFront(const QWidget& window, const std::vector<const QWidget*>& notCounted) {
    const std::optional<Stacking> now = stacking();
    if (!now) return true;
    const auto counted = [&notCounted](const QWidget* w) { return std::find(notCounted.begin(), notCounted.end(), w) == notCounted.end(); };
    // A window shown that the window manager has not mapped yet is one the user opened last: mapped,
    // it will stand over the others. Left out, the window it will cover would seem in front, and
    // what is raised over that one meanwhile would end over the new window.
    std::vector<const QWidget*> coming;
    std::copy_if(now->toBeMapped.begin(), now->toBeMapped.end(), std::back_inserter(coming), counted);
    if (!coming.empty()) return coming.size() == 1 && coming.front() == &window;
    for (auto w = now->mapped.rbegin(); w != now->mapped.rend(); ++w)
        if (counted(*w)) return *w == &window;
    return false;
}

bool raiseUnlessItCovers(QWidget& window, const std::vector<QRect>& keepUncovered) {
    // A shaped window (a skin's) covers only its picture.
    const QRect frame = frameOnScreen(window);
    const QRegion covers =
        window.mask().isEmpty() ? QRegion(frame) : window.mask().translated(window.mapToGlobal(QPoint(0, 0)));
    if (std::any_of(keepUncovered.begin(), keepUncovered.end(), [&covers](const QRect& r) { return covers.intersects(r); }))
        return false;
    window.raise();
    return true;
}

void handKeyboardTo(QWidget& window) {
    window.activateWindow();
    if (xcb_connection_t* x = xConnection()) xcb_flush(x);
}

void neverTakeKeyboard(QWidget& window) {
    window.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_connection_t* x = xConnection();
    if (!x) return;
    // The toolkit still offers every window to take the keyboard when asked (WM_TAKE_FOCUS), which
    // a window manager reads as a window that takes it: it would hand the keyboard to this one and
    // the window would then leave it nowhere. The offer is taken back.
    const xcb_atom_t protocols = atomNamed(x, "WM_PROTOCOLS"), takeFocus = atomNamed(x, "WM_TAKE_FOCUS");
    const Owned<xcb_get_property_reply_t> offered(
        xcb_get_property_reply(x, xcb_get_property(x, 0, id, protocols, XCB_ATOM_ATOM, 0, 64), nullptr), &std::free);
    if (!offered || offered->format != 32) return;
    const auto* listed = static_cast<const xcb_atom_t*>(xcb_get_property_value(offered.get()));
    std::vector<xcb_atom_t> kept;
    std::copy_if(listed, listed + offered->value_len, std::back_inserter(kept), [takeFocus](xcb_atom_t a) { return a != takeFocus; });
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, protocols, XCB_ATOM_ATOM, 32, static_cast<uint32_t>(kept.size()), kept.data());
    xcb_flush(x);
}

std::optional<QMargins> frameMarginsToCome(const QWidget& window, int waitMs) {
    xcb_connection_t* x = xConnection();
    if (!x || !window.windowHandle() || !window.testAttribute(Qt::WA_WState_Created)) return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.windowHandle()->winId());
    const Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, id), nullptr), &std::free);
    const xcb_atom_t request = atomNamed(x, "_NET_REQUEST_FRAME_EXTENTS"), extents = atomNamed(x, "_NET_FRAME_EXTENTS");
    if (!tree || !windowManagerAnswers(x, tree->root, request)) return std::nullopt;
    // An answer given before (for the window as it was then: fixed in size, say) is not this one.
    xcb_delete_property(x, id, extents);
    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = id;
    ask.type = request;
    xcb_send_event(x, 0, tree->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(x);
    // The window manager answers on the window itself, in a property.
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        const std::vector<uint32_t> answer = property(x, id, extents, XCB_ATOM_CARDINAL, 4);
        if (answer.size() == 4)  // left, right, top, bottom
            return QMargins(static_cast<int>(answer[0]), static_cast<int>(answer[2]), static_cast<int>(answer[1]),
                            static_cast<int>(answer[3]));
        if (deadline.hasExpired()) return std::nullopt;
        QThread::msleep(2);
    }
}

}  // namespace zv
