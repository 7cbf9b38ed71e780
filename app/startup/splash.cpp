/*
 * Runs a frameless start-up window whose start picture comes and goes with the mouse. Form_Load
 * settles the data folder and reads the run number; a click on the picture then reads the settings
 * file again to choose between the intro and the main window. Image1Over and n carry the hover
 * state between the mouse handlers and Timer1_Timer.
 */
#include "startup/splash.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "platform/datafolder.h"
#include "platform/guard.h"
#include "platform/program.h"
#include "platform/qttext.h"
#include "skins/chat_window.h"
#include "startup/intro.h"
#include "startup/main_interface.h"
#include "startup/module1.h"
#include "startup/settings_file.h"

Splash& splash() { return zv::form<Splash>(); }

namespace {
constexpr const char* kName = "Splash";

QPixmap paintedPicture(int w, int h, const QColor& fill, const QString& caption, int pointSize) {
    QPixmap picture(w, h);
    picture.fill(fill);
    QPainter p(&picture);
    p.setPen(Qt::white);
    QFont font("Arial", pointSize, QFont::Bold);
    p.setFont(font);
    p.drawText(picture.rect(), Qt::AlignCenter, caption);
    return picture;
}
}  // namespace

Splash::Splash() : zv::Form(kName, nullptr, Qt::FramelessWindowHint | Qt::Tool) {
    setFixedSize(705, 404);
    // Without tracking, Qt sends move events only while a button is held, and Form_MouseMove has
    // to see plain hovering.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(40, 24, 72));
    setPalette(background);

    auto* title = new QLabel("Zuva", this);
    title->setGeometry(0, 60, 705, 120);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet("color: white; font: bold 48pt 'Arial';");
    // The title spans the full width, so mouse events on it are let through to the form beneath.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);

    Picture1 = paintedPicture(226, 107, QColor(90, 60, 160), "Start", 20);
    Image1 = new zv::PictureArea(this);
    Image1->setGeometry(12, 277, 226, 107);
    Image1->setPixmap(Picture1);
    Image2 = new zv::PictureArea(this);
    Image2->setGeometry(3, 12, 33, 29);
    Image2->setText("X");
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setStyleSheet("color: white; font: bold 14pt 'Arial';");
    Label1 = new QLabel(this);
    Label1->setGeometry(16, 252, 260, 24);
    Label1->setStyleSheet("color: white; font: bold 12pt 'Arial';");
    Label3 = new QLabel("v4.55", this);
    Label3->setGeometry(232, 248, 90, 20);
    Label3->setStyleSheet("color: white; font: bold 11pt 'Arial';");

    Timer1 = new zv::Timer(this, kName, "Timer1", 100, false);
    Timer1->onTimer([this] { Timer1_Timer(); });
    Timer2 = new zv::Timer(this, kName, "Timer2", 1, false);

    Image1->onMouseMove = zv::guardedSlot(kName, "Image1_MouseMove", [this] { Image1_MouseMove(); });
    Image1->onClick = zv::guardedSlot(kName, "Image1_Click", [this] { Image1_Click(); });
    Image2->onClick = zv::guardedSlot(kName, "Image2_Click", [this] { Image2_Click(); });
}

void Splash::Form_Load() {
    auto& v = Module1::vars();
    v.DocumentsFolder = SpecialFolders::fGetSpecialFolder(zv::kDocumentsFolderNumber);
    // DataRoot has to be set before the install step below, which tests and fills that folder.
    v.DataRoot = zv::dataRootUnder(v.DocumentsFolder);
    // A new data folder gets the bundled defaults; no file the user has is ever replaced.
    zv::quietly([&] {
        if (zv::dataFolderNeedsInstall(v.DataRoot)) zv::installDataTree(zv::bundledDataFolders(), v.DataRoot);
    });
    mainInterface().Text2->setReadOnly(true);
    chatWindow().Text2->setReadOnly(true);
    v.StartingUp = true;
    show();
    zv::quietly([this] {
        // The window's own centre is taken off the screen's to get its top left corner: with 1920
        // by 1040 available from (0, 0), (959, 519) less (352, 201) gives (607, 318).
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    });
    zv::quietly([&] {
        std::string settings = zv::readSettingsFile(Module1::dataPath("Data\\Settings.dat"));
        v.RunNumber = zv::readRunNumber(settings);
        // With no run number in the file the label stays empty.
        if (v.RunNumber.keyFound) Label1->setText("Run Number " + zv::toQt(v.RunNumber.text));
    });
}

void Splash::mouseMoveEvent(QMouseEvent*) { zv::guarded(kName, "Form_MouseMove", [this] { Form_MouseMove(); }); }

void Splash::Image1_MouseMove() {
    Image1Over = true;
    Image1->setPixmap(Picture1);
}

// With no hover pending the picture is blanked at once; after a hover it stays until Timer1_Timer
// has counted two ticks.
void Splash::Form_MouseMove() {
    if (Image1Over) {
        Image1->setPixmap(Picture1);
        // Only a timer that is off is switched on: moves over the background must not restart
        // the count that clears the picture.
        if (!Timer1->enabled()) Timer1->setEnabled(true);
    } else {
        Image1->clear();
    }
}

void Splash::Timer1_Timer() {
    // The first tick makes n 1 and returns; the second makes it 2 and clears the picture. Setting
    // n back to 0 gives the next hover its two ticks as well.
    if (++n < 2) return;
    Image1->clear();
    Timer1->setEnabled(false);
    Image1Over = false;
    n = 0;
}

void Splash::Image1_Click() {
    auto& v = Module1::vars();
    // Read afresh at the click, so a change to the file since Form_Load counts.
    std::string settings = zv::readSettingsFile(Module1::dataPath("Data\\Settings.dat"));
    zv::applyIntroSwitch(settings, v.IntroOn);
    if (v.IntroOn) {
        intro().show();
        hide();
        return;
    }
    // Reached only with the intro off; the settings are loaded before the main window is shown.
    Module1::LoadSettings();
    mainInterface().show();
    hide();
}

void Splash::Image2_Click() { zv::endProgram(0); }
