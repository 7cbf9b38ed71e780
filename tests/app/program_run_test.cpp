// Starts the real program on a fresh home folder, lets it install its data folder, start up and
// close itself, and checks what it left behind.
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <fstream>
#include <string>
#include <vector>

#include "platform/datafolder.h"
#include "support/program_process.h"
#include "program/settings_file.h"
#include "zv/greetings.h"
#include "zv/files.h"

namespace fs = std::filesystem;

TEST(ProgramRun, InstallsStartsClosesAndSaves) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    fs::path documents = fs::path(home.path().toStdString()) / "Documents";
    fs::create_directories(documents);
    const QProcessEnvironment env = zvtest::programEnvironment(home.path());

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

namespace {

QProcessEnvironment environmentWithHome(const QString& home) { return zvtest::programEnvironment(home); }

using zvtest::ProgramRunResult;

// One unattended run of the program to its end; `wrapper` runs it (a command and its arguments).
// Each of `lines` is typed once the reply before it has been said. Nothing here listens to the
// sound, so the run keeps no quiet between the greeting, the lines and the close.
ProgramRunResult runUnattended(const QProcessEnvironment& env, const QStringList& wrapper = {},
                               const QStringList& lines = {}) {
    QStringList arguments{"--close-after-start", "--quiet-ms", "0"};
    for (const QString& line : lines) arguments << "--say" << line;
    return zvtest::runProgram(env, arguments, 90000, wrapper);
}

using zvtest::fileText;
using zvtest::runnerMeetingPermissions;

void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// She answered with words: the run shows `lines` replies ("< " lines), none of them empty.
void expectRepliesWithWords(const ProgramRunResult& run, int lines) {
    int replies = 0;
    std::istringstream shown(run.output);
    for (std::string line; std::getline(shown, line);) {
        if (line.rfind("< ", 0) != 0) continue;
        ++replies;
        EXPECT_GT(line.size(), 2u) << run.output;
    }
    EXPECT_EQ(replies, lines) << run.output;
}

}  // namespace

// The first scene names a personality the user does not have: the run starts on the bundled one,
// says so once, saves it and keeps its name; once the scene is mended, a start says nothing.
TEST(ProgramRun, AFirstSceneWithAMissingPersonalityStartsOnTheStoredOne) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const fs::path root = fs::path(home.path().toStdString()) / "Documents" / "Zuva4Std";
    const fs::path scene = root / "Scenes" / "Zuva-Universe.scn";
    // The installation keeps a file the user already has.
    writeText(scene, "Associated=..\\..\\Elsewhere;\r\nBG=Zuva\\Room.jpg;\r\n");
    const QProcessEnvironment env = environmentWithHome(home.path());

    ProgramRunResult run = runUnattended(env);
    ASSERT_TRUE(run.finished) << run.errors;
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<std::string> messages = run.messages();
    ASSERT_EQ(messages.size(), 1u) << run.errors;
    EXPECT_NE(messages[0].find(": Personality file is missing!"), std::string::npos) << messages[0];
    const std::string settings = fileText(root / "Data" / "Settings.dat");
    const std::optional<std::string> personality = zv::settingsValue(settings, "Personality=");
    ASSERT_TRUE(personality && !personality->empty()) << settings;
    EXPECT_GT(fs::last_write_time(root / "Personalities" / (*personality + ".mem")),
              fs::last_write_time(root / "Data" / "Intro.dat"));

    writeText(scene, "BG=Zuva\\Room.jpg;\r\n");
    run = runUnattended(env);
    ASSERT_TRUE(run.finished) << run.errors;
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(run.messages().empty()) << run.errors;
    EXPECT_EQ(zv::settingsValue(fileText(root / "Data" / "Settings.dat"), "Personality="), personality);
}

// The Personalities folder cannot be written, the Data folder can: the start names the folder
// once, in plain words; the exit tries the save again, says in plain words which file and folder
// refused it and that what was learnt is not saved, and shows no error report. The superuser writes past folder permissions, so its
// run goes without that right.
TEST(ProgramRun, AFolderThatCannotBeWrittenIsNamedAtStartAndTheLostLearningAtExit) {
    const std::optional<QStringList> wrapper = runnerMeetingPermissions();
    if (!wrapper) GTEST_SKIP() << "run as the superuser, who writes past folder permissions, without setpriv";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const fs::path root = fs::path(home.path().toStdString()) / "Documents" / "Zuva4Std";
    const QProcessEnvironment env = environmentWithHome(home.path());
    ProgramRunResult run = runUnattended(env);  // installs the data folder
    ASSERT_TRUE(run.finished) << run.errors;
    const std::string memory = fileText(root / "Personalities" / "Zuva.mem");
    ASSERT_FALSE(memory.empty());

    const fs::path personalities = root / "Personalities";
    fs::permissions(personalities, fs::perms::owner_read | fs::perms::owner_exec);
    run = runUnattended(env, *wrapper);
    fs::permissions(personalities, fs::perms::owner_all);
    ASSERT_TRUE(run.finished) << run.errors;
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<std::string> messages = run.messages();
    ASSERT_EQ(messages.size(), 2u) << run.errors;
    EXPECT_NE(messages[0].find("The folder " + personalities.string() + " cannot be written: Permission denied."),
              std::string::npos)
        << messages[0];
    EXPECT_NE(messages[1].find("Zuva.mem could not be written: the folder " + personalities.string() + " cannot be written"),
              std::string::npos)
        << messages[1];
    EXPECT_NE(messages[1].find("What Zuva learnt since the last save is not saved."), std::string::npos) << messages[1];
    EXPECT_EQ(run.errors.find("Location: QUELLISA."), std::string::npos) << run.errors;
    EXPECT_EQ(fileText(personalities / "Zuva.mem"), memory);
    EXPECT_EQ(zv::settingsValue(fileText(root / "Data" / "Settings.dat"), "RunNum="), "3");
}

// The settings file is there but cannot be read (its permissions refuse it; the superuser's
// override is dropped for the run): the start says so once, in plain words, and runs on the
// settings the program comes with, so she answers every line; the exit says nothing more of it and
// the file keeps its bytes.
TEST(ProgramRun, UnreadableSettingsAreToldOnceAtStartAndSheStillAnswers) {
    const std::optional<QStringList> wrapper = runnerMeetingPermissions();
    if (!wrapper) GTEST_SKIP() << "run as the superuser, who reads past file permissions, without setpriv";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const fs::path settings = fs::path(home.path().toStdString()) / "Documents" / "Zuva4Std" / "Data" / "Settings.dat";
    const QProcessEnvironment env = environmentWithHome(home.path());
    ProgramRunResult run = runUnattended(env);  // installs the data folder
    ASSERT_TRUE(run.finished) << run.errors;
    const std::string bytes = fileText(settings);
    ASSERT_FALSE(bytes.empty());

    fs::permissions(settings, fs::perms::none);
    run = runUnattended(env, *wrapper, {"Hello there.", "I like rainy days."});
    fs::permissions(settings, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(run.finished) << run.errors;
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<std::string> messages = run.messages();
    ASSERT_EQ(messages.size(), 1u) << run.errors;
    EXPECT_NE(messages[0].find("The settings file could not be read (" + settings.string() +
                               ": Permission denied). The program runs on the settings it came with."),
              std::string::npos)
        << messages[0];
    EXPECT_EQ(run.errors.find("Location: QUELLISA."), std::string::npos) << run.errors;
    expectRepliesWithWords(run, 2);
    EXPECT_EQ(fileText(settings), bytes);
}

// A settings file that reads but holds nothing usable (empty, junk bytes) or a link to nothing in
// its place: the start says so once, with why, runs on the settings the program comes with so that
// she answers every line, and keeps the file as it is: the settings of the run are not written over it.
TEST(ProgramRun, ADamagedSettingsFileIsToldOnceWithWhySheAnswersAndItIsKept) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
        std::function<std::string(const fs::path&)> why;
    } const cases[] = {
        {"empty", [](const fs::path& file) { writeText(file, ""); }, [](const fs::path&) { return std::string("Is empty"); }},
        {"junk", [](const fs::path& file) { writeText(file, std::string("\x01\x02\xff\xfe junk\r\n\x7f=\x80")); },
         [](const fs::path&) { return std::string("Holds none of the program's settings"); }},
        {"link to nothing",
         [](const fs::path& file) {
             fs::remove(file);
             fs::create_symlink(file.parent_path() / "gone" / "Settings.dat", file);  // a drive not mounted
         },
         // It names where the file should be: it is a file that cannot be read, kept as it is.
         [](const fs::path& file) { return "Is a link to " + (file.parent_path() / "gone" / "Settings.dat").string() + ", which is not there"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const fs::path settings = fs::path(home.path().toStdString()) / "Documents" / "Zuva4Std" / "Data" / "Settings.dat";
        const QProcessEnvironment env = environmentWithHome(home.path());
        ProgramRunResult run = runUnattended(env);  // installs the data folder
        ASSERT_TRUE(run.finished) << run.errors;
        c.damage(settings);
        const std::string damaged = fs::is_symlink(settings) ? std::string() : fileText(settings);

        run = runUnattended(env, {}, {"Hello there.", "I like rainy days."});
        ASSERT_TRUE(run.finished) << run.errors;
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        const std::vector<std::string> messages = run.messages();
        ASSERT_EQ(messages.size(), 1u) << run.errors;
        EXPECT_NE(messages[0].find("The settings file could not be read (" + settings.string() + ": " + c.why(settings) +
                                   "). The program runs on the settings it came with."),
                  std::string::npos)
            << messages[0];
        EXPECT_EQ(run.errors.find("Location: QUELLISA."), std::string::npos) << run.errors;
        expectRepliesWithWords(run, 2);
        if (fs::is_symlink(settings)) {
            EXPECT_FALSE(fs::exists(settings.parent_path() / "gone"));
        } else {
            EXPECT_EQ(fileText(settings), damaged);
        }
        EXPECT_EQ(fs::is_symlink(settings), std::string(c.name) == "link to nothing");
    }
}

// --help and --version print and end without starting the program (so nothing is installed) and
// need no display; an option the program does not know, a missing value and a stray word are
// refused with a message and a non-zero status, before anything starts. The options the other
// runs here use keep working (those tests run with them).
// A first start whose home, or documents folder, cannot be written cannot make its data folder
// there. The start says so once, naming the folder that refused and the system's reason, and the
// run works on a copy of the program's data in the temporary folder: she answers from her own
// personality, no file is called missing and no reinstall is asked for, and the copy is gone when
// the program ends. The superuser writes past folder permissions, so its run goes without that right.
TEST(ProgramRun, AFirstStartWhoseDataFolderCannotBeMadeRunsOnACopyAndSaysSoOnce) {
    QStringList wrapper;
    if (::geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (setpriv.isEmpty()) GTEST_SKIP() << "run as the superuser, who writes past folder permissions, without setpriv";
        wrapper = {setpriv, "--bounding-set=-dac_override,-dac_read_search", "--"};
    }
    const struct {
        const char* name;
        bool documentsThere;  // the documents folder is there and cannot be written; else the home cannot
    } cases[] = {{"a home that cannot be written", false}, {"a documents folder that cannot be written", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home, temporary;
        ASSERT_TRUE(home.isValid() && temporary.isValid());
        const fs::path documents = fs::path(home.path().toStdString()) / "Documents";
        if (c.documentsThere) fs::create_directories(documents);
        const fs::path locked = c.documentsThere ? documents : fs::path(home.path().toStdString());
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        QProcessEnvironment env = environmentWithHome(home.path());
        env.insert("TMPDIR", temporary.path());
        const ProgramRunResult run = runUnattended(env, wrapper, {"Sam", "I like rainy days."});
        fs::permissions(locked, fs::perms::owner_all);
        ASSERT_TRUE(run.finished) << run.errors;
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        const std::vector<std::string> messages = run.messages();
        ASSERT_EQ(messages.size(), 1u) << run.errors;
        EXPECT_NE(messages[0].find("Your data folder " + (documents / "Zuva4Std").string() + " cannot be made: the folder " +
                                   locked.string() + " cannot be written (Permission denied)."),
                  std::string::npos)
            << messages[0];
        EXPECT_NE(run.errors.find("This run works on a copy of the data the program came with"), std::string::npos) << run.errors;
        for (const char* wrong : {"missing", "reinstall", "Location: QUELLISA."})
            EXPECT_EQ(run.errors.find(wrong), std::string::npos) << wrong << "\n" << run.errors;
        expectRepliesWithWords(run, 2);
        EXPECT_FALSE(fs::exists(documents / "Zuva4Std"));
        // Nothing of the copy is left (the temporary folder holds what the libraries keep there).
        std::error_code ec;
        for (fs::recursive_directory_iterator it(temporary.path().toStdString(), ec), end; !ec && it != end; it.increment(ec))
            EXPECT_NE(it->path().filename(), "Zuva4Std") << "the copy is left behind: " << it->path();
    }
}

TEST(ProgramRun, HelpAndVersionPrintAndEndAndAnUnknownOptionIsRefused) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment noDisplay = environmentWithHome(home.path());
    noDisplay.insert("QT_QPA_PLATFORM", "xcb");
    noDisplay.remove("DISPLAY");
    noDisplay.remove("WAYLAND_DISPLAY");
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* printed;  // on standard output
        const char* told;     // on standard error
        bool needsNoDisplay;
    } const cases[] = {
        {{"--help"}, 0, "--close-after-start", "", true},
        {{"-h"}, 0, "Usage: Zuva4 [options]", "", true},
        {{"--help-all"}, 0, "--say <line>", "", true},
        {{"--version"}, 0, "Zuva4 4.55\n", "", true},
        {{"--frobnicate"}, 2, "", "Unknown option 'frobnicate'.\nTry 'Zuva4 --help' for the options.", true},
        {{"--close-after-start", "--say"}, 2, "", "Missing value after '--say'.", true},
        {{"--close-after-start", "--quiet-ms", "soon"}, 2, "", "--quiet-ms must be a whole number", true},
        {{"--close-after-start", "--walk", "77"}, 2, "", "--walk needs the number of steps", true},
        {{"--close-after-start", "stray"}, 2, "", "Unexpected argument 'stray'.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ProgramRunResult run =
            zvtest::runProgram(c.needsNoDisplay ? noDisplay : environmentWithHome(home.path()), c.arguments, 30000);
        ASSERT_TRUE(run.finished) << run.errors;
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
        EXPECT_NE(run.output.find(c.printed), std::string::npos) << run.output;
        EXPECT_NE(run.errors.find(c.told), std::string::npos) << run.errors;
        EXPECT_FALSE(fs::exists(fs::path(home.path().toStdString()) / "Documents" / "Zuva4Std"));
    }
}

// A first start killed while it installs the data folder: the next start finishes the installation,
// every bundled file is there, and it starts as a first start does, without a word about skins.
TEST(ProgramRun, AFirstStartKilledWhileItInstallsIsFinishedByTheNext) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const fs::path root = fs::path(home.path().toStdString()) / "Documents" / "Zuva4Std";
    std::vector<std::string> bundled;  // data-relative
    for (const std::string& tree : zv::bundledDataFolders())
        for (const auto& entry : fs::recursive_directory_iterator(tree))
            if (entry.is_regular_file()) bundled.push_back(fs::relative(entry.path(), tree).generic_string());
    ASSERT_GT(bundled.size(), 100u);
    auto filesIn = [&root] {
        std::error_code ec;
        std::size_t count = 0;
        for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) count += it->is_regular_file(ec);
        return count;
    };

    const QProcessEnvironment env = environmentWithHome(home.path());
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(ZV_ZUVA4_EXE, {"--close-after-start"});
    ASSERT_TRUE(first.waitForStarted(10000));
    QElapsedTimer waited;
    waited.start();
    while (filesIn() < bundled.size() / 3 && waited.elapsed() < 60000) QThread::msleep(5);
    first.kill();
    first.waitForFinished(10000);
    ASSERT_LT(filesIn(), bundled.size()) << "the installation was whole before the kill";
    EXPECT_FALSE(fs::exists(root / "Data" / "Settings.dat"));

    const ProgramRunResult run = runUnattended(env);
    ASSERT_TRUE(run.finished) << run.errors;
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(run.messages().empty()) << run.errors;
    for (const std::string& file : bundled) {
        const std::string installed = zv::dataFilePath(root.string() + "/", file);
        EXPECT_TRUE(!installed.empty() && fs::exists(installed)) << file;
    }
    EXPECT_EQ(zv::settingsValue(fileText(root / "Data" / "Settings.dat"), "RunNum="), "2");
}

// A logout, a shutdown or Ctrl+C during a run (TERM, HUP, INT; a second TERM right after the first)
// saves what a close saves, without the farewell: the run count goes on as after a close, what she
// is told this run (the user's name) is kept, the settings file is whole, and the program ends of
// itself.
TEST(ProgramRun, EndSignalsDuringARunSaveWhatACloseSaves) {
    struct Case {
        const char* name;
        std::vector<int> sent;  // the signals, in order
    } const cases[] = {{"TERM", {SIGTERM}}, {"HUP", {SIGHUP}}, {"INT", {SIGINT}}, {"TERM twice", {SIGTERM, SIGTERM}}};
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const fs::path root = fs::path(home.path().toStdString()) / "Documents" / "Zuva4Std";
    const QProcessEnvironment env = environmentWithHome(home.path());
    const ProgramRunResult install = runUnattended(env);  // installs the data folder; the run count is 2 after it
    ASSERT_TRUE(install.finished) << install.errors;
    int runCount = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(zv::settingsValue(fileText(root / "Data" / "Settings.dat"), "RunNum="), std::to_string(runCount));

        // The signal comes once the line is answered, in the quiet before the run's own close (were
        // it later, the close's exit script would be running: the same saves are owed then).
        QProcess program;
        program.setProcessEnvironment(env);
        // The first start after the installation asks her user's name: the line names him.
        program.start(ZV_ZUVA4_EXE, {"--close-after-start", "--quiet-ms", "3000", "--say", "Sam"});
        ASSERT_TRUE(program.waitForStarted(10000));
        std::string output;
        QElapsedTimer waited;
        waited.start();
        while (output.find("\n< ") == std::string::npos && output.rfind("< ", 0) != 0 && waited.elapsed() < 90000) {
            program.waitForReadyRead(200);
            output += program.readAllStandardOutput().toStdString();
        }
        ASSERT_NE(output.find("< "), std::string::npos) << output;
        for (int each : c.sent) ::kill(static_cast<pid_t>(program.processId()), each);
        const bool ended = program.waitForFinished(60000);
        const std::string errors = program.readAllStandardError().toStdString();
        if (!ended) program.kill();
        ASSERT_TRUE(ended) << errors;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors;
        EXPECT_EQ(program.exitCode(), 0) << errors;
        EXPECT_EQ(errors.find("[message]"), std::string::npos) << errors;

        const std::string settings = fileText(root / "Data" / "Settings.dat");
        EXPECT_EQ(zv::settingsValue(settings, "RunNum="), std::to_string(++runCount)) << settings;
        ASSERT_GE(settings.size(), 4u);
        EXPECT_EQ(settings.substr(settings.size() - 4), "\r\n\r\n");
        EXPECT_EQ(zv::settingsValue(settings, "UsersName="), "Sam") << settings;
    }
}

// One program per data folder, whatever path leads to the folder and wherever temporary files go:
// a second start through a linked home, or with another temporary folder, ends at once.
TEST(ProgramRun, ASecondProgramOnTheSameDataFolderEnds) {
    QTemporaryDir place;
    ASSERT_TRUE(place.isValid());
    const fs::path home = fs::path(place.path().toStdString()) / "home";
    const fs::path linkedHome = fs::path(place.path().toStdString()) / "linked-home";
    const fs::path otherTemporary = fs::path(place.path().toStdString()) / "tmp";
    fs::create_directories(home / "Documents");
    fs::create_directories(otherTemporary);
    fs::create_directory_symlink(home, linkedHome);

    QProcess first;  // waits at its splash window until it is ended here
    first.setProcessEnvironment(environmentWithHome(QString::fromStdString(home.string())));
    first.start(ZV_ZUVA4_EXE, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The data folder is installed once the folder is claimed.
    QElapsedTimer waited;
    waited.start();
    while (!fs::exists(home / "Documents/Zuva4Std/Data/Settings.dat") && waited.elapsed() < 30000) QThread::msleep(50);
    QThread::msleep(500);

    QProcessEnvironment throughLink = environmentWithHome(QString::fromStdString(linkedHome.string()));
    QProcessEnvironment otherTmp = environmentWithHome(QString::fromStdString(home.string()));
    otherTmp.insert("TMPDIR", QString::fromStdString(otherTemporary.string()));
    for (const QProcessEnvironment& env : {throughLink, otherTmp}) {
        ProgramRunResult second = runUnattended(env);
        ASSERT_TRUE(second.finished) << second.errors;
        EXPECT_EQ(second.exitCode, 0) << second.errors;
        EXPECT_NE(second.errors.find("already runs on the data folder"), std::string::npos) << second.errors;
        EXPECT_TRUE(second.messages().empty()) << second.errors;
    }
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished(10000);
}

// A NUL byte in the middle of the memory and the related words: the next start and close keep
// every other byte of both files.
TEST(ProgramRun, ANulByteInThePersonalitysFilesLosesNothingElse) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const fs::path personalities = fs::path(home.path().toStdString()) / "Documents" / "Zuva4Std" / "Personalities";
    const QProcessEnvironment env = environmentWithHome(home.path());
    ProgramRunResult run = runUnattended(env);  // installs, and saves the personality in the form it keeps
    ASSERT_TRUE(run.finished) << run.errors;
    std::vector<std::pair<fs::path, std::string>> files;
    for (const char* name : {"Zuva.mem", "Zuva.dt2"}) {
        const std::string text = fileText(personalities / name);
        // Within a line, so that no line end is split.
        std::size_t middle = text.size() / 2;
        while (middle < text.size() && (text[middle - 1] == '\r' || text[middle - 1] == '\n' || text[middle] == '\r' ||
                                        text[middle] == '\n'))
            ++middle;
        ASSERT_LT(middle, text.size()) << name;
        writeText(personalities / name, text.substr(0, middle) + '\0' + text.substr(middle));
        files.emplace_back(personalities / name, text);
    }
    run = runUnattended(env);
    ASSERT_TRUE(run.finished) << run.errors;
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors.find("Location: QUELLISA."), std::string::npos) << run.errors;
    for (const auto& [path, before] : files) {
        const std::string after = fileText(path);
        EXPECT_EQ(after.size(), before.size()) << path;
        EXPECT_TRUE(after == before) << path;
    }
}

// A skin that cannot be used, stored by name or with a picture cut short, gives way to the default
// skin for that run only: the start says once which skin stands in and why, and the exit keeps the
// user's choice, so the skin shows again once it can be used. With no usable skin at all the start
// says so once.
TEST(ProgramRun, AnUnusableSkinGivesWayWithAWordAndNoSkinAtAllIsToldOnce) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const fs::path root = fs::path(home.path().toStdString()) / "Documents" / "Zuva4Std";
    const QProcessEnvironment env = environmentWithHome(home.path());
    ProgramRunResult run = runUnattended(env);  // installs the data folder
    ASSERT_TRUE(run.finished) << run.errors;
    const fs::path settingsFile = root / "Data" / "Settings.dat";
    auto storeSkin = [&](const std::string& name) {
        std::string settings = fileText(settingsFile);
        const std::size_t at = settings.find("\r\nSkin=");
        ASSERT_NE(at, std::string::npos) << settings;
        const std::size_t end = settings.find("\r\n", at + 2);
        writeText(settingsFile, settings.substr(0, at) + "\r\nSkin=" + name + settings.substr(end));
    };
    struct Case {
        const char* stored;
        const char* cut;  // a picture cut to half its bytes, or none
        const char* why;
    };
    for (const Case& c : {Case{"Ember", "Ember-main.png", "its picture \"Ember-main.png\" is damaged or cut short"},
                          Case{"Nowhere", nullptr, "there is no file Nowhere.skn in the Skins folder"}}) {
        SCOPED_TRACE(c.stored);
        storeSkin(c.stored);
        const std::string whole = c.cut ? fileText(root / "Skins" / c.cut) : std::string();
        if (c.cut) writeText(root / "Skins" / c.cut, whole.substr(0, whole.size() / 2));
        run = runUnattended(env);
        ASSERT_TRUE(run.finished) << run.errors;
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        const std::vector<std::string> messages = run.messages();
        ASSERT_EQ(messages.size(), 1u) << run.errors;
        EXPECT_NE(messages[0].find(std::string(": The skin \"") + c.stored + "\" cannot be used: " + c.why +
                                   ". The skin \"Zuva\" is shown in its place."),
                  std::string::npos)
            << messages[0];
        EXPECT_EQ(zv::settingsValue(fileText(settingsFile), "Skin="), c.stored);
        if (!c.cut) continue;
        // Mended, the skin chosen is the skin shown, without a word.
        writeText(root / "Skins" / c.cut, whole);
        run = runUnattended(env);
        ASSERT_TRUE(run.finished) << run.errors;
        EXPECT_TRUE(run.messages().empty()) << run.errors;
        EXPECT_EQ(zv::settingsValue(fileText(settingsFile), "Skin="), c.stored);
    }
    storeSkin("Zuva");
    const std::string ember = fileText(root / "Skins" / "Ember-main.png");
    writeText(root / "Skins" / "Ember-main.png", ember.substr(0, ember.size() / 2));

    fs::remove(root / "Skins" / "Zuva-chat.png");
    run = runUnattended(env);
    ASSERT_TRUE(run.finished) << run.errors;
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<std::string> messages = run.messages();
    ASSERT_EQ(messages.size(), 1u) << run.errors;
    EXPECT_NE(messages[0].find(": No skin can be used: the skin \"Zuva\" cannot be used ("), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("Zuva-chat.png"), std::string::npos) << messages[0];
    EXPECT_EQ(messages[0].find("reinstall"), std::string::npos) << messages[0];
    EXPECT_EQ(run.errors.find("Location: QUELLISA."), std::string::npos) << run.errors;
}

// A new user types a name at the first start, then a hello and a question, each after the reply
// before it was said: every line gets its own reply, in order, and the name is kept for the next
// start.
TEST(ProgramRun, LinesTypedOneAfterAnotherAreEachAnsweredAndTheNameIsKept) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const fs::path documents = fs::path(home.path().toStdString()) / "Documents";
    fs::create_directories(documents);

    const ProgramRunResult run = runUnattended(environmentWithHome(home.path()), {}, {"Sam", "hello", "How are you?"});
    ASSERT_TRUE(run.finished) << run.errors;
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    std::vector<std::string> lines;
    std::istringstream output(run.output);
    for (std::string line; std::getline(output, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 6u) << run.output;
    EXPECT_EQ(lines[0], "> Sam");
    EXPECT_EQ(lines[1].rfind("< Hi Sam.", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "> hello");
    const auto replyAmong = [](const std::string& shown, const auto& replies) {
        return std::any_of(replies.begin(), replies.end(), [&](std::string_view r) { return shown == "< " + std::string(r); });
    };
    EXPECT_TRUE(replyAmong(lines[3], zv::kHelloReplies)) << lines[3];
    EXPECT_EQ(lines[4], "> How are you?");
    EXPECT_TRUE(replyAmong(lines[5], zv::kHowAreYouReplies)) << lines[5];

    const std::string settings = fileText(documents / "Zuva4Std" / "Data" / "Settings.dat");
    EXPECT_EQ(zv::settingsValue(settings, "UsersName="), "Sam");
}

// A run killed during the Schitzo mode left its working record in the awareness file: the next
// start takes it out and keeps the user's profiles, with no blank line left where it stood.
TEST(ProgramRun, AStartRemovesTheAwarenessRecordAKilledRunLeft) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const fs::path profiles = fs::path(home.path().toStdString()) / "Documents" / "Zuva4Std" / "Data" / "Profile.dat";
    const std::string calm = "Profile=Calm:05,05,05,05,05,05,05,05,05,05,05,05,05,05,05,05,05,05,05,05,05,05,05,05,05,\r\n";
    writeText(profiles, calm + "Profile=temp512:10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,\r\n");

    const ProgramRunResult run = runUnattended(environmentWithHome(home.path()));
    ASSERT_TRUE(run.finished) << run.errors;
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(fileText(profiles), calm);
}

// An unattended run that finds a fault ends with status 1, so its caller needs no reading of its
// output; a walk of no steps judged no view, which proves nothing, and is one.
TEST(ProgramRun, AnUnattendedRunThatFoundAFaultEndsWithStatusOne) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const zvtest::ProgramRunResult run =
        zvtest::runProgram(zvtest::programEnvironment(home.path()), {"--close-after-start", "--quiet-ms", "0", "--walk", "5", "0"}, 90000);
    ASSERT_TRUE(run.finished) << run.output << run.errors;
    EXPECT_NE(run.errors.find("[walk] FAULT seed 5: judged only 0 of 0 views\n"), std::string::npos) << run.errors;
    EXPECT_EQ(run.exitCode, 1) << run.errors;
}
