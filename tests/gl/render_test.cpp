// Render checks: OGRE draws into small pictures that are read back, and properties of the
// pixels are checked (not golden pictures, which differ between processors): the clear colour,
// lit skin tones where the model stands, a morph that changes only the mouth region, a bone
// animation that moves the model, pictures behind it, text centred, views that share a scene,
// and a real Qt window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <functional>

#include "3d/engine/ogre_view.h"
#include "3d/engine/pictures.h"
#include "model_fixtures.h"
#include "platform/host_services.h"
#include "render_fixture.h"

using namespace zv::three_d;

namespace zvgl {

namespace {
std::unique_ptr<OgreEngine3D>& engineSlot() {
    static std::unique_ptr<OgreEngine3D> engine;
    return engine;
}
std::string& startProblem() {
    static std::string why;
    return why;
}
}  // namespace

OgreEngine3D* sharedEngine(std::string* why) {
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (QGuiApplication::platformName() != "xcb")
            startProblem() = "no X display";
        else
            engineSlot() = OgreEngine3D::create(startProblem());
    }
    if (why) *why = startProblem();
    return engineSlot().get();
}

void shutDownSharedEngine() { engineSlot().reset(); }

}  // namespace zvgl

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 192;
const QColor kClear(20, 30, 60);
const QColor kSkin(230, 170, 140);

PackedColor packed(const QColor& c) { return packColor({static_cast<float>(c.redF()), static_cast<float>(c.greenF()), static_cast<float>(c.blueF()), 1}); }

bool near(QRgb a, const QColor& b, int tolerance = 6) {
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

bool skinToned(QRgb p) { return qRed(p) > 120 && qRed(p) > qGreen(p) + 20 && qGreen(p) > qBlue(p) && qBlue(p) > 40; }

QImage checker(QColor a, QColor b) {
    QImage p(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) p.setPixelColor(x, y, ((x / 8 + y / 8) % 2) ? a : b);
    return p;
}

// A scene of its own for each test: objects, textures and views are made fresh and the frames
// drawn only in this test's views.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        engine = zvgl::sharedEngine(&why);
        if (!engine) GTEST_SKIP() << "no GL renderer: " << why;
        engine->setAnimationsFollowClock(false);
        engine->setSearchFolder(folder.path());
        view = engine->createPictureViewport(kWidth, kHeight, "test");
        engine->setCameraPosition(view, {0, 0, -5});
        engine->setCameraLookAt(view, {0, 0, 0});
        engine->setViewFrustum(view, 45, 100, 0.5f);
        engine->setAmbientLight({0.3f, 0.3f, 0.3f, 1});
        light = engine->createPointLight({0, 0, -5}, {1, 1, 1, 1}, 100, "light");
    }
    void TearDown() override {
        if (!engine) return;
        engine->destroyViewport(view);
        for (ObjectId o : made) engine->destroy(o);
        engine->enableLight(light, false);
    }

    ObjectId actor(const std::string& file, const zvtest::GridModel& model) {
        zvtest::writeGrid(folder.path(), file, model);
        ObjectId id = engine->createActor(file);
        EXPECT_TRUE(engine->loadModel(id, file));
        made.push_back(id);
        return id;
    }

    QImage frame(std::function<void()> draw, ViewportId in = 0) {
        engine->setActiveViewport(in ? in : view);
        engine->clear(packed(kClear));
        draw();
        engine->present();
        return engine->readPicture(in ? in : view);
    }

    zvtest::TempFolder folder;
    OgreEngine3D* engine = nullptr;
    ViewportId view = 0;
    LightId light = 0;
    std::vector<ObjectId> made;
};

// The grid spans about x 82..174 and y 50..142 of the picture.
const QRect kGridBox(82, 50, 92, 92);

TEST_F(RenderTest, AnEmptyFrameShowsTheClearColourEverywhere) {
    QImage p = frame([] {});
    ASSERT_EQ(p.size(), QSize(kWidth, kHeight));
    for (QPoint corner : {QPoint(0, 0), QPoint(kWidth - 1, 0), QPoint(0, kHeight - 1), QPoint(kWidth - 1, kHeight - 1),
                          QPoint(kWidth / 2, kHeight / 2)})
        EXPECT_TRUE(near(p.pixel(corner), kClear)) << corner.x() << "," << corner.y();
}

TEST_F(RenderTest, ALitTexturedModelShowsSkinInsideItsBoxOnly) {
    QImage skin(16, 16, QImage::Format_ARGB32);
    skin.fill(kSkin);
    ObjectId face = actor("face.x", {});
    engine->setTexture(face, engine->createTexture(skin, "skin"), kAllGroups);
    QImage lit = frame([&] { engine->render(face); });
    QPoint centre(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(skinToned(lit.pixel(centre))) << std::hex << lit.pixel(centre);
    EXPECT_TRUE(near(lit.pixel(kGridBox.left() - 8, centre.y()), kClear));
    EXPECT_TRUE(near(lit.pixel(centre.x(), kGridBox.bottom() + 8), kClear));
    EXPECT_TRUE(skinToned(lit.pixel(kGridBox.left() + 6, kGridBox.top() + 6)));

    engine->enableLight(light, false);  // ambient only: darker, the same hue
    QImage dark = frame([&] { engine->render(face); });
    EXPECT_LT(qRed(dark.pixel(centre)) + 30, qRed(lit.pixel(centre)));
    engine->enableLight(light, true);

    QImage none = frame([] {});  // not rendered in this frame: not shown
    EXPECT_TRUE(near(none.pixel(centre), kClear));
}

TEST_F(RenderTest, AMorphChangesOnlyTheMouthRegion) {
    zvtest::GridModel base;
    ObjectId face = actor("face.x", base);
    zvtest::GridModel open = base;
    open.displace = [](zv::xfile::Vec3 p) {
        if (p.y < 0 && std::abs(p.x) < 0.6f) p.y -= 0.2f;
        return p;
    };
    zvtest::writeGrid(folder.path(), "open.x", open);
    ObjectId openMesh = engine->createMesh("open");
    made.push_back(openMesh);
    engine->loadModel(openMesh, "open.x");
    engine->beginMorphTargets(face);
    engine->addMorphTarget(face, "Face1Ahh", openMesh, false);
    engine->endMorphTargets(face);
    engine->setTexture(face, engine->createTexture(checker(kSkin, QColor(120, 60, 40)), "skin"), kAllGroups);

    engine->setMorphWeight(face, "Face1Ahh", 0);
    QImage closed = frame([&] { engine->render(face); });
    engine->setMorphWeight(face, "Face1Ahh", 1);
    QImage opened = frame([&] { engine->render(face); });

    // The moved vertices reach from the grid's left to its right edge in the lower half, and down
    // by 0.2 (about 9 pixels).
    QRect mouth(kGridBox.left() - 2, kHeight / 2 - 2, kGridBox.width() + 4, kGridBox.height() / 2 + 16);
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (near(closed.pixel(x, y), QColor(opened.pixel(x, y)), 2)) continue;
            (mouth.contains(x, y) ? changedInside : changedOutside)++;
        }
    EXPECT_GT(changedInside, 100);
    EXPECT_EQ(changedOutside, 0);
}

TEST_F(RenderTest, ABoneAnimationMovesTheModelAndAHandTurnedBoneHoldsIt) {
    zvtest::GridModel model;
    model.skeleton = true;
    model.animation = true;
    QImage skin(16, 16, QImage::Format_ARGB32);
    skin.fill(kSkin);
    ObjectId body = actor("body.x", model);
    engine->setTexture(body, engine->createTexture(skin, "skin"), kAllGroups);
    AnimationRangeId turn = engine->addAnimationRange(body, 0, 4800, "turn");
    engine->setAnimationLooping(body, false);
    engine->playAnimationRange(body, turn);
    QImage rest = frame([&] { engine->render(body); });
    int head = engine->boneIndex(body, "Head");
    Vec3 restTurn = engine->boneRotation(body, head);

    engine->advanceAnimations(1.0f);  // the whole quarter turn
    EXPECT_FLOAT_EQ(engine->animationFrame(body), 4800);
    QImage turned = frame([&] { engine->render(body); });
    EXPECT_NEAR(std::abs(engine->boneRotation(body, head).z - restTurn.z), 90, 1);
    // The square turned a quarter about its right edge's middle: its centre left the middle of
    // the picture for a corner of that point, above or below it.
    QPoint centre(kWidth / 2, kHeight / 2);
    QPoint below(kGridBox.right(), kGridBox.bottom()), above(kGridBox.right(), kGridBox.top());
    EXPECT_TRUE(skinToned(rest.pixel(centre)));
    EXPECT_TRUE(near(rest.pixel(below + QPoint(20, 20)), kClear));
    EXPECT_TRUE(near(turned.pixel(centre - QPoint(20, 0)), kClear));
    EXPECT_NE(skinToned(turned.pixel(below)), skinToned(turned.pixel(above)));

    engine->setBoneRotation(body, head, {0, 0, 0});  // the head back to its rest, whatever plays
    QImage held = frame([&] { engine->render(body); });
    EXPECT_TRUE(skinToned(held.pixel(centre)));
    engine->releaseBone(body, head);
    QImage released = frame([&] { engine->render(body); });
    EXPECT_TRUE(near(released.pixel(centre), kClear));
}

TEST_F(RenderTest, PicturesGoBehindTheModelAndTextIsCentredOverIt) {
    QImage sky(8, 8, QImage::Format_ARGB32);
    sky.fill(QColor(40, 160, 60));
    TextureId background = engine->createTexture(sky, "background1");
    QImage skin(16, 16, QImage::Format_ARGB32);
    skin.fill(kSkin);
    ObjectId face = actor("face.x", {});
    engine->setTexture(face, engine->createTexture(skin, "skin"), kAllGroups);
    FontId font = engine->createFont("dreamoutmessage", {"DejaVu Sans", 14, true});
    std::string text = "HOHOH";
    PixelSize size = engine->textSize(text, font);
    float x = kWidth / 2.0f - size.width / 2, y = 10;

    QImage p = frame([&] {
        engine->drawPicture(background, {0, 0, kWidth, kHeight}, {});
        engine->render(face);
        engine->beginText();
        engine->drawText(text, x, y, packColor({1, 1, 1, 1}), font);
        engine->endText();
    });
    EXPECT_TRUE(near(p.pixel(3, kHeight - 3), QColor(40, 160, 60), 8));  // the picture fills the view
    EXPECT_TRUE(skinToned(p.pixel(kWidth / 2, kHeight / 2)));              // the model in front of it
    // The white ink lies within the measured box and is centred within 2 pixels.
    int left = kWidth, right = -1;
    for (int yy = 0; yy < kHeight; ++yy)
        for (int xx = 0; xx < kWidth; ++xx)
            if (qRed(p.pixel(xx, yy)) > 200 && qGreen(p.pixel(xx, yy)) > 200 && qBlue(p.pixel(xx, yy)) > 200) {
                EXPECT_GE(yy, y - 1);
                EXPECT_LE(yy, y + size.height + 1);
                left = std::min(left, xx);
                right = std::max(right, xx);
            }
    ASSERT_GE(right, left);
    EXPECT_NEAR((left + right) / 2.0, kWidth / 2.0, 2.0);
}

TEST_F(RenderTest, ViewsShareOneSceneAndShowOnlyWhatTheirFrameRendered) {
    ViewportId other = engine->createPictureViewport(kWidth, kHeight, "other");
    engine->setCameraPosition(other, {0, 0, -5});
    engine->setCameraLookAt(other, {0, 0, 0});
    engine->setViewFrustum(other, 45, 100, 0.5f);
    QImage skin(16, 16, QImage::Format_ARGB32);
    skin.fill(kSkin);
    ObjectId face = actor("face.x", {});
    engine->setTexture(face, engine->createTexture(skin, "skin"), kAllGroups);
    QImage withFace = frame([&] { engine->render(face); }, other);
    QImage without = frame([] {}, view);
    QPoint centre(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(skinToned(withFace.pixel(centre)));
    EXPECT_TRUE(near(without.pixel(centre), kClear));
    engine->setPosition(face, {1.5f, 0, 0});  // to the right in the program's world
    QImage moved = frame([&] { engine->render(face); }, other);
    EXPECT_TRUE(skinToned(moved.pixel(kWidth - 60, kHeight / 2)));
    EXPECT_TRUE(near(moved.pixel(60, kHeight / 2), kClear));
}

// The whole road in a real Qt window: a lit, textured, animated model with a morph, a picture
// behind it and text, grabbed from the screen.
TEST_F(RenderTest, AQtWindowShowsTheModelTextAndBackground) {
    QWidget window;
    window.resize(320, 240);
    OgreView* area = new OgreView(*engine, &window);
    area->setGeometry(0, 0, 320, 240);
    window.show();
    for (int i = 0; i < 20; ++i) zv::waitForEvents(10);
    ViewportId shown = engine->createViewport(*area, "Zuva3D");
    engine->setCameraPosition(shown, {0, 0, -5});
    engine->setCameraLookAt(shown, {0, 0, 0});
    engine->setViewFrustum(shown, 45, 100, 0.5f);

    zvtest::GridModel model;
    model.skeleton = true;
    model.animation = true;
    ObjectId face = actor("head.x", model);
    zvtest::GridModel open = model;
    open.displace = [](zv::xfile::Vec3 p) { p.y -= p.y < 0 ? 0.3f : 0; return p; };
    zvtest::writeGrid(folder.path(), "headopen.x", open);
    ObjectId openMesh = engine->createMesh("open");
    made.push_back(openMesh);
    engine->loadModel(openMesh, "headopen.x");
    engine->beginMorphTargets(face);
    engine->addMorphTarget(face, "Face1Ahh", openMesh, false);
    engine->endMorphTargets(face);
    engine->setMorphWeight(face, "Face1Ahh", 1);
    QImage skin(16, 16, QImage::Format_ARGB32);
    skin.fill(kSkin);
    engine->setTexture(face, engine->createTexture(skin, "skin"), kAllGroups);
    engine->playAnimationRange(face, engine->addAnimationRange(face, 0, 2400, "nod"));
    engine->advanceAnimations(0.1f);
    QImage sky(8, 8, QImage::Format_ARGB32);
    sky.fill(QColor(40, 160, 60));
    TextureId background = engine->createTexture(sky, "background1");
    FontId font = engine->createFont("label", {"DejaVu Sans", 16, true});

    engine->setActiveViewport(shown);
    engine->clear(packed(kClear));
    engine->drawPicture(background, {0, 0, 320, 240}, {});
    engine->render(face);
    engine->beginText();
    engine->drawText("Zuva", 10, 10, packColor({1, 1, 1, 1}), font);
    engine->endText();
    engine->present();
    QImage screen = window.screen()->grabWindow(area->winId()).toImage();
    ASSERT_EQ(screen.width(), 320);
    EXPECT_TRUE(near(screen.pixel(315, 235), QColor(40, 160, 60), 8));
    int skinPixels = 0, white = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
            QRgb p = screen.pixel(x, y);
            if (skinToned(p)) ++skinPixels;
            if (y < 40 && qRed(p) > 220 && qGreen(p) > 220 && qBlue(p) > 220) ++white;
        }
    EXPECT_GT(skinPixels, 2000);
    EXPECT_GT(white, 20);
    engine->destroyViewport(shown);
}

}  // namespace
