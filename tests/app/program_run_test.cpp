// Starts the real program on a fresh home folder, lets it install its data folder, start up and
// close itself, and checks what it left behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <filesystem>

#include "program/settings_file.h"
#include "zv/files.h"

namespace fs = std::filesystem;

TEST(ProgramRun, InstallsStartsClosesAndSaves) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    fs::path documents = fs::path(home.path().toStdString()) / "Documents";
    fs::create_directories(documents);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("SDL_AUDIODRIVER", "dummy");

    QProcess program;
    program.setProcessEnvironment(env);
    program.start(ZV_ZUVA4_EXE, {"--close-after-start"});
    ASSERT_TRUE(program.waitForStarted(10000));
    bool finished = program.waitForFinished(90000);
    std::string errors = program.readAllStandardError().toStdString();
    if (!finished) program.kill();
    ASSERT_TRUE(finished) << errors;
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(program.exitCode(), 0) << errors;
    EXPECT_EQ(errors.find("Location: QUELLISA."), std::string::npos) << errors;
    EXPECT_EQ(errors.find("missing"), std::string::npos) << errors;

    fs::path root = documents / "Zuva4Std";
    std::string settings;
    ASSERT_TRUE(zv::readWholeFile((root / "Data" / "Settings.dat").string(), settings)) << errors;
    // Rewritten whole by the exit script: every line of the writer, in order, for the next run.
    EXPECT_EQ(settings.rfind("SceneUI=", 0), 0u);
    EXPECT_EQ(settings.substr(settings.size() - 4), "\r\n\r\n");
    EXPECT_FALSE(zv::isFirstRun(settings));
    EXPECT_EQ(zv::settingsValue(settings, "RunNum="), "2");
    EXPECT_EQ(zv::settingsValue(settings, "SceneSize="), "700");
    EXPECT_TRUE(zv::settingsValue(settings, "DreamerType=").has_value());

    // The personality the settings name was saved from the engine.
    std::optional<std::string> personality = zv::settingsValue(settings, "Personality=");
    ASSERT_TRUE(personality && !personality->empty());
    fs::path memory = root / "Personalities" / (*personality + ".mem");
    std::string saved;
    ASSERT_TRUE(zv::readWholeFile(memory.string(), saved));
    EXPECT_NE(saved.find("$MEMORY DISPATCH VERSION 3.07"), std::string::npos);
    // The exit script rewrote the installed copy seconds after the installation.
    EXPECT_GT(fs::last_write_time(memory) - fs::last_write_time(root / "Data" / "Intro.dat"),
              std::chrono::seconds(1));
    // Generated data arrived with the bundled files.
    EXPECT_TRUE(fs::exists(root / "Data" / "Mobypos.txt"));
}
