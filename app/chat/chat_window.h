// The detached chat window: the character's text box, the user's input box and the console's
// buttons outside the main window. The chat counts as detached exactly while this window is
// visible; closing it moves the texts back into the main window's chat panel.
#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QRect>

#include "platform/form.h"
#include "platform/handed_in.h"
#include "platform/picture_area.h"

// The pause button's caption while no skin paints the button.
inline constexpr const char* kPauseCaption = "||";

class ChatWindow;

namespace zv::chat {

// The main window's chat panel, as the detached window trades places and texts with it. The
// shell's main window is the one there is.
class MainChatPanel {
public:
    virtual ~MainChatPanel() = default;
    virtual QPlainTextEdit& chatRepliesBox() = 0;
    virtual QPlainTextEdit& chatInputBox() = 0;
    // The panel and its controls: hidden while the chat is detached.
    virtual void showChatPanel(bool shown) = 0;
    virtual QRect windowFrame() const = 0;
    // The panel stands whole inside the window, where the chat can show.
    virtual bool chatPanelFits() const = 0;
    virtual bool windowShown() const = 0;
    virtual void setIdleTalkRunning(bool on) = 0;
};

// What the detached window asks of the shell, which owns the main window and the chat turn's
// controls (made in shell/main_window.cpp and shell/chat_wiring.cpp).
// The main window's panel, loading the window when it is not.
inline constinit zv::HandedIn<MainChatPanel&()> mainChatPanel{"mainChatPanel"};
// The same, or null while the main window is not loaded.
inline constinit zv::HandedIn<MainChatPanel*()> loadedMainChatPanel{"loadedMainChatPanel"};
// Hooks the window's input box to the chat turn; called once from the window's constructor.
inline constinit zv::HandedIn<void(ChatWindow& chat)> attachToChatWindow{"attachToChatWindow"};
// The idle-talk pause area: its paused picture, or without it its caption, unless a skin paints it.
inline constinit zv::HandedIn<void(QLabel* area)> showPausedPicture{"showPausedPicture"};
inline constinit zv::HandedIn<void(QLabel* area)> showPauseCaption{"showPauseCaption"};

}  // namespace zv::chat

class ChatWindow : public zv::Form {
    Q_OBJECT
public:
    ChatWindow();
    QPlainTextEdit* repliesBox;    // the character's replies
    QPlainTextEdit* inputBox;    // the user's input
    zv::PictureArea* minimizePicture;  // minimise
    zv::PictureArea* closePicture;  // close: the chat goes back into the main window
    zv::PictureArea* replaceReplyPicture;  // R: replace one of the last replies
    zv::PictureArea* thinkingPicture;  // thinking indicator
    zv::PictureArea* pausePicture;  // pause of the character's idle talk
    // Set once a skin has placed the controls: the window's own layout then stands down.
    bool placedBySkin = false;

    // Detaching, as every caller does it: shows this window, hides the main window's chat panel
    // and moves the texts over (the main input box is emptied).
    void detachFrom(zv::chat::MainChatPanel& main);
    // Re-attaching, as every caller does it: hides this window, shows the main window's chat panel
    // (its input box taking the focus while that window shows) and moves the texts back (this
    // input box is emptied).
    void attachTo(zv::chat::MainChatPanel& main);

    // Where the main window is too small for its chat panel, the chat stands as its own window,
    // placed afresh beside the main window; once the panel fits again, a chat detached for that
    // reason alone goes back in. Every change of the main window's size or of the panel's place
    // asks.
    void keepInSight(zv::chat::MainChatPanel& main);

    // The title is the character's name, which the start-up load reads after this window is made.
    void showCharacterNameAsTitle();

    void onMinimizeClicked();
    void onCloseClicked();
    void onReplaceReplyClicked();
    void onPauseClicked();
    // Re-attaches the chat; it never cancels the unloading.
    void onUnload(bool& keepLoaded) override;

protected:
    void onLoad() override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void layOut();
    bool mainHasNoRoom() const;
    QPoint placeUnder(const QRect& mainFrame) const;
    bool detachedForRoom_ = false;  // by keepInSight, not by the user or the skin
};

ChatWindow& chatWindow();

// A screen more than 1000 pixels high has room for the chat in a window of its own: the start
// detaches it there, and it stays apart when the talking head closes.
bool chatStandsApartOnScreen(int screenHeight);
// The primary screen's height in pixels (0 without a screen).
int primaryScreenHeight();
