// Render checks of the level editor: the selection box drawn around the selected object and moving
// with it, and an edited level that, saved and loaded again, draws the same picture.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "3d/world/edit_transforms.h"
#include "3d/world/level_editor_panel.h"
#include "3d/world/level_world.h"
#include "model_fixtures.h"
#include "render_fixture.h"
#include "zv/files.h"
#include "../app/world/level_editor_fixture.h"

using namespace zv::three_d;
using zv::world::EditTransforms;

namespace {

constexpr int kEditorWidth = 256;
constexpr int kEditorHeight = 192;

bool white(QRgb p) { return qRed(p) > 235 && qGreen(p) > 235 && qBlue(p) > 235; }
bool background(QRgb p) { return qRed(p) < 40 && qGreen(p) < 50 && qBlue(p) < 80; }

// The smallest rectangle holding every pixel that passes `test`; empty when none does.
QRect spanOf(const QImage& picture, const std::function<bool(QRgb)>& test) {
    QRect span;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (test(picture.pixel(x, y))) span |= QRect(x, y, 1, 1);
    return span;
}

class EditorRender : public zvgl::FolderScene {
protected:
    void SetUp() override { startScene(kEditorWidth, kEditorHeight, "editor", {0, 2, -12}, 0.4f); }
    void TearDown() override {
        FolderScene::TearDown();
        if (!engine) return;
        // A loaded world's sun and ambient must not light the other checks.
        for (const auto& [id, light] : engine->lights())
            if (light.name == "RoomSun") engine->enableLight(id, false);
        engine->setAmbientLight({0.3f, 0.3f, 0.3f, 1});
    }
};

TEST_F(EditorRender, TheSelectionBoxFramesTheSelectedObjectAndMovesWithIt) {
    zvtest::GridModel model;
    // A pyramid: the middle of the grid stands out towards the camera, so the box has depth.
    model.displace = [](zv::xfile::Vec3 v) {
        if (std::abs(v.x) < 0.01f && std::abs(v.y) < 0.01f) v.z = -1;
        return v;
    };
    zvtest::writeGrid(folder.path(), "pyramid.x", model);
    const ObjectId mesh = engine->createMesh("pyramid.x");
    made.push_back(mesh);
    ASSERT_TRUE(engine->loadModel(mesh, folder.file("pyramid.x")));
    engine->setMaterial(mesh, engine->createColoredMaterial({0.2f, 0.5f, 0.2f, 1}, "pyramid"), kAllGroups);
    engine->setPosition(mesh, {-2, 0, 0});
    ObjectId selected = 0;
    EditTransforms transforms({*engine, [this] { return view; }, [&] { return selected; }, [] { return false; },
                               [] { return std::pair<bool, bool>{false, false}; }, {}});
    const auto draw = [&] {
        engine->setActiveViewport(view);
        engine->clear(packColor({20 / 255.0f, 30 / 255.0f, 60 / 255.0f, 1}));
        engine->render(mesh);
        transforms.frameStep(true);
        engine->present();
        return engine->readPicture(view);
    };

    const QImage unselected = draw();
    EXPECT_TRUE(spanOf(unselected, white).isEmpty()) << "no box without a selection";
    const QRect object = spanOf(unselected, [](QRgb p) { return !background(p); });
    ASSERT_FALSE(object.isEmpty());

    selected = mesh;
    const QImage boxed = draw();
    const QRect box = spanOf(boxed, white);
    ASSERT_FALSE(box.isEmpty());
    // The box holds the object, close around it (the box's front face lies nearer the camera).
    EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(object)) << "box " << box.x() << "," << box.y() << " " << box.width()
                                                              << "x" << box.height();
    EXPECT_LT(box.width(), object.width() * 3 / 2);
    // Inside the object the pyramid shows, not the box.
    EXPECT_FALSE(white(boxed.pixel(object.center())));

    engine->setPosition(mesh, {2, 0, 0});
    const QImage moved = draw();
    const QRect movedBox = spanOf(moved, white);
    const QRect movedObject = spanOf(moved, [](QRgb p) { return !background(p) && !white(p); });
    ASSERT_FALSE(movedBox.isEmpty());
    EXPECT_GT(movedBox.left(), box.left() + 20);
    // The box's front face stands nearer the camera, so in perspective it moves a little further.
    const double boxShift = movedBox.left() - box.left(), objectShift = movedObject.left() - object.left();
    ASSERT_GT(objectShift, 20);
    EXPECT_NEAR(boxShift / objectShift, 1.0, 0.15);
    EXPECT_TRUE(movedBox.adjusted(-1, -1, 1, 1).contains(movedObject));
}

}  // namespace

namespace {

// The same level edited in one world and loaded again into a second draws the same picture.
class EditorRoundTripRender : public EditorRender {};

TEST_F(EditorRoundTripRender, AnEditedLevelLoadedAgainDrawsTheSamePicture) {
    // A level without grass: the scatter's random draws would differ between the two loads.
    std::string text = zvtest::world::levelText();
    const std::string grassKeys = "#grasstexture=blade1.png\r\n#grassplacetexture=place1.bmp\r\n#grasscount=300\r\n";
    text.replace(text.find(grassKeys), grassKeys.size(), "");
    zvtest::world::writeLevelsFolder(folder.path(), text);
    zvtest::GridModel box;
    box.size = 60;
    zvtest::writeGrid(folder.path(), "box1.x", box);
    zvtest::world::MessageRecorder messages;
    zv::setMessagePresenter(&messages);
    std::vector<std::string> worldMessages;
    zvtest::world::LoadedEditor first(*engine, folder.path(), worldMessages);
    zv::world::LevelEditor& editor = *first.editor;
    first.view.setLandscapeScaleText("2");
    first.view.setLandscapeHeightText("1");
    editor.landscape().setScaleAndHeight();
    editor.landscape().setSize(4);
    first.view.chooserAnswers = {folder.file("color2.jpg"), folder.file("sky2.jpg")};
    editor.landscape().loadColorMap();
    editor.landscape().loadSkyTexture();
    editor.objects().loadAsMesh("box1.x");
    editor.transforms().setMode(zv::world::TransformMode::Position);
    editor.transforms().setTypedValue(zv::world::Axis::Y, "60");
    editor.transforms().setTypedValue(zv::world::Axis::Z, "100");
    editor.objects().mouseReleased(true);
    zvtest::world::LoadedEditor second(*engine, folder.path(), worldMessages);
    zv::setMessagePresenter(nullptr);
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_TRUE(worldMessages.empty());

    engine->setCameraPosition(view, {0, 150, -300});
    engine->setCameraLookAt(view, {0, 40, 100});
    engine->setViewFrustum(view, 60, 100000, 1);
    const auto draw = [&](zv::world::LevelWorld& world) {
        engine->setActiveViewport(view);
        engine->clear(packColor({0, 0, 0, 1}));
        world.renderSky();
        world.renderLandscape();
        world.renderPlacedObjects();
        engine->present();
        return engine->readPicture(view);
    };
    const QImage edited = draw(first.world);
    const QImage loaded = draw(second.world);
    ASSERT_EQ(edited.size(), loaded.size());
    long difference = 0;
    int differing = 0;
    for (int y = 0; y < edited.height(); ++y)
        for (int x = 0; x < edited.width(); ++x) {
            const QRgb a = edited.pixel(x, y), b = loaded.pixel(x, y);
            const int d = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            difference += d;
            if (d > 30) ++differing;
        }
    EXPECT_LT(differing, edited.width() * edited.height() / 100) << "total difference " << difference;
    // The edit shows: the ground wears the new brown colour map, not the old green one.
    const QRect brown = spanOf(edited, [](QRgb p) { return qRed(p) > 100 && qRed(p) > qGreen(p) + 20 && qGreen(p) > qBlue(p); });
    const QRect green = spanOf(edited, [](QRgb p) { return qGreen(p) > qRed(p) + 20 && qGreen(p) > qBlue(p) + 20; });
    EXPECT_GT(brown.width() * brown.height(), edited.width() * edited.height() / 4);
    EXPECT_TRUE(green.isEmpty());
    if (const char* look = std::getenv("ZV_EDITOR_LOOK")) {
        edited.save(QString(look) + "/edited.png");
        loaded.save(QString(look) + "/loaded.png");
    }
}

}  // namespace
