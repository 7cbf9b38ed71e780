/*
 * Lets the user choose how the balls move, how many show and what they sound and look like. Most
 * controls write their choice into the shared MagicBalls state, which the ball stage reads at its
 * next tick, while the switch and the two mode boxes also start and stop the stage's timers.
 * onLoad fills the controls from that state once the signals are connected, so a control it
 * changes runs its handler like a user's click. Bounce and swarm exclude each other, each handler
 * unticking the other box.
 */
#include "balls/magic_ball_window.h"

#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <cmath>

#include "balls/ball_stage.h"
#include "balls/magic_balls.h"
#include "controls/picture_button.h"
#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "platform/list_choice.h"
#include "platform/imaging.h"
#include "platform/messagebox.h"
#include "platform/picked_file.h"
#include "platform/qttext.h"
#include "program/data_files.h"

namespace {
constexpr const char* kMagicBallWindowName = "MagicBallWindow";
constexpr int kBalls = zv::kBallCount;
constexpr double kSwarmChancePerStep = 1000;  // the "Speed" slider counts thousandths
// The chance that belongs to the slider's lowest position, 1 / 1000.
constexpr double kLeastSwarmChance = 0.001;

using zv::layoutRect;

void caption(QWidget* parent, const char* text, QRect place) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
}

// The caption is a separate label beside the box, so a click on the words does not tick it.
QCheckBox* checkWithCaption(QWidget* parent, const char* text, int left, int top, int captionWidth) {
    auto* box = new QCheckBox(parent);
    box->setGeometry(layoutRect(left, top, 210, 210));
    caption(parent, text, layoutRect(left + 255, top - 30, captionWidth, 270));
    return box;
}

// A slider in layout units with its caption to the right, where the picture's labels would stand.
zv::Slider* sliderWithCaption(QWidget* parent, const char* text, int left, int top, int max) {
    auto* s = new zv::Slider(parent);
    s->readProperties({{"Min", 1}, {"Max", max}, {"Value", 1}, {"Orientation", 0}});
    s->placeAt(left, top, 1755, 270);
    caption(parent, text, layoutRect(left + 1800, top, 1650, 270));
    return s;
}

QImage switchPicture(const char* text, QColor background) {
    // Matches the switch's area, 495 by 345 layout units, at the 15 units a pixel the window's own
    // size is worked out with.
    QImage picture(33, 23, QImage::Format_RGB32);
    picture.fill(background);
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(11);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, text);
    return picture;
}

void showBalls(int first, int last, bool shown) {
    // Does nothing when first is greater than last, which showCountedBalls relies on when the
    // count is five.
    for (int ball = first; ball <= last; ++ball) zv::showBall(ball, shown);
}

// Balls 1 to the count chosen show, the others hide.
void showCountedBalls() {
    const int count = zv::magicBalls().count;
    showBalls(1, count, true);
    // A count of 3 hides balls 4 and 5, a count of 5 asks for 6 to 5 and hides none. The max keeps
    // a negative count from starting below ball 1.
    showBalls(std::max(count, 0) + 1, kBalls, false);
}

void placeEveryBallAtRandom() {
    // Takes in the hidden balls, so one that is shown later already has a place of its own.
    for (int ball = 1; ball <= kBalls; ++ball) zv::placeBallAtRandom(ball);
}

// Sets the check box; its handler runs only when that changes it.
void tick(QCheckBox* box, bool on) { box->setChecked(on); }
}  // namespace

MagicBallWindow& magicBallWindow() { return zv::form<MagicBallWindow>(); }

QImage MagicBallWindow::onPicture() { return switchPicture("ON", QColor(255, 0, 255)); }
QImage MagicBallWindow::offPicture() { return switchPicture("OFF", QColor(0, 0, 255)); }

MagicBallWindow::MagicBallWindow()
    : zv::Form(kMagicBallWindowName, nullptr, Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle("Magic Ball");
    setFixedSize(8415 / 15, 3750 / 15);
    bounceCheck = checkWithCaption(this, "BOUNCE", 45, 150, 1200);
    spiralsCheck = checkWithCaption(this, "Spiral", 1710, 150, 1200);
    speedXSlider = sliderWithCaption(this, "XSPEED", 60, 495, 50);
    speedYSlider = sliderWithCaption(this, "YSPEED", 60, 900, 50);
    upLeftSpeedSlider = sliderWithCaption(this, "XYInterloper", 60, 1305, 50);
    downRightSpeedSlider = sliderWithCaption(this, "YXInterloper", 60, 1695, 50);
    refreshRateSlider = sliderWithCaption(this, "Refresh Rate", 60, 2025, 1000);
    swarmCheck = checkWithCaption(this, "MOOSHOO", 45, 2445, 1200);
    swarmSpeedSlider = sliderWithCaption(this, "Speed", 105, 2850, 99);
    leaderCheck = checkWithCaption(this, "Leader", 60, 3300, 780);
    tribeCheck = checkWithCaption(this, "Tribe", 1125, 3300, 570);
    loyaltyCheck = checkWithCaption(this, "Loyalty", 1950, 3300, 1200);

    onOffSwitch = new zv::PictureArea(this);
    onOffSwitch->setGeometry(layoutRect(4845, 315, 495, 345));
    onOffSwitch->setCursor(Qt::PointingHandCursor);
    // Only a first picture; onLoad paints the real state.
    showSwitch(false);
    randomizeButton = zv::raisedButton(this, "Randomize", layoutRect(4335, 870, 1635, 465));

    ballSoundsCheck = checkWithCaption(this, "Sound fx On/Off", 6165, 1050, 1900);
    caption(this, "Number of Balls", layoutRect(6270, 150, 1900, 270));
    const int lefts[6] = {0, 6270, 6705, 7080, 7485, 7830};
    // Slot 0 is never a choice; the index is the number of balls.
    ballCountOptions[0] = nullptr;
    // The choices stand closer together than a button and its caption need, so each number stands
    // under its button.
    const int box = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) + 2;
    for (int i = 1; i <= 5; ++i) {
        ballCountOptions[i] = new QRadioButton(this);
        // Only the position comes from the layout; the size follows the style's own indicator, so
        // the button is not cut off under another style.
        const QRect place = layoutRect(lefts[i], 435, 0, 0);
        ballCountOptions[i]->setGeometry(place.x(), place.y(), box, box);
        auto* number = new QLabel(QString::number(i), this);
        number->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        number->setGeometry(ballCountOptions[i]->x(), ballCountOptions[i]->geometry().bottom() + 1, box, 16);
        connect(ballCountOptions[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // Choosing a number toggles the old button off and the new one on; without this test
            // the old number would be stored as well.
            if (on) zv::guarded(kMagicBallWindowName, "onBallCountChosen", [this, i] { onBallCountChosen(i); });
        });
    }

    caption(this, "Sound", layoutRect(3585, 1710, 1000, 270));
    soundList = new QListWidget(this);
    soundList->setGeometry(layoutRect(3585, 1995, 1110, 1620));
    caption(this, "Picture", layoutRect(5700, 1680, 1000, 270));
    pictureList = new QListWidget(this);
    pictureList->setGeometry(layoutRect(5700, 1965, 1110, 1620));
    const int soundLefts[5] = {4665, 4710, 4695, 4680, 4695}, soundTops[5] = {1905, 2265, 2595, 2955, 3315};
    const int pictureLefts[5] = {6825, 6825, 6810, 6825, 6795}, pictureTops[5] = {1920, 2280, 2625, 2985, 3330};
    for (int i = 0; i < kBalls; ++i) {
        const QString text = QString("Set Ball%1").arg(i + 1);
        setSoundButtons[i] = zv::raisedButton(this, text, layoutRect(soundLefts[i], soundTops[i], 975, 345));
        setPictureButtons[i] = zv::raisedButton(this, text, layoutRect(pictureLefts[i], pictureTops[i], 975, 345));
        // The arrays count from 0 and the handlers from 1. The index is captured by value because
        // the click comes long after the loop has ended.
        setSoundButtons[i]->onClicked = zv::guardedSlot(kMagicBallWindowName, "onSetSoundClicked", [this, i] { onSetSoundClicked(i + 1); });
        setPictureButtons[i]->onClicked =
            zv::guardedSlot(kMagicBallWindowName, "onSetPictureClicked", [this, i] { onSetPictureClicked(i + 1); });
    }

    // Connects a box to a member function and passes the handler's name as text along with it,
    // since a member pointer carries no name. The two must be kept alike by hand when a handler is
    // renamed. The lambda itself may go out of scope, because the connection holds copies of what
    // it needs.
    const auto toggled = [this](QCheckBox* box, const char* handler, void (MagicBallWindow::*fn)()) {
        connect(box, &QCheckBox::toggled, this, zv::guardedSlot(kMagicBallWindowName, handler, [this, fn] { (this->*fn)(); }));
    };
    toggled(bounceCheck, "onBounceToggled", &MagicBallWindow::onBounceToggled);
    toggled(swarmCheck, "onSwarmToggled", &MagicBallWindow::onSwarmToggled);
    toggled(spiralsCheck, "onSpiralsToggled", &MagicBallWindow::onSpiralsToggled);
    toggled(leaderCheck, "onLeaderToggled", &MagicBallWindow::onLeaderToggled);
    toggled(tribeCheck, "onTribeToggled", &MagicBallWindow::onTribeToggled);
    toggled(loyaltyCheck, "onLoyaltyToggled", &MagicBallWindow::onLoyaltyToggled);
    toggled(ballSoundsCheck, "onBallSoundsToggled", &MagicBallWindow::onBallSoundsToggled);
    const auto changed = [this](zv::Slider* slider, const char* handler, void (MagicBallWindow::*fn)()) {
        connect(slider, &zv::Slider::valueChanged, this, zv::guardedSlot(kMagicBallWindowName, handler, [this, fn] { (this->*fn)(); }));
    };
    changed(speedXSlider, "onSpeedXChanged", &MagicBallWindow::onSpeedXChanged);
    changed(speedYSlider, "onSpeedYChanged", &MagicBallWindow::onSpeedYChanged);
    changed(upLeftSpeedSlider, "onUpLeftSpeedChanged", &MagicBallWindow::onUpLeftSpeedChanged);
    changed(downRightSpeedSlider, "onDownRightSpeedChanged", &MagicBallWindow::onDownRightSpeedChanged);
    changed(refreshRateSlider, "onRefreshRateChanged", &MagicBallWindow::onRefreshRateChanged);
    changed(swarmSpeedSlider, "onSwarmSpeedChanged", &MagicBallWindow::onSwarmSpeedChanged);
    onOffSwitch->onClicked = zv::guardedSlot(kMagicBallWindowName, "onSwitchClicked", [this] { onSwitchClicked(); });
    randomizeButton->onClicked = zv::guardedSlot(kMagicBallWindowName, "onRandomizeClicked", [this] { onRandomizeClicked(); });
}

void MagicBallWindow::showSwitch(bool on) { onOffSwitch->setPixmap(QPixmap::fromImage(on ? onPicture() : offPicture())); }

void MagicBallWindow::onLoad() {
    auto& balls = zv::magicBalls();
    zv::quietly([&] {
        // The slider starts at 1 and cannot show 0, so a chance of 0 is raised in the state before
        // the slider is set from it further down.
        if (balls.retargetChance == 0) balls.retargetChance = kLeastSwarmChance;
    });
    zv::quietly([&] {
        speedXSlider->setValue(balls.speedX);
        speedYSlider->setValue(balls.speedY);
        refreshRateSlider->setValue(balls.bounceIntervalMs);
    });
    zv::quietly([&] {
        // These sliders also start at 1, so a stored 0 becomes 1 in the state too and the window
        // and the motion agree.
        if (balls.extraUpLeft == 0) balls.extraUpLeft = 1;
        if (balls.extraDownRight == 0) balls.extraDownRight = 1;
        upLeftSpeedSlider->setValue(balls.extraUpLeft);
        downRightSpeedSlider->setValue(balls.extraDownRight);
    });
    // Rounded and not cut, so the nearest position is shown: a chance of 0.0248 gives 24.8 and so
    // 25, where cutting would give 24.
    zv::quietly([&] { swarmSpeedSlider->setValue(static_cast<int>(std::nearbyint(kSwarmChancePerStep * balls.retargetChance))); });
    // Paints the switch only; it neither starts nor stops the balls.
    zv::quietly([&] { showSwitch(balls.on); });
    zv::quietly([&] { tick(leaderCheck, balls.swarmFollowLeader); });
    zv::quietly([&] { tick(tribeCheck, balls.tribeOn); });
    zv::quietly([&] { tick(loyaltyCheck, balls.loyaltyOn); });
    zv::quietly([&] { tick(spiralsCheck, balls.randomSpirals); });
    zv::quietly([&] { tick(ballSoundsCheck, balls.soundsOn); });
    // In a window just made, a box ticked here runs its handler, which with the balls on also
    // starts that mode's timer. The order decides when both flags are set: the swarm comes second
    // and unticks bounce, so MOOSHOO wins.
    zv::quietly([&] { tick(bounceCheck, balls.bounce); });
    zv::quietly([&] { tick(swarmCheck, balls.swarm); });
    zv::quietly([&] {
        // Guards the index as well: 0 would reach the empty slot and 6 would run past the array.
        // Such a count leaves every number unchosen.
        if (balls.count >= 1 && balls.count <= 5) ballCountOptions[balls.count]->setChecked(true);
    });
    zv::quietly([&] {
        // Emptied first, so loading the window again does not list the names twice; the sound list
        // is treated the same way.
        pictureList->clear();
        for (const std::string& name : zv::listedNames("Images\\MagicBall", ".bmp")) pictureList->addItem(zv::toQt(name));
    });
    zv::quietly([&] {
        soundList->clear();
        for (const std::string& name : zv::listedNames("Sounds\\MagicBall", ".wav")) soundList->addItem(zv::toQt(name));
    });
}

void MagicBallWindow::onBounceToggled() {
    auto& balls = zv::magicBalls();
    // Unticking only clears the flag. The timers are left as they are, so changing modes is the
    // work of the box that gets ticked.
    if (!bounceCheck->isChecked()) {
        balls.bounce = false;
        return;
    }
    balls.bounce = true;
    // With the balls off the choice is only remembered; onSwitchClicked starts the timer later by
    // looking at the box.
    if (balls.on) {
        zv::setSwarmRunning(false);
        zv::setBounceRunning(true);
    }
    // Runs onSwarmToggled if the box was ticked; that call clears the swarm flag and returns
    // early, so it does not untick this box in turn.
    swarmCheck->setChecked(false);
}

void MagicBallWindow::onSwarmToggled() {
    auto& balls = zv::magicBalls();
    if (!swarmCheck->isChecked()) {
        balls.swarm = false;
        return;
    }
    balls.swarm = true;
    if (balls.on) {
        // The bounce stops first, as both timers move the same buttons and would pull them two
        // ways.
        zv::setBounceRunning(false);
        zv::startBallSwarm();
        // Shows ball 1 whatever the count; the other balls stay as they were.
        zv::showBall(1, true);
    }
    bounceCheck->setChecked(false);
}

void MagicBallWindow::onSpiralsToggled() { zv::magicBalls().randomSpirals = spiralsCheck->isChecked(); }

void MagicBallWindow::onLeaderToggled() {
    auto& balls = zv::magicBalls();
    balls.swarmFollowLeader = leaderCheck->isChecked();
    // Switching the leader off leaves the goals already set; nothing is put back.
    if (!balls.swarmFollowLeader) return;
    const zv::balls::SwarmMember& leader = balls.swarmMembers[0];
    // Records 1 and 2 are balls 2 and 3. They get the place where ball 1 is now, in whole pixels,
    // as their goal; this is one snapshot and does not follow the leader by itself.
    for (int i = 1; i <= 2; ++i) {
        balls.swarmMembers[i].goalX = zv::balls::wholePixel(leader.x.value());
        balls.swarmMembers[i].goalY = zv::balls::wholePixel(leader.y.value());
    }
}

void MagicBallWindow::onTribeToggled() { zv::magicBalls().tribeOn = tribeCheck->isChecked(); }
void MagicBallWindow::onLoyaltyToggled() { zv::magicBalls().loyaltyOn = loyaltyCheck->isChecked(); }
void MagicBallWindow::onBallSoundsToggled() { zv::magicBalls().soundsOn = ballSoundsCheck->isChecked(); }

// The count chosen is the count that runs: while the balls are off it waits for the switch.
void MagicBallWindow::onBallCountChosen(int count) {
    auto& balls = zv::magicBalls();
    // Stored before the test for running balls, so the switch finds it later. While the bounce
    // runs its next tick reads the new count, and the balls are shown or hidden at once below.
    balls.count = count;
    if (!balls.on) return;
    showCountedBalls();
}


void MagicBallWindow::onSwitchClicked() {
    auto& balls = zv::magicBalls();
    if (balls.on) {
        showSwitch(false);
        balls.on = false;
        zv::setSwarmRunning(false);
        zv::setBounceRunning(false);
        // Hides all five and not just the counted ones. The count, the mode and the boxes stay, so
        // the next click starts with the same choices.
        showBalls(1, kBalls, false);
        return;
    }
    // Refused before anything is changed, so the switch still reads OFF and the state still says
    // the balls are off.
    if (!bounceCheck->isChecked() && !swarmCheck->isChecked()) {
        zv::showMessage("Please select Bounce or Mooshoo");
        return;
    }
    showSwitch(true);
    balls.on = true;
    if (bounceCheck->isChecked()) {
        zv::setBounceRunning(true);
        zv::setSwarmRunning(false);
        showCountedBalls();
        // Gives each ball a new place at every start, so a bounce does not go on from where the
        // balls were when they were switched off.
        placeEveryBallAtRandom();
        return;
    }
    // The places must be drawn before the swarm starts, because startBallSwarm works on these same
    // records.
    zv::placeLeadBallsAtRandomInWindow();
    zv::startBallSwarm();
    zv::setBounceRunning(false);
    // The swarm moves all five; the user sees as many as the count chosen shows.
    showCountedBalls();
}

void MagicBallWindow::onRandomizeClicked() {
    // Serves both modes: the bounce goes on from the buttons' places, the swarm from its records.
    // While the swarm runs, its next step overwrites the button places drawn here.
    placeEveryBallAtRandom();
    zv::placeLeadBallsAtRandomInWindow();
}

void MagicBallWindow::onSetSoundClicked(int ball) {
    const QListWidgetItem* chosen = zv::chosenItem(soundList);
    if (!chosen) return;
    const std::string name = zv::fromQt(chosen->text());
    // A sound that cannot be played leaves the ball the sound it had.
    if (!zv::pickedFileUsable(zv::dataPath("Sounds\\MagicBall\\" + name + ".wav"), zv::PickedFileKind::Sound,
                              "The ball keeps the sound it had."))
        return;
    // Stores the bare name without folder or ending; nothing is played now. The stage reads the
    // name at the ball's next bounce, provided the sounds are switched on.
    zv::magicBalls().soundNames[ball - 1] = name;
}

void MagicBallWindow::onSetPictureClicked(int ball) {
    const QListWidgetItem* chosen = zv::chosenItem(pictureList);
    if (!chosen) return;
    const std::string path = zv::dataPath("Images\\MagicBall\\" + zv::fromQt(chosen->text()) + ".bmp");
    // A file that is no picture leaves the ball as it was.
    if (!zv::pickedFileUsable(path, zv::PickedFileKind::Picture, "The ball keeps the picture it had.")) return;
    const QImage picture = zv::wholePicture(path);
    // A second test after the file check: if the reading itself gives no picture, the ball keeps
    // the one it has.
    if (picture.isNull()) return;
    // The picture goes straight to the button, unlike the sound, whose name is kept in the shared
    // state. With no main window loaded there is no button and the choice has no effect.
    if (zv::PictureButton* button = zv::mainWindowBallButton(ball)) button->setPicture(picture);
}

// The slider ends at 50, so the value fits 16 bits. It also sets how fast the spirals turn and how
// soon they end.
void MagicBallWindow::onSpeedXChanged() { zv::magicBalls().speedX = static_cast<int16_t>(speedXSlider->value()); }
void MagicBallWindow::onSpeedYChanged() { zv::magicBalls().speedY = static_cast<int16_t>(speedYSlider->value()); }
void MagicBallWindow::onUpLeftSpeedChanged() { zv::magicBalls().extraUpLeft = upLeftSpeedSlider->value(); }
void MagicBallWindow::onDownRightSpeedChanged() { zv::magicBalls().extraDownRight = downRightSpeedSlider->value(); }
// The value is in milliseconds and is floored by the stage: positions 1 to 16 all run at 16 ms,
// and 1000 is one step a second.
void MagicBallWindow::onRefreshRateChanged() { zv::setBounceInterval(refreshRateSlider->value()); }
void MagicBallWindow::onSwarmSpeedChanged() {
    // The divisor is a double, so the fraction is kept: position 25 gives 0.025, where
    // whole-number division would give 0.
    zv::magicBalls().retargetChance = swarmSpeedSlider->value() / kSwarmChancePerStep;
}
