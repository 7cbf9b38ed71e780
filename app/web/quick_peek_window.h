// "QuickPeek": a small read-out window for a text its caller composes. The caller sets the text,
// then shows it; closing destroys it, so the next use starts empty.
#pragma once

#include <QPlainTextEdit>

#include "platform/form.h"

class QuickPeekWindow : public zv::Form {
    Q_OBJECT
public:
    QuickPeekWindow();
    QPlainTextEdit* textBox;
};
QuickPeekWindow& quickPeekWindow();

// Puts the text (Windows-1252, shown as plain text) into the window and shows it, not modal.
void showQuickPeek(const std::string& text);
