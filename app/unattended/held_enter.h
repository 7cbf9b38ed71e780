// Enter held down as the X server sends it: a press, then the key's repeats as release and press
// pairs of one instant (Qt marks some of them as repeats and misses others), then the release.
// The unattended run's --held-enter drives the real program through four holds, each from the
// windows it names:
// - on the intro's Continue, its repeats then landing in the main window's input box: nothing is
//   sent as the user's line, though the greeting comes while the key is still held;
// - in the input box after a typed line: that one line is sent;
// - in a message box over the main window, the repeats and the release landing in the empty input
//   box: nothing is sent;
// - in the Related window's teaching box with a word that has no "=": its message shows once, and
//   the Enter that closes the message, let go in the box, brings it back no more.
// Each hold's outcome goes to standard output ("[held enter] ..."), each fault to standard error
// ("[held enter] FAULT ...").
#pragma once

#include <functional>

namespace zv {

// Starts at the intro window, which must be showing; `done` runs once the last hold is judged.
void startHeldEnter(std::function<void()> done);

}  // namespace zv
