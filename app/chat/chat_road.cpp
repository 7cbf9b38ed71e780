/*
 * Joins the chat turn to the real windows. Key releases, text changes, clicks and timer ticks are
 * forwarded to the one ChatTurn that chatTurn() returns, and the turn acts back on the program
 * through ProgramServices and ProgramScreen. The two attach functions build the control objects,
 * which hold the extra timers and pictures, and hook the input boxes; until they have run,
 * requests to switch those timers do nothing. Windows may come and go while the turn lives on, so
 * the screen side looks each one up again at every call and skips what is absent.
 */
#include "chat/chat_road.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTime>
#include <set>

#include "chat/chat_windows.h"
#include "chat/isay.h"
#include "personality/tuning_windows.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/host_services.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "skins/chat_window.h"
#include "startup/main_interface.h"
#include "startup/module1.h"
#include "startup/options.h"
#include "zv/random.h"

namespace zv::chat {
namespace {

// Each controls object is a child of its window and is deleted with it. QPointer then turns null
// by itself, so a later timer request becomes a no-op instead of touching a deleted object.
QPointer<MainChatControls> mainControls;
QPointer<ChatWindowControls> chatControls;

class ProgramServices final : public ChatServices {
public:
    zv::Engine& engine() override { return zv::engine(); }
    // Integer division drops the milliseconds, so the last instant of the day, 86399999 ms, still
    // gives 86399.
    int secondsSinceMidnight() override { return QTime::currentTime().msecsSinceStartOfDay() / 1000; }
    // The double divisor keeps the fraction: 16384 gives 0.5. The result stays below 1, as the
    // interface promises, as long as randomInt() stays within 0 to 32767.
    double randomUnit() override { return zv::randomInt() / 32768.0; }
    void messageBox(const std::string& text) override { zv::msgBox(text); }
    // Timers and key events handled here can call back into the same ChatTurn while one of its
    // methods is still waiting, so its state may have changed on return.
    void pumpMessages() override { zv::doEvents(); }
};

// A window that is not loaded counts as not shown. Qt's isVisible() stays true for a window that
// is minimised or covered by another.
template <class T>
bool shown() {
    T* window = zv::formIfLoaded<T>();
    return window && window->isVisible();
}

// Null means that the window is not loaded or that the box has no window here, so every caller
// must test the result.
QPlainTextEdit* inputBoxOf(InputBox box) {
    switch (box) {
        case InputBox::Main:
            if (auto* main = zv::formIfLoaded<MainInterface>()) return main->Text2;
            return nullptr;
        case InputBox::Chat:
            if (auto* chat = zv::formIfLoaded<ChatWindow>()) return chat->Text2;
            return nullptr;
        default: return nullptr;  // the full-screen and 3D-room boxes come with their windows
    }
}

class ProgramScreen final : public ChatScreen {
public:
    // A missing box reads as empty text, so it can't hold back idle talk, which waits while a box
    // has something typed in it.
    std::string inputText(InputBox box) override {
        QPlainTextEdit* edit = inputBoxOf(box);
        return edit ? zv::fromQt(edit->toPlainText()) : std::string();
    }
    void clearInput(InputBox box) override {
        // Clearing a box that holds text emits textChanged, so the hook set in hookInputBox calls
        // Text2_Change with an empty box before this returns.
        if (QPlainTextEdit* edit = inputBoxOf(box)) edit->clear();
    }
    void unlockInputBoxes() override {
        for (InputBox box : {InputBox::Main, InputBox::Chat})
            if (QPlainTextEdit* edit = inputBoxOf(box)) edit->setReadOnly(false);
    }
    void focusInputBox() override {
        // The chat window's box takes precedence whenever that window is visible, even if the main
        // window is too.
        QPlainTextEdit* edit = inputBoxOf(chatWindowVisible() ? InputBox::Chat : InputBox::Main);
        if (edit) edit->setFocus();
    }

    bool mainWindowVisible() override { return shown<MainInterface>(); }
    bool chatWindowVisible() override { return shown<ChatWindow>(); }
    bool optionsVisible() override { return shown<POptions>(); }

    void setSendTimer(InputBox box, bool on) override {
        if (box == InputBox::Main && mainControls) mainControls->Timer25->setEnabled(on);
        if (box == InputBox::Chat && chatControls) chatControls->Timer25->setEnabled(on);
    }
    void setResponseTimer(bool on) override {
        if (mainControls) mainControls->ResponseTimeTimer->setEnabled(on);
    }
    // Timer3 belongs to the main window itself, not to MainChatControls, so this works without
    // mainControls.
    void setIdleTalkTimer(bool on) override {
        if (auto* main = zv::formIfLoaded<MainInterface>()) main->Timer3->setEnabled(on);
    }
    void setIdleSendTimer(bool on) override {
        if (mainControls) mainControls->Timer26->setEnabled(on);
    }
    void stopGreetingTimer() override {
        if (auto* main = zv::formIfLoaded<MainInterface>()) main->Timer11->setEnabled(false);
    }

    // Switching off sets a null pixmap, which empties the image in both windows.
    void showThinking(bool on) override {
        if (!mainControls) return;
        const QPixmap picture = on ? mainControls->Picture7 : QPixmap();
        if (auto* main = zv::formIfLoaded<MainInterface>()) main->Image6->setPixmap(picture);
        if (auto* chat = zv::formIfLoaded<ChatWindow>()) chat->Image4->setPixmap(picture);
    }
    void showReply(const std::string& text) override {
        if (auto* main = zv::formIfLoaded<MainInterface>()) main->Text1->setPlainText(zv::toQt(text));
        if (auto* chat = zv::formIfLoaded<ChatWindow>()) chat->Text1->setPlainText(zv::toQt(text));
    }
    void showIdleTalkPaused(bool paused) override {
        auto* main = zv::formIfLoaded<MainInterface>();
        if (!main || !mainControls) return;
        if (paused) {
            main->Image7->setPixmap(mainControls->Picture6);
        } else {
            main->Image7->clear();  // a picture replaced the caption
            main->Image7->setText(kPauseCaption);
        }
    }
    void showRelevance(const std::string& relevance) override {
        mindEd().Label1->setText(zv::toQt(relevance));
    }
    void chatLogChanged() override { chatLog().refresh(); }
    void replaceLinesChanged() override { msgReplace().refresh(); }
    void openReplaceWindow() override { msgReplace().open(); }
    void closeReplaceWindow() override { msgReplace().hide(); }
    void showDone() override { done().show(); }
    void userNameEntered(const std::string& name) override { pOptions().Text2->setText(zv::toQt(name)); }
};

// The turn receives references to services and screen, so they must be declared before it: members
// are built in this order and destroyed in reverse.
struct Program {
    ProgramServices services;
    ProgramScreen screen;
    ChatTurn turn{Module1::vars(), services, screen};
};

// Built on the first call rather than at program start, so Module1::vars() is not called during
// static initialisation.
Program& program() {
    static Program p;
    return p;
}

// Reports the release of a key in an input box; Enter (either key) is code 13. Only a key pressed
// in the box counts: when Enter closes a message box, the box took the press and the release
// that follows in the input box is no line of the user's.
class KeyUpWatcher : public QObject {
public:
    KeyUpWatcher(QObject* parent, std::function<void(int)> onKeyUp) : QObject(parent), onKeyUp_(std::move(onKeyUp)) {}

protected:
    // Tracks which keys went down in this box and reports each once, on release. Events are only
    // observed: they go on to the box as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Once focus is lost, the release may go to another window. A key left in the set would
        // let a later release without a press of its own count as typed here.
        if (event->type() == QEvent::FocusOut) pressed_.clear();
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat()) pressed_.insert(key->key());
        }
        if (event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            // erase() returns 0 for a key that was not pressed here, which drops the stray
            // release. Skipping auto-repeat makes a held key count once, when it is finally let
            // go.
            if (!key->isAutoRepeat() && pressed_.erase(key->key()) > 0) {
                const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
                onKeyUp_(enter ? kEnterKey : key->key());
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int)> onKeyUp_;
    std::set<int> pressed_;
};

// Hooks one input box to the road: key release, change, and the box's send timer.
void hookInputBox(QObject* owner, const char* module, QPlainTextEdit* edit, InputBox box) {
    // The owner is the watcher's parent and, below, the connection's context, so both hooks end
    // when the controls object is deleted.
    edit->installEventFilter(new KeyUpWatcher(owner, zv::guardedSlot(module, "Text2_KeyUp", [box](int key) {
        chatTurn().Text2_KeyUp(box, key);
    })));
    QObject::connect(edit, &QPlainTextEdit::textChanged, owner,
                     zv::guardedSlot(module, "Text2_Change", [edit, box] {
                         chatTurn().Text2_Change(box, edit->toPlainText().isEmpty());
                     }));
}

// Three dots of radius 4 centred at x = 8, 20 and 32, so they span 4 to 36 of the 40 pixels.
QPixmap thinkingPicture() {
    QPixmap picture(40, 14);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(90, 90, 160));
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) painter.drawEllipse(QPointF(8 + 12 * i, 7), 4, 4);
    return picture;
}

// Two bars covering x = 2 to 4 and 9 to 11, which leaves a margin of 2 on both sides of the 14
// pixels.
QPixmap pausedPicture() {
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

ChatTurn& chatTurn() { return program().turn; }

// Replaces only the turn's state; windows, hooks and running timers stay as they are.
void resetChatForTests() { program().turn.state() = ChatState{}; }

// Draws pixmaps, so the Qt GUI application must already exist. The timer callbacks capture nothing
// and fetch the turn at each tick.
MainChatControls::MainChatControls(MainInterface& main)
    : QObject(&main), Picture7(thinkingPicture()), Picture6(pausedPicture()) {
    setObjectName("MainChatControls");
    Timer25 = new zv::Timer(this, "MainInterface", "Timer25", 1, false);
    Timer25->onTimer([] { chatTurn().Timer25_Timer(InputBox::Main); });
    ResponseTimeTimer = new zv::Timer(this, "MainInterface", "ResponseTimeTimer", 1000, false);
    ResponseTimeTimer->onTimer([] { chatTurn().ResponseTimeTimer_Timer(); });
    Timer26 = new zv::Timer(this, "MainInterface", "Timer26", 1, false);
    Timer26->onTimer([] { chatTurn().Timer26_Timer(); });
}

ChatWindowControls::ChatWindowControls(ChatWindow& chat) : QObject(&chat) {
    setObjectName("ChatWindowControls");
    Timer25 = new zv::Timer(this, "ChatWindow", "Timer25", 1, false);
    Timer25->onTimer([] { chatTurn().Timer25_Timer(InputBox::Chat); });
}

// Call once per main window: a second call would leave the first controls and their hooks alive as
// children of the window, and each key release would be reported twice.
void attachChatRoad(MainInterface& main) {
    mainControls = new MainChatControls(main);
    hookInputBox(mainControls, "MainInterface", main.Text2, InputBox::Main);
    main.Image5->onClick = zv::guardedSlot("MainInterface", "Image5_Click", [] { chatTurn().Image5_Click(); });
    main.Image7->onClick = zv::guardedSlot("MainInterface", "Image7_Click", [] { chatTurn().Image7_Click(); });
}

void attachChatWindowRoad(ChatWindow& chat) {
    chatControls = new ChatWindowControls(chat);
    hookInputBox(chatControls, "ChatWindow", chat.Text2, InputBox::Chat);
}

// Null before attachChatRoad has run and again once the main window is destroyed.
MainChatControls* mainChatControls() { return mainControls; }
ChatWindowControls* chatWindowControls() { return chatControls; }

}  // namespace zv::chat
