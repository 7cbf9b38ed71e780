// The Magic Ball window over the main window's balls, on Qt's offscreen platform: switching on and
// off in each mode, the count, the boxes, the sliders, the lists, and a ball's picture and sound;
// and the ball timers' ticks as the program runs them.
#include <gtest/gtest.h>

#include <QImage>
#include <deque>
#include <utility>
#include <vector>

#include "balls/ball_stage.h"
#include "balls/magic_ball_window.h"
#include "platform/sound.h"
#include "balls/magic_balls.h"
#include "shell/main_window.h"
#include "../windows_fixture.h"

namespace {

class MagicBallWindowTest : public zvtest::WindowsTest {
protected:
    // Numbers handed out front first as the balls' random draws; once they run out every draw is
    // 0.5. A test that fills this relies on the order in which the code draws.
    std::deque<double> draws;
    std::vector<std::pair<int, std::string>> sounds;  // (ball, name) of each bounce sound
    MainWindow* main = nullptr;

    void SetUp() override {
        WindowsTest::SetUp();
        // This hook and the sound hook capture the fixture, so they must not be called once it is
        // gone. Sounds are only recorded, which lets a test check the ball and the name without
        // playing anything.
        zv::setBallRandom([this] {
            if (draws.empty()) return 0.5;
            const double r = draws.front();
            draws.pop_front();
            return r;
        });
        zv::setBallSound([this](int ball, const std::string& name) { sounds.emplace_back(ball, name); });
        main = &mainWindow();
    }
    void TearDown() override {
        zv::resetBallStageForTests();
        WindowsTest::TearDown();
    }

    // The switch's picture is brought to one fixed pixel format so that comparing it with
    // onPicture and offPicture does not depend on the format the pixmap happens to have.
    static QImage look(const MagicBallWindow& w) {
        return w.onOffSwitch->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Balls are numbered from 1 here, as in ballShown and the window's handlers, while
    // ballButtons, headings, spirals, soundNames and swarmMembers count from 0.
    zv::PictureButton& ball(int n) { return *main->ballButtons[n - 1]; }
    std::vector<bool> shown() {
        std::vector<bool> v;
        for (int n = 1; n <= 5; ++n) v.push_back(zv::ballShown(n));
        return v;
    }
    // The window as the start-up leaves it: bounce chosen, sounds on, one ball.
    MagicBallWindow& startedWindow() {
        // Leaves the balls off, so the first onSwitchClicked after this switches them on.
        // ballCountOptions is indexed by the count itself.
        MagicBallWindow& w = magicBallWindow();
        w.bounceCheck->setChecked(true);
        w.ballSoundsCheck->setChecked(true);
        zv::magicBalls().count = 1;
        w.ballCountOptions[1]->setChecked(true);
        return w;
    }
    void writePicture(const std::string& relative, int width, int height) {
        QImage strip(width, height, QImage::Format_RGB32);
        strip.fill(Qt::darkBlue);
        std::filesystem::create_directories((dataRoot / relative).parent_path());
        // A failed assertion here returns only from this helper; the calling test is marked as
        // failed but runs on.
        ASSERT_TRUE(strip.save(QString::fromStdString((dataRoot / relative).string()), "BMP"));
    }
};

TEST_F(MagicBallWindowTest, ANewWindowSetsTheStartValuesOfTheSettingsItFindsUnset) {
    MagicBallWindow& w = magicBallWindow();
    const auto& balls = zv::magicBalls();
    EXPECT_DOUBLE_EQ(balls.retargetChance, 0.001);
    EXPECT_EQ(balls.extraUpLeft, 1);
    EXPECT_EQ(balls.extraDownRight, 1);
    EXPECT_FALSE(w.bounceCheck->isChecked());
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(w.ballCountOptions[i]->isChecked()) << i;
    EXPECT_EQ(look(w), MagicBallWindow::offPicture());
}

TEST_F(MagicBallWindowTest, ShowingTheWindowAgainRestoresEveryControlFromTheSettings) {
    MagicBallWindow& w = startedWindow();
    w.speedXSlider->setValue(7);
    w.downRightSpeedSlider->setValue(12);
    w.refreshRateSlider->setValue(40);
    w.swarmSpeedSlider->setValue(99);
    w.tribeCheck->setChecked(true);
    w.spiralsCheck->setChecked(true);
    // The swarm slider counts in thousandths, so 99 is a chance of 0.099, and the start value
    // 0.001 is its position 1. The refresh slider is the interval in milliseconds as it stands.
    EXPECT_DOUBLE_EQ(zv::magicBalls().retargetChance, 0.099);
    EXPECT_EQ(zv::magicBalls().bounceIntervalMs, 40);
    w.unload();
    QApplication::processEvents();
    // The window is fetched anew and w is not used after unload. What the controls show now must
    // have come from the settings in magicBalls, which outlive the window.
    MagicBallWindow& again = magicBallWindow();
    EXPECT_EQ(again.speedXSlider->value(), 7);
    EXPECT_EQ(again.downRightSpeedSlider->value(), 12);
    EXPECT_EQ(again.refreshRateSlider->value(), 40);
    EXPECT_EQ(again.swarmSpeedSlider->value(), 99);
    EXPECT_TRUE(again.tribeCheck->isChecked());
    EXPECT_TRUE(again.spiralsCheck->isChecked());
    EXPECT_TRUE(again.bounceCheck->isChecked());
    EXPECT_TRUE(again.ballSoundsCheck->isChecked());
    EXPECT_TRUE(again.ballCountOptions[1]->isChecked());
}

// No mode has been chosen in this window, so the click is refused before the on flag or either
// timer is touched.
TEST_F(MagicBallWindowTest, SwitchingOnWithNoModeAsksForOneAndChangesNothing) {
    MagicBallWindow& w = magicBallWindow();
    w.onSwitchClicked();
    EXPECT_TRUE(shownText("Please select Bounce or Mooshoo"));
    EXPECT_FALSE(zv::magicBalls().on);
    EXPECT_FALSE(zv::bounceRunning());
    EXPECT_FALSE(zv::swarmRunning());
}

TEST_F(MagicBallWindowTest, BounceShowsTheCountedBallsAndScattersAllFiveOverTheScenePicture) {
    MagicBallWindow& w = startedWindow();
    zv::magicBalls().on = true;
    w.ballCountOptions[3]->setChecked(true);
    // The flag goes back to off because onSwitchClicked toggles it: left on, the click below would
    // switch the balls off.
    zv::magicBalls().on = false;
    const zv::balls::Field f = zv::ballField();
    // Two draws a ball, left before top, for all five balls, although only three are shown.
    draws = {0, 0, 0.5, 0.5, 0.999, 0.999, 0.25, 0.75, 0.1, 0.9};
    w.onSwitchClicked();
    EXPECT_TRUE(zv::magicBalls().on);
    EXPECT_TRUE(zv::bounceRunning());
    EXPECT_FALSE(zv::swarmRunning());
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(look(w), MagicBallWindow::onPicture());
    const double r[5][2] = {{0, 0}, {0.5, 0.5}, {0.999, 0.999}, {0.25, 0.75}, {0.1, 0.9}};
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        // The draw spans the field's width plus one and takes no account of the ball's own width.
        // In a field 300 wide, 0.999 puts the left edge 300.7 pixels in, past the right edge; the
        // next bounce step of a counted ball brings it back inside.
        EXPECT_FLOAT_EQ(ball(n).hostLeft(), f.left + static_cast<float>(r[n - 1][0] * (f.width + 1.0)));
        EXPECT_FLOAT_EQ(ball(n).hostTop(), f.top + static_cast<float>(r[n - 1][1] * (f.height + 1.0)));
    }

    w.onSwitchClicked();  // off
    EXPECT_FALSE(zv::magicBalls().on);
    EXPECT_FALSE(zv::bounceRunning());
    EXPECT_EQ(shown(), std::vector<bool>(5, false));
    EXPECT_EQ(look(w), MagicBallWindow::offPicture());
}

// The count the options show is the count that runs: one chosen while the balls are off shows
// nothing until the switch, then that many balls, in either mode.
TEST_F(MagicBallWindowTest, TheCountChosenWhileOffIsTheCountThatRuns) {
    for (const bool swarm : {false, true}) {
        SCOPED_TRACE(swarm ? "swarm" : "bounce");
        MagicBallWindow& w = startedWindow();
        if (swarm) w.swarmCheck->setChecked(true);
        // The window starts with option 1 already checked, and checking it again would signal no
        // change, so 3 comes first. Going up to 5 and down to 1 tests both showing more balls and
        // hiding the surplus ones.
        for (const int count : {3, 5, 1}) {
            w.ballCountOptions[count]->setChecked(true);
            EXPECT_EQ(zv::magicBalls().count, count);
            EXPECT_EQ(shown(), std::vector<bool>(5, false));  // off: nothing shows yet
            w.onSwitchClicked();
            for (int n = 1; n <= 5; ++n) EXPECT_EQ(zv::ballShown(n), n <= count) << count << " balls, ball " << n;
            w.onSwitchClicked();  // off again
        }
        w.unload();
        QApplication::processEvents();
    }
}

TEST_F(MagicBallWindowTest, TheCountFollowsTheOptionsWhileTheBallsAreOn) {
    MagicBallWindow& w = startedWindow();
    w.onSwitchClicked();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false, false}));
    // While the balls are on, an option shows or hides balls at once, with no second click on the
    // switch.
    w.ballCountOptions[5]->setChecked(true);
    EXPECT_EQ(zv::magicBalls().count, 5);
    EXPECT_EQ(shown(), std::vector<bool>(5, true));
    w.ballCountOptions[2]->setChecked(true);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, false, false}));
}

TEST_F(MagicBallWindowTest, ModeBoxesWhileOffOnlyRecordTheChoice) {
    MagicBallWindow& w = startedWindow();
    // Bounce and swarm exclude each other, so ticking one box clears the other box and its
    // setting. With the balls off the timers stay untouched until the switch is clicked.
    w.swarmCheck->setChecked(true);
    EXPECT_TRUE(zv::magicBalls().swarm);
    EXPECT_FALSE(zv::magicBalls().bounce);
    EXPECT_FALSE(w.bounceCheck->isChecked());
    EXPECT_FALSE(zv::swarmRunning());
    EXPECT_FALSE(zv::bounceRunning());
    EXPECT_EQ(shown(), std::vector<bool>(5, false));
}

TEST_F(MagicBallWindowTest, SwarmShowsTheCountedBallsAndTickingItWhileBouncingSwitchesTheTimers) {
    MagicBallWindow& w = startedWindow();
    w.onSwitchClicked();
    ASSERT_TRUE(zv::bounceRunning());
    // With the balls on, the change of mode takes effect at once: one timer stops as the other
    // starts, so the two never move the balls together.
    w.swarmCheck->setChecked(true);
    EXPECT_FALSE(zv::bounceRunning());
    EXPECT_TRUE(zv::swarmRunning());
    EXPECT_FALSE(w.bounceCheck->isChecked());
    // The leader never had a swarm place: it starts from the window's corner toward its middle.
    const auto& leader = zv::magicBalls().swarmMembers[0];
    EXPECT_EQ(leader.x.units(), 0);
    EXPECT_EQ(leader.goalX, zv::balls::wholePixel(main->width() / 2.0));
    EXPECT_EQ(leader.weight, zv::balls::Fixed4::of(7));

    w.onSwitchClicked();  // off
    EXPECT_FALSE(zv::swarmRunning());
    // The leader's x comes from the first three draws and its y from the last three. Switching on
    // in the swarm must not scatter the bouncing balls first: their ten draws would use up these
    // six and leave 0.5 for the leader's height instead of 0.25.
    draws = {0.5, 0.5, 0.5, 0.25, 0.25, 0.25};
    w.ballCountOptions[2]->setChecked(true);
    w.onSwitchClicked();  // on, in the swarm
    EXPECT_TRUE(zv::swarmRunning());
    EXPECT_FALSE(zv::bounceRunning());
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(leader.x, zv::balls::Fixed4::of(0.5 * main->width()));
    EXPECT_EQ(leader.y, zv::balls::Fixed4::of(0.25 * main->height()));

    w.bounceCheck->setChecked(true);
    EXPECT_TRUE(zv::bounceRunning());
    EXPECT_FALSE(zv::swarmRunning());
}

TEST_F(MagicBallWindowTest, TickingLeaderAimsTheFirstTwoFollowersAtTheLeader) {
    MagicBallWindow& w = magicBallWindow();
    auto& swarm = zv::magicBalls().swarmMembers;
    // Goals are whole pixels with halves going to the even one, so 40.5 becomes 40 and 71.5
    // becomes 72. The goals are set by the tick of the box itself, without the swarm running.
    swarm[0].x = zv::balls::Fixed4::of(40.5);
    swarm[0].y = zv::balls::Fixed4::of(71.5);
    swarm[3].goalX = 9;
    w.leaderCheck->setChecked(true);
    EXPECT_TRUE(zv::magicBalls().swarmFollowLeader);
    for (int i : {1, 2}) {
        EXPECT_EQ(swarm[i].goalX, 40) << i;
        EXPECT_EQ(swarm[i].goalY, 72) << i;
    }
    EXPECT_EQ(swarm[3].goalX, 9);
}

TEST_F(MagicBallWindowTest, TheListsNameTheFilesLessTheirLastFourCharacters) {
    write("Images/MagicBall/Blue.bmp", "x");
    // This name holds .bmp but does not end in it, and it is listed all the same. Four characters
    // are cut whatever they are, so x.bmp.old shows as x.bmp.
    write("Images/MagicBall/x.bmp.old", "x");
    write("Images/MagicBall/notes.txt", "x");
    write("Sounds/MagicBall/twang1.wav", "x");
    MagicBallWindow& w = magicBallWindow();
    ASSERT_EQ(w.pictureList->count(), 2);
    EXPECT_EQ(w.pictureList->item(0)->text(), "Blue");
    EXPECT_EQ(w.pictureList->item(1)->text(), "x.bmp");
    ASSERT_EQ(w.soundList->count(), 1);
    EXPECT_EQ(w.soundList->item(0)->text(), "twang1");
}

TEST_F(MagicBallWindowTest, SetBallGivesOneBallThePictureAndLeavesItWhenTheFileIsNoPicture) {
    // A picture is a strip of four frames one above the other, so 30 x 80 gives a button of 30 x
    // 20.
    writePicture("Images/MagicBall/Green.bmp", 30, 80);
    write("Images/MagicBall/Broken.bmp", "not a picture");
    MagicBallWindow& w = magicBallWindow();
    // A click with no row chosen does nothing and shows no message; the single message counted at
    // the end belongs to Broken.
    w.onSetPictureClicked(2);  // nothing chosen
    EXPECT_TRUE(ball(2).picture().isNull());
    w.pictureList->setCurrentRow(1);
    ASSERT_EQ(w.pictureList->currentItem()->text(), "Green");
    w.onSetPictureClicked(2);
    EXPECT_EQ(ball(2).picture().size(), QSize(30, 80));
    EXPECT_EQ(ball(2).size(), QSize(30, 20));
    EXPECT_TRUE(ball(1).picture().isNull());
    w.pictureList->setCurrentRow(0);
    ASSERT_EQ(w.pictureList->currentItem()->text(), "Broken");
    // The file is listed by its name alone and is only found to be no picture when it is loaded.
    // The ball then keeps the Green strip.
    w.onSetPictureClicked(2);
    EXPECT_EQ(ball(2).picture().size(), QSize(30, 80));
    // ... and the user is told which file it was.
    ASSERT_EQ(zvtest::presenter().shown.size(), 1u);
    EXPECT_NE(zvtest::presenter().shown[0].text.find("MagicBall/Broken.bmp could not be read"), std::string::npos)
        << zvtest::presenter().shown[0].text;
}

TEST_F(MagicBallWindowTest, SetBallGivesOneBallTheSoundWithoutPlayingIt) {
    // A valid wave of 64 silent samples.
    write("Sounds/MagicBall/Gong.wav", zv::sound::monoWave(std::vector<int16_t>(64, 0), 22050));
    MagicBallWindow& w = magicBallWindow();
    w.onSetSoundClicked(4);
    EXPECT_EQ(zv::magicBalls().soundNames[3], "");
    w.soundList->setCurrentRow(0);
    w.onSetSoundClicked(4);
    // Ball 4 has index 3. Only the name is stored; the sound hook stays unused until a bounce.
    EXPECT_EQ(zv::magicBalls().soundNames[3], "Gong");
    EXPECT_EQ(zv::magicBalls().soundNames[2], "");
    EXPECT_TRUE(sounds.empty());
}

TEST_F(MagicBallWindowTest, RandomizeMovesHiddenBallsAndTheFirstThreeSwarmPlaces) {
    MagicBallWindow& w = magicBallWindow();
    const zv::balls::Field f = zv::ballField();
    // The first ten draws place the five balls, two each, at the field's left and top. The six
    // after them are for swarm members 0 to 2, so member 3 keeps its place at 0.
    draws = std::deque<double>(10, 0.0);
    draws.insert(draws.end(), {0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
    w.onRandomizeClicked();
    for (int n = 1; n <= 5; ++n) EXPECT_FLOAT_EQ(ball(n).hostLeft(), f.left) << n;
    EXPECT_EQ(zv::magicBalls().swarmMembers[2].x, zv::balls::Fixed4::of(0.5 * main->width()));
    EXPECT_EQ(zv::magicBalls().swarmMembers[3].x.units(), 0);
    EXPECT_EQ(shown(), std::vector<bool>(5, false));
}

TEST_F(MagicBallWindowTest, TheRefreshRateSetsTheBounceTimerNoFasterThanThePlatformsTimers) {
    // The cadence is the larger of the interval asked for and kPlatformTimerMs: 1 is raised to it,
    // while anything above it is kept. With the constant held between 10 and 16, the bounce runs
    // at most about 62 to 100 times a second.
    EXPECT_EQ(zv::ballTimerCadence(1), zv::kPlatformTimerMs);
    EXPECT_EQ(zv::ballTimerCadence(zv::kPlatformTimerMs + 1), zv::kPlatformTimerMs + 1);
    EXPECT_EQ(zv::ballTimerCadence(1000), 1000);
    EXPECT_GE(zv::kPlatformTimerMs, 10);
    EXPECT_LE(zv::kPlatformTimerMs, 16);
}

// ---- The ticks ----

TEST_F(MagicBallWindowTest, TheBounceTickMovesTheCountedBallsAndSoundsEachEdge) {
    auto& balls = zv::magicBalls();
    balls.count = 2;
    balls.soundsOn = true;
    balls.soundNames = {"twang1", "", "bell", "bell", "bell"};
    // No window is opened here to give the extras their start value, so the test sets them; they
    // are part of the 2 pixel step that the places below rely on.
    balls.extraUpLeft = balls.extraDownRight = 1;
    const zv::balls::Field f = zv::ballField();
    // Ball 1 one step from the bottom right corner, ball 2 from the bottom, ball 3 not counted.
    for (int n = 1; n <= 3; ++n) {
        ball(n).setHostLeft(n == 1 ? f.left + f.width - 49 : 100);
        ball(n).setHostTop(f.top + f.height - 49);
    }
    // Ball 1 would come to 47 pixels from the right and bottom edges, but its 46 pixels and the
    // margin of 2 need 48. It is put back and turned twice, with one sound for each edge. Ball 2
    // turns too, but its empty name plays nothing. Ball 3 is just as near the bottom and stays put
    // because the count is 2.
    zv::onBounceTick();
    EXPECT_EQ(sounds, (std::vector<std::pair<int, std::string>>{{1, "twang1"}, {1, "twang1"}}));  // ball 2 has none
    EXPECT_TRUE(balls.headings[0].rising);
    EXPECT_TRUE(balls.headings[0].leftward);
    EXPECT_TRUE(balls.headings[1].rising);
    EXPECT_FLOAT_EQ(ball(1).hostLeft(), f.left + f.width - 48);
    EXPECT_FLOAT_EQ(ball(2).hostLeft(), 102);
    EXPECT_FLOAT_EQ(ball(3).hostLeft(), 100);
    EXPECT_FALSE(balls.headings[2].rising);

    balls.soundsOn = false;
    // Ball 1 is rising since the last tick, so a 2 pixel step from 3 would pass the margin and
    // turn it.
    ball(1).setHostTop(f.top + 3);
    sounds.clear();
    zv::onBounceTick();
    EXPECT_FALSE(balls.headings[0].rising);  // turned at the top, silently
    EXPECT_TRUE(sounds.empty());
}

TEST_F(MagicBallWindowTest, TheHeartbeatsSpiralHoldsTheBallFromTheBounceUntilItEnds) {
    auto& balls = zv::magicBalls();
    balls.count = 1;
    // The first spiral counts from 1, so two ticks bring the count to 3 and 3 x 50 = 150 passes
    // the limit of 100. Later spirals at this speed take three ticks.
    balls.speedX = 50;  // a spiral of three ticks
    balls.on = true;
    balls.randomSpirals = true;
    const zv::balls::Field f = zv::ballField();
    ball(1).setHostLeft(f.left + f.width / 2);
    ball(1).setHostTop(f.top + f.height / 2);
    zv::BallSpirals& spirals = zv::programBallSpirals();
    EXPECT_TRUE(spirals.randomSpiralsOn());
    EXPECT_FALSE(spirals.swarming());
    spirals.startSpiral(1);
    EXPECT_TRUE(spirals.spiralling(1));
    EXPECT_TRUE(balls.spirals[0].running);
    const QPointF afterStart = spirals.ballPlace(1);
    // While the spiral runs, the bounce tick must pass the ball by; otherwise both would move it
    // and the spiral would lose its shape.
    zv::onBounceTick();
    EXPECT_EQ(spirals.ballPlace(1), afterStart);
    zv::onSpiralTick(1);
    EXPECT_TRUE(spirals.spiralling(1));
    EXPECT_NE(spirals.ballPlace(1), afterStart);
    zv::onSpiralTick(1);  // the first spiral after start lasts two ticks at this speed
    EXPECT_FALSE(spirals.spiralling(1));
    EXPECT_FALSE(balls.spirals[0].running);
    const QPointF atEnd = spirals.ballPlace(1);
    // With the running mark cleared, the bounce moves the ball again from where the spiral left
    // it.
    zv::onBounceTick();
    EXPECT_NE(spirals.ballPlace(1), atEnd);
}

TEST_F(MagicBallWindowTest, TheLeadBallsSpiralLeavingThePictureSetsTheBounceGoing) {
    auto& balls = zv::magicBalls();
    const zv::balls::Field f = zv::ballField();
    balls.spirals[0].angle = 180;
    balls.spirals[0].ticks = 0;
    balls.speedX = 36;  // a full turn a tick: the point stays left of the centre
    // The start takes the ball from 4 to 3 pixels inside the left edge, and the first tick's point
    // at 2 is on the margin, so the spiral ends there by leaving the field, long before its length
    // is up.
    ball(1).setHostLeft(f.left + 4);
    ball(1).setHostTop(f.top + 50);
    zv::programBallSpirals().startSpiral(1);
    // Checked before the tick, so that the bounce is known to be started by the spiral's end and
    // not by its start.
    ASSERT_FALSE(zv::bounceRunning());
    zv::onSpiralTick(1);
    EXPECT_FALSE(zv::programBallSpirals().spiralling(1));
    EXPECT_TRUE(zv::bounceRunning());
}

TEST_F(MagicBallWindowTest, TheSwarmTickStepsAtMostOnceInTenMillisecondsAndPlacesEveryBall) {
    uint32_t now = 1000;
    // The clock reads the local variable by reference, so the test moves time on by changing now.
    zv::setBallClock([&now] { return now; });
    auto& swarm = zv::magicBalls().swarmMembers;
    for (int i = 0; i < 5; ++i) {
        swarm[i].x = swarm[i].y = zv::balls::Fixed4::of(100.0 * i);
        // Every member already stands on its goal, so the leader, given a new goal below, is the
        // one with somewhere to go.
        swarm[i].goalX = swarm[i].goalY = static_cast<int16_t>(100 * i);
    }
    swarm[0].goalX = 40;
    swarm[0].goalY = 20;
    zv::onSwarmTick();
    // The goal is 40 across and 20 down, a distance of 44.72, so the share across is 0.8944. A
    // step of 2 pixels along that line gives 1.7888.
    EXPECT_EQ(swarm[0].x, zv::balls::Fixed4::of(1.7888));
    EXPECT_FLOAT_EQ(ball(1).hostLeft(), 1.7888f);
    EXPECT_FLOAT_EQ(ball(5).hostTop(), 400);
    // Exactly ten milliseconds after the last step is still too soon; the eleventh lets the swarm
    // step again.
    now += 10;
    zv::onSwarmTick();
    EXPECT_EQ(swarm[0].x, zv::balls::Fixed4::of(1.7888));
    now += 1;
    zv::onSwarmTick();
    // A second full step would bring x to about 3.58, so passing 3.5 shows that it was made.
    EXPECT_GT(swarm[0].x.units(), zv::balls::Fixed4::of(3.5).units());
}

}  // namespace
