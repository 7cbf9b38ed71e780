/*
 * Shows the intro text and, on the continue picture, runs the start-up load and hands over to the
 * main window. The constructor builds the controls and wires them through guarded slots; Form_Load
 * fills in the text.
 */
#include "startup/intro.h"

#include <QVBoxLayout>

#include "platform/guard.h"
#include "platform/qttext.h"
#include "startup/main_interface.h"
#include "startup/module1.h"
#include "zv/files.h"

Intro& intro() { return zv::form<Intro>(); }

Intro::Intro() : zv::Form("Intro", nullptr, Qt::Tool) {
    setWindowTitle("Welcome");
    auto* layout = new QVBoxLayout(this);
    Text1 = new QPlainTextEdit(this);
    Text1->setReadOnly(true);
    Check1 = new QCheckBox("Do not show this again", this);
    Image1 = new zv::PictureArea(this);
    Image1->setText("Continue");
    Image1->setAlignment(Qt::AlignCenter);
    layout->addWidget(Text1);
    layout->addWidget(Check1);
    layout->addWidget(Image1);
    connect(Check1, &QCheckBox::toggled, this,
            zv::guardedSlot("Intro", "Check1_Click", [this] { Check1_Click(); }));
    Image1->onClick = zv::guardedSlot("Intro", "Image1_Click", [this] { Image1_Click(); });
    resize(380, 300);
}

void Intro::Form_Load() {
    std::string text;
    zv::readWholeFile(Module1::dataPath("Data\\Intro.dat"), text);
    Text1->setPlainText(zv::toQt(text));
}

// The box is worded as a refusal, so the stored flag is its inverse.
void Intro::Check1_Click() { Module1::vars().IntroOn = !Check1->isChecked(); }

void Intro::Image1_Click() {
    // Disabled first, so a second click cannot start the load again. The load then runs before the
    // main window is shown.
    Image1->setEnabled(false);
    Module1::LoadSettings();
    mainInterface().show();
    hide();
}
