#include "web/quick_peek_window.h"

#include <QFont>

#include "platform/built_in_layout.h"
#include "platform/qttext.h"

QuickPeekWindow& quickPeekWindow() { return zv::form<QuickPeekWindow>(); }

QuickPeekWindow::QuickPeekWindow()
    : zv::Form("QuickPeekWindow", nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle("QuickPeek");
    setFixedSize(4725 / 15, 4500 / 15);
    openCentred();
    textBox = new QPlainTextEdit(this);
    // The whole window: a box running past the lower edge would hide the end of its scroll bar.
    textBox->setGeometry(rect());
    QFont font(QStringLiteral("Verdana"), 12);
    font.setBold(true);
    textBox->setFont(font);
}

void showQuickPeek(const std::string& text) {
    QuickPeekWindow& window = quickPeekWindow();
    window.textBox->setPlainText(zv::toQt(text));
    window.show();
    window.raise();
}
