// The window for correcting one of the three latest engine replies: the user ticks a line, edits
// it into the replacement box and applies it, or deletes a line outright. The lines belong to the
// chat turn, which does the work; the window only shows them and forwards the clicks.
#pragma once

#include <QCheckBox>
#include <QLineEdit>

#include "platform/form.h"
#include "platform/picture_area.h"

class ReplaceReplyWindow : public zv::Form {
    Q_OBJECT
public:
    ReplaceReplyWindow();
    // One of each a line, index 0 the oldest reply, 2 the newest (the turn's numbering).
    QCheckBox* replyChecks[3];
    QLineEdit* replyBoxes[3];
    zv::PictureArea* deleteButtons[3];
    QLineEdit* replacementBox;
    zv::PictureArea* copyButton;  // hidden
    zv::PictureArea* exitButton;
    zv::PictureArea* applyButton;  // DO IT

    // Shows the three lines as the turn holds them.
    void refresh();
    // Opened from the chat panel: nothing ticked, an empty replacement line, shown.
    void open();

    void onReplyToggled(int line);
    void onDeleteClicked(int line);
    void onExitClicked();
    void onApplyClicked();
    void onCopyClicked();

protected:
    void onUnload(bool& keepLoaded) override;

private:
    int tickedLine() const;
};
ReplaceReplyWindow& replaceReplyWindow();
