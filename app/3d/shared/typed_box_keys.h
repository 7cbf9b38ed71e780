// The typed box of a 3D window (the room's, the full screen's): the code its key-up step tests,
// that step run once the box holds its new text. Return ends a line in it as in every typed box
// (zv::returnTakesLine).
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

}  // namespace zv::three_d
