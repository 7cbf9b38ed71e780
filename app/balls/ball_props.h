// The magic-ball properties window.
#pragma once

#include <QCheckBox>
#include <QRadioButton>

#include "platform/form.h"

class BallProps : public zv::Form {
    Q_OBJECT
public:
    BallProps();
    QCheckBox* Check2;        // bounce mode
    QCheckBox* Check7;        // bounce sound
    QRadioButton* Option[6];  // 1 to 5: number of balls

    void Check7_Click();
    void Option_Click(int count);

protected:
    void Form_Unload(int16_t& cancel) override;
};

BallProps& ballProps();
