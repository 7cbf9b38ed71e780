// Frames a second of a face-sized 3D view at 800 x 600 (or ZV_BENCH_SIZE=WIDTHxHEIGHT): a
// background picture, a lit, textured, skinned mesh with a morph target moving and a bone animation
// playing, and centred text, drawn into a real window. Run under an X server (Xvfb with Mesa's
// software renderer): see kUsage.
#include <QApplication>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "3d/engine/ogre_engine.h"
#include "3d/engine/ogre_view.h"
#include "bench_args.h"
#include "gl_bench.h"
#include "model_fixtures.h"
#include "platform/host_services.h"

using namespace zv::three_d;

namespace {

const char* const kUsage =
    "Usage: bench_face_view [FRAMES]\n"
    "Frames a second of a face-sized 3D view: a background picture, a lit, textured, skinned mesh of\n"
    "65 x 65 vertices with a morph target moving and a bone animation playing, and centred text, drawn\n"
    "into a real window. Needs an X server, e.g.\n"
    "  xvfb-run -a -s \"-screen 0 1280x1024x24\" bench_face_view 600\n"
    "  FRAMES  frames drawn and timed (600)\n"
    "Environment: ZV_BENCH_SIZE=WIDTHxHEIGHT sets the window's size (800x600).\n"
    "Prints the size drawn at, the frames a second and the processor time a frame.\n";

}  // namespace

int main(int argc, char** argv) {
    // Has to come before the frame count is read, as wholeNumber would refuse "--help" and end
    // with status 2.
    zvbench::answerHelp(argc, argv, kUsage);
    const int frames = argc > 1 ? static_cast<int>(zvbench::wholeNumber(argv[1], "frame count")) : 600;
    // Qt picks its platform plugin while QApplication is constructed, so this must be set before
    // that.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    std::unique_ptr<OgreEngine3D> engine = zvbench::startEngine();
    if (!engine) return 1;
    OgreView view(*engine);
    const zvbench::BenchSize asked = zvbench::benchSize(800, 600);
    zvbench::showView(view, asked.width, asked.height);
    // Taken from the view once it is shown, as the window may not get the size asked for. The
    // background, the text's place and the printed result go by this size.
    const zvbench::BenchSize size{view.width(), view.height()};

    // A face-sized mesh: 65 x 65 vertices, skinned, with a mouth target.
    zvtest::TempFolder folder;
    zvtest::GridModel head;
    // 64 cells a side make the 65 x 65 vertices.
    head.cells = 64;
    head.skeleton = true;
    head.animation = true;
    zvtest::writeGrid(folder.path(), "head.x", head);
    // A copy of the head, so that both meshes have the same grid and differ only by the
    // displacement. A point at (0.3, -0.4) drops to y = -0.6, while one at x = 0.5 stays where it
    // is.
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
    // Measured once, outside the timed loop, since neither text nor font changes. A text 300 wide
    // in a window of 800 starts at 250.
    const PixelSize textSize = engine->textSize(text, font);

    // Made after all the loading, so that only the frames are timed.
    zvbench::FrameClock clock;
    for (int i = 0; i < frames; ++i) {
        // A fixed step, whatever time the frame really took, so that each run with the same frame
        // count goes through the same poses.
        engine->advanceAnimations(1 / 60.0f);
        // The sine is brought into the range 0 to 1: frame 0 gives 0.5, frame 8 almost 1, and a
        // full cycle takes about 31 frames.
        engine->setMorphWeight(face, "Face1Ahh", 0.5f + 0.5f * std::sin(i * 0.2f));
        engine->setActiveViewport(viewport);
        engine->clear(0);
        // Drawn before the face, which would otherwise be covered; the text follows last, on top
        // of both.
        engine->drawPicture(background, {1, 1, float(size.width), float(size.height)}, {});
        engine->render(face);
        engine->beginText();
        engine->drawText(text, (size.width - textSize.width) / 2, (size.height - textSize.height) / 2,
                         packColor({1, 1, 1, 1}), font);
        engine->endText();
        engine->present();
        // The application's own event loop is not run here, so the window's events are handled
        // between frames, and their cost is part of the timing.
        QCoreApplication::processEvents();
    }
    zvbench::printFrameRate("face view", size, frames, clock);
    // Goes through the engine, so it has to happen while the engine still exists.
    engine->destroyViewport(viewport);
    engine.reset();
    return 0;
}
