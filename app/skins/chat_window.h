// The detached chat window: the character's text box, the user's input box and the console's
// buttons outside the main window. The chat counts as detached exactly while this window is
// visible; closing it moves the texts back into the main window's chat panel.
#pragma once

#include <QPlainTextEdit>

#include "platform/form.h"
#include "platform/picture_area.h"

class MainInterface;

class ChatWindow : public zv::Form {
    Q_OBJECT
public:
    ChatWindow();
    QPlainTextEdit* Text1;    // the character's replies
    QPlainTextEdit* Text2;    // the user's input
    zv::PictureArea* Image1;  // minimise
    zv::PictureArea* Image2;  // close: the chat goes back into the main window
    zv::PictureArea* Image3;  // R: replace one of the last replies
    zv::PictureArea* Image4;  // thinking indicator
    zv::PictureArea* Image5;  // pause of the character's idle talk
    // Set once a skin has placed the controls: the window's own layout then stands down.
    bool SkinLayout = false;

    // Detaching, as every caller does it: shows this window, hides the main window's chat panel
    // and moves the texts over (the main input box is emptied).
    void detachFrom(MainInterface& main);

    void Image1_Click();
    void Image2_Click();
    void Image3_Click();
    void Image5_Click();
    // Re-attaches the chat; it never cancels the unloading.
    void Form_Unload(int16_t& cancel) override;

protected:
    void Form_Load() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
};

ChatWindow& chatWindow();
