// The magic ball window ("Magic Ball"): switches the balls on and off, chooses their mode (bounce
// or swarm) and number, their speeds and swarm options, scatters them, and gives each ball a
// picture and a bounce sound. Nothing of it is saved. Its load ticks the boxes, sets the sliders
// and chooses the count from the balls' state, and each control's handler runs only on a real
// change, so a new window applies the state again through its handlers.
#pragma once

#include <QCheckBox>
#include <QImage>
#include <QListWidget>
#include <QRadioButton>
#include <array>

#include "controls/slider.h"
#include "platform/form.h"
#include "platform/picture_area.h"

class MagicBallWindow : public zv::Form {
    Q_OBJECT
public:
    MagicBallWindow();
    QCheckBox* bounceCheck;             // "BOUNCE"
    QCheckBox* spiralsCheck;            // "Spiral"
    zv::Slider* speedXSlider;           // "XSPEED"
    zv::Slider* speedYSlider;           // "YSPEED"
    zv::Slider* upLeftSpeedSlider;      // "XYInterloper": added to every step up or left
    zv::Slider* downRightSpeedSlider;   // "YXInterloper": added to every step down or right
    zv::Slider* refreshRateSlider;      // the bounce step's interval, ms
    QCheckBox* swarmCheck;              // "MOOSHOO"
    zv::Slider* swarmSpeedSlider;       // "Speed": the swarm's chance of new targets, in thousandths
    QCheckBox* leaderCheck;             // "Leader"
    QCheckBox* tribeCheck;              // "Tribe"
    QCheckBox* loyaltyCheck;            // "Loyalty"
    zv::PictureArea* onOffSwitch;       // shows "ON" or "OFF"
    zv::PictureArea* randomizeButton;   // "Randomize"
    QRadioButton* ballCountOptions[6];  // [1]..[5]: one per ball count, [0] unused
    QCheckBox* ballSoundsCheck;         // "Sound fx On/Off"
    QListWidget* soundList;
    std::array<zv::PictureArea*, 5> setSoundButtons;  // "Set Ball1".."Set Ball5" under "Sound"
    QListWidget* pictureList;
    std::array<zv::PictureArea*, 5> setPictureButtons;  // "Set Ball1".."Set Ball5" under "Picture"

    // The switch's two looks.
    static QImage onPicture();
    static QImage offPicture();

    void onBounceToggled();
    void onSwarmToggled();
    void onSpiralsToggled();
    void onLeaderToggled();
    void onTribeToggled();
    void onLoyaltyToggled();
    void onBallSoundsToggled();
    // The number of balls: shown at once while the balls are on, else when they are switched on.
    void onBallCountChosen(int count);
    void onSwitchClicked();
    void onRandomizeClicked();
    // Ball 1 to 5 takes the sound or picture chosen in its list; with none chosen nothing happens.
    void onSetSoundClicked(int ball);
    void onSetPictureClicked(int ball);
    void onSpeedXChanged();
    void onSpeedYChanged();
    void onUpLeftSpeedChanged();
    void onDownRightSpeedChanged();
    void onRefreshRateChanged();
    void onSwarmSpeedChanged();

protected:
    void onLoad() override;

private:
    void showSwitch(bool on);
};

MagicBallWindow& magicBallWindow();
