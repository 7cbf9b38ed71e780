// The dream view's wiring: its feed over the engine library's learner and the personality's memory,
// and its frame over the program's engine and 3D state.
#pragma once

namespace zv::dream {

class DreamFeed;

// The program's feed over the engine library, the dream window, the personality's memory text and
// the settings' user name, with its own 200 ms timer.
DreamFeed& programDreamFeed();
// The chat turn's last step.
void dreamAfterTurn();

// The program's dream frame: the program's engine, the dream viewport and background of the 3D
// state, the dream text and the dream font setting, drawn only while the dream window is shown.
// The frame pump, the dream feed and the speech-time redraws call this one.
void drawProgramDreamFrame();

}  // namespace zv::dream
