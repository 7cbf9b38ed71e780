// The steps every frame set shares: names, the extension rule, sizes and box places, the held
// picture that a missing frame repeats, and lists built from a set.
#include <gtest/gtest.h>

#include <fstream>

#include "scenes/frame_sets.h"
#include "scene_fakes.h"
#include "../support/program_reset.h"

namespace {

using scenetest::PictureFolder;
using zv::SceneMeasures;

TEST(FrameSetNames, BaseIsTheTextBeforeTheLastZeroOne) {
    struct Case {
        const char* value;
        std::optional<std::string> base;
    };
    const Case cases[] = {
        {"mouth01.bmp", "mouth"},
        {"m01/mouth01.jpg", "m01/mouth"},
        {"Mouths\\talk01", "Mouths\\talk"},
        {"a0101.jpg", "a01"},
        {"mouth1.jpg", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(zv::frameSetBase(c.value), c.base) << c.value;
}

TEST(FrameSetNames, FrameNumbersHaveTwoDigitsBelowTen) {
    EXPECT_EQ(zv::frameNumberText(1), "01");
    EXPECT_EQ(zv::frameNumberText(9), "09");
    EXPECT_EQ(zv::frameNumberText(10), "10");
    EXPECT_EQ(zv::frameNumberText(14), "14");
    EXPECT_EQ((zv::FrameSetName{"Smile\\s", ".bmp"}).frameFile(12), "Smile\\s12.bmp");
}

TEST(FrameSetNames, ExtensionFollowsTheValueElseThePreviousSet) {
    struct Case {
        const char* value;
        const char* previous;
        const char* extension;
    };
    const Case cases[] = {
        {"talk01.jpg", "", ".jpg"},
        {"talk01.bmp", ".jpg", ".bmp"},
        {"talk.jpg01.bmp", "", ".bmp"},  // both: ".bmp" wins
        {"talk01", ".bmp", ".bmp"},
        {"talk01", "", ""},
        {"talk01.JPG", ".bmp", ".bmp"},  // letter case counts
    };
    for (const Case& c : cases) EXPECT_EQ(zv::frameSetExtension(c.value, c.previous), c.extension) << c.value;

    // Within one load the rule carries from set to set.
    zv::FrameSetLoad load(zv::readPictureFile, {});
    EXPECT_EQ(load.nameOf("a01.bmp").extension, ".bmp");
    EXPECT_EQ(load.nameOf("b01").frameFile(2), "b02.bmp");
    EXPECT_EQ(load.nameOf("c01.jpg").frameFile(1), "c01.jpg");
    EXPECT_FALSE(load.nameOf("plain.jpg").numbered);
    EXPECT_EQ(load.nameOf("plain.jpg").frameFile(1), "");
}

// The worked example: a 700-pixel scene picture over a 1000-pixel background, a 100 x 60 frame at
// background position 400, 500.
TEST(FrameSetMeasures, ScaleFramesAndBoxesByTheSceneWidthOverTheBackgroundWidth) {
    const SceneMeasures measures{QRect(30, 40, 700, 500), 1000};
    EXPECT_DOUBLE_EQ(measures.scale(), 0.7);
    EXPECT_EQ(zv::scaledFrameSize({100, 60}, measures), QSize(70, 42));
    const QRect box = zv::overlayBoxPlace(QRect(1, 2, 3, 4), {100, 60}, 400.0, 500.0, measures);
    EXPECT_EQ(box.topLeft(), QPoint(30 + 280, 40 + 350));
    EXPECT_EQ(box.size(), QSize(69, 41));  // 100 / 26.4444 x 0.7 - 1 in the formula's units
    // The formula's factor and lost pixel show at a scale of 1: one pixel less than the frame.
    EXPECT_EQ(zv::overlayBoxPlace({}, {200, 100}, 0.0, 0.0, {QRect(0, 0, 500, 400), 500}).size(), QSize(199, 99));

    // Halves go to the even neighbour: 0.5 x 5 and 0.5 x 7.
    const SceneMeasures half{QRect(0, 0, 400, 300), 800};
    EXPECT_EQ(zv::scaledFrameSize({5, 7}, half), QSize(2, 4));
    EXPECT_EQ(zv::overlayBoxPlace({}, {10, 10}, 5.0, 7.0, half).topLeft(), QPoint(2, 4));
}

TEST(FrameSetMeasures, WithoutABackgroundWidthNothingScalesAndBoxesStay) {
    const SceneMeasures none{QRect(30, 40, 700, 500), 0};
    EXPECT_FALSE(none.scaled());
    EXPECT_FALSE(none.resizesShownSets());
    EXPECT_EQ(zv::scaledFrameSize({100, 60}, none), QSize(100, 60));
    EXPECT_EQ(zv::overlayBoxPlace(QRect(5, 6, 7, 8), {100, 60}, 400.0, 500.0, none), QRect(5, 6, 7, 8));
    // A missing position value keeps that side of the box where it was.
    const SceneMeasures measures{QRect(0, 0, 700, 500), 1000};
    const QRect kept = zv::overlayBoxPlace(QRect(5, 6, 7, 8), {100, 60}, std::nullopt, 500.0, measures);
    EXPECT_EQ(kept.topLeft(), QPoint(5, 350));
    EXPECT_FALSE((SceneMeasures{QRect(0, 0, 700, 500), 700}).resizesShownSets());
    EXPECT_TRUE((SceneMeasures{QRect(0, 0, 700, 500), 701}).resizesShownSets());
}

class FrameSetLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::resetProgramForTests();
        folder = std::make_unique<PictureFolder>();
    }
    std::unique_ptr<PictureFolder> folder;
};

// Every picture passes through the held picture: a frame that does not load (missing, or no
// picture) is never drawn as the one before it, but as a see-through frame of the set's size, and
// the load notes its file once.
TEST_F(FrameSetLoadTest, AFrameThatDoesNotLoadIsSeeThroughAndNoted) {
    folder->writeFrames("m", 1, 1, 2, {10, 8});
    std::ofstream(folder->root() + "/Images/m04.bmp", std::ios::binary) << std::string(3000, '\x5a');
    zv::FrameSetLoad load(folder->reader(), {QRect(0, 0, 50, 40), 100});
    const zv::FrameSetName set = load.nameOf("m01.bmp");
    EXPECT_TRUE(load.loadFrame(set, 2));
    EXPECT_EQ(load.resizeHeld({5, 4}).size(), QSize(5, 4));
    for (int frame : {3, 4, 3}) {
        SCOPED_TRACE(frame);
        EXPECT_FALSE(load.loadFrame(set, frame));
        EXPECT_TRUE(load.held().isNull());  // frame 02 is not held in its place
        const QImage& standIn = load.resizeHeld({5, 4});
        ASSERT_EQ(standIn.size(), QSize(5, 4));
        EXPECT_EQ(scenetest::halvesOf(standIn), (scenetest::Halves{zv::kMaskColour & 0xFFFFFF, zv::kMaskColour & 0xFFFFFF}));
    }
    EXPECT_EQ(load.unreadFiles(),
              (std::vector<std::string>{folder->root() + "/Images/m03.bmp", folder->root() + "/Images/m04.bmp"}));

    // Names that would leave the folder are never read.
    folder->reads.clear();
    for (const char* name : {"../Scenes/x01.bmp", "/etc/x01.bmp", "C:\\x01.bmp", "a\\..\\..\\x01.bmp"})
        EXPECT_FALSE(load.loadImage(name)) << name;
    EXPECT_TRUE(folder->reads.empty());
    EXPECT_TRUE(load.held().isNull());
    EXPECT_EQ(load.unreadFiles().size(), 2u);  // a name refused names no file to tell
}

// Trigger, misc, extra and main animation sets: frame 01 at 1 and 2, resized only when the scene
// picture's width differs from the background's.
TEST_F(FrameSetLoadTest, ShownSetsHoldFrameOneTwiceAndResizeOnlyWhenTheWidthsDiffer) {
    folder->writeFrames("t", 2, 1, 2, {20, 10});
    folder->write("t03.bmp", PictureFolder::frame(2, 3, {40, 30}));  // a frame of another size
    struct Case {
        int backgroundWidth;
        QSize frame03;
    };
    for (const Case& c : {Case{700, {40, 30}}, Case{1400, {10, 5}}}) {
        SCOPED_TRACE(c.backgroundWidth);
        zv::FrameSetLoad load(folder->reader(), {QRect(0, 0, 700, 500), c.backgroundWidth});
        const zv::FrameSetName set = load.nameOf("t01.bmp");
        load.loadFrame(set, 1);
        const QSize size = load.measureHeld();
        zv::ImageList list;
        list.add(1, PictureFolder::solid({3, 3}, 0));  // an earlier scene's frames go
        EXPECT_EQ(zv::loadShownFrames(load, set, 4, size, "TRG", list), 4);
        ASSERT_EQ(list.size(), 5);
        EXPECT_EQ(list.at(1)->pixel(0, 0), list.at(2)->pixel(0, 0));
        EXPECT_EQ(list.at(4)->size(), c.frame03);
        EXPECT_EQ(*list.at(5), zv::seeThroughPicture(list.at(2)->size()));  // frame 04 is missing: nothing
        EXPECT_TRUE(list.overlay("TRG", 3).has_value());
    }
}

TEST_F(FrameSetLoadTest, ANothingHeldLoadAddsNothing) {
    zv::FrameSetLoad load(folder->reader(), {QRect(0, 0, 700, 500), 1000});
    zv::ImageList list;
    EXPECT_EQ(zv::loadShownFrames(load, load.nameOf("gone01.bmp"), 3, load.measureHeld(), "MSC", list), 0);
    EXPECT_EQ(list.size(), 0);
    EXPECT_EQ(folder->reads, (std::vector<std::string>{"gone01.bmp", "gone02.bmp", "gone03.bmp"}));
}

}  // namespace
