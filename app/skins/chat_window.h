// The detached chat window: the reply and input boxes outside the main window.
#pragma once

#include <QPlainTextEdit>

#include "platform/form.h"

class ChatWindow : public zv::Form {
    Q_OBJECT
public:
    ChatWindow();
    QPlainTextEdit* Text1;  // the character's replies
    QPlainTextEdit* Text2;  // the user's input
};

ChatWindow& chatWindow();
