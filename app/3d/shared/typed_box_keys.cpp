#include "3d/shared/typed_box_keys.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>
#include <utility>

#include "platform/guard.h"

namespace zv::three_d {

void afterTypedKeyReleased(QObject* window, const char* windowName, KeysPressedHere& keys, const QEvent& event,
                           std::function<void(int code)> onReleased) {
    const std::optional<int> released = keys.releasedHere(event);
    if (!released) return;
    const int code = *released;
    QMetaObject::invokeMethod(window, [windowName, code, onReleased = std::move(onReleased)] {
        zv::guarded(windowName, "onTypedBoxKeyReleased", [&] { onReleased(code); });
    }, Qt::QueuedConnection);
}

std::optional<QString> typedAfterEnter(const QString& atPress, int caretAtPress, const QString& now) {
    const qsizetype caret = std::clamp<qsizetype>(caretAtPress, 0, atPress.size());
    const QString before = atPress.left(caret);
    const QString after = atPress.mid(caret);
    if (now.size() < before.size() + after.size() || !now.startsWith(before) || !now.endsWith(after))
        return std::nullopt;
    QString typed = now.mid(before.size(), now.size() - before.size() - after.size());
    // Enter's own line break; a key that was dropped since may have taken it already.
    if (typed.startsWith('\n')) typed.remove(0, 1);
    return typed;
}

void EnteredLine::watch(const QPlainTextEdit& box, const QEvent& event) {
    if (event.type() != QEvent::KeyPress) return;
    const auto& key = static_cast<const QKeyEvent&>(event);
    if ((key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) || KeysPressedHere::isRepeat(key)) return;
    atPress_ = AtPress{box.toPlainText(), box.textCursor().position()};
}

QString EnteredLine::take(QPlainTextEdit& box) {
    const QString now = box.toPlainText();
    std::optional<AtPress> atPress = std::exchange(atPress_, std::nullopt);
    const std::optional<QString> typedSince = atPress ? typedAfterEnter(atPress->text, atPress->caret, now) : std::nullopt;
    const QString line = typedSince ? atPress->text : now;
    if (typedSince && !typedSince->isEmpty()) {
        box.setPlainText(*typedSince);
        box.moveCursor(QTextCursor::End);
    } else {
        box.clear();
    }
    return line;
}

}  // namespace zv::three_d
