/*
 * Joins the full-screen chat to the rest of the program: the 3D engine, the scene files, the chat
 * turn and the main window. Set-up registers the view, starts the engine if needed, reads the
 * settings, makes fonts and textures, and then loads the scene, which also shows the window and
 * starts the frame timer. Each drawn frame works on the shared FullscreenState and asks a host
 * object for live values and for actions such as stepping to another scene or leaving. Typed lines
 * and send ticks go to the program's one chat turn, marked as coming from the full-screen box.
 * Many functions are handed in to hooks during static initialisation, so callers reach them
 * without including this code.
 */
#include "3d/fullscreen/fullscreen_program.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "3d/engine/engine_start.h"
#include "3d/engine/ogre_view.h"
#include "3d/engine/pictures.h"
#include "3d/fullscreen/fullscreen_state.h"
#include "3d/fullscreen/fullscreen_window.h"
#include "shell/fullscreen_wiring.h"
#include "shell/talking_head_window.h"
#include "shell/three_d_views_wiring.h"
#include "3d/shared/three_d_state.h"
#include "shell/chat_wiring.h"
#include "shell/main_window.h"
#include "platform/form.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "program/data_files.h"
#include "program/program_state.h"
#include "shell/scene_animation_wiring.h"
#include "scenes/scene_file.h"
#include "scenes/scene_loader.h"
#include "scenes/scenes_panel.h"
#include "speech/speech_state.h"
#include "web/news_state.h"
#include "zv/cp1252.h"
#include "zv/files.h"
#include "zv/paths.h"

namespace zv::fullscreen {

namespace {

using three_d::Engine3D;
using three_d::engine3D;

constexpr const char* kFullscreenOwner = "FullscreenChat";
// A load that finds many missing pictures names the first few.
constexpr std::size_t kProblemsNamed = 5;

// Tells the 3D side how to find this view's render host and whether its window is shown. Both are
// functions that look the window up at each call, so the registration does not hold on to a window
// that has since been made again.
void registerFullView() {
    three_d::registerThreeDWindow(ViewRole::Full, {
        [] { return static_cast<three_d::RenderHost*>(fullscreenWindow().view); },
        [] { return formShown<FullscreenWindow>(); },
        [] { return false; },
    });
}

// Shows one message for the whole list, and none for an empty one. Seven problems give five named
// lines and "(2 more)"; exactly five give no closing line.
void tellProblems(const std::string& what, const std::vector<std::string>& problems) {
    if (problems.empty()) return;
    std::string text = what;
    for (std::size_t i = 0; i < problems.size() && i < kProblemsNamed; ++i) text += "\r\n" + problems[i];
    if (problems.size() > kProblemsNamed) text += "\r\n(" + std::to_string(problems.size() - kProblemsNamed) + " more)";
    showMessage(text);
}

// The scene file's path; empty for a name that is no plain file name.
std::string scenePath() {
    const std::string& name = programState().currentSceneName;
    return isSafeFileName(name) ? dataPath("Scenes\\" + name + ".scn") : std::string();
}

// The other 3D views' frames go on when one of them is open.
void resumeOtherViews() { resumeRenderLoopForShownViews(); }

three_d::Rgba engineColor(const TextColor& c) { return {c.red, c.green, c.blue, 1}; }

void readSettings(FullscreenState& s) {
    // Defaults until the file says otherwise.
    s.settings = FullscreenSettings{};
    std::string text, why;
    const std::string path = dataPath(kSettingsFile);
    // An empty path counts as a missing file, so it takes the same road as a file that is not
    // there: a message, with the defaults left in force.
    const FileRead read = path.empty() ? FileRead::Missing : readStoredText(path, text, &why);
    if (read != FileRead::Done) {
        showMessage("The full-screen settings file Data\\FullScreenSettings.dat could not be read (" +
                    (read == FileRead::Missing ? std::string("it is not there") : utf8ToCp1252(path) + ": " + why) +
                    "). The texts are written in their default fonts and colours.");
    } else {
        std::vector<std::string> problems;
        // The parser gives back complete settings even when some values do not read, so the good
        // values of a partly damaged file are used and only the bad ones are told.
        s.settings = parseFullscreenSettings(text, &problems);
        tellProblems("Data\\FullScreenSettings.dat holds values that do not read; they keep their defaults:", problems);
    }
    // The order matters: typed text first, reply second. The positions go back to their defaults
    // here, before the scene load that follows in the set-up is given them to fill.
    s.frame.colors = {engineColor(s.settings.typedColor), engineColor(s.settings.replyColor)};
    s.frame.positions = TextPositions{};
}

// Answers the frame drawing's questions from the live program and carries out its requests. It has
// no fields, so one object can serve every frame, even after the window or the scene has changed.
class ProgramFrameHost final : public FrameHost {
public:
    three_d::ViewportId viewport() override { return threeDState().viewport(ViewRole::Full); }
    bool typedBoxEnabled() override { return fullscreenWindow().typedBox->isEnabled(); }
    void focusTypedBox() override {
        FullscreenWindow& w = fullscreenWindow();
        if (!w.isVisible()) return;
        if (!w.typedBox->hasFocus()) w.typedBox->setFocus();
        // The box's focus is the keyboard only while its window is the active one. A window manager
        // may leave another of the program's windows active when the full screen shows (it weighs
        // the last user input against the new window): the full screen takes the keyboard back
        // from it. Never from a message box or menu in front, nor from another program.
        if (!w.isActiveWindow() && QGuiApplication::applicationState() == Qt::ApplicationActive &&
            !QApplication::activeModalWidget() && !QApplication::activePopupWidget())
            w.activateWindow();
    }
    void clearTypedBox() override { fullscreenWindow().typedBox->clear(); }
    void saveTextPositions() override { fullscreen::saveTextPositions(); }
    bool fullscreenOn() override {
        // The main window holds the full-screen flag. Without that window the answer is off, and
        // asking does not create it.
        auto* main = formIfLoaded<MainWindow>();
        return main && main->fullscreenOn();
    }
    void leave() override {
        FullscreenWindow& w = fullscreenWindow();
        // The frame timer stops first, so no further tick draws into a window that is being left.
        // The other views are resumed last, once this window is hidden and the main window's flag
        // is off.
        w.frameTimer->setEnabled(false);
        // The window is only hidden: what is typed stays in its box (a line the Options window
        // held back among it) for when the full screen comes back.
        w.hide();
        if (auto* main = formIfLoaded<MainWindow>()) main->setFullscreenOn(false);
        resumeOtherViews();
    }
    int sceneCount() override { return scenesPanel().sceneList->count(); }
    int selectedScene() override { return scenesPanel().selectedSceneRow; }
    void stepToScene(int row) override {
        ScenesPanel& panel = scenesPanel();
        // The list gives null for a row outside its range, and the current scene then stays as it
        // is.
        QListWidgetItem* item = panel.sceneList->item(row);
        if (!item) return;
        panel.selectedSceneRow = row;
        // The name has to be set before the loads below, because the full-screen load finds its
        // scene file through it. The row is set along with it so that selectedScene() agrees with
        // the name.
        programState().currentSceneName = fromQt(item->text());
        guarded("ScenesPanel", "loadScene", [] { zv::loadScene(); });
        loadProgramFullScene();
    }
    // Copies the speech, animation, voice and conversation values into one object, so a frame
    // draws the face from a single reading of them.
    LiveFace liveFace() override {
        const speech::SpeechState& speech = speech::speechState();
        const SceneAnimationState& animation = sceneAnimationState();
        LiveFace live;
        live.speaker = chat::chatTurn().conversation().currentSpeaker;
        live.visemeFrame = speech.currentVisemeFrame;
        live.mouthLevel = speech.mouthLevel;
        live.characterInterface = programState().characterVoice.speechInterface;
        live.userInterface = programState().userVoice.speechInterface;
        live.blinkLevel = {speech.face.blinkLevel[0], speech.face.blinkLevel[1]};
        live.miscFrameShown = animation.misc.shownFrame;
        live.triggerFrame = animation.trigger.frame;
        return live;
    }
    std::string typedTextShown() override { return fullscreenState().typed.shown(); }
    std::string reply() override { return chat::chatTurn().conversation().shownReply; }
};

}  // namespace

FullscreenWindow& fullscreenWindow() { return form<FullscreenWindow>(three_d::programViews()); }
FullscreenInfoWindow& fullscreenInfoWindow() { return form<FullscreenInfoWindow>(); }

[[maybe_unused]] const bool fullscreenReadyHandedIn = fullscreenReady.handIn([]() -> bool { return fullscreenState().ready; });

[[maybe_unused]] const bool initFullscreenHandedIn = initFullscreen.handIn([]() {
    FullscreenState& s = fullscreenState();
    registerFullView();
    // The engine is shared with the other 3D views, so it is set up only when none of them has
    // done so. The fonts and textures below need it.
    if (!threeDState().engineReady) {
        three_d::ThreeDContext& context = three_d::programThreeD();
        three_d::setUpEngine(context);
    }
    fullscreenWindow().placeOverScreen();
    // Has to come before the fonts, whose styles are taken from the settings read here.
    readSettings(s);
    Engine3D& engine = engine3D();
    engine.createFont(kReplyFont, engineFontStyle(s.settings.replyFont));
    engine.createFont(kTypedFont, engineFontStyle(s.settings.typedFont));
    const std::string alphaPath = dataPath("\\Images\\FullAlpha1.jpg");
    s.alphaMask = engine.loadTexture(alphaPath, "");
    // The same picture is kept twice: as an engine texture and as an image in memory, which the
    // scene load is given. It must be read before that load. If it cannot be read, alphaPicture
    // keeps what it held.
    if (std::optional<QImage> alpha = three_d::readPicture(alphaPath)) s.alphaPicture = *alpha;
    s.alphaBackground = engine.loadTexture(dataPath("\\Images\\FullAlphaBG1.jpg"), "");
    // A picture that cannot be used has been told by the engine, with why.
    s.black = engine.loadTexture(dataPath("\\Images\\black.jpg"), "");
    // Set before the scene load, so code that asks during the load is already told that the set-up
    // is done.
    s.ready = true;
    loadProgramFullScene();
});

[[maybe_unused]] const bool loadProgramFullSceneHandedIn = loadProgramFullScene.handIn([]() {
    FullscreenState& s = fullscreenState();
    FullscreenWindow& window = fullscreenWindow();
    // Registered here as well as in the set-up, because this function is also run on its own, for
    // instance when stepping to another scene.
    registerFullView();
    // The window may have been made again since the set-up: it covers the screen once more.
    window.placeOverScreen();
    three_d::ensureViewport(three_d::programThreeD(), ViewRole::Full);
    // Taken after the window has been placed over the screen, so that the frame is laid out for
    // the size it covers now.
    s.frame.screenWidth = window.width();
    s.frame.screenHeight = window.height();
    std::string& sceneText = currentScene().text;
    // An empty path skips the reading, and the load below then works on the scene text already in
    // memory.
    if (const std::string path = scenePath(); !path.empty()) {
        std::string text;
        // A file that is there but cannot be read leaves the scene text in use.
        if (readTextFileChecked(path, text) == FileRead::Done) sceneText = std::move(text);
    }
    s.scene.miscFrameCount = sceneAnimationState().misc.frameCount;
    SceneLoadContext context{engine3D(), [](const std::string& name) { return sceneMediaPath("Images", name); },
                             s.alphaPicture};
    std::vector<std::string> problems;
    loadFullScene(context, sceneText, s.scene, s.frame.positions, problems);
    // The window is shown before it is raised, activated and given the focus, and frames start
    // only after that. The problems are told last, when the scene is already on show.
    window.show();
    window.raise();
    window.activateWindow();
    window.typedBox->setFocus();
    window.frameTimer->setEnabled(true);
    tellProblems("The scene " + programState().currentSceneName + " is shown without some of its parts:", problems);
});

// Reads the file afresh, puts the text places into it and writes it back, so changes made to the
// file since it was loaded are kept. A missing file is not an error: the scene text in memory is
// used and written in its place. An unreadable file ends the save, since writing would replace
// contents that could not be seen.
[[maybe_unused]] const bool saveTextPositionsHandedIn = saveTextPositions.handIn([]() {
    const std::string path = scenePath();
    std::string& sceneText = currentScene().text;
    if (path.empty()) return;
    std::string text;
    const FileRead read = readTextFileChecked(path, text);
    if (read == FileRead::Unreadable) {
        showMessage(fileNotReadMessage(path) + " It is kept as it is: the text places were not saved.");
        return;
    }
    if (read == FileRead::Done) sceneText = std::move(text);
    // Gives nothing when the start line has no end line. The scene text and the file are then both
    // left without the new places.
    const std::optional<std::string> saved = withTextPositions(sceneText, fullscreenState().frame.positions);
    if (!saved) {
        showMessage("The scene file of " + programState().currentSceneName +
                    " has a \"//StartFullCoords\" line without its \"//EndFullCoords\" line, so the text places were not saved.");
        return;
    }
    // The text in memory takes the new places before the write, so it keeps them even when the
    // write fails.
    sceneText = *saved;
    if (!writeSceneText(path, sceneText)) showMessage(fileNotWrittenMessage(path) + " The text places were not saved.");
});

// This and the two functions below use the window only when it is already loaded. The chat turn
// can therefore call them in a run that never goes full screen, without making the window.
std::string typedBoxText() {
    auto* w = formIfLoaded<FullscreenWindow>();
    return w ? fromQt(w->typedBox->toPlainText()) : std::string();
}

void clearTypedBox() {
    if (auto* w = formIfLoaded<FullscreenWindow>()) w->typedBox->clear();
}

void setSendTimer(bool on) {
    if (auto* w = formIfLoaded<FullscreenWindow>()) w->sendTimer->setEnabled(on);
}

[[maybe_unused]] const bool drawProgramFrameHandedIn = drawProgramFrame.handIn([]() {
    static ProgramFrameHost host;
    FullscreenState& s = fullscreenState();
    drawFullscreenFrame(engine3D(), s.frame, s.scene, host);
});

// Takes back a switch to full screen that never reached a visible window. With the window shown it
// does nothing, as leaving then goes through the frame host. With the flag already off there is
// nothing to undo.
[[maybe_unused]] const bool cancelStartHandedIn = cancelStart.handIn([]() {
    if (formShown<FullscreenWindow>()) return;
    auto* main = formIfLoaded<MainWindow>();
    if (!main || !main->fullscreenOn()) return;
    main->setFullscreenOn(false);
    resumeOtherViews();
});

// Resets the state only; a window that has been made stays. The ready flag is cleared with the
// rest, so fullscreenReady answers no until the set-up has run again.
void resetFullscreenForTests() { fullscreenState() = FullscreenState{}; }

[[maybe_unused]] const bool sendTickHandedIn = sendTick.handIn([]() { chat::chatTurn().onSendTick(chat::InputBox::Fullscreen); });

[[maybe_unused]] const bool typedBoxChangedHandedIn = typedBoxChanged.handIn([](bool empty) { chat::chatTurn().onInputChanged(chat::InputBox::Fullscreen, empty); });

// The turn's answer goes back to the caller, which learns from it what became of the line.
[[maybe_unused]] const bool lineEnteredHandedIn = lineEntered.handIn([](const std::string& line) { return chat::chatTurn().onLineEntered(chat::InputBox::Fullscreen, line); });

}  // namespace zv::fullscreen
