// The sequencer in the program: profiles are applied through the Awareness window and scenes loaded
// by the program's scene loader. The chat turn calls the two steps below.
#pragma once

#include "sequencer/sequencer.h"

namespace zv::sequencer {

// The chat turn's step and its scene step after the reply, on the program's sequencer.
void countProgramTurn();
void loadProgramPendingScene();

}  // namespace zv::sequencer
