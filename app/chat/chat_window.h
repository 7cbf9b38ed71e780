// The detached chat window: the character's text box, the user's input box and the console's
// buttons outside the main window. The chat counts as detached exactly while this window is
// visible; closing it moves the texts back into the main window's chat panel.
#pragma once

#include <QPlainTextEdit>

#include "platform/form.h"
#include "platform/picture_area.h"

class MainWindow;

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
    void detachFrom(MainWindow& main);

    void onMinimizeClicked();
    void onCloseClicked();
    void onReplaceReplyClicked();
    void onPauseClicked();
    // Re-attaches the chat; it never cancels the unloading.
    void onUnload(bool& keepLoaded) override;

protected:
    void onLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    // The first detaching puts the window under the main window, on the screen.
    void placeBelow(const MainWindow& main);
    bool placedOnce_ = false;
};

ChatWindow& chatWindow();
