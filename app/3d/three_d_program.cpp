/*
 * Joins the interfaces that the 3D views and the speech code draw through to the program's own
 * windows, engine and state. The meeting point is one table of hooks, with a slot for each view
 * role: windows and the room put callbacks in it, and the adapter classes look them up at each
 * call. programThreeD() fills in the default hooks and makes the context that view starts, render
 * passes and speech-time frames work with. The context refers to adapters that live as long as the
 * program, but is itself replaced when the face avatar is a new object.
 */
#include "3d/three_d_program.h"

#include <QPointer>
#include <array>
#include <memory>

#include "3d/dream_frame.h"
#include "3d/dream_view_window.h"
#include "3d/engine/engine_start.h"
#include "3d/engine/frame_pump.h"
#include "3d/engine/ogre_view.h"
#include "3d/face_editor_window.h"
#include "3d/talking_head_window.h"
#include "platform/guard.h"
#include "platform/host_services.h"
#include "platform/messagebox.h"
#include "program/program_state.h"
#include "speech/speech_redraws.h"
#include "web/news_state.h"
#include "web/news_window.h"

namespace zv::three_d {

namespace {

// A callback is empty until its owner registers it, so the code here tests each one before calling
// it.
struct ProgramHooks {
    std::array<ThreeDWindowHooks, kViewRoleCount> windows;
    std::function<void()> buildRoom;
    std::function<void()> drawRoomFrame;
    std::function<void()> drawDreamFrame;
    RoomSpeechHooks room;
};

// Built at the first call, so a registration made early in the start-up still finds the table
// ready.
ProgramHooks& hooks() {
    static ProgramHooks h;
    return h;
}

// The role's enum value is the index, so the values must run from 0 without gaps: Room is 4, the
// last of the five slots.
ThreeDWindowHooks& windowHooks(ViewRole role) { return hooks().windows[static_cast<int>(role)]; }

// The news window's avatar panel holds the view the news viewport draws into, made on first need.
OgreView* newsAvatarView(bool make) {
    // With make false only a news window already loaded is looked at, so asking about the focus
    // creates neither the window nor the view.
    NewsWindow* news = make ? &newsWindow() : formIfLoaded<NewsWindow>();
    if (!news) return nullptr;
    // The view is looked up as the panel's child rather than kept in a pointer, so a second call
    // finds the first one's view and nothing dangles once the panel is gone.
    if (auto* view = news->avatarPanel->findChild<OgreView*>()) return view;
    if (!make) return nullptr;
    auto* view = new OgreView(engine3D(), news->avatarPanel);
    view->setGeometry(news->avatarPanel->rect());
    view->show();
    return view;
}

// Runs each time a context is made. Face and News are set anew, while the two Dream hooks are
// filled only when empty, so what the dream window registered for itself is kept.
void registerOwnWindows() {
    windowHooks(ViewRole::Face) = {
        [] { return static_cast<RenderHost*>(talkingHeadWindow().headView); },
        [] { return talkingHeadWindowVisible(); },
        [] {
            auto* w = formIfLoaded<TalkingHeadWindow>();
            return w && w->headView->hasFocus();
        },
    };
    // A visible news window is not enough to count as shown: its avatar panel must be open as
    // well.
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

// The windows as the view start and the render pass reach them. Each answer comes from the table
// at the time of the call, so a window registered after the context was made is found too.
class ProgramWindows final : public ThreeDWindows {
public:
    RenderHost* viewHost(ViewRole role) override {
        auto& h = windowHooks(role);
        // Null while no drawing area is registered. Dream starts that way, since
        // registerOwnWindows() gives it only a shown hook, so callers must expect null even for a
        // role that has some hooks.
        return h.host ? h.host() : nullptr;
    }
    bool viewShown(ViewRole role) override {
        auto& h = windowHooks(role);
        return h.shown && h.shown();
    }
    bool viewHasFocus(ViewRole role) override {
        auto& h = windowHooks(role);
        return h.hasFocus && h.hasFocus();
    }
    // This version has no full-screen window to place.
    void placeFullScreenWindow() override {}
    void widenNewsWindow() override { newsWindow().uncoverAvatarPanel(); }
    void showFaceLoaded() override {
        // Only a window already loaded is told; otherwise the news is dropped and no window is
        // loaded for it.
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
    void showFaceLoaded() override { programFaceSliders().showFaceLoaded(); }
};

ThreeDSettings currentSettings() {
    const ProgramState& p = programState();
    return {p.dataFolder, p.dreamViewFont, p.dreamBackgroundPath};
}

FramePump& renderPump() {
    static FramePump pump([] {
        bool more = false;
        // more is set only when renderPass returns, so a pass that throws tells the pump there is
        // nothing more to draw.
        guarded("ThreeDViews", "renderPass", [&] { more = renderPass(programThreeD()); });
        return more;
    });
    return pump;
}

// The two enums are separate types, so they are matched by name and not by a cast. No speech view
// maps to Full.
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
    // The four corner colours are left unused: the picture is drawn from the texture, its
    // rectangle and its texture corners alone.
    void drawTexture(speech::SpeechTexture texture, const speech::PixelRect& rect,
                     const std::array<speech::EngineColor, 4>&, const speech::TextureRect& corners) override {
        // Any texture other than FaceBackground is taken to be the dream background.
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
        // The engine and the speech code each have a PixelSize of their own, hence the copy field
        // by field.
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
    // Asked afresh for each call and never kept, because releasing a window's viewport sets its id
    // to 0 and the next draw has to bind a new one.
    static ViewportId viewportOf(speech::View3D view) { return ensureViewport(programThreeD(), roleOf(view)); }

    // Held for the caller between its calls; nothing in this class draws from either value.
    std::string wrapped_;
    int32_t fontId_ = 0;
};

// Answers the speech code's questions from the shared state and the hooks. Face, News and Room
// redraws stay with the base class, while Dream's goes to the dream view's own frame.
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
                // While there is no head, the weight is dropped.
                if (faceAvatarMade()) faceAvatar().setMorphWeight(speech::morphTargetName(target), weight);
                return;
            // Every target not named above goes to the room, so a new face target needs a case of
            // its own or it would move the room's avatars instead.
            default:
                if (hooks().room.setMorphWeight) hooks().room.setMorphWeight(target, weight);
                return;
        }
    }
    void redraw(speech::View3D view) override {
        if (view != speech::View3D::Dream) return EngineDrawnViews::redraw(view);
        ThreeDContext& c = programThreeD();
        // The returned id is not needed; the call is here so that the viewport is bound before the
        // frame hook, which is passed nothing, draws into it.
        ensureViewport(c, ViewRole::Dream);
        c.windows.drawDreamFrame();
    }
    void drawRoomFrame() override {
        programThreeD().windows.drawRoomFrame();
        // Handlers run before this returns, so a window may close or the shared state change in
        // the middle of speech; the caller should not rely on what it read before the frame.
        processPendingEvents();
    }
};

}  // namespace

// Replaces all three hooks of the role, so a member left empty clears the earlier one. For Face
// and News the registration lasts only until programThreeD() next makes a context.
void registerThreeDWindow(ViewRole role, ThreeDWindowHooks h) { windowHooks(role) = std::move(h); }

void setRoomHooks(std::function<void()> buildRoom, std::function<void()> drawRoomFrame) {
    hooks().buildRoom = std::move(buildRoom);
    hooks().drawRoomFrame = std::move(drawRoomFrame);
}

// An empty function stops dream frames until the next context is made, when the default one is put
// back.
void setDreamFrameHook(std::function<void()> drawDreamFrame) { hooks().drawDreamFrame = std::move(drawDreamFrame); }

void setRoomSpeechHooks(RoomSpeechHooks room) { hooks().room = std::move(room); }

ThreeDContext& programThreeD() {
    static ProgramWindows windows;
    static ForwardedSliders sliders;
    static std::unique_ptr<ThreeDContext> context;
    // Made again for a new program head (tests start one afresh).
    if (!context || &context->face != &faceAvatar()) {
        registerOwnWindows();
        // The old context is destroyed here, so a reference kept from an earlier call dangles once
        // the face avatar has changed. Call programThreeD() again rather than storing its result.
        context.reset(new ThreeDContext{engine3D(), windows, threeDState(), faceAvatar(), sliders, currentSettings()});
    }
    return *context;
}

void load3DScene() {
    ThreeDContext& context = programThreeD();
    // The context is kept from one start to the next, so the settings are gathered again for each.
    context.settings = currentSettings();
    // The callback starts the pump only if renderLoopOn is already set when it is called.
    startThreeDView(context, [] { runRenderLoop(); });
}

void saveThreeDLook() {
    // Without a head there is no look to keep, and the last one stays.
    if (!threeDState().faceLoaded) return;
    saveLastRunProfile();
}

void releaseNewsViewport() {
    // The engine starts at its first use, so it is asked for only when it already runs; otherwise
    // closing the news window could start it just to release nothing.
    if (engine3DStarted()) releaseViewport(engine3D(), threeDState(), ViewRole::News);
}

speech::ThreeDViews& programSpeechViews() {
    // Declared before views, which is constructed on it, and so destroyed after it.
    static ProgramRedraws redraws;
    static ProgramSpeechViews views(redraws);
    return views;
}

}  // namespace zv::three_d

// Set renderLoopOn before calling: with the flag off this does nothing, and the pump is not even
// made.
void runRenderLoop() {
    if (!threeDState().renderLoopOn) return;
    zv::three_d::renderPump().start();
}
