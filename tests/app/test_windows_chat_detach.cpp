// Detaching the chat boxes into their own window and bringing them back, and the detached chat
// window's own buttons.
#include "chat/chat_road.h"
#include "platform/qttext.h"
#include "skins/chat_window.h"
#include "startup/main_interface.h"
#include "startup/main_menus.h"
#include "windows_fixture.h"

namespace {

class ChatDetach : public zvtest::WindowsTest {
protected:
    std::string text(QPlainTextEdit* box) { return zv::fromQt(box->toPlainText()); }
    void setFont(QPlainTextEdit* box, const char* family, double size, QColor color, bool bold) {
        QFont f(family);
        f.setPointSizeF(size);
        f.setBold(bold);
        box->setFont(f);
        QPalette p = box->palette();
        p.setColor(QPalette::Text, color);
        box->setPalette(p);
    }
    bool panelShown(MainInterface& main) {
        for (QWidget* w : main.chatPanelControls())
            if (w->isHidden()) return false;
        return true;
    }
    bool panelHidden(MainInterface& main) {
        for (QWidget* w : main.chatPanelControls())
            if (!w->isHidden()) return false;
        return true;
    }
};

TEST_F(ChatDetach, DetachingMovesTheTextsAndAHalfTypedLine) {
    MainInterface& main = mainInterface();
    main.show();
    main.Text1->setPlainText("How are you?");
    main.Text2->setPlainText("I am fi");
    mainMenus().runItem("Detach Chat Window");
    ChatWindow& chat = chatWindow();
    EXPECT_TRUE(chat.isVisible());
    EXPECT_TRUE(panelHidden(main));
    EXPECT_EQ(text(chat.Text1), "How are you?");
    EXPECT_EQ(text(chat.Text2), "I am fi");
    EXPECT_EQ(text(main.Text2), "");
    EXPECT_EQ(text(main.Text1), "How are you?");
}

TEST_F(ChatDetach, TheItemOnADetachedChatKeepsTheTextsAndBringsTheFontsInLine) {
    MainInterface& main = mainInterface();
    ChatWindow& chat = chatWindow();
    setFont(main.Text1, "Serif", 13, QColor(10, 120, 30), true);
    setFont(main.Text2, "Monospace", 9, QColor(0, 0, 200), false);
    setFont(chat.Text1, "Sans", 20, Qt::black, false);
    main.Text1->setPlainText("Reply.");
    mainMenus().runItem("Detach Chat Window");
    // Detaching alone copies no font.
    EXPECT_EQ(chat.Text1->font().family(), "Sans");
    chat.Text2->setPlainText("half a li");

    mainMenus().runItem("Detach Chat Window");
    EXPECT_TRUE(chat.isVisible());
    EXPECT_TRUE(panelHidden(main));
    EXPECT_EQ(text(chat.Text1), "Reply.");
    EXPECT_EQ(text(chat.Text2), "half a li");
    EXPECT_EQ(text(main.Text2), "");
    EXPECT_EQ(chat.Text1->font().family(), "Serif");
    EXPECT_EQ(chat.Text1->font().pointSizeF(), 13);
    EXPECT_FALSE(chat.Text1->font().bold());  // only name, size and colour travel
    EXPECT_EQ(chat.Text1->palette().color(QPalette::Text), QColor(10, 120, 30));
    EXPECT_EQ(chat.Text2->font().family(), "Monospace");
    EXPECT_EQ(chat.Text2->palette().color(QPalette::Text), QColor(0, 0, 200));
}

TEST_F(ChatDetach, TheClosePictureBringsTheChatBackAndTheItemDetachesAgain) {
    MainInterface& main = mainInterface();
    main.Text1->setPlainText("Hello.");
    mainMenus().runItem("Detach Chat Window");
    ChatWindow& chat = chatWindow();
    chat.Text1->setPlainText("Newer reply.");
    chat.Text2->setPlainText("typed h");

    chat.Image2_Click();  // the main window is not visible: no focus, the texts still come back
    EXPECT_FALSE(chat.isVisible());
    EXPECT_EQ(zv::formIfLoaded<ChatWindow>(), &chat);  // hidden, not unloaded
    EXPECT_TRUE(panelShown(main));
    EXPECT_EQ(text(main.Text1), "Newer reply.");
    EXPECT_EQ(text(main.Text2), "typed h");
    EXPECT_EQ(text(chat.Text2), "");
    EXPECT_EQ(text(chat.Text1), "Newer reply.");

    main.Text2->setPlainText("typed hello");
    mainMenus().runItem("Detach Chat Window");
    EXPECT_TRUE(chat.isVisible());
    EXPECT_EQ(text(chat.Text2), "typed hello");
    EXPECT_EQ(text(main.Text2), "");
}

TEST_F(ChatDetach, UnloadingTheChatWindowAlsoReattaches) {
    MainInterface& main = mainInterface();
    mainMenus().runItem("Detach Chat Window");
    chatWindow().Text2->setPlainText("still here");
    EXPECT_TRUE(chatWindow().unload());
    EXPECT_TRUE(panelShown(main));
    EXPECT_EQ(text(main.Text2), "still here");
}

TEST_F(ChatDetach, PauseButtonTogglesIdleTalkOnlyWhileTalkative) {
    auto& v = Module1::vars();
    MainInterface& main = mainInterface();
    ChatWindow& chat = chatWindow();
    v.AutoTalkMode = true;
    main.Timer3->setEnabled(true);
    chat.Image5_Click();
    EXPECT_TRUE(v.AutoTalkButtonOn);
    EXPECT_FALSE(main.Timer3->enabled());
    EXPECT_FALSE(chat.Image5->pixmap().isNull());
    chat.Image5_Click();
    EXPECT_FALSE(v.AutoTalkButtonOn);
    EXPECT_TRUE(main.Timer3->enabled());
    EXPECT_TRUE(chat.Image5->pixmap().isNull());

    v.AutoTalkMode = false;
    main.Timer3->setEnabled(false);
    chat.Image5_Click();
    EXPECT_TRUE(v.AutoTalkButtonOn);
    chat.Image5_Click();
    EXPECT_FALSE(main.Timer3->enabled());
}

TEST_F(ChatDetach, MinimisingTouchesOnlyTheChatWindow) {
    MainInterface& main = mainInterface();
    main.show();
    mainMenus().runItem("Detach Chat Window");
    chatWindow().Image1_Click();
    EXPECT_TRUE(chatWindow().isMinimized());
    EXPECT_FALSE(main.isMinimized());
}

TEST_F(ChatDetach, TheCaptionIsTheCharactersNameAtLoad) {
    Module1::vars().BotName = "Iris";
    EXPECT_EQ(chatWindow().windowTitle(), "Iris");
}

}  // namespace
