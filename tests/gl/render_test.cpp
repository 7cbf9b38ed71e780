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
#include <random>

#include "3d/engine/ogre_view.h"
#include "3d/world/grass_scatter.h"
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

OgreEngine3D* stillEngine(std::string* why) {
    OgreEngine3D* engine = sharedEngine(why);
    if (engine) engine->setAnimationsFollowClock(false);
    return engine;
}

namespace {
OgreEngine3D* failedWithout(OgreEngine3D* engine, const std::string& why) {
    if (!engine) [&why] { GTEST_FAIL() << "no GL renderer: " << why; }();
    return engine;
}
}  // namespace

OgreEngine3D* sharedEngineOrFail() {
    std::string why;
    OgreEngine3D* engine = sharedEngine(&why);
    return failedWithout(engine, why);
}

OgreEngine3D* stillEngineOrFail() {
    std::string why;
    OgreEngine3D* engine = stillEngine(&why);
    return failedWithout(engine, why);
}

ViewportId cameraView(OgreEngine3D& engine, int width, int height, const std::string& name, const Vec3& eye,
                      const Vec3& at, float fieldOfView, float farPlane, float nearPlane) {
    const ViewportId view = engine.createPictureViewport(width, height, name);
    engine.setCameraPosition(view, eye);
    engine.setCameraLookAt(view, at);
    engine.setViewFrustum(view, fieldOfView, farPlane, nearPlane);
    return view;
}

void FolderScene::startScene(int width, int height, const std::string& name, const Vec3& eye, float ambient) {
    engine = stillEngineOrFail();
    if (!engine) return;
    view = cameraView(*engine, width, height, name, eye, {0, 0, 0}, 45, 100, 0.5f);
    engine->setAmbientLight({ambient, ambient, ambient, 1});
}

void FolderScene::TearDown() {
    if (!engine) return;
    engine->destroyViewport(view);
    for (ObjectId o : made) engine->destroy(o);
}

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
class RenderTest : public zvgl::FolderScene {
protected:
    void SetUp() override {
        startScene(kWidth, kHeight, "test", {0, 0, -5}, 0.3f);
        if (!engine) return;
        light = engine->createPointLight({0, 0, -5}, {1, 1, 1, 1}, 100, "light");
    }
    void TearDown() override {
        FolderScene::TearDown();
        if (engine) engine->enableLight(light, false);
    }

    ObjectId actor(const std::string& file, const zvtest::GridModel& model) {
        zvtest::writeGrid(folder.path(), file, model);
        ObjectId id = engine->createActor(file);
        EXPECT_TRUE(engine->loadModel(id, folder.file(file)));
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

    LightId light = 0;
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
    engine->loadModel(openMesh, folder.file("open.x"));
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

// A body bound to the skeleton is posed after its skeleton actor in every frame: the bone the
// skeleton actor holds by hand stays held (the room's companion turns her head this way).
TEST_F(RenderTest, AHandTurnedBoneHoldsWhileAFollowerOfTheSkeletonIsDrawn) {
    zvtest::GridModel model;
    model.skeleton = true;
    model.animation = true;
    ObjectId skeleton = actor("skeleton.x", model);
    zvtest::GridModel small = model;
    small.animation = false;
    small.size = 0.5f;
    ObjectId follower = actor("follower.x", small);  // built alone first, as the room's bodies are
    engine->bindToSkeleton(follower, skeleton);
    QImage skin(16, 16, QImage::Format_ARGB32);
    skin.fill(kSkin);
    TextureId skinTexture = engine->createTexture(skin, "skin");
    engine->setTexture(skeleton, skinTexture, kAllGroups);
    engine->setTexture(follower, skinTexture, kAllGroups);
    engine->setAnimationLooping(skeleton, false);
    engine->playAnimationRange(skeleton, engine->addAnimationRange(skeleton, 0, 4800, "turn"));
    engine->advanceAnimations(1.0f);  // the quarter turn takes the square off the middle
    QPoint centre(kWidth / 2, kHeight / 2);
    auto draw = [&] {
        engine->render(skeleton);
        engine->render(follower);
    };
    ASSERT_TRUE(near(frame(draw).pixel(centre), kClear));

    int head = engine->boneIndex(skeleton, "Head");
    engine->setBoneRotation(skeleton, head, {0, 0, 0});
    EXPECT_TRUE(skinToned(frame(draw).pixel(centre)));
    EXPECT_TRUE(skinToned(frame([&] { engine->render(follower); }).pixel(centre)));
    engine->releaseBone(skeleton, head);
    EXPECT_TRUE(near(frame(draw).pixel(centre), kClear));
}

// Two see-through squares, the nearer one first: the one rendered last lies on top, whatever
// their distance, and neither hides the other (blended pixels write no depth).
TEST_F(RenderTest, SeeThroughObjectsBlendInTheFramesOrderAndHideNothing) {
    ObjectId nearRed = actor("near.x", {});
    ObjectId farBlue = actor("far.x", {});
    engine->setPosition(nearRed, {0, 0, -1});
    QImage red(16, 16, QImage::Format_ARGB32), blue(16, 16, QImage::Format_ARGB32);
    red.fill(QColor(230, 20, 20, 128));
    blue.fill(QColor(20, 20, 230, 128));
    engine->setTexture(nearRed, engine->createTexture(red, "red"), kAllGroups);
    engine->setTexture(farBlue, engine->createTexture(blue, "blue"), kAllGroups);
    for (ObjectId id : {nearRed, farBlue}) engine->setAlphaBlending(id, true, kAllGroups);
    QPoint centre(kWidth / 2, kHeight / 2);

    QRgb blueLast = frame([&] {
                        engine->render(nearRed);
                        engine->render(farBlue);
                    }).pixel(centre);
    QRgb redLast = frame([&] {
                       engine->render(farBlue);
                       engine->render(nearRed);
                   }).pixel(centre);
    EXPECT_GT(qBlue(blueLast), qRed(blueLast) + 20) << std::hex << blueLast;
    EXPECT_GT(qRed(blueLast), kClear.red() + 20) << std::hex << blueLast;  // the red one shows through
    EXPECT_GT(qRed(redLast), qBlue(redLast) + 20) << std::hex << redLast;
}

// A nearly clear veil in front, drawn before a skin square behind it (both blended, as hair
// before a body would be): the veil's pixels that pass the alpha test hide the skin only while
// they write depth; the pixels the test rejects hide nothing.
TEST_F(RenderTest, AnAlphaTestedVeilHidesWhatIsDrawnLaterOnlyWhileItWritesDepth) {
    struct Case {
        int veilAlpha;
        bool writesDepth;
        bool skinShows;
    };
    const Case cases[] = {{10, true, false}, {10, false, true}, {0, true, true}};
    QImage skin(16, 16, QImage::Format_ARGB32);
    skin.fill(kSkin);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "veil alpha " << c.veilAlpha << ", writes depth " << c.writesDepth);
        ObjectId veil = actor("veil" + std::to_string(n) + ".x", {});
        ObjectId body = actor("body" + std::to_string(n++) + ".x", {});
        engine->setPosition(veil, {0, 0, -1});
        QImage clear(16, 16, QImage::Format_ARGB32);
        clear.fill(QColor(255, 255, 255, c.veilAlpha));
        engine->setTexture(veil, engine->createTexture(clear, "veil"), kAllGroups);
        engine->setTexture(body, engine->createTexture(skin, "skin"), kAllGroups);
        engine->setAlphaTest(veil, true, 1, kAllGroups, c.writesDepth);
        engine->setAlphaTest(body, true, 1, kAllGroups);
        for (ObjectId id : {veil, body}) engine->setAlphaBlending(id, true, kAllGroups);
        QImage p = frame([&] {
            engine->render(veil);
            engine->render(body);
        });
        QRgb centre = p.pixel(kWidth / 2, kHeight / 2);
        EXPECT_EQ(skinToned(centre), c.skinShows) << std::hex << centre;
    }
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

// Text stands where the frame puts it in the picture, in any corner, whatever the camera's lens
// and direction: a narrow lens once dropped text that stood far from the picture's middle.
TEST_F(RenderTest, TextShowsInEveryCornerWhateverTheLensAndTheDirection) {
    const FontId font = engine->createFont("corner", {"DejaVu Sans", 14, true});
    const std::string text = "HOH";
    const PixelSize size = engine->textSize(text, font);
    const float right = kWidth - size.width - 2, bottom = kHeight - size.height - 2;
    struct Lens {
        const char* name;
        float fieldOfView;
        Vec3 lookAt;  // the camera stands at (0, 0, -5)
    };
    const Lens lenses[] = {{"wide, ahead", 45, {0, 0, 0}},
                           {"narrow, ahead", 10, {0, 0, 0}},
                           {"narrow, to the side", 10, {5, 0, -5}},
                           {"narrow, steeply down", 10, {0, -10, -4}}};
    const QPointF corners[] = {{2, 2}, {right, 2}, {2, bottom}, {right, bottom}};
    for (const Lens& lens : lenses) {
        engine->setCameraLookAt(view, lens.lookAt);
        engine->setViewFrustum(view, lens.fieldOfView, 100, 0.5f);
        for (const QPointF& at : corners) {
            const QImage p = frame([&] {
                engine->beginText();
                engine->drawText(text, static_cast<float>(at.x()), static_cast<float>(at.y()), packColor({1, 1, 1, 1}), font);
                engine->endText();
            });
            int white = 0;
            const QRect box(at.toPoint(), QSize(static_cast<int>(size.width), static_cast<int>(size.height)));
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    white += qRed(p.pixel(x, y)) > 200 && qGreen(p.pixel(x, y)) > 200 && qBlue(p.pixel(x, y)) > 200;
            EXPECT_GT(white, 30) << lens.name << ", text at " << at.x() << ", " << at.y();
        }
    }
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

// The whole path in a real Qt window: a lit, textured, animated model with a morph, a picture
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
    engine->loadModel(openMesh, folder.file("headopen.x"));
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

namespace {

// Each drawing area counts the frames the engine put on the screen in it and signals each, so a
// wait for a view to have drawn counts frames instead of waiting on the clock: a frame presented
// into one area counts there only, a frame begun and never presented counts nowhere, and one that
// would show the picture on the screen again is not put there.
TEST_F(RenderTest, EachDrawingAreaCountsAndSignalsTheFramesPresentedIntoIt) {
    QWidget window;
    window.resize(320, 120);
    OgreView* left = new OgreView(*engine, &window);
    OgreView* right = new OgreView(*engine, &window);
    left->setGeometry(0, 0, 160, 120);
    right->setGeometry(160, 0, 160, 120);
    window.show();
    for (int i = 0; i < 20; ++i) zv::waitForEvents(10);
    const ViewportId leftView = engine->createViewport(*left, "left");
    const ViewportId rightView = engine->createViewport(*right, "right");
    int leftSignals = 0;
    QObject::connect(left, &OgreView::frameShown, [&] { ++leftSignals; });

    const QColor firstClear(kClear), otherClear(10, 20, 30);
    for (auto [shown, clear] : {std::pair{leftView, firstClear}, std::pair{leftView, otherClear},
                                std::pair{leftView, otherClear}, std::pair{rightView, firstClear}}) {
        engine->setActiveViewport(shown);
        engine->clear(packed(clear));
        engine->present();
    }
    engine->setActiveViewport(rightView);
    engine->clear(packed(kClear));

    EXPECT_EQ(left->framesPresented(), 2u);
    EXPECT_EQ(leftSignals, 2);
    EXPECT_EQ(right->framesPresented(), 1u);
    // Asked for its picture again (uncovered), the area is drawn again though nothing changed.
    left->update();
    zv::waitForEvents(10);
    engine->setActiveViewport(leftView);
    engine->clear(packed(otherClear));
    engine->present();
    EXPECT_EQ(left->framesPresented(), 3u);
    engine->destroyViewport(leftView);
    engine->destroyViewport(rightView);
}

// Every view, drawn into a window or into a picture, starts each frame by clearing its colour and
// its depth with the stencil: the software renderer clears a whole depth-stencil buffer as a
// block, but depth alone pixel by pixel, which cost a tenth of a room's frame.
TEST_F(RenderTest, EveryViewClearsItsDepthWithTheStencilEachFrame) {
    QWidget window;
    window.resize(160, 120);
    OgreView* area = new OgreView(*engine, &window);
    area->setGeometry(0, 0, 160, 120);
    window.show();
    for (int i = 0; i < 20; ++i) zv::waitForEvents(10);
    const ViewportId shown = engine->createViewport(*area, "window");
    const ViewportId picture = engine->createPictureViewport(64, 48, "picture");
    const unsigned whole = OgreEngine3D::kColourBuffer | OgreEngine3D::kDepthBuffer | OgreEngine3D::kStencilBuffer;
    ASSERT_GE(engine->viewports().size(), 3u);
    for (const auto& [id, state] : engine->viewports())
        EXPECT_EQ(engine->buffersClearedEachFrame(id), whole) << state.name;
    engine->destroyViewport(shown);
    engine->destroyViewport(picture);
}

// A garment built against the body's skeleton keeps morph targets of its own: its weight moves
// the garment, and the body's target of the same index stays where it is.
TEST_F(RenderTest, AGarmentsMorphChangesTheGarmentAndNotTheBody) {
    zvtest::GridModel bodyModel;
    bodyModel.skeleton = true;
    ObjectId body = actor("body.x", bodyModel);
    zvtest::GridModel bodyBulge = bodyModel;
    bodyBulge.displace = [](zv::xfile::Vec3 p) {
        if (p.y < 0) p.y -= 0.4f;
        return p;
    };
    zvtest::writeGrid(folder.path(), "bodybulge.x", bodyBulge);
    ObjectId bulge = engine->createMesh("bulge");
    made.push_back(bulge);
    engine->loadModel(bulge, folder.file("bodybulge.x"));
    engine->beginMorphTargets(body);
    engine->addMorphTarget(body, "Bulge", bulge, false);
    engine->endMorphTargets(body);

    zvtest::GridModel skirtModel;
    skirtModel.skeleton = true;
    skirtModel.size = 1;
    skirtModel.displace = [](zv::xfile::Vec3 p) {
        p.z -= 0.05f;
        return p;
    };
    ObjectId skirt = actor("skirt.x", skirtModel);
    zvtest::GridModel flared = skirtModel;
    flared.displace = [](zv::xfile::Vec3 p) {
        p.z -= 0.05f;
        if (p.y < 0) p.y -= 0.3f;
        return p;
    };
    zvtest::writeGrid(folder.path(), "skirtflare.x", flared);
    ObjectId flare = engine->createMesh("flare");
    made.push_back(flare);
    engine->loadModel(flare, folder.file("skirtflare.x"));
    engine->bindToSkeleton(skirt, body);
    engine->beginMorphTargets(skirt);
    engine->addMorphTarget(skirt, "Flare", flare, false);
    engine->endMorphTargets(skirt);

    QImage skin(16, 16, QImage::Format_ARGB32);
    skin.fill(kSkin);
    engine->setTexture(body, engine->createTexture(skin, "skin"), kAllGroups);
    QImage cloth(16, 16, QImage::Format_ARGB32);
    cloth.fill(QColor(40, 60, 200));
    engine->setTexture(skirt, engine->createTexture(cloth, "cloth"), kAllGroups);
    auto draw = [&] {
        engine->render(body);
        engine->render(skirt);
    };
    QImage plain = frame(draw);
    engine->setMorphWeight(skirt, "Flare", 1);
    QImage flaredPicture = frame(draw);

    // The skirt spans x -0.5..0.5 and y -0.5..0.5 (46 pixels a unit about the centre); its lower
    // half reaches 0.3 further down. The body's own target would move its lower edge at y -1.
    QRect skirtRegion(kWidth / 2 - 26, kHeight / 2 - 2, 52, 44);
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (near(plain.pixel(x, y), QColor(flaredPicture.pixel(x, y)), 2)) continue;
            (skirtRegion.contains(x, y) ? changedInside : changedOutside)++;
        }
    EXPECT_GT(changedInside, 100);
    EXPECT_EQ(changedOutside, 0);
    EXPECT_FLOAT_EQ(engine->morphWeight(body, "Bulge"), 0);

    // The body's own target still works, and moves its lower edge.
    engine->setMorphWeight(body, "Bulge", 1);
    QImage bulged = frame(draw);
    EXPECT_TRUE(near(flaredPicture.pixel(kWidth / 2, kGridBox.bottom() + 10), kClear));
    EXPECT_TRUE(skinToned(bulged.pixel(kWidth / 2 - 35, kGridBox.bottom() + 10)));
}

QImage filled(int width, int height, const std::function<QColor(int, int)>& colourAt) {
    QImage p(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.setPixelColor(x, y, colourAt(x, y));
    return p;
}

// The first row (from the top) of a column that is not the clear colour; the height when none.
int topOfColumn(const QImage& p, int x) {
    for (int y = 0; y < p.height(); ++y)
        if (!near(p.pixel(x, y), kClear, 12)) return y;
    return p.height();
}

class LandscapeRenderTest : public RenderTest {
protected:
    // One chunk, 256 units a side centred on the origin, heights half the grey level.
    ObjectId landscape(const QImage& heights, const QImage& colours) {
        heights.save(QString::fromStdString(folder.file("height.bmp")));
        ObjectId land = engine->createLandscape("land1");
        made.push_back(land);
        EXPECT_TRUE(engine->generateLandscape(land, folder.file("height.bmp"), 1));
        engine->setScale(land, {1, 0.5f, 1});
        engine->setPosition(land, {-128, 0, -128});
        engine->setTexture(land, engine->createTexture(colours, "landscapecolor1"), kAllGroups);
        engine->setViewFrustum(view, 60, 5000, 1);
        return land;
    }
};

TEST_F(LandscapeRenderTest, AHeightMapsBrightPartStandsHigherAndTheColourMapLiesAsItsRowsSay) {
    // White on the first rows (least z), black on the rest; green all over.
    QImage heights = filled(64, 64, [](int, int y) { return y < 32 ? Qt::white : Qt::black; });
    ObjectId land = landscape(heights, filled(8, 8, [](int, int) { return QColor(60, 200, 60); }));
    EXPECT_NEAR(engine->landscapeHeight(land, 0, -100), 127.5f, 0.5f);
    EXPECT_NEAR(engine->landscapeHeight(land, 0, 100), 0, 0.5f);

    // From the side (least x), looking along +x: the least z is on the right of the picture.
    engine->setCameraPosition(view, {-300, 150, 0});
    engine->setCameraLookAt(view, {0, 40, 0});
    QImage side = frame([&] { engine->render(land); });
    int right = topOfColumn(side, kWidth * 3 / 4), left = topOfColumn(side, kWidth / 4);
    EXPECT_LT(right + 15, left) << "right " << right << " left " << left;
    QRgb ground = side.pixel(kWidth * 3 / 4, std::min(right + 10, kHeight - 1));
    EXPECT_GT(qGreen(ground), qRed(ground) + 10) << std::hex << ground;
    EXPECT_GT(qGreen(ground), qBlue(ground) + 10) << std::hex << ground;

    // From above the near edge: the colour map's first rows (red) lie near, its last (blue) far.
    QImage flat = filled(16, 16, [](int, int) { return QColor(0, 0, 0); });
    flat.save(QString::fromStdString(folder.file("flat.bmp")));
    ASSERT_TRUE(engine->generateLandscape(land, folder.file("flat.bmp"), 1));
    engine->setTexture(land, engine->createTexture(filled(16, 16, [](int, int y) {
        return y < 8 ? QColor(220, 30, 30) : QColor(30, 30, 220); }), "landscapecolor1"), kAllGroups);
    engine->setCameraPosition(view, {0, 250, -250});
    engine->setCameraLookAt(view, {0, 0, 0});
    QImage above = frame([&] { engine->render(land); });
    QRgb nearPart = above.pixel(kWidth / 2, 145), farPart = above.pixel(kWidth / 2, 70);
    EXPECT_GT(qRed(nearPart), qBlue(nearPart) + 30) << std::hex << nearPart;
    EXPECT_GT(qBlue(farPart), qRed(farPart) + 30) << std::hex << farPart;

    QImage none = frame([] {});  // not rendered in this frame: not shown
    EXPECT_TRUE(near(none.pixel(kWidth / 2, 145), kClear));
}

TEST_F(LandscapeRenderTest, AGroundOfManyTilesIsOneDrawCallAndShowsEveryTileAtEveryDistance) {
    // 257 samples a side: 64 tiles, rolling, so near and far tiles take different steps.
    QImage heights = filled(256, 256, [](int x, int y) {
        const int grey = 128 + static_cast<int>(60 * std::sin(x / 9.0) * std::cos(y / 13.0));
        return QColor(grey, grey, grey);
    });
    ObjectId land = landscape(heights, filled(8, 8, [](int, int) { return QColor(60, 200, 60); }));
    auto clearPixels = [](const QImage& p) {
        int clear = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) clear += near(p.pixel(x, y), kClear) ? 1 : 0;
        return clear;
    };
    // Looking down from high over the middle, then over a corner across the landscape: tiles at
    // other steps, each time the whole view ground and one draw call.
    const std::vector<std::pair<Vec3, Vec3>> cameras{{{0, 180, 0}, {0, 0, 1}}, {{-30, 170, -30}, {0, 0, 0}}};
    for (const auto& [position, target] : cameras) {
        engine->setCameraPosition(view, position);
        engine->setCameraLookAt(view, target);
        QImage above = frame([&] { engine->render(land); });
        EXPECT_EQ(clearPixels(above), 0) << position.x << "," << position.y;
        EXPECT_EQ(engine->drawCallsLastFrame(view), 1u) << position.x << "," << position.y;
    }
}

TEST_F(RenderTest, AMiniMeshShowsItsSwitchedOnCopiesOnly) {
    QImage leaf(16, 16, QImage::Format_ARGB32);
    leaf.fill(QColor(40, 200, 40));
    zvtest::GridModel bladeModel;
    bladeModel.size = 0.5f;
    ObjectId blade = engine->createMesh("GrassMesh1");
    made.push_back(blade);
    zvtest::writeGrid(folder.path(), "grass1.x", bladeModel);
    ASSERT_TRUE(engine->loadModel(blade, folder.file("grass1.x")));
    engine->setTexture(blade, engine->createTexture(leaf, "grass"), kAllGroups);
    engine->setScale(blade, {2, 2, 2});
    ObjectId grass = engine->createMiniMesh(3, "grass1");
    made.push_back(grass);
    engine->setMiniMeshModel(grass, blade);
    EXPECT_EQ(engine->miniMeshSlotCount(grass), 3);
    engine->setMiniMeshPosition(grass, 0, {-1.2f, 0, 0});
    engine->enableMiniMeshSlot(grass, 0, true);
    engine->setMiniMeshPosition(grass, 1, {1.2f, 0, 0});  // placed but off
    engine->setMiniMeshPosition(grass, 2, {0, 0, 0});
    engine->setMiniMeshScale(grass, 2, {1, 0.5f, 1});
    engine->enableMiniMeshSlot(grass, 2, true);

    auto green = [](QRgb p) { return qGreen(p) > 80 && qGreen(p) > qRed(p) + 30 && qGreen(p) > qBlue(p) + 30; };
    QImage p = frame([&] { engine->render(grass); });
    // 46 pixels a unit: the left copy at x -1.2 is a square of 46 pixels, the right one is off,
    // the middle one half as high.
    EXPECT_TRUE(green(p.pixel(kWidth / 2 - 55, kHeight / 2)));
    EXPECT_TRUE(near(p.pixel(kWidth / 2 + 55, kHeight / 2), kClear));
    EXPECT_TRUE(green(p.pixel(kWidth / 2, kHeight / 2 + 8)));
    EXPECT_TRUE(near(p.pixel(kWidth / 2, kHeight / 2 + 18), kClear));
    EXPECT_TRUE(green(p.pixel(kWidth / 2 - 55, kHeight / 2 + 18)));

    engine->enableMiniMeshSlot(grass, 0, false);  // an edit shows at the next frame
    QImage after = frame([&] { engine->render(grass); });
    EXPECT_TRUE(near(after.pixel(kWidth / 2 - 55, kHeight / 2), kClear));
    QImage none = frame([] {});
    EXPECT_TRUE(near(none.pixel(kWidth / 2, kHeight / 2 + 8), kClear));
}

TEST_F(RenderTest, ALineShowsItsColourBetweenItsEnds) {
    PackedColor red = packColor({1, 0, 0, 1});
    QImage p = frame([&] { engine->drawLine({-1, 0, 0}, {1, 0, 0}, red, red); });
    int reddish = 0;
    for (int x = kWidth / 2 - 40; x <= kWidth / 2 + 40; ++x)
        for (int y = kHeight / 2 - 2; y <= kHeight / 2 + 2; ++y) {
            QRgb c = p.pixel(x, y);
            if (qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 90) {
                ++reddish;
                break;
            }
        }
    EXPECT_GT(reddish, 75);  // the line covers the columns between its ends
    EXPECT_TRUE(near(p.pixel(kWidth / 2 + 60, kHeight / 2), kClear));
    EXPECT_TRUE(near(p.pixel(kWidth / 2, kHeight / 2 - 20), kClear));
    QImage next = frame([] {});  // lines last one frame
    EXPECT_TRUE(near(next.pixel(kWidth / 2, kHeight / 2), kClear));
}

}  // namespace

namespace {

// A follower stands in the frame of the actor whose skeleton it follows: moving the skeleton
// actor moves it, and its own position is an offset inside that frame.
TEST_F(RenderTest, AFollowerStandsWhereItsSkeletonActorStands) {
    zvtest::GridModel model;
    model.skeleton = true;
    ObjectId skeleton = actor("skeleton.x", model);
    zvtest::GridModel small = model;
    small.size = 0.5f;
    ObjectId hat = actor("hat.x", small);
    engine->bindToSkeleton(hat, skeleton);
    QImage skin(16, 16, QImage::Format_ARGB32);
    skin.fill(kSkin);
    engine->setTexture(hat, engine->createTexture(skin, "skin"), kAllGroups);
    engine->setPosition(skeleton, {1.5f, 0, 0});  // to the right
    engine->setPosition(hat, {0, 0.5f, 0});       // and up inside its frame
    QImage p = frame([&] { engine->render(hat); });
    QPoint expected(kWidth / 2 + 69, kHeight / 2 - 23);  // 46 pixels a unit
    EXPECT_TRUE(skinToned(p.pixel(expected))) << std::hex << p.pixel(expected);
    EXPECT_TRUE(near(p.pixel(kWidth / 2, kHeight / 2), kClear));
    EXPECT_EQ(engine->position(hat), (Vec3{0, 0.5f, 0}));  // its own offset
}

}  // namespace

namespace {

// The world builder's scatter into a mini-mesh: blades only over the placement picture's bright
// half (the least x), none over its dark half.
TEST_F(RenderTest, GrassGrowsOnlyWhereThePlacementPictureIsBright) {
    QImage placement(zv::world::kGrassGrid, zv::world::kGrassGrid, QImage::Format_RGB32);
    placement.fill(Qt::black);
    for (int y = 0; y < placement.height(); ++y)
        for (int x = 0; x < placement.width() / 2; ++x) placement.setPixel(x, y, qRgb(255, 255, 255));
    TextureId place = engine->createTexture(placement, "grassplace");
    zvtest::GridModel bladeModel;
    bladeModel.cells = 1;
    bladeModel.size = 6;
    zvtest::writeGrid(folder.path(), "grass1.x", bladeModel);
    ObjectId blade = engine->createMesh("GrassMesh1");
    made.push_back(blade);
    ASSERT_TRUE(engine->loadModel(blade, folder.file("grass1.x")));
    QImage leaf(16, 16, QImage::Format_ARGB32);
    leaf.fill(QColor(40, 200, 40));
    engine->setTexture(blade, engine->createTexture(leaf, "grass"), kAllGroups);
    ObjectId grass = engine->createMiniMesh(3000, "grass1");
    made.push_back(grass);
    engine->setMiniMeshModel(grass, blade);
    auto seeded = std::make_shared<std::mt19937>(5);
    std::vector<zv::world::GrassBlade> blades = zv::world::scatterGrass(
        3000, {-128, -128, 128},
        [&](int column, int row) { return zv::world::placementLevel(engine->texturePixel(place, column, row)); },
        [seeded] { return std::uniform_real_distribution<double>(0, 1)(*seeded); });
    ASSERT_GT(blades.size(), 2900u);
    for (size_t i = 0; i < blades.size(); ++i) {
        int slot = static_cast<int>(i);
        engine->enableMiniMeshSlot(grass, slot, true);
        engine->setMiniMeshPosition(grass, slot, {blades[i].x, 0, blades[i].z});
        engine->setMiniMeshScale(grass, slot, {1, blades[i].heightScale, 1});
        engine->setMiniMeshRotation(grass, slot, {0, blades[i].turn, 0});
    }
    engine->setViewFrustum(view, 60, 5000, 1);
    engine->setCameraPosition(view, {0, 250, -250});
    engine->setCameraLookAt(view, {0, 0, 0});
    engine->setAmbientLight({1, 1, 1, 1});
    QImage p = frame([&] { engine->render(grass); });
    engine->setAmbientLight({0.3f, 0.3f, 0.3f, 1});
    int left = 0, right = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            QRgb c = p.pixel(x, y);
            if (qGreen(c) < qRed(c) + 40 || qGreen(c) < qBlue(c) + 40) continue;
            if (x < kWidth / 2 - 8) ++left;
            if (x > kWidth / 2 + 8) ++right;
        }
    EXPECT_GT(left, 500);
    EXPECT_EQ(right, 0);
}

}  // namespace
