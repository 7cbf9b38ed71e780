// Speaking a reply and the user's line: the speaker each path picks, what is shown and spoken, the
// waits for the main animation and for the end of speech, and the face put back to rest.
#include <gtest/gtest.h>

#include <functional>

#include "chat/pronoun_switch.h"
#include "speaking_fakes.h"

namespace speechtest {
namespace {

using TalkPosition = TalkingScene::TalkPosition;
// One-letter names keep the case tables readable.
constexpr Speaker C = Speaker::Character, U = Speaker::User, N = Speaker::Nobody;

const char* nameOf(Speaker speaker) { return speaker == C ? "character" : speaker == U ? "user" : "nobody"; }

// A complete set of speaking steps wired to the fakes. The log comes first because every fake
// refers to it, and Speaking comes last because it works on all the others. The hook set in the
// constructor holds this, so a rig must not be moved.
struct SpeakingRig {
    CallLog log;
    zv::ProgramState program;
    zv::chat::Conversation talk;
    SpeechState state;
    ScriptedSpeech engine{log};
    RecordingSpeakingScreen screen{log};
    RecordingFace face{log};
    ScriptedScene scene{log};
    RecordingViews views{log};
    // The first function changes the text in place; the second wraps it in "swapped(...)", so a
    // test can see from the spoken text which of the two a path used.
    Speaking speaking{{program, talk, state, engine, screen, face, scene, views,
                       {[](std::string& text) { zv::chat::switchPersons(text, ""); },
                        [](const std::string& text) { return "swapped(" + text + ")"; }}}};

    SpeakingRig() {
        // The fields are the interface, the mode and the voice position. The log tells the
        // speakers apart by them: voice 4 is the character's and voice 7 the user's.
        program.characterVoice = {kVisemeInterface, 1, 4};
        program.userVoice = {kVisemeInterface, 2, 7};
        program.startupDone = true;
        talk.currentSpeaker = zv::Speaker::Character;
        // One pass moves the engine, then the animation. A test that replaces this hook must call
        // engine.pass() itself, or the speech makes no progress.
        screen.duringWait = [this] {
            engine.pass();
            scene.step();
        };
    }
    void reply(const std::string& text) {
        talk.currentReply = text;
        speaking.speakReply();
    }
};

// ---- Who speaks ----

TEST(Speaking, TheSpeakerFollowsSelfTalkAndTalkingOnItsOwn) {
    struct Case {
        bool selfTalk, talkative;
        // The speaker before the reply, while it is spoken, and after speakReply() returns.
        Speaker before, during, after;
    };
    const std::vector<Case> cases = {
        {false, false, C, C, C},
        {true, false, C, U, U},
        {true, false, U, C, C},
        {true, true, U, C, C},  // self-talk keeps the speaker it switched to
        {false, true, U, C, U},  // the character speaks, then the user's turn
        {true, false, N, N, N},  // nobody yet: self-talk switches nothing
    };
    for (const Case& c : cases) {
        SpeakingRig rig;
        rig.program.selfTalkOn = c.selfTalk;
        rig.program.talkativeOn = c.talkative;
        rig.talk.currentSpeaker = c.before;
        Speaker during = N;
        // Reads the speaker inside the wait, the only moment at which the one chosen for this
        // reply can be told from the one left for the next turn.
        rig.screen.duringWait = [&] {
            during = rig.talk.currentSpeaker;
            rig.engine.pass();
        };
        rig.reply("Hello.");
        // With nobody speaking there may be no waiting pass to read the speaker in, so only the
        // speaker afterwards is checked.
        if (c.during != N) {
            EXPECT_EQ(during, c.during) << nameOf(c.before) << c.selfTalk << c.talkative;
        }
        EXPECT_EQ(rig.talk.currentSpeaker, c.after) << nameOf(c.before) << c.selfTalk << c.talkative;
    }
}

TEST(Speaking, TextOnlyShowsWithoutSpeakingAndTheUsersSideIsTurnedAbout) {
    struct Case {
        Speaker speaker;
        std::string reply, shown, replyAfter;
    };
    const std::vector<Case> cases = {
        {C, "I love you", "show I love you", "I love you"},
        {U, "I love you", "show You love me.", "You love me."},
        {N, "I love you", "", "I love you"},
    };
    for (const Case& c : cases) {
        SpeakingRig rig;
        rig.program.textOnly = true;
        rig.talk.currentSpeaker = c.speaker;
        rig.reply(c.reply);
        // The room gets the reply as it came in, before it is turned about, and gets it even when
        // nothing is shown.
        std::vector<std::string> expected = {"room text " + c.reply};
        if (!c.shown.empty()) expected.push_back(c.shown);
        // Comparing the whole log also proves that no voice was chosen and nothing was spoken.
        EXPECT_EQ(rig.log.calls, expected) << nameOf(c.speaker);
        EXPECT_EQ(rig.talk.currentReply, c.replyAfter);
        EXPECT_FALSE(rig.state.speakingNow);
    }
}

TEST(Speaking, AReplyWithNoSpeechPathShowsNothing) {
    // The first pair has no speaker; the second has one, but an interface number that leads to no
    // speech path.
    for (auto [speaker, characterInterface] : {std::pair<Speaker, int>{N, 5}, {C, 3}}) {
        SpeakingRig rig;
        rig.talk.currentSpeaker = speaker;
        rig.program.characterVoice.speechInterface = int16_t(characterInterface);
        rig.reply("Hello.");
        EXPECT_EQ(rig.log.calls, (std::vector<std::string>{"room text Hello."})) << nameOf(speaker);
        EXPECT_FALSE(rig.state.speakingNow);
    }
}

// ---- The character's voice ----

TEST(Speaking, TheCharacterSpeaksWithVisemesAndWaitsForTheEnd) {
    SpeakingRig rig;
    bool speakingDuringWait = false;
    rig.screen.duringWait = [&] {
        // Both flags must hold during the wait, since they are what other code sees while a speech
        // runs; after the reply both are false again.
        speakingDuringWait = rig.state.speakingNow && rig.state.voiceBusy;
        rig.engine.pass();
    };
    rig.views.room = true;
    rig.views.visible[View3D::Face] = true;
    rig.reply("Nice to meet you.");

    EXPECT_TRUE(speakingDuringWait);
    // One pass for each of the engine's three, and with the room started one room frame for each
    // pass.
    EXPECT_EQ(rig.screen.waitingPasses, 3);
    EXPECT_EQ(rig.log.count("room frame"), 3);
    const std::vector<std::string> expectedOrder = {
        "select voice 4", "format narrow", "show Nice to meet you.", "speak Nice to meet you.", "room frame",
        "blink", "weight Face1Ooh 0.00", "redraw 0", "character mouth 1"};
    int last = -1;
    // Each call must come later than the one before. A call that is missing gives -1, which is not
    // greater than last, so it fails here as well.
    for (const std::string& call : expectedOrder) {
        const int at = rig.log.at(call);
        EXPECT_GT(at, last) << call;
        last = at;
    }
    EXPECT_FALSE(rig.log.has("weight Face1Ahh 0.00")) << "the open weight stays as the last viseme left it";
    EXPECT_FALSE(rig.state.speakingNow);
    EXPECT_FALSE(rig.state.voiceBusy);
}

TEST(Speaking, ASmilingCharacterRestsOnTheSmilingMouth) {
    // Both of the character's speech paths must end on frame 23 when she smiles, in place of the
    // resting frame 1.
    for (int characterInterface : {kVisemeInterface, kMouthShapeInterface}) {
        SpeakingRig rig;
        rig.program.characterVoice.speechInterface = int16_t(characterInterface);
        rig.state.face.smileOn = true;
        rig.reply("Hi.");
        EXPECT_EQ(rig.face.mouthFrame[Face::Character], 23) << characterInterface;
    }
}

TEST(Speaking, AReplyStartedWhileAnotherSpeechIsAwaitedLeavesTheFormatAlone) {
    SpeakingRig rig;
    // Stands for an outer speech that is still being waited for. The output format is then left
    // alone, but the new text is spoken all the same.
    rig.state.voiceBusy = true;
    rig.reply("Again.");
    EXPECT_FALSE(rig.log.has("format narrow"));
    EXPECT_TRUE(rig.log.has("speak Again."));
}

TEST(Speaking, TheCharacterSpeaksInAModeAfterResettingTheModesTwice) {
    SpeakingRig rig;
    rig.program.characterVoice = {kMouthShapeInterface, 2, 0};
    rig.reply("Hi there.");
    // The whole log is compared, so this also fixes that the text is shown before the modes are
    // touched and that this path sets no output format.
    EXPECT_EQ(rig.log.calls,
              (std::vector<std::string>{"room text Hi there.", "show Hi there.", "reset modes", "reset modes", "select mode 2",
                                        "speak in mode Hi there.", "character mouth 1"}));
    EXPECT_EQ(rig.screen.waitingPasses, 3);
    EXPECT_EQ(rig.engine.modePassesLeft, 0);
}

TEST(Speaking, ALoopingSceneSoundPausesWhileTheCharacterTalks) {
    SpeakingRig rig;
    // The sound must fall silent after the text is shown and before the first word, and come back
    // only after the speech has started.
    rig.scene.soundPauses = true;
    rig.reply("Shh.");
    EXPECT_LT(rig.log.at("show Shh."), rig.log.at("sound paused"));
    EXPECT_LT(rig.log.at("sound paused"), rig.log.at("speak Shh."));
    EXPECT_GT(rig.log.at("sound resumes"), rig.log.at("speak Shh."));
}

TEST(Speaking, TheEndOfAReadArticlePutsTheNewsPictureBack) {
    SpeakingRig rig;
    // Reading the news is a state of the screen that the end of the reply has to clear, not only a
    // call to be logged.
    rig.screen.news = true;
    rig.reply("The article.");
    EXPECT_TRUE(rig.log.has("end news reading"));
    EXPECT_FALSE(rig.screen.news);
}

TEST(Speaking, AFailingSpeechPathEndsWithoutTheEndSteps) {
    SpeakingRig rig;
    // The voice choice throws inside the speech path. The exception must not leave speakReply(),
    // and since the path stops there, nothing is shown and no sound is paused or resumed, though
    // the scene asks for it.
    rig.engine.failSelectVoice = true;
    rig.scene.soundPauses = true;
    rig.reply("Hello.");
    EXPECT_EQ(rig.log.calls, (std::vector<std::string>{"room text Hello."}));
    EXPECT_FALSE(rig.state.speakingNow);
}

// ---- The user's side of a reply ----

TEST(Speaking, TheUsersSideWithVisemesDropsYouGuessAndSpeaksTheEnginesSwap) {
    SpeakingRig rig;
    rig.talk.currentSpeaker = zv::Speaker::User;
    // The phrase is cut out in both spellings and only the phrase, so "think YOU GUESS right"
    // keeps two blanks. The stored reply is untouched; the cut and the swap apply to what is shown
    // and spoken.
    rig.reply("I think YOU GUESS right, You Guess.");
    EXPECT_EQ(rig.talk.currentReply, "I think YOU GUESS right, You Guess.");
    EXPECT_TRUE(rig.log.has("show swapped(I think  right, .)"));
    EXPECT_TRUE(rig.log.has("speak swapped(I think  right, .)"));
    EXPECT_LT(rig.log.at("select voice 7"), rig.log.at("format wide"));
    // Frame 22 is where the user's mouth rests after a speech, as frame 1 is for the character.
    EXPECT_TRUE(rig.log.has("user mouth 22"));
    EXPECT_FALSE(rig.state.speakingNow);
}

TEST(Speaking, TheUserTypingCutsTheWaitForTheUsersSideShort) {
    SpeakingRig rig;
    rig.talk.currentSpeaker = zv::Speaker::User;
    // Far longer than the two passes the test allows, so only the interruption can end the wait.
    rig.engine.passesPerSpeech = 50;
    rig.screen.duringWait = [&] {
        rig.engine.pass();
        // Raised during the second pass; the wait must notice it right after that pass, with 48
        // passes of the speech still to go.
        if (rig.screen.waitingPasses == 2) rig.talk.userInterrupted = true;
    };
    rig.reply("Go on.");
    EXPECT_EQ(rig.screen.waitingPasses, 2);
    EXPECT_FALSE(rig.engine.done()) << "the speech goes on";
    // The mouth is not put to rest, because the voice is still talking.
    EXPECT_FALSE(rig.log.has("user mouth 22"));
    EXPECT_FALSE(rig.state.speakingNow);
    EXPECT_FALSE(rig.state.voiceBusy);
}

TEST(Speaking, TheUsersSideInAModeIsTurnedAboutOnceTheGreetingIsThrough) {
    struct Case {
        bool startupDone;
        std::string shown;
        std::string mode;
    };
    // Before startup is done the user's side borrows the character's mode, 1, and the words are
    // not turned about; afterwards it is the user's mode, 3, with the persons switched. The full
    // stop is added either way.
    for (const Case& c : {Case{true, "show You love me.", "select mode 3"}, Case{false, "show I love you.", "select mode 1"}}) {
        SpeakingRig rig;
        rig.program.startupDone = c.startupDone;
        rig.program.characterVoice = {kVisemeInterface, 1, 0};
        rig.program.userVoice = {kMouthShapeInterface, 3, 0};
        rig.talk.currentSpeaker = zv::Speaker::User;
        rig.reply("I love you");
        EXPECT_TRUE(rig.log.has(c.shown)) << c.startupDone;
        EXPECT_TRUE(rig.log.has(c.mode)) << c.startupDone;
        EXPECT_FALSE(rig.log.has("reset modes")) << "this path never resets";
        // No talk position: the turn goes on while the voice still speaks.
        EXPECT_EQ(rig.screen.waitingPasses, 0);
        EXPECT_TRUE(rig.engine.modeSpeaking());
        EXPECT_FALSE(rig.state.speakingNow);
    }
}

TEST(Speaking, TheUsersSideInAModeWaitsWhenTheSceneHoldsItsAnimation) {
    SpeakingRig rig;
    rig.program.userVoice = {kMouthShapeInterface, 3, 0};
    rig.talk.currentSpeaker = zv::Speaker::User;
    // A talk position means the animation is held for the speech, so this path has to wait for the
    // end before it can let the animation go. Without one, the same path returns at once.
    rig.scene.position = TalkPosition::End;
    rig.reply("Yes.");
    // The speech is over on return, which takes at least its three passes, besides those spent on
    // reaching the position.
    EXPECT_FALSE(rig.engine.modeSpeaking());
    EXPECT_GE(rig.screen.waitingPasses, 3);
}

// ---- The main animation ----

TEST(Speaking, TheMainAnimationIsHeldAtItsTalkPositionWithTheMouthsOverIt) {
    struct Case {
        TalkPosition position;
        // The frame at which the speech may begin: 1 for Start, and for End one past the frame
        // count, 6 + 1 = 7.
        int awaited;
    };
    for (const Case& c : {Case{TalkPosition::Start, 1}, Case{TalkPosition::End, 7}}) {
        SpeakingRig rig;
        rig.scene.position = c.position;
        rig.scene.userMouth = true;
        int frameWhenSpoken = -1;
        // The animation steps before the engine here, so the frame is read after it had its chance
        // to move. If the speaking steps had not stopped it, the frame would already be one
        // further on.
        rig.screen.duringWait = [&] {
            rig.scene.step();
            rig.engine.pass();
            // Before the speech starts the engine counts as done, so the first pass that finds it
            // busy is the first one after speak().
            if (frameWhenSpoken < 0 && !rig.engine.done()) frameWhenSpoken = rig.scene.frame;
        };
        rig.reply("Hi.");
        EXPECT_EQ(frameWhenSpoken, c.awaited);
        for (const char* call : {"animation stops", "animation pause stops", "show character mouth", "show user mouth"})
            EXPECT_LT(rig.log.at(call), rig.log.at("speak Hi.")) << call;
        // The mouths are taken away and the animation released only once the character's mouth is
        // back at rest.
        for (const char* call : {"hide character mouth", "hide user mouth", "animation runs"})
            EXPECT_GT(rig.log.at(call), rig.log.at("character mouth 1")) << call;
        EXPECT_TRUE(rig.scene.running);
    }
}

TEST(Speaking, ASceneThatDoesNotPauseForTalkKeepsItsAnimationAndMouthsAlone) {
    SpeakingRig rig;
    rig.scene.position = TalkPosition::Start;
    // The scene has a talk position but does not pause, so for a reply neither the animation nor
    // the mouths are touched.
    rig.scene.pauses = false;
    rig.reply("Hi.");
    for (const char* call : {"animation stops", "animation runs", "show character mouth", "hide character mouth"})
        EXPECT_FALSE(rig.log.has(call)) << call;
}

TEST(Speaking, AnAnimationThatCannotReachItsTalkPositionDoesNotHoldTheSpeech) {
    SpeakingRig rig;
    rig.scene.position = TalkPosition::Start;
    rig.scene.running = false;  // nothing steps it
    rig.screen.duringWait = [&] { rig.engine.pass(); };
    rig.reply("Hi.");
    EXPECT_TRUE(rig.log.has("speak Hi."));
    // Three passes belong to the speech, which leaves at most one for finding out that the
    // animation is not stepping.
    EXPECT_LE(rig.screen.waitingPasses, 4);

    SpeakingRig stuck;
    stuck.scene.position = TalkPosition::End;
    // The animation claims to be running, so the wait cannot give up at once as above; only the
    // stall limit ends it.
    stuck.screen.duringWait = [&] { stuck.engine.pass(); };  // stepping, but the frame never moves
    stuck.reply("Hi.");
    EXPECT_TRUE(stuck.log.has("speak Hi."));
    EXPECT_GE(stuck.screen.clockMs, Speaking::kAnimationStallMs);
    // The clock covers the stall limit and then the short speech, so the bound shows that the
    // limit is waited out only once.
    EXPECT_LT(stuck.screen.clockMs, Speaking::kAnimationStallMs + 1000);
}

// ---- Waiting for the end ----

TEST(Speaking, ASpeechThatStallsIsSilencedButAPausedOneIsWaitedFor) {
    SpeakingRig rig;
    // The played time never moves, which is how a hanging engine looks; after the stall limit the
    // speech is purged so the reply can end.
    rig.engine.stalled = true;
    rig.reply("Hello.");
    EXPECT_TRUE(rig.log.has("purge"));
    EXPECT_GE(rig.screen.clockMs, Speaking::kSpeechStallMs);
    // Leaves room for the last waiting pass but not for a second stall period.
    EXPECT_LT(rig.screen.clockMs, Speaking::kSpeechStallMs + 100);
    EXPECT_FALSE(rig.state.speakingNow);

    SpeakingRig paused;
    paused.screen.duringWait = [&] {
        // Paused for twice the stall time (a news reader's pause), then resumed.
        paused.engine.voicePaused = paused.screen.clockMs < 2 * Speaking::kSpeechStallMs;
        paused.engine.pass();
    };
    paused.reply("Hello.");
    EXPECT_FALSE(paused.log.has("purge"));
    EXPECT_GE(paused.screen.clockMs, 2 * Speaking::kSpeechStallMs);
}

// ---- The user's own line ----

TEST(Speaking, TheUsersLineIsSpokenOnlyWhenTheUserHearsTheirLinesOrSelfTalkRuns) {
    SpeakingRig rig;
    // Neither the user's voice nor self-talk is on, so the avatar is the only thing that reacts
    // and the speaker does not change.
    rig.talk.currentInput = "hello there.";
    rig.talk.currentSpeaker = zv::Speaker::Character;
    rig.speaking.speakUserLine();
    EXPECT_EQ(rig.log.calls, (std::vector<std::string>{"user avatar talks"}));
    EXPECT_EQ(rig.talk.currentSpeaker, zv::Speaker::Character);
}

TEST(Speaking, TheUsersLineWithVisemesPurgesFirstAndIsNotShown) {
    SpeakingRig rig;
    rig.program.userVoiceOn = true;
    rig.views.room = true;
    rig.face.mouthShown[Face::User] = true;
    rig.talk.currentInput = "hello there.";
    rig.speaking.speakUserLine();
    EXPECT_EQ(rig.log.calls[0], "user avatar talks");
    // Whatever is still sounding is cut off before the user's voice is chosen; a reply by the
    // character has no such purge.
    EXPECT_LT(rig.log.at("purge"), rig.log.at("select voice 7"));
    EXPECT_LT(rig.log.at("format wide"), rig.log.at("speak hello there."));
    EXPECT_FALSE(rig.log.has("show hello there."));
    EXPECT_EQ(rig.log.count("room frame"), 3);
    EXPECT_EQ(rig.talk.currentInput, "hello there.");
}

TEST(Speaking, TheSpeakerLeftAfterTheUsersLine) {
    struct Case {
        bool userVoice, selfTalk, talkative;
        int userInterface;
        Speaker after;
        bool spoken;
    };
    const std::vector<Case> cases = {
        {true, false, false, kVisemeInterface, C, true},
        {true, false, true, kVisemeInterface, U, true},
        {false, true, false, kVisemeInterface, U, true},
        {true, false, false, kMouthShapeInterface, C, true},
        {true, false, false, 6, C, false},  // no such interface: nothing is spoken
    };
    for (const Case& c : cases) {
        SpeakingRig rig;
        rig.program.userVoiceOn = c.userVoice;
        rig.program.selfTalkOn = c.selfTalk;
        rig.program.talkativeOn = c.talkative;
        rig.program.userVoice.speechInterface = int16_t(c.userInterface);
        rig.talk.currentInput = "hi.";
        rig.speaking.speakUserLine();
        EXPECT_EQ(rig.talk.currentSpeaker, c.after) << c.userInterface << c.selfTalk << c.talkative;
        // The two interfaces log differently, so either entry counts as spoken.
        EXPECT_EQ(rig.log.has("speak hi.") || rig.log.has("speak in mode hi."), c.spoken) << c.userInterface;
    }
}

TEST(Speaking, TheUsersLineWaitsForTheStartEvenInASceneThatDoesNotPause) {
    SpeakingRig rig;
    rig.program.userVoiceOn = true;
    rig.scene.position = TalkPosition::Start;
    // A reply would leave such a scene alone, but the user's line is held until the start position
    // all the same. The animation stops and runs again, while the animation pause and the mouths
    // are not touched.
    rig.scene.pauses = false;
    rig.scene.userMouth = true;
    rig.talk.currentInput = "hi.";
    rig.speaking.speakUserLine();
    EXPECT_LT(rig.log.at("animation stops"), rig.log.at("speak hi."));
    EXPECT_FALSE(rig.log.has("animation pause stops"));
    EXPECT_TRUE(rig.log.has("animation runs"));
    EXPECT_FALSE(rig.log.has("hide user mouth")) << "the mouths stay over the animation";
}

// ---- A reply that another speech cuts short ----

TEST(Speaking, AReplyTellsWhetherAnotherSpeechTookItsPlaceAndHowFarItHadCome) {
    struct Case {
        const char* what;
        bool userLineInModes;  // the line typed meanwhile is spoken on the other interface
        // Runs inside a waiting pass of the first reply, so a speech started here is nested in the
        // speakReply() whose result is checked.
        std::function<void(SpeakingRig&)> meanwhile;
        bool cutShort;
        // How far the reply had come when it was cut short; 0 for one that was not.
        std::size_t spokenChars;
    };
    const std::vector<Case> cases = {
        {"her answer to a typed line", false,
         [](SpeakingRig& rig) {
             rig.talk.currentReply = "Her answer.";
             // The nested reply waits for its own end before the outer wait goes on, and by then
             // the outer speech has lost its place in the engine.
             EXPECT_FALSE(rig.speaking.speakReply().cutShort) << "the answer itself ends whole";
         },
         true, 42},
        {"the typed line in the user's voice", false,
         [](SpeakingRig& rig) {
             rig.talk.currentInput = "Hello.";
             rig.speaking.speakUserLine();
         },
         true, 42},
        {"the typed line on the other interface leaves it sounding", true,
         [](SpeakingRig& rig) {
             rig.talk.currentInput = "Hello.";
             rig.speaking.speakUserLine();
         },
         false, 0},
        {"Stop", false, [](SpeakingRig& rig) { rig.engine.purge(); }, false, 0},
        {"nothing", false, [](SpeakingRig&) {}, false, 0},
    };
    for (const Case& c : cases) {
        SpeakingRig rig;
        rig.program.userVoiceOn = true;
        if (c.userLineInModes) rig.program.userVoice = {kMouthShapeInterface, 2, 7};
        // Long enough that the reply still has three passes to go when the third pass interferes.
        rig.engine.passesPerSpeech = 6;
        int passes = 0;
        rig.screen.duringWait = [&] {
            rig.engine.pass();
            // True on the third pass only. Nested speeches come through this same hook and raise
            // the count further, so the interference cannot set itself off again.
            if (++passes != 3) return;
            // Set before the interference, so the expected 42 is the position of the first reply
            // at the moment it lost its place.
            rig.engine.voiceSpokenChars = 42;
            c.meanwhile(rig);
        };
        rig.talk.currentReply = "A long text read aloud.";
        const SpokenReply spoken = rig.speaking.speakReply();
        EXPECT_EQ(spoken.cutShort, c.cutShort) << c.what;
        EXPECT_EQ(spoken.spokenChars, c.spokenChars) << c.what;
    }
}

}  // namespace
}  // namespace speechtest
