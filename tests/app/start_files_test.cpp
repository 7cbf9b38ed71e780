// The files a start reads, found from the real program itself: a start watched through inotify
// records every file it opens for reading in the data folders a first start installed. Each of
// them is then put through each kind of damage that leaves no text to read, one start each: the
// start never waits on it, tells it once naming the file and why, she still answers, and the thing
// in its place is kept as it was. A start file added later, or missed now, is met the same way.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "program/settings_file.h"
#include "support/program_process.h"
#include "zv/files.h"

namespace fs = std::filesystem;

namespace {

// What runs the program without the superuser's right to read past permissions, so that a file
// without read permission meets it as it meets any user.
std::optional<QStringList> runnerAsAUser() {
    if (::geteuid() != 0) return QStringList{};
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    if (setpriv.isEmpty()) return std::nullopt;
    return QStringList{setpriv, "--bounding-set=-dac_override,-dac_read_search", "--"};
}

std::string fileBytes(const fs::path& path) {
    std::string bytes;
    zv::readWholeFile(path.string(), bytes);
    return bytes;
}

// A copy of a folder tree whose files are hard links to the original's: cheap, and the program
// never writes a file in place (every save goes to a new file renamed over the old), so the
// original stays as it was.
void linkTree(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_symlink()) fs::copy_symlink(entry.path(), target);
        else if (entry.is_directory()) fs::create_directories(target);
        else fs::create_hard_link(entry.path(), target);
    }
}

// The files opened for reading under a folder while it is watched: every folder below it is
// watched, and each file closed without being written (opened to read) is named, relative to it.
class ReadWatch {
public:
    explicit ReadWatch(const fs::path& root) : root_(root), fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ < 0) return;
        watch(root);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
            if (entry.is_directory() && !entry.is_symlink()) watch(entry.path());
    }
    ~ReadWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool watching() const { return fd_ >= 0 && !folders_.empty(); }

    std::set<std::string> filesRead() {
        std::set<std::string> files;
        alignas(inotify_event) char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (event->len == 0 || (event->mask & IN_ISDIR) != 0) continue;
                const auto folder = folders_.find(event->wd);
                if (folder == folders_.end()) continue;
                files.insert(fs::relative(folder->second / event->name, root_).string());
            }
        }
        return files;
    }

private:
    void watch(const fs::path& folder) {
        const int wd = ::inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_NOWRITE);
        if (wd >= 0) folders_[wd] = folder;
    }

    fs::path root_;
    int fd_;
    std::map<int, fs::path> folders_;
};

// One kind of damage that leaves nothing to read in a file's place, what the user must be told of
// it, and whether the place still holds it after the run.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* told;  // words of the reason the message gives
    std::function<bool(const fs::path&)> kept;
};

const std::string kZeroBytes(4096, '\0');
const std::string kSettingsFile = "Zuva4Std/Data/Settings.dat";
// The settings that hold what the user chose, which no stand-in may replace.
const char* const kChoiceKeys[] = {"Skin=",      "SceneUI=",    "Personality=", "UsersName=", "BotsName=",
                                   "ZSapiVers=", "ZSapi5Voice=", "ZSapi4Voice=", "USapiVers=", "USapi5Voice="};

std::vector<Damage> damages() {
    auto replace = [](const fs::path& file) {
        fs::remove_all(file);
        fs::create_directories(file.parent_path());
    };
    return {
        {"a named pipe",
         [replace](const fs::path& file) {
             replace(file);
             ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
         },
         "named pipe", [](const fs::path& file) { return fs::is_fifo(fs::symlink_status(file)); }},
        {"a folder",
         [replace](const fs::path& file) {
             replace(file);
             fs::create_directories(file);
             std::ofstream(file / "inside.txt") << "kept";
         },
         "Is a directory", [](const fs::path& file) { return fileBytes(file / "inside.txt") == "kept"; }},
        {"a link to nothing",
         [replace](const fs::path& file) {
             replace(file);
             fs::create_symlink(file.parent_path() / "gone" / file.filename(), file);
         },
         "which is not there",
         [](const fs::path& file) { return fs::is_symlink(file) && !fs::exists(file); }},
        {"a link round in a circle",
         [replace](const fs::path& file) {
             replace(file);
             fs::create_symlink(file.filename(), file);
         },
         "round in a circle", [](const fs::path& file) { return fs::read_symlink(file) == file.filename(); }},
        {"zero bytes alone",
         [replace](const fs::path& file) {
             replace(file);
             std::ofstream(file, std::ios::binary) << kZeroBytes;
         },
         "zero bytes", [](const fs::path& file) { return fileBytes(file) == kZeroBytes; }},
        {"no read permission",
         [](const fs::path& file) {
             // A file of its own, not a link shared with the pristine folder the runs are copied from.
             const std::string bytes = fileBytes(file);
             fs::remove(file);
             std::ofstream(file, std::ios::binary) << bytes;
             fs::permissions(file, fs::perms::none);
         },
         "Permission denied",
         [](const fs::path& file) {
             const bool none = (fs::status(file).permissions() & fs::perms::all) == fs::perms::none;
             fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
             return none;
         }},
    };
}

// She answered with words: a shown reply ("< " line) that is not empty.
bool answered(const std::string& output) {
    std::istringstream shown(output);
    for (std::string line; std::getline(shown, line);)
        if (line.rfind("< ", 0) == 0 && line.size() > 2) return true;
    return false;
}



class StartFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pristine_.isValid());
        pristineDocuments_ = fs::path(pristine_.path().toStdString()) / "Documents";
    }

    QStringList arguments(const QStringList& lines) const {
        QStringList args{"--close-after-start", "--quiet-ms", "0"};
        for (const QString& line : lines) args << "--say" << line;
        return args;
    }

    // A first start installs the data folders into the pristine home and names the user.
    void installFirst() {
        const zvtest::ProgramRunResult run =
            zvtest::runProgram(zvtest::programEnvironment(pristine_.path()), arguments({"Sam"}), 120000);
        ASSERT_TRUE(run.finished && run.exitCode == 0) << run.errors;
    }

    // A copy of the pristine home for one start, made ready for the kind of start it is.
    struct StartKind {
        const char* name;
        std::function<void(const fs::path& documents)> prepare;
        QStringList lines;  // typed once the greeting has been said
    };

    // The files one start of that kind opens for reading, relative to the documents folder.
    std::set<std::string> filesReadByAStart(const StartKind& kind) {
        QTemporaryDir home;
        const fs::path documents = fs::path(home.path().toStdString()) / "Documents";
        linkTree(pristineDocuments_, documents);
        kind.prepare(documents);
        ReadWatch watch(documents);
        EXPECT_TRUE(watch.watching());
        const zvtest::ProgramRunResult run = zvtest::runProgram(zvtest::programEnvironment(home.path()), arguments(kind.lines), 120000);
        EXPECT_TRUE(run.finished && run.exitCode == 0) << run.errors;
        return watch.filesRead();
    }

    struct Start {
        std::unique_ptr<QTemporaryDir> home;
        std::unique_ptr<QProcess> program;
        std::string file;  // relative to the documents folder
        const Damage* damage = nullptr;
        const StartKind* kind = nullptr;
    };

    QTemporaryDir pristine_;
    fs::path pristineDocuments_;
};

TEST_F(StartFiles, EachFileTheStartReadsWithNothingToReadInItsPlaceIsToldOnceSheAnswersAndItIsKept) {
    const std::optional<QStringList> wrapper = runnerAsAUser();
    if (!wrapper) GTEST_SKIP() << "run as the superuser, who reads past file permissions, without setpriv";
    installFirst();

    // A later start's reads, and a first start's (the settings the program comes with, as a new
    // user has them): a file is damaged for a start of the kind that reads it.
    const StartKind later{"a later start", [](const fs::path&) {}, {"I like rainy days."}};
    const StartKind first{"a first start",
                          [](const fs::path& documents) {
                              const fs::path settings = documents / kSettingsFile;
                              std::string text = fileBytes(settings);
                              fs::remove(settings);
                              // The first run's steps run again: the mark that they ran goes.
                              const std::string mark = std::string(zv::kFirstRunOverKey) + "True\r\n";
                              if (const std::size_t at = text.find(mark); at != std::string::npos) text.erase(at, mark.size());
                              std::ofstream(settings, std::ios::binary) << text;
                          },
                          {"Sam", "I like rainy days."}};
    std::map<std::string, const StartKind*> startFiles;
    for (const StartKind* kind : {&first, &later})
        for (const std::string& file : filesReadByAStart(*kind)) startFiles[file] = kind;
    ASSERT_TRUE(startFiles.count(kSettingsFile)) << "the watch saw no start read";
    for (const auto& [file, kind] : startFiles) std::printf("start file: %s (%s)\n", file.c_str(), kind->name);

    const std::string pristineSettings = fileBytes(pristineDocuments_ / kSettingsFile);
    const std::vector<Damage> kinds = damages();
    struct Case {
        std::string file;
        const StartKind* kind;
        const Damage* damage;
    };
    std::vector<Case> cases;
    for (const auto& [file, kind] : startFiles)
        for (const Damage& damage : kinds) cases.push_back({file, kind, &damage});

    // Four starts at a time; each has a home of its own.
    constexpr std::size_t kAtOnce = 4;
    for (std::size_t first = 0; first < cases.size(); first += kAtOnce) {
        std::vector<Start> starts;
        for (std::size_t i = first; i < std::min(cases.size(), first + kAtOnce); ++i) {
            Start start;
            start.home = std::make_unique<QTemporaryDir>();
            start.file = cases[i].file;
            start.damage = cases[i].damage;
            start.kind = cases[i].kind;
            const fs::path documents = fs::path(start.home->path().toStdString()) / "Documents";
            linkTree(pristineDocuments_, documents);
            start.kind->prepare(documents);
            start.damage->make(documents / start.file);
            start.program = std::make_unique<QProcess>();
            start.program->setProcessEnvironment(zvtest::programEnvironment(start.home->path()));
            QStringList command = *wrapper;
            command << ZV_ZUVA4_EXE << arguments(start.kind->lines);
            start.program->start(command.takeFirst(), command);
            starts.push_back(std::move(start));
        }
        for (Start& start : starts) {
            SCOPED_TRACE(start.file + ", " + start.damage->name + ", " + start.kind->name);
            zvtest::ProgramRunResult run;
            run.finished = start.program->waitForFinished(240000);
            if (!run.finished) {
                start.program->kill();
                start.program->waitForFinished(10000);
            }
            run.exitCode = run.finished && start.program->exitStatus() == QProcess::NormalExit ? start.program->exitCode() : -1;
            run.errors = start.program->readAllStandardError().toStdString();
            run.output = start.program->readAllStandardOutput().toStdString();
            EXPECT_TRUE(run.finished) << "the start waited on it";
            EXPECT_EQ(run.exitCode, 0) << run.errors;
            EXPECT_EQ(run.errors.find("Location: QUELLISA."), std::string::npos) << run.errors;
            EXPECT_TRUE(answered(run.output)) << run.output << run.errors;

            const std::string name = fs::path(start.file).filename().string();
            std::vector<std::string> toldOfIt;
            for (const std::string& message : run.messages())
                if (message.find(name) != std::string::npos) toldOfIt.push_back(message);
            EXPECT_EQ(toldOfIt.size(), 1u) << run.errors;
            if (toldOfIt.size() == 1) EXPECT_NE(toldOfIt[0].find(start.damage->told), std::string::npos) << toldOfIt[0];

            const fs::path documents = fs::path(start.home->path().toStdString()) / "Documents";
            EXPECT_TRUE(start.damage->kept(documents / start.file)) << "not kept";
            // Whatever stood in for it was for this run only: the user's choices are saved as they were.
            if (start.file != kSettingsFile) {
                const std::string saved = fileBytes(documents / kSettingsFile);
                for (const char* key : kChoiceKeys)
                    EXPECT_EQ(zv::settingsValue(saved, key), zv::settingsValue(pristineSettings, key)) << key;
            }
        }
    }
}

}  // namespace
