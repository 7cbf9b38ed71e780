// The dream view's wiring: its feed over the engine library's learner and the personality's memory
// (dream_feed.h declares programDreamFeed and dreamAfterTurn), and its frame over the program's
// engine and 3D state.
#pragma once

namespace zv::dream {

// The program's dream frame: the program's engine, the dream viewport and background of the 3D
// state, the dream text and the dream font setting, drawn only while the dream window is shown.
// The frame pump, the dream feed and the speech-time redraws call this one.
void drawProgramDreamFrame();

}  // namespace zv::dream
