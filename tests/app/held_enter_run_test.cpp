// The real program with Enter held down as the X server sends it (a press, release and press
// pairs of one instant that Qt marks as repeats only now and then, a release), driven by its
// unattended --held-enter (shell/held_enter.h): a held key acts once, for the press the user made
// where it acts, and nowhere else.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <string>

namespace {

TEST(HeldEnter, ActsOnceForThePressMadeWhereItActs) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("SDL_AUDIODRIVER", "dummy");
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(ZV_ZUVA4_EXE, {"--close-after-start", "--quiet-ms", "0", "--held-enter"});
    ASSERT_TRUE(program.waitForStarted(10000));
    const bool finished = program.waitForFinished(120000);
    if (!finished) program.kill();
    const std::string output = program.readAllStandardOutput().toStdString();
    const std::string errors = program.readAllStandardError().toStdString();
    ASSERT_TRUE(finished) << output << errors;
    EXPECT_EQ(program.exitCode(), 0) << errors;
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
