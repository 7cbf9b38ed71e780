// Render checks of the room's world loaded from a level file: the sky shows its picture where no
// ground is, grass stands only where the placement picture is bright, and a placed object stands
// where its line says.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "3d/world/level_world.h"
#include "model_fixtures.h"
#include "render_fixture.h"
#include "3d/xfile/xfile_writer.h"
#include "zv/files.h"

using namespace zv::three_d;
using zv::world::LevelWorld;

namespace {

constexpr int kWorldWidth = 256;
constexpr int kWorldHeight = 192;
const QColor kWorldClear(0, 0, 0);
const QColor kSky(200, 60, 180);

// A sphere of the given radius whose faces are seen from inside, as a sky's are.
zv::xfile::Document insideSphere(float radius) {
    constexpr int kRings = 12;
    constexpr int kSegments = 24;
    zv::xfile::Mesh mesh;
    mesh.name = "Sky";
    for (int ring = 0; ring <= kRings; ++ring)
        for (int segment = 0; segment <= kSegments; ++segment) {
            const float polar = static_cast<float>(M_PI) * ring / kRings;
            const float around = 2 * static_cast<float>(M_PI) * segment / kSegments;
            const zv::xfile::Vec3 out{std::sin(polar) * std::cos(around), std::cos(polar), std::sin(polar) * std::sin(around)};
            mesh.positions.push_back({out.x * radius, out.y * radius, out.z * radius});
            mesh.normals.push_back({-out.x, -out.y, -out.z});
            mesh.uvs.push_back({static_cast<float>(segment) / kSegments, static_cast<float>(ring) / kRings});
        }
    const auto at = [](int ring, int segment) { return static_cast<uint32_t>(ring * (kSegments + 1) + segment); };
    for (int ring = 0; ring < kRings; ++ring)
        for (int segment = 0; segment < kSegments; ++segment) {
            // Both windings: the check is about the picture, not the winding a generator picks.
            const uint32_t a = at(ring, segment), b = at(ring + 1, segment), c = at(ring + 1, segment + 1),
                           d = at(ring, segment + 1);
            mesh.triangles.push_back({a, b, c});
            mesh.triangles.push_back({a, c, d});
            mesh.triangles.push_back({a, c, b});
            mesh.triangles.push_back({a, d, c});
        }
    mesh.materials.push_back({});
    zv::xfile::Document document;
    document.root.name = "Root";
    document.root.meshes.push_back(mesh);
    return document;
}

QImage filled(int side, const std::function<QColor(int, int)>& colorAt) {
    QImage picture(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) picture.setPixel(x, y, colorAt(x, y).rgba());
    return picture;
}

bool nearColour(QRgb pixel, const QColor& color, int tolerance = 30) {
    return std::abs(qRed(pixel) - color.red()) + std::abs(qGreen(pixel) - color.green()) +
               std::abs(qBlue(pixel) - color.blue()) <=
           tolerance;
}

bool grassGreen(QRgb p) { return qGreen(p) > 150 && qRed(p) < 100 && qBlue(p) < 100; }
bool objectRed(QRgb p) { return qRed(p) > 100 && qRed(p) > 2 * qGreen(p) && qRed(p) > 2 * qBlue(p); }

class WorldRender : public ::testing::Test {
protected:
    void SetUp() override {
        engine = zvgl::stillEngineOrFail();
        if (!engine) return;
        view = engine->createPictureViewport(kWorldWidth, kWorldHeight, "world");
        engine->setViewFrustum(view, 45, 100000, 1);

        ASSERT_TRUE(zv::xfile::saveXFile(folder.file("skysphere1.X"), insideSphere(50)));
        zvtest::GridModel blade;
        blade.size = 8;
        zvtest::writeGrid(folder.path(), "grass1.x", blade);
        zvtest::GridModel box;
        box.size = 40;
        zvtest::writeGrid(folder.path(), "box1.x", box);
        save(filled(8, [](int, int) { return kSky; }), "sky1.bmp");
        save(filled(17, [](int, int) { return QColor(0, 0, 0); }), "flat1.bmp");
        save(filled(8, [](int, int) { return QColor(120, 80, 40); }), "earth1.bmp");
        save(filled(64, [](int x, int) { return x < 32 ? QColor(255, 255, 255) : QColor(0, 0, 0); }), "place1.bmp");
        save(filled(8, [](int, int) { return QColor(0, 255, 0); }), "blade1.png");
        save(filled(8, [](int, int) { return QColor(230, 30, 30); }), "red1.bmp");
    }

    void TearDown() override {
        if (!engine) return;
        engine->destroyViewport(view);
        // The world's sun and ambient must not light the other checks.
        for (const auto& [id, light] : engine->lights())
            if (light.name == "RoomSun") engine->enableLight(id, false);
        engine->setAmbientLight({0.3f, 0.3f, 0.3f, 1});
    }

    void save(const QImage& picture, const std::string& name) {
        ASSERT_TRUE(picture.save(QString::fromStdString(folder.file(name))));
    }

    // The room's build-up as far as the level goes, from a level of one flat chunk 256 units a side
    // centred on the origin.
    std::unique_ptr<LevelWorld> build(const std::string& grass, const std::string& meshes) {
        const std::string text = "//SkyTexture\r\n#skytexture=sky1.bmp\r\n//Landscape\r\n#colormap=earth1.bmp\r\n"
                                 "#heightmap=flat1.bmp\r\n#landscapesize=1\r\n#landscapescale=2\r\n"
                                 "#landscapeheight=1\r\n//Grass\r\n" +
                                 grass + "//Meshes\r\n" + meshes;
        EXPECT_TRUE(zv::writeFileAtomic(folder.file("Sanctuary.lvl"), text));
        auto world = std::make_unique<LevelWorld>(*engine, folder.path() + "/",
                                                  [](const std::string& m) { ADD_FAILURE() << m; });
        world->loadMaterials();
        world->loadLevel();
        world->loadLandscape();
        if (world->grassOn()) world->placeGrass();
        return world;
    }

    QImage frame(LevelWorld& world, bool sky, bool landscape) {
        engine->setActiveViewport(view);
        engine->clear(packColor({kWorldClear.redF(), kWorldClear.greenF(), kWorldClear.blueF(), 1}));
        if (sky) world.renderSky();
        if (landscape) world.renderLandscape();
        world.renderGrass();
        world.renderPlacedObjects();
        engine->present();
        return engine->readPicture(view);
    }

    void lookFrom(const Vec3& eye, const Vec3& target) {
        engine->setCameraPosition(view, eye);
        engine->setCameraLookAt(view, target);
    }

    zvtest::TempFolder folder;
    OgreEngine3D* engine = nullptr;
    ViewportId view = 0;
};

}  // namespace

TEST_F(WorldRender, TheSkyShowsItsPictureWhereNoGroundIs) {
    auto world = build("", "");
    // Looking up past the ground's edge: the upper rows see only sky.
    lookFrom({0, 100, -500}, {0, 600, 0});
    const QImage withSky = frame(*world, true, true);
    const QImage withoutSky = frame(*world, false, true);
    for (int x : {10, kWorldWidth / 2, kWorldWidth - 10}) {
        EXPECT_TRUE(nearColour(withSky.pixel(x, 5), kSky)) << x << ": " << std::hex << withSky.pixel(x, 5);
        EXPECT_TRUE(nearColour(withoutSky.pixel(x, 5), kWorldClear)) << x;
    }
}

TEST_F(WorldRender, GrassStandsOnlyWhereThePlacementPictureIsBright) {
    auto world = build("#grasstexture=blade1.png\r\n#grassplacetexture=place1.bmp\r\n#grasscount=6000\r\n", "");
    // From above and south of the ground, its -x half on the picture's left.
    lookFrom({0, 320, -160}, {0, 0, 0});
    const QImage picture = frame(*world, false, true);
    int left = 0, right = 0;
    for (int y = 0; y < kWorldHeight; ++y)
        for (int x = 0; x < kWorldWidth; ++x)
            if (grassGreen(picture.pixel(x, y))) ++(x < kWorldWidth / 2 ? left : right);
    EXPECT_GT(left, 1500);
    // Blades at the bright half's edge may lean a few pixels over the middle.
    EXPECT_LT(right, left / 20) << "left " << left;
    // Switched off, none is drawn.
    world->setGrassOn(false);
    const QImage off = frame(*world, false, true);
    int green = 0;
    for (int y = 0; y < kWorldHeight; ++y)
        for (int x = 0; x < kWorldWidth; ++x) green += grassGreen(off.pixel(x, y));
    EXPECT_EQ(green, 0);
}

TEST_F(WorldRender, APlacedObjectStandsWhereItsLineSays) {
    zvtest::GridModel box;
    box.size = 40;
    box.texture = "red1.bmp";
    zvtest::writeGrid(folder.path(), "box1.x", box);
    struct Case {
        float x;
        bool rightHalf;
    } cases[] = {{-70, false}, {70, true}};
    for (const Case& c : cases) {
        const std::string line = "#box1 @ [" + std::to_string(c.x) + ",20,0] , rot=[0,0,0] , scl=[1,1,1]  "
                                 "alpha=[false] invisible=[false] id=7\r\n";
        auto world = build("", line);
        // Placed objects take the level material, which keeps their own texture.
        lookFrom({0, 20, -300}, {0, 20, 0});
        const QImage picture = frame(*world, false, false);
        long sumX = 0, count = 0;
        for (int y = 0; y < kWorldHeight; ++y)
            for (int x = 0; x < kWorldWidth; ++x)
                if (objectRed(picture.pixel(x, y))) {
                    sumX += x;
                    ++count;
                }
        ASSERT_GT(count, 200) << c.x;
        const double middle = static_cast<double>(sumX) / count;
        EXPECT_EQ(middle > kWorldWidth / 2, c.rightHalf) << c.x << ": " << middle;
        EXPECT_GT(std::abs(middle - kWorldWidth / 2), 30) << c.x;
    }
}

// A landscape wider than the view draws used to fail every frame once its grass was drawn (the
// blades lay beyond the blocks the view gathers them in). Such a value is now left out with a
// message and the world draws with the value that stands in; the widest and highest landscape a
// level may name, laid out as far as the editor lays it, draws its ground and grass too.
TEST_F(WorldRender, ALandscapeBeyondTheViewIsLeftOutAndTheLargestAllowedDraws) {
    save(filled(17, [](int, int) { return QColor(255, 255, 255); }), "high1.bmp");
    struct Case {
        const char* name;
        const char* keys;  // the landscape's size, scale, height map and height
        size_t messages;
        bool farthestLayout;
        float groundY;
    } cases[] = {
        {"size", "#heightmap=flat1.bmp\r\n#landscapesize=100000\r\n#landscapescale=2\r\n#landscapeheight=1\r\n", 1, false, 0},
        {"scale", "#heightmap=flat1.bmp\r\n#landscapesize=1\r\n#landscapescale=100000\r\n#landscapeheight=1\r\n", 1, false, 0},
        {"largest", "#heightmap=high1.bmp\r\n#landscapesize=16\r\n#landscapescale=128\r\n#landscapeheight=1028\r\n", 0,
         true, 255 * 1028},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(zv::writeFileAtomic(folder.file("Sanctuary.lvl"),
                                        std::string("//SkyTexture\r\n#skytexture=sky1.bmp\r\n//Landscape\r\n"
                                                    "#colormap=earth1.bmp\r\n") +
                                            c.keys +
                                            "//Grass\r\n#grasstexture=blade1.png\r\n#grassplacetexture=place1.bmp\r\n"
                                            "#grasscount=6000\r\n//Meshes\r\n"));
        std::vector<std::string> said;
        LevelWorld world(*engine, folder.path() + "/", [&](const std::string& m) { said.push_back(m); });
        world.loadMaterials();
        world.loadLevel();
        world.loadLandscape();
        if (c.farthestLayout) {
            ASSERT_TRUE(world.rebuildLandscape(zv::world::LandscapeBuild::SizeOrHeightMapEdit));
        }
        world.placeGrass();
        EXPECT_EQ(said.size(), c.messages) << (said.empty() ? "" : said.front());
        ASSERT_NE(world.grassMiniMesh(), 0);
        lookFrom({0, c.groundY + 320, -160}, {0, c.groundY, 0});
        QImage picture;
        ASSERT_NO_THROW(picture = frame(world, false, true));
        // The earth picture, lit as the sun finds it: its hue, darker or lighter.
        int ground = 0;
        for (int x = 0; x < kWorldWidth; ++x) {
            const QRgb p = picture.pixel(x, kWorldHeight - 4);
            ground += qRed(p) > 40 && qRed(p) > qGreen(p) && qGreen(p) > qBlue(p);
        }
        EXPECT_GT(ground, kWorldWidth / 2) << std::hex << picture.pixel(kWorldWidth / 2, kWorldHeight - 4);
        world.releaseGrass();
    }
}

// The colour picture lies with its first row at the least z and its first column at the least x:
// seen from the south, each quarter of the picture shows in its own quarter of the view.
TEST_F(WorldRender, TheGroundShowsEachQuarterOfItsColourPictureInItsPlace) {
    const QColor nearLeft(220, 40, 40), nearRight(40, 40, 220), farLeft(220, 220, 40), farRight(40, 220, 220);
    save(filled(64, [&](int x, int y) { return y < 32 ? (x < 32 ? nearLeft : nearRight) : (x < 32 ? farLeft : farRight); }),
         "earth1.bmp");
    auto world = build("", "");
    lookFrom({0, 300, -150}, {0, 0, 0});
    const QImage picture = frame(*world, false, true);
    struct Case {
        const char* quarter;
        int x, y;
        bool red, green, blue;  // the channels that stand out
    } cases[] = {
        {"near left", kWorldWidth * 3 / 8, kWorldHeight * 5 / 8, true, false, false},
        {"near right", kWorldWidth * 5 / 8, kWorldHeight * 5 / 8, false, false, true},
        {"far left", kWorldWidth * 3 / 8, kWorldHeight * 3 / 8, true, true, false},
        {"far right", kWorldWidth * 5 / 8, kWorldHeight * 3 / 8, false, true, true},
    };
    for (const Case& c : cases) {
        const QRgb p = picture.pixel(c.x, c.y);
        EXPECT_EQ(qRed(p) > 128, c.red) << c.quarter << ": " << std::hex << p;
        EXPECT_EQ(qGreen(p) > 128, c.green) << c.quarter << ": " << std::hex << p;
        EXPECT_EQ(qBlue(p) > 128, c.blue) << c.quarter << ": " << std::hex << p;
    }
}

// The sun stands high in the south-west (towards the least x): of a ridge running north to south,
// the western slope faces it and shows lighter than the eastern one, and a flat ground lies between.
TEST_F(WorldRender, TheSlopeFacingTheSunIsLighterThanTheSlopeFacingAway) {
    save(filled(8, [](int, int) { return QColor(160, 160, 160); }), "earth1.bmp");
    // 16 units between samples and 30 grey levels a sample: slopes of about 62 degrees.
    save(filled(17, [](int x, int) { return QColor::fromRgb(0x10101 * (30 * (x <= 8 ? x : 16 - x))); }), "ridge1.bmp");
    const auto brightness = [](const QImage& picture, int fromX, int toX) {
        long sum = 0, count = 0;
        for (int y = kWorldHeight / 3; y < kWorldHeight * 2 / 3; ++y)
            for (int x = fromX; x < toX; ++x, ++count) sum += qRed(picture.pixel(x, y)) + qGreen(picture.pixel(x, y));
        return static_cast<double>(sum) / static_cast<double>(count);
    };
    lookFrom({0, 500, -200}, {0, 64, 0});
    auto flat = build("", "");
    const QImage flatPicture = frame(*flat, false, true);
    flat.reset();
    ASSERT_TRUE(zv::writeFileAtomic(folder.file("Sanctuary.lvl"),
                                    "//SkyTexture\r\n#skytexture=sky1.bmp\r\n//Landscape\r\n#colormap=earth1.bmp\r\n"
                                    "#heightmap=ridge1.bmp\r\n#landscapesize=1\r\n#landscapescale=2\r\n"
                                    "#landscapeheight=1\r\n//Grass\r\n//Meshes\r\n"));
    LevelWorld ridge(*engine, folder.path() + "/", [](const std::string& m) { ADD_FAILURE() << m; });
    ridge.loadMaterials();
    ridge.loadLevel();
    ridge.loadLandscape();
    const QImage ridgePicture = frame(ridge, false, true);
    // Columns well inside the ground on either side of the ridge line, which runs down the middle.
    const double west = brightness(ridgePicture, kWorldWidth / 2 - 40, kWorldWidth / 2 - 6);
    const double east = brightness(ridgePicture, kWorldWidth / 2 + 6, kWorldWidth / 2 + 40);
    const double level = brightness(flatPicture, kWorldWidth / 2 - 40, kWorldWidth / 2 + 40);
    EXPECT_GT(west, east + 20) << "west " << west << ", east " << east;
    EXPECT_GT(level, east + 20) << "flat " << level << ", east " << east;
    EXPECT_GT(east, 100) << "the slope away from the sun still takes the ambient light";
}

// Looking along the ground towards the horizon from inside the sky: the ground hides the sky below
// the horizon, and the blades standing up against the sky stay in front of it.
TEST_F(WorldRender, GroundAndGrassStayInFrontOfTheSky) {
    auto world = build("#grasstexture=blade1.png\r\n#grassplacetexture=place1.bmp\r\n#grasscount=6000\r\n", "");
    lookFrom({-60, 6, -150}, {-60, 6, 0});
    const QImage withSky = frame(*world, true, true);
    const QImage withoutSky = frame(*world, false, true);
    const auto greenAboveHorizon = [](const QImage& picture) {
        int green = 0;
        for (int y = 0; y < kWorldHeight / 2 - 2; ++y)
            for (int x = 0; x < kWorldWidth; ++x) green += grassGreen(picture.pixel(x, y));
        return green;
    };
    const int blades = greenAboveHorizon(withoutSky);
    ASSERT_GT(blades, 100) << "no blade stands above the horizon";
    EXPECT_GT(greenAboveHorizon(withSky), blades * 9 / 10);
    int sky = 0, skyBelow = 0;
    for (int x = 0; x < kWorldWidth; ++x) {
        sky += nearColour(withSky.pixel(x, 2), kSky);
        skyBelow += nearColour(withSky.pixel(x, kWorldHeight - 3), kSky);
    }
    EXPECT_GT(sky, kWorldWidth / 2) << "the sky shows above";
    EXPECT_EQ(skyBelow, 0) << "the sky shows through the ground";
}
