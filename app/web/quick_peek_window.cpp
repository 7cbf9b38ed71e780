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
    // It covers the whole client area and runs past its lower edge.
    textBox->setGeometry(0, -1, 4770 / 15, 5805 / 15);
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
