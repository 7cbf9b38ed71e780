// Frames a second of the 3D room at 800 x 600 (or ZV_BENCH_SIZE=WIDTHxHEIGHT): the room's own frame
// (sky, ground, both skeletons playing their idles, two skinned 15,000-vertex stand-in bodies with
// their mouth, blink and face targets moving, the chat overlay, the camera step and the avatars'
// rules), drawn into a real window with fixed animation steps. Run under an X server (Xvfb with
// Mesa's software renderer): see kUsage. For the 2-core figure: taskset -c 0,1 ... bench_room.
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "3d/engine/ogre_engine.h"
#include "3d/engine/ogre_view.h"
#include "3d/avatars/avatar_state.h"
#include "3d/room/plain_ground.h"
#include "3d/room/program_avatars.h"
#include "3d/room/room.h"
#include "3d/shared/text_wrap.h"
#include "bench_args.h"
#include "gl_bench.h"
#include "platform/host_services.h"
#include "program/program_state.h"
#include "room_fixtures.h"

using namespace zv::three_d;
using namespace zv::room;

namespace {

const char* const kUsage =
    "Usage: bench_room [FRAMES] [MEDIA-FOLDER] [PICTURE]\n"
    "Frames a second of the 3D room on plain ground: the room's own frame (sky, ground, both avatars\n"
    "playing their idles with their mouth, blink and face targets moving, the chat overlay, the camera\n"
    "step), drawn into a real window with fixed animation steps. Needs an X server, e.g.\n"
    "  xvfb-run -a -s \"-screen 0 1280x1024x24\" bench_room 600\n"
    "  FRAMES        frames drawn and timed (600)\n"
    "  MEDIA-FOLDER  the data folder's 3DMedia/Data (build/generated-data/Zuva4Std/3DMedia/Data): the\n"
    "                real skeletons and the avatars dressed by their own loaders; without it, small\n"
    "                generated skeletons and two skinned 15,000-vertex stand-in bodies\n"
    "  PICTURE       a picture file of the screen saved after the frames\n"
    "Environment: ZV_BENCH_SIZE=WIDTHxHEIGHT sets the window's size (800x600).\n"
    "Prints the size drawn at, the frames a second and the processor time a frame.\n";

// The position in this array ties three things together: loadBodies writes target0.x to target6.x,
// makeBody registers file t under name t, and main sets the weights by these names. The loops over
// it count to a fixed 7, so a name added or removed here means changing them too.
const char* const kTargets[] = {"CharAAhh", "CharAOoh", "CharABlink", "CharASmile", "CharARightBrow",
                                "CharALookRight", "CharALookLeft"};

// Two stand-in bodies of the real avatars' size, each with the face's targets.
class BenchAvatars final : public RoomAvatars {
public:
    // The engine is held by reference and has to outlive this object; the folder path is copied.
    BenchAvatars(Engine3D& engine, const std::string& folder) : engine_(engine), folder_(folder) {}
    void loadMaterials() override { shadow_ = engine_.createColoredMaterial({0, 0, 0, 0}, "Shadow1"); }
    MaterialId shadowMaterial() override { return shadow_; }
    // Writes the model files first and then builds both bodies from them, since makeBody loads
    // body.x and the seven target files from the same folder.
    void loadBodies(const RoomSkeletons& s) override {
        zvtest::GridModel body;
        body.cells = 121;  // 122 x 122 = 14,884 vertices
        body.size = 160;
        body.skeleton = true;
        zvtest::writeGrid(folder_, "body.x", body);
        for (int t = 0; t < 7; ++t) {
            // Each target starts as a copy of the body, so it has the same grid and differs only
            // in where its points lie.
            zvtest::GridModel target = body;
            target.displace = [t](zv::xfile::Vec3 p) {
                // Moves a point along z by at most 2 units, in a wave that gets finer with t. At x
                // = 10, target 0 takes 2 * sin(0.5), about 0.96, off z, while target 6 has 2 *
                // sin(3.5), about -0.70, and so adds 0.70.
                p.z -= 2.0f * std::sin(p.x * 0.05f * static_cast<float>(t + 1));
                return p;
            };
            zvtest::writeGrid(folder_, "target" + std::to_string(t) + ".x", target);
        }
        companion_ = makeBody("CharA", s.companion, {-60, 80, 0});
        user_ = makeBody("CharB", s.user, {60, 80, 0});
    }
    void loadHair(const RoomSkeletons&) override {}
    void loadTextures() override {}
    void loadClothes(const RoomSkeletons&) override {}
    void loadAppearance() override {}
    void renderAvatars() override {
        engine_.render(companion_);
        engine_.render(user_);
    }
    ObjectId companionBody() override { return companion_; }
    ObjectId userBody() override { return user_; }

private:
    // Both bodies load the same files, so what tells them apart is the name prefix and the
    // position. The model is loaded before its targets are added, and the targets go between the
    // begin and end calls.
    ObjectId makeBody(const std::string& name, ObjectId, const Vec3& at) {
        ObjectId body = engine_.createActor(name);
        engine_.loadModel(body, folder_ + "/body.x");
        engine_.setPosition(body, at);
        engine_.beginMorphTargets(body);
        for (int t = 0; t < 7; ++t) {
            // The prefix keeps mesh names distinct across the two bodies, as in CharAtarget0 and
            // CharBtarget0.
            ObjectId mesh = engine_.createMesh(name + "target" + std::to_string(t));
            engine_.loadModel(mesh, folder_ + "/target" + std::to_string(t) + ".x");
            // Both bodies register their targets under the same names, CharA prefix included,
            // which lets main drive either one with the same kTargets entry.
            engine_.addMorphTarget(body, kTargets[t], mesh, false);
        }
        engine_.endMorphTargets(body);
        MaterialId skin = engine_.createColoredMaterial({0.93f, 0.75f, 0.64f, 1}, name + "skin");
        engine_.setMaterial(body, skin, kAllGroups);
        engine_.playAnimationRange(body, engine_.addAnimationRange(body, 0, 4800, "turn"));
        return body;
    }
    Engine3D& engine_;
    std::string folder_;
    MaterialId shadow_ = 0;
    // Both stay 0 until loadBodies has run, so drawing or asking for a body comes after it.
    ObjectId companion_ = 0, user_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    zvbench::answerHelp(argc, argv, kUsage);
    const int frames = argc > 1 ? static_cast<int>(zvbench::wholeNumber(argv[1], "frame count")) : 600;
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first.
    // It also replaces any value already in the environment.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    std::unique_ptr<OgreEngine3D> engine = zvbench::startEngine();
    if (!engine) return 1;
    OgreView view(*engine);
    const zvbench::BenchSize asked = zvbench::benchSize(800, 600);
    zvbench::showView(view, asked.width, asked.height);
    // The size the window system gave the view, which is the one drawn at.
    const zvbench::BenchSize size{view.width(), view.height()};

    zvtest::TempFolder folder;
    // The avatars' files are read from the data folder that holds 3DMedia/Data.
    if (argc > 2) {
        // Goes up two levels from the media folder: /data/Zuva4Std/3DMedia/Data becomes
        // /data/Zuva4Std/. The folder must exist, because canonicalPath gives an empty string for
        // a path that does not.
        zv::programState().dataFolder = QDir(QString(argv[2]) + "/../..").canonicalPath().toStdString() + "/";
    } else {
        // The generated skeletons go in the temporary folder, which then serves as the data
        // folder. This has to be done before room.build().
        zvtest::room::writeSkeletonModels(folder.path());
        zv::programState().dataFolder = folder.path() + "/";
    }
    const ViewportId viewport = engine->createViewport(view, "Zuva3DB");
    RoomState state;
    PlainGround ground(*engine, viewport);
    BenchAvatars standIns(*engine, folder.path());
    ProgramAvatars dressed(*engine, threeDState());
    // Both sets of avatars are constructed, but the room gets one. The cast gives the two branches
    // a common type, so the reference binds to the chosen object itself and nothing is copied.
    RoomAvatars& avatars = argc > 2 ? static_cast<RoomAvatars&>(dressed) : standIns;
    zvtest::room::FakeControls controls;
    // The callbacks that return constants (0.5, the point 0,0 and true) answer alike on every
    // call, so they add no variation between runs.
    Room room({*engine, viewport, state, ground, avatars, controls, [] { return 0.5; },
               [] { QCoreApplication::processEvents(); },
               [&](const std::string& text, const std::string& font, int16_t width) {
                   return wordWrapText(*engine, text, font, width);
               },
               [](int& x, int& y) { x = y = 0; }, [](const std::string&) { return true; }});
    room.build();
    state.replyText = "Hello, it is lovely to see you here in the room again today.";
    state.typedTextShown = "How are you|";

    // Created after the build-up, so loading stays out of the figure. The first frame is timed
    // along with the rest.
    zvbench::FrameClock clock;
    for (int i = 0; i < frames; ++i) {
        // The step does not depend on how long a frame took, so 600 frames always play 10 seconds
        // of animation, on a slow machine or a fast one.
        engine->advanceAnimations(1 / 60.0f);
        for (int t = 0; t < 7; ++t) {
            // Keeps the weight between 0 and 1, with each target one radian ahead of the one
            // before. In frame 0, target 0 is at 0.5 and target 1 at about 0.92; a full swing
            // takes about 31 frames.
            const float w = 0.5f + 0.5f * std::sin(i * 0.2f + t);
            engine->setMorphWeight(avatars.companionBody(), kTargets[t], w);
            engine->setMorphWeight(avatars.userBody(), kTargets[t], w);
        }
        room.frame();
    }
    zvbench::printFrameRate("room", size, frames, clock);
    // Window 0 stands for the whole screen, so the picture can show more than the view. It is
    // taken after the figures are printed and does not count in them.
    if (argc > 3) QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(argv[3]));
    engine->destroyViewport(viewport);
    engine.reset();
    return 0;
}
