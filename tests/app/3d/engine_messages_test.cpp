// What fails in the program's 3D engine is told in the program, not only on the terminal: a model
// file that does not read, a sky picture or model that is missing, a hair picture that does not
// decode. Each message names its file and comes once a run, however often the file fails.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

#include "3d/engine/engine_start.h"
#include "3d/world/level_world.h"
#include "model_fixtures.h"
#include "platform/messagebox.h"
#include "support/recorders.h"
#include "zv/files.h"

namespace {

// The boxes shown that hold `piece`.
int boxesWith(const std::string& piece) {
    const auto& shown = zvtest::presenter().shown;
    return static_cast<int>(std::count_if(shown.begin(), shown.end(), [&](const zv::MessageRequest& r) {
        return r.text.find(piece) != std::string::npos;
    }));
}

}  // namespace

TEST(ProgramEngineMessages, TheRoomsMissingAndBrokenFilesAreToldOnceEach) {
    zvtest::TempFolder levels;
    // No sky model and no sky picture; the placed objects' model is no model at all.
    ASSERT_TRUE(zv::writeFileAtomic(levels.file("tree1.x"), "xof 0303txt 0032\r\nnot a model {\r\n"));
    QImage ground(17, 17, QImage::Format_RGB32);
    ground.fill(qRgb(120, 120, 120));
    ASSERT_TRUE(ground.save(QString::fromStdString(levels.file("height1.bmp"))));
    ASSERT_TRUE(zv::writeFileAtomic(
        levels.file("Sanctuary.lvl"),
        "//SkyTexture\r\n#skytexture=sky1.jpg\r\n//Landscape\r\n#colormap=\r\n#heightmap=height1.bmp\r\n"
        "#landscapesize=2\r\n#landscapescale=4\r\n#landscapeheight=3\r\n//Grass\r\n//Meshes\r\n"
        "#tree1 @ [0,0,0] , rot=[0,0,0] , scl=[1,1,1]  alpha=[false] invisible=[false] id=1\r\n"
        "#tree1 @ [9,0,9] , rot=[0,0,0] , scl=[1,1,1]  alpha=[false] invisible=[false] id=2\r\n"));
    zvtest::presenter().shown.clear();

    // The room's world as the program makes it: on the program's engine, its messages in boxes.
    zv::three_d::Engine3D& engine = zv::three_d::engine3D();
    for (int build = 0; build < 2; ++build) {
        zv::world::LevelWorld world(engine, levels.path() + "/", [](const std::string& m) { zv::showMessage(m); });
        world.loadMaterials();
        world.loadLevel();
        world.loadLandscape();
        EXPECT_EQ(world.placedObjectList().size(), 2u);
    }
    EXPECT_EQ(boxesWith("\"tree1.x\" could not be read"), 1);  // by its name: where it lies is the level's
    EXPECT_EQ(boxesWith(levels.file("sky1.jpg")), 1);
    EXPECT_EQ(boxesWith("\"skysphere1.X\" was not found"), 1);  // a missing model by its name too
    EXPECT_EQ(boxesWith(levels.file("skysphere1.X")), 0);
    EXPECT_EQ(zvtest::presenter().shown.size(), 3u);
}

TEST(ProgramEngineMessages, AHairPictureThatDoesNotDecodeIsToldOnceByName) {
    zvtest::TempFolder avatars;
    // A picture cut short after its first bytes, and a good alpha map.
    ASSERT_TRUE(zv::writeFileAtomic(avatars.file("HA1Blond.jpg"), std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10)));
    QImage alpha(8, 8, QImage::Format_RGB32);
    alpha.fill(qRgb(255, 255, 255));
    ASSERT_TRUE(alpha.save(QString::fromStdString(avatars.file("H1A.jpg"))));
    zvtest::presenter().shown.clear();

    // As the hair is made at every change of colour or style: colour, alpha, combined.
    zv::three_d::Engine3D& engine = zv::three_d::engine3D();
    for (int change = 0; change < 2; ++change) {
        const auto colour = engine.loadTexture(avatars.file("HA1Blond.jpg"), "");
        const auto map = engine.loadTexture(avatars.file("H1A.jpg"), "");
        EXPECT_EQ(engine.combineColorAndAlpha(colour, map, "hair"), 0);  // the hair draws untextured
    }
    ASSERT_EQ(zvtest::presenter().shown.size(), 1u);
    EXPECT_NE(zvtest::presenter().shown[0].text.find(avatars.file("HA1Blond.jpg")), std::string::npos)
        << zvtest::presenter().shown[0].text;
}
