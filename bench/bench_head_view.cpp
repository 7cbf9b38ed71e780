// Frames a second of the talking head's window at 800 x 600 (or ZV_BENCH_SIZE=WIDTHxHEIGHT): the
// head built as the face view builds it (face with its targets, hair, pictures, texture set) from a
// data folder, drawn by the render loop's own face pass while the mouth and the eyelids move, into
// a real window; then the dream view's frame (its background picture and a wrapped sentence) into
// the same window. Run under an X server (Xvfb with Mesa's software renderer): see kUsage.
#include <QApplication>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "3d/dream/dream_frame.h"
#include "3d/engine/ogre_engine.h"
#include "bench_args.h"
#include "gl_bench.h"
#include "3d/engine/ogre_view.h"
#include "3d/head/view_start.h"
#include "platform/host_services.h"

using namespace zv::three_d;

namespace {

const char* const kUsage =
    "Usage: bench_head_view [FRAMES] [DATA-FOLDER]\n"
    "Frames a second of the talking head's window: the head built as the face view builds it (face\n"
    "with its targets, hair, pictures, texture set), drawn by the render loop's own face pass while\n"
    "the mouth and the eyelids move, into a real window; then the dream view's frame (its background\n"
    "picture and a wrapped sentence) into the same window. Needs an X server, e.g.\n"
    "  xvfb-run -a -s \"-screen 0 1280x1024x24\" bench_head_view 300\n"
    "  FRAMES       frames drawn and timed, for each of the two views (600)\n"
    "  DATA-FOLDER  a Zuva4Std folder holding the head's files (the build's\n"
    "               generated-data/Zuva4Std)\n"
    "Environment: ZV_BENCH_SIZE=WIDTHxHEIGHT sets the window's size (800x600).\n"
    "Prints, for each view, the frames a second and the processor time a frame.\n";

// Only the face window, shown.
class FaceOnly final : public ThreeDWindows {
public:
    explicit FaceOnly(OgreView& view) : view_(view) {}
    RenderHost* viewHost(ViewRole role) override { return role == ViewRole::Face ? &view_ : nullptr; }
    bool viewShown(ViewRole role) override { return role == ViewRole::Face; }
    bool viewHasFocus(ViewRole) override { return false; }
    void placeFullScreenWindow() override {}
    void widenNewsWindow() override {}
    void showFaceLoaded() override {}
    void buildRoom() override {}
    void drawRoomFrame() override {}
    void drawDreamFrame() override {}
    void tell(const std::string& message) override { std::fprintf(stderr, "%s\n", message.c_str()); }

private:
    OgreView& view_;
};

}  // namespace

int main(int argc, char** argv) {
    zvbench::answerHelp(argc, argv, kUsage);
    const int frames = argc > 1 ? static_cast<int>(zvbench::wholeNumber(argv[1], "frame count")) : 600;
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    std::string dataFolder = argc > 2 ? argv[2] : ZV_GENERATED_DATA_DIR "/Zuva4Std";
    if (dataFolder.back() != '/') dataFolder += '/';
    std::unique_ptr<OgreEngine3D> engine = zvbench::startEngine();
    if (!engine) return 1;
    {
        OgreView view(*engine);
        const zvbench::BenchSize size = zvbench::benchSize(800, 600);
        zvbench::showView(view, size.width, size.height);

        FaceOnly windows(view);
        ThreeDState state;
        FaceAvatar face(*engine, FaceFolders::under(dataFolder));
        HeldFaceSliders sliders(face);
        // Named rather than a temporary: GCC 12 takes a temporary's strings for uninitialised.
        ThreeDSettings settings;
        settings.dataFolder = dataFolder;
        ThreeDContext context{*engine, windows, state, face, sliders, settings};
        state.viewToStart = StartingView::Head;
        startThreeDView(context, [] {});
        if (!face.built()) {
            std::fprintf(stderr, "no head in %s\n", dataFolder.c_str());
            return 1;
        }

        zvbench::FrameClock clock;
        for (int i = 0; i < frames; ++i) {
            face.setMorphWeight("Face1Ahh", 0.5f + 0.5f * std::sin(i * 0.3f));
            face.setMorphWeight("Face1Blink", (i / 8) % 10 == 0 ? 1.0f : 0.0f);
            renderPass(context);
            QCoreApplication::processEvents();
        }
        zvbench::printFrameRate("talking head window", size, frames, clock);

        // The dream view draws its text over the start's dream picture (the face's background
        // stands in when the settings name none).
        const zv::dream::DreamFrameTarget dream{state.viewport(ViewRole::Face),
                                                state.dreamBackground ? state.dreamBackground : face.background()};
        zv::dream::DreamTextState text;
        zv::DreamFontSpec font;
        clock.restart();
        for (int i = 0; i < frames; ++i) {
            text.dreamText = i % 2 ? "I dreamt of a garden where the stars came down to talk with the flowers."
                                   : "The sea was warm and every wave sang a different song.";
            zv::dream::drawDreamFrame(*engine, dream, text, font, {});
            QCoreApplication::processEvents();
        }
        zvbench::printFrameRate("dream view", size, frames, clock);
        releaseViewport(*engine, state, ViewRole::Face);
    }
    engine.reset();
    return 0;
}
