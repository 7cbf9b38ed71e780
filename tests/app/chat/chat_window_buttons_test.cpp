// The detached chat window's R and pause buttons, as the main chat panel's buttons share their
// state with them.
#include <QTest>

#include "widget_mouse.h"
#include "../windows_fixture.h"
#include "chat/chat_window.h"
#include "shell/chat_wiring.h"
#include "chat/replace_reply_window.h"
#include "shell/main_window.h"

namespace {

// Clicks the picture buttons in the real windows, then reads the result from the conversation
// flags, the main window's idle talk timer and the pictures themselves. Each test first sets the
// flags and the timer it relies on, because both windows act on the same ones.
class ChatWindowButtons : public zvtest::WindowsTest {};

TEST_F(ChatWindowButtons, TheRButtonOpensAClearedReplaceWindowAndHoldsIdleTalkOnlyWhileTalkative) {
    auto& v = zv::programState();
    auto& talk = zv::chat::chatTurn().conversation();
    MainWindow& main = mainWindow();
    ChatWindow& chat = chatWindow();
    for (bool talkative : {false, true}) {
        SCOPED_TRACE(talkative);
        v.talkativeOn = talkative;
        talk.userInterrupted = false;
        // Running before every click, so a stopped timer can only come from the click; the first
        // pass must leave it running, the second must stop it.
        main.idleTalkTimer->setEnabled(true);
        ReplaceReplyWindow& replace = replaceReplyWindow();
        // Filled in and hidden first, otherwise the checks for a cleared, visible window could
        // pass without the click doing anything.
        replace.replyChecks[1]->setChecked(true);
        replace.replacementBox->setText("a better reply");
        replace.hide();
        zvtest::clickOn(chat.replaceReplyPicture);
        EXPECT_EQ(main.idleTalkTimer->enabled(), !talkative);
        EXPECT_TRUE(talk.userInterrupted);
        EXPECT_TRUE(replace.isVisible());
        for (QCheckBox* check : replace.replyChecks) EXPECT_FALSE(check->isChecked());
        EXPECT_TRUE(replace.replacementBox->text().isEmpty());
    }
}

TEST_F(ChatWindowButtons, APauseFromTheMainPanelIsUndoneByTheFirstClickHere) {
    auto& v = zv::programState();
    auto& talk = zv::chat::chatTurn().conversation();
    MainWindow& main = mainWindow();
    ChatWindow& chat = chatWindow();
    v.talkativeOn = true;
    main.idleTalkTimer->setEnabled(true);
    zvtest::clickOn(main.idleTalkPausePicture);
    ASSERT_TRUE(talk.idleTalkPaused);
    chat.detachFrom(main);
    // Each button shows the state on its own picture only.
    EXPECT_TRUE(chat.pausePicture->pixmap().isNull());
    // The pause flag belongs to the conversation, not to a window: a flag kept per window would
    // make this click pause again instead of resuming.
    zvtest::clickOn(chat.pausePicture);
    EXPECT_FALSE(talk.idleTalkPaused);
    EXPECT_TRUE(main.idleTalkTimer->enabled());
    EXPECT_TRUE(chat.pausePicture->pixmap().isNull());
    // Still set from the main panel's own click, although idle talk has resumed.
    EXPECT_FALSE(main.idleTalkPausePicture->pixmap().isNull());
}

}  // namespace
