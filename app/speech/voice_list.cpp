#include "speech/voice_list.h"

namespace zv::speech {

namespace {

// The engine's variant that gives any voice a female register.
constexpr const char* kFemaleVariant = "+f3";

}  // namespace

VoiceList::VoiceList(std::vector<SpeechVoice> voices) : voices_(std::move(voices)) {}

std::vector<std::string> VoiceList::voiceNames() const {
    std::vector<std::string> names;
    names.reserve(voices_.size());
    for (const SpeechVoice& voice : voices_) names.push_back(voice.name);
    return names;
}

std::string VoiceList::voiceIdentifier(int position) const {
    if (position < 0 || position >= voiceCount()) return {};
    return voices_[position].identifier;
}

std::string VoiceList::modeName(int mode) const {
    if (mode < 1 || mode > modeCount()) return {};
    return voices_[mode - 1].name + ", female";
}

std::string VoiceList::modeIdentifier(int mode) const {
    if (mode < 1 || mode > modeCount()) return {};
    return voices_[mode - 1].identifier + kFemaleVariant;
}

std::optional<int> VoiceList::defaultVoicePosition() const {
    std::optional<int> found;
    for (int i = 0; i < voiceCount(); ++i) {
        if (voices_[i].language == "en-gb") return i;
        if (voices_[i].language == "en-us") found = i;
    }
    return found;
}

const VoiceList& programVoices() {
    static const VoiceList list(listSpeechVoices());
    return list;
}

}  // namespace zv::speech
