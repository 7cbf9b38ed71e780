// Detaching the chat boxes into their own window and bringing them back, and the detached chat
// window's own buttons.
#include "chat/chat_window.h"
#include "shell/chat_wiring.h"
#include "shell/main_window.h"
#include "shell/main_menu.h"
#include "platform/qttext.h"
#include "windows_fixture.h"

namespace {

// Drives the chat between the main window's panel and the separate chat window and checks where
// texts, fonts, focus and panel visibility end up. The "Detach Chat Window" menu item sends it
// out; closing or unloading the chat window brings it back. In both directions the input line
// moves and leaves its source empty, while the reply text is copied and stays in both boxes. The
// later tests cover the chat window's pause and minimise buttons and its caption.
class ChatDetach : public zvtest::WindowsTest {
protected:
    std::string text(QPlainTextEdit* box) { return zv::fromQt(box->toPlainText()); }
    // Size and weight belong to the font but the text colour to the palette, so both are set.
    // Changing a copy of the palette leaves its other colours as they were.
    void setFont(QPlainTextEdit* box, const char* family, double size, QColor color, bool bold) {
        QFont f(family);
        f.setPointSizeF(size);
        f.setBold(bold);
        box->setFont(f);
        QPalette p = box->palette();
        p.setColor(QPalette::Text, color);
        box->setPalette(p);
    }
    // isHidden() reports an explicit hide, whereas isVisible() would also be false for the
    // controls of a main window that was never shown, as in several tests here.
    bool panelShown(MainWindow& main) {
        for (QWidget* w : main.chatPanelControls())
            if (w->isHidden()) return false;
        return true;
    }
    // Not the opposite of panelShown: a panel with some controls hidden and others not fails both
    // checks, so a half-finished switch is caught.
    bool panelHidden(MainWindow& main) {
        for (QWidget* w : main.chatPanelControls())
            if (!w->isHidden()) return false;
        return true;
    }
};

TEST_F(ChatDetach, DetachingMovesTheTextsAndAHalfTypedLine) {
    MainWindow& main = mainWindow();
    main.show();
    main.repliesBox->setPlainText("How are you?");
    main.inputBox->setPlainText("I am fi");
    mainMenu().runItem("Detach Chat Window");
    ChatWindow& chat = chatWindow();
    EXPECT_TRUE(chat.isVisible());
    EXPECT_TRUE(panelHidden(main));
    EXPECT_EQ(text(chat.repliesBox), "How are you?");
    EXPECT_EQ(text(chat.inputBox), "I am fi");
    EXPECT_EQ(text(main.inputBox), "");
    EXPECT_EQ(text(main.repliesBox), "How are you?");
}

TEST_F(ChatDetach, TheItemOnADetachedChatKeepsTheTextsAndBringsTheFontsInLine) {
    MainWindow& main = mainWindow();
    ChatWindow& chat = chatWindow();
    setFont(main.repliesBox, "Serif", 13, QColor(10, 120, 30), true);
    setFont(main.inputBox, "Monospace", 9, QColor(0, 0, 200), false);
    // Differs from the main window's font in name, size and colour, so that a copy can be told
    // from no copy.
    setFont(chat.repliesBox, "Sans", 20, Qt::black, false);
    main.repliesBox->setPlainText("Reply.");
    mainMenu().runItem("Detach Chat Window");
    // Detaching alone copies no font.
    EXPECT_EQ(chat.repliesBox->font().family(), "Sans");
    chat.inputBox->setPlainText("half a li");

    // With the chat already out, the same item neither closes it nor moves texts again: the
    // half-typed line must survive although the main input box is empty.
    mainMenu().runItem("Detach Chat Window");
    EXPECT_TRUE(chat.isVisible());
    EXPECT_TRUE(panelHidden(main));
    EXPECT_EQ(text(chat.repliesBox), "Reply.");
    EXPECT_EQ(text(chat.inputBox), "half a li");
    EXPECT_EQ(text(main.inputBox), "");
    EXPECT_EQ(chat.repliesBox->font().family(), "Serif");
    EXPECT_EQ(chat.repliesBox->font().pointSizeF(), 13);
    EXPECT_FALSE(chat.repliesBox->font().bold());  // only name, size and colour travel
    EXPECT_EQ(chat.repliesBox->palette().color(QPalette::Text), QColor(10, 120, 30));
    EXPECT_EQ(chat.inputBox->font().family(), "Monospace");
    EXPECT_EQ(chat.inputBox->palette().color(QPalette::Text), QColor(0, 0, 200));
}

TEST_F(ChatDetach, TheClosePictureBringsTheChatBackAndTheItemDetachesAgain) {
    MainWindow& main = mainWindow();
    main.repliesBox->setPlainText("Hello.");
    mainMenu().runItem("Detach Chat Window");
    ChatWindow& chat = chatWindow();
    chat.repliesBox->setPlainText("Newer reply.");
    chat.inputBox->setPlainText("typed h");

    chat.onCloseClicked();  // the main window is not visible: no focus, the texts still come back
    EXPECT_FALSE(chat.isVisible());
    EXPECT_EQ(zv::formIfLoaded<ChatWindow>(), &chat);  // hidden, not unloaded
    EXPECT_TRUE(panelShown(main));
    EXPECT_EQ(text(main.repliesBox), "Newer reply.");
    EXPECT_EQ(text(main.inputBox), "typed h");
    EXPECT_EQ(text(chat.inputBox), "");
    EXPECT_EQ(text(chat.repliesBox), "Newer reply.");

    main.inputBox->setPlainText("typed hello");
    // The reference to chat still holds here, because closing hid the window and the item shows
    // the same one again.
    mainMenu().runItem("Detach Chat Window");
    EXPECT_TRUE(chat.isVisible());
    EXPECT_EQ(text(chat.inputBox), "typed hello");
    EXPECT_EQ(text(main.inputBox), "");
}

TEST_F(ChatDetach, BringingTheChatBackGivesTheMainInputBoxTheFocusWhileTheMainWindowShows) {
    MainWindow& main = mainWindow();
    main.show();
    mainMenu().runItem("Detach Chat Window");
    ChatWindow& chat = chatWindow();
    chat.inputBox->setFocus();
    chat.inputBox->setPlainText("half");
    chat.onCloseClicked();
    EXPECT_FALSE(chat.isVisible());
    // focusWidget() gives the child that has the focus within its window, so the check does not
    // depend on the main window being the active one.
    EXPECT_EQ(main.focusWidget(), main.inputBox);
    EXPECT_EQ(text(main.inputBox), "half");
}

TEST_F(ChatDetach, UnloadingTheChatWindowAlsoReattaches) {
    MainWindow& main = mainWindow();
    mainMenu().runItem("Detach Chat Window");
    chatWindow().inputBox->setPlainText("still here");
    EXPECT_TRUE(chatWindow().unload());
    EXPECT_TRUE(panelShown(main));
    EXPECT_EQ(text(main.inputBox), "still here");
}

TEST_F(ChatDetach, PauseButtonTogglesIdleTalkOnlyWhileTalkative) {
    auto& v = zv::programState();
    auto& talk = zv::chat::chatTurn().conversation();
    MainWindow& main = mainWindow();
    ChatWindow& chat = chatWindow();
    v.talkativeOn = true;
    // The timer is switched on by hand to match the talkative setting, so that the first click has
    // something to stop.
    main.idleTalkTimer->setEnabled(true);
    chat.onPauseClicked();
    EXPECT_TRUE(talk.idleTalkPaused);
    EXPECT_FALSE(main.idleTalkTimer->enabled());
    EXPECT_FALSE(chat.pausePicture->pixmap().isNull());
    chat.onPauseClicked();
    EXPECT_FALSE(talk.idleTalkPaused);
    EXPECT_TRUE(main.idleTalkTimer->enabled());
    EXPECT_TRUE(chat.pausePicture->pixmap().isNull());

    // The second half starts unpaused. The flag still flips to true and back, but resuming must
    // not start the timer: it stays off because talkativeOn is false.
    v.talkativeOn = false;
    main.idleTalkTimer->setEnabled(false);
    chat.onPauseClicked();
    EXPECT_TRUE(talk.idleTalkPaused);
    chat.onPauseClicked();
    EXPECT_FALSE(main.idleTalkTimer->enabled());
}

TEST_F(ChatDetach, MinimisingTouchesOnlyTheChatWindow) {
    MainWindow& main = mainWindow();
    // The main window is shown as well, so that minimising both by mistake would be noticed.
    main.show();
    mainMenu().runItem("Detach Chat Window");
    chatWindow().onMinimizeClicked();
    EXPECT_TRUE(chatWindow().isMinimized());
    EXPECT_FALSE(main.isMinimized());
}

TEST_F(ChatDetach, TheCaptionIsTheCharactersNameAtLoad) {
    // The name has to be set before the first chatWindow() call, since the caption is taken when
    // the window loads.
    zv::programState().characterName = "Iris";
    EXPECT_EQ(chatWindow().windowTitle(), "Iris");
}

}  // namespace
