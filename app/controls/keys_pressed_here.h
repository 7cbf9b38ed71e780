// The rule every key of the program keeps: a key acts once per press the user made in that place.
// A held key's repeats never act: the X server sends them as release and press pairs of one
// instant, and Qt marks only those whose press it has already read, so the rule also takes a
// press at the very instant its key was last released for a repeat. A key counts in a typed box
// only when it was pressed there: Enter that chooses a menu item or closes a message box is pressed
// in that window, and its release, which then lands in a typed box, is no line of the user's.
#pragma once

#include <QEvent>
#include <functional>
#include <optional>
#include <set>

class QCoreApplication;
class QKeyEvent;

namespace zv {

class KeysPressedHere {
public:
    // Enter, either key, as the key steps test it.
    static constexpr int kEnterKey = 13;

    // Lets the whole program keep the rule: every key event of `app` passes here first, which
    // notes when each key was let go and drops the repeats of every key that acts: Enter and Esc
    // anywhere, and Space wherever it presses a button, check box or menu item rather than typing
    // into a box. So no window, button or message box acts on a repeat (Qt's dialogs and buttons
    // act on each press Qt has not marked). Other keys' repeats go on: held, they type on.
    // Installed once.
    static void watchProgram(QCoreApplication& app);

    // `event` is one of a held key's repeats, not a press or release the user made.
    static bool isRepeat(const QKeyEvent& event);

    // Feed it every event the box gets. Returns the released key (its Qt key, Enter as
    // kEnterKey) when `event` is the release of a key whose press came to this box, once for that
    // press, nothing otherwise. Leaving the box forgets the keys held, whose releases then land
    // elsewhere.
    std::optional<int> releasedHere(const QEvent& event);

private:
    std::set<int> pressed_;
};

// The one way a typed line ends, in every box that sends one (the chat's boxes, the room's, the
// full screen's). Fed every event of the box before the box takes it: Return (either key) going
// down runs `take` at once, in this key's own handling, before any key typed after it reaches the
// box; `take` takes the box's whole text out as the line, so each line goes whole to a send step
// of its own whatever the machine's load, the box holds only what follows, and no line break is
// ever put where the text cursor stands. A held Return's repeats take nothing. True when `event`
// was such a Return: the box never takes the key.
bool returnTakesLine(const QEvent& event, const std::function<void()>& take);

}  // namespace zv
