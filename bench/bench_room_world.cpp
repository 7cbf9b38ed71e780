// Frames a second of the 3D room in its world at the room window's size, 966 x 731 (or
// ZV_BENCH_SIZE=WIDTHxHEIGHT): the room's own frame over the level file's world (sky sphere,
// terrain, grass, placed objects) with both avatars dressed by their own loaders, fixed animation
// steps, drawn into a real window. Needs an X server (Xvfb with Mesa's software renderer) and the
// generated data: see kUsage. The level's work pictures are written into a copy of the Levels
// folder, so the generated one stays as built. For the 2-core figure: taskset -c 0,1 ... bench_room_world.
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "3d/engine/ogre_engine.h"
#include "3d/engine/ogre_view.h"
#include "3d/room/program_avatars.h"
#include "3d/room/room.h"
#include "3d/shared/text_wrap.h"
#include "3d/world/level_world.h"
#include "bench_args.h"
#include "gl_bench.h"
#include "model_fixtures.h"
#include "program/program_state.h"
#include "room_fixtures.h"

using namespace zv::three_d;
using namespace zv::room;

namespace {

const char* const kUsage =
    "Usage: bench_room_world [FRAMES] [GENERATED-DATA] [PICTURE|-] [LEFT-OUT]\n"
    "Frames a second of the 3D room in its world: the room's own frame over the level file's world\n"
    "(sky sphere, terrain, grass, placed objects) with both avatars dressed by their own loaders,\n"
    "fixed animation steps, drawn into a real window. Needs an X server, e.g.\n"
    "  xvfb-run -a -s \"-screen 0 1280x1024x24\" bench_room_world 200\n"
    "  FRAMES          frames drawn and timed (300)\n"
    "  GENERATED-DATA  the build's generated-data folder, which holds Zuva4Std/3DMedia/Data (the\n"
    "                  avatars) and Zuva4Pro/3DMedia/Data/Levels (the level) (this build's)\n"
    "  PICTURE         a picture file of the screen saved after the frames; - for none\n"
    "  LEFT-OUT        parts the frames do not draw, comma-separated, to see each part's share:\n"
    "                  sky, land, grass, avatars, objects\n"
    "Environment: ZV_BENCH_SIZE=WIDTHxHEIGHT sets the window's size (966x731, the room window's).\n"
    "Prints the build-up's time, the first frame's, the draw calls a frame, the frames a second and\n"
    "the processor time a frame (all threads, and the drawing thread's).\n";

// Copies the files directly inside the folder and leaves subfolders out. It returns false if any
// copy failed, which includes a file already present at the destination, as QFile::copy does not
// overwrite. A source with no files gives true.
bool copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    bool all = true;
    for (QDirIterator it(from, QDir::Files); it.hasNext();) {
        it.next();
        // The copy stands before the && so that it still runs after an earlier failure; the other
        // way round, the first failure would skip every later file.
        all = QFile::copy(it.filePath(), to + "/" + it.fileName()) && all;
    }
    return all;
}

// The parts named on the command line that the frames leave out.
class LeftOut {
public:
    // Splits the list at commas and ends the program with status 2 at the first name it does not
    // know. "sky,grass" leaves out two parts and an empty list none, while "sky,,grass" is refused
    // for its empty middle part. "nograss" is accepted only as the whole list, where it means
    // "grass".
    explicit LeftOut(const std::string& list) {
        static const std::set<std::string> kParts{"sky", "land", "grass", "avatars", "objects"};
        std::stringstream parts(list == "nograss" ? "grass" : list);
        for (std::string part; std::getline(parts, part, ',');) {
            if (kParts.count(part) == 0) {
                std::fprintf(stderr, "\"%s\" is not a part of the room's frame (sky, land, grass, avatars, objects)\n",
                             part.c_str());
                std::exit(2);
            }
            out_.insert(part);
        }
    }
    // A name that is not in the set counts as drawn, so a misspelt part in a caller would go
    // unnoticed. The names passed here must match those in kParts.
    bool drawn(const char* part) const { return out_.count(part) == 0; }

private:
    std::set<std::string> out_;
};

// The level as the room calls it, less the parts left out of the frames.
class LevelLeftOut final : public RoomLevel {
public:
    // Keeps references, so the level and the left-out list must outlive this object. Only the four
    // render calls are filtered; loading, ground height and object positions pass straight
    // through, so the room is built the same whatever is left out.
    LevelLeftOut(RoomLevel& level, const LeftOut& out) : level_(level), out_(out) {}
    void loadMaterials() override { level_.loadMaterials(); }
    void loadLevel() override { level_.loadLevel(); }
    void loadLandscape() override { level_.loadLandscape(); }
    bool grassOn() override { return level_.grassOn(); }
    void placeGrass() override { level_.placeGrass(); }
    void populateEditor() override { level_.populateEditor(); }
    float groundHeight(float x, float z) override { return level_.groundHeight(x, z); }
    void renderSky() override {
        if (out_.drawn("sky")) level_.renderSky();
    }
    void renderLandscape() override {
        if (out_.drawn("land")) level_.renderLandscape();
    }
    // Skips the drawing alone. grassOn and placeGrass still reach the real level, so the blades
    // are placed as usual and a run without grass still has the build-up cost of it.
    void renderGrass() override {
        if (out_.drawn("grass")) level_.renderGrass();
    }
    void renderPlacedObjects() override {
        if (out_.drawn("objects")) level_.renderPlacedObjects();
    }
    std::optional<Vec3> placedObjectPosition(int index) override { return level_.placedObjectPosition(index); }
    void editorFrameStep(bool on) override { level_.editorFrameStep(on); }

private:
    RoomLevel& level_;
    const LeftOut& out_;
};

// Does for the avatars what LevelLeftOut does for the level. The bodies are still loaded and their
// ids still handed to the room, and main still advances the engine's animations, so leaving the
// avatars out takes away their render call and not their loading.
class AvatarsLeftOut final : public RoomAvatars {
public:
    AvatarsLeftOut(RoomAvatars& avatars, const LeftOut& out) : avatars_(avatars), out_(out) {}
    void loadMaterials() override { avatars_.loadMaterials(); }
    MaterialId shadowMaterial() override { return avatars_.shadowMaterial(); }
    void loadBodies(const RoomSkeletons& skeletons) override { avatars_.loadBodies(skeletons); }
    void loadHair(const RoomSkeletons& skeletons) override { avatars_.loadHair(skeletons); }
    void loadTextures() override { avatars_.loadTextures(); }
    void loadClothes(const RoomSkeletons& skeletons) override { avatars_.loadClothes(skeletons); }
    void loadAppearance() override { avatars_.loadAppearance(); }
    void renderAvatars() override {
        if (out_.drawn("avatars")) avatars_.renderAvatars();
    }
    ObjectId companionBody() override { return avatars_.companionBody(); }
    ObjectId userBody() override { return avatars_.userBody(); }

private:
    RoomAvatars& avatars_;
    const LeftOut& out_;
};

}  // namespace

int main(int argc, char** argv) {
    zvbench::answerHelp(argc, argv, kUsage);
    const int frames = argc > 1 ? static_cast<int>(zvbench::wholeNumber(argv[1], "frame count")) : 300;
    // Parsed before QApplication and the engine exist, so a wrong part name ends the run before
    // any window opens or data is loaded.
    const LeftOut leftOut(argc > 4 ? argv[4] : "");
    // Has to be set before QApplication is constructed, which is when Qt chooses its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    const QString generated = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(ZV_GENERATED_DATA_DIR);
    const QString media = generated + "/Zuva4Std/3DMedia/Data";
    const QString levels = generated + "/Zuva4Pro/3DMedia/Data/Levels";
    // Looks for one file from each of the two folders before the engine starts, so a wrong folder
    // is reported at once. Other files in them are not checked here.
    if (!QFile::exists(levels + "/Sanctuary.lvl") || !QFile::exists(media + "/BeachAnims1.X")) {
        std::fprintf(stderr, "the generated level or avatars are not in %s\n", qPrintable(generated));
        return 1;
    }
    std::unique_ptr<OgreEngine3D> engine = zvbench::startEngine();
    if (!engine) return 1;
    OgreView view(*engine);
    const zvbench::BenchSize size = zvbench::benchSize(966, 731);
    zvbench::showView(view, size.width, size.height);

    // Declared ahead of the world that works in it, so it is destroyed after the world.
    zvtest::TempFolder work;
    if (!copyFolder(levels, QString::fromStdString(work.path()))) {
        std::fprintf(stderr, "the Levels folder could not be copied\n");
        return 1;
    }
    // The avatars' files are found through this program-wide folder, while the level is read from
    // the copy whose path is passed to LevelWorld. The trailing slash is added because
    // canonicalPath returns none.
    zv::programState().dataFolder = QDir(generated + "/Zuva4Std").canonicalPath().toStdString() + "/";
    const ViewportId viewport = engine->createViewport(view, "Zuva3DB");
    RoomState state;
    // Messages from the world go to stderr, which keeps the figures on stdout apart from them.
    zv::world::LevelWorld world(*engine, work.path() + "/",
                                [](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
    ProgramAvatars avatars(*engine, threeDState());
    // The room is given these two wrappers in place of the world and the avatars. They are
    // declared after what they refer to and before the room, so they outlive the room and are gone
    // before the objects they wrap.
    LevelLeftOut level(world, leftOut);
    AvatarsLeftOut drawnAvatars(avatars, leftOut);
    zvtest::room::FakeControls controls;
    Room room({*engine, viewport, state, level, drawnAvatars, controls, [] { return 0.5; },
               [] { QCoreApplication::processEvents(); },
               [&](const std::string& text, const std::string& font, int16_t width) {
                   return wordWrapText(*engine, text, font, width);
               },
               [](int& x, int& y) { x = y = 0; }, [](const std::string&) { return true; }});
    QElapsedTimer clock;
    clock.start();
    room.build();
    // elapsed() gives whole milliseconds, and dividing by 1000.0 keeps the fraction: 1530 becomes
    // 1.53 seconds.
    const double buildSeconds = clock.elapsed() / 1000.0;
    state.replyText = "Hello, it is lovely to see you here in the room again today.";
    state.typedTextShown = "How are you|";
    // Restarted so that the first frame is timed apart from the build-up. Work done once on first
    // drawing then shows up in its own figure and does not lower the frame rate.
    clock.restart();
    room.frame();
    const double firstFrame = clock.elapsed() / 1000.0;

    // Created after the first frame, so a run draws one frame more than it times: with the default
    // 300, 301 are drawn and 300 counted.
    zvbench::FrameClock frameClock;
    for (int i = 0; i < frames; ++i) {
        // A fixed step of a sixtieth of a second, whatever the real frame time, so runs with the
        // same frame count play the same stretch of animation; 300 frames make 5 seconds.
        engine->advanceAnimations(1 / 60.0f);
        room.frame();
    }
    // The draw calls are those of the last frame alone, not an average, and are read while the
    // viewport still exists. Parts left out are missing from that count, but the grass blades come
    // from the world and are printed even when grass is not drawn.
    std::printf("build-up %.2f s, first frame %.2f s, grass blades %d, draw calls a frame %zu\n", buildSeconds,
                firstFrame, world.grassCount, engine->drawCallsLastFrame(viewport));
    zvbench::printFrameRate("room in its world", size, frames, frameClock);
    // The "-" holds the picture's place, so that parts to leave out can be given as the fourth
    // argument without saving a file.
    if (argc > 3 && std::string(argv[3]) != "-") QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(argv[3]));
    engine->destroyViewport(viewport);
    // The world and the avatars let go of the engine as they go, so it stays until they have gone.
    return 0;
}
