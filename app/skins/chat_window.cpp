#include "skins/chat_window.h"

#include <QVBoxLayout>

ChatWindow& chatWindow() { return zv::form<ChatWindow>(); }

ChatWindow::ChatWindow() : zv::Form("ChatWindow") {
    setWindowTitle("Chat");
    auto* layout = new QVBoxLayout(this);
    Text1 = new QPlainTextEdit(this);
    Text1->setReadOnly(true);
    Text2 = new QPlainTextEdit(this);
    Text2->setMaximumHeight(60);
    layout->addWidget(Text1);
    layout->addWidget(Text2);
    resize(420, 220);
}
