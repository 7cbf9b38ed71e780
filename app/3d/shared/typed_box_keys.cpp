/*
 * Passes a key's release on through the window's event queue, so the callback runs after the box
 * has handled the event.
 */
#include "3d/shared/typed_box_keys.h"

#include <QKeyEvent>
#include <utility>

#include "platform/guard.h"

namespace zv::three_d {

void afterTypedKeyReleased(QObject* window, const char* windowName, KeysPressedHere& keys, const QEvent& event,
                           std::function<void(int code)> onReleased) {
    const std::optional<int> released = keys.releasedHere(event);
    if (!released) return;
    const int code = *released;
    // windowName is held as a bare pointer, so it must outlive the queued call.
    QMetaObject::invokeMethod(window, [windowName, code, onReleased = std::move(onReleased)] {
        zv::guarded(windowName, "onTypedBoxKeyReleased", [&] { onReleased(code); });
    }, Qt::QueuedConnection);
}

}  // namespace zv::three_d
