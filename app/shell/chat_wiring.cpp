#include "shell/chat_wiring.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QPointer>
#include <QTime>
#include <algorithm>
#include <optional>

#include "3d/dream/dream_feed.h"
#include "3d/fullscreen/fullscreen_window.h"
#include "3d/room/room_window.h"
#include "3d/fullscreen/fullscreen_program.h"
#include "3d/room/room_program.h"
#include "3d/room/room_state.h"
#include "chat/chat_log_window.h"
#include "chat/chat_window.h"
#include "chat/replace_done_window.h"
#include "chat/replace_reply_window.h"
#include "controls/keys_pressed_here.h"
#include "controls/storable_text.h"
#include "controls/typed_line_in_sight.h"
#include "shell/dream_view_wiring.h"
#include "shell/fullscreen_wiring.h"
#include "shell/main_window.h"
#include "options/options_window.h"
#include "personality/mind_tuning_window.h"
#include "personality/related_words_window.h"
#include "platform/engine.h"
#include "platform/form.h"
#include "platform/guard.h"
#include "platform/host_services.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "shell/room_wiring.h"
#include "shell/scene_animation_wiring.h"
#include "scenes/scene_loader.h"
#include "scenes/scene_sections.h"
#include "scenes/scenes_panel.h"
#include "shell/sequencer_wiring.h"
#include "shell/skin_engine.h"
#include "speech/sound_channels.h"
#include "shell/speech_wiring.h"
#include "speech/synthesised_speech.h"
#include "web/news_state.h"
#include "web/picture_window.h"
#include "zv/random.h"

namespace zv::chat {
namespace {

// The window with the keyboard is one of the program's other than those the chat lives in (the main
// window, the detached chat, the scenes panel beside them) and the picture shown for her reply.
bool userWorksInAnotherWindow() {
    const QWidget* active = QApplication::activeWindow();
    if (!active) return false;
    const QWidget* chatWindows[] = {zv::formIfLoaded<MainWindow>(), zv::formIfLoaded<ChatWindow>(), zv::formIfLoaded<ScenesPanel>(),
                                    zv::formIfLoaded<PictureWindow>()};
    return std::find(std::begin(chatWindows), std::end(chatWindows), active) == std::end(chatWindows);
}

QPointer<MainChatControls> mainControls;
QPointer<ChatWindowControls> chatControls;

class ProgramServices final : public ChatServices {
public:
    zv::Engine& engine() override { return zv::engine(); }
    int secondsSinceMidnight() override { return QTime::currentTime().msecsSinceStartOfDay() / 1000; }
    double randomUnit() override { return zv::randomInt() / 32768.0; }
    void messageBox(const std::string& text) override { zv::showMessage(text); }
    void pumpMessages() override { zv::processPendingEvents(); }
};

QPlainTextEdit* inputBoxOf(InputBox box) {
    switch (box) {
        case InputBox::Main:
            if (auto* main = zv::formIfLoaded<MainWindow>()) return main->inputBox;
            return nullptr;
        case InputBox::Chat:
            if (auto* chat = zv::formIfLoaded<ChatWindow>()) return chat->inputBox;
            return nullptr;
        default: return nullptr;  // the full-screen and 3D-room boxes come with their windows
    }
}

// The window a box belongs to.
QWidget* windowOf(InputBox box) {
    switch (box) {
        case InputBox::Main: return zv::formIfLoaded<MainWindow>();
        case InputBox::Chat: return zv::formIfLoaded<ChatWindow>();
        case InputBox::Fullscreen: return zv::formIfLoaded<FullscreenWindow>();
        case InputBox::Room3D: return zv::formIfLoaded<RoomWindow>();
    }
    return nullptr;
}

class ProgramScreen final : public ChatScreen {
public:
    std::string inputText(InputBox box) override {
        if (box == InputBox::Room3D) return zv::room::typedBoxText();
        if (box == InputBox::Fullscreen) return zv::fullscreen::typedBoxText();
        QPlainTextEdit* edit = inputBoxOf(box);
        return edit ? zv::fromQt(edit->toPlainText()) : std::string();
    }
    void refuseLine(InputBox box, const std::string& text) override {
        // In front of the window that has the keyboard, which the words must not take from it.
        QWidget* window = QApplication::activeWindow();
        if (!window) window = windowOf(box);
        zv::showNoticeOver(text, window);
    }
    void focusInputBox() override {
        QPlainTextEdit* edit = inputBoxOf(chatWindowVisible() ? InputBox::Chat : InputBox::Main);
        if (!edit) return;
        // Typing goes to the box's window, which may not be the active one (a detached chat); not
        // while the user works in another window of the program, opened or clicked since (the Menu's
        // window opened before her greeting on a slow start), which keeps the keyboard and stays in
        // front. The box takes the keyboard when its window is next active.
        if (!userWorksInAnotherWindow()) edit->window()->activateWindow();
        edit->setFocus();
    }

    bool mainWindowVisible() override { return zv::formShown<MainWindow>(); }
    bool chatWindowVisible() override { return zv::formShown<ChatWindow>(); }
    bool optionsVisible() override { return zv::formShown<OptionsWindow>(); }
    bool fullscreenOn() override {
        auto* main = zv::formIfLoaded<MainWindow>();
        return main && main->fullscreenOn();
    }
    void openTriggerPicture() override { zv::programTriggerPicture().requestOpen(); }
    void closeTriggerPicture() override { zv::programTriggerPicture().requestClose(); }
    // The loader's scaled alternate picture: the file the scene names is that picture unscaled.
    void showAltBackground(const std::string&) override { zv::showAlternateBackground(); }

    void setSendTimer(InputBox box, bool on) override {
        if (box == InputBox::Main && mainControls) mainControls->sendTimer->setEnabled(on);
        if (box == InputBox::Chat && chatControls) chatControls->sendTimer->setEnabled(on);
        if (box == InputBox::Room3D) zv::room::setSendTimer(on);
        if (box == InputBox::Fullscreen) zv::fullscreen::setSendTimer(on);
    }
    void setResponseTimer(bool on) override {
        if (mainControls) mainControls->responseTimeTimer->setEnabled(on);
    }
    void setIdleTalkTimer(bool on) override {
        if (auto* main = zv::formIfLoaded<MainWindow>()) main->idleTalkTimer->setEnabled(on);
    }
    void setIdleSendTimer(bool on) override {
        if (mainControls) mainControls->idleSendTimer->setEnabled(on);
    }
    void stopGreetingTimer() override {
        if (auto* main = zv::formIfLoaded<MainWindow>()) main->greetingTimer->setEnabled(false);
    }

    void showThinking(bool on) override {
        if (!mainControls) return;
        const QPixmap picture = on ? mainControls->thinkingPicture : QPixmap();
        if (auto* main = zv::formIfLoaded<MainWindow>()) main->thinkingPicture->setPixmap(picture);
        if (auto* chat = zv::formIfLoaded<ChatWindow>()) chat->thinkingPicture->setPixmap(picture);
    }
    void showIdleTalkPaused(bool paused) override {
        auto* main = zv::formIfLoaded<MainWindow>();
        if (!main || !mainControls) return;
        if (paused) {
            main->idleTalkPausePicture->setPixmap(mainControls->pausedPicture);
        } else {
            showPauseCaption(main->idleTalkPausePicture);
        }
    }
    void showRelevance(const std::string& relevance) override {
        mindTuningWindow().lastRelevanceLabel->setText(zv::toQt(relevance));
    }
    void chatLogChanged() override { chatLogWindow().refresh(); }
    void replaceLinesChanged() override { replaceReplyWindow().refresh(); }
    void relatedWordsChanged() override {
        if (auto* related = zv::formIfLoaded<RelatedWordsWindow>()) related->showTaughtPairs();
    }
    void openReplaceWindow() override { replaceReplyWindow().open(); }
    void closeReplaceWindow() override { replaceReplyWindow().hide(); }
    void showDone() override { replaceDoneWindow().show(); }
    void userNameEntered(const std::string& name) override { optionsWindow().userNameBox->setText(zv::toQt(name)); }
    void showWordImage(const std::string& reply) override {
        if (zv::web::showPictureForReply(reply)) focusInputBox();
    }
    void speakReply(const ReplyShown& onShown) override { zv::speech::programSpeaking().speakReply(onShown); }
    bool roomViewRunning() override { return zv::room::roomStarted(); }
    void roomMoment(RoomMoment moment) override { zv::room::followChatTurn(moment); }
    void stepDreamPortal() override { zv::dream::dreamAfterTurn(); }
    void countSequencerTurn() override { zv::sequencer::countProgramTurn(); }
    void loadSequencerScene() override { zv::sequencer::loadProgramPendingScene(); }
    bool readingNews() override { return zv::web::newsState().readingNews; }
    void speakUserLine() override { zv::speech::programSpeaking().speakUserLine(); }
    void waitForBlink() override { zv::speech::waitForCharacterBlink(); }
    bool speechBusy() override { return zv::speech::programSpeech().modeSpeaking(); }
    void resetSpeech() override { zv::speech::programSpeech().resetModes(); }
    void playIntroSound() override {
        zv::soundChannels().loadGreetingSound("toodoo");
        zv::soundChannels().play(zv::kGreetingChannel);
    }
    SceneTriggers sceneTriggers() override {
        const zv::CurrentScene& scene = zv::currentScene();
        SceneTriggers triggers;
        if (auto* panel = zv::formIfLoaded<ScenesPanel>()) triggers.manualPictureOn = panel->alternatePictureCheck->isChecked();
        triggers.altPictureAvailable = scene.altPictureAvailable;
        triggers.love = scene.loveTrigger;
        triggers.ego = scene.egoTrigger;
        triggers.libido = scene.libidoTrigger;
        std::copy(scene.ideaTriggers.begin(), scene.ideaTriggers.end(), triggers.idea);
        triggers.triggerFrameCount = zv::triggerFrameCount();
        triggers.altBackgroundPath = scene.altBackgroundPath;
        return triggers;
    }
};

struct Program {
    ProgramServices services;
    ProgramScreen screen;
    ChatTurn turn{zv::programState(), zv::personalityTexts(), services, screen};
};

Program& chatParts() {
    static Program p;
    return p;
}

}  // namespace

ChatScreen& programChatScreen() { return chatParts().screen; }

[[maybe_unused]] const bool showPausedPictureHandedIn = showPausedPicture.handIn([](QLabel* area) {
    if (mainControls) area->setPixmap(mainControls->pausedPicture);
});

[[maybe_unused]] const bool showPauseCaptionHandedIn = showPauseCaption.handIn([](QLabel* area) {
    area->clear();  // the paused picture goes
    if (!area->property(zv::kPaintedBySkin).toBool()) area->setText(kPauseCaption);
});

namespace {

// Return in an input box: the box's whole text goes as the line as the key goes down.
class ReturnWatcher : public QObject {
public:
    ReturnWatcher(QObject* parent, std::function<void()> onReturn) : QObject(parent), onReturn_(std::move(onReturn)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (zv::returnTakesLine(*event, onReturn_)) return true;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onReturn_;
};

// Her replies beside the box: a click there selects her words without keeping the keys the user
// types next, which go on into the box, and the keyboard with them. Only the keys that copy or
// select her words, and the modifiers they are pressed with, stay there.
class TypingPassedOn : public QObject {
public:
    TypingPassedOn(QObject* parent, QWidget* box) : QObject(parent), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return QObject::eventFilter(watched, event);
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const bool modifierOnly = key.key() == Qt::Key_Shift || key.key() == Qt::Key_Control || key.key() == Qt::Key_Alt ||
                                  key.key() == Qt::Key_Meta || key.key() == Qt::Key_AltGr;
        if (!box_ || modifierOnly || key.matches(QKeySequence::Copy) || key.matches(QKeySequence::SelectAll)) return false;
        zv::passKeyOn(*box_, key);
        return true;
    }

private:
    QPointer<QWidget> box_;
};

// Hooks one input box to the turn's input steps: the line Return ends and its changes; the keys
// typed into her replies beside it go on into it.
void hookInputBox(QObject* owner, const char* window, QPlainTextEdit* edit, InputBox box, QPlainTextEdit* replies) {
    replies->installEventFilter(new TypingPassedOn(owner, edit));
    // A box one line high shows the line as it wraps.
    zv::keepTypedLineInSight(edit);
    // The keys typed the moment the window shows go into the box, not into her reply box before it.
    edit->setFocus();
    // The line is learnt into the memory file, which has no place for some letters.
    zv::refuseUnstorableLettersAsTyped(edit, "line");
    edit->installEventFilter(new ReturnWatcher(owner, [window, box] {
        zv::guarded(window, "onReturnPressed", [box] { enterTypedLine(box); });
    }));
    QObject::connect(edit, &QPlainTextEdit::textChanged, owner,
                     zv::guardedSlot(window, "onInputChanged", [edit, box] {
                         chatTurn().onInputChanged(box, edit->toPlainText().isEmpty());
                     }));
}

QPixmap drawThinkingPicture() {
    QPixmap picture(40, 14);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(90, 90, 160));
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) painter.drawEllipse(QPointF(8 + 12 * i, 7), 4, 4);
    return picture;
}

QPixmap drawPausedPicture() {
    QPixmap picture(14, 14);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setBrush(QColor(90, 90, 160));
    painter.setPen(Qt::NoPen);
    painter.drawRect(2, 1, 3, 12);
    painter.drawRect(9, 1, 3, 12);
    return picture;
}

}  // namespace

[[maybe_unused]] const bool chatTurnHandedIn = chatTurn.handIn([]() -> ChatTurn& { return chatParts().turn; });

void resetChatForTests() { chatParts().turn.state() = ChatState{}; }

MainChatControls::MainChatControls(MainWindow& main)
    : QObject(&main), thinkingPicture(drawThinkingPicture()), pausedPicture(drawPausedPicture()) {
    setObjectName("MainChatControls");
    sendTimer = new zv::Timer(this, "MainWindow", "onSendTick", 1, false);
    sendTimer->setTickHandler([] { chatTurn().onSendTick(InputBox::Main); });
    responseTimeTimer = new zv::Timer(this, "MainWindow", "onResponseTimeTick", 1000, false);
    responseTimeTimer->setTickHandler([] { chatTurn().onResponseTimeTick(); });
    idleSendTimer = new zv::Timer(this, "MainWindow", "onIdleSendTick", 1, false);
    idleSendTimer->setTickHandler([] { chatTurn().onIdleSendTick(); });
}

ChatWindowControls::ChatWindowControls(ChatWindow& chat) : QObject(&chat) {
    setObjectName("ChatWindowControls");
    sendTimer = new zv::Timer(this, "ChatWindow", "onSendTick", 1, false);
    sendTimer->setTickHandler([] { chatTurn().onSendTick(InputBox::Chat); });
}

void attachToMainWindow(MainWindow& main) {
    mainControls = new MainChatControls(main);
    hookInputBox(mainControls, "MainWindow", main.inputBox, InputBox::Main, main.repliesBox);
    main.replaceReplyPicture->onClicked = zv::guardedSlot("MainWindow", "onReplaceClicked", [] { chatTurn().onReplaceClicked(); });
    main.idleTalkPausePicture->onClicked = zv::guardedSlot("MainWindow", "onIdleTalkPauseClicked", [] { chatTurn().onIdleTalkPauseClicked(); });
}

[[maybe_unused]] const bool attachToChatWindowHandedIn = attachToChatWindow.handIn([](ChatWindow& chat) {
    chatControls = new ChatWindowControls(chat);
    hookInputBox(chatControls, "ChatWindow", chat.inputBox, InputBox::Chat, chat.repliesBox);
});

void enterTypedLine(InputBox box) {
    QPlainTextEdit* edit = inputBoxOf(box);
    if (!edit) return;
    if (chatTurn().onLineEntered(box, zv::fromQt(edit->toPlainText()))) edit->clear();
}

MainChatControls* mainChatControls() { return mainControls; }
ChatWindowControls* chatWindowControls() { return chatControls; }

}  // namespace zv::chat
