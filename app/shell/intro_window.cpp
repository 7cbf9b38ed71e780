/*
 * Shows the welcome text and starts the program when the user goes on. The constructor places the
 * controls, paints one background image around them and cuts the window to that image's shape;
 * loading then centres the window and fills in the text. Continue runs the start-up load, hides
 * this window and shows the main one, while closing the window ends the program instead. Slots run
 * through guards that name the window and the slot. The background depends on the controls' final
 * places, so those have to be set first.
 */
#include "shell/intro_window.h"

#include <QCloseEvent>

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include "shell/main_window.h"
#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "platform/program.h"
#include "platform/qttext.h"
#include "program/data_files.h"
#include "program/program_state.h"
#include "shell/startup_load.h"
#include "zv/files.h"

namespace {
constexpr const char* kIntroWindowName = "IntroWindow";

using zv::layoutRect;

// The window's look: a rounded panel on the mask colour, with the captions of the box and of the
// continue picture painted where those controls lie.
QImage introBackground(QSize size, QRect checkBox, QRect continueArea) {
    QImage image(size, QImage::Format_RGB32);
    // Whatever the panel does not cover keeps the mask colour, which marks the pixels outside the
    // window's shape.
    image.fill(QColor::fromRgb(zv::kMaskColor));
    QPainter p(&image);
    // Smoothed edges would blend the panel with the mask colour. Those mixed pixels would no
    // longer equal it and would stay as a coloured fringe around the window.
    p.setRenderHint(QPainter::Antialiasing, false);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(0, 0, size.width() - 1, size.height() - 1), 18, 18);
    QLinearGradient shade(0, 0, 0, size.height());
    shade.setColorAt(0, QColor(0x3A, 0x2E, 0x6E));
    shade.setColorAt(1, QColor(0x1C, 0x16, 0x38));
    p.fillPath(panel, shade);
    p.setPen(QPen(QColor(0xC8, 0xB8, 0xF0), 2));
    p.drawPath(panel);
    QFont title = p.font();
    title.setPointSize(16);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 8, size.width(), 32), Qt::AlignCenter, "Welcome");
    QFont small = p.font();
    small.setPointSize(8);
    small.setBold(false);
    p.setFont(small);
    // The caption is part of the picture, not of the check box, so a click on the words does not
    // tick the box. It is placed from the box's rectangle and moves with it.
    p.drawText(QRect(checkBox.right() + 6, checkBox.top() - 8, 150, checkBox.height() + 16),
               Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, "Do not show this again");
    QPainterPath button;
    button.addRoundedRect(QRectF(continueArea.adjusted(4, 8, -4, -8)), 10, 10);
    p.fillPath(button, QColor(0x6A, 0x4F, 0xC8));
    p.setPen(QPen(Qt::white, 1));
    p.drawPath(button);
    QFont bold = p.font();
    bold.setPointSize(11);
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(continueArea, Qt::AlignCenter, "Continue");
    return image;
}
}  // namespace

IntroWindow& introWindow() { return zv::form<IntroWindow>(); }

IntroWindow::IntroWindow() : zv::Form(kIntroWindowName, nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    setWindowTitle("Intro");
    // This gives 375 by 317 pixels. It is set before the background is painted, which takes its
    // size from the window.
    setFixedSize(5625 / 15, 4755 / 15);
    introTextBox = new QPlainTextEdit(this);
    introTextBox->setGeometry(layoutRect(240, 705, 5130, 3060));
    introTextBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    introTextBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    introTextBox->setReadOnly(true);
    QFont font("Sans Serif");
    font.setPointSizeF(9.75);
    font.setBold(true);
    introTextBox->setFont(font);
    dontShowAgainCheck = new QCheckBox(this);
    dontShowAgainCheck->setGeometry(layoutRect(540, 4185, 180, 195).adjusted(0, 0, 2, 2));
    QPalette pink = dontShowAgainCheck->palette();
    pink.setColor(QPalette::Window, QColor(0xFF, 0x80, 0xFF));
    dontShowAgainCheck->setPalette(pink);
    dontShowAgainCheck->setAutoFillBackground(true);
    continuePicture = new zv::PictureArea(this);
    continuePicture->setGeometry(layoutRect(3195, 3945, 2175, 735));
    continuePicture->setCursor(Qt::PointingHandCursor);
    // Has to follow both setGeometry calls, as the captions are painted at those rectangles. A
    // control moved after this would leave its caption behind.
    background_ = introBackground(size(), dontShowAgainCheck->geometry(), continuePicture->geometry());
    zv::shapeWindow(this, background_);
    connect(dontShowAgainCheck, &QCheckBox::toggled, this,
            zv::guardedSlot(kIntroWindowName, "onDontShowAgainToggled", [this] { onDontShowAgainToggled(); }));
    continuePicture->onClicked = zv::guardedSlot(kIntroWindowName, "onContinueClicked", [this] { onContinueClicked(); });
    // Enter takes the same road as a click on the picture, so the test for a disabled picture in
    // onContinueClicked covers both.
    setDefaultAction("onContinueClicked", [this] { onContinueClicked(); });
}

void IntroWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, background_);
}

void IntroWindow::onLoad() {
    // Without the file the box stays empty; a file that is there but cannot be read is told.
    zv::quietly([this] {
        // Placing the window and reading the text are wrapped apart, so a failure in one does not
        // keep the other from running.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    });
    zv::quietly([this] {
        std::string text, why;
        std::string path = zv::dataPath("Data\\Intro.dat");
        if (path.empty()) return;
        if (const zv::FileRead read = zv::readStoredText(path, text, &why); read != zv::FileRead::Done) {
            if (read == zv::FileRead::Unreadable)
                zv::tellUnreadFile(path, "The welcome text", "The Welcome window shows no text. The file is kept as it is.", why);
            return;
        }
        QString shown = zv::toQt(text);
        shown.replace("\r\n", "\n");
        introTextBox->setPlainText(shown);
    });
}

// The box says "do not show" and the setting says "show", hence the reversal: ticked gives introOn
// = false. Clearing the tick turns it on again.
void IntroWindow::onDontShowAgainToggled() { zv::programState().introOn = !dontShowAgainCheck->isChecked(); }

void IntroWindow::onContinueClicked() {
    // Disabled first: a second click (or Enter) while the program sets up reaches nothing, and what
    // the user types on meanwhile goes to the chat.
    if (!continuePicture->isEnabled()) return;
    continuePicture->setEnabled(false);
    zv::passKeysOnFrom(*this);
    // The load runs while this window is still up, and the main window is shown only once the load
    // has returned. Keys are passed on before it starts, so those typed during the load are
    // covered.
    zv::loadAtStartup();
    hide();  // before the main window shows, as from the splash
    mainWindow().show();
}

void IntroWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps Qt from closing the window itself; the end of the program is left
    // to endProgram. The hide() in onContinueClicked sends no close event, so going on to the main
    // window does not come through here.
    event->ignore();
    zv::guarded(kIntroWindowName, "closeEvent", [] { zv::endProgram(0); });
}
