// The magic ball window ("Magic Ball"): the balls' mode (bounce or swarm), their number and the
// bounce sound. The balls' motion is the main window's; this window keeps the choices.
#pragma once

#include <QCheckBox>
#include <QRadioButton>

#include "platform/form.h"

class MagicBallWindow : public zv::Form {
    Q_OBJECT
public:
    MagicBallWindow();
    QCheckBox* bounceCheck;             // "BOUNCE"
    QCheckBox* swarmCheck;              // "MOOSHOO"
    QCheckBox* ballSoundsCheck;         // the bounce sound
    QRadioButton* ballCountOptions[6];  // [1]..[5]: one per ball count, [0] unused

    void onBounceToggled();
    void onSwarmToggled();
    void onBallSoundsToggled();
    // The number of balls, taken only while the balls are on.
    void onBallCountChosen(int count);

protected:
    void onLoad() override;
};

MagicBallWindow& magicBallWindow();
