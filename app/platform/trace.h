// The program's trace: lines for whoever looks after the program (a step that failed without a
// word to the user), never shown on screen. Each line goes to standard error and to the trace
// file, "Zuva4.log" in the user's state folder ($XDG_STATE_HOME/Zuva4, else
// ~/.local/state/Zuva4). The file holds the lines of the last run that wrote one, each after its
// local time, so it never grows from run to run.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// Where the trace file is; empty when there is no home folder to put it in.
std::string traceFilePath();

// Adds one line to the trace. A trace that cannot be written is left (the line still goes to
// standard error): tracing never stops the program.
void traceLine(std::string_view line);

}  // namespace zv
