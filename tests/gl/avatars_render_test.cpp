// Render checks of the room avatars with the generated default models: each garment switched on
// changes the picture only in its own band of the body (sneakers at the feet, horns on the head,
// and so on), and the avatars look the same whether their files were read, their pictures
// combined and their textures made ahead or at the opening.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <cmath>
#include <cstdlib>

#include "3d/avatars/avatar_build.h"
#include "3d/avatars/avatar_drawing.h"
#include "3d/avatars/avatar_state.h"
#include "3d/avatars/garments.h"
#include "3d/avatars/hair.h"
#include "3d/engine/ogre_engine.h"
#include "3d/engine/prepared_files.h"
#include "3d/room/program_avatars.h"
#include "program/program_state.h"
#include "avatar_scene.h"
#include "render_fixture.h"
#include "wait_until.h"

using namespace zv::three_d;
using namespace zv::avatars;

namespace {

using zvgl::Change;
using zvgl::changes;
using zvgl::figureRows;
using AvatarRenderTest = zvgl::AvatarScene;

struct GarmentBand {
    bool GarmentSwitches::*on;
    const char* name;
    bool girl;
    float top;     // the band of the figure's height (0 at the head's top, 1 at the soles) it may change
    float bottom;
    int fewest = 5;  // changed pixels at least (the ring is a few pixels at this size)
};

}  // namespace

TEST_F(AvatarRenderTest, EachGarmentChangesOnlyItsOwnRegion) {
    const GarmentBand bands[] = {
        {&GarmentSwitches::girlHorns, "horns", true, -0.15f, 0.2f},
        {&GarmentSwitches::girlBra, "bra", true, 0.15f, 0.45f},
        {&GarmentSwitches::girlSweater, "sweater", true, 0.12f, 0.6f},
        {&GarmentSwitches::girlSkirt, "skirt", true, 0.35f, 0.8f},
        {&GarmentSwitches::girlJeans, "jeans", true, 0.35f, 1.02f},
        {&GarmentSwitches::girlSneakers, "sneakers", true, 0.8f, 1.05f},
        {&GarmentSwitches::girlMarriageRing, "ring", true, 0.3f, 0.7f, 1},
        {&GarmentSwitches::boyTShirt, "tshirt", false, 0.1f, 0.6f},
        {&GarmentSwitches::boyJacket, "jacket", false, 0.1f, 0.65f},
        {&GarmentSwitches::boyJeans, "boyjeans", false, 0.35f, 1.02f},
        {&GarmentSwitches::boySneakers, "boysneakers", false, 0.8f, 1.05f},
        {&GarmentSwitches::boyShoes, "boyshoes", false, 0.8f, 1.05f},
    };
    const QImage girlBare = frame(true, "girl-bare");
    const QImage boyBare = frame(false, "boy-bare");
    for (const GarmentBand& band : bands) {
        SCOPED_TRACE(band.name);
        const QImage& bare = band.girl ? girlBare : boyBare;
        const auto [figureTop, figureBottom] = figureRows(bare);
        ASSERT_LT(figureTop, figureBottom);
        const float height = static_cast<float>(figureBottom - figureTop);
        avatarState().wearing = {};
        avatarState().wearing.*band.on = true;
        const Change c = changes(bare, frame(band.girl, band.name));
        EXPECT_GE(c.pixels, band.fewest);
        EXPECT_GE(c.top, figureTop + band.top * height);
        EXPECT_LE(c.bottom, figureTop + band.bottom * height);
    }
    avatarState().wearing = {};
}

TEST_F(AvatarRenderTest, TheBustShapeReachesTheBraButLeavesTheLegs) {
    avatarState().wearing.girlBra = true;
    const QImage flat = frame(true);
    const auto [top, bottom] = figureRows(flat);
    applyBustShape(*engine, 100, true);
    const Change c = changes(flat, frame(true, "bust"));
    applyBustShape(*engine, 0, true);
    EXPECT_GT(c.pixels, 4);
    EXPECT_LE(c.bottom, top + 0.6f * (bottom - top));
}

// As the program prepares the room's first opening while it idles: the avatars' files read and
// their colour pictures combined with their alpha maps on the reading thread, the textures of
// both made by the renderer. The room's build then reads, combines and uploads nothing itself,
// and shows the very pixels it shows when it does all that itself.
class RoomAvatarsBuild : public zvgl::AvatarScene {
protected:
    void SetUp() override {
        dressInTheDefaultLook = false;
        AvatarScene::SetUp();
    }
};

TEST_F(RoomAvatarsBuild, LooksTheSameWhetherItsPicturesWereCombinedAheadOrAtTheOpening) {
    if (!engine) return;
    const QImage girlAtTheOpening = frame(true), boyAtTheOpening = frame(false);
    TearDown();

    PreparedFiles files;
    struct ReadingThrough {
        OgreEngine3D& engine;
        ~ReadingThrough() { engine.readFilesThrough(preparedFiles()); }
    } readingThrough{*engine};
    engine->readFilesThrough(files);
    // The files of the data folder the opening reads from.
    zv::programState().dataFolder = data + "/";
    files.prepare(zv::room::roomAvatarFilesToPrepare());
    engine->makeTexturesAhead(files);
    QElapsedTimer waited;
    waited.start();
    while ((files.reading() || engine->makingTexturesAhead()) && waited.elapsed() < 120000)
        zvtest::nextEvents();
    ASSERT_FALSE(engine->makingTexturesAhead());
    const int uploadedAtLoads = engine->picturesUploadedAtLoads();

    SetUp();
    EXPECT_EQ(files.counts().readHereAll(), 0);
    EXPECT_EQ(engine->picturesUploadedAtLoads() - uploadedAtLoads, 0);
    EXPECT_TRUE(frame(true) == girlAtTheOpening);
    EXPECT_TRUE(frame(false) == boyAtTheOpening);
}
