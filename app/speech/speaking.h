// Speaking a line: the character's reply (or the user's side of it in self-talk) and the user's
// own typed line. Each speaker has a speech interface, a voice and a mouth; the steps choose the
// speaker, bring the scene's main animation to where it may talk, show the text, speak it, wait for
// the end while events run (the mouth moves inside that wait) and put the face back to rest.
// Plain C++ over interfaces, so every path runs in tests with a scripted engine.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "program/conversation.h"
#include "program/program_state.h"
#include "speech/face_pictures.h"
#include "speech/speech_engine.h"
#include "speech/speech_state.h"
#include "speech/three_d_views.h"

namespace zv::speech {

// The windows and neighbours the speaking steps touch.
class SpeakingScreen {
public:
    virtual ~SpeakingScreen() = default;
    // The detached chat window's reply box while that window is shown, else the main window's.
    virtual void showText(const std::string& text) = 0;
    // Lets pending events and timers run, waiting at most `ms` for the next one.
    virtual void waitForEvents(int ms) = 0;
    virtual long long nowMs() = 0;
    virtual void startCharacterBlink() = 0;
    // A news article is being read aloud; ending the reading puts the default news picture back.
    virtual bool readingNews() = 0;
    virtual void endNewsReading() = 0;
    // The 3D room shows the reply, and starts the user avatar's talk when asked.
    virtual void setRoomReplyText(const std::string& text) = 0;
    virtual void requestUserAvatarTalk() = 0;
};

// How a line is turned into the user's side: the person swap with the chat's word classes, and
// the engine's swap.
struct PersonSwitches {
    std::function<void(std::string&)> swapPersons;
    std::function<std::string(const std::string&)> engineSwap;
};

// Self-talk flips the speaker between the character and the user; otherwise talking on its own
// makes the character speak. A speaker that is neither stays as it is under self-talk.
void chooseSpeaker(Speaker& speaker, bool selfTalkOn, bool talkativeOn);

// Shows the reply without speaking: a line that is the user's is person-swapped and capitalised
// in place first; a speaker that is neither shows nothing.
void showWithoutSpeech(std::string& reply, Speaker speaker, const std::function<void(std::string&)>& swapPersons,
                       const std::function<void(const std::string&)>& show);

// What became of a reply's speech.
struct SpokenReply {
    // Another speech took its place before it ended (her answer to a line typed meanwhile).
    bool cutShort = false;
    // How much of its text had been heard whole by then (SpeechEngine::spokenChars).
    std::size_t spokenChars = 0;
};

class Speaking {
public:
    struct Parts {
        ProgramState& program;
        chat::Conversation& talk;
        SpeechState& state;
        SpeechEngine& engine;
        SpeakingScreen& screen;
        FacePictures& face;
        TalkingScene& scene;
        ThreeDViews& views;
        PersonSwitches persons;
    };
    explicit Speaking(Parts parts) : p_(parts) {}

    // Shows and speaks the conversation's current reply with the current speaker's voice and waits
    // for the end of the speech (not when the user has interrupted a line spoken as theirs).
    // onShown hears what was shown, when it is shown; a reply spoken while this one is waited for
    // tells only its own caller, and is told that it was cut short.
    SpokenReply speakReply(const chat::ReplyShown& onShown = {});
    // Speaks the user's typed line with the user's voice, when the user hears their own lines or
    // the character talks to itself.
    void speakUserLine();

    // A wait for the main animation gives up when its frame has not moved for this long.
    static constexpr long long kAnimationStallMs = 3000;
    // A wait for the end of speech gives up (and silences it) when the speech has not moved on
    // for this long without being paused.
    static constexpr long long kSpeechStallMs = 5000;
    // The longest a waiting pass blocks for the next event.
    static constexpr int kWaitPassMs = 10;
    // A shown text this long (a text read aloud) is given back to the system when it is replaced.
    static constexpr std::size_t kLongShownText = 256 * 1024;

private:
    struct ReplyInProgress;
    void speak(ReplyInProgress& reply);
    // Shows the text in the reply box, notes it and tells the caller of the reply being spoken.
    void show(const std::string& text);
    enum class Path { CharacterVisemes, CharacterModes, UserVisemes, UserModes, None };
    Path pathFor(Speaker speaker) const;
    // Each path answers false when it returned early and the end steps must not run.
    bool speakCharacterWithVisemes(std::string& reply);
    bool speakCharacterInMode(std::string& reply);
    bool speakUserWithVisemes(const std::string& reply);
    bool speakUserInMode(std::string& reply);
    void endSteps();

    void speakLineWithVisemes(const std::string& line);
    void speakLineInMode(const std::string& line);

    // A speech about to start on one interface takes the place of the reply sounding there, which
    // notes how far it had come.
    enum class Channel { None, Voice, Modes };
    void takeOver(Channel channel);
    // The reply being spoken sounds on `channel` (None once its speech is over).
    void soundingOn(Channel channel);

    // Brings the main animation to where the scene wants it for talking, and holds it there with
    // the mouths shown over it.
    enum class HoldStyle { Reply, UserLine };
    void holdAnimationForTalk(TalkingScene::TalkPosition position, HoldStyle style);
    void waitForAnimationFrame(int frame);
    // After speaking: the main animation resumes and covers the mouths again.
    void resumeAnimationAfterReply();
    void resumeAnimationAfterUserLine(bool spokenInModes);

    // One speech interface as a wait sees it.
    struct Interface {
        std::function<bool()> done;
        std::function<long long()> playedMs;
        std::function<bool()> paused;
        std::function<void()> silence;
    };
    // Lets events run until the speech is done; `eachPass`, when given, runs first on every pass
    // and ends the wait by answering false.
    void waitUntilSpoken(const Interface& speech, const std::function<bool()>& eachPass);
    void waitForVoice(const std::function<bool()>& eachPass);
    void waitForModes();

    void restCharacterMouth();
    void closeFaceAfterReply();

    Parts p_;
    ReplyInProgress* reply_ = nullptr;  // the reply being spoken (the innermost, while one runs inside another)
    std::size_t shownLength_ = 0;       // of the text shown last
};

}  // namespace zv::speech
