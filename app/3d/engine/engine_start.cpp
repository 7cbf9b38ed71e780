#include "3d/engine/engine_start.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <set>

#include "3d/engine/ogre_engine.h"
#include "3d/engine/recording_engine.h"
#include "platform/messagebox.h"

namespace zv::three_d {

namespace {

std::unique_ptr<Engine3D>& programEngine() {
    static std::unique_ptr<Engine3D> engine;
    return engine;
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
    std::unique_ptr<Engine3D>& engine = programEngine();
    if (!engine) {
        engine = startEngine();
        engine->setMessageSink(tellOnce);
        if (auto* recording = dynamic_cast<RecordingEngine3D*>(engine.get())) recording->keepCallLog(false);
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, [] { shutDownEngine3D(); });
    }
    return *engine;
}

bool engine3DStarted() { return programEngine() != nullptr; }

void startEngineAhead() {
    if (auto* ogre = dynamic_cast<OgreEngine3D*>(&engine3D())) ogre->makeTexturesAhead(preparedFiles());
}

void shutDownEngine3D() {
    std::unique_ptr<Engine3D>& engine = programEngine();
    if (!engine) return;
    engine->shutDown();
    engine.reset();
}

}  // namespace zv::three_d
