// The two speech interfaces as the speaking steps use them: the viseme interface (voices counted
// from 0, speaking asynchronously and polled for its end, raising a viseme per mouth change) and the
// mouth-shape interface (modes counted from 1, a speaking state, raising jaw and lip values per
// mouth change and an end of audio). The program's engine renders through espeak-ng and plays on
// the SDL mixer; tests script one.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/output_format.h"

namespace zv::speech {

// What the interfaces raise while they speak. Every call comes on the user-interface thread.
struct SpeechEvents {
    std::function<void(int viseme)> viseme;                               // viseme interface
    std::function<void(int jawOpening, int lipTension)> mouthShape;       // mouth-shape interface
    std::function<void()> mouthShapeAudioStopped;                         // its audio has ended
    std::function<void()> mouthShapeSpeakingDone;                         // and its text is through
};

class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;
    virtual void setEvents(SpeechEvents events) = 0;

    // The viseme interface.
    virtual std::vector<std::string> voiceNames() = 0;
    // A position outside the list selects the default voice.
    virtual void selectVoice(int position) = 0;
    // Kept until set again; it applies from the next speak.
    virtual void setOutputFormat(OutputFormat format) = 0;
    // Starts speaking, after stopping whatever the interface was saying. Text is plain text.
    virtual void speak(std::string_view text) = 0;
    virtual void purge() = 0;
    // The audio has ended and every viseme has been raised.
    virtual bool done() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Held: paused, or not yet started while a long text is still being synthesised (a wait for the
    // end does not take it for stuck).
    virtual bool paused() = 0;
    // How far the current speech has played, in ms; it stands still only when the speech is
    // paused, done or stuck.
    virtual long long playedMs() = 0;
    // How much of the text of the current or last speech had been heard whole: the characters
    // before the chunk now sounding, or all of them once it has ended (a long text is spoken chunk
    // by chunk).
    virtual std::size_t spokenChars() = 0;

    // The mouth-shape interface.
    virtual int modeCount() = 0;
    virtual std::string modeName(int mode) = 0;
    // Stops what the interface is saying.
    virtual void resetModes() = 0;
    // A mode outside 1 to modeCount() selects mode 1.
    virtual void selectMode(int mode) = 0;
    virtual void speakInMode(std::string_view text) = 0;
    virtual bool modeSpeaking() = 0;
    virtual void pauseModes() = 0;
    virtual void resumeModes() = 0;
    virtual bool modesPaused() = 0;  // held, as paused() is
    virtual long long modePlayedMs() = 0;
    virtual std::size_t modeSpokenChars() = 0;
};

}  // namespace zv::speech
