// The real program under the X server, walked at random through its 3D views (the head, the room,
// the dream view, full screen and back, the dressing rooms, the world editor) by its unattended
// --walk: it stays up, the render loop runs whenever a view shows, every open view changes its
// picture while she answers, at least three quarters of the views open at its checks are judged,
// and what the exit saves reads back whole. Each seed is a case; seeds that once found a fault
// stay here.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "3d/avatars/appearance_file.h"
#include "3d/head/face_profiles.h"
#include "program/settings_file.h"
#include "program_process.h"
#include "window_manager.h"
#include "x_server.h"
#include "zv/files.h"

namespace {

namespace fs = std::filesystem;

// A seed and its steps: enough for every view to be opened and closed many times in many orders,
// few enough that a seed runs in about a minute on the software renderer (a step takes about a
// fifth of a second, an answer, every 35 steps and after the last, a few seconds). A seed that once
// found a fault walks at least to the step where it found it.
struct Walk {
    uint32_t seed;
    int steps;
    QSize screen{};  // a screen of its own of this size; none: the X server the check runs in
};

std::string fileText(const fs::path& path) {
    std::string text;
    zv::readWholeFile(path.string(), text);
    return text;
}

struct WalkRun {
    bool finished = false;
    int exitCode = -1;
    std::string output;
    std::string errors;
};

// The program run unattended with `arguments` in a home of its own, as the X server shows it, with
// no quiet before the close (nothing listens to the sound).
WalkRun runProgram(const QProcessEnvironment& env, QStringList arguments) {
    arguments << "--quiet-ms" << "0";
    const zvtest::ProgramRunResult ran = zvtest::runProgram(env, arguments, zvtest::kLongRunBoundMs);
    return {ran.finished, ran.exitCode, ran.output, ran.errors};
}
WalkRun runProgram(const QString& home, QStringList arguments) {
    return runProgram(zvtest::programEnvironment(home, zvtest::ProgramScreen::XServer), std::move(arguments));
}

WalkRun walk(const QProcessEnvironment& env, const Walk& w) {
    return runProgram(env, {"--close-after-start", "--walk", QString::number(w.seed), QString::number(w.steps)});
}
WalkRun walk(const QString& home, const Walk& w) {
    return walk(zvtest::programEnvironment(home, zvtest::ProgramScreen::XServer), w);
}

// The walk's count of the views it judged at its checks of those open then ("[walk] judged N of M
// views").
struct Judged {
    int judged = 0;
    int open = 0;
};
std::optional<Judged> judgedViews(const std::string& output) {
    const std::string::size_type at = output.find("[walk] judged ");
    if (at == std::string::npos) return std::nullopt;
    Judged j;
    if (std::sscanf(output.c_str() + at, "[walk] judged %d of %d views", &j.judged, &j.open) != 2) return std::nullopt;
    return j;
}

// The walk went to its end with no fault, judging at least three quarters of the views open at its
// checks: a walk that judged no view, or few of them, proves nothing about drawing.
void expectWalked(const WalkRun& run, const Walk& w) {
    ASSERT_TRUE(run.finished) << run.output << run.errors;
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("[walk] seed " + std::to_string(w.seed) + ": " + std::to_string(w.steps) + " steps done"),
              std::string::npos)
        << run.output << run.errors;
    EXPECT_EQ(run.errors.find("[walk] FAULT"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("Location: QUELLISA."), std::string::npos) << run.errors;
    const std::optional<Judged> judged = judgedViews(run.output);
    ASSERT_TRUE(judged.has_value()) << run.output;
    EXPECT_GT(judged->open, 0) << run.output;
    EXPECT_GE(4 * judged->judged, 3 * judged->open) << run.output;
}

class ViewWalk : public testing::TestWithParam<Walk> {};

TEST_P(ViewWalk, TheProgramStaysUpEveryOpenViewDrawsAndTheExitSavesWhole) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_FAIL() << "needs an X server";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const Walk w = GetParam();
    const WalkRun run = walk(home.path(), w);
    ASSERT_NO_FATAL_FAILURE(expectWalked(run, w));

    const fs::path documents = fs::path(home.path().toStdString()) / "Documents";
    const std::string settings = fileText(documents / "Zuva4Std" / "Data" / "Settings.dat");
    EXPECT_EQ(settings.rfind("SceneUI=", 0), 0u) << settings;
    ASSERT_GE(settings.size(), 4u);
    EXPECT_EQ(settings.substr(settings.size() - 4), "\r\n\r\n");
    const std::optional<std::string> personality = zv::settingsValue(settings, "Personality=");
    ASSERT_TRUE(personality && !personality->empty()) << settings;
    EXPECT_NE(fileText(documents / "Zuva4Std" / "Personalities" / (*personality + ".mem")).find("$MEMORY DISPATCH VERSION"),
              std::string::npos);

    // The looks of the views the walk opened.
    if (run.output.find("open head") != std::string::npos) {
        std::string why;
        const std::string profile = fileText(documents / "Zuva4Std" / "3DMedia" / "Data" / "Profiles" / "LastRun.3p1");
        EXPECT_TRUE(zv::three_d::parseFaceProfile(profile, why).has_value()) << why << profile;
        EXPECT_EQ(std::count(profile.begin(), profile.end(), '\n'), 16) << profile;
    }
    if (run.output.find("open room") != std::string::npos) {
        const std::string look = fileText(documents / "Zuva4Pro" / "3DMedia" / "Data" / "Character3D.dat");
        const zv::avatars::AppearanceRead read = zv::avatars::readAppearance(look, {});
        EXPECT_TRUE(read.ok) << read.problem << look;
        ASSERT_GE(look.size(), 4u);
        EXPECT_EQ(look.substr(look.size() - 4), "\r\n\r\n");
    }
}

// Seeds 11 and 99 once took views that stood over the others for covered (the head or the room
// raised again while open): their answers at steps 105 and 140 judged only still ground. Seed 11
// once looked at the head on the clock on a busy machine and missed her mouth moving at step 70,
// right after full screen: her mouth is shut again once she has answered.
// Seed 11 once took a full screen shown again right after Esc for one that never held the keyboard,
// where the keys typed reached it.
INSTANTIATE_TEST_SUITE_P(Seeds, ViewWalk,
                         testing::Values(Walk{1, 80}, Walk{2, 80}, Walk{3, 80}, Walk{11, 140}, Walk{99, 105}),
                         [](const testing::TestParamInfo<Walk>& info) { return "Seed" + std::to_string(info.param.seed); });

// The walk as users have the program, under a window manager that frames, places and raises the
// windows. Seed 77 once took the dream view for still where the head stood over all of it but a
// strip of unchanging text, and on a busy machine lost its Esc when the window manager moved the
// keyboard for a moment as the full screen came up. Seed 2026 once judged the head still on a busy
// machine before the window manager had carried out its raise, and once lost its Esc when the window
// manager handed the head's or dream view's picture the keyboard and back as the full screen came up.
// Seed 60606 on a 1024x768 screen once judged the room still at step 70, where the user's dressing
// room stood over her avatar and the level editor over the left of the view: it looked at a strip
// of unchanging grass and the editor's page, the room drawing all the while.
class ViewWalkUnderAWindowManager : public testing::TestWithParam<Walk> {};

TEST_P(ViewWalkUnderAWindowManager, EveryOpenViewDrawsInFrontOfTheOthers) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const Walk w = GetParam();
    std::optional<zvtest::XServer> ownScreen;
    if (w.screen.isValid()) {
        ownScreen.emplace(w.screen);
        ASSERT_FALSE(ownScreen->display().isEmpty()) << "Xvfb (scripts/deps.sh) did not start";
    } else if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        GTEST_FAIL() << "needs an X server";
    }
    QProcessEnvironment env = zvtest::programEnvironment(home.path(), zvtest::ProgramScreen::XServer);
    if (ownScreen) env = ownScreen->on(env);
    const zvtest::WindowManager manager(env);
    ASSERT_TRUE(manager.ready()) << manager.why();
    expectWalked(walk(env, w), w);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ViewWalkUnderAWindowManager,
                         testing::Values(Walk{77, 150}, Walk{11, 140}, Walk{2026, 150}, Walk{60606, 70, QSize(1024, 768)}),
                         [](const testing::TestParamInfo<Walk>& info) {
                             const QSize& screen = info.param.screen;
                             return "Seed" + std::to_string(info.param.seed) +
                                    (screen.isValid() ? "Screen" + std::to_string(screen.width()) + "x" + std::to_string(screen.height()) : "");
                         });

// A first run, whose greeting asks the user's name. Enter pressed in the main window and released
// in the 3D room (the menu chosen with the keyboard, a message box closed with Enter) sends
// nothing, so her greeting never becomes the user's name; the name typed in the room is taken.
TEST(StrayEnter, AKeyPressedInOneWindowAndReleasedInTheRoomSendsNothing) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_FAIL() << "needs an X server";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const WalkRun run = runProgram(home.path(), {"--close-after-start", "--stray-enter"});
    ASSERT_TRUE(run.finished) << run.output << run.errors;
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors.find("[stray enter] FAULT"), std::string::npos) << run.errors;
    EXPECT_NE(run.output.find("[stray enter] the release alone sent nothing"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("< Hi Ann."), std::string::npos) << run.output;
    const fs::path documents = fs::path(home.path().toStdString()) / "Documents";
    const std::string settings = fileText(documents / "Zuva4Std" / "Data" / "Settings.dat");
    EXPECT_EQ(zv::settingsValue(settings, "UsersName="), std::optional<std::string>("Ann")) << settings;
}

}  // namespace
