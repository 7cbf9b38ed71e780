/*
 * Speaks through two players, one for voices and one for modes, and turns their cues into events.
 * Selecting a voice or mode only stores its identifier, which the next speech uses. A mode speech
 * stays open from its start until its closing cue, which raises the two end events; a reset closes
 * it without them.
 */
#include "speech/synthesised_speech.h"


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
    // With no default voice either, position 0 is tried.
    if (identifier.empty()) identifier = voices_.voiceIdentifier(voices_.defaultVoicePosition().value_or(0));
    voice_ = identifier;
}

void SynthesisedSpeech::speak(std::string_view text) { voicePlayer_.speakText(std::string(text), voice_, format_); }

void SynthesisedSpeech::resetModes() {
    modePlayer_.purge();
    modeSpeechOpen_ = false;
}

void SynthesisedSpeech::selectMode(int mode) {
    std::string identifier = voices_.modeIdentifier(mode);
    mode_ = identifier.empty() ? voices_.modeIdentifier(1) : identifier;
}

void SynthesisedSpeech::speakInMode(std::string_view text) {
    resetModes();
    modePlayer_.speakText(std::string(text), mode_, OutputFormat::Wide);
    // A speech that cannot play is done at once, so it is not opened.
    modeSpeechOpen_ = !modePlayer_.done();
}

void SynthesisedSpeech::onModeCue(const VisemeCue& cue) {
    const MouthShape shape = mouthShape(cue.viseme);
    if (events_.mouthShape) events_.mouthShape(shape.jawOpening, shape.lipTension);
    // closingCue is empty until the last chunk plays, so the closing viseme of an earlier chunk
    // ends nothing.
    if (!modeSpeechOpen_ || modePlayer_.closingCue() != cue) return;
    // Cleared before the events, so a handler that speaks again keeps its new speech open.
    modeSpeechOpen_ = false;
    if (events_.mouthShapeAudioStopped) events_.mouthShapeAudioStopped();
    if (events_.mouthShapeSpeakingDone) events_.mouthShapeSpeakingDone();
}

SynthesisedSpeech& programSpeech() {
    static SynthesisedSpeech* speech = new SynthesisedSpeech(programVoices(), voicePlayer(), modePlayer());
    return *speech;
}

}  // namespace zv::speech
