#include "speech/speaking.h"

#include <utility>

#include "program/chat_text.h"
#include "platform/freed_memory.h"
#include "platform/guard.h"
#include "zv/text.h"

namespace zv::speech {

namespace {

using TalkPosition = TalkingScene::TalkPosition;

// Mouth frames the speaking steps rest on.
constexpr int kSpeakingRestFrame = 1;
constexpr int kCharacterSmilingRestFrame = 23;
constexpr int kUserRestAfterReplyFrame = 22;
constexpr int kUserRestAfterLineFrame = 1;

bool talksAtStartOrEnd(TalkPosition position) {
    return position == TalkPosition::Start || position == TalkPosition::End;
}

}  // namespace

void chooseSpeaker(Speaker& speaker, bool selfTalkOn, bool talkativeOn) {
    if (selfTalkOn) {
        if (speaker == Speaker::Character) {
            speaker = Speaker::User;
            return;
        }
        if (speaker == Speaker::User) {
            speaker = Speaker::Character;
            return;
        }
    }
    if (talkativeOn) speaker = Speaker::Character;
}

void showWithoutSpeech(std::string& reply, Speaker speaker, const std::function<void(std::string&)>& swapPersons,
                       const std::function<void(const std::string&)>& show) {
    if (speaker == Speaker::User) {
        swapPersons(reply);
        chat::formatAsSentence(reply);
        show(reply);
    }
    if (speaker == Speaker::Character) show(reply);
}

// ---- The reply ----

// One call of speakReply: its own copy of the reply and of the speaker chosen for it, so that a
// reply spoken inside its waits (a turn of the next line) changes neither what it shows nor what
// its caller is told.
struct Speaking::ReplyInProgress {
    std::string text;
    Speaker speaker = Speaker::Nobody;
    const chat::ReplyShown& onShown;
    ReplyInProgress* outer = nullptr;  // the reply whose wait this one runs in
    Channel soundingOn = Channel::None;
    SpokenReply spoken;
};

void Speaking::takeOver(Channel channel) {
    for (ReplyInProgress* r = reply_; r; r = r->outer) {
        if (r->soundingOn != channel || r->spoken.cutShort) continue;
        r->spoken.cutShort = true;
        r->spoken.spokenChars = channel == Channel::Voice ? p_.engine.spokenChars() : p_.engine.modeSpokenChars();
        return;
    }
}

void Speaking::soundingOn(Channel channel) {
    if (reply_) reply_->soundingOn = channel;
}

void Speaking::show(const std::string& text) {
    // A text read aloud may run to megabytes: the texts kept of the reply shown take buffers of
    // their own size, and once a long one has left the boxes its memory goes back to the system.
    const bool longTextLeaves = shownLength_ >= kLongShownText;
    shownLength_ = text.size();
    replaceText(p_.talk.shownReply, text);
    p_.screen.showText(text);
    if (reply_) {
        // The conversation's reply is the one shown last, its persons turned where the path turned them.
        replaceText(p_.talk.currentReply, reply_->text);
        if (reply_->onShown) reply_->onShown(text, reply_->speaker);
    }
    if (longTextLeaves) releaseFreedMemory();
}

Speaking::Path Speaking::pathFor(Speaker who) const {
    const int characterInterface = p_.program.characterVoice.speechInterface;
    const int userInterface = p_.program.userVoice.speechInterface;
    if (who == Speaker::Character && characterInterface == kVisemeInterface) return Path::CharacterVisemes;
    if (who == Speaker::Character && characterInterface == kMouthShapeInterface) return Path::CharacterModes;
    if (who == Speaker::User && userInterface == kVisemeInterface) return Path::UserVisemes;
    if (who == Speaker::User && userInterface == kMouthShapeInterface) return Path::UserModes;
    return Path::None;
}

SpokenReply Speaking::speakReply(const chat::ReplyShown& onShown) {
    ReplyInProgress mine{p_.talk.currentReply, {}, onShown, nullptr, Channel::None, {}};
    mine.outer = std::exchange(reply_, &mine);
    try {
        speak(mine);
    } catch (...) {
        reply_ = mine.outer;
        throw;
    }
    reply_ = mine.outer;
    return mine.spoken;
}

void Speaking::speak(ReplyInProgress& mine) {
    std::string& reply = mine.text;
    Speaker& speaker = p_.talk.currentSpeaker;
    zv::quietly([&] { p_.screen.setRoomReplyText(reply); });
    replaceText(p_.talk.shownReply, "");
    p_.state.speakingNow = true;
    chooseSpeaker(speaker, p_.program.selfTalkOn, p_.program.talkativeOn);
    mine.speaker = speaker;

    if (p_.program.textOnly) {
        showWithoutSpeech(reply, speaker, p_.persons.swapPersons, [this](const std::string& text) { show(text); });
        // Nothing is spoken, so nothing is being spoken any more.
        p_.state.speakingNow = false;
        return;
    }

    bool goOn = true;
    try {
        switch (pathFor(speaker)) {
            case Path::CharacterVisemes: goOn = speakCharacterWithVisemes(reply); break;
            case Path::CharacterModes: goOn = speakCharacterInMode(reply); break;
            case Path::UserVisemes: goOn = speakUserWithVisemes(reply); break;
            case Path::UserModes: goOn = speakUserInMode(reply); break;
            case Path::None: break;
        }
    } catch (...) {
        // A path that fails ends without a word; the speech is over either way.
        p_.state.speakingNow = false;
        return;
    }
    if (goOn) endSteps();
}

bool Speaking::speakCharacterWithVisemes(std::string& reply) {
    p_.engine.selectVoice(p_.program.characterVoice.visemeVoicePosition);
    // A reply that starts while another speech is waited for leaves the format to that speech.
    if (!p_.state.voiceBusy) p_.engine.setOutputFormat(OutputFormat::Narrow);
    if (p_.scene.pausesForTalk()) holdAnimationForTalk(p_.scene.talkPosition(), HoldStyle::Reply);
    show(reply);
    if (p_.scene.soundPausesForTalk()) p_.scene.pauseSoundForTalk();
    takeOver(Channel::Voice);
    p_.engine.speak(reply);
    soundingOn(Channel::Voice);
    waitForVoice([this] {
        p_.state.voiceBusy = true;
        if (p_.views.roomStarted()) p_.views.drawRoomFrame();
        return true;
    });
    soundingOn(Channel::None);
    p_.state.voiceBusy = false;
    p_.screen.startCharacterBlink();
    closeFaceAfterReply();
    restCharacterMouth();
    resumeAnimationAfterReply();
    return true;
}

bool Speaking::speakCharacterInMode(std::string& reply) {
    if (p_.scene.pausesForTalk()) holdAnimationForTalk(p_.scene.talkPosition(), HoldStyle::Reply);
    show(reply);
    takeOver(Channel::Modes);
    p_.engine.resetModes();
    p_.engine.resetModes();
    p_.engine.selectMode(p_.program.characterVoice.mouthShapeMode);
    if (p_.scene.soundPausesForTalk()) p_.scene.pauseSoundForTalk();
    p_.engine.speakInMode(reply);
    soundingOn(Channel::Modes);
    waitForModes();
    soundingOn(Channel::None);
    restCharacterMouth();
    closeFaceAfterReply();
    resumeAnimationAfterReply();
    return true;
}

bool Speaking::speakUserWithVisemes(const std::string& reply) {
    if (p_.scene.userMouthPresent() && p_.scene.pausesForTalk())
        holdAnimationForTalk(p_.scene.talkPosition(), HoldStyle::Reply);
    // The user's side never says "you guess"; the shown and spoken copy is the user's, the reply
    // itself stays the character's.
    const std::string line = p_.persons.engineSwap(zv::replaceAll(reply, "you guess", ""));
    p_.engine.selectVoice(p_.program.userVoice.visemeVoicePosition);
    p_.engine.setOutputFormat(OutputFormat::Wide);
    show(line);
    takeOver(Channel::Voice);
    p_.engine.speak(line);
    soundingOn(Channel::Voice);

    // From here a step that fails is passed over and the next one runs.
    bool interrupted = false;
    zv::quietly([&] {
        waitForVoice([&] {
            p_.state.voiceBusy = true;
            if (!p_.talk.userInterrupted) return true;
            interrupted = true;
            return false;
        });
    });
    soundingOn(Channel::None);
    if (interrupted) {
        // The user has begun the next line: the speech goes on while the turn does, and nothing
        // waits for it any more.
        p_.state.voiceBusy = false;
        p_.state.speakingNow = false;
        return false;
    }
    zv::quietly([&] { p_.face.showMouthFrame(Face::User, kUserRestAfterReplyFrame); });
    p_.state.voiceBusy = false;
    zv::quietly([&] { resumeAnimationAfterReply(); });
    return true;
}

bool Speaking::speakUserInMode(std::string& reply) {
    if (p_.scene.userMouthPresent() && p_.scene.pausesForTalk())
        holdAnimationForTalk(p_.scene.talkPosition(), HoldStyle::Reply);
    if (p_.program.startupDone) p_.persons.swapPersons(reply);
    chat::formatAsSentence(reply);
    show(reply);
    // Before the greeting is through the user's mode is not chosen yet.
    p_.engine.selectMode(p_.program.startupDone ? p_.program.userVoice.mouthShapeMode : p_.program.characterVoice.mouthShapeMode);
    takeOver(Channel::Modes);
    p_.engine.speakInMode(reply);
    soundingOn(Channel::Modes);
    // Only a scene that holds its animation for talk waits; otherwise the turn goes on speaking.
    if (talksAtStartOrEnd(p_.scene.talkPosition())) waitForModes();
    soundingOn(Channel::None);
    p_.face.showMouthFrame(Face::User, kUserRestAfterReplyFrame);
    resumeAnimationAfterReply();
    return true;
}

void Speaking::endSteps() {
    Speaker& speaker = p_.talk.currentSpeaker;
    zv::quietly([&] {
        if (p_.program.talkativeOn && !p_.program.selfTalkOn && speaker == Speaker::Character) speaker = Speaker::User;
    });
    zv::quietly([&] {
        if (p_.scene.soundPausesForTalk()) p_.scene.resumeSoundAfterTalk();
    });
    zv::quietly([&] {
        if (p_.screen.readingNews()) p_.screen.endNewsReading();
    });
    p_.state.speakingNow = false;
}

// ---- The user's line ----

void Speaking::speakUserLine() {
    zv::quietly([&] { p_.screen.requestUserAvatarTalk(); });
    const ProgramState& program = p_.program;
    if (!program.userVoiceOn && !program.selfTalkOn) return;
    const std::string line = p_.talk.currentInput;
    if (program.userVoice.speechInterface == kVisemeInterface) speakLineWithVisemes(line);
    if (program.userVoice.speechInterface == kMouthShapeInterface) speakLineInMode(line);

    Speaker& speaker = p_.talk.currentSpeaker;
    speaker = Speaker::Character;
    // The reply steps flip or set the speaker from here.
    if (program.userVoiceOn && program.talkativeOn) speaker = Speaker::User;
    if (program.selfTalkOn) speaker = Speaker::User;
}

void Speaking::speakLineWithVisemes(const std::string& line) {
    p_.talk.currentSpeaker = Speaker::User;
    takeOver(Channel::Voice);
    p_.engine.purge();
    p_.engine.selectVoice(p_.program.userVoice.visemeVoicePosition);
    if (!p_.state.voiceBusy) p_.engine.setOutputFormat(OutputFormat::Wide);
    const TalkPosition position = p_.scene.talkPosition();
    if (p_.scene.userMouthPresent()) {
        // The start position is awaited even when the scene does not pause for talk.
        if (position == TalkPosition::Start) holdAnimationForTalk(position, HoldStyle::UserLine);
        if (position == TalkPosition::End && p_.scene.pausesForTalk()) holdAnimationForTalk(position, HoldStyle::UserLine);
    }
    p_.engine.speak(line);
    waitForVoice([this] {
        p_.state.voiceBusy = true;
        if (p_.views.roomStarted()) p_.views.drawRoomFrame();
        return true;
    });
    p_.state.voiceBusy = false;
    if (p_.face.mouthVisible(Face::User)) p_.face.showMouthFrame(Face::User, kUserRestAfterLineFrame);
    resumeAnimationAfterUserLine(false);
}

void Speaking::speakLineInMode(const std::string& line) {
    p_.talk.currentSpeaker = Speaker::User;
    if (p_.scene.userMouthPresent() && p_.scene.pausesForTalk())
        holdAnimationForTalk(p_.scene.talkPosition(), HoldStyle::UserLine);
    takeOver(Channel::Modes);
    p_.engine.resetModes();
    p_.engine.selectMode(p_.program.userVoice.mouthShapeMode);
    p_.engine.speakInMode(line);
    waitForModes();
    if (p_.face.mouthVisible(Face::User)) p_.face.showMouthFrame(Face::User, kUserRestAfterLineFrame);
    resumeAnimationAfterUserLine(true);
}

// ---- The main animation ----

void Speaking::holdAnimationForTalk(TalkPosition position, HoldStyle style) {
    if (position == TalkPosition::Start) waitForAnimationFrame(1);
    else if (position == TalkPosition::End) waitForAnimationFrame(p_.scene.animationFrameCount() + 1);
    else return;
    p_.scene.setAnimationRunning(false);
    if (style == HoldStyle::Reply) {
        p_.scene.stopAnimationPause();
        p_.face.setMouthVisible(Face::Character, true);
        if (p_.scene.userMouthPresent()) p_.face.setMouthVisible(Face::User, true);
    } else {
        p_.face.setMouthVisible(Face::Character, true);
        p_.face.setMouthVisible(Face::User, true);
    }
}

void Speaking::waitForAnimationFrame(int frame) {
    // The player may never reach the frame (a scene without a usable loop, or a player nothing
    // restarts): the wait ends when the player stands still, as if the frame had come.
    int lastFrame = p_.scene.animationFrame();
    long long lastMove = p_.screen.nowMs();
    while (p_.scene.animationFrame() != frame) {
        p_.screen.waitForEvents(kWaitPassMs);
        if (p_.scene.animationFrame() == frame) break;
        if (!p_.scene.animationStepping()) break;
        const int now = p_.scene.animationFrame();
        if (now != lastFrame) {
            lastFrame = now;
            lastMove = p_.screen.nowMs();
        } else if (p_.screen.nowMs() - lastMove >= kAnimationStallMs) {
            break;
        }
    }
}

void Speaking::resumeAnimationAfterReply() {
    if (!talksAtStartOrEnd(p_.scene.talkPosition()) || !p_.scene.pausesForTalk()) return;
    p_.face.setMouthVisible(Face::Character, false);
    p_.face.setMouthVisible(Face::User, false);
    p_.scene.setAnimationRunning(true);
}

void Speaking::resumeAnimationAfterUserLine(bool spokenInModes) {
    const TalkPosition position = p_.scene.talkPosition();
    const bool userMouth = p_.scene.userMouthPresent();
    const bool pauses = p_.scene.pausesForTalk();
    if (position == TalkPosition::End && (spokenInModes || (userMouth && pauses))) p_.scene.setAnimationRunning(true);
    if (position == TalkPosition::Start && userMouth) p_.scene.setAnimationRunning(true);
    if (userMouth && talksAtStartOrEnd(position) && pauses) {
        p_.face.setMouthVisible(Face::Character, false);
        p_.face.setMouthVisible(Face::User, false);
    }
}

// ---- Waiting for the end of speech ----

void Speaking::waitUntilSpoken(const Interface& speech, const std::function<bool()>& eachPass) {
    // The speech may stall (an output that stopped playing): a speech that has not moved on for a
    // while, without being paused, is silenced and the wait ends.
    long long lastPlayed = speech.playedMs();
    long long lastMove = p_.screen.nowMs();
    while (true) {
        if (eachPass && !eachPass()) return;
        p_.screen.waitForEvents(kWaitPassMs);
        if (speech.done()) return;
        const long long played = speech.playedMs();
        if (played != lastPlayed || speech.paused()) {
            lastPlayed = played;
            lastMove = p_.screen.nowMs();
        } else if (p_.screen.nowMs() - lastMove >= kSpeechStallMs) {
            speech.silence();
            return;
        }
    }
}

void Speaking::waitForVoice(const std::function<bool()>& eachPass) {
    SpeechEngine& e = p_.engine;
    waitUntilSpoken({[&] { return e.done(); }, [&] { return e.playedMs(); }, [&] { return e.paused(); }, [&] { e.purge(); }},
                    eachPass);
}

void Speaking::waitForModes() {
    SpeechEngine& e = p_.engine;
    if (!e.modeSpeaking()) return;
    waitUntilSpoken({[&] { return !e.modeSpeaking(); }, [&] { return e.modePlayedMs(); }, [&] { return e.modesPaused(); },
                     [&] { e.resetModes(); }},
                    {});
}

// ---- The face at rest ----

void Speaking::restCharacterMouth() {
    p_.face.showMouthFrame(Face::Character, p_.state.face.smileOn ? kCharacterSmilingRestFrame : kSpeakingRestFrame);
}

void Speaking::closeFaceAfterReply() {
    if (!p_.views.viewVisible(View3D::Face)) return;
    // The open weight stays as the last viseme left it; only the lips relax.
    p_.views.setMorphWeight(MorphTarget::FacePucker, 0.0f);
    p_.views.redraw(View3D::Face);
}

}  // namespace zv::speech
