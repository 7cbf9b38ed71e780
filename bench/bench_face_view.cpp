// Frames a second of a face-sized 3D view at 800 x 600: a background picture, a lit, textured,
// skinned mesh with a morph target moving and a bone animation playing, and centred text, drawn
// into a real window. Run under an X server (Xvfb with Mesa's software renderer in CI):
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./build-bench/bench/bench_face_view [frames]
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "3d/engine/ogre_engine.h"
#include "gl_bench.h"
#include "3d/engine/ogre_view.h"
#include "model_fixtures.h"
#include "platform/host_services.h"

using namespace zv::three_d;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    int frames = argc > 1 ? std::atoi(argv[1]) : 600;
    std::unique_ptr<OgreEngine3D> engine = zvbench::startEngine();
    if (!engine) return 1;
    OgreView view(*engine);
    zvbench::showView(view, 800, 600);

    // A face-sized mesh: 65 x 65 vertices, skinned, with a mouth target.
    zvtest::TempFolder folder;
    zvtest::GridModel head;
    head.cells = 64;
    head.skeleton = true;
    head.animation = true;
    zvtest::writeGrid(folder.path(), "head.x", head);
    zvtest::GridModel open = head;
    open.displace = [](zv::xfile::Vec3 p) {
        if (p.y < 0 && std::abs(p.x) < 0.5f) p.y -= 0.2f;
        return p;
    };
    zvtest::writeGrid(folder.path(), "open.x", open);

    ViewportId viewport = engine->createViewport(view, "Zuva3D");
    engine->setCameraPosition(viewport, {0, 0, -5});
    engine->setCameraLookAt(viewport, {0, 0, 0});
    engine->setViewFrustum(viewport, 45, 100, 0.5f);
    engine->createPointLight({0, 300, -300}, {1, 1, 1, 1}, 1000, "light");
    ObjectId face = engine->createActor("face");
    engine->loadModel(face, folder.file("head.x"));
    ObjectId mouth = engine->createMesh("mouth");
    engine->loadModel(mouth, folder.file("open.x"));
    engine->beginMorphTargets(face);
    engine->addMorphTarget(face, "Face1Ahh", mouth, false);
    engine->endMorphTargets(face);
    QImage skin(256, 256, QImage::Format_ARGB32);
    skin.fill(QColor(230, 170, 140));
    engine->setTexture(face, engine->createTexture(skin, "skin"), kAllGroups);
    engine->playAnimationRange(face, engine->addAnimationRange(face, 0, 4800, "turn"));
    QImage beach(1024, 768, QImage::Format_ARGB32);
    beach.fill(QColor(90, 160, 220));
    TextureId background = engine->createTexture(beach, "background1");
    FontId font = engine->createFont("dreamoutmessage", {"DejaVu Sans", 20, true});
    std::string text = "Hello, I am dreaming of words";
    PixelSize size = engine->textSize(text, font);

    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < frames; ++i) {
        engine->advanceAnimations(1 / 60.0f);
        engine->setMorphWeight(face, "Face1Ahh", 0.5f + 0.5f * std::sin(i * 0.2f));
        engine->setActiveViewport(viewport);
        engine->clear(0);
        engine->drawPicture(background, {1, 1, 800, 600}, {});
        engine->render(face);
        engine->beginText();
        engine->drawText(text, 400 - size.width / 2, 300 - size.height / 2, packColor({1, 1, 1, 1}), font);
        engine->endText();
        engine->present();
        QCoreApplication::processEvents();
    }
    double seconds = clock.elapsed() / 1000.0;
    zvbench::printFrameRate("face view 800x600", frames, seconds);
    engine->destroyViewport(viewport);
    engine.reset();
    return 0;
}
