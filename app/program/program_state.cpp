/*
 * Keeps one shared state; resetting assigns in place, so references to it stay valid.
 */
#include "program/program_state.h"

namespace zv {

ProgramState& programState() {
    static ProgramState state;
    return state;
}

void resetProgramStateForTests() { programState() = ProgramState{}; }

}  // namespace zv
