// Lip-sync: visemes and mouth shapes turned into mouth pictures, avatar weights and immediate 3D
// frames, and the rest after a speech, against a face and 3D views that record what they are asked.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "speech/lip_sync.h"
#include "speech/visemes.h"
#include "view_names.h"

namespace zv::speech {
namespace {

using zvtest::viewName;

// The names only build log lines. Recorded and expected calls pass through the same helpers, so a
// mismatch prints as readable text.
const char* nameOf(Face face) { return face == Face::Character ? "Character" : "User"; }

// There is no default case, so a compiler that checks enum switches can point out a target added
// later. The question mark is reached only by a value outside the listed ones.
const char* nameOf(MorphTarget target) {
    switch (target) {
        case MorphTarget::FaceOpen: return "FaceOpen";
        case MorphTarget::FacePucker: return "FacePucker";
        case MorphTarget::FaceBlink: return "FaceBlink";
        case MorphTarget::CompanionOpen: return "CompanionOpen";
        case MorphTarget::CompanionPucker: return "CompanionPucker";
        case MorphTarget::UserOpen: return "UserOpen";
        case MorphTarget::UserPucker: return "UserPucker";
    }
    return "?";
}

// Stream formatting prints 0.75f as 0.75 and zero as 0, so expected weights may be written as
// plain integers such as 0 or 1.
std::string weightCall(MorphTarget target, float weight) {
    std::ostringstream out;
    out << "weight " << nameOf(target) << ' ' << weight;
    return out.str();
}
std::string showCall(Face face, int frame) { return std::string("show ") + nameOf(face) + ' ' + std::to_string(frame); }
std::string redrawCall(View3D view) { return std::string("redraw ") + viewName(view); }

// The face and the views share one log, so the order across them shows.
using Log = std::vector<std::string>;

// Records each picture change as a line of text. The visibility questions leave no trace in the
// log, so the tests fix what is drawn and not how often the code asks.
class LipSyncPictures final : public FacePictures {
public:
    explicit LipSyncPictures(Log& log) : log_(log) {}
    std::set<Face> hidden;
    bool failShow = false;  // as a frame set that was never loaded

    bool mouthVisible(Face face) override { return !hidden.count(face); }
    void setMouthVisible(Face face, bool visible) override {
        log_.push_back(std::string("visible ") + nameOf(face) + ' ' + (visible ? "on" : "off"));
    }
    void showMouthFrame(Face face, int frame) override {
        // Logged before the throw, so a failed attempt still appears in the log and a test can
        // tell it from a call that was not made.
        log_.push_back(showCall(face, frame));
        if (failShow) throw std::runtime_error("no such frame");
    }
    bool blinkVisible(Face) override { return true; }
    void showBlinkFrame(Face face, int frame) override {
        log_.push_back(std::string("blink ") + nameOf(face) + ' ' + std::to_string(frame));
    }

private:
    Log& log_;
};

// Stands in for the 3D side with everything switched on, built and visible. A test turns off or
// breaks just the part it is about, and the default rig takes the fullest path.
class LipSyncViews final : public ThreeDViews {
public:
    explicit LipSyncViews(Log& log) : log_(log) {}
    bool loopOn = true;
    bool faceLipSync = true;
    bool roomBuilt = true;
    std::set<View3D> visibleViews = {View3D::Face, View3D::News, View3D::Dream, View3D::Room};
    // The last weight each target accepted. A target that fails is logged but not stored here.
    std::map<MorphTarget, float> weights;
    // Failures of a model or view that was never made.
    std::set<MorphTarget> failingTargets;
    std::set<View3D> failingRedraws;
    std::set<View3D> failingVisibility;

    bool renderLoopOn() override { return loopOn; }
    bool faceLipSyncOn() override { return faceLipSync; }
    bool faceLoaded() override { return true; }
    bool roomStarted() override { return roomBuilt; }
    bool viewVisible(View3D view) override {
        // Throws from the question itself, unlike failingRedraws, which lets the view count as
        // visible and fails only when it is drawn.
        if (failingVisibility.count(view)) throw std::runtime_error("no such window");
        return visibleViews.count(view) > 0;
    }
    void setMorphWeight(MorphTarget target, float weight) override {
        log_.push_back(weightCall(target, weight));
        if (failingTargets.count(target)) throw std::runtime_error("no such model");
        weights[target] = weight;
    }
    void redraw(View3D view) override {
        log_.push_back(redrawCall(view));
        if (failingRedraws.count(view)) throw std::runtime_error("no such viewport");
    }
    // Logged although no test expects it: the logs are compared whole, so an unwanted room frame
    // would make a test fail.
    void drawRoomFrame() override { log_.push_back("room frame"); }

private:
    Log& log_;
};

// Member order matters. The log must exist before the two recorders that hold a reference to it,
// and the state and both recorders before the LipSync built on them. Each case makes a new Rig, so
// no log line, weight or level carries over to the next one.
struct Rig {
    Log log;
    SpeechState state;
    LipSyncPictures pictures{log};
    LipSyncViews views{log};
    LipSync lipSync{state, pictures, views};
};

// The order in which a viseme redraws the views when all four are visible. The tests compare
// sequences, so changing this order changes what they demand.
const Log kAllRedraws = {redrawCall(View3D::Face), redrawCall(View3D::News), redrawCall(View3D::Dream),
                         redrawCall(View3D::Room)};

// Takes the first log by value, so the caller's list stays as it was and a braced list can be
// passed directly.
Log joined(Log first, const Log& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// ---- visemes ----

struct VisemeWeights {
    float open;
    float pucker;
};

// The weight pair of each viseme, written out independently of the program's table.
const std::vector<VisemeWeights> kExpectedWeights = {
    {0, 0},    {1, 0},    {1, 0}, {0.75, 0}, {0.75, 0}, {0.5, 0},  {0.5, 0},  {0, 1},
    {0, 1},    {1, 0},    {0, 1}, {0.75, 0}, {0.75, 0}, {0, 1},    {0, 0.5},  {0.25, 0},
    {0, 1},    {0.5, 0},  {0.25, 0}, {0.25, 0}, {0.5, 0}, {0, 0},
};

TEST(VisemeLipSync, CharacterVisemeShowsTheMouthSetsFaceAndCompanionThenRedrawsEachView) {
    // The loop below indexes the expected weights by viseme id, so a table of another length has
    // to stop the test before it reads past the end.
    ASSERT_EQ(kExpectedWeights.size(), std::size_t(kVisemeCount));
    for (int id = 0; id < kVisemeCount; ++id) {
        Rig rig;
        rig.lipSync.onViseme(id, Speaker::Character);
        const VisemeWeights w = kExpectedWeights[std::size_t(id)];
        // The picture comes first, then the face, then the companion, and the redraws last, so
        // each view is drawn with the new weights. Viseme 5, for example, shows frame 6 and sets
        // open 0.5 and pucker 0 on both models before the four redraws.
        const Log expected = joined({showCall(Face::Character, id + 1), weightCall(MorphTarget::FaceOpen, w.open),
                                     weightCall(MorphTarget::FacePucker, w.pucker),
                                     weightCall(MorphTarget::CompanionOpen, w.open),
                                     weightCall(MorphTarget::CompanionPucker, w.pucker)},
                                    kAllRedraws);
        EXPECT_EQ(rig.log, expected) << "viseme " << id;
        EXPECT_EQ(rig.state.currentVisemeFrame, id + 1) << "viseme " << id;
    }
}

// The user's avatar gets its two weights, but no redraw is asked for even though all four views
// are visible and the render loop is on.
TEST(VisemeLipSync, UserVisemeMovesOnlyTheUserMouthAndAvatarAndRedrawsNothing) {
    for (int id = 0; id < kVisemeCount; ++id) {
        Rig rig;
        // Any value that the tested viseme would not write by chance would do; it is read back
        // below to show that the face avatar was left alone.
        rig.views.weights[MorphTarget::FaceOpen] = 0.5f;  // the face avatar keeps what it had
        rig.lipSync.onViseme(id, Speaker::User);
        const VisemeWeights w = kExpectedWeights[std::size_t(id)];
        const Log expected = {showCall(Face::User, id + 1), weightCall(MorphTarget::UserOpen, w.open),
                              weightCall(MorphTarget::UserPucker, w.pucker)};
        EXPECT_EQ(rig.log, expected) << "viseme " << id;
        EXPECT_EQ(rig.state.currentVisemeFrame, id + 1);
        EXPECT_EQ(rig.views.weights[MorphTarget::FaceOpen], 0.5f);
    }
}

// The frame is the id plus 1, and a smiling character adds another 22: id 9 gives 10 at rest and
// 32 with a smile. The user's frame leaves out the 22 even when smileOn is set.
TEST(VisemeLipSync, MouthFramesFollowTheSpeakerAndTheSmile) {
    struct Case {
        int id;
        bool smiling;
        Speaker speaker;
        Face face;
        int frame;
    };
    const std::vector<Case> cases = {
        {0, false, Speaker::Character, Face::Character, 1},  {0, true, Speaker::Character, Face::Character, 23},
        {21, false, Speaker::Character, Face::Character, 22}, {21, true, Speaker::Character, Face::Character, 44},
        {9, true, Speaker::Character, Face::Character, 32},
        // The user's mouth has no smiling set.
        {0, true, Speaker::User, Face::User, 1},              {21, true, Speaker::User, Face::User, 22},
        // Beyond the table the frame number still follows the id; the scene layer keeps the
        // picture when its set has no such frame.
        {22, false, Speaker::Character, Face::Character, 23}, {22, true, Speaker::Character, Face::Character, 45},
        {-1, false, Speaker::User, Face::User, 0},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.state.face.smileOn = c.smiling;
        rig.lipSync.onViseme(c.id, c.speaker);
        // Stops before front() is called on an empty log, which would be undefined.
        ASSERT_FALSE(rig.log.empty()) << "viseme " << c.id;
        // Only the first entry matters here; the weights and redraws that follow it are covered by
        // other tests.
        EXPECT_EQ(rig.log.front(), showCall(c.face, c.frame)) << "viseme " << c.id << (c.smiling ? " smiling" : "");
    }
}

TEST(VisemeLipSync, SmileTurningOnBetweenTwoVisemesChangesTheVeryNextFrame) {
    Rig rig;
    // With the render loop off a viseme logs nothing but its picture, so the log is just the three
    // frames.
    rig.views.loopOn = false;
    rig.lipSync.onViseme(5, Speaker::Character);
    rig.state.face.smileOn = true;
    rig.lipSync.onViseme(5, Speaker::Character);
    rig.state.face.smileOn = false;
    rig.lipSync.onViseme(5, Speaker::Character);
    EXPECT_EQ(rig.log, (Log{showCall(Face::Character, 6), showCall(Face::Character, 28), showCall(Face::Character, 6)}));
}

// Three switches act separately. The render loop gates all weights and redraws, the room gates the
// companion and user avatars, and the face lip-sync gates only the face weights. The mouth picture
// depends on none of them, only on whether that mouth is visible.
TEST(VisemeLipSync, WhatTheViewsAllowDecidesWhichWeightsAndRedrawsFollow) {
    struct Case {
        const char* what;
        Speaker speaker;
        int id;
        // Changes the default rig before the viseme is sent; an empty function leaves everything
        // on.
        std::function<void(Rig&)> arrange;
        Log expected;
    };
    const std::vector<Case> cases = {
        {"render loop off: only the mouth, even with the room built and the face loaded", Speaker::Character, 1,
         [](Rig& r) { r.views.loopOn = false; },
         {showCall(Face::Character, 2)}},
        {"render loop off: the user's avatar stays too", Speaker::User, 1, [](Rig& r) { r.views.loopOn = false; },
         {showCall(Face::User, 2)}},
        {"room not built: no user avatar", Speaker::User, 1, [](Rig& r) { r.views.roomBuilt = false; },
         {showCall(Face::User, 2)}},
        {"face lip-sync off: the face window is still redrawn with its weights as they were", Speaker::Character, 2,
         [](Rig& r) {
             // With the face lip-sync off and no room built, neither the face nor the companion
             // gets weights, so only the picture and the redraws remain.
             r.views.faceLipSync = false;
             r.views.roomBuilt = false;
         },
         joined({showCall(Face::Character, 3)}, kAllRedraws)},
        {"hidden mouth keeps its picture; weights and redraws still follow", Speaker::Character, 7,
         [](Rig& r) {
             // Hiding the picture removes only the show call. Viseme 7 still puts 0 and 1 on the
             // face, and the missing room keeps the companion lines out.
             r.pictures.hidden = {Face::Character};
             r.views.roomBuilt = false;
         },
         joined({weightCall(MorphTarget::FaceOpen, 0),
                 weightCall(MorphTarget::FacePucker, 1)},
                kAllRedraws)},
        {"hidden user mouth keeps its picture", Speaker::User, 7, [](Rig& r) { r.pictures.hidden = {Face::User}; },
         {weightCall(MorphTarget::UserOpen, 0), weightCall(MorphTarget::UserPucker, 1)}},
        {"only the visible views are redrawn, in their order", Speaker::Character, 0,
         [](Rig& r) {
             r.views.faceLipSync = false;
             r.views.roomBuilt = false;
             // Named in the opposite order to the expected redraws, News before Room.
             r.views.visibleViews = {View3D::Room, View3D::News};
         },
         {showCall(Face::Character, 1), redrawCall(View3D::News), redrawCall(View3D::Room)}},
        {"an id beyond the table moves no weight but still redraws", Speaker::Character, 22, [](Rig&) {},
         joined({showCall(Face::Character, 23)}, kAllRedraws)},
        {"a negative id moves no weight but still redraws", Speaker::Character, -1, [](Rig&) {},
         joined({showCall(Face::Character, 0)}, kAllRedraws)},
        {"an id beyond the table moves no user weight", Speaker::User, 40, [](Rig&) {}, {showCall(Face::User, 41)}},
        {"nobody speaking: nothing but the published frame", Speaker::Nobody, 4, [](Rig&) {}, {}},
    };
    for (const Case& c : cases) {
        Rig rig;
        // A value that no case produces, so the check below shows that the frame was written even
        // when nobody speaks: id 4 must leave 5.
        rig.state.currentVisemeFrame = 99;
        c.arrange(rig);
        rig.lipSync.onViseme(c.id, c.speaker);
        EXPECT_EQ(rig.log, c.expected) << c.what;
        EXPECT_EQ(rig.state.currentVisemeFrame, c.id + 1) << c.what;
    }
}

// Each call has to be guarded on its own. FaceOpen fails and FacePucker is still set, the face
// view fails to redraw and the dream view and the room still follow. One guard around the whole
// sequence would lose everything after the first failure.
TEST(VisemeLipSync, AFailingPictureWeightOrViewIsSkippedAndTheRestStillRuns) {
    Rig rig;
    rig.pictures.failShow = true;
    rig.views.failingTargets = {MorphTarget::FaceOpen, MorphTarget::CompanionOpen};
    rig.views.failingRedraws = {View3D::Face};
    // News is therefore missing from the expected log, while the failing Face redraw is in it as
    // an attempt.
    rig.views.failingVisibility = {View3D::News};  // counts as hidden
    rig.lipSync.onViseme(3, Speaker::Character);
    EXPECT_EQ(rig.log, (Log{showCall(Face::Character, 4), weightCall(MorphTarget::FaceOpen, 0.75f),
                            weightCall(MorphTarget::FacePucker, 0), weightCall(MorphTarget::CompanionOpen, 0.75f),
                            weightCall(MorphTarget::CompanionPucker, 0), redrawCall(View3D::Face),
                            redrawCall(View3D::Dream), redrawCall(View3D::Room)}));
    EXPECT_EQ(rig.state.currentVisemeFrame, 4);
}

// ---- mouth shapes ----

struct LevelCase {
    // The rows sit on both sides of each limit. Lip tension above 100 gives level 6 whatever the
    // jaw. Otherwise a jaw of 230 or more gives level 5, 176 to 229 level 4, 118 to 175 level 3,
    // 59 to 117 level 2 and 0 to 58 level 1. The frame numbers do not rise with the level, so each
    // is listed.
    int jaw;
    int lipTension;
    int frame;
    int level;
    float open;
    float pucker;
};

const std::vector<LevelCase> kLevelCases = {
    {255, 101, 15, 6, 0, 0.5f},  // tensed lips win over any jaw
    {0, 101, 15, 6, 0, 0.5f},    {-5, 200, 15, 6, 0, 0.5f},
    {255, 100, 10, 5, 1, 0},     {230, 100, 10, 5, 1, 0},   {229, 100, 12, 4, 0.75f, 0},
    {176, 0, 12, 4, 0.75f, 0},   {175, 0, 6, 3, 0.5f, 0},   {118, 0, 6, 3, 0.5f, 0},
    {117, 0, 20, 2, 0.25f, 0},   {59, 0, 20, 2, 0.25f, 0},  {58, 0, 22, 1, 0, 0},
    {0, 0, 22, 1, 0, 0},         {0, -40, 22, 1, 0, 0},
};

// The face window and the news panel each set the weights just before their own redraw, so the
// same pair appears twice. The dream view is redrawn without weights, and the companion gets none
// at all.
TEST(MouthShapeLipSync, CharacterShapeShowsItsLevelAndMovesTheFaceForEachShowingView) {
    for (const LevelCase& c : kLevelCases) {
        Rig rig;
        rig.state.face.smileOn = true;  // this interface has no smiling frames
        rig.views.loopOn = false;       // nor does it wait for the render loop or the face lip-sync switch
        rig.views.faceLipSync = false;
        // The last argument says whether the level is published to the state; with true,
        // mouthLevel must follow the shape.
        rig.lipSync.onMouthShape(c.jaw, c.lipTension, Speaker::Character, true);
        const Log expected = {showCall(Face::Character, c.frame),
                              weightCall(MorphTarget::FaceOpen, c.open),
                              weightCall(MorphTarget::FacePucker, c.pucker),
                              redrawCall(View3D::Face),
                              weightCall(MorphTarget::FaceOpen, c.open),
                              weightCall(MorphTarget::FacePucker, c.pucker),
                              redrawCall(View3D::News),
                              redrawCall(View3D::Dream)};  // never the room
        EXPECT_EQ(rig.log, expected) << "jaw " << c.jaw << ", lips " << c.lipTension;
        EXPECT_EQ(rig.state.mouthLevel, c.level) << "jaw " << c.jaw << ", lips " << c.lipTension;
    }
}

// Unlike a viseme, a mouth shape draws the picture without regard to visibility, and it moves no
// user avatar although the room is built and the render loop is on.
TEST(MouthShapeLipSync, UserShapeShowsOnlyTheUserMouthEvenWhenHidden) {
    for (const LevelCase& c : kLevelCases) {
        Rig rig;
        rig.pictures.hidden = {Face::User};
        rig.lipSync.onMouthShape(c.jaw, c.lipTension, Speaker::User, true);
        EXPECT_EQ(rig.log, (Log{showCall(Face::User, c.frame)})) << "jaw " << c.jaw << ", lips " << c.lipTension;
        EXPECT_EQ(rig.state.mouthLevel, c.level);
    }
}

// A negative jaw without tensed lips is no shape: no picture, no weights and no new level, just
// the dream view if it is visible. A speaker of Nobody gives the same result even with a jaw of
// 200.
TEST(MouthShapeLipSync, WhoSpeaksAndWhatShowsDecideTheRest) {
    struct Case {
        const char* what;
        int jaw;
        Speaker speaker;
        // When false the mouth still moves but mouthLevel keeps its value: a jaw of 200 shows
        // frame 12, yet the level stays 3 instead of becoming 4.
        bool publishes;
        std::function<void(Rig&)> arrange;
        Log expected;
        int level;  // from 3 before the shape
    };
    const std::vector<Case> cases = {
        {"negative jaw, character: only the dream view", -1, Speaker::Character, true, [](Rig&) {},
         {redrawCall(View3D::Dream)}, 3},
        {"negative jaw, user: the dream view all the same", -1, Speaker::User, true, [](Rig&) {},
         {redrawCall(View3D::Dream)}, 3},
        {"negative jaw, dream view hidden: nothing", -1, Speaker::User, true,
         [](Rig& r) { r.views.visibleViews.erase(View3D::Dream); }, {}, 3},
        {"nobody speaking: only the dream view", 200, Speaker::Nobody, true, [](Rig&) {},
         {redrawCall(View3D::Dream)}, 3},
        {"silent twin leaves the level", 200, Speaker::Character, false,
         [](Rig& r) { r.views.visibleViews = {}; }, {showCall(Face::Character, 12)}, 3},
        {"hidden character mouth still gets its frame", 200, Speaker::Character, true,
         [](Rig& r) {
             // No view is visible here, so the log holds the picture alone and shows that it was
             // drawn in spite of the hidden mouth.
             r.pictures.hidden = {Face::Character};
             r.views.visibleViews = {};
         },
         {showCall(Face::Character, 12)}, 4},
        {"face window hidden: the news panel alone sets the weights", 60, Speaker::Character, true,
         [](Rig& r) { r.views.visibleViews = {View3D::News}; },
         {showCall(Face::Character, 20), weightCall(MorphTarget::FaceOpen, 0.25f),
          weightCall(MorphTarget::FacePucker, 0), redrawCall(View3D::News)},
         2},
        {"no view shows the face: its weights stay", 60, Speaker::Character, true,
         [](Rig& r) { r.views.visibleViews = {View3D::Room, View3D::Dream}; },
         {showCall(Face::Character, 20), redrawCall(View3D::Dream)}, 2},
        {"a failing frame, weight and view are skipped", 240, Speaker::Character, true,
         [](Rig& r) {
             // One failure of each kind at once. The news panel counts as hidden, so the weights
             // appear only once, for the face window, and the level is still published as 5.
             r.pictures.failShow = true;
             r.views.failingTargets = {MorphTarget::FaceOpen};
             r.views.failingRedraws = {View3D::Face};
             r.views.failingVisibility = {View3D::News};
         },
         {showCall(Face::Character, 10), weightCall(MorphTarget::FaceOpen, 1), weightCall(MorphTarget::FacePucker, 0),
          redrawCall(View3D::Face), redrawCall(View3D::Dream)},
         5},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.state.mouthLevel = 3;
        // Mouth shapes and visemes publish to separate fields, so this value must come through
        // every case unchanged.
        rig.state.currentVisemeFrame = 7;
        c.arrange(rig);
        // Lip tension is fixed at 0, so the jaw alone picks the level: 60 gives 2, 200 gives 4 and
        // 240 gives 5.
        rig.lipSync.onMouthShape(c.jaw, 0, c.speaker, c.publishes);
        EXPECT_EQ(rig.log, c.expected) << c.what;
        EXPECT_EQ(rig.state.mouthLevel, c.level) << c.what;
        EXPECT_EQ(rig.state.currentVisemeFrame, 7) << c.what;
    }
}

// ---- the end of a speech ----

TEST(SpeakingDone, BothMouthsRestAndEachShowingViewRedrawsTheFaceAtRest) {
    // The character rests on frame 1, or on 23 when smiling, while the user rests on frame 22
    // either way. The room is not redrawn even when it is visible, which is why a case showing
    // only the room expects just the two pictures.
    struct Case {
        const char* what;
        bool smiling;
        std::set<View3D> visible;
        Log expected;
    };
    // Zero weights are sent again before each of the face and news redraws, so either view comes
    // to rest when the other is hidden.
    const std::string restOpen = weightCall(MorphTarget::FaceOpen, 0);
    const std::string restPucker = weightCall(MorphTarget::FacePucker, 0);
    const std::vector<Case> cases = {
        {"every view showing", false,
         {View3D::Face, View3D::News, View3D::Dream, View3D::Room},
         {showCall(Face::Character, 1), showCall(Face::User, 22), restOpen, restPucker, redrawCall(View3D::Face),
          restOpen, restPucker, redrawCall(View3D::News), redrawCall(View3D::Dream)}},
        {"smiling, no view showing", true, {View3D::Room}, {showCall(Face::Character, 23), showCall(Face::User, 22)}},
        {"news panel and dream view", true,
         {View3D::News, View3D::Dream},
         {showCall(Face::Character, 23), showCall(Face::User, 22), restOpen, restPucker, redrawCall(View3D::News),
          redrawCall(View3D::Dream)}},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.state.face.smileOn = c.smiling;
        rig.views.visibleViews = c.visible;
        rig.views.loopOn = false;  // the rest does not wait for the render loop
        rig.pictures.hidden = {Face::Character, Face::User};  // nor for the mouths to show
        rig.lipSync.onSpeakingDone();
        EXPECT_EQ(rig.log, c.expected) << c.what;
    }
}

// The character's picture throws first, so the user's picture in the log shows that the second
// mouth is not lost with it. The weights and the remaining views must follow in the same way.
TEST(SpeakingDone, AFailingMouthOrViewLeavesTheOthersDrawn) {
    Rig rig;
    rig.pictures.failShow = true;
    rig.views.failingTargets = {MorphTarget::FaceOpen};
    rig.views.failingRedraws = {View3D::Face};
    rig.views.failingVisibility = {View3D::News};
    rig.lipSync.onSpeakingDone();
    EXPECT_EQ(rig.log, (Log{showCall(Face::Character, 1), showCall(Face::User, 22), weightCall(MorphTarget::FaceOpen, 0),
                            weightCall(MorphTarget::FacePucker, 0), redrawCall(View3D::Face),
                            redrawCall(View3D::Dream)}));
}

// Stopping the audio clears only the speaking flag. The mouths are brought to rest by
// onSpeakingDone, a separate call, so the log must stay empty here.
TEST(SpeakingDone, AudioStopEndsTheSpeakingAndLeavesTheFace) {
    Rig rig;
    rig.state.speakingNow = true;
    // Set to something other than the default resting state, so a reset of the level would be
    // noticed.
    rig.state.mouthLevel = 4;
    rig.lipSync.onAudioStopped();
    EXPECT_FALSE(rig.state.speakingNow);
    EXPECT_EQ(rig.state.mouthLevel, 4);
    EXPECT_TRUE(rig.log.empty());
}

}  // namespace
}  // namespace zv::speech
