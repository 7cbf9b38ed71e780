// Who acts on each of the program's events, and the shell's steps handed to features that cannot
// reach other features themselves. Connected once, before any window is made.
#pragma once

namespace zv {

// Connects the program's events to their listeners, gives the read-aloud feature the program's
// speaking steps and the personality analyser the chat's part-of-speech list. A second call
// changes nothing.
void connectProgramEvents();

}  // namespace zv
