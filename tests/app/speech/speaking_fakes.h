// Scripted stand-ins for what the speaking steps drive: a speech engine that finishes after a
// number of waiting passes, a clock that waiting passes move on, and recorders of the face, the
// scene and the 3D views.
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "speech/face_pictures.h"
#include "speech/speaking.h"
#include "speech/speech_engine.h"
#include "speech/three_d_views.h"

namespace speechtest {

using namespace zv::speech;

// Every call lands in one log, in order, so a test can read a whole path.
struct CallLog {
    // Entries are matched as whole strings, so the wording each fake logs is part of what the
    // tests rely on.
    std::vector<std::string> calls;
    void add(const std::string& call) { calls.push_back(call); }
    bool has(const std::string& call) const {
        for (const std::string& c : calls)
            if (c == call) return true;
        return false;
    }
    int count(const std::string& call) const {
        int n = 0;
        // The comparison yields 0 or 1, which is added to the total.
        for (const std::string& c : calls) n += c == call;
        return n;
    }
    // The position of the first call, or -1.
    int at(const std::string& call) const {
        // Tests compare two positions to prove an order. That needs both calls in the log, since
        // -1 sorts before position 0.
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i] == call) return int(i);
        return -1;
    }
};

// Keeps two independent countdowns, one for the voice interface and one for the modes. Speaking
// sets a countdown to passesPerSpeech, pass() lowers it, and a speech is over when it reaches 0,
// so a speech lasts only as long as the test keeps making passes.
class ScriptedSpeech final : public SpeechEngine {
public:
    explicit ScriptedSpeech(CallLog& log) : log_(log) {}

    // How many waiting passes a speech of either interface lasts; a stalled speech never moves on.
    int passesPerSpeech = 3;
    // Freezes both countdowns, so a speech neither ends nor shows progress; this is how a test
    // reaches the stall limit.
    bool stalled = false;
    bool failSelectVoice = false;
    std::vector<std::string> modes = {"Mode one", "Mode two"};

    // Called by the screen once per waiting pass.
    void pass() {
        // Each pass that moves on plays 10 ms, so a speech of 3 passes ends at 30 ms. A paused
        // voice keeps its remaining passes and its played time.
        if (voicePassesLeft > 0 && !voicePaused && !stalled) {
            --voicePassesLeft;
            voicePlayed += 10;
        }
        // The modes ignore voicePaused: the two interfaces can sound at once and run down
        // separately.
        if (modePassesLeft > 0 && !stalled) {
            --modePassesLeft;
            modePlayed += 10;
        }
    }

    // The handlers are dropped, so no viseme or mouth shape ever arrives; mouth frames in the log
    // come from the speaking steps themselves.
    void setEvents(SpeechEvents) override {}
    std::vector<std::string> voiceNames() override { return {"Voice A", "Voice B"}; }
    void selectVoice(int position) override {
        // Throws before logging, so a failed choice leaves no trace in the log.
        if (failSelectVoice) throw std::runtime_error("no such voice");
        log_.add("select voice " + std::to_string(position));
    }
    void setOutputFormat(OutputFormat format) override {
        log_.add(format == OutputFormat::Narrow ? "format narrow" : "format wide");
    }
    // Starts the countdown afresh, so a second speak() takes the place of a speech still running.
    // The paused flag and the count of spoken characters are left as the test set them.
    void speak(std::string_view text) override {
        log_.add("speak " + std::string(text));
        voicePassesLeft = passesPerSpeech;
        voicePlayed = 0;
    }
    // Ends the speech at once: done() is true straight after, without another pass.
    void purge() override {
        log_.add("purge");
        voicePassesLeft = 0;
    }
    bool done() override { return voicePassesLeft == 0; }
    void pause() override { voicePaused = true; }
    void resume() override { voicePaused = false; }
    bool paused() override { return voicePaused; }
    long long playedMs() override { return voicePlayed; }
    std::size_t spokenChars() override { return voiceSpokenChars; }

    int modeCount() override { return int(modes.size()); }
    // Modes count from 1, so mode 1 is modes[0]; 0 or a number past the end gives an empty name.
    std::string modeName(int mode) override { return mode >= 1 && mode <= modeCount() ? modes[mode - 1] : ""; }
    // Also cuts off a speech running in a mode, but leaves the voice countdown alone.
    void resetModes() override {
        log_.add("reset modes");
        modePassesLeft = 0;
    }
    void selectMode(int mode) override { log_.add("select mode " + std::to_string(mode)); }
    void speakInMode(std::string_view text) override {
        log_.add("speak in mode " + std::string(text));
        modePassesLeft = passesPerSpeech;
        modePlayed = 0;
    }
    bool modeSpeaking() override { return modePassesLeft > 0; }
    void pauseModes() override {}
    void resumeModes() override {}
    bool modesPaused() override { return false; }
    long long modePlayedMs() override { return modePlayed; }
    std::size_t modeSpokenChars() override { return modeSpokenCharsNow; }

    int voicePassesLeft = 0;
    int modePassesLeft = 0;
    // Not derived from the passes: a test sets it to say how far a speech has come.
    std::size_t voiceSpokenChars = 0;
    std::size_t modeSpokenCharsNow = 0;
    bool voicePaused = false;

private:
    CallLog& log_;
    long long voicePlayed = 0;
    long long modePlayed = 0;
};

// Time here is only a number that waitForEvents() moves on, so stall limits of any length are
// tested without real waiting.
class RecordingSpeakingScreen final : public SpeakingScreen {
public:
    explicit RecordingSpeakingScreen(CallLog& log) : log_(log) {}
    std::function<void()> duringWait;  // runs on every waiting pass, as timers would
    long long clockMs = 0;
    int waitingPasses = 0;
    bool news = false;

    void showText(const std::string& text) override { log_.add("show " + text); }
    // The count and the clock move before duringWait runs, so the hook sees the current pass:
    // waitingPasses is 1 on its first run. The hook may start another speech, whose waits then
    // come back through here.
    void waitForEvents(int ms) override {
        ++waitingPasses;
        clockMs += ms;
        if (duringWait) duringWait();
    }
    long long nowMs() override { return clockMs; }
    void startCharacterBlink() override { log_.add("blink"); }
    bool readingNews() override { return news; }
    // Clears the flag as well, so a later readingNews() answers false.
    void endNewsReading() override {
        news = false;
        log_.add("end news reading");
    }
    void setRoomReplyText(const std::string& text) override { log_.add("room text " + text); }
    void requestUserAvatarTalk() override { log_.add("user avatar talks"); }

private:
    CallLog& log_;
};

class RecordingFace final : public FacePictures {
public:
    explicit RecordingFace(CallLog& log) : log_(log) {}
    std::map<Face, bool> mouthShown{{Face::Character, false}, {Face::User, false}};
    std::map<Face, int> mouthFrame{{Face::Character, 0}, {Face::User, 0}};

    // A face without an entry would be added as hidden; both faces are entered from the start.
    bool mouthVisible(Face face) override { return mouthShown[face]; }
    void setMouthVisible(Face face, bool visible) override {
        mouthShown[face] = visible;
        log_.add(std::string(visible ? "show " : "hide ") + name(face) + " mouth");
    }
    void showMouthFrame(Face face, int frame) override {
        mouthFrame[face] = frame;
        log_.add(std::string(name(face)) + " mouth " + std::to_string(frame));
    }
    // Blinking is kept out of the log, so it cannot disturb comparisons of the whole log.
    bool blinkVisible(Face) override { return false; }
    void showBlinkFrame(Face, int) override {}

private:
    static const char* name(Face face) { return face == Face::Character ? "character" : "user"; }
    CallLog& log_;
};

// Stands for the main animation. Its frame moves only through step(), and only while running is
// true, so holding the animation really freezes the frame a test then reads.
class ScriptedScene final : public TalkingScene {
public:
    explicit ScriptedScene(CallLog& log) : log_(log) {}
    TalkPosition position = TalkPosition::Anywhere;
    bool pauses = true;
    int frame = 3;
    int frameCount = 6;
    bool running = true;   // the main animation's timer
    bool userMouth = false;
    bool soundPauses = false;

    // One step of the main animation, as its timer would take it while it runs.
    void step() {
        // Frames run from 1 to frameCount + 1 and then wrap: with 6, frame 6 goes to 7 and 7 to 1.
        // From the starting frame 3 it takes 4 steps to reach 7 and 5 to reach 1.
        if (running) frame = frame > frameCount ? 1 : frame + 1;
    }

    TalkPosition talkPosition() override { return position; }
    bool pausesForTalk() override { return pauses; }
    int animationFrame() override { return frame; }
    int animationFrameCount() override { return frameCount; }
    bool animationStepping() override { return running; }
    // Sets the flag besides logging, so later calls of step() obey it.
    void setAnimationRunning(bool on) override {
        running = on;
        log_.add(on ? "animation runs" : "animation stops");
    }
    void stopAnimationPause() override { log_.add("animation pause stops"); }
    bool userMouthPresent() override { return userMouth; }
    bool soundPausesForTalk() override { return soundPauses; }
    void pauseSoundForTalk() override { log_.add("sound paused"); }
    void resumeSoundAfterTalk() override { log_.add("sound resumes"); }

private:
    CallLog& log_;
};

class RecordingViews final : public ThreeDViews {
public:
    explicit RecordingViews(CallLog& log) : log_(log) {}
    bool loopOn = false, room = false;
    std::map<View3D, bool> visible;

    bool renderLoopOn() override { return loopOn; }
    bool faceLipSyncOn() override { return false; }
    bool faceLoaded() override { return false; }
    bool roomStarted() override { return room; }
    // A view the test never mentioned is added as false, that is, not visible.
    bool viewVisible(View3D view) override { return visible[view]; }
    void setMorphWeight(MorphTarget target, float weight) override {
        // to_string writes six decimals; the first four characters turn 0.000000 into "0.00".
        log_.add("weight " + std::string(morphTargetName(target)) + " " + std::to_string(weight).substr(0, 4));
    }
    // Views are logged by their enum number, so expected texts depend on the order of View3D; Face
    // is 0.
    void redraw(View3D view) override { log_.add("redraw " + std::to_string(int(view))); }
    void drawRoomFrame() override { log_.add("room frame"); }

private:
    CallLog& log_;
};

}  // namespace speechtest
