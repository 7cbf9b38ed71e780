/*
 * Drives the main window's ball buttons from timers: a tick reads a ball's place from its button
 * and its heading from the shared MagicBalls state, lets the motion functions work on that copy,
 * then writes both back. The swarm differs, as its places live in the swarm records and are only
 * copied out to the buttons. One ProgramBalls object holds the timers and the replaceable random,
 * clock and sound functions. Balls count from 1 in calls and from 0 in the arrays.
 */
#include "balls/ball_stage.h"

#include <QRandomGenerator>
#include <array>
#include <memory>

#include "balls/magic_balls.h"
#include "controls/picture_button.h"
#include "platform/form.h"
#include "platform/timer.h"
#include "speech/sound_channels.h"

namespace zv {

namespace {

constexpr const char* kOwner = "MainWindow";
constexpr int kFirstBallChannel = 2;  // ball b plays on channel b + 2

double programRandom() { return QRandomGenerator::global()->generateDouble(); }

// Keeps the low 32 bits, so the count starts over after 4294967296 ms, about 49.7 days; only an
// unsigned difference of two readings stays right across that point.
uint32_t ballClockMs() { return static_cast<uint32_t>(steadyMs()); }

void programBounceSound(int ball, const std::string& name) {
    SoundChannels& channels = soundChannels();
    channels.loadBallSound(ball, name);
    channels.play(ball + kFirstBallChannel);
}

PictureButton* button(int ball) { return mainWindowBallButton(ball); }

// Builds a fresh copy for one step. The button is the record of a bouncing or spiralling ball's
// place, so whatever moves the button also moves the point the next step starts from. With no
// button the place is 0, 0 and the size the default 46 by 46.
balls::Ball ballOf(int ball) {
    balls::Ball b;
    if (PictureButton* control = button(ball)) {
        b.left = static_cast<float>(control->hostLeft());
        b.top = static_cast<float>(control->hostTop());
        b.width = static_cast<float>(control->hostWidth());
        b.height = static_cast<float>(control->hostHeight());
    }
    const balls::Heading& h = magicBalls().headings[ball - 1];
    b.rising = h.rising;
    b.leftward = h.leftward;
    return b;
}

void keepHeading(int ball, const balls::Ball& b) { magicBalls().headings[ball - 1] = {b.rising, b.leftward}; }

// One move a step, painted at once: the window then paints each ball's small patch by itself.
// Left to the next paint, the patches of five balls spread over the picture make one large
// complex region, which the raster painter fills on its thread pool, waking every pool thread
// sixty times a second.
void placeBall(int ball, float left, float top) {
    PictureButton* control = button(ball);
    if (!control) return;
    // A hidden button, or a move that ends on the same widget position, needs no immediate paint.
    const QPoint was = control->pos();
    control->placeAt(left, top, control->hostWidth(), control->hostHeight());
    if (control->isVisible() && control->pos() != was) control->repaint();
}

// Answers the heartbeat's questions about the balls from the shared state and the timers, and
// starts their spirals. The timers are made switched off; their handlers call the free tick
// functions, which tests can call as well.
class ProgramBalls final : public BallSpirals {
public:
    ProgramBalls() {
        bounceTimer.setTickHandler([] { onBounceTick(); });
        swarmTimer.setTickHandler([] { onSwarmTick(); });
        for (int i = 0; i < kBallCount; ++i) {
            // The spiral timers stay at this interval; the Refresh Rate reaches only the bounce
            // timer.
            spiralTimers[i] = std::make_unique<Timer>(nullptr, kOwner, "onSpiralTick", kPlatformTimerMs, false);
            spiralTimers[i]->setTickHandler([i] { onSpiralTick(i + 1); });
        }
    }

    bool randomSpiralsOn() override { return magicBalls().on && magicBalls().randomSpirals; }
    int ballCount() override { return magicBalls().count; }
    // Asks the timer and not the chosen mode, so a swarm that is chosen but not running does not
    // count.
    bool swarming() override { return swarmTimer.enabled(); }
    bool spiralling(int ball) override { return spiralTimers[ball - 1]->enabled(); }
    QPointF ballPlace(int ball) override {
        const PictureButton* control = button(ball);
        return control ? QPointF(control->hostLeft(), control->hostTop()) : QPointF();
    }
    void startSpiral(int ball) override {
        balls::Spiral& spiral = magicBalls().spirals[ball - 1];
        balls::Ball b = ballOf(ball);
        // b goes in by reference and is moved before applySpiralStep runs, which therefore sees
        // the new place and heading.
        applySpiralStep(ball, b, balls::startSpiral(spiral, b, ball, ballField()));
        spiral.running = true;
        spiralTimers[ball - 1]->setEnabled(true);
    }

    void applySpiralStep(int ball, const balls::Ball& b, const balls::SpiralStep& step) {
        // The heading is kept even when the ball is not moved, so that the bounce takes over in
        // the direction the spiral gave it.
        keepHeading(ball, b);
        if (!step.leftField) placeBall(ball, b.left, b.top);
        if (step.ended) spiralTimers[ball - 1]->setEnabled(false);
        // The lead ball's spiral, run out of the picture, sets the bounce going whatever the mode.
        if (step.leftField && ball == 1) bounceTimer.setEnabled(true);
    }

    Timer bounceTimer{nullptr, kOwner, "onBounceTick", ballTimerCadence(1), false};
    Timer swarmTimer{nullptr, kOwner, "onSwarmTick", ballTimerCadence(1), false};
    std::array<std::unique_ptr<Timer>, kBallCount> spiralTimers;
    std::function<double()> random = programRandom;
    std::function<uint32_t()> nowMs = ballClockMs;
    std::function<void(int, const std::string&)> playSound = programBounceSound;
};

ProgramBalls& program() {
    // Never destroyed: its timers must not outlive the application object at exit.
    static ProgramBalls* balls = new ProgramBalls;
    return *balls;
}

}  // namespace

BallSpirals& programBallSpirals() { return program(); }

bool bounceRunning() { return program().bounceTimer.enabled(); }
void setBounceRunning(bool on) { program().bounceTimer.setEnabled(on); }
void setBounceInterval(int ms) {
    // The state keeps the number asked for while the timer gets the floored one: 5 is stored as 5
    // and runs at 16, 40 is stored and runs as 40.
    magicBalls().bounceIntervalMs = ms;
    program().bounceTimer.setInterval(ballTimerCadence(ms));
}
bool swarmRunning() { return program().swarmTimer.enabled(); }
void setSwarmRunning(bool on) { program().swarmTimer.setEnabled(on); }
bool spiralRunning(int ball) { return program().spiralling(ball); }

balls::Field ballField() {
    const std::optional<QRect> place = mainWindowScenePicturePlace();
    if (!place) return {};
    const QRect r = *place;
    return {static_cast<float>(r.x()), static_cast<float>(r.y()), static_cast<float>(r.width()),
            static_cast<float>(r.height())};
}

void startBallSwarm() {
    const QSize size = mainWindowSize();
    const float width = static_cast<float>(size.width());
    const float height = static_cast<float>(size.height());
    balls::startSwarm(magicBalls().swarmMembers, ballField(), width, height, program().random);
    setSwarmRunning(true);
}

void showBall(int ball, bool shown) {
    if (PictureButton* control = button(ball)) control->setVisible(shown);
}

bool ballShown(int ball) {
    const PictureButton* control = button(ball);
    // Asks for the button's own setting relative to its parent, so a ball set to show counts as
    // shown even while the main window itself is hidden.
    return control && control->isVisibleTo(control->parentWidget());
}

void placeBallAtRandom(int ball) {
    const balls::Field f = ballField();
    // With the picture's left at 100 and its width 400, a draw of 0.5 gives 100 + 0.5 x 401 =
    // 300.5. Left is drawn before top, and both are drawn even without a button, so a scripted
    // random function is used up evenly.
    const float left = f.left + static_cast<float>(program().random() * (f.width + 1.0));
    if (PictureButton* control = button(ball)) control->setHostLeft(left);
    const float top = f.top + static_cast<float>(program().random() * (f.height + 1.0));
    if (PictureButton* control = button(ball)) control->setHostTop(top);
}

void placeLeadBallsAtRandomInWindow() {
    const QSize size = mainWindowSize();
    const double width = size.width(), height = size.height();
    balls::SwarmMembers& swarm = magicBalls().swarmMembers;
    // All three x values are drawn before the y values. Only the swarm records change; the buttons
    // follow at the next swarm step.
    for (int i = 0; i < 3; ++i) swarm[i].x = balls::Fixed4::of(program().random() * width);
    for (int i = 0; i < 3; ++i) swarm[i].y = balls::Fixed4::of(program().random() * height);
}

void onBounceTick() {
    MagicBalls& state = magicBalls();
    const balls::BounceSpeeds speeds{state.speedX, state.speedY, state.extraUpLeft, state.extraDownRight};
    const balls::Field field = ballField();
    for (int ball = 1; ball <= kBallCount; ++ball) {
        // Ball 1 moves whatever the count; a later ball moves when the count reaches its number,
        // so a count of 3 moves balls 1, 2 and 3.
        if (ball > 1 && state.count <= ball - 1) continue;
        // A spiralling ball is moved by its own timer; bouncing it too would pull it off its
        // circle.
        if (state.spirals[ball - 1].running) continue;
        balls::Ball b = ballOf(ball);
        // Runs once per edge, so a ball that meets the bottom and the right edge in one step asks
        // for its sound twice.
        balls::bounceBall(b, speeds, field, [&] {
            const std::string& name = state.soundNames[ball - 1];
            if (state.soundsOn && !name.empty()) program().playSound(ball, name);
        });
        keepHeading(ball, b);
        placeBall(ball, b.left, b.top);
    }
}

void onSwarmTick() {
    MagicBalls& state = magicBalls();
    if (!state.swarmPacer.due(program().nowMs())) return;
    const balls::SwarmOptions options{state.retargetChance, state.swarmFollowLeader, state.tribeOn,
                                      state.loyaltyOn};
    balls::swarmStep(state.swarmMembers, options, ballField(), program().random);
    // Moves all five, hidden ones included, whatever the count. Headings are left alone, so a
    // later bounce goes on from the swarm's last places in the old directions.
    for (int ball = 1; ball <= kBallCount; ++ball) {
        const balls::SwarmMember& s = state.swarmMembers[ball - 1];
        placeBall(ball, static_cast<float>(s.x.value()), static_cast<float>(s.y.value()));
    }
}

void onSpiralTick(int ball) {
    MagicBalls& state = magicBalls();
    balls::Ball b = ballOf(ball);
    // speedX sets both the turn per tick and the length of the spiral, so a change of the bounce
    // speed also reaches a spiral under way.
    const balls::SpiralStep step = balls::spiralTick(state.spirals[ball - 1], b, ball, state.speedX, ballField());
    program().applySpiralStep(ball, b, step);
}

// The function handed in is kept until it is replaced or reset, so whatever it refers to must live
// that long. The same holds for the clock and the sound.
void setBallRandom(std::function<double()> random) { program().random = std::move(random); }
void setBallClock(std::function<uint32_t()> nowMs) { program().nowMs = std::move(nowMs); }
void setBallSound(std::function<void(int, const std::string&)> play) { program().playSound = std::move(play); }

void resetBallStageForTests() {
    ProgramBalls& p = program();
    p.bounceTimer.setEnabled(false);
    // Only the bounce timer's interval can have been changed, so it alone is put back. The shared
    // MagicBalls state is not reset here.
    p.bounceTimer.setInterval(ballTimerCadence(1));
    p.swarmTimer.setEnabled(false);
    for (auto& t : p.spiralTimers) t->setEnabled(false);
    p.random = programRandom;
    p.nowMs = ballClockMs;
    p.playSound = programBounceSound;
}

}  // namespace zv
