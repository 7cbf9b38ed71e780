// The engine after its shut-down: what the program made over it (the talking head, the room and
// its avatars, the views' windows) may still call it as the program ends, from a destructor or a
// timer that fires at quit. Every call then does nothing, and none reaches what OGRE has released.
#include <gtest/gtest.h>

#include <malloc.h>

#include <QImage>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "3d/engine/ogre_engine.h"
#include "3d/engine/ogre_view.h"
#include "3d/engine/prepared_files.h"
#include "model_fixtures.h"
#include "platform/host_services.h"

namespace {

using namespace zv::three_d;

// What a scene made before the shut-down holds.
struct Made {
    ViewportId picture = 0;
    ViewportId window = 0;
    ObjectId actor = 0;
    ObjectId target = 0;
    ObjectId follower = 0;
    ObjectId landscape = 0;
    ObjectId copies = 0;
    TextureId texture = 0;
    MaterialId material = 0;
    LightId light = 0;
    FontId font = 0;
    std::string modelFile;
};

// One frame of every kind of thing the engine draws into `view`.
void drawFrame(OgreEngine3D& engine, ViewportId view, const Made& m) {
    engine.setActiveViewport(view);
    engine.clear(0x203040);
    engine.drawPicture(m.texture, {0, 0, 16, 16}, {});
    for (ObjectId object : {m.actor, m.follower, m.landscape, m.copies}) engine.render(object);
    engine.drawLine({0, 0, 0}, {1, 1, 1}, -1, -1);
    engine.beginText();
    engine.drawText("Hi", 2, 2, -1, m.font);
    engine.endText();
    engine.present();
}

// Makes the scene: a skinned, animated actor with a morph target and a follower, a landscape,
// copies of a mesh, a texture, a material, a light, a font, a picture viewport and one in a window.
Made makeScene(OgreEngine3D& engine, const zvtest::TempFolder& folder, OgreView& area) {
    Made m;
    m.modelFile = folder.file("head.x");
    zvtest::GridModel model;
    model.skeleton = true;
    model.animation = true;
    zvtest::writeGrid(folder.path(), "head.x", model);
    zvtest::GridModel open = model;
    open.displace = [](zv::xfile::Vec3 p) { p.y -= 0.3f; return p; };
    zvtest::writeGrid(folder.path(), "open.x", open);
    QImage ground(9, 9, QImage::Format_RGB32);
    ground.fill(qRgb(90, 90, 90));
    ground.save(QString::fromStdString(folder.file("height.bmp")));

    m.picture = engine.createPictureViewport(64, 48, "picture");
    m.window = engine.createViewport(area, "window");
    for (ViewportId view : {m.picture, m.window}) {
        engine.setCameraPosition(view, {0, 0, -5});
        engine.setCameraLookAt(view, {0, 0, 0});
    }
    m.actor = engine.createActor("head");
    engine.loadModel(m.actor, folder.file("head.x"));
    m.target = engine.createMesh("open");
    engine.loadModel(m.target, folder.file("open.x"));
    engine.beginMorphTargets(m.actor);
    engine.addMorphTarget(m.actor, "open", m.target, false);
    engine.endMorphTargets(m.actor);
    engine.playAnimationRange(m.actor, engine.addAnimationRange(m.actor, 0, 4800, "turn"));
    m.follower = engine.createActor("hair");
    engine.loadModel(m.follower, folder.file("head.x"));
    engine.bindToSkeleton(m.follower, m.actor);
    m.landscape = engine.createLandscape("ground");
    engine.generateLandscape(m.landscape, folder.file("height.bmp"), 1);
    m.copies = engine.createMiniMesh(3, "copies");
    engine.setMiniMeshModel(m.copies, m.target);
    engine.enableMiniMeshSlot(m.copies, 1, true);
    QImage skin(8, 8, QImage::Format_ARGB32);
    skin.fill(qRgb(220, 180, 160));
    m.texture = engine.createTexture(skin, "skin");
    engine.setTexture(m.actor, m.texture, kAllGroups);
    engine.setTexture(m.landscape, m.texture, kAllGroups);
    m.material = engine.createColoredMaterial({1, 1, 1, 1}, "white");
    engine.setMaterial(m.follower, m.material, kAllGroups);
    m.light = engine.createPointLight({0, 2, -2}, {1, 1, 1, 1}, 50, "light");
    m.font = engine.createFont("font", {"DejaVu Sans", 10, false, false, false});
    return m;
}

// Every kind of call the engine takes, on what was made before the shut-down, by name.
struct Call {
    const char* name;
    std::function<void(OgreEngine3D&, const Made&)> call;
};

const std::vector<Call>& everyCall() {
    static const std::vector<Call> calls = {
        {"frames into both viewports",
         [](OgreEngine3D& e, const Made& m) {
             drawFrame(e, m.picture, m);
             drawFrame(e, m.window, m);
         }},
        {"the picture read back", [](OgreEngine3D& e, const Made& m) { e.readPicture(m.picture); }},
        {"a window resized", [](OgreEngine3D& e, const Made& m) { e.hostResized(m.window); }},
        {"cameras",
         [](OgreEngine3D& e, const Made& m) {
             e.setCameraPosition(m.window, {1, 1, -4});
             e.setCameraLookAt(m.window, {0, 0, 0});
             e.setCameraRotation(m.window, {0, 10, 0});
             e.setViewFrustum(m.window, 50, 200, 0.1f);
             e.moveCameraRelative(m.window, 1, 0, 0);
             e.setAutoResize(m.window, true);
         }},
        {"objects moved",
         [](OgreEngine3D& e, const Made& m) {
             e.setPosition(m.actor, {1, 0, 0});
             e.setRotation(m.actor, {0, 30, 0});
             e.setScale(m.actor, {2, 2, 2});
             e.lookAt(m.follower, {0, 0, 1});
             e.boundingBox(m.actor);
         }},
        {"looks",
         [](OgreEngine3D& e, const Made& m) {
             e.setTexture(m.actor, m.texture, kAllGroups);
             e.setMaterial(m.actor, m.material, kAllGroups);
             e.setAlphaTest(m.actor, true, 128, kAllGroups);
             e.setAlphaBlending(m.follower, true, kAllGroups);
         }},
        {"materials",
         [](OgreEngine3D& e, const Made& m) {
             e.setAmbient(m.material, {0.5f, 0.5f, 0.5f, 1});
             e.setDiffuse(m.material, {0.5f, 0.5f, 0.5f, 1});
             e.setSpecular(m.material, {0.5f, 0.5f, 0.5f, 1});
             e.setEmissive(m.material, {0.5f, 0.5f, 0.5f, 1});
             e.setPower(m.material, 3);
             e.setOpacity(m.material, 0.5f);
         }},
        {"morphs and bones",
         [](OgreEngine3D& e, const Made& m) {
             e.setMorphWeight(m.actor, "open", 1);
             e.setMorphWeight(m.actor, 0, 0.5f);
             e.setBoneRotation(m.actor, 1, {0, 0, 20});
             e.bonePosition(m.follower, 1);
             e.boneRotation(m.actor, 1);
             e.releaseBone(m.actor, 1);
         }},
        {"animations",
         [](OgreEngine3D& e, const Made& m) {
             e.blendToAnimationRange(m.actor, e.addAnimationRange(m.actor, 0, 2400, "half"), 0.5f);
             e.setAnimationSpeed(m.actor, 2);
             e.advanceAnimations(0.1f);
         }},
        {"a skeleton bound again", [](OgreEngine3D& e, const Made& m) { e.bindToSkeleton(m.follower, m.actor); }},
        {"morph targets made again",
         [](OgreEngine3D& e, const Made& m) {
             e.beginMorphTargets(m.actor);
             e.addMorphTarget(m.actor, "open", m.target, false);
             e.endMorphTargets(m.actor);
         }},
        {"a model loaded again", [](OgreEngine3D& e, const Made& m) { e.loadModel(m.actor, m.modelFile); }},
        {"copies and ground",
         [](OgreEngine3D& e, const Made& m) {
             e.setMiniMeshPosition(m.copies, 1, {1, 0, 1});
             e.landscapeHeight(m.landscape, 1, 1);
         }},
        {"textures",
         [](OgreEngine3D& e, const Made& m) {
             e.limitMipLevels(m.texture, 1);
             e.texturePixel(m.texture, 0, 0);
             e.combineColorAndAlpha(m.texture, m.texture, "combined");
         }},
        {"lights",
         [](OgreEngine3D& e, const Made& m) {
             e.setLightPosition(m.light, {0, 1, 0});
             e.enableLight(m.light, false);
             e.setAmbientLight({0.3f, 0.3f, 0.3f, 1});
         }},
        {"text measured", [](OgreEngine3D& e, const Made& m) { e.textSize("Hi", m.font); }},
        {"textures made ahead",
         [](OgreEngine3D& e, const Made&) {
             static PreparedFiles files;
             e.makeTexturesAhead(files);
         }},
        {"everything made anew",
         [](OgreEngine3D& e, const Made& m) {
             QImage picture(4, 4, QImage::Format_ARGB32);
             picture.fill(Qt::red);
             const ObjectId mesh = e.createMesh("late");
             e.loadModel(mesh, m.modelFile);
             e.setMaterial(mesh, e.createMaterial("late"), kAllGroups);
             e.setTexture(mesh, e.createTexture(picture, "late"), kAllGroups);
             e.createPointLight({0, 0, 0}, {1, 1, 1, 1}, 5, "late");
             const ViewportId view = e.createPictureViewport(8, 8, "late");
             e.setActiveViewport(view);
             e.clear(0);
             e.render(mesh);
             e.present();
             e.destroyViewport(view);
         }},
        {"everything taken down",
         [](OgreEngine3D& e, const Made& m) {
             e.deleteFont(m.font);
             e.deleteTexture(m.texture);
             for (ObjectId object : {m.copies, m.landscape, m.follower, m.target, m.actor}) e.destroy(object);
             e.destroyViewport(m.window);
             e.destroyViewport(m.picture);
         }},
        {"a second shut-down", [](OgreEngine3D& e, const Made&) { e.shutDown(); }},
    };
    return calls;
}

// Makes the scene, draws it, shuts the engine down and makes every call; 0 when all went through.
// Memory freed from here on is filled with a pattern, so a call that reaches what OGRE released
// reads the pattern and falls over at once rather than by chance.
int callEverythingAfterShutDown() {
    std::string why;
    std::unique_ptr<OgreEngine3D> engine = OgreEngine3D::create(why);
    if (!engine) {
        std::fprintf(stderr, "no GL renderer: %s\n", why.c_str());
        return 2;
    }
    engine->setAnimationsFollowClock(false);
    mallopt(M_PERTURB, 0xA5);
    zvtest::TempFolder folder;
    QWidget window;
    window.resize(96, 64);
    auto* area = new OgreView(*engine, &window);
    area->setGeometry(0, 0, 96, 64);
    window.show();
    for (int i = 0; i < 20; ++i) zv::waitForEvents(10);
    const Made made = makeScene(*engine, folder, *area);
    drawFrame(*engine, made.picture, made);
    drawFrame(*engine, made.window, made);

    engine->shutDown();
    for (const Call& c : everyCall()) {
        std::fprintf(stderr, "after the shut-down: %s\n", c.name);
        c.call(*engine, made);
    }
    // The view's window goes after its engine was shut down, as the windows go at the program's end.
    delete area;
    engine.reset();
    std::fflush(nullptr);
    return 0;
}

}  // namespace

TEST(EngineAfterShutDown, EveryCallDoesNothingAndReachesNothingReleased) {
    // In a process of its own, started afresh: a process has one OGRE root, and the other checks'
    // engine stays up.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(callEverythingAfterShutDown()), ::testing::ExitedWithCode(0), "");
}
