// The program's speech engine: both interfaces render through espeak-ng or flite, as the voice
// says, on a thread of their own, and play on the SDL mixer, each on a speech channel of its own,
// so the user's line and the character's reply can sound at once. Visemes, mouth shapes and the end come from the playback clock (speech_player.h).
#pragma once

#include <optional>

#include "speech/speech_engine.h"
#include "speech/speech_player.h"
#include "speech/voice_list.h"

namespace zv::speech {

class SynthesisedSpeech final : public SpeechEngine {
public:
    SynthesisedSpeech(const VoiceList& voices, SpeechPlayer& voicePlayer, SpeechPlayer& modePlayer);

    void setEvents(SpeechEvents events) override;

    std::vector<std::string> voiceNames() override { return voices_.voiceNames(); }
    void selectVoice(int position) override;
    void setOutputFormat(OutputFormat format) override { format_ = format; }
    void speak(std::string_view text) override;
    void purge() override { voicePlayer_.purge(); }
    bool done() override { return voicePlayer_.done(); }
    void pause() override { voicePlayer_.pause(); }
    void resume() override { voicePlayer_.resume(); }
    bool paused() override { return voicePlayer_.paused() || voicePlayer_.synthesising(); }
    long long playedMs() override { return voicePlayer_.playedMs(); }
    std::size_t spokenChars() override { return voicePlayer_.spokenChars(); }

    int modeCount() override { return voices_.modeCount(); }
    std::string modeName(int mode) override { return voices_.modeName(mode); }
    void resetModes() override;
    void selectMode(int mode) override;
    void speakInMode(std::string_view text) override;
    bool modeSpeaking() override { return !modePlayer_.done(); }
    void pauseModes() override { modePlayer_.pause(); }
    void resumeModes() override { modePlayer_.resume(); }
    bool modesPaused() override { return modePlayer_.paused() || modePlayer_.synthesising(); }
    long long modePlayedMs() override { return modePlayer_.playedMs(); }
    std::size_t modeSpokenChars() override { return modePlayer_.spokenChars(); }

    OutputFormat outputFormat() const { return format_; }

private:
    void onModeCue(const VisemeCue& cue);

    const VoiceList& voices_;
    SpeechPlayer& voicePlayer_;
    SpeechPlayer& modePlayer_;
    SpeechEvents events_;
    std::string voice_;  // engine identifier of the selected voice
    std::string mode_;   // and of the selected mode
    OutputFormat format_ = OutputFormat::Wide;
    bool modeSpeechOpen_ = false;  // the mode speech has yet to raise its end
};

// The program's engine over programVoices(), voicePlayer() and modePlayer().
SynthesisedSpeech& programSpeech();

}  // namespace zv::speech
