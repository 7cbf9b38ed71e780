// The real program with Enter held down as the X server sends it (a press, release and press
// pairs of one instant that Qt marks as repeats only now and then, a release), driven by its
// unattended --held-enter (unattended/held_enter.h): a held key acts once, for the press the user made
// where it acts, and nowhere else.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>

#include "support/program_process.h"

namespace {

TEST(HeldEnter, ActsOnceForThePressMadeWhereItActs) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const zvtest::ProgramRunResult run = zvtest::runProgram(zvtest::programEnvironment(home.path()),
                                                            {"--close-after-start", "--quiet-ms", "0", "--held-enter"}, 120000);
    const std::string& output = run.output;
    const std::string& errors = run.errors;
    ASSERT_TRUE(run.finished) << output << errors;
    EXPECT_EQ(run.exitCode, 0) << errors;
    EXPECT_EQ(errors.find("[held enter] FAULT"), std::string::npos) << errors;
    // A first run: the greeting asks the user's name, so a line sent in her stead would be taken
    // for it; the one line typed is.
    for (const char* judged : {"held on the intro's Continue: nothing sent", "held after a typed line: one line sent",
                               "held from a message box: nothing sent",
                               "held in the teaching box: its message showed once"})
        EXPECT_NE(output.find(std::string("[held enter] ") + judged), std::string::npos) << judged << "\n" << output;
    EXPECT_NE(output.find("< Hi Ann."), std::string::npos) << output;
}

}  // namespace
