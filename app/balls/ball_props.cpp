/*
 * Shows the ball choices as check boxes and numbered radio buttons and writes them into the shared
 * Module1 variables. Form_Load goes the other way and sets the controls from those variables; the
 * signals are connected by then, so a control it changes also runs its handler. The two mode boxes
 * exclude each other, each handler unticking the other box.
 */
#include "balls/ball_props.h"

#include <QLabel>
#include <QStyle>

#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "startup/module1.h"

namespace {
constexpr const char* kName = "BallProps";

using zv::twips;

void caption(QWidget* parent, const char* text, QRect place) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
}
}  // namespace

BallProps& ballProps() { return zv::form<BallProps>(); }

BallProps::BallProps() : zv::Form(kName, nullptr, Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle("Magic Ball");
    // Sizes are given at 15 units a pixel, which makes the window 561 by 250 pixels.
    setFixedSize(8415 / 15, 3750 / 15);
    Check2 = new QCheckBox(this);
    Check2->setGeometry(twips(45, 150, 210, 210));
    caption(this, "BOUNCE", twips(300, 120, 1200, 270));
    Check1 = new QCheckBox(this);
    Check1->setGeometry(twips(45, 2445, 210, 210));
    caption(this, "MOOSHOO", twips(300, 2415, 1200, 270));
    Check7 = new QCheckBox(this);
    Check7->setGeometry(twips(6165, 1050, 210, 210));
    caption(this, "Sound fx On/Off", twips(6420, 1020, 1900, 270));
    caption(this, "Number of Balls", twips(6270, 150, 1900, 270));
    const int lefts[6] = {0, 6270, 6705, 7080, 7485, 7830};
    // Slot 0 stays empty so that the index equals the number of balls.
    Option[0] = nullptr;
    // The choices stand closer together than a button and its caption need, so each number goes
    // under its button, as the design's picture painted them.
    const int box = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) + 2;
    for (int i = 1; i <= 5; ++i) {
        Option[i] = new QRadioButton(this);
        const QRect place = twips(lefts[i], 435, 0, 0);
        Option[i]->setGeometry(place.x(), place.y(), box, box);
        auto* number = new QLabel(QString::number(i), this);
        number->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        number->setGeometry(Option[i]->x(), Option[i]->geometry().bottom() + 1, box, 16);
        const std::string procedure = "Option" + std::to_string(i) + "_Click";
        connect(Option[i], &QRadioButton::toggled, this, [this, i, procedure](bool on) {
            // A choice toggles two buttons, the one going on and the one going off; only the first
            // may store its number.
            if (on) zv::guarded(kName, procedure, [this, i] { Option_Click(i); });
        });
    }
    connect(Check2, &QCheckBox::toggled, this, zv::guardedSlot(kName, "Check2_Click", [this] { Check2_Click(); }));
    connect(Check1, &QCheckBox::toggled, this, zv::guardedSlot(kName, "Check1_Click", [this] { Check1_Click(); }));
    connect(Check7, &QCheckBox::toggled, this, zv::guardedSlot(kName, "Check7_Click", [this] { Check7_Click(); }));
}

void BallProps::Form_Load() {
    auto& v = Module1::vars();
    zv::quietly([&] { Check7->setChecked(v.BallSoundsOn); });
    // With both flags set MOOSHOO wins: Check1 is ticked last, and its handler unticks Check2,
    // which clears BounceOn.
    zv::quietly([&] { Check2->setChecked(v.BounceOn); });
    zv::quietly([&] { Check1->setChecked(v.MooshooOn); });
    zv::quietly([&] {
        // The range test keeps the index inside the five real buttons; with another count none is
        // chosen.
        if (v.BallCount >= 1 && v.BallCount <= 5) Option[v.BallCount]->setChecked(true);
    });
}

void BallProps::Check2_Click() {
    auto& v = Module1::vars();
    if (!Check2->isChecked()) {
        v.BounceOn = false;
        return;
    }
    v.BounceOn = true;
    // This runs Check1_Click if the box was ticked. That call takes its unticked branch, clears
    // MooshooOn and returns before touching Check2, so the two handlers do not call each other
    // endlessly.
    Check1->setChecked(false);
}

void BallProps::Check1_Click() {
    auto& v = Module1::vars();
    if (!Check1->isChecked()) {
        v.MooshooOn = false;
        return;
    }
    v.MooshooOn = true;
    Check2->setChecked(false);
}

void BallProps::Check7_Click() { Module1::vars().BallSoundsOn = Check7->isChecked(); }

void BallProps::Option_Click(int count) {
    auto& v = Module1::vars();
    if (v.BallsOn) v.BallCount = count;
}
