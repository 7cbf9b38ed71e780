// The chat log window: the running transcript, which the user may edit and save to a text file.
// The log itself belongs to the chat turn; closing the window only hides it.
#pragma once

#include <QPlainTextEdit>
#include <functional>
#include <string>

#include "platform/form.h"
#include "platform/picture_area.h"

class ChatLogWindow : public zv::Form {
    Q_OBJECT
public:
    ChatLogWindow();
    QPlainTextEdit* logBox;  // the user may edit it
    zv::PictureArea* saveButton;

    // Shows the log as the turn holds it, the caret at its end.
    void refresh();
    void onSaveClicked();

    // Asks where to save, starting in the folder given; an empty answer means cancelled. Tests
    // replace it.
    static std::function<std::string(const std::string& startFolder)>& saveFileChooser();

protected:
    void onLoad() override;
    void onUnload(bool& keepLoaded) override;

private:
    void onLogEdited();
    void caretToEnd();
    bool refreshing_ = false;
};
ChatLogWindow& chatLogWindow();
