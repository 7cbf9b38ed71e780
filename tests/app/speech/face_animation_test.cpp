// The face idle animation: the blinks, eyebrows and smile tick by tick against pictures, 3D views
// and timers that record what they are asked, with scripted random draws; then the Qt timers that
// drive the program's animation.
#include <gtest/gtest.h>

#include <QTest>
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "speech/face_animation.h"
#include "speech/face_timers.h"
#include "speech/speech_state.h"

namespace zv::speech {
namespace {

// Checks the idle face animation by giving it recorders for the pictures, 3D views and timers and
// calling its tick handlers directly, so a whole blink or smile runs without waiting for real
// time. The fixture joins the recorders, one speech state and a queue of scripted draws to an
// animation. A test switches a timer on, ticks until the handler switches it off, then compares
// the recorded frames, levels and weights. Runs within a test carry the state on from one to the
// next. The last tests use the Qt timer set and the program's own animation.
class RecordingPictures final : public FacePictures {
public:
    // Both faces are entered as showing because operator[] would add a missing face as false,
    // which the animation would take for a hidden picture.
    std::map<Face, bool> blinkShowing{{Face::Character, true}, {Face::User, true}};
    // Eyebrow moves land here too, since they are shown through showBlinkFrame. Frames are kept in
    // the order shown, repeats included, so a test can compare a whole run at once.
    std::map<Face, std::vector<int>> blinkFrames;
    std::map<Face, std::vector<int>> mouthFrames;

    bool mouthVisible(Face) override { return true; }
    void setMouthVisible(Face, bool) override {}
    void showMouthFrame(Face face, int frame) override { mouthFrames[face].push_back(frame); }
    bool blinkVisible(Face face) override { return blinkShowing[face]; }
    void showBlinkFrame(Face face, int frame) override { blinkFrames[face].push_back(frame); }
};

// Records morph weights and answers the animation's questions about the 3D side. Only loopOn and
// modelLoaded can be changed by a test; the other answers are fixed, and the redraw requests leave
// no trace.
class RecordingViews final : public ThreeDViews {
public:
    bool loopOn = true;
    bool modelLoaded = true;
    struct Weight {
        MorphTarget target;
        float weight;
    };
    // Grows over the whole test unless a test clears it, so a count taken after two blinks covers
    // both. The target is kept beside the weight to show that no other part of the face was moved.
    std::vector<Weight> weights;

    bool renderLoopOn() override { return loopOn; }
    bool faceLipSyncOn() override { return true; }
    bool faceLoaded() override { return modelLoaded; }
    bool roomStarted() override { return false; }
    bool viewVisible(View3D) override { return true; }
    void setMorphWeight(MorphTarget target, float weight) override { weights.push_back({target, weight}); }
    void redraw(View3D) override {}
    void drawRoomFrame() override {}

    // The blink weight the face shows now: the last one set, or none.
    std::optional<float> blinkWeight() const {
        // Searched from the newest entry back, passing over other targets. A weight set on an
        // earlier tick therefore still counts on a tick that sets none, as it would on the face
        // itself.
        for (auto it = weights.rbegin(); it != weights.rend(); ++it)
            if (it->target == MorphTarget::FaceBlink) return it->weight;
        // No blink weight has been set so far. Callers turn this into -1, which lies outside the 0
        // to 1 the blink uses and so cannot match an expected weight by chance.
        return std::nullopt;
    }
};

// Holds only the on and off flags and never ticks by itself. A timer not yet mentioned reads as
// off, so clearing the map switches all of them off.
class RecordingTimers final : public FaceTimers {
public:
    std::map<FaceTimer, bool> on;
    bool enabled(FaceTimer timer) override { return on[timer]; }
    void setEnabled(FaceTimer timer, bool enable) override { on[timer] = enable; }
};

// Each test gets a fresh fixture and so starts from the default speech state. The aliases further
// down give the suites their own names while sharing this one class.
class FaceAnimationTest : public ::testing::Test {
protected:
    // Pops the next scripted draw; running out means the code drew more often than expected.
    double nextDraw() {
        if (draws.empty()) {
            // This failure does not stop the test, so a value still has to be returned; front() on
            // an empty queue would be undefined.
            ADD_FAILURE() << "a random draw that was not scripted";
            return 0.5;
        }
        const double value = draws.front();
        draws.pop_front();
        return value;
    }

    // Ticks while the timer stays on (at most `limit` ticks), calling `observe` after each tick.
    int runWhileOn(FaceTimer timer, void (FaceAnimation::*handler)(), const std::function<void()>& observe,
                   int limit = 30) {
        // The handler is expected to switch its own timer off at the end of a run, and that ends
        // the loop. The limit only stops a run that never does so; the longest expected run is 14
        // ticks.
        timers.setEnabled(timer, true);
        int ticks = 0;
        while (timers.enabled(timer) && ticks < limit) {
            (animation.*handler)();
            ++ticks;
            // Runs after the last tick as well, when the timer is already off, so the observations
            // always number the same as the ticks.
            observe();
        }
        return ticks;
    }

    // A reference into the state given to the animation, so values a test sets here are what the
    // next tick reads.
    FaceState& face() { return state.face; }

    SpeechState state;
    RecordingPictures pictures;
    RecordingViews views;
    RecordingTimers timers;
    std::deque<double> draws;
    bool controlSpeaking = false;
    // Declared last because members are built in declaration order: the state, recorders, draws
    // and flag must exist before they are passed in. The two lambdas read the fixture at each
    // call, so a test may change draws or controlSpeaking later.
    FaceAnimation animation{state, pictures, views, timers, [this] { return nextDraw(); },
                            [this] { return controlSpeaking; }};
};

// --- The character's blink ---------------------------------------------------------------------

using FaceAnimationCharacterBlink = FaceAnimationTest;

TEST_F(FaceAnimationCharacterBlink, ShowsThenStepsForwardTurnsAtSixAndEndsOffAtOne) {
    struct Tick {
        int shown;
        int level;
        float weight;
    };
    // Up to the turn and back, with frame 5 shown on both middle ticks. The level is the shown
    // frame less one, so frame 4 gives level 3, and the weight is already full at frame 4.
    const std::vector<Tick> expected = {
        {1, 0, 0.0f}, {2, 1, 0.33f}, {3, 2, 0.66f}, {4, 3, 1.0f}, {5, 4, 1.0f},
        {5, 4, 1.0f}, {4, 3, 1.0f},  {3, 2, 0.66f}, {2, 1, 0.33f}, {1, 0, 0.0f},
    };
    // Two blinks in a row: the second must find its way forward again from where the first ended.
    for (int blink = 1; blink <= 2; ++blink) {
        SCOPED_TRACE(blink);
        pictures.blinkFrames.clear();
        std::vector<Tick> seen;
        const int ticks = runWhileOn(FaceTimer::CharacterBlink, &FaceAnimation::onCharacterBlinkTick, [&] {
            const std::vector<int>& shown = pictures.blinkFrames[Face::Character];
            // The weight is the last one set, not necessarily one set by this tick: ticks 5 and 6
            // read the 1.0 left by tick 4.
            seen.push_back({shown.empty() ? -1 : shown.back(), face().blinkLevel[0],
                            views.blinkWeight().value_or(-1.0f)});
        });
        // Must stop the test on a mismatch, because the loop below indexes seen by the ten
        // expected ticks and a shorter run would read past its end.
        ASSERT_EQ(ticks, 10);
        EXPECT_EQ(pictures.blinkFrames[Face::Character].size(), 10u) << "one picture per tick";
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(seen[i].shown, expected[i].shown) << "tick " << i + 1;
            EXPECT_EQ(seen[i].level, expected[i].level) << "tick " << i + 1;
            EXPECT_FLOAT_EQ(seen[i].weight, expected[i].weight) << "tick " << i + 1;
        }
        // The count rests at 1 rather than going back to a separate idle value, and the second
        // pass of this loop starts from it.
        EXPECT_EQ(face().blinkFrame, 1);
        EXPECT_FALSE(timers.enabled(FaceTimer::CharacterBlink));
    }
    for (const RecordingViews::Weight& w : views.weights) EXPECT_EQ(w.target, MorphTarget::FaceBlink);
    // Frame 5 leaves the closed weight as it is: 8 weights for 10 ticks, per blink.
    EXPECT_EQ(views.weights.size(), 16u);
    EXPECT_TRUE(pictures.blinkFrames[Face::User].empty());
}

TEST_F(FaceAnimationCharacterBlink, RaisedBrowsUseTheRaisedBlinkFrames) {
    face().browRaised = true;
    runWhileOn(FaceTimer::CharacterBlink, &FaceAnimation::onCharacterBlinkTick, [] {});
    // The same ten steps as the plain blink, each frame 10 higher: 1 becomes 11, and 5 at the turn
    // becomes 15.
    EXPECT_EQ(pictures.blinkFrames[Face::Character], (std::vector<int>{11, 12, 13, 14, 15, 15, 14, 13, 12, 11}));
    // The level stays the plain blink's, whatever set the picture came from.
    EXPECT_EQ(face().blinkLevel[0], 0);
}

TEST_F(FaceAnimationCharacterBlink, HiddenPictureKeepsFrameAndLevelWhileTheCountAndWeightRunOn) {
    pictures.blinkShowing[Face::Character] = false;
    // Index 0 is the character and 1 the user. A visible blink would leave the character's level
    // at 0, so a 3 that survives shows the level was not written.
    face().blinkLevel = {3, 2};
    std::vector<float> weights;
    const int ticks = runWhileOn(FaceTimer::CharacterBlink, &FaceAnimation::onCharacterBlinkTick,
                                 [&] { weights.push_back(views.blinkWeight().value_or(-1.0f)); });
    EXPECT_EQ(ticks, 10);
    EXPECT_TRUE(pictures.blinkFrames[Face::Character].empty());
    EXPECT_EQ(face().blinkLevel, (std::array<int32_t, 2>{3, 2}));
    EXPECT_EQ(face().blinkFrame, 1);
    ASSERT_EQ(weights.size(), 10u);
    // Index 3 is the fourth tick, where the eyes are fully closed, and index 9 the last, where
    // they are open again. The 3D face blinks although the 2D picture is hidden.
    EXPECT_FLOAT_EQ(weights[3], 1.0f);
    EXPECT_FLOAT_EQ(weights[9], 0.0f);
}

TEST_F(FaceAnimationCharacterBlink, NoWeightUnlessTheRenderLoopRunsAndTheFaceIsLoaded) {
    struct Case {
        bool loopOn;
        bool loaded;
    };
    // The three pairs in which at least one condition fails. The weights are not cleared between
    // them, so a single one set in any case would also fail those after it.
    for (const Case c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loopOn << " loaded " << c.loaded);
        views.loopOn = c.loopOn;
        views.modelLoaded = c.loaded;
        pictures.blinkFrames.clear();
        runWhileOn(FaceTimer::CharacterBlink, &FaceAnimation::onCharacterBlinkTick, [] {});
        EXPECT_TRUE(views.weights.empty());
        EXPECT_EQ(pictures.blinkFrames[Face::Character].size(), 10u) << "the 2D blink runs without the 3D face";
    }
}

// --- The user's blink --------------------------------------------------------------------------

using FaceAnimationUsersBlink = FaceAnimationTest;

TEST_F(FaceAnimationUsersBlink, FirstBlinkOnlyStepsToOneThenEachBlinkRunsEightTicks) {
    struct Run {
        std::vector<int> shown;
        std::vector<int> levels;
    };
    // The count starts at 0, so the first blink reaches 1 on its only tick and ends there. Later
    // blinks start from 1 and show 2 first; frame 5 comes once, not twice as for the character,
    // which makes eight ticks.
    const std::vector<Run> runs = {
        {{1}, {0}},
        {{2, 3, 4, 5, 4, 3, 2, 1}, {1, 2, 3, 4, 3, 2, 1, 0}},
        {{2, 3, 4, 5, 4, 3, 2, 1}, {1, 2, 3, 4, 3, 2, 1, 0}},
    };
    // The one-tick first blink holds only from 0, so a changed default stops the test here instead
    // of showing up as a wrong list of frames.
    ASSERT_EQ(face().userBlinkFrame, 0);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        SCOPED_TRACE(testing::Message() << "blink " << r + 1);
        pictures.blinkFrames.clear();
        std::vector<int> levels;
        runWhileOn(FaceTimer::UserBlink, &FaceAnimation::onUserBlinkTick,
                   [&] { levels.push_back(face().blinkLevel[1]); });
        EXPECT_EQ(pictures.blinkFrames[Face::User], runs[r].shown);
        EXPECT_EQ(levels, runs[r].levels);
        EXPECT_EQ(face().userBlinkFrame, 1);
        EXPECT_FALSE(timers.enabled(FaceTimer::UserBlink));
    }
    EXPECT_TRUE(pictures.blinkFrames[Face::Character].empty());
    EXPECT_EQ(face().blinkLevel[0], 0);
    EXPECT_TRUE(views.weights.empty()) << "the user's blink has no 3D part";
}

TEST_F(FaceAnimationUsersBlink, HiddenPictureKeepsItsLevelWhileTheBlinkRuns) {
    pictures.blinkShowing[Face::User] = false;
    // Starting at 1 skips the short first blink, so this is a full run of eight ticks that would
    // have left a visible picture at level 0.
    face().userBlinkFrame = 1;
    face().blinkLevel = {0, 4};
    const int ticks = runWhileOn(FaceTimer::UserBlink, &FaceAnimation::onUserBlinkTick, [] {});
    EXPECT_EQ(ticks, 8);
    EXPECT_TRUE(pictures.blinkFrames[Face::User].empty());
    EXPECT_EQ(face().blinkLevel[1], 4);
}

// --- The eyebrows ------------------------------------------------------------------------------

using FaceAnimationEyebrows = FaceAnimationTest;

// The limit is a tenth of the draw's range: 0.099 still starts a move and 0.1 does not. A blink in
// progress blocks even the lowest draw, as the blink and the eyebrows show their frames on the
// same picture.
TEST_F(FaceAnimationEyebrows, ChanceStartsAMoveOnOneInTenUnlessTheCharacterBlinks) {
    struct Case {
        double draw;
        bool blinking;
        bool starts;
    };
    const std::vector<Case> cases = {
        {0.0, false, true}, {0.099, false, true}, {0.1, false, false}, {0.95, false, false}, {0.0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "draw " << c.draw << " blinking " << c.blinking);
        timers.on.clear();
        timers.setEnabled(FaceTimer::CharacterBlink, c.blinking);
        // Replaces the whole script, so a draw the previous case left unused cannot reach this
        // one.
        draws = {c.draw};
        animation.onBrowChanceTick();
        EXPECT_EQ(timers.enabled(FaceTimer::BrowMove), c.starts);
        EXPECT_EQ(timers.enabled(FaceTimer::CharacterBlink), c.blinking);
        EXPECT_TRUE(pictures.blinkFrames[Face::Character].empty()) << "the chance only starts the move";
    }
}

TEST_F(FaceAnimationEyebrows, RaiseFromTheSceneStateThenLowerThenRaiseAgain) {
    face().browSetLoaded = true;
    struct Run {
        std::vector<int> shown;
        bool raisedAfter;
    };
    // The scene state stands at 5, so the first raise shows 6 to 11 in six ticks. From then on the
    // move turns at 11 and 6 without showing the end frame again, which leaves five ticks each
    // way.
    const std::vector<Run> runs = {
        {{6, 7, 8, 9, 10, 11}, true},
        {{10, 9, 8, 7, 6}, false},
        {{7, 8, 9, 10, 11}, true},
    };
    // Hidden or not, the eyebrow frames are shown.
    pictures.blinkShowing[Face::Character] = false;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        SCOPED_TRACE(testing::Message() << "run " << r + 1);
        pictures.blinkFrames.clear();
        std::vector<bool> raisedDuring;
        runWhileOn(FaceTimer::BrowMove, &FaceAnimation::onBrowMoveTick,
                   [&] { raisedDuring.push_back(face().browRaised); });
        EXPECT_EQ(pictures.blinkFrames[Face::Character], runs[r].shown);
        EXPECT_EQ(face().browRaised, runs[r].raisedAfter);
        EXPECT_EQ(face().browLowering, runs[r].raisedAfter) << "the next run goes the other way";
        // The raised state changes only with the last frame of the run.
        raisedDuring.pop_back();
        for (bool raised : raisedDuring) EXPECT_EQ(raised, !runs[r].raisedAfter);
    }
}

TEST_F(FaceAnimationEyebrows, WithoutEyebrowFramesTheMoveDoesNothing) {
    timers.setEnabled(FaceTimer::BrowMove, true);
    // Ticked by hand a fixed number of times, more than the six a full raise takes, so that a move
    // that did start would be seen whether or not the handler stops the timer.
    for (int i = 0; i < 8; ++i) animation.onBrowMoveTick();
    EXPECT_EQ(face().browFrame, 5);
    EXPECT_FALSE(face().browRaised);
    EXPECT_TRUE(pictures.blinkFrames[Face::Character].empty());
}

// --- The smile ---------------------------------------------------------------------------------

using FaceAnimationSmile = FaceAnimationTest;

// One in forty is a draw below 0.025, so 0.0249 starts a smile and 0.025 does not. Speech from the
// control or a spoken reply holds it back, while voiceBusy alone does not.
TEST_F(FaceAnimationSmile, ChanceStartsOneInFortyWhileNothingIsSpoken) {
    struct Case {
        const char* name;
        double draw;
        bool controlSpeaks;
        bool replySpoken;
        bool userLineWithVisemes;
        bool starts;
    };
    const std::vector<Case> cases = {
        {"lowest draw", 0.0, false, false, false, true},
        {"top of the one", 0.0249, false, false, false, true},
        {"two", 0.025, false, false, false, false},
        {"high draw", 0.9, false, false, false, false},
        {"mouth-shape interface speaks", 0.0, true, false, false, false},
        {"a reply is spoken", 0.0, false, true, false, false},
        {"user line spoken with visemes", 0.0, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        timers.on.clear();
        controlSpeaking = c.controlSpeaks;
        state.speakingNow = c.replySpoken;
        state.voiceBusy = c.userLineWithVisemes;
        draws = {c.draw};
        animation.onSmileChanceTick();
        EXPECT_EQ(timers.enabled(FaceTimer::SmileMove), c.starts);
    }
}

TEST_F(FaceAnimationSmile, GrowsHoldsOrFadesByTheDrawOfEveryTick) {
    face().smileSetLoaded = true;
    constexpr double one = 0.0;  // draws 1: a full smile holds
    constexpr double two = 0.9;  // draws 2: it fades at once
    struct Run {
        const char* name;
        std::vector<double> draws;
        std::vector<int> shown;
        std::vector<bool> smileOn;
    };
    // The smile grows from the scene's 44 to 52 and fades to 45, not 44, so the first growth takes
    // eight ticks and later ones seven. It counts as on from 46 upwards and goes off on reaching
    // 45.
    const std::vector<Run> runs = {
        // The deciding draw is the one of the tick that reaches 52; the draws before it say the
        // opposite, so a draw made only at 52 would take the wrong one.
        {"first after the scene load holds",
         {two, two, two, two, two, two, two, one},
         {45, 46, 47, 48, 49, 50, 51, 52},
         {false, true, true, true, true, true, true, true}},
        {"the next start fades the held smile",
         {one, one, one, one, one, one, one},
         {51, 50, 49, 48, 47, 46, 45},
         {true, true, true, true, true, true, false}},
        {"grows from 45 and fades at once",
         {one, one, one, one, one, one, two, one, one, one, one, one, one, one},
         {46, 47, 48, 49, 50, 51, 52, 51, 50, 49, 48, 47, 46, 45},
         {true, true, true, true, true, true, true, true, true, true, true, true, true, false}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        pictures.mouthFrames.clear();
        draws.assign(run.draws.begin(), run.draws.end());
        std::vector<bool> smileOn;
        runWhileOn(FaceTimer::SmileMove, &FaceAnimation::onSmileMoveTick,
                   [&] { smileOn.push_back(face().smileOn); });
        EXPECT_EQ(pictures.mouthFrames[Face::Character], run.shown);
        EXPECT_EQ(smileOn, run.smileOn);
        // The fading ticks use up a draw too, though it changes nothing: the second run draws 1
        // throughout and still fades to 45. Code that skipped those draws would leave some in the
        // queue.
        EXPECT_TRUE(draws.empty()) << "one draw per tick";
        EXPECT_FALSE(timers.enabled(FaceTimer::SmileMove));
    }
    EXPECT_TRUE(pictures.mouthFrames[Face::User].empty());
    // The third run faded all the way to 45, which clears the fading flag so that the next start
    // grows again.
    EXPECT_FALSE(face().smileFading);
}

TEST_F(FaceAnimationSmile, WithoutASmilingSetTheMoveDoesNothing) {
    timers.setEnabled(FaceTimer::SmileMove, true);
    for (int i = 0; i < 10; ++i) animation.onSmileMoveTick();  // no draw scripted: none may be made
    // Still the scene's starting frame, one below the first smiling frame shown, so not even one
    // step was taken.
    EXPECT_EQ(face().smileFrame, 44);
    EXPECT_FALSE(face().smileOn);
    EXPECT_TRUE(pictures.mouthFrames[Face::Character].empty());
}

// --- The Qt timers -----------------------------------------------------------------------------

TEST(FaceAnimationTimers, StartOffWithTheirIntervals) {
    std::optional<FaceAnimation> none;
    // The callback would dereference an empty optional, so it must not be called here. It is
    // looked up only on a tick, and this test processes no events that could bring one.
    FaceTimerSet set([&]() -> FaceAnimation& { return *none; });
    const std::vector<std::pair<FaceTimer, int>> intervals = {
        {FaceTimer::CharacterBlink, 80}, {FaceTimer::UserBlink, 80},   {FaceTimer::BrowChance, 1000},
        {FaceTimer::BrowMove, 80},       {FaceTimer::SmileChance, 250}, {FaceTimer::SmileMove, 50},
    };
    for (const auto& [timer, ms] : intervals) {
        SCOPED_TRACE(static_cast<int>(timer));
        EXPECT_FALSE(set.enabled(timer));
        EXPECT_FALSE(set.timer(timer).running());
        EXPECT_EQ(set.timer(timer).interval(), ms);
        set.setEnabled(timer, true);
        EXPECT_TRUE(set.enabled(timer));
        EXPECT_TRUE(set.timer(timer).running());
        set.setEnabled(timer, false);
    }
}

TEST(FaceAnimationTimers, EachTimerTicksItsOwnHandler) {
    // Each effect comes from one handler only; only the timer under test ticks, so a tick routed
    // to another handler never shows the effect.
    struct Case {
        FaceTimer timer;
        std::function<bool(const SpeechState&, const RecordingViews&, FaceTimers&)> effect;
    };
    // The starting state makes one tick enough for each effect: the eyebrows leave 5 for 6, the
    // smile leaves 44 for 45, and the user's count goes from 0 to 1.
    const std::vector<Case> cases = {
        {FaceTimer::CharacterBlink, [](auto&, auto& views, auto&) { return !views.weights.empty(); }},
        {FaceTimer::UserBlink, [](auto& s, auto&, auto&) { return s.face.userBlinkFrame == 1; }},
        {FaceTimer::BrowChance, [](auto&, auto&, auto& t) { return t.enabled(FaceTimer::BrowMove); }},
        {FaceTimer::BrowMove, [](auto& s, auto&, auto&) { return s.face.browFrame > 5; }},
        {FaceTimer::SmileChance, [](auto&, auto&, auto& t) { return t.enabled(FaceTimer::SmileMove); }},
        {FaceTimer::SmileMove, [](auto& s, auto&, auto&) { return s.face.smileFrame > 44; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.timer));
        SpeechState state;
        // Without these two flags the eyebrow and smile moves do nothing on a tick, and their
        // cases would wait in vain.
        state.face.browSetLoaded = true;
        state.face.smileSetLoaded = true;
        RecordingPictures pictures;
        RecordingViews views;
        std::optional<FaceAnimation> animation;
        // The timer set needs the animation and the animation needs the set. The lambda breaks the
        // circle by reading the optional at tick time, so emplace must come before a timer is
        // switched on. Declared after the animation, the set is also destroyed before it.
        FaceTimerSet set([&]() -> FaceAnimation& { return *animation; });
        // A draw of 0.0 is below both 0.1 and 0.025, so either chance timer starts its move on its
        // first tick.
        animation.emplace(state, pictures, views, set, [] { return 0.0; }, [] { return false; });
        // Needed because the chance handlers switch a move timer on, and that timer must not tick
        // in its turn. The loop silences the timer under test as well, so its own interval has to
        // be set afterwards.
        for (const auto& other : cases) set.timer(other.timer).setInterval(0);  // never ticks
        set.timer(c.timer).setInterval(1);
        set.setEnabled(c.timer, true);
        // Runs the event loop and returns as soon as the effect shows; the minute is only an upper
        // bound.
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.effect(state, views, set); }, 60000));
    }
}

TEST(FaceAnimationProgram, SwitchesTheProgramsTimersAndMovesTheProgramsState) {
    // The state and timers here belong to the whole program and outlast the test, so the state is
    // reset before and after to keep tests independent of their order.
    resetSpeechStateForTests();
    faceTimers().setEnabled(FaceTimer::CharacterBlink, true);
    // A blink with a visible picture would end at level 0, so a 2 that survives shows that the
    // level was never written.
    speechState().face.blinkLevel[0] = 2;
    int ticks = 0;
    while (faceTimers().enabled(FaceTimer::CharacterBlink) && ticks < 30) {
        faceAnimation().onCharacterBlinkTick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(speechState().face.blinkFrame, 1);
    // No scene pictures yet: nothing is visible, so the level is left alone.
    EXPECT_EQ(speechState().face.blinkLevel[0], 2);
    // Already off after a normal run; this matters when the loop stopped at 30 ticks. The checks
    // above do not end the test on failure, so the cleanup is still reached.
    faceTimers().setEnabled(FaceTimer::CharacterBlink, false);
    resetSpeechStateForTests();
}

}  // namespace
}  // namespace zv::speech
