#include "speech/synthesised_speech.h"

#include "speech/synthesis.h"

namespace zv::speech {

SynthesisedSpeech::SynthesisedSpeech(const VoiceList& voices, SpeechPlayer& voicePlayer, SpeechPlayer& modePlayer)
    : voices_(voices), voicePlayer_(voicePlayer), modePlayer_(modePlayer) {
    selectVoice(0);
    selectMode(1);
}

void SynthesisedSpeech::setEvents(SpeechEvents events) {
    events_ = std::move(events);
    voicePlayer_.setVisemeHandler([this](const VisemeCue& cue) {
        if (events_.viseme) events_.viseme(cue.viseme);
    });
    modePlayer_.setVisemeHandler([this](const VisemeCue& cue) { onModeCue(cue); });
}

void SynthesisedSpeech::selectVoice(int position) {
    // Settings carried over from another machine may name a voice this one lacks.
    std::string identifier = voices_.voiceIdentifier(position);
    if (identifier.empty()) identifier = voices_.voiceIdentifier(voices_.defaultVoicePosition().value_or(0));
    voice_ = identifier;
}

void SynthesisedSpeech::speak(std::string_view text) {
    voicePlayer_.purge();
    if (std::optional<Utterance> utterance = synthesise(text, voice_)) voicePlayer_.speak(*utterance, format_);
}

void SynthesisedSpeech::resetModes() {
    modePlayer_.purge();
    lastModeCue_.reset();
}

void SynthesisedSpeech::selectMode(int mode) {
    std::string identifier = voices_.modeIdentifier(mode);
    mode_ = identifier.empty() ? voices_.modeIdentifier(1) : identifier;
}

void SynthesisedSpeech::speakInMode(std::string_view text) {
    resetModes();
    std::optional<Utterance> utterance = synthesise(text, mode_);
    if (!utterance || utterance->schedule.empty()) return;
    lastModeCue_ = utterance->schedule.back();
    if (!modePlayer_.speak(*utterance, OutputFormat::Wide)) lastModeCue_.reset();
}

void SynthesisedSpeech::onModeCue(const VisemeCue& cue) {
    const MouthShape shape = mouthShape(cue.viseme);
    if (events_.mouthShape) events_.mouthShape(shape.jawOpening, shape.lipTension);
    if (!lastModeCue_ || !(cue == *lastModeCue_)) return;
    lastModeCue_.reset();
    if (events_.mouthShapeAudioStopped) events_.mouthShapeAudioStopped();
    if (events_.mouthShapeSpeakingDone) events_.mouthShapeSpeakingDone();
}

SynthesisedSpeech& programSpeech() {
    static SynthesisedSpeech* speech = new SynthesisedSpeech(programVoices(), voicePlayer(), modePlayer());
    return *speech;
}

}  // namespace zv::speech
