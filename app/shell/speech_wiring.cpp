/*
 * Joins the speech code to the running program's windows, scene and chat turn. One object, built
 * on first use, holds the screen adapter, the lip sync and the speaking steps, and the accessors
 * hand out references into it. Mouth events from the engine go to the lip sync along with the
 * current speaker, while reply text and news changes go from the speaking steps through the
 * adapter to the windows.
 */
#include "shell/speech_wiring.h"

#include "3d/room/room_state.h"
#include "shell/talking_head_window.h"
#include "chat/chat_window.h"
#include "shell/chat_wiring.h"
#include "shell/main_window.h"
#include "program/program_state.h"
#include "platform/engine.h"
#include "platform/host_services.h"
#include "platform/qttext.h"
#include "platform/timer.h"
#include "shell/scene_animation_wiring.h"
#include "speech/face_timers.h"
#include "speech/program_face.h"
#include "speech/synthesised_speech.h"
#include "speech/voice_defaults.h"
#include "web/news_state.h"
#include "web/news_window.h"

namespace zv::speech {

namespace {

class ProgramSpeakingScreen final : public SpeakingScreen {
public:
    void showText(const std::string& text) override {
        // Exactly one reply box shows it: the detached chat window's while it is shown.
        if (zv::formShown<ChatWindow>()) {
            // Not tested for null, because the branch relies on a shown window being loaded. The
            // main window below is tested, and without it the text is dropped.
            zv::formIfLoaded<ChatWindow>()->repliesBox->setPlainText(zv::toQt(text));
        } else if (auto* main = zv::formIfLoaded<MainWindow>()) {
            main->repliesBox->setPlainText(zv::toQt(text));
        }
    }
    void waitForEvents(int ms) override { zv::waitForEvents(ms); }
    long long nowMs() override { return steadyMs(); }
    void startCharacterBlink() override { faceTimers().setEnabled(FaceTimer::CharacterBlink, true); }
    bool readingNews() override { return zv::web::newsState().readingNews; }
    void endNewsReading() override {
        // Cleared before the window is looked up, so the reading ends even when no news window is
        // loaded.
        zv::web::newsState().readingNews = false;
        if (auto* news = zv::formIfLoaded<NewsWindow>()) news->showDefaultPicture();
    }
    void setRoomReplyText(const std::string& text) override { zv::room::setRoomReplyText(text); }
    void requestUserAvatarTalk() override { zv::room::requestUserAvatarTalk(); }
};

// Members are initialised in the order declared: screen and scene must stay above speaking, which
// is built from them.
struct ProgramSpeech {
    ProgramSpeakingScreen screen;
    TalkingScene& scene = zv::programSceneTalking();
    LipSync lipSync{speechState(), programFacePictures(), programThreeDViews()};
    Speaking speaking{{zv::programState(), chat::chatTurn().conversation(), speechState(), programSpeech(), screen,
                       programFacePictures(), scene, programThreeDViews(),
                       {[](std::string& text) { chat::chatTurn().switchReplyPersons(text); },
                        [](const std::string& text) { return zv::engineSwitchYouMe(zv::engine(), text); }}}};

    ProgramSpeech() {
        // Asked anew at each event, so a change of speaker between two visemes reaches the very
        // next one.
        auto speaker = [] { return chat::chatTurn().conversation().currentSpeaker; };
        SpeechEvents events;
        events.viseme = [this, speaker](int viseme) { lipSync.onViseme(viseme, speaker()); };
        events.mouthShape = [this, speaker](int jaw, int lips) { lipSync.onMouthShape(jaw, lips, speaker(), true); };
        events.mouthShapeAudioStopped = [this] { lipSync.onAudioStopped(); };
        events.mouthShapeSpeakingDone = [this] { lipSync.onSpeakingDone(); };
        programSpeech().setEvents(std::move(events));
    }
};

// The first call also registers the event handlers; they capture the object's address, so it must
// stay where it is.
ProgramSpeech& speechParts() {
    // Never destroyed: the engine's players and the timers outlive the application object otherwise.
    static ProgramSpeech* speech = new ProgramSpeech;
    return *speech;
}

// A blink runs 800 ms.
constexpr long long kBlinkWaitCapMs = 1600;

}  // namespace

Speaking& programSpeaking() { return speechParts().speaking; }
LipSync& programLipSync() { return speechParts().lipSync; }
TalkingScene& programTalkingScene() { return speechParts().scene; }

void prepareProgramVoices() {
    prepareVoices(zv::programState(), programVoices(), programSpeech(), speechState(),
                  chat::chatTurn().conversation().currentSpeaker);
}

// Returns at once when no blink runs, or when neither multiThreadingTicked nor a shown talking
// head window calls for the wait.
void waitForCharacterBlink() {
    auto blinking = [] { return faceTimers().enabled(FaceTimer::CharacterBlink); };
    auto waitWhileBlinking = [&] {
        // Each wait counts from its own start: at 1599 ms one more pass still begins, at 1600 ms
        // none does.
        const long long start = steadyMs();
        while (blinking() && steadyMs() - start < kBlinkWaitCapMs) zv::waitForEvents(Speaking::kWaitPassMs);
    };
    if (blinking() && zv::programState().multiThreadingTicked) waitWhileBlinking();
    if (blinking() && zv::formShown<TalkingHeadWindow>()) waitWhileBlinking();
}

}  // namespace zv::speech
