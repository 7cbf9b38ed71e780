// The typed box of a 3D window (the room's, the full screen's): the code its key-up step tests,
// and that step run once the box holds its new text.
#pragma once

#include <QKeyEvent>
#include <functional>

namespace zv::three_d {

inline constexpr int kEnterKeyCode = 13;

// Enter (either key) is 13, anything else passes as its Qt key.
int typedKeyCode(const QKeyEvent& event);

// On the release of a key that is not a repeat, `released` is run with the key's code after the
// event (the box has its new text by then); a throw is reported under `windowName` as its
// onTypedBoxKeyReleased.
void afterTypedKeyReleased(QObject* window, const char* windowName, const QKeyEvent& event,
                           std::function<void(int code)> released);

}  // namespace zv::three_d
