#include "shell/three_d_views_wiring.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <array>
#include <memory>

#include "3d/avatars/appearance.h"
#include "3d/dream/dream_frame.h"
#include "shell/dream_view_wiring.h"
#include "3d/dream/dream_view_window.h"
#include "3d/engine/engine_start.h"
#include "3d/engine/frame_pump.h"
#include "3d/engine/ogre_view.h"
#include "3d/head/face_editor_window.h"
#include "3d/engine/prepared_files.h"
#include "3d/engine/renderer_libraries.h"
#include "3d/room/program_avatars.h"
#include "3d/world/level_world.h"
#include "shell/room_wiring.h"
#include "shell/talking_head_window.h"
#include "platform/guard.h"
#include "platform/host_services.h"
#include "platform/messagebox.h"
#include "platform/timer.h"
#include "platform/user_pauses.h"
#include "program/program_state.h"
#include "speech/speech_redraws.h"
#include "web/news_state.h"
#include "web/news_window.h"

namespace zv::three_d {

namespace {

struct ProgramHooks {
    std::function<void()> buildRoom;
    std::function<void()> drawRoomFrame;
    std::function<void()> drawDreamFrame;
    RoomSpeechHooks room;
};

ProgramHooks& hooks() {
    static ProgramHooks h;
    return h;
}

ThreeDWindowHooks& windowHooks(ViewRole role) { return threeDWindowHooks(role); }

// The news window's avatar panel holds the view the news viewport draws into, made on first need.
OgreView* newsAvatarView(bool make) {
    NewsWindow* news = make ? &newsWindow() : formIfLoaded<NewsWindow>();
    if (!news) return nullptr;
    if (auto* view = news->avatarPanel->findChild<OgreView*>()) return view;
    if (!make) return nullptr;
    auto* view = new OgreView(engine3D(), news->avatarPanel);
    view->setGeometry(news->avatarPanel->rect());
    view->show();
    return view;
}

void registerOwnWindows() {
    registerFaceWindow();
    windowHooks(ViewRole::News) = {
        [] { return static_cast<RenderHost*>(newsAvatarView(true)); },
        [] { return formShown<NewsWindow>() && web::newsState().avatarPanelOpen; },
        [] {
            OgreView* view = newsAvatarView(false);
            return view && view->hasFocus();
        },
    };
    // Until the dream window registers its drawing area (at its load), it is only asked whether
    // it shows.
    if (!windowHooks(ViewRole::Dream).shown) windowHooks(ViewRole::Dream).shown = [] { return dreamViewWindowVisible(); };
    if (!hooks().drawDreamFrame) hooks().drawDreamFrame = [] { dream::drawProgramDreamFrame(); };
    // The face's shape lives in the face editor's sliders (the window loads hidden when asked).
    setProgramFaceSliderSource([]() -> FaceSliders& { return faceEditorWindow(); });
}

// The drawing area of the role's window while that window is shown; null otherwise.
QWidget* shownHostWidget(ViewRole role) {
    auto& h = windowHooks(role);
    if (!h.shown || !h.host || !h.shown()) return nullptr;
    return dynamic_cast<QWidget*>(h.host());
}

class ProgramWindows final : public ThreeDWindows {
public:
    RenderHost* viewHost(ViewRole role) override {
        auto& h = windowHooks(role);
        return h.host ? h.host() : nullptr;
    }
    // A minimised window is shown but not on screen: its view draws nothing.
    bool viewShown(ViewRole role) override {
        auto& h = windowHooks(role);
        if (!h.shown || !h.shown()) return false;
        QWidget* host = shownHostWidget(role);
        return !host || !host->window()->isMinimized();
    }
    bool viewHasFocus(ViewRole role) override {
        auto& h = windowHooks(role);
        return h.hasFocus && h.hasFocus();
    }
    // This version has no full-screen window to place.
    void placeFullScreenWindow() override {}
    // The panel may have been closed again while the head was being built.
    void widenNewsWindow() override {
        if (web::newsState().avatarPanelOpen) newsWindow().uncoverAvatarPanel();
    }
    void showFaceLoaded() override {
        if (auto* w = formIfLoaded<TalkingHeadWindow>()) w->showHeadLoaded();
    }
    void buildRoom() override {
        if (hooks().buildRoom) hooks().buildRoom();
    }
    void drawRoomFrame() override {
        if (hooks().drawRoomFrame) hooks().drawRoomFrame();
    }
    void drawDreamFrame() override {
        if (hooks().drawDreamFrame) hooks().drawDreamFrame();
    }
    void tell(const std::string& message) override { showMessage(message); }
};

// The face editor's sliders, asked afresh at each use: the editor registers them after the
// context is made.
class ForwardedSliders final : public FaceSliders {
public:
    int sliderValue(int slider) override { return programFaceSliders().sliderValue(slider); }
    void setSliderValue(int slider, int value) override { programFaceSliders().setSliderValue(slider, value); }
    void showHairModel(int model) override { programFaceSliders().showHairModel(model); }
    void showTextureSet(const std::string& name) override { programFaceSliders().showTextureSet(name); }
    void showFaceLoaded() override { programFaceSliders().showFaceLoaded(); }
};

ThreeDSettings currentSettings() {
    const ProgramState& p = programState();
    return {p.dataFolder, p.dreamViewFont, p.dreamBackgroundPath};
}

// ---- when the views draw (frame_pacing.h)

int64_t nowMs() { return steadyMs(); }

FramePacing& pacing() {
    static FramePacing p;
    return p;
}

FramePump& renderPump();

// A change wakes the frame pump if it rests.
void markChanged(ViewRole role) {
    pacing().changed(role, nowMs());
    renderPump().wake();
}

// Input and the window system's news, as the pacing needs them. Input in a view's window makes
// that view draw (and the room draw at its full cap for a while); a click, a key or a drag
// anywhere makes the still views draw once, since an editor in another window (the face editor,
// the dream options) may have changed them. A drawing area uncovered, resized, shown again or
// restored is drawn afresh.
class ViewEvents final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease: input(watched, true); break;
            case QEvent::MouseMove: input(watched, static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton); break;
            case QEvent::Paint: uncovered(watched, false); break;
            case QEvent::Show:
            case QEvent::Resize:
            case QEvent::WindowStateChange: uncovered(watched, true); break;
            default: break;
        }
        return false;
    }

private:
    static void input(QObject* watched, bool anywhere) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return;
        for (ViewRole role : kPassOrder) {
            QWidget* host = shownHostWidget(role);
            if (host && (host->window() == widget->window() || (anywhere && !animatesOnItsOwn(role))))
                markChanged(role);
        }
    }
    // Paint counts only on the drawing area itself: the rest of its window repaints for its own
    // reasons (a caret, a button).
    static void uncovered(QObject* watched, bool orItsWindow) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return;
        for (ViewRole role : kPassOrder) {
            QWidget* host = shownHostWidget(role);
            if (host && (widget == host || (orItsWindow && widget == host->window()))) markChanged(role);
        }
    }
};

void watchViewEvents() {
    static QPointer<ViewEvents> events;
    if (events || !qApp) return;
    events = new ViewEvents();
    events->setParent(qApp);
    qApp->installEventFilter(events);
}

FramePump& renderPump() {
    static FramePump pump(
        [] {
            bool more = false;
            guarded("ThreeDViews", "renderPass", [&] { more = pacedPass(programThreeD(), pacing(), nowMs()); });
            return more;
        },
        static_cast<int>(kFrameCapMs), [] { return msUntilNextPass(programThreeD(), pacing(), nowMs()); });
    return pump;
}

// A frame asked for outside the pump (speech, the dream feed), drawn now when the view is due, else
// once it is: by the pump's next pass, or by a timer of its own when the pump does not run.
void drawWhenDue(ViewRole role, std::function<void()> draw) {
    static std::array<std::function<void()>, kViewRoleCount> waiting;
    static std::array<bool, kViewRoleCount> armed{};
    const int i = static_cast<int>(role);
    FramePacing& p = pacing();
    const int64_t now = nowMs();
    p.changed(role, now);
    if (!programThreeD().windows.viewShown(role)) {
        p.offScreen(role);
        return;
    }
    if (p.due(role, now)) {
        waiting[i] = nullptr;
        draw();
        p.drawn(role, now);
        return;
    }
    waiting[i] = std::move(draw);
    if (armed[i] || !qApp) return;
    armed[i] = true;
    QTimer::singleShot(static_cast<int>(std::max<int64_t>(p.msUntilDue(role, now), 1)), qApp, [role, i] {
        armed[i] = false;
        std::function<void()> draw = std::move(waiting[i]);
        waiting[i] = nullptr;
        // The pump may have drawn the change meanwhile.
        if (draw && pacing().pending(role)) drawWhenDue(role, std::move(draw));
    });
}

ViewRole roleOf(speech::View3D view) {
    switch (view) {
        case speech::View3D::Face: return ViewRole::Face;
        case speech::View3D::News: return ViewRole::News;
        case speech::View3D::Dream: return ViewRole::Dream;
        case speech::View3D::Room: return ViewRole::Room;
    }
    return ViewRole::Face;
}

// The engine as the speech-time frames draw with it.
class ProgramRedraws final : public speech::SpeechRedrawEngine {
public:
    void setActiveViewport(speech::View3D view) override { engine3D().setActiveViewport(viewportOf(view)); }
    void clear(speech::EngineColor color) override { engine3D().clear(color); }
    speech::PixelSize viewSize(speech::View3D view) override {
        const PixelSize size = engine3D().viewportSize(viewportOf(view));
        return {size.width, size.height};
    }
    void drawTexture(speech::SpeechTexture texture, const speech::PixelRect& rect,
                     const std::array<speech::EngineColor, 4>&, const speech::TextureRect& corners) override {
        const TextureId id =
            texture == speech::SpeechTexture::FaceBackground ? faceAvatar().background() : threeDState().dreamBackground;
        engine3D().drawPicture(id, {rect.left, rect.top, rect.right, rect.bottom},
                               {corners.left, corners.top, corners.right, corners.bottom});
    }
    // The face views' models; the room draws its own.
    void render(speech::SceneModel model) override {
        if (model == speech::SceneModel::FaceAvatar) engine3D().render(faceAvatar().actor());
        if (model == speech::SceneModel::FaceHair) engine3D().render(faceAvatar().hair());
    }
    void drawRoomPicture() override {
        if (hooks().room.drawPicture) hooks().room.drawPicture();
    }
    void present() override { engine3D().present(); }
    void beginText() override { engine3D().beginText(); }
    void endText() override { engine3D().endText(); }
    int32_t fontByName(std::string_view name) override { return engine3D().fontByName(std::string(name)); }
    speech::PixelSize textSize(std::string_view text, int32_t font) override {
        const PixelSize size = engine3D().textSize(text, font);
        return {size.width, size.height};
    }
    void drawText(std::string_view text, float x, float y, speech::EngineColor color, int32_t font) override {
        engine3D().drawText(text, x, y, color, font);
    }
    speech::EngineColor rgba(float red, float green, float blue, float alpha) override {
        return packColor({red, green, blue, alpha});
    }
    // The dream view's speech-time frame is the dream view's own frame (ProgramSpeechViews), so
    // the dream answers below serve only a caller that draws it through this engine directly:
    // the text unwrapped, in the settings' colour.
    std::string wordWrap(std::string_view text, std::string_view, int16_t) override { return std::string(text); }
    std::string dreamText() override { return {}; }
    speech::RgbColor dreamFontColor() override {
        const DreamFontSpec& font = programState().dreamViewFont;
        return {static_cast<float>(font.colorR), static_cast<float>(font.colorG), static_cast<float>(font.colorB)};
    }
    std::string wrappedDreamText() override { return wrapped_; }
    void setWrappedDreamText(const std::string& text) override { wrapped_ = text; }
    int32_t dreamFontId() override { return fontId_; }
    void setDreamFontId(int32_t font) override { fontId_ = font; }

private:
    static ViewportId viewportOf(speech::View3D view) { return ensureViewport(programThreeD(), roleOf(view)); }

    std::string wrapped_;
    int32_t fontId_ = 0;
};

class ProgramSpeechViews final : public speech::EngineDrawnViews {
public:
    explicit ProgramSpeechViews(ProgramRedraws& redraws) : EngineDrawnViews(redraws) {}

    bool renderLoopOn() override { return threeDState().renderLoopOn; }
    bool faceLipSyncOn() override { return threeDState().faceLipSync; }
    bool faceLoaded() override { return threeDState().faceLoaded; }
    bool roomStarted() override { return hooks().room.started && hooks().room.started(); }
    bool viewVisible(speech::View3D view) override {
        auto& h = windowHooks(roleOf(view));
        return h.shown && h.shown();
    }
    void setMorphWeight(speech::MorphTarget target, float weight) override {
        switch (target) {
            case speech::MorphTarget::FaceOpen:
            case speech::MorphTarget::FacePucker:
            case speech::MorphTarget::FaceBlink:
                if (faceAvatarMade()) faceAvatar().setMorphWeight(speech::morphTargetName(target), weight);
                markChanged(ViewRole::Face);
                markChanged(ViewRole::News);
                return;
            default:
                if (hooks().room.setMorphWeight) hooks().room.setMorphWeight(target, weight);
                markChanged(ViewRole::Room);
                return;
        }
    }
    // Every speech event asks for a frame; the views' cap decides when it is drawn.
    void redraw(speech::View3D view) override {
        if (view != speech::View3D::Dream) {
            drawWhenDue(roleOf(view), [this, view] { EngineDrawnViews::redraw(view); });
            return;
        }
        drawWhenDue(ViewRole::Dream, [] {
            ThreeDContext& c = programThreeD();
            ensureViewport(c, ViewRole::Dream);
            c.windows.drawDreamFrame();
        });
    }
    // The speech waits ask for a room frame on each of their passes: drawn when the room is due.
    void drawRoomFrame() override {
        const int64_t now = nowMs();
        if (programThreeD().windows.viewShown(ViewRole::Room) && pacing().due(ViewRole::Room, now)) {
            programThreeD().windows.drawRoomFrame();
            pacing().drawn(ViewRole::Room, now);
        }
        processPendingEvents();
    }
};

std::unique_ptr<FaceAvatar>& programFace() {
    static std::unique_ptr<FaceAvatar> face;
    return face;
}

}  // namespace

[[maybe_unused]] const bool faceAvatarHandedIn = faceAvatar.handIn([]() -> FaceAvatar& {
    auto& face = programFace();
    if (!face) face = std::make_unique<FaceAvatar>(engine3D(), FaceFolders::under(programState().dataFolder));
    return *face;
});

bool faceAvatarMade() { return programFace() != nullptr; }

void resetFaceAvatarForTests() { programFace().reset(); }

void registerFaceWindow() {
    windowHooks(ViewRole::Face) = {
        [] { return static_cast<RenderHost*>(talkingHeadWindow().headView); },
        [] { return talkingHeadWindowVisible(); },
        [] {
            auto* w = formIfLoaded<TalkingHeadWindow>();
            return w && w->headView->hasFocus();
        },
    };
}

void setRoomHooks(std::function<void()> buildRoom, std::function<void()> drawRoomFrame) {
    hooks().buildRoom = std::move(buildRoom);
    hooks().drawRoomFrame = std::move(drawRoomFrame);
}

void setDreamFrameHook(std::function<void()> drawDreamFrame) { hooks().drawDreamFrame = std::move(drawDreamFrame); }

void setRoomSpeechHooks(RoomSpeechHooks room) { hooks().room = std::move(room); }

const ViewContext& programViews() {
    static const ViewContext views([]() -> Engine3D& { return engine3D(); }, engine3DStarted, threeDState());
    return views;
}

ThreeDContext& programThreeD() {
    static ProgramWindows windows;
    static ForwardedSliders sliders;
    static std::unique_ptr<ThreeDContext> context;
    // Made again for a new program head (tests start one afresh).
    if (!context || &context->face != &faceAvatar()) {
        registerOwnWindows();
        context.reset(new ThreeDContext{engine3D(), windows, threeDState(), faceAvatar(), sliders, currentSettings()});
    }
    return *context;
}

OpeningSteps& programOpeningSteps() {
    static OpeningSteps* steps = [] {
        // A zero-time timer rather than a queued call, so the other timers that are due (a view's
        // frames, a caret) take their turns between two steps.
        static QPointer<QTimer> timer;
        // The exit's script closes the windows an opening step would make again or draw into:
        // once it runs, what is left of an opening is dropped.
        static OpeningSteps queue([] {
            if (!qApp) return;
            if (!timer) {
                timer = new QTimer(qApp);
                timer->setSingleShot(true);
                timer->setInterval(0);
                QObject::connect(timer, &QTimer::timeout, qApp, [] {
                    if (programState().shuttingDown) programOpeningSteps().clear();
                    else programOpeningSteps().runNext();
                });
            }
            timer->start();
        });
        // Nothing of an opening runs once the program ends: the engine is shut down.
        if (qApp) QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { queue.clear(); });
        return &queue;
    }();
    return *steps;
}

void finishOpeningsNow() { programOpeningSteps().runAll(); }

void load3DScene() {
    ThreeDContext& context = programThreeD();
    context.settings = currentSettings();
    // The view may have been closed while it was built: the loop runs only while a view it draws
    // shows (the set-up's last step raised the flag whatever was closed before it).
    OpeningStepList steps = threeDViewOpeningSteps(context, [] {
        if (anotherLoopViewShown(ViewRole::Full)) runRenderLoop();
        else threeDState().renderLoopOn = false;
    });
    // Each step under its own report, so an Ignore lets the next run.
    for (OpeningStep& step : steps)
        step.run = [name = step.name, run = std::move(step.run)] { guarded("ThreeDViews", name.c_str(), run); };
    programOpeningSteps().add(std::move(steps));
}

namespace {
bool readingAhead = true;
}  // namespace

void readNothingAhead() { readingAhead = false; }

namespace {

bool quittingWhileAhead = false;

// The renderer's start stops the windows for a while: it waits for the user to pause, and so does
// each texture it then makes ahead. Its libraries are loaded first, on a thread of their own: they
// too wait for a pause, as the interface thread's own library look-ups wait for their loading.
void startRendererAtAPause() {
    constexpr int kLibrariesPollMs = 50;
    if (quittingWhileAhead) return;
    if (const int64_t wait = msUntilUserPause(); wait > 0) {
        QTimer::singleShot(static_cast<int>(wait), qApp, startRendererAtAPause);
        return;
    }
    loadRendererLibrariesAhead();
    if (loadingRendererLibraries()) {
        QTimer::singleShot(kLibrariesPollMs, qApp, startRendererAtAPause);
        return;
    }
    guarded("ThreeDViews", "startRenderer", [] { startEngineAhead(msUntilUserPause); });
}

}  // namespace

void prepareThreeDViewsAhead() {
    // How long after the start the renderer starts at the soonest: past the main window's first
    // showing.
    constexpr int kRendererStartMs = 1000;
    if (!readingAhead) return;
    PreparationList files = talkingHeadFilesToPrepare(currentSettings());
    files.add(world::levelFilesToPrepare(world::programLevelsFolder()));
    files.add(room::roomAvatarFilesToPrepare());
    preparedFiles().prepare(files);
    if (!qApp) return;
    watchUserPauses();
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        quittingWhileAhead = true;
        preparedFiles().stopAndForget();
    });
    QTimer::singleShot(kRendererStartMs, qApp, startRendererAtAPause);
}

void saveThreeDLook() {
    // Without a head there is no look to keep, and the last one stays.
    if (!threeDState().faceLoaded) return;
    saveLastRunProfile();
}

void saveAvatarsLook() {
    avatars::saveAppearanceAtExit([]() -> Engine3D& { return engine3D(); });
}

void releaseNewsViewport() {
    if (engine3DStarted()) releaseViewport(engine3D(), threeDState(), ViewRole::News);
}

speech::ThreeDViews& programSpeechViews() {
    static ProgramRedraws redraws;
    static ProgramSpeechViews views(redraws);
    return views;
}

void drawViewWhenDue(ViewRole role, std::function<void()> draw) { drawWhenDue(role, std::move(draw)); }

bool renderLoopRunning() { return threeDState().renderLoopOn && renderPump().running(); }

}  // namespace zv::three_d

void resetThreeDStateForTests() {
    zv::three_d::programOpeningSteps().clear();
    threeDState() = ThreeDState{};
    zv::three_d::resetFaceAvatarForTests();
}

void resumeRenderLoopForShownViews() {
    if (!zv::three_d::anotherLoopViewShown(ViewRole::Full)) return;
    threeDState().renderLoopOn = true;
    runRenderLoop();
}

void runRenderLoop() {
    if (!threeDState().renderLoopOn) return;
    zv::three_d::watchViewEvents();
    zv::three_d::renderPump().start();
}
