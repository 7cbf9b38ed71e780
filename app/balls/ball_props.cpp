#include "balls/ball_props.h"

#include <QButtonGroup>
#include <QVBoxLayout>

#include "platform/guard.h"
#include "startup/module1.h"

BallProps& ballProps() { return zv::form<BallProps>(); }

BallProps::BallProps() : zv::Form("BallProps") {
    setWindowTitle("Magic Ball");
    auto* layout = new QVBoxLayout(this);
    Check2 = new QCheckBox("Bounce", this);
    Check7 = new QCheckBox("Bounce sound", this);
    layout->addWidget(Check2);
    layout->addWidget(Check7);
    connect(Check7, &QCheckBox::toggled, this,
            zv::guardedSlot("BallProps", "Check7_Click", [this] { Check7_Click(); }));
    auto* group = new QButtonGroup(this);
    Option[0] = nullptr;
    for (int i = 1; i <= 5; ++i) {
        Option[i] = new QRadioButton(QString::number(i), this);
        group->addButton(Option[i]);
        layout->addWidget(Option[i]);
        std::string name = "Option" + std::to_string(i) + "_Click";
        connect(Option[i], &QRadioButton::toggled, this,
                [this, i, name](bool on) {
                    if (on) zv::guarded("BallProps", name, [this, i] { Option_Click(i); });
                });
    }
}

void BallProps::Check7_Click() { Module1::vars().BallSoundsOn = Check7->isChecked(); }

void BallProps::Option_Click(int count) { Module1::vars().BallCount = count; }

void BallProps::Form_Unload(int16_t& cancel) {
    if (!Module1::vars().ShuttingDown) {
        cancel = 1;
        hide();
    }
}
