// The sequencer in the program: the chat turn calls the two steps below on the program's sequencer
// and its services (sequencer/sequencer.h: programSequencerServices(), made here).
#pragma once

#include "sequencer/sequencer.h"

namespace zv::sequencer {

// The chat turn's step and its scene step after the reply, on the program's sequencer.
void countProgramTurn();
void loadProgramPendingScene();

}  // namespace zv::sequencer
