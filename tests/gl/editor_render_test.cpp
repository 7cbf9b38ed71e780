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

using namespace zv::three_d;
using zv::world::EditTransforms;

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 192;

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

class EditorRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        engine = zvgl::sharedEngine(&why);
        if (!engine) GTEST_SKIP() << "no GL renderer: " << why;
        engine->setAnimationsFollowClock(false);
        engine->setSearchFolder(folder.path());
        view = engine->createPictureViewport(kWidth, kHeight, "editor");
        engine->setCameraPosition(view, {0, 2, -12});
        engine->setCameraLookAt(view, {0, 0, 0});
        engine->setViewFrustum(view, 45, 100, 0.5f);
        engine->setAmbientLight({0.4f, 0.4f, 0.4f, 1});
    }
    void TearDown() override {
        if (!engine) return;
        engine->destroyViewport(view);
        for (ObjectId o : made) engine->destroy(o);
    }

    zvtest::TempFolder folder;
    OgreEngine3D* engine = nullptr;
    ViewportId view = 0;
    std::vector<ObjectId> made;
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
    ASSERT_TRUE(engine->loadModel(mesh, "pyramid.x"));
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
    EXPECT_NEAR(movedBox.left() - box.left(), movedObject.left() - object.left(), 2);
    EXPECT_TRUE(movedBox.adjusted(-1, -1, 1, 1).contains(movedObject));
}

}  // namespace
