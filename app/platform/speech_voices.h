// The voices the two synthesisers offer, for the voice lists of the options window and the voice
// choice of each speaker. Settings and scene files store positions in this list, so it is stable:
// espeak-ng's voices sorted, then flite's in a fixed order after them (positions stored before
// flite joined keep their voice).
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace zv {

enum class Synthesiser { Espeak, Flite };

struct SpeechVoice {
    std::string name;        // as the engine names it ("English (Great Britain)")
    std::string identifier;  // the engine's file name ("gmw/en")
    std::string language;    // first language code ("en-gb")
    int gender = 0;          // 0 unknown, 1 male, 2 female
    Synthesiser synthesiser = Synthesiser::Espeak;
};

// Starts the speech engine once per process (synchronous synthesis with phoneme events); false
// when it cannot start (no voice data).
bool ensureSpeechEngine();
// Held by whatever calls espeak-ng, which renders on one thread at a time.
std::mutex& espeakLock();

// Every installed espeak-ng voice except those that need separately installed voice data, sorted by
// name then identifier (none when that engine cannot start), then flite's voices.
std::vector<SpeechVoice> listSpeechVoices();

}  // namespace zv
