/*
 * Builds a small fixed-size window that reads DONE ! and hides it on a mouse press, which reaches
 * onClicked() through the guard.
 */
#include "chat/replace_done_window.h"

#include <QLabel>

#include "platform/guard.h"

namespace {

constexpr const char* kReplaceDoneWindowName = "ReplaceDoneWindow";

}  // namespace

ReplaceDoneWindow& replaceDoneWindow() { return zv::form<ReplaceDoneWindow>(); }

ReplaceDoneWindow::ReplaceDoneWindow() : zv::Form(kReplaceDoneWindowName) {
    openCentred();
    setWindowTitle("DONE!");
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(155, 71);
    auto* face = new QLabel("DONE !", this);
    face->setAlignment(Qt::AlignCenter);
    // Taken after setFixedSize(), so rect() is already 155 by 71 and the label covers the window.
    face->setGeometry(rect());
    // Presses pass the label and land on the window's own mousePressEvent().
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = face->font();
    font.setPointSize(18);
    font.setBold(true);
    face->setFont(font);
    setStyleSheet("background-color: rgb(250, 246, 220);");
}

void ReplaceDoneWindow::mousePressEvent(QMouseEvent*) { zv::guarded(kReplaceDoneWindowName, "onClicked", [this] { onClicked(); }); }

void ReplaceDoneWindow::onClicked() { hide(); }
