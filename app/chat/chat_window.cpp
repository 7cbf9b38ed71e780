#include "chat/chat_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "chat/chat_turn.h"
#include "platform/guard.h"
#include "platform/qttext.h"
#include "platform/window_placement.h"
#include "program/program_state.h"

namespace {
constexpr const char* kChatWindowName = "ChatWindow";

zv::PictureArea* clickArea(QWidget* parent, const char* caption) {
    auto* area = new zv::PictureArea(parent);
    area->setText(caption);
    area->setAlignment(Qt::AlignCenter);
    area->setCursor(Qt::PointingHandCursor);
    return area;
}
}  // namespace

ChatWindow& chatWindow() { return zv::form<ChatWindow>(); }

bool chatStandsApartOnScreen(int screenHeight) {
    constexpr int kTallScreenHeight = 1000;
    return screenHeight > kTallScreenHeight;
}

int primaryScreenHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

// Under the main window, centred below it; the placing keeps it whole on the screen, off the main
// window's Menu row and clear of the rest of that window as far as the screen allows.
QPoint ChatWindow::placeUnder(const QRect& mainFrame) const {
    const QRect frame = zv::frameOnScreen(*this);
    return {mainFrame.center().x() - frame.width() / 2, mainFrame.bottom() + 8};
}

ChatWindow::ChatWindow() : zv::Form(kChatWindowName, nullptr, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle("Chat");
    // Its place is under the main window, whatever shows it first (detaching, the head's opening);
    // until the main window shows, that place is not known: the placing owes it, and keeps the
    // window off the screen meanwhile (a message box during the start-up load runs its events).
    zv::setPlacing(*this, [this] {
        zv::chat::MainChatPanel* main = zv::chat::loadedMainChatPanel();
        if (!main || !main->windowShown()) return zv::Placing{.kind = zv::Placing::Kind::Stays};
        return zv::Placing{.kind = zv::Placing::Kind::Wanted, .wanted = placeUnder(main->windowFrame()), .clearOfTheMain = true};
    });
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0x80, 0x80, 0xFF));
    setPalette(background);
    setAutoFillBackground(true);
    repliesBox = new QPlainTextEdit(this);
    repliesBox->setReadOnly(true);
    inputBox = new QPlainTextEdit(this);
    minimizePicture = clickArea(this, "_");
    closePicture = clickArea(this, "X");
    replaceReplyPicture = clickArea(this, "R");
    thinkingPicture = new zv::PictureArea(this);
    pausePicture = clickArea(this, kPauseCaption);
    minimizePicture->onClicked = zv::guardedSlot(kChatWindowName, "onMinimizeClicked", [this] { onMinimizeClicked(); });
    closePicture->onClicked = zv::guardedSlot(kChatWindowName, "onCloseClicked", [this] { onCloseClicked(); });
    replaceReplyPicture->onClicked = zv::guardedSlot(kChatWindowName, "onReplaceReplyClicked", [this] { onReplaceReplyClicked(); });
    pausePicture->onClicked = zv::guardedSlot(kChatWindowName, "onPauseClicked", [this] { onPauseClicked(); });
    resize(7875 / 15, 4335 / 15);
    layOut();
    zv::chat::attachToChatWindow(*this);
}

void ChatWindow::resizeEvent(QResizeEvent* event) {
    zv::Form::resizeEvent(event);
    layOut();
}

// The places a skin gives until one does (a skin sets them once, not on every resize).
void ChatWindow::layOut() {
    if (placedBySkin) return;
    const int w = width(), h = height();
    minimizePicture->setGeometry(w - 64, 4, 28, 22);
    closePicture->setGeometry(w - 32, 4, 28, 22);
    repliesBox->setGeometry(10, 30, w - 20, (h - 30) * 3 / 5 - 10);
    const int inputTop = repliesBox->geometry().bottom() + 8;
    replaceReplyPicture->setGeometry(10, inputTop, 28, 24);
    thinkingPicture->setGeometry(44, inputTop, 28, 24);
    pausePicture->setGeometry(78, inputTop, 28, 24);
    inputBox->setGeometry(112, inputTop, w - 122, h - inputTop - 10);
}

void ChatWindow::onLoad() { zv::quietly([this] { showCharacterNameAsTitle(); }); }

void ChatWindow::showCharacterNameAsTitle() { setWindowTitle(zv::toQt(zv::programState().characterName)); }

void ChatWindow::detachFrom(zv::chat::MainChatPanel& main) {
    detachedForRoom_ = false;
    show();
    main.showChatPanel(false);
    repliesBox->setPlainText(main.chatRepliesBox().toPlainText());
    inputBox->setPlainText(main.chatInputBox().toPlainText());
    main.chatInputBox().clear();
}

void ChatWindow::keepInSight(zv::chat::MainChatPanel& main) {
    // Until the start-up load sizes the main window, where its panel stands says nothing.
    const auto& v = zv::programState();
    if (!v.startingUp && !v.startupLoaded) return;
    const bool fits = main.chatPanelFits();
    if (!isVisible() && !fits) {
        placeAtNextShow();
        detachFrom(main);
        detachedForRoom_ = true;
    } else if (isVisible() && fits && detachedForRoom_) {
        attachTo(main);
    }
}

void ChatWindow::attachTo(zv::chat::MainChatPanel& main) {
    detachedForRoom_ = false;
    hide();
    main.showChatPanel(true);
    if (main.windowShown()) main.chatInputBox().setFocus();
    main.chatInputBox().setPlainText(inputBox->toPlainText());
    main.chatRepliesBox().setPlainText(repliesBox->toPlainText());
    inputBox->clear();
}

void ChatWindow::onUnload(bool& keepLoaded) {
    (void)keepLoaded;
    // At the exit the main window may already be gone; there is nothing to bring the chat back to.
    if (zv::chat::MainChatPanel* main = zv::chat::loadedMainChatPanel()) attachTo(*main);
}

void ChatWindow::onMinimizeClicked() { showMinimized(); }

// Back in a main window too small for its panel, the chat's box and her replies would not show: the
// user's close (its picture, the window manager's button) leaves it standing as its own window.
bool ChatWindow::mainHasNoRoom() const {
    const zv::chat::MainChatPanel* main = zv::chat::loadedMainChatPanel();
    return zv::programState().startupLoaded && main && main->windowShown() && !main->chatPanelFits();
}

void ChatWindow::closeEvent(QCloseEvent* event) {
    if (mainHasNoRoom()) {
        event->ignore();
        return;
    }
    zv::Form::closeEvent(event);
}

void ChatWindow::onCloseClicked() {
    if (mainHasNoRoom()) return;
    bool keepLoaded = false;
    onUnload(keepLoaded);
    hide();
}

void ChatWindow::onReplaceReplyClicked() {
    // The same steps as the main chat panel's R button.
    zv::chat::chatTurn().onReplaceClicked();
}

void ChatWindow::onPauseClicked() {
    const bool talkativeOn = zv::programState().talkativeOn;
    bool& paused = zv::chat::chatTurn().conversation().idleTalkPaused;
    zv::chat::MainChatPanel& main = zv::chat::mainChatPanel();
    if (!paused) {
        zv::chat::showPausedPicture(pausePicture);
        if (talkativeOn) main.setIdleTalkRunning(false);
        paused = true;
    } else {
        zv::chat::showPauseCaption(pausePicture);
        if (talkativeOn) main.setIdleTalkRunning(true);
        paused = false;
    }
}
