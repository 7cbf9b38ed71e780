// The files a run saves, damaged at the moment each save begins: the real program runs with a small
// library loaded into it (tests/preload/damage_before_save.c) that, as the program's writer makes
// the temporary file of a save, makes the file it will replace read-only, unreadable, a named pipe,
// a folder or a device. The files are found by the program's own saves, so a save added later is
// met too. Each run must end well (she answers, no error report), every damaged file must be kept
// byte for byte as the damage left it, and the user told of it once, naming it and why.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_process.h"

namespace fs = std::filesystem;

namespace {

// A copy of a home whose files are hard links to the original's (the program replaces a file, never
// writes into it, and the damage makes a file of its own before changing its permissions).
void linkHomeTree(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_symlink()) fs::copy_symlink(entry.path(), target);
        else if (entry.is_directory()) fs::create_directories(target);
        else if (entry.path().filename() != ".zuva4.lock") fs::create_hard_link(entry.path(), target);
    }
}

// One kind of damage the library makes, the words of why the user must hear, and whether the place
// still holds what the damage left (`copy`: the bytes the file held, kept by the library).
struct SaveDamage {
    const char* kind;
    const char* why;
    bool (*kept)(const fs::path& file, const fs::path& copy);
};

std::string bytesIn(const fs::path& file) { return zvtest::fileText(file); }

bool permissionsKept(const fs::path& file, const fs::path& copy, fs::perms expected) {
    const fs::perms found = fs::symlink_status(file).permissions() & fs::perms::all;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);  // read back, also as a normal user
    return found == expected && fs::is_regular_file(fs::symlink_status(file)) && bytesIn(file) == bytesIn(copy);
}

const SaveDamage kSaveDamages[] = {
    {"read-only", "Is read-only",
     [](const fs::path& f, const fs::path& c) {
         return permissionsKept(f, c, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     }},
    {"unreadable", "Permission denied", [](const fs::path& f, const fs::path& c) { return permissionsKept(f, c, fs::perms::none); }},
    {"pipe", "Is a named pipe", [](const fs::path& f, const fs::path&) { return fs::is_fifo(fs::symlink_status(f)); }},
    {"folder", "Is a directory", [](const fs::path& f, const fs::path&) { return bytesIn(f / "inside.txt") == "kept"; }},
    {"device", "Is a device", [](const fs::path& f, const fs::path&) { return fs::is_character_file(f); }},
};

// A file the library damaged in a run, as its log has it.
struct DamagedFile {
    fs::path file;
    fs::path copy;  // of its bytes, for the kinds that keep them
};

std::vector<DamagedFile> damagedFiles(const fs::path& log) {
    std::vector<DamagedFile> found;
    std::istringstream lines(bytesIn(log));
    for (std::string line; std::getline(lines, line);) {
        const std::size_t first = line.find('\t');
        const std::size_t second = line.find('\t', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        found.push_back({line.substr(first + 1, second - first - 1), line.substr(second + 1)});
    }
    return found;
}

// The messages an unattended run answered, each whole (its own line ends are CR LF).
std::vector<std::string> answeredMessages(const std::string& errors) {
    std::vector<std::string> found;
    for (std::size_t at = errors.find("[message] "); at != std::string::npos; at = errors.find("[message] ", at + 1)) {
        std::size_t end = errors.find('\n', at);
        while (end != std::string::npos && end > 0 && errors[end - 1] == '\r') end = errors.find('\n', end + 1);
        found.push_back(errors.substr(at, end == std::string::npos ? std::string::npos : end - at));
    }
    return found;
}

bool namesFile(const std::string& message, const std::string& name) {
    for (std::size_t at = message.find(name); at != std::string::npos; at = message.find(name, at + 1))
        if (at == 0 || !std::isalnum(static_cast<unsigned char>(message[at - 1]))) return true;
    return false;
}

bool sheAnswered(const std::string& output) {
    std::istringstream shown(output);
    for (std::string line; std::getline(shown, line);)
        if (line.rfind("< ", 0) == 0 && line.size() > 2) return true;
    return false;
}

class SaveTimeDamage : public ::testing::Test {
protected:
    QTemporaryDir pristine_;

    static QStringList argumentsSaying(const QStringList& lines) {
        QStringList args{"--close-after-start", "--quiet-ms", "0"};
        for (const QString& line : lines) args << "--say" << line;
        return args;
    }
};

// One run of the program on a home of its own, with one kind of damage at every save.
struct DamagedRun {
    const SaveDamage* damage = nullptr;
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<QProcess> program;
};

TEST_F(SaveTimeDamage, EachFileARunSavesDamagedAsItIsSavedIsKeptAndToldOnceWithWhy) {
    const std::optional<QStringList> wrapper = zvtest::runnerMeetingPermissions();
    if (!wrapper) GTEST_SKIP() << "run as the superuser, who reads past file permissions, without setpriv";
    ASSERT_TRUE(pristine_.isValid());
    // A first start that also talks a while, so that every file a later run saves is there before it.
    const zvtest::ProgramRunResult first = zvtest::runProgram(
        zvtest::programEnvironment(pristine_.path()), argumentsSaying({"Sam", "I like rainy days.", "Do you like music?"}), 120000);
    ASSERT_TRUE(first.finished && first.exitCode == 0) << first.errors;
    const fs::path pristineDocuments = fs::path(pristine_.path().toStdString()) / "Documents";

    // Every kind at once: each run mostly waits on its speech.
    std::vector<DamagedRun> runs;
    for (const SaveDamage& damage : kSaveDamages) {
        DamagedRun run;
        run.damage = &damage;
        run.home = std::make_unique<QTemporaryDir>();
        const fs::path home = run.home->path().toStdString();
        linkHomeTree(pristineDocuments, home / "Documents");
        QProcessEnvironment env = zvtest::programEnvironment(run.home->path());
        env.insert("LD_PRELOAD", ZV_DAMAGE_BEFORE_SAVE_LIB);
        env.insert("ZVTEST_DAMAGE", damage.kind);
        env.insert("ZVTEST_DAMAGE_UNDER", QString::fromStdString((home / "Documents").string() + "/"));
        env.insert("ZVTEST_DAMAGE_LOG", QString::fromStdString((home / "damage.log").string()));
        run.program = std::make_unique<QProcess>();
        run.program->setProcessEnvironment(env);
        QStringList command = *wrapper;
        // Three turns: her last replies are saved once they hold more than a line.
        command << ZV_ZUVA4_EXE << argumentsSaying({"I like rainy days.", "Do you like music?", "Tell me about the sea."});
        run.program->start(command.takeFirst(), command);
        runs.push_back(std::move(run));
    }

    for (DamagedRun& run : runs) {
        SCOPED_TRACE(std::string("damage: ") + run.damage->kind);
        const bool finished = run.program->waitForFinished(240000);
        if (!finished) {
            run.program->kill();
            run.program->waitForFinished(10000);
        }
        const std::string errors = run.program->readAllStandardError().toStdString();
        const std::string output = run.program->readAllStandardOutput().toStdString();
        EXPECT_TRUE(finished) << "the run did not end";
        EXPECT_EQ(run.program->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.program->exitCode(), 0) << errors;
        EXPECT_EQ(errors.find("Location: QUELLISA."), std::string::npos) << errors;
        EXPECT_TRUE(sheAnswered(output)) << output << errors;

        const fs::path home = run.home->path().toStdString();
        const std::vector<DamagedFile> damaged = damagedFiles(home / "damage.log");
        // The run's saves were met: the settings, her memory and her last replies are saved by every such run.
        std::vector<std::string> names;
        for (const DamagedFile& d : damaged) names.push_back(d.file.filename().string());
        for (const char* always : {"Settings.dat", "Zuva.mem", "LastRawOutMsgs.dat"})
            EXPECT_NE(std::find(names.begin(), names.end(), always), names.end()) << always << " was never saved";
        const std::vector<std::string> messages = answeredMessages(errors);
        for (const DamagedFile& d : damaged) {
            SCOPED_TRACE(d.file.string());
            std::printf("%s: %s\n", run.damage->kind, d.file.string().c_str());
            EXPECT_TRUE(run.damage->kept(d.file, d.copy)) << "not kept";
            const std::string name = d.file.filename().string();
            const auto told = std::count_if(messages.begin(), messages.end(), [&](const std::string& m) {
                return namesFile(m, name) && m.find(run.damage->why) != std::string::npos;
            });
            EXPECT_EQ(told, 1) << errors;
        }
    }
}

}  // namespace
