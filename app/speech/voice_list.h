// The voices of both speech interfaces, from both synthesisers: the viseme interface offers every
// installed voice in the stable order of listSpeechVoices (espeak-ng's, then flite's), and the
// mouth-shape interface offers the same voices in the same order as modes counted from 1, each
// espeak-ng voice with that engine's female variant, each flite voice as it is. Settings and scene
// files store these positions, so both lists keep their order between runs.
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

    // The voice a first start gives both speakers: her natural woman's voice (flite's slt), else
    // the first British English voice, else the last American English one; nothing when the list
    // has none of them.
    std::optional<int> defaultVoicePosition() const;
    // Her natural woman's voice; nothing when flite's slt is not installed.
    std::optional<int> naturalFemaleVoicePosition() const;
    // The mode a first start gives both speakers: her natural woman's voice, else espeak-ng's
    // female variant of its first British English voice (else of its last American English one);
    // nothing when the list has none of them.
    std::optional<int> defaultMode() const;

private:
    std::optional<int> englishEspeakVoicePosition() const;

    std::vector<SpeechVoice> voices_;
};

// The program's list, read from the engine once.
const VoiceList& programVoices();

}  // namespace zv::speech
