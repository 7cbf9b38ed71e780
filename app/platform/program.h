// Ending the program: it stops at once, no further handler runs and nothing more is saved (every
// file is complete on disk when its write returns). Tests replace the ending with a recorder.
#pragma once

#include <functional>

namespace zv {

// Ends the program with the given exit code through the handler in use. The default handler
// flushes the standard streams and leaves the process at once.
void endProgram(int exitCode = 0);
// Replaces the ending (tests); an empty function restores the default.
void setProgramEndHandler(std::function<void(int)> handler);
// Runs `task` as the default ending ends the program, after the engine's threads have ended: for
// what a run leaves that no later run needs (a copy of the data in the temporary folder).
void atProgramEnd(std::function<void()> task);

}  // namespace zv
