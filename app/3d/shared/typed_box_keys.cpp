#include "3d/shared/typed_box_keys.h"

#include <utility>

#include "platform/guard.h"

namespace zv::three_d {

int typedKeyCode(const QKeyEvent& event) {
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) ? kEnterKeyCode : event.key();
}

void afterTypedKeyReleased(QObject* window, const char* windowName, const QKeyEvent& event,
                           std::function<void(int code)> released) {
    if (event.type() != QEvent::KeyRelease || event.isAutoRepeat()) return;
    const int code = typedKeyCode(event);
    QMetaObject::invokeMethod(window, [windowName, code, released = std::move(released)] {
        zv::guarded(windowName, "onTypedBoxKeyReleased", [&] { released(code); });
    }, Qt::QueuedConnection);
}

}  // namespace zv::three_d
