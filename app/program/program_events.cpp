/*
 * Creates the shared events object on first call, then returns it.
 */
#include "program/program_events.h"

namespace zv {

ProgramEvents& programEvents() {
    static ProgramEvents events;
    return events;
}

}  // namespace zv
