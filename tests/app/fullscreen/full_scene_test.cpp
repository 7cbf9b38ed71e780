// Loading a scene for the full screen on the recording engine: the background, the six frame sets
// with their frames, sizes and places, what a scene without a set or a background keeps, what a
// later load lets go, and the mask colour left clear.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "3d/engine/recording_engine.h"
#include "3d/fullscreen/full_scene.h"

namespace {

using zv::fullscreen::frameFileName;
using zv::fullscreen::FrameSet;
using zv::fullscreen::FullScene;
using zv::fullscreen::OverlaySet;
using zv::fullscreen::SceneLoadContext;
using zv::fullscreen::TextPositions;
using zv::three_d::RecordingEngine3D;
using zv::three_d::TextureId;

// Works on real picture files in a temporary folder. Engine, scene and positions last for the
// whole test, so a second load() shows what is kept from the first and what is let go.
class FullSceneTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    RecordingEngine3D engine;
    FullScene scene;
    TextPositions positions;
    std::vector<std::string> problems;
    QImage alphaMask;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.path() + "/Images");
        // A mask of 255 throughout leaves the frames solid. The one test that needs another value
        // refills it before its load.
        alphaMask = QImage(8, 8, QImage::Format_Grayscale8);
        alphaMask.fill(255);
    }
    // Qt picks the file format by the name's ending. Bitmaps keep colours exactly, which the mask
    // colour test needs. A failed ASSERT in here ends this helper only, not the test that called
    // it.
    void picture(const std::string& name, int width, int height, QColor colour = Qt::red) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(dir.path() + "/Images/" + QString::fromStdString(name)));
    }
    // Frames first..last of a set; frame 01 has its own size, as a set's frame 01 decides it.
    void frames(const std::string& base, int last, const std::string& extension = ".bmp") {
        // The other frames are 30 x 15, so a set that reports 40 x 20 can only have taken its size
        // from frame 01.
        for (int n = 1; n <= last; ++n) picture(frameFileName(base, n, extension), n == 1 ? 40 : 30, n == 1 ? 20 : 15);
    }
    // The problems are emptied at each load, so the counts in the tests are for the latest text
    // alone. Scene and positions are passed on as they are.
    void load(const std::string& text) {
        problems.clear();
        SceneLoadContext context{engine,
                                 [this](const std::string& name) { return (dir.path() + "/Images/").toStdString() + name; },
                                 alphaMask};
        zv::fullscreen::loadFullScene(context, text, scene, positions, problems);
    }
    // An entry of 0 is a frame that was not loaded. The table's length says nothing, since it can
    // be longer than the number of frames.
    static int loaded(const FrameSet& set) {
        int count = 0;
        for (TextureId id : set.combined) count += id != 0;
        return count;
    }
};

TEST_F(FullSceneTest, EachSetTakesItsFramesItsFrameOneSizeAndItsPlace) {
    picture("garden.jpg", 700, 500);
    frames("mouth", 7);
    frames("blink", 4);
    frames("umouth", 7);
    frames("ublink", 4, ".jpg");
    // Several keys are left out on purpose. The character's blink has no x and takes the mouth's
    // 100, and the user's blink has no place at all and takes the user mouth's 7,8.
    load("BG=garden;ZM=mouth01.bmp;ZMx=100;ZMy=50.5;ZB=blink01.bmp;ZBy=60;UM=umouth01;UMx=7;UMy=8;"
         "UB=ublink01.jpg;FullOutTextCoordsY=300;");
    // The message is put together only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_NE(scene.background, 0);
    EXPECT_EQ(scene.backgroundWidth, 700);
    EXPECT_EQ(scene.backgroundHeight, 500);
    EXPECT_EQ(engine.texture(scene.background)->name, "FullBG");

    struct Expected {
        OverlaySet set;
        int frames, x, y;
        const char* firstName;
    } expected[] = {
        {OverlaySet::CharacterMouth, 7, 100, 50, "ZuvaMouthFull0"},  // 50.5 to the even neighbour
        {OverlaySet::CharacterBlink, 4, 100, 60, "ZuvablinkFull0"},  // x from the mouth's text
        {OverlaySet::UserMouth, 7, 7, 8, "UserMouthFull0"},          // ".bmp" carried over
        {OverlaySet::UserBlink, 4, 7, 8, "UserblinkFull0"},
    };
    for (const Expected& e : expected) {
        const FrameSet& set = scene.set(e.set);
        EXPECT_TRUE(set.on) << e.firstName;
        EXPECT_EQ(loaded(set), e.frames) << e.firstName;
        EXPECT_EQ(set.x, e.x) << e.firstName;
        EXPECT_EQ(set.y, e.y) << e.firstName;
        EXPECT_EQ(set.width, 40) << e.firstName;
        EXPECT_EQ(set.height, 20) << e.firstName;
        EXPECT_EQ(engine.texture(set.combined[0])->name, e.firstName);
    }
    EXPECT_FALSE(scene.set(OverlaySet::Misc).on);
    EXPECT_FALSE(scene.set(OverlaySet::Trigger).on);
    // Only the reply's y was given, and the other three places keep their default of 10.
    EXPECT_EQ(positions, (TextPositions{10, 10, 10, 300}));
}

// The rows run on one scene, so their order matters. After the first has loaded twelve misc
// frames, the second brings the number down to one: entries past the new count are emptied, while
// the table keeps its 501 places.
TEST_F(FullSceneTest, AnimationSetsLoadFrameOneAndThenUpToTheirCount) {
    frames("misc", 12);
    frames("trig", 3);
    struct Case {
        std::string text;
        int misc, trigger;
    } cases[] = {
        {"MP=misc01.bmp;MF=12;TP=trig01.bmp;TF=3;", 12, 3},
        {"MP=misc01.bmp;MF=0;TP=trig01.bmp;", 1, 1},  // frame 01 whatever the count
        {"MP=misc01.bmp;TP=trig01.bmp;TF=-4;", 1, 1},  // the count of the load before: 0
    };
    for (const Case& c : cases) {
        load(c.text);
        EXPECT_EQ(loaded(scene.set(OverlaySet::Misc)), c.misc) << c.text;
        EXPECT_EQ(loaded(scene.set(OverlaySet::Trigger)), c.trigger) << c.text;
        EXPECT_EQ(scene.set(OverlaySet::Misc).combined.size(), 501u);
    }
    EXPECT_EQ(engine.texture(scene.set(OverlaySet::Misc).combined[0])->name, "MiscFull0");
}

// The count of 600 is cut to 501 and reported first. Files exist for frames 1 and 2, so frames 3
// to 501 are missing, which makes 499 reports, in rising order. A missing frame does not stop the
// ones after it from being tried.
TEST_F(FullSceneTest, TooManyFramesAreCutToTheTableAndMissingFramesAreNamed) {
    frames("misc", 2);
    load("MP=misc01.bmp;MF=600;");
    EXPECT_EQ(loaded(scene.set(OverlaySet::Misc)), 2);
    ASSERT_GE(problems.size(), 2u);
    EXPECT_NE(problems[0].find("at most 501"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("misc03.bmp"), std::string::npos) << problems[1];
    EXPECT_EQ(problems.size(), 1u + 499u);
}

// Only the flag changes. The ids stay in the set and the engine still holds their textures, so
// whoever draws must go by the flag and not by whether the ids are there.
TEST_F(FullSceneTest, ASceneWithoutASetSwitchesItOffAndKeepsItsTextures) {
    frames("mouth", 7);
    load("ZM=mouth01.bmp;ZMx=1;ZMy=2;");
    const std::vector<TextureId> kept = scene.set(OverlaySet::CharacterMouth).combined;
    load("BG=none;");
    EXPECT_FALSE(scene.set(OverlaySet::CharacterMouth).on);
    EXPECT_EQ(scene.set(OverlaySet::CharacterMouth).combined, kept);
    for (TextureId id : kept) EXPECT_NE(engine.texture(id), nullptr);
}

TEST_F(FullSceneTest, ALaterSceneWithTheSetLetsTheOldFramesGo) {
    frames("mouth", 7);
    load("ZM=mouth01.bmp;");
    // This has to be a copy, because the next load writes new ids into the same set. Each frame
    // owns two textures, the plain and the combined one, and both must go, or every change of
    // scene would leave some behind.
    const FrameSet first = scene.set(OverlaySet::CharacterMouth);
    load("ZM=mouth01.bmp;");
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(engine.texture(first.combined[i]), nullptr);
        EXPECT_EQ(engine.texture(first.frames[i]), nullptr);
        EXPECT_NE(engine.texture(scene.set(OverlaySet::CharacterMouth).combined[i]), nullptr);
    }
}

// The ending ".jpg" is added unless the name already has it, and another ending is not replaced:
// "garden.bmp" becomes "garden.bmp.jpg". The files differ in size, so a width of 30 shows which
// one was taken.
TEST_F(FullSceneTest, TheBackgroundIsAlwaysAJpegAndOneThatDoesNotLoadKeepsTheOld) {
    picture("garden.jpg", 70, 50);
    picture("garden.bmp.jpg", 30, 20);
    load("BG=garden;");
    const TextureId first = scene.background;
    EXPECT_EQ(scene.backgroundPath, "garden.jpg");
    load("BG=garden.jpg;");
    EXPECT_EQ(scene.backgroundPath, "garden.jpg");
    EXPECT_EQ(engine.texture(first), nullptr);  // the old one went once the new one was there
    load("BG=garden.bmp;");
    EXPECT_EQ(scene.backgroundPath, "garden.bmp.jpg");
    EXPECT_EQ(scene.backgroundWidth, 30);
    const TextureId shown = scene.background;
    // The old background is given up only after the new one has loaded. With no such file its
    // texture and its size both stay, and the name is reported once.
    load("BG=gone;");
    EXPECT_EQ(scene.background, shown);
    EXPECT_EQ(scene.backgroundWidth, 30);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("gone.jpg"), std::string::npos);
    load("ZMx=3;");
    EXPECT_EQ(scene.background, shown);  // no "BG=": the background stays
}

// A name without the frame number 01 cannot lead to the other frames, so the set is switched off.
// A place that is no number is skipped by itself: x stays 5 from the first load, right through the
// failed one, while y takes the new 9.
TEST_F(FullSceneTest, AValueWithoutFrameOneOrAPlaceThatIsNoNumberIsNamed) {
    frames("mouth", 7);
    load("ZM=mouth01.bmp;ZMx=5;ZMy=6;");
    load("ZM=mouth.bmp;");
    EXPECT_FALSE(scene.set(OverlaySet::CharacterMouth).on);
    ASSERT_EQ(problems.size(), 1u);
    load("ZM=mouth01.bmp;ZMx=left;ZMy=9;");
    EXPECT_TRUE(scene.set(OverlaySet::CharacterMouth).on);
    EXPECT_EQ(scene.set(OverlaySet::CharacterMouth).x, 5);
    EXPECT_EQ(scene.set(OverlaySet::CharacterMouth).y, 9);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("ZMx=left"), std::string::npos);
}

TEST_F(FullSceneTest, TheMaskColourStaysClearAndTheRestTakesTheAlphaMask) {
    frames("mouth", 7);
    // Saved over the mouth02.bmp that frames() has just made, so it must come after that call.
    // Everything but one pixel is the grey 192,192,192, the colour that is to be clear.
    QImage second(30, 15, QImage::Format_RGB32);
    second.fill(QColor(192, 192, 192));
    second.setPixel(3, 3, qRgb(10, 20, 30));
    ASSERT_TRUE(second.save(dir.path() + "/Images/mouth02.bmp"));
    alphaMask.fill(128);
    load("ZM=mouth01.bmp;");
    // Index 1 is frame 02. Its pixel 0,0 is grey and gets alpha 0 whatever the mask says. Pixel
    // 3,3 keeps its colour and takes the mask's 128, about 0.5.
    const TextureId combined = scene.set(OverlaySet::CharacterMouth).combined[1];
    const zv::three_d::Rgba clear = zv::three_d::unpackColor(engine.texturePixel(combined, 0, 0));
    const zv::three_d::Rgba kept = zv::three_d::unpackColor(engine.texturePixel(combined, 3, 3));
    EXPECT_EQ(clear.alpha, 0);
    EXPECT_NEAR(kept.alpha, 128 / 255.0, 0.01);
    EXPECT_NEAR(kept.blue, 30 / 255.0, 0.01);
}

// The number is padded to two digits and never cut, so 100 keeps all three. An empty extension
// adds nothing, not even a dot.
TEST(FullSceneFrameNames, FramesBelowTenHaveALeadingZero) {
    struct Case {
        int frame;
        const char* extension;
        const char* name;
    } cases[] = {{1, ".bmp", "m01.bmp"}, {9, ".jpg", "m09.jpg"}, {10, "", "m10"}, {100, ".bmp", "m100.bmp"}};
    for (const Case& c : cases) EXPECT_EQ(frameFileName("m", c.frame, c.extension), c.name);
}

}  // namespace
