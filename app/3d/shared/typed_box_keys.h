// The typed box of a 3D window (the room's, the full screen's): the code its key-up step tests,
// that step run once the box holds its new text, and the line Enter ends in it.
#pragma once

#include <QEvent>
#include <QString>
#include <functional>
#include <optional>

#include "controls/keys_pressed_here.h"

class QPlainTextEdit;

namespace zv::three_d {

// Fed every event of the box: on the release of a key that was pressed in the box (`keys` keeps
// track), `released` is run with the key's code after the event (the box has its new text by
// then); a throw is reported under `windowName` as its onTypedBoxKeyReleased.
void afterTypedKeyReleased(QObject* window, const char* windowName, KeysPressedHere& keys, const QEvent& event,
                           std::function<void(int code)> released);

// What was typed after Enter went down, from the box's text and insertion point at that moment and
// its text now: the text now less what stood before the insertion point, the line break Enter put
// there and what stood after it. Nothing when the box was changed in another way.
std::optional<QString> typedAfterEnter(const QString& atPress, int caretAtPress, const QString& now);

// The line Enter ends is what the box held as Enter went down. The box goes on taking keys while
// the line waits for its send step (and while she answers), so the line is taken out of the box
// by itself, and what was typed since stays there for the next line.
class EnteredLine {
public:
    // Fed every event of the box before the box takes it: notes the text and insertion point
    // when Enter goes down.
    void watch(const QPlainTextEdit& box, const QEvent& event);
    // The line Enter ended, out of the box, which keeps what was typed since Enter went down. When
    // no press was noted, or the box changed in another way since, the whole box is the line.
    QString take(QPlainTextEdit& box);

private:
    struct AtPress {
        QString text;
        int caret = 0;
    };
    std::optional<AtPress> atPress_;
};

}  // namespace zv::three_d
