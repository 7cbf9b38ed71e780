// The typed box of a 3D window (the room's, the full screen's): the code its key-up step tests,
// that step run once the box holds its new text, and the Return that ends a line in it.
#pragma once

#include <QEvent>
#include <functional>

#include "controls/keys_pressed_here.h"

namespace zv::three_d {

// Fed every event of the box: on the release of a key that was pressed in the box (`keys` keeps
// track), `released` is run with the key's code after the event (the box has its new text by
// then); a throw is reported under `windowName` as its onTypedBoxKeyReleased.
void afterTypedKeyReleased(QObject* window, const char* windowName, KeysPressedHere& keys, const QEvent& event,
                           std::function<void(int code)> released);

// Fed every event of the box before the box takes it. Return (either key) going down runs `take`
// at once, in this key's own handling, before any key typed after it reaches the box: the window
// takes the line out of the box there, so each line goes whole to a send step of its own whatever
// the machine's load, and the box holds only what follows. A held Return's repeats take nothing.
// True when `event` was such a Return: the box never takes the key.
bool returnTakesLine(const QEvent& event, const std::function<void()>& take);

}  // namespace zv::three_d
