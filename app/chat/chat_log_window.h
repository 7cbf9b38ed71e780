// The chat's own windows: the chat log, the window for replacing recent replies and its DONE!
// confirmation. Each is thin: it shows the turn's state and forwards its events to the turn.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <string>

#include "platform/form.h"
#include "platform/picture_area.h"

class ChatLogWindow : public zv::Form {
    Q_OBJECT
public:
    ChatLogWindow();
    QPlainTextEdit* logBox;      // the log; the user may edit it
    zv::PictureArea* saveButton;  // SAVE CHATLOG

    // Shows the log as the turn holds it, the caret at its end.
    void refresh();
    void onSaveClicked();

    // Asks where to save; an empty answer means cancelled. Tests replace it.
    static std::function<std::string()>& saveFileChooser();

protected:
    void onLoad() override;
    void onUnload(int16_t& cancel) override;

private:
    void onLogEdited();
    void caretToEnd();
    bool refreshing_ = false;
};
ChatLogWindow& chatLogWindow();

class ReplaceReplyWindow : public zv::Form {
    Q_OBJECT
public:
    ReplaceReplyWindow();
    QCheckBox* oldestReplyCheck;  // the oldest line
    QCheckBox* middleReplyCheck;  // the middle line
    QCheckBox* newestReplyCheck;  // the newest line
    QLineEdit* oldestReplyBox;   // oldest engine reply
    QLineEdit* middleReplyBox;   // middle
    QLineEdit* newestReplyBox;  // newest
    QLineEdit* replacementBox;   // the replacement line
    zv::PictureArea* deleteOldestButton;  // Delete beside Text6
    zv::PictureArea* deleteMiddleButton;  // Delete beside Text7
    zv::PictureArea* deleteNewestButton;  // Delete beside Text13
    zv::PictureArea* copyButton;  // Copy (hidden)
    zv::PictureArea* exitButton;     // EXIT
    zv::PictureArea* applyButton;     // DO IT

    // Shows the three lines as the turn holds them.
    void refresh();
    // Opened from the chat panel: nothing ticked, an empty replacement line, shown.
    void open();

    void onOldestReplyToggled();
    void onMiddleReplyToggled();
    void onNewestReplyToggled();
    void onExitClicked();
    void onApplyClicked();
    void onDeleteOldestClicked();
    void onDeleteMiddleClicked();
    void onDeleteNewestClicked();
    void onCopyClicked();

protected:
    void onUnload(int16_t& cancel) override;

private:
    void onLineTicked(int line);
    int tickedLine() const;
    QCheckBox* lineCheck(int line) const;
    QLineEdit* lineBox(int line) const;
};
ReplaceReplyWindow& replaceReplyWindow();

class ReplaceDoneWindow : public zv::Form {
    Q_OBJECT
public:
    ReplaceDoneWindow();
    void onClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
ReplaceDoneWindow& replaceDoneWindow();
