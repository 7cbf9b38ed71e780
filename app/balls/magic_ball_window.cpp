#include "balls/magic_ball_window.h"

#include <QLabel>
#include <QStyle>

#include "balls/magic_balls.h"
#include "platform/built_in_layout.h"
#include "platform/guard.h"

namespace {
constexpr const char* kName = "MagicBallWindow";

using zv::twips;

void caption(QWidget* parent, const char* text, QRect place) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
}
}  // namespace

MagicBallWindow& magicBallWindow() { return zv::form<MagicBallWindow>(); }

MagicBallWindow::MagicBallWindow() : zv::Form(kName, nullptr, Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle("Magic Ball");
    setFixedSize(8415 / 15, 3750 / 15);
    bounceCheck = new QCheckBox(this);
    bounceCheck->setGeometry(twips(45, 150, 210, 210));
    caption(this, "BOUNCE", twips(300, 120, 1200, 270));
    swarmCheck = new QCheckBox(this);
    swarmCheck->setGeometry(twips(45, 2445, 210, 210));
    caption(this, "MOOSHOO", twips(300, 2415, 1200, 270));
    ballSoundsCheck = new QCheckBox(this);
    ballSoundsCheck->setGeometry(twips(6165, 1050, 210, 210));
    caption(this, "Sound fx On/Off", twips(6420, 1020, 1900, 270));
    caption(this, "Number of Balls", twips(6270, 150, 1900, 270));
    const int lefts[6] = {0, 6270, 6705, 7080, 7485, 7830};
    ballCountOptions[0] = nullptr;
    // The choices stand closer together than a button and its caption need, so each number stands
    // under its button.
    const int box = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) + 2;
    for (int i = 1; i <= 5; ++i) {
        ballCountOptions[i] = new QRadioButton(this);
        const QRect place = twips(lefts[i], 435, 0, 0);
        ballCountOptions[i]->setGeometry(place.x(), place.y(), box, box);
        auto* number = new QLabel(QString::number(i), this);
        number->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        number->setGeometry(ballCountOptions[i]->x(), ballCountOptions[i]->geometry().bottom() + 1, box, 16);
        connect(ballCountOptions[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) zv::guarded(kName, "onBallCountChosen", [this, i] { onBallCountChosen(i); });
        });
    }
    connect(bounceCheck, &QCheckBox::toggled, this, zv::guardedSlot(kName, "onBounceToggled", [this] { onBounceToggled(); }));
    connect(swarmCheck, &QCheckBox::toggled, this, zv::guardedSlot(kName, "onSwarmToggled", [this] { onSwarmToggled(); }));
    connect(ballSoundsCheck, &QCheckBox::toggled, this, zv::guardedSlot(kName, "onBallSoundsToggled", [this] { onBallSoundsToggled(); }));
}

void MagicBallWindow::onLoad() {
    auto& balls = zv::magicBalls();
    zv::quietly([&] { ballSoundsCheck->setChecked(balls.soundsOn); });
    zv::quietly([&] { bounceCheck->setChecked(balls.bounce); });
    zv::quietly([&] { swarmCheck->setChecked(balls.swarm); });
    zv::quietly([&] {
        if (balls.count >= 1 && balls.count <= 5) ballCountOptions[balls.count]->setChecked(true);
    });
}

void MagicBallWindow::onBounceToggled() {
    auto& balls = zv::magicBalls();
    if (!bounceCheck->isChecked()) {
        balls.bounce = false;
        return;
    }
    balls.bounce = true;
    swarmCheck->setChecked(false);
}

void MagicBallWindow::onSwarmToggled() {
    auto& balls = zv::magicBalls();
    if (!swarmCheck->isChecked()) {
        balls.swarm = false;
        return;
    }
    balls.swarm = true;
    bounceCheck->setChecked(false);
}

void MagicBallWindow::onBallSoundsToggled() { zv::magicBalls().soundsOn = ballSoundsCheck->isChecked(); }

void MagicBallWindow::onBallCountChosen(int count) {
    auto& balls = zv::magicBalls();
    if (balls.on) balls.count = count;
}
