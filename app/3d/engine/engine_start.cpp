#include "3d/engine/engine_start.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <set>

#include "3d/engine/ogre_engine.h"
#include "3d/engine/recording_engine.h"
#include "platform/messagebox.h"

namespace zv::three_d {

namespace {

// Never deleted: the talking head, the room and its avatars, the world and the views' windows are
// made over the program's engine once a run and keep a reference to it as long as they are, which
// may be to the process's very end. It is shut down as the program ends and does nothing after.
struct ProgramEngine {
    Engine3D* engine = nullptr;
    bool shutDown = false;
};

ProgramEngine& programEngine() {
    static ProgramEngine held;
    return held;
}

// What failed in the engine (a model, picture or height map that does not load, a landscape that
// cannot be drawn) is told in the program, each once a run: the same file failing again, or a
// frame failing as the last one did, adds no box. A box shown during a frame holds the frames,
// which do not run inside one another.
void tellOnce(const std::string& message) {
    static std::set<std::string> told;
    if (told.insert(message).second) showMessage(message);
}

}  // namespace

bool ogreWanted(const std::string& qtPlatform, bool displaySet) { return qtPlatform == "xcb" && displaySet; }

std::unique_ptr<Engine3D> startEngine(std::string* why) {
    std::string platform = QGuiApplication::platformName().toStdString();
    if (!ogreWanted(platform, !qEnvironmentVariableIsEmpty("DISPLAY"))) {
        if (why) *why = "Qt runs on \"" + platform + "\" without an X display";
        return std::make_unique<RecordingEngine3D>();
    }
    std::string error;
    if (std::unique_ptr<OgreEngine3D> ogre = OgreEngine3D::create(error)) return ogre;
    if (why) *why = error;
    auto recording = std::make_unique<RecordingEngine3D>();
    recording->keepCallLog(false);
    return recording;
}

Engine3D& engine3D() {
    ProgramEngine& held = programEngine();
    if (!held.engine) {
        held.engine = startEngine().release();
        held.engine->setMessageSink(tellOnce);
        if (auto* recording = dynamic_cast<RecordingEngine3D*>(held.engine)) recording->keepCallLog(false);
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, [] { shutDownEngine3D(); });
    }
    // Once shut down, the same engine, which draws nothing: no second one starts at the end.
    return *held.engine;
}

bool engine3DStarted() { return programEngine().engine && !programEngine().shutDown; }

void startEngineAhead(std::function<int64_t()> msUntilPause) {
    if (auto* ogre = dynamic_cast<OgreEngine3D*>(&engine3D()))
        ogre->makeTexturesAhead(preparedFiles(), std::move(msUntilPause));
}

void shutDownEngine3D() {
    ProgramEngine& held = programEngine();
    if (!held.engine || held.shutDown) return;
    held.engine->shutDown();
    held.shutDown = true;
}

}  // namespace zv::three_d
