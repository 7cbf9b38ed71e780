// The Magic Ball window "Magic Ball": the balls' mode (bounce or swarm), their number and the
// bounce sound. The balls' motion is the main window's; this window keeps the choices.
#pragma once

#include <QCheckBox>
#include <QRadioButton>

#include "platform/form.h"

class BallProps : public zv::Form {
    Q_OBJECT
public:
    BallProps();
    QCheckBox* Check2;        // BOUNCE mode
    QCheckBox* Check1;        // MOOSHOO (swarm) mode
    QCheckBox* Check7;        // bounce sound on
    QRadioButton* Option[6];  // Option1 to Option5: number of balls

    void Check2_Click();
    void Check1_Click();
    void Check7_Click();
    // OptionN_Click: the number of balls, taken only while the balls are on.
    void Option_Click(int count);

protected:
    void Form_Load() override;
};

BallProps& ballProps();
