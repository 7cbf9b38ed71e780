// The voices of both speech interfaces, from the one engine: the viseme interface offers every
// installed voice in the stable order of listSpeechVoices, and the mouth-shape interface offers the
// same voices in the same order, each with the engine's female variant, as modes counted from 1.
// Settings and scene files store these positions, so both lists keep their order between runs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/speech_voices.h"

namespace zv::speech {

class VoiceList {
public:
    explicit VoiceList(std::vector<SpeechVoice> voices);

    int voiceCount() const { return int(voices_.size()); }
    std::vector<std::string> voiceNames() const;
    // The engine identifier of the voice at `position` (from 0); empty outside the list.
    std::string voiceIdentifier(int position) const;

    int modeCount() const { return int(voices_.size()); }
    std::string modeName(int mode) const;
    // The engine identifier of `mode` (from 1), variant included; empty outside the list.
    std::string modeIdentifier(int mode) const;

    // The voice a first start gives both speakers: the first British English voice, else the last
    // American English one; nothing when the list has neither.
    std::optional<int> defaultVoicePosition() const;

private:
    std::vector<SpeechVoice> voices_;
};

// The program's list, read from the engine once.
const VoiceList& programVoices();

}  // namespace zv::speech
