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

class ChatLog : public zv::Form {
    Q_OBJECT
public:
    ChatLog();
    QPlainTextEdit* Text1;      // the log; the user may edit it
    zv::PictureArea* Picture1;  // SAVE CHATLOG

    // Shows the log as the turn holds it, the caret at its end.
    void refresh();
    void Picture1_Click();

    // Asks where to save; an empty answer means cancelled. Tests replace it.
    static std::function<std::string()>& saveFileChooser();

protected:
    void Form_Load() override;
    void Form_Unload(int16_t& cancel) override;

private:
    void Text1_Change();
    void caretToEnd();
    bool refreshing_ = false;
};
ChatLog& chatLog();

class MsgReplace : public zv::Form {
    Q_OBJECT
public:
    MsgReplace();
    QCheckBox* Check3;  // the oldest line
    QCheckBox* Check4;  // the middle line
    QCheckBox* Check6;  // the newest line
    QLineEdit* Text6;   // oldest engine reply
    QLineEdit* Text7;   // middle
    QLineEdit* Text13;  // newest
    QLineEdit* Text8;   // the replacement line
    zv::PictureArea* Picture12;  // Delete beside Text6
    zv::PictureArea* Picture13;  // Delete beside Text7
    zv::PictureArea* Picture19;  // Delete beside Text13
    zv::PictureArea* Picture15;  // Copy (hidden)
    zv::PictureArea* Image1;     // EXIT
    zv::PictureArea* Image2;     // DO IT

    // Shows the three lines as the turn holds them.
    void refresh();
    // Opened from the chat panel: nothing ticked, an empty replacement line, shown.
    void open();

    void Check3_Click();
    void Check4_Click();
    void Check6_Click();
    void Image1_Click();
    void Image2_Click();
    void Picture12_Click();
    void Picture13_Click();
    void Picture19_Click();
    void Picture15_Click();

protected:
    void Form_Unload(int16_t& cancel) override;

private:
    void ticked(int line);
    int tickedLine() const;
    QCheckBox* box(int line) const;
    QLineEdit* lineBox(int line) const;
};
MsgReplace& msgReplace();

class Done : public zv::Form {
    Q_OBJECT
public:
    Done();
    void Form_Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
Done& done();
