// The Magic Ball window "Magic Ball": the balls' mode (bounce or swarm), their number and the
// bounce sound. The balls' motion is the main window's; this window keeps the choices.
#pragma once

#include <QCheckBox>
#include <QRadioButton>

#include "platform/form.h"

class MagicBallWindow : public zv::Form {
    Q_OBJECT
public:
    MagicBallWindow();
    QCheckBox* bounceCheck;        // BOUNCE mode
    QCheckBox* swarmCheck;        // MOOSHOO (swarm) mode
    QCheckBox* ballSoundsCheck;        // bounce sound on
    QRadioButton* ballCountOptions[6];  // Option1 to Option5: number of balls

    void onBounceToggled();
    void onSwarmToggled();
    void onBallSoundsToggled();
    // OptionN_Click: the number of balls, taken only while the balls are on.
    void onBallCountChosen(int count);

protected:
    void onLoad() override;
};

MagicBallWindow& magicBallWindow();
