// The world's share of the room's frame at 966 x 731 (or ZV_BENCH_SIZE=WIDTHxHEIGHT): a 257 x 257
// terrain with a colour map, grass scattered from a placement picture over it (the blade copies in
// one mini-mesh) and a selection box of 3D lines, drawn into a real window. Reports the grass
// scatter, the copies' build and the frames a second. Run under an X server (Xvfb with Mesa's
// software renderer): see kUsage.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "3d/engine/ogre_engine.h"
#include "gl_bench.h"
#include "3d/engine/ogre_view.h"
#include "bench_args.h"
#include "3d/world/grass_scatter.h"
#include "model_fixtures.h"
#include "platform/host_services.h"

using namespace zv::three_d;

namespace {

const char* const kUsage =
    "Usage: bench_world_view [FRAMES] [GRASS-SLOTS]\n"
    "The world's share of the room's frame: a 257 x 257 terrain with a colour map, grass scattered from\n"
    "a placement picture over it (the blade copies in one mini-mesh) and a box of 3D lines, the camera\n"
    "stepping sideways, drawn into a real window. Needs an X server, e.g.\n"
    "  xvfb-run -a -s \"-screen 0 1280x1024x24\" bench_world_view 300\n"
    "  FRAMES       frames drawn and timed (300)\n"
    "  GRASS-SLOTS  the grass's slots to scatter (15000)\n"
    "Environment: ZV_BENCH_SIZE=WIDTHxHEIGHT sets the window's size (966x731).\n"
    "Prints the grass scatter's time, the first frame's (terrain and copies built), the frames a\n"
    "second and the processor time a frame.\n";

// Fills a grey picture from one sine along x and one cosine along y, with no random numbers, so a
// given size and seed repeat exactly. The seed only shifts the two phases, which makes the height,
// colour and placement pictures differ. At x = 0, y = 0 with seed 1, v is 0.5 + 0.210 - 0.104 =
// 0.606, giving a grey of 154.
QImage noise(int size, int seed) {
    QImage p(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double v = 0.5 + 0.25 * std::sin(x * 0.05 + seed) + 0.25 * std::cos(y * 0.07 + seed * 2);
            int g = static_cast<int>(std::clamp(v, 0.0, 1.0) * 255);
            p.setPixel(x, y, qRgb(g, g, g));
        }
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    zvbench::answerHelp(argc, argv, kUsage);
    const int frames = argc > 1 ? static_cast<int>(zvbench::wholeNumber(argv[1], "frame count")) : 300;
    const int slotCount = argc > 2 ? static_cast<int>(zvbench::wholeNumber(argv[2], "grass slot count", 0)) : 15000;
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first.
    // It replaces any value already in the environment.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    // A mistyped ZV_BENCH_SIZE ends the program with status 2 in here. When no engine can be made,
    // the reason is already on standard error and the bench returns 1.
    std::unique_ptr<OgreEngine3D> engine = zvbench::startEngine();
    if (!engine) return 1;
    OgreView view(*engine);
    const zvbench::BenchSize asked = zvbench::benchSize(966, 731);
    zvbench::showView(view, asked.width, asked.height);
    // Read back after showing, because the window system may grant another size than the one asked
    // for. The report names the size really drawn.
    const zvbench::BenchSize size{view.width(), view.height()};

    zvtest::TempFolder folder;
    noise(256, 1).save(QString::fromStdString(folder.file("height.bmp")));
    zvtest::GridModel blade;
    blade.cells = 1;
    blade.size = 4;
    zvtest::writeGrid(folder.path(), "grass1.x", blade);

    ViewportId viewport = engine->createViewport(view, "Zuva3D");
    engine->setCameraPosition(viewport, {0, 300, -900});
    engine->setCameraLookAt(viewport, {0, 0, 0});
    engine->setViewFrustum(viewport, 60, 10000, 1);
    engine->createPointLight({0, 800, -300}, {1, 1, 1, 1}, 5000, "light");
    engine->setAmbientLight({0.4f, 0.4f, 0.4f, 1});

    ObjectId land = engine->createLandscape("land1");
    engine->generateLandscape(land, folder.file("height.bmp"), 16);
    engine->setScale(land, {0.5f, 1, 0.5f});
    // Scale and position are settled before the scatter, which takes its area from this land's
    // bounding box and its heights from the land itself.
    engine->setPosition(land, {-1024, 0, -1024});
    engine->setTexture(land, engine->createTexture(noise(256, 3), "landscapecolor1"), kAllGroups);

    // This mesh is never rendered on its own; it only serves as the model for the mini-mesh's
    // copies.
    ObjectId mesh = engine->createMesh("GrassMesh1");
    engine->loadModel(mesh, folder.file("grass1.x"));
    QImage leaf(16, 16, QImage::Format_ARGB32);
    leaf.fill(QColor(50, 180, 50));
    engine->setTexture(mesh, engine->createTexture(leaf, "grass"), kAllGroups);
    // The slot count is fixed here, and the loop below enables just the slots that received a
    // blade.
    ObjectId grass = engine->createMiniMesh(slotCount, "grass1");
    engine->setMiniMeshModel(grass, mesh);
    TextureId place = engine->createTexture(noise(1024, 5), "grassplace");

    // The scatter's time covers the bounding box, the reads of the placement picture and the
    // filling of every slot, but not the creation of textures and meshes above.
    QElapsedTimer clock;
    clock.start();
    Box ground = engine->boundingBox(land);
    std::vector<zv::world::GrassBlade> blades = zv::world::scatterGrass(
        slotCount, {ground.minimum.x, ground.minimum.z, ground.maximum.x},
        [&](int column, int row) { return zv::world::placementLevel(engine->texturePixel(place, column, row)); },
        zv::world::programUniformSource());
    for (size_t i = 0; i < blades.size(); ++i) {
        int slot = static_cast<int>(i);
        engine->enableMiniMeshSlot(grass, slot, true);
        // The height is looked up under each blade's own x and z, so the grass follows the
        // terrain. The scatter itself yields no y.
        engine->setMiniMeshPosition(grass, slot, {blades[i].x, engine->landscapeHeight(land, blades[i].x, blades[i].z), blades[i].z});
        engine->setMiniMeshScale(grass, slot, {1, blades[i].heightScale, 1});
        engine->setMiniMeshRotation(grass, slot, {0, blades[i].turn, 0});
    }
    // restart() returns the time so far and begins again from zero, so the first frame's time
    // leaves the scatter out.
    qint64 scatterMs = clock.restart();

    auto frame = [&] {
        engine->setActiveViewport(viewport);
        engine->clear(packColor({0.4f, 0.6f, 0.9f, 1}));
        engine->render(land);
        engine->render(grass);
        // Minus one sets every bit, so all channels are at full value whatever their order.
        PackedColor white = -1;
        // Four edges joined end to end make a closed square, 100 units a side, on the plane y = 0.
        for (auto [a, b] : {std::pair<Vec3, Vec3>{{-50, 0, -50}, {50, 0, -50}}, {{50, 0, -50}, {50, 0, 50}},
                            {{50, 0, 50}, {-50, 0, 50}}, {{-50, 0, 50}, {-50, 0, -50}}})
            engine->drawLine(a, b, white, white);
        engine->present();
    };
    frame();  // builds the terrain and the copies
    // Taken apart from the timed loop, since building the terrain and copies once would pull down
    // the reported rate.
    const qint64 firstFrameMs = clock.elapsed();
    // The clock starts in its constructor, so it must be made after the first frame and right
    // before the loop.
    zvbench::FrameClock frameClock;
    for (int i = 0; i < frames; ++i) {
        // Half a unit a frame changes the view each time; 300 frames move the camera 150 units.
        engine->moveCameraRelative(viewport, 0, 0, 0.5f);
        frame();
    }
    std::printf("grass: %zu blades, scatter %lld ms, first frame (terrain and copies built) %lld ms\n", blades.size(),
                static_cast<long long>(scatterMs), static_cast<long long>(firstFrameMs));
    zvbench::printFrameRate("world view", size, frames, frameClock);
    // The view is declared after the engine and so is destroyed before it; shutting down here
    // happens while the window still exists.
    engine->shutDown();
    return 0;
}
