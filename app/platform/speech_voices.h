// The voices the speech engine offers, for the voice lists of the options window and the voice
// choice of each speaker. Settings and scene files store positions in this list, so it is sorted
// and stable.
#pragma once

#include <string>
#include <vector>

namespace zv {

struct SpeechVoice {
    std::string name;        // as the engine names it ("English (Great Britain)")
    std::string identifier;  // the engine's file name ("gmw/en")
    std::string language;    // first language code ("en-gb")
    int gender = 0;          // 0 unknown, 1 male, 2 female
};

// Starts the speech engine once per process (synchronous synthesis with phoneme events); false
// when it cannot start (no voice data).
bool ensureSpeechEngine();

// Every installed voice except those that need separately installed voice data, sorted by name
// then identifier. Empty when the speech engine cannot start.
std::vector<SpeechVoice> listSpeechVoices();

}  // namespace zv
