/*
 * Serves one fixed vector of voices under two numberings, positions from 0 and modes from 1, and
 * picks the defaults from it. Names and identifiers outside the range come back empty. The two
 * default lookups share the same search, so they agree on the voice and differ by one in the
 * number.
 */
#include "speech/voice_list.h"

#include "platform/flite_voices.h"

namespace zv::speech {

namespace {

// The engine's variant that gives any voice a female register.
constexpr const char* kFemaleVariant = "+f3";

bool isEspeak(const SpeechVoice& voice) { return voice.synthesiser == Synthesiser::Espeak; }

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
    const SpeechVoice& voice = voices_[mode - 1];
    return isEspeak(voice) ? voice.name + ", female" : voice.name;
}

// Mode n is the voice at position n - 1; the variant suffix goes on espeak-ng identifiers alone.
std::string VoiceList::modeIdentifier(int mode) const {
    if (mode < 1 || mode > modeCount()) return {};
    const SpeechVoice& voice = voices_[mode - 1];
    return isEspeak(voice) ? voice.identifier + kFemaleVariant : voice.identifier;
}

std::optional<int> VoiceList::defaultVoicePosition() const {
    if (std::optional<int> hers = naturalFemaleVoicePosition()) return hers;
    return englishEspeakVoicePosition();
}

std::optional<int> VoiceList::naturalFemaleVoicePosition() const {
    for (int i = 0; i < voiceCount(); ++i)
        if (voices_[i].identifier == kFliteHerVoice) return i;
    return std::nullopt;
}

std::optional<int> VoiceList::defaultMode() const {
    std::optional<int> position = naturalFemaleVoicePosition();
    if (!position) position = englishEspeakVoicePosition();
    if (!position) return std::nullopt;
    return *position + 1;
}

// A British voice ends the search at once, while an American one is just remembered and
// overwritten by the next. With en-us at 2 and 5 and en-gb at 7 the result is 7; without the
// British voice it is 5.
std::optional<int> VoiceList::englishEspeakVoicePosition() const {
    std::optional<int> found;
    for (int i = 0; i < voiceCount(); ++i) {
        if (!isEspeak(voices_[i])) continue;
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
