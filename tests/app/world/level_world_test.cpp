// The room's world loaded from the level file on the recording back-end: what the load makes in
// the engine, the grass only where the placement picture is bright, a level that does not read
// keeping the world that stands, names that would leave the Levels folder, and the operations the
// level editor calls.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

#include "3d/engine/height_field.h"
#include "3d/engine/pictures.h"
#include "3d/engine/prepared_files.h"
#include "3d/engine/recording_engine.h"
#include "3d/model_fixtures.h"
#include "3d/world/level_text.h"
#include "3d/world/level_world.h"
#include "zv/files.h"

using namespace zv::world;
using zv::three_d::ObjectKind;
using zv::three_d::RecordingEngine3D;
using zv::three_d::Vec3;

namespace {

constexpr int kGrass = 600;

std::string levelText(const std::string& grass, const std::string& meshes) {
    return "//SkyTexture\r\n#skytexture=sky1.bmp\r\n"
           "//Landscape\r\n#colormap=color1.bmp\r\n#heightmap=height1.bmp\r\n#landscapesize=2\r\n"
           "#landscapescale=4\r\n#landscapeheight=3\r\n"
           "//Grass\r\n" +
           grass + "//Meshes\r\n" + meshes;
}

const std::string kGrassKeys = "#grasstexture=D:\\Old\\blade1.png\r\n#grassplacetexture=C:\\x\\place1.bmp\r\n#grasscount=" +
                               std::to_string(kGrass) + "\r\n";
const std::string kObjects =
    "#tree1 @ [10,0,20] , rot=[0,45,0] , scl=[2,2,2]  alpha=[false] invisible=[false] id=12\r\n"
    "#tree1 @ [-5,1,-6] , rot=[0,0,0] , scl=[1,1,1] actor=[true,frames=0-40,speed=2.5]  alpha=[true] "
    "invisible=[false] id=123456\r\n";

// A placement picture white in its left half (columns under 512 of 1024) and black elsewhere.
QImage halfWhite(int side) {
    QImage picture(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) picture.setPixel(x, y, x < side / 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return picture;
}

class RecordingPanel : public LevelEditorPanel {
public:
    void showLandscapeScale(const std::string& text) override { scale = text; }
    void showLandscapeHeight(const std::string& text) override { height = text; }
    void showGrassCount(const std::string& text) override { grassCount = text; }
    void tickGrassBox() override { grassTicked = true; }
    void addObjectRow(const std::string& row) override { rows.push_back(row); }
    void populate() override { ++populated; }
    void frameStep(bool editModeOn) override { steps.push_back(editModeOn); }
    std::string scale, height, grassCount;
    bool grassTicked = false;
    std::vector<std::string> rows;
    int populated = 0;
    std::vector<bool> steps;
};

// A level that draws nothing, to see when the world falls back on it.
class FallbackLevel : public zv::room::RoomLevel {
public:
    explicit FallbackLevel(int& made) { ++made; }
    void loadMaterials() override {}
    void loadLevel() override {}
    void loadLandscape() override { landscapeLoaded = true; }
    bool grassOn() override { return false; }
    void placeGrass() override {}
    void populateEditor() override {}
    float groundHeight(float, float) override { return 42; }
    void renderSky() override {}
    void renderLandscape() override {}
    void renderGrass() override {}
    void renderPlacedObjects() override {}
    std::optional<Vec3> placedObjectPosition(int) override { return std::nullopt; }
    void editorFrameStep(bool) override {}
    bool landscapeLoaded = false;
};

class LevelWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::GridModel grid;
        zvtest::writeGrid(folder.path(), "skysphere1.X", grid);
        zvtest::writeGrid(folder.path(), "grass1.x", grid);
        zvtest::writeGrid(folder.path(), "tree1.x", grid);
        QImage height(17, 17, QImage::Format_RGB32);
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 17; ++x) height.setPixel(x, y, qRgb(x * 15, x * 15, x * 15));
        ASSERT_TRUE(height.save(QString::fromStdString(folder.file("height1.bmp"))));
        QImage color(8, 8, QImage::Format_RGB32);
        color.fill(qRgb(90, 140, 60));
        ASSERT_TRUE(color.save(QString::fromStdString(folder.file("color1.bmp"))));
        QImage sky(8, 8, QImage::Format_RGB32);
        sky.fill(qRgb(80, 130, 220));
        ASSERT_TRUE(sky.save(QString::fromStdString(folder.file("sky1.bmp"))));
        ASSERT_TRUE(halfWhite(256).save(QString::fromStdString(folder.file("place1.bmp"))));
        QImage blade(4, 4, QImage::Format_ARGB32);
        blade.fill(qRgba(40, 160, 40, 255));
        ASSERT_TRUE(blade.save(QString::fromStdString(folder.file("blade1.png"))));
        engine.keepCallLog(true);
    }

    void writeLevel(const std::string& text) { ASSERT_TRUE(zv::writeFileAtomic(folder.file("Sanctuary.lvl"), text)); }

    std::unique_ptr<LevelWorld> makeWorld() {
        auto world = std::make_unique<LevelWorld>(
            engine, folder.path() + "/", [this](const std::string& m) { messages.push_back(m); },
            [this] { return std::make_unique<FallbackLevel>(fallbacksMade); });
        world->setEditorPanel(&panel);
        // A fixed sequence, so the scatter is the same on every run.
        world->setUniformSource([n = 0u]() mutable { return ((n++ * 2654435761u) % 1000003u) / 1000003.0; });
        return world;
    }

    // The room's build-up, as far as the level goes.
    void build(LevelWorld& world) {
        world.loadMaterials();
        world.loadLevel();
        world.loadLandscape();
        if (world.grassOn()) world.placeGrass();
        world.populateEditor();
    }

    const zv::three_d::ObjectState& state(zv::three_d::ObjectId id) {
        const zv::three_d::ObjectState* s = engine.object(id);
        EXPECT_NE(s, nullptr);
        static zv::three_d::ObjectState none;
        return s ? *s : none;
    }

    zvtest::TempFolder folder;
    RecordingEngine3D engine;
    RecordingPanel panel;
    std::vector<std::string> messages;
    int fallbacksMade = 0;
};

std::string readText(const std::string& path) {
    std::string text;
    zv::readWholeFile(path, text);
    return text;
}

}  // namespace

TEST_F(LevelWorldTest, BuildsSkyLandscapeAndObjectsAsTheLevelSays) {
    writeLevel(levelText(kGrassKeys, kObjects));
    auto world = makeWorld();
    build(*world);
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_FALSE(world->standsOnPlainGround());

    // Materials.
    const auto* sky = engine.material(world->skyMaterial());
    const auto* level = engine.material(world->levelMaterial());
    ASSERT_TRUE(sky && level);
    EXPECT_EQ(sky->name, "SkyBoxMaterial1");
    EXPECT_EQ(sky->emissive, (zv::three_d::Rgba{1, 1, 1, 1}));
    EXPECT_EQ(level->name, "Level1_1Material");
    EXPECT_EQ(level->ambient, (zv::three_d::Rgba{0.2f, 0.2f, 0.2f, 0}));
    EXPECT_FLOAT_EQ(level->power, 3);

    // The sky sphere with its picture.
    const auto& skyMesh = state(world->sky());
    EXPECT_EQ(skyMesh.name, "SkyCyl1");
    EXPECT_EQ(skyMesh.position, (Vec3{0, 200, 0}));
    EXPECT_EQ(skyMesh.rotation, (Vec3{0, -130, 0}));
    EXPECT_EQ(skyMesh.scale, (Vec3{150, 150, 150}));
    ASSERT_FALSE(skyMesh.groups.empty());
    EXPECT_EQ(skyMesh.groups[0].texture, world->skyTexture());
    EXPECT_EQ(engine.texture(world->skyTexture())->name, "skytexture");

    // The landscape from the height map's work copy, half the scale, centred on the origin.
    const auto& land = state(world->landscape());
    EXPECT_EQ(land.kind, ObjectKind::Landscape);
    EXPECT_EQ(land.name, "land1");
    EXPECT_EQ(land.chunks, 2);
    EXPECT_EQ(land.scale, (Vec3{2, 3, 2}));
    EXPECT_EQ(land.position, (Vec3{-512, 0, -512}));
    EXPECT_EQ(land.groups.at(0).texture, world->landscapeColorTexture());
    EXPECT_EQ(engine.texture(world->landscapeColorTexture())->name, "landscapecolor1");
    EXPECT_GT(world->groundHeight(400, 0), world->groundHeight(-400, 0));  // the map brightens to the right
    for (const char* work : {"landscapecolortemp.bmp", "landscapeheighttemp.bmp", "grassplacetemp.jpg"})
        EXPECT_TRUE(zv::fileExists(folder.file(work))) << work;
    EXPECT_EQ(QImage(QString::fromStdString(folder.file("grassplacetemp.jpg"))).size(), QSize(1024, 1024));

    // Placed objects: a mesh and an animated see-through actor, listed in file order.
    ASSERT_EQ(world->placedObjectList(), (std::vector<int>{1, 2}));
    const PlacedObject* tree = world->placedObject(1);
    const PlacedObject* actor = world->placedObject(2);
    ASSERT_TRUE(tree && actor);
    EXPECT_TRUE(tree->mesh && !tree->actor);
    EXPECT_TRUE(actor->actor && !actor->mesh);
    EXPECT_EQ(state(tree->mesh).name, "tree1.x");
    EXPECT_EQ(state(tree->mesh).position, (Vec3{10, 0, 20}));
    EXPECT_EQ(state(tree->mesh).rotation, (Vec3{0, 45, 0}));
    EXPECT_EQ(state(tree->mesh).scale, (Vec3{2, 2, 2}));
    EXPECT_EQ(state(tree->mesh).groups.at(0).material, world->levelMaterial());
    EXPECT_FALSE(state(tree->mesh).groups.at(0).alphaBlending);
    EXPECT_TRUE(state(actor->actor).groups.at(0).alphaBlending);
    EXPECT_TRUE(state(actor->actor).groups.at(0).alphaTest);
    EXPECT_EQ(state(actor->actor).groups.at(0).alphaReference, 128);
    EXPECT_EQ(engine.currentAnimationName(actor->actor), "anim1");
    EXPECT_EQ(world->placedObjectPosition(1), (Vec3{10, 0, 20}));
    EXPECT_EQ(world->placedObjectPosition(2), std::nullopt);  // an actor has no mesh to aim at

    // The editor's controls as the loader fills them.
    EXPECT_EQ(panel.scale, "4");
    EXPECT_EQ(panel.height, "3");
    EXPECT_EQ(panel.grassCount, std::to_string(kGrass));
    EXPECT_TRUE(panel.grassTicked);
    EXPECT_EQ(panel.rows, (std::vector<std::string>{"tree1.x id=12", "tree1.x id=123456"}));
    EXPECT_EQ(panel.populated, 1);

    // The blade comes from the Levels folder by its last name, whatever folder the key names.
    EXPECT_EQ(engine.texture(world->grassBladeTexture())->name, "grass");
    EXPECT_EQ(engine.texture(world->grassPlaceTexture())->name, "grassplace");

    // One sun lights the world, and goes out with it.
    ASSERT_EQ(engine.lights().size(), 1u);
    const auto sun = engine.lights().begin()->first;
    EXPECT_TRUE(engine.light(sun)->enabled);
    world.reset();
    EXPECT_FALSE(engine.light(sun)->enabled);
}

TEST_F(LevelWorldTest, TheFrameDrawsSkyLandGrassAndPlacedMeshesOnly) {
    writeLevel(levelText(kGrassKeys, kObjects));
    auto world = makeWorld();
    build(*world);
    engine.clearCalls();
    world->renderSky();
    world->renderLandscape();
    world->renderGrass();
    world->renderPlacedObjects();
    world->editorFrameStep(true);
    std::vector<std::string> renders;
    for (const std::string& call : engine.calls())
        if (call.rfind("render", 0) == 0) renders.push_back(call);
    auto has = [&](zv::three_d::ObjectId id) {
        return std::any_of(renders.begin(), renders.end(),
                           [&](const std::string& c) { return c.find(std::to_string(id)) != std::string::npos; });
    };
    EXPECT_EQ(renders.size(), 4u);
    EXPECT_TRUE(has(world->sky()) && has(world->landscape()) && has(world->grassMiniMesh()) &&
                has(world->placedObject(1)->mesh));
    EXPECT_EQ(panel.steps, (std::vector<bool>{true}));

    // Switched off, the grass stays built but is not drawn.
    world->setGrassOn(false);
    engine.clearCalls();
    world->renderGrass();
    EXPECT_TRUE(engine.calls().empty());
    EXPECT_NE(world->grassMiniMesh(), 0);
}

TEST_F(LevelWorldTest, GrassStandsOnlyWhereThePlacementPictureIsBright) {
    writeLevel(levelText(kGrassKeys, ""));
    auto world = makeWorld();
    build(*world);
    const auto& mini = state(world->grassMiniMesh());
    ASSERT_EQ(mini.instances.size(), static_cast<size_t>(kGrass));
    const zv::three_d::Box box = engine.boundingBox(world->landscape());
    const float middle = (box.minimum.x + box.maximum.x) / 2;
    int on = 0;
    for (const auto& slot : mini.instances) {
        if (!slot.on) continue;
        ++on;
        EXPECT_LT(slot.position.x, middle + 1);
        EXPECT_FLOAT_EQ(slot.position.y, world->groundHeight(slot.position.x, slot.position.z));
        EXPECT_GE(slot.scale.y, 0.75f);
        EXPECT_LE(slot.scale.y, 1.25f);
    }
    // A bright half gives far more candidates than a third of the slots: the slots fill up to about that.
    EXPECT_GT(on, kGrass / 2);
    EXPECT_EQ(state(world->grassMesh()).name, "GrassMesh1");
    EXPECT_EQ(state(world->grassMesh()).scale, (Vec3{2, 2, 2}));
    EXPECT_FALSE(state(world->grassMesh()).groups.at(0).testedPixelsWriteDepth);
}

TEST_F(LevelWorldTest, ALevelThatDoesNotReadKeepsTheWorldAndNamesTheLine) {
    struct Case {
        const char* why;
        std::string text;
        const char* said;  // a piece of the message
    } cases[] = {
        {"no landscape section", "//SkyTexture\r\n#skytexture=sky1.bmp\r\n//Meshes\r\n", "//Landscape"},
        {"a size that is no number", levelText("", "").replace(levelText("", "").find("=2\r\n"), 2, "=two"), "line 6"},
        {"a sky outside the folder", levelText("", "").replace(26, 8, "..\\..\\..\\etc\\sky.bmp"), "line 2"},
        {"an object outside the folder", levelText("", "#..\\..\\evil @ [0,0,0] , rot=[0,0,0] , scl=[1,1,1]  "
                                                       "alpha=[false] invisible=[false] id=3\r\n"),
         "line 11"},
        {"an object without its groups", levelText("", "#tree1 @ [0,0,0] id=4\r\n"), "line 11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The first build with a broken level stands on the plain ground and says so.
        messages.clear();
        fallbacksMade = 0;
        writeLevel(c.text);
        auto fresh = makeWorld();
        build(*fresh);
        EXPECT_TRUE(fresh->standsOnPlainGround());
        EXPECT_EQ(fallbacksMade, 1);
        EXPECT_FLOAT_EQ(fresh->groundHeight(0, 0), 42);
        ASSERT_FALSE(messages.empty());
        EXPECT_NE(messages.front().find(c.said), std::string::npos) << messages.front();
        EXPECT_NE(messages.front().find("plain ground"), std::string::npos);

        // A world that stands keeps everything when the level is read again broken.
        writeLevel(levelText(kGrassKeys, kObjects));
        auto world = makeWorld();
        build(*world);
        const std::string textBefore = world->levelText();
        const auto objectsBefore = engine.objects().size();
        messages.clear();
        writeLevel(c.text);
        world->loadLevel();
        EXPECT_FALSE(world->standsOnPlainGround());
        EXPECT_EQ(world->levelText(), textBefore);
        EXPECT_EQ(world->placedObjectList(), (std::vector<int>{1, 2}));
        EXPECT_EQ(engine.objects().size(), objectsBefore);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages.front().find("keeps the world"), std::string::npos) << messages.front();
    }
}

TEST_F(LevelWorldTest, AMissingLevelFileStandsOnThePlainGround) {
    auto world = makeWorld();
    build(*world);
    EXPECT_TRUE(world->standsOnPlainGround());
    EXPECT_EQ(fallbacksMade, 1);
    EXPECT_TRUE(engine.lights().empty()) << "the plain ground lights itself";
    EXPECT_EQ(world->sky(), 0);
    EXPECT_EQ(world->landscape(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages.front().find("could not be read"), std::string::npos);
}

TEST_F(LevelWorldTest, NamesThatWouldLeaveTheLevelsFolderAreRefused) {
    auto world = makeWorld();
    struct Case {
        std::string name;
        bool lastOnly;
        bool found;
    } cases[] = {
        {"tree1.x", false, true},
        {"TREE1.X", false, true},  // matched without regard to case
        {"C:\\Stuff\\tree1.x", true, true},
        {"../tree1.x", false, false},
        {"..\\tree1.x", false, false},
        {"/etc/passwd", false, false},
        {"C:\\Windows\\tree1.x", false, false},
        {"sub\\..\\..\\tree1.x", false, false},
        {"C:\\Stuff\\..", true, false},
        {"C:\\Stuff\\", true, false},
    };
    for (const Case& c : cases) {
        messages.clear();
        const std::optional<std::string> path = world->pathInLevels(c.name, c.lastOnly);
        EXPECT_EQ(path.has_value(), c.found) << c.name;
        if (path) {
            EXPECT_EQ(path->rfind(folder.path(), 0), 0u) << *path;
        }
        EXPECT_EQ(messages.empty(), c.found) << c.name;
    }
    EXPECT_EQ(world->addPlacedMesh("../tree1.x"), 0);
    EXPECT_EQ(world->addPlacedMesh("sub/tree1.x"), 0);
    EXPECT_TRUE(world->placedObjectList().empty());
}

TEST_F(LevelWorldTest, EditorOperationsApplyAndSaveTheirChange) {
    writeLevel(levelText(kGrassKeys, kObjects));
    auto world = makeWorld();
    build(*world);

    // A new count rebuilds the grass and writes its key; the rest of the file stays.
    const zv::three_d::ObjectId oldMini = world->grassMiniMesh();
    world->grassCount = 90;
    ASSERT_TRUE(world->updateGrassCount());
    EXPECT_NE(world->grassMiniMesh(), oldMini);
    EXPECT_EQ(engine.object(oldMini), nullptr);
    EXPECT_EQ(state(world->grassMiniMesh()).instances.size(), 90u);
    std::string expected = levelText(kGrassKeys, kObjects);
    rewriteKeyLine(expected, "//Grass", "#grasscount=", "90");
    EXPECT_EQ(readText(folder.file("Sanctuary.lvl")), expected + "\r\n");

    // A count under 1 builds no copies and draws nothing.
    world->grassCount = 0;
    ASSERT_TRUE(world->updateGrassCount());
    EXPECT_EQ(world->grassMiniMesh(), 0);

    // The landscape again after a size change, laid out as the size edit says.
    world->landscapeSize = 4;
    world->rebuildLandscape(LandscapeBuild::SizeOrHeightMapEdit);
    const auto& land = state(world->landscape());
    EXPECT_EQ(land.chunks, 4);
    const LandscapeLayout layout = landscapeLayout(LandscapeBuild::SizeOrHeightMapEdit, 4, 3, 4);
    EXPECT_EQ(land.scale, layout.scale);
    EXPECT_EQ(land.position, layout.corner);
    EXPECT_EQ(std::count_if(engine.objects().begin(), engine.objects().end(),
                            [](const auto& o) { return o.second.name == "land1"; }),
              1);

    // A new mesh: listed, selected, at the origin with the level material; its name is its file's.
    const int index = world->addPlacedMesh("tree1.x");
    EXPECT_EQ(index, 3);
    EXPECT_EQ(world->selectedObject, 3);
    EXPECT_EQ(world->placedObjectList().back(), 3);
    EXPECT_EQ(world->placedObject(3)->record.name, "tree1");
    EXPECT_EQ(state(world->placedObject(3)->mesh).groups.at(0).material, world->levelMaterial());
    EXPECT_EQ(world->listedIds(), (std::vector<int32_t>{12, 123456, 0}));
    engine.setPosition(world->placedObject(3)->mesh, {1, 2, 3});
    world->refreshRecord(3);
    EXPECT_EQ(world->placedObject(3)->record.position, (Vec3{1, 2, 3}));
}

TEST_F(LevelWorldTest, TheGrassBoxFirstSwitchOnWritesTheThreeKeys) {
    writeLevel(levelText("", ""));
    auto world = makeWorld();
    build(*world);
    EXPECT_FALSE(world->grassOn());
    EXPECT_FALSE(panel.grassTicked);
    world->setGrassOn(true);
    ASSERT_TRUE(world->switchGrassOnWith(folder.file("place1.bmp")));
    EXPECT_EQ(world->grassCount, 5000);
    EXPECT_EQ(panel.grassCount, "5000");
    EXPECT_NE(world->grassMiniMesh(), 0);
    const std::string text = readText(folder.file("Sanctuary.lvl"));
    EXPECT_NE(text.find("//Grass\r\n#grasstexture=Flower1.dds\r\n#grassplacetexture=" + folder.file("place1.bmp") +
                        "\r\n#grasscount=5000\r\n//Meshes"),
              std::string::npos)
        << text;
    // Once the level has its keys the box's handler stops before changing anything.
    EXPECT_FALSE(world->switchGrassOnWith(folder.file("place1.bmp")));
    EXPECT_EQ(readText(folder.file("Sanctuary.lvl")), text);

    // The next build reads the keys back: grass on, the box ticked.
    RecordingPanel second;
    auto again = makeWorld();
    again->setEditorPanel(&second);
    build(*again);
    EXPECT_TRUE(again->grassOn());
    EXPECT_TRUE(second.grassTicked);
    EXPECT_EQ(again->grassCount, 5000);
}

// A value the 3D view cannot draw leaves only its own line out: a message names the line and the
// key line, a value that draws stands in, and the sky, the grass and the objects load. The level
// counts as loaded, so an edit saves, keeping the line left out as the file has it.
TEST_F(LevelWorldTest, AnUndrawableValueIsToldByItsLineAndTheRestLoads) {
    std::string text =
        levelText("#grasstexture=blade1.png\r\n#grassplacetexture=place1.bmp\r\n#grasscount=1000000000\r\n", kObjects);
    text.replace(text.find("#landscapesize=2"), 16, "#landscapesize=100000");
    writeLevel(text);
    auto world = makeWorld();
    build(*world);
    EXPECT_FALSE(world->standsOnPlainGround());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].rfind("Line 6 ", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find("\"#landscapesize=100000\""), std::string::npos) << messages[0];
    EXPECT_EQ(messages[1].rfind("Line 12 ", 0), 0u) << messages[1];
    EXPECT_NE(messages[1].find("\"#grasscount=1000000000\""), std::string::npos) << messages[1];
    EXPECT_EQ(state(world->landscape()).chunks, kDefaultLandscapeSize);
    EXPECT_EQ(state(world->landscape()).scale, (Vec3{2, 3, 2}));
    ASSERT_NE(world->grassMiniMesh(), 0);
    EXPECT_EQ(state(world->grassMiniMesh()).instances.size(), static_cast<size_t>(kDefaultGrassCount));
    EXPECT_EQ(panel.grassCount, std::to_string(kDefaultGrassCount));
    EXPECT_NE(world->skyTexture(), 0);
    EXPECT_EQ(world->placedObjectList(), (std::vector<int>{1, 2}));

    messages.clear();
    world->grassCount = 90;
    ASSERT_TRUE(world->updateGrassCount());
    EXPECT_TRUE(messages.empty()) << messages.front();
    std::string expected = text;
    rewriteKeyLine(expected, "//Grass", "#grasscount=", "90");
    EXPECT_EQ(readText(folder.file("Sanctuary.lvl")), expected + "\r\n");
}

// A level larger than any the editor writes is not read: the room stands on the plain ground and
// says why, and no edit saves over the file. One of the largest size the editor writes loads.
TEST_F(LevelWorldTest, ALevelLargerThanTheEditorWritesIsNotRead) {
    const std::string level = levelText(kGrassKeys, kObjects);
    const std::string largest = level + std::string(kMostLevelBytes - level.size(), ' ');
    writeLevel(largest);
    auto world = makeWorld();
    build(*world);
    EXPECT_FALSE(world->standsOnPlainGround());
    EXPECT_TRUE(messages.empty()) << messages.front();

    const std::string larger = largest + " ";
    writeLevel(larger);
    messages.clear();
    auto fresh = makeWorld();
    build(*fresh);
    EXPECT_TRUE(fresh->standsOnPlainGround());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("more than any level the editor writes"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("plain ground"), std::string::npos) << messages[0];
    EXPECT_FALSE(fresh->saveLevelText());
    EXPECT_EQ(readText(folder.file("Sanctuary.lvl")), larger);
}

// Objects beyond the most a run places are told of once, not once each.
TEST_F(LevelWorldTest, ObjectsBeyondTheMostPlacedAreToldOfOnce) {
    std::string objects;
    for (int id = 1; id <= kMostPlacedObjects + 3; ++id)
        objects += "#tree1 @ [0,0,0] , rot=[0,0,0] , scl=[1,1,1]  alpha=[false] invisible=[false] id=" +
                   std::to_string(id) + "\r\n";
    writeLevel(levelText("", objects));
    engine.keepCallLog(false);
    auto world = makeWorld();
    build(*world);
    EXPECT_EQ(world->placedObjectCount(), kMostPlacedObjects);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("more than 1000 objects"), std::string::npos) << messages[0];
}

// The room's first opening loads the level from what the program read ahead while it idled: every
// model and picture the level names; only the work pictures the load itself writes are read then.
TEST_F(LevelWorldTest, TheLoadTakesWhatWasReadAheadOfTheLevel) {
    writeLevel(levelText(kGrassKeys, kObjects));
    zv::three_d::PreparedFiles files;
    engine.readFilesThrough(files);
    const zv::three_d::PreparationList list = levelFilesToPrepare(folder.path());
    files.prepare(list);
    files.waitUntilPrepared();
    auto world = makeWorld();
    build(*world);
    EXPECT_TRUE(messages.empty()) << messages.front();
    const zv::three_d::PreparedFiles::Counts counts = files.counts();
    // The colour map's and the height map's work copies (BMP) as the load wrote them.
    EXPECT_EQ(counts.taken, static_cast<int>(list.files.size()) + 2);
    EXPECT_EQ(counts.readHereOf(zv::three_d::FileUse::Model), 0);
    // The grass placement's work copy, a JPEG, which does not keep every pixel.
    EXPECT_EQ(counts.readHereOf(zv::three_d::FileUse::Picture), 1);
}

// The work copies the load writes and then loads are taken as written where the file keeps every
// pixel, and read from the file otherwise: either way the landscape wears and stands on what the
// work files hold.
TEST_F(LevelWorldTest, TheWorkPicturesTheLoadWritesAreWhatTheirFilesHold) {
    // Opaque, but where the format keeps alpha.
    auto gradient = [](QImage::Format format) {
        const bool alpha = format == QImage::Format_ARGB32;
        QImage picture(24, 20, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 24; ++x)
                picture.setPixelColor(x, y, QColor(x * 10, y * 12, (x * y) % 256, alpha ? 40 + x * 9 : 255));
        return picture.convertToFormat(format);
    };
    struct Case {
        const char* file;
        QImage picture;
        int readHere;  // pictures decoded from their files during the load
    };
    const Case cases[] = {
        {"colorcase.bmp", gradient(QImage::Format_RGB32), 1},
        {"colorcase.jpg", gradient(QImage::Format_RGB32), 1},
        {"colorcase.png", gradient(QImage::Format_Grayscale8), 1},
        {"colorcase.png", gradient(QImage::Format_Indexed8), 1},
        // A BMP keeps no alpha: the colour map's work copy is read back from its file.
        {"colorcase.png", gradient(QImage::Format_ARGB32), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " of format " + std::to_string(c.picture.format()));
        ASSERT_TRUE(c.picture.save(QString::fromStdString(folder.file(c.file))));
        std::string text = levelText(kGrassKeys, "");
        text.replace(text.find("color1.bmp"), 10, c.file);
        writeLevel(text);
        RecordingEngine3D fresh;
        zv::three_d::PreparedFiles files;
        fresh.readFilesThrough(files);
        LevelWorld world(fresh, folder.path() + "/", [this](const std::string& m) { messages.push_back(m); });
        world.setUniformSource([] { return 0.5; });
        build(world);
        EXPECT_TRUE(messages.empty()) << messages.front();
        EXPECT_EQ(files.counts().readHereOf(zv::three_d::FileUse::Picture), c.readHere + 2);  // and the sky, the blade

        const zv::three_d::TextureState* color = fresh.texture(fresh.textureByName("landscapecolor1"));
        ASSERT_NE(color, nullptr);
        const std::optional<QImage> colorFile = zv::three_d::readPicture(folder.file(std::string(kColorMapWorkFile)));
        ASSERT_TRUE(colorFile.has_value());
        EXPECT_TRUE(color->picture == *colorFile);
        const zv::three_d::ObjectState* land = fresh.object(world.landscape());
        ASSERT_TRUE(land && land->ground);
        const std::optional<QImage> heightFile = zv::three_d::readPicture(folder.file(std::string(kHeightMapWorkFile)));
        ASSERT_TRUE(heightFile.has_value());
        EXPECT_EQ(land->ground->greys(), zv::three_d::HeightField::fromPicture(*heightFile).greys());
    }
}
