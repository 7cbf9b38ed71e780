// The face's frame sets composed into their lists: every position by its pixels (frame 01 on the
// left, the position's own frame on the right), the boxes' size and place, and the smile and
// eyebrow values a new scene puts back.
#include <gtest/gtest.h>

#include "../support/program_reset.h"
#include "scene_fakes.h"
#include "scenes/face_sets.h"

namespace {

using scenetest::composedOf;
using scenetest::halvesOf;
using scenetest::PictureFolder;
using zv::SceneBox;
using zv::speech::FaceTimer;

constexpr int kTalking = 1, kSmiling = 2, kBlink = 3, kBrow = 4, kUserMouth = 5, kUserBlink = 6;

// The frame each position shows, as the scene format lays the lists out: one talking mouth per
// viseme, the same visemes smiling, the smile growing; the blink, then the eyebrows.
constexpr int kTalkingTable[] = {1, 5, 5, 4, 4, 3, 3, 7, 7, 5, 7, 4, 4, 7, 6, 2, 7, 3, 2, 2, 3, 1};
constexpr int kSmilingTable[] = {8,  12, 12, 13, 11, 10, 10, 14, 14, 14, 14, 11, 11, 14, 13,
                                 9,  14, 10, 9,  9,  10, 8,  1,  2,  3,  4,  5,  6,  7,  8};
constexpr int kBlinkTable[] = {1, 1, 2, 3, 4};
constexpr int kEyebrowTable[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 9};

class FaceSetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::resetProgramForTests();
        folder = std::make_unique<PictureFolder>();
    }

    // One load over a 700-pixel scene picture at (30, 40) and a 1000-pixel background.
    zv::FaceSetLoad loadOf(const std::string& text) {
        text_ = text;
        frames_ = std::make_unique<zv::FrameSetLoad>(folder->reader(), zv::SceneMeasures{QRect(30, 40, 700, 500), 1000});
        return {text_, *frames_, boxes, scratch, lists, face, timers};
    }

    // Each position of `list` from `first` on shows table[i] of `set` over its frame 01.
    static void expectComposed(const zv::ImageList& list, int first, std::span<const int> table, int set,
                               QSize size) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            const int position = first + int(i);
            SCOPED_TRACE(position);
            ASSERT_TRUE(list.at(position).has_value());
            EXPECT_EQ(list.at(position)->size(), size);
            EXPECT_EQ(halvesOf(*list.at(position)), composedOf(set, table[i]));
        }
    }

    std::unique_ptr<PictureFolder> folder;
    scenetest::RecordingBoxes boxes;
    scenetest::RecordingTimers timers;
    zv::ImageList scratch;
    zv::FaceLists lists;
    zv::speech::FaceState face;

private:
    std::string text_;
    std::unique_ptr<zv::FrameSetLoad> frames_;
};

TEST_F(FaceSetsTest, TheCharacterMouthListComposesFiftyTwoPositionsByTheTable) {
    folder->writeFrames("Mouth/talk", kTalking, 1, 7, {100, 60});
    folder->writeFrames("Mouth/smile", kSmiling, 1, 14, {50, 30});  // resized to the talking size
    face.smileOn = true;
    face.smileFrame = 50;
    face.smileFading = true;
    timers.on[FaceTimer::SmileMove] = true;
    zv::loadCharacterMouths(loadOf("ZM=Mouth\\talk01.bmp;ZMx=400;ZMy=500;\r\nZS=Mouth\\smile01.bmp;"));

    const zv::ImageList& mouths = lists.characterMouths;
    ASSERT_EQ(mouths.size(), 52);
    expectComposed(mouths, 1, kTalkingTable, kTalking, {70, 42});
    expectComposed(mouths, 23, kSmilingTable, kSmiling, {70, 42});
    EXPECT_EQ(*mouths.at(1), *mouths.at(22));
    EXPECT_EQ(*mouths.at(23), *mouths.at(44));
    EXPECT_EQ(*mouths.at(44), *mouths.at(52));
    EXPECT_EQ(*mouths.overlay("ZMT", 9), *mouths.at(9));  // position 1 carries the key

    const scenetest::RecordingBoxes::Box& box = boxes[SceneBox::CharacterMouth];
    EXPECT_EQ(box.place, QRect(30 + 280, 40 + 350, 69, 41));
    EXPECT_TRUE(box.visible);
    EXPECT_EQ(box.picture, *mouths.at(1));  // the resized frame 01

    EXPECT_TRUE(face.smileSetLoaded);
    EXPECT_FALSE(face.smileOn);
    EXPECT_EQ(face.smileFrame, 44);
    EXPECT_FALSE(face.smileFading);
    EXPECT_FALSE(timers.on[FaceTimer::SmileMove]);
    EXPECT_TRUE(timers.on[FaceTimer::SmileChance]);
}

// A frame that does not load is drawn as nothing over frame 01, never as another frame.
TEST_F(FaceSetsTest, AMissingFrameShowsTheSetsFrameOneAlone) {
    folder->writeFrames("talk", kTalking, 1, 4, {100, 60});
    folder->writeFrames("talk", kTalking, 6, 7, {100, 60});
    zv::loadCharacterMouths(loadOf("ZM=talk01.bmp;ZMx=0;ZMy=0;"));
    ASSERT_EQ(lists.characterMouths.size(), 22);
    // Frame 05 is missing: positions 2, 3 and 10 show the closed mouth, frame 01.
    for (int position : {2, 3, 10}) EXPECT_EQ(halvesOf(*lists.characterMouths.at(position)), composedOf(kTalking, 1));
    EXPECT_EQ(halvesOf(*lists.characterMouths.at(15)), composedOf(kTalking, 6));

    // An eyebrow set with frames 01 to 06 only: the positions of frames 07 to 09 show its frame 01.
    folder->writeFrames("b", kBlink, 1, 4, {40, 20});
    folder->writeFrames("brow", kBrow, 1, 6, {40, 20});
    zv::loadCharacterBlinks(loadOf("ZB=b01.bmp;ZBx=0;ZBy=0;ZBr=brow01.bmp;"));
    EXPECT_EQ(halvesOf(*lists.characterBlinks.at(11)), composedOf(kBrow, 6));
    for (int position = 12; position <= 15; ++position)
        EXPECT_EQ(halvesOf(*lists.characterBlinks.at(position)), composedOf(kBrow, 1)) << position;
}

// Without its frame 01 a set is none: its box stays hidden and its list empty, whatever picture
// the load read before (the background, another set).
TEST_F(FaceSetsTest, ASetWithoutItsFrameOneShowsNothing) {
    folder->writeFrames("talk", kTalking, 2, 7, {100, 60});
    lists.characterMouths.add(1, PictureFolder::solid({3, 3}, 0));  // an earlier scene's mouth
    boxes[SceneBox::CharacterMouth].visible = true;
    const zv::FaceSetLoad load = loadOf("ZM=talk01.bmp;ZMx=0;ZMy=0;");
    load.frames.hold(PictureFolder::solid({700, 500}, qRgb(0, 128, 0)));  // the scene's background
    zv::loadCharacterMouths(load);
    EXPECT_FALSE(boxes[SceneBox::CharacterMouth].visible);
    EXPECT_EQ(lists.characterMouths.size(), 0);
    EXPECT_NE(boxes[SceneBox::CharacterMouth].picture.size(), QSize(700, 500));
}

TEST_F(FaceSetsTest, AMouthSetAloneGivesTwentyTwoPositionsAndNoSmile) {
    folder->writeFrames("talk", kTalking, 1, 7, {100, 60});
    face.smileSetLoaded = true;
    timers.on[FaceTimer::SmileChance] = true;
    zv::loadCharacterMouths(loadOf("ZM=talk01.bmp;ZMx=400;ZMy=500;"));
    EXPECT_EQ(lists.characterMouths.size(), 22);
    EXPECT_FALSE(face.smileSetLoaded);
    EXPECT_FALSE(timers.on[FaceTimer::SmileChance]);

    // A scene without the keys reads no file and leaves the list, and the hidden box, as they were.
    folder->reads.clear();
    boxes[SceneBox::CharacterMouth].visible = false;
    const QRect place = boxes[SceneBox::CharacterMouth].place;
    zv::loadCharacterMouths(loadOf("zm=talk01.bmp;ZMx=1;ZMy=1;"));
    EXPECT_TRUE(folder->reads.empty());
    EXPECT_EQ(lists.characterMouths.size(), 22);
    EXPECT_FALSE(boxes[SceneBox::CharacterMouth].visible);
    EXPECT_EQ(boxes[SceneBox::CharacterMouth].place, place);
}

TEST_F(FaceSetsTest, TheBlinkListHoldsTheBlinkThenTheEyebrows) {
    folder->writeFrames("Eyes/b", kBlink, 1, 4, {60, 20});
    folder->writeFrames("Eyes/brow", kBrow, 1, 9, {30, 10});
    face.browFrame = 9;
    face.browRaised = true;
    face.browLowering = true;
    timers.on[FaceTimer::BrowMove] = true;
    zv::loadCharacterBlinks(loadOf("ZBr=Eyes\\brow01.bmp;ZB=Eyes\\b01.bmp;ZBx=100;ZBy=50;"));

    ASSERT_EQ(lists.characterBlinks.size(), 15);
    expectComposed(lists.characterBlinks, 1, kBlinkTable, kBlink, {42, 14});
    expectComposed(lists.characterBlinks, 6, kEyebrowTable, kBrow, {42, 14});
    EXPECT_EQ(*lists.characterBlinks.at(1), *lists.characterBlinks.at(2));
    EXPECT_EQ(*lists.characterBlinks.at(14), *lists.characterBlinks.at(15));
    EXPECT_EQ(boxes[SceneBox::CharacterBlink].place.topLeft(), QPoint(30 + 70, 40 + 35));
    EXPECT_TRUE(boxes[SceneBox::CharacterBlink].visible);
    EXPECT_TRUE(face.browSetLoaded);
    EXPECT_EQ(face.browFrame, 5);
    EXPECT_FALSE(face.browRaised);
    EXPECT_FALSE(face.browLowering);
    EXPECT_FALSE(timers.on[FaceTimer::BrowMove]);
    EXPECT_TRUE(timers.on[FaceTimer::BrowChance]);
}

TEST_F(FaceSetsTest, TheEyebrowChanceRunsExactlyWhenTheSceneNamesEyebrows) {
    folder->writeFrames("b", kBlink, 1, 4, {60, 20});
    struct Case {
        const char* text;
        int pictures;  // in a list that held 15
        bool eyebrows;
        bool boxShown;
    };
    const Case cases[] = {
        {"ZB=b01.bmp;ZBx=0;ZBy=0;", 5, false, true},
        {"ZBr=gone01.bmp;", 15, true, false},  // no files, no box: the chance still runs
        {"", 15, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        lists.characterBlinks.clear();
        for (int i = 1; i <= 15; ++i) lists.characterBlinks.add(i, PictureFolder::solid({4, 4}, 0));
        timers.on[FaceTimer::BrowChance] = !c.eyebrows;
        boxes[SceneBox::CharacterBlink].visible = false;
        zv::loadCharacterBlinks(loadOf(c.text));
        EXPECT_EQ(lists.characterBlinks.size(), c.pictures);
        EXPECT_EQ(face.browSetLoaded, c.eyebrows);
        EXPECT_EQ(timers.on[FaceTimer::BrowChance], c.eyebrows);
        EXPECT_EQ(boxes[SceneBox::CharacterBlink].visible, c.boxShown);
    }
}

TEST_F(FaceSetsTest, TheUserSetsFollowTheirTables) {
    folder->writeFrames("u", kUserMouth, 1, 7, {100, 60});
    folder->writeFrames("ub", kUserBlink, 1, 4, {20, 10});
    EXPECT_TRUE(zv::loadUserSets(loadOf("UM=u01.bmp;UMx=10;UMy=20;UB=ub01.bmp;UBx=30;UBy=40;")));
    ASSERT_EQ(lists.userMouths.size(), 22);
    expectComposed(lists.userMouths, 1, kTalkingTable, kUserMouth, {70, 42});
    for (int position : {2, 3, 10}) EXPECT_EQ(halvesOf(*lists.userMouths.at(position)), composedOf(kUserMouth, 5));
    for (int position : {8, 9, 11, 14, 17})
        EXPECT_EQ(halvesOf(*lists.userMouths.at(position)), composedOf(kUserMouth, 7));
    ASSERT_EQ(lists.userBlinks.size(), 5);
    expectComposed(lists.userBlinks, 1, kBlinkTable, kUserBlink, {14, 7});
    EXPECT_EQ(boxes[SceneBox::UserMouth].place.topLeft(), QPoint(30 + 7, 40 + 14));
    EXPECT_EQ(boxes[SceneBox::UserBlink].place.topLeft(), QPoint(30 + 21, 40 + 28));
    EXPECT_TRUE(boxes[SceneBox::UserMouth].visible);
    EXPECT_TRUE(boxes[SceneBox::UserBlink].visible);

    // A blink without a mouth: shown, and no user mouth.
    boxes[SceneBox::UserMouth].visible = false;
    EXPECT_FALSE(zv::loadUserSets(loadOf("um=u01.bmp;UB=ub01.bmp;UBx=0;UBy=0;")));
    EXPECT_FALSE(boxes[SceneBox::UserMouth].visible);
    EXPECT_TRUE(boxes[SceneBox::UserBlink].visible);
}

}  // namespace
