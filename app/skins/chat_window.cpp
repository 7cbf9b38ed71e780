/*
 * Runs the separate chat window that takes over from the main window's chat panel while it is
 * shown. Detaching hides the panel and copies both texts here; unloading shows the panel again and
 * copies them back. The window places its own controls at each resize until a skin sets
 * SkinLayout, after which resizing leaves them alone. The pause button shares its state with the
 * rest of the program through Module1's variables.
 */
#include "skins/chat_window.h"

#include "chat/chat_road.h"
#include "platform/guard.h"
#include "platform/qttext.h"
#include "startup/main_interface.h"
#include "startup/module1.h"

namespace {
constexpr const char* kName = "ChatWindow";

zv::PictureArea* clickArea(QWidget* parent, const char* caption) {
    auto* area = new zv::PictureArea(parent);
    area->setText(caption);
    area->setAlignment(Qt::AlignCenter);
    area->setCursor(Qt::PointingHandCursor);
    return area;
}
}  // namespace

ChatWindow& chatWindow() { return zv::form<ChatWindow>(); }

ChatWindow::ChatWindow() : zv::Form(kName, nullptr, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle("Chat");
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0x80, 0x80, 0xFF));
    setPalette(background);
    setAutoFillBackground(true);
    Text1 = new QPlainTextEdit(this);
    Text1->setReadOnly(true);
    Text2 = new QPlainTextEdit(this);
    Image1 = clickArea(this, "_");
    Image2 = clickArea(this, "X");
    Image3 = clickArea(this, "R");
    Image4 = new zv::PictureArea(this);
    Image5 = clickArea(this, kPauseCaption);
    Image1->onClick = zv::guardedSlot(kName, "Image1_Click", [this] { Image1_Click(); });
    Image2->onClick = zv::guardedSlot(kName, "Image2_Click", [this] { Image2_Click(); });
    Image3->onClick = zv::guardedSlot(kName, "Image3_Click", [this] { Image3_Click(); });
    Image5->onClick = zv::guardedSlot(kName, "Image5_Click", [this] { Image5_Click(); });
    // Gives 525 by 289 pixels.
    resize(7875 / 15, 4335 / 15);
    // Qt holds back the resize event of a window not yet shown, so the first layout is done by
    // hand.
    layOut();
    zv::chat::attachChatWindowRoad(*this);
}

void ChatWindow::resizeEvent(QResizeEvent* event) {
    zv::Form::resizeEvent(event);
    layOut();
}

// The places a skin gives until one does (a skin sets them once, not on every resize).
void ChatWindow::layOut() {
    if (SkinLayout) return;
    const int w = width(), h = height();
    Image1->setGeometry(w - 64, 4, 28, 22);
    Image2->setGeometry(w - 32, 4, 28, 22);
    // At 525 by 289 the reply box is 259 * 3 / 5 - 10 = 145 high. Its bottom() is 174, the input
    // row starts at 182, and the input box is 403 by 97.
    Text1->setGeometry(10, 30, w - 20, (h - 30) * 3 / 5 - 10);
    const int inputTop = Text1->geometry().bottom() + 8;
    Image3->setGeometry(10, inputTop, 28, 24);
    Image4->setGeometry(44, inputTop, 28, 24);
    Image5->setGeometry(78, inputTop, 28, 24);
    Text2->setGeometry(112, inputTop, w - 122, h - inputTop - 10);
}

void ChatWindow::Form_Load() {
    zv::quietly([this] { setWindowTitle(zv::toQt(Module1::vars().BotName)); });
}

void ChatWindow::detachFrom(MainInterface& main) {
    show();
    for (QWidget* control : main.chatPanelControls()) control->setVisible(false);
    Text1->setPlainText(main.Text1->toPlainText());
    Text2->setPlainText(main.Text2->toPlainText());
    // Only the input moves; the replies also stay in the main window until Form_Unload writes them
    // over.
    main.Text2->clear();
}

void ChatWindow::Form_Unload(int16_t& cancel) {
    (void)cancel;
    // At the exit the main window may already be gone; there is nothing to bring the chat back to.
    MainInterface* mainWindow = zv::formIfLoaded<MainInterface>();
    if (!mainWindow) return;
    MainInterface& main = *mainWindow;
    for (QWidget* control : main.chatPanelControls()) control->setVisible(true);
    if (main.isVisible()) main.Text2->setFocus();
    main.Text2->setPlainText(Text2->toPlainText());
    main.Text1->setPlainText(Text1->toPlainText());
    Text2->clear();
}

void ChatWindow::Image1_Click() { showMinimized(); }

void ChatWindow::Image2_Click() {
    int16_t cancel = 0;
    // Runs the unload step by hand and then hides the window, so the object and its layout live on
    // for the next detaching. Form_Unload leaves cancel untouched, so it needs no test.
    Form_Unload(cancel);
    hide();
}

void ChatWindow::Image3_Click() {
    // The same steps as the main chat panel's R button.
    zv::chat::chatTurn().Image5_Click();
}

void ChatWindow::Image5_Click() {
    auto& v = Module1::vars();
    MainInterface& main = mainInterface();
    // AutoTalkButtonOn is true while the talk is paused. The timer is touched only in auto-talk
    // mode, but the flag changes either way.
    if (!v.AutoTalkButtonOn) {
        if (zv::chat::MainChatControls* controls = zv::chat::mainChatControls()) Image5->setPixmap(controls->Picture6);
        if (v.AutoTalkMode) main.Timer3->setEnabled(false);
        v.AutoTalkButtonOn = true;
    } else {
        Image5->clear();
        Image5->setText(kPauseCaption);
        if (v.AutoTalkMode) main.Timer3->setEnabled(true);
        v.AutoTalkButtonOn = false;
    }
}
