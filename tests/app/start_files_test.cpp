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
#include <cctype>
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

// A copy of a folder tree whose files are hard links to the original's: cheap, and the program
// never writes a file in place (every save goes to a new file renamed over the old), so the
// original stays as it was. The lock a program holds on its data folder is left out: one file for
// all copies would let only one of them run at a time.
void linkTree(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_symlink()) fs::copy_symlink(entry.path(), target);
        else if (entry.is_directory()) fs::create_directories(target);
        else if (entry.path().filename() != ".zuva4.lock") fs::create_hard_link(entry.path(), target);  // the lock is each run's own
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
struct StartFileDamage {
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

std::vector<StartFileDamage> startFileDamages() {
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
         "Is a directory", [](const fs::path& file) { return zvtest::fileText(file / "inside.txt") == "kept"; }},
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
         "zero bytes", [](const fs::path& file) { return zvtest::fileText(file) == kZeroBytes; }},
        {"no read permission",
         [](const fs::path& file) {
             // A file of its own, not a link shared with the pristine folder the runs are copied from.
             const std::string bytes = zvtest::fileText(file);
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

// The messages an unattended run answered, each whole: its own line ends are CR LF, its end a
// line feed alone.
std::vector<std::string> wholeMessages(const std::string& errors) {
    std::vector<std::string> found;
    for (std::size_t at = errors.find("[message] "); at != std::string::npos; at = errors.find("[message] ", at + 1)) {
        std::size_t end = errors.find('\n', at);
        while (end != std::string::npos && end > 0 && errors[end - 1] == '\r') end = errors.find('\n', end + 1);
        found.push_back(errors.substr(at, end == std::string::npos ? std::string::npos : end - at));
    }
    return found;
}

// The message names the file: its name stands there whole, not as the end of a longer name.
bool names(const std::string& message, const std::string& name) {
    for (std::size_t at = message.find(name); at != std::string::npos; at = message.find(name, at + 1))
        if (at == 0 || !std::isalnum(static_cast<unsigned char>(message[at - 1]))) return true;
    return false;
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

    // One kind of damage in place of files one kind of start reads.
    struct Job {
        const StartFileDamage* damage;
        const StartKind* kind;
        std::vector<std::string> files;  // still to be told
    };
    // One start of the program on a home of its own, with files damaged in it.
    struct Start {
        std::unique_ptr<QTemporaryDir> home;
        std::unique_ptr<QProcess> program;
        Job* job = nullptr;
        std::vector<std::string> files;  // damaged, relative to the documents folder
    };

    QTemporaryDir pristine_;
    fs::path pristineDocuments_;
};

TEST_F(StartFiles, EachFileTheStartReadsWithNothingToReadInItsPlaceIsToldOnceSheAnswersAndItIsKept) {
    const std::optional<QStringList> wrapper = zvtest::runnerMeetingPermissions();
    if (!wrapper) GTEST_SKIP() << "run as the superuser, who reads past file permissions, without setpriv";
    installFirst();

    // A later start's reads, and a first start's (the settings the program comes with, as a new
    // user has them): a file is damaged for a start of the kind that reads it.
    const StartKind later{"a later start", [](const fs::path&) {}, {"I like rainy days."}};
    const StartKind first{"a first start",
                          [](const fs::path& documents) {
                              const fs::path settings = documents / kSettingsFile;
                              std::string text = zvtest::fileText(settings);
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

    const std::string pristineSettings = zvtest::fileText(pristineDocuments_ / kSettingsFile);

    // For each kind of damage and each kind of start, every file that start reads is damaged at
    // once (the settings file in starts of its own: it changes what every other step reads). A
    // file another damaged file kept the start from reading (a skin's pictures behind the skin
    // file, a scene's behind the scene file) is damaged again in the next start, without the
    // files already told; a start that tells none of those left ends the search for them.
    std::vector<Job> jobs;
    const std::vector<StartFileDamage> kinds = startFileDamages();
    for (const StartFileDamage& damage : kinds) {
        for (const StartKind* kind : {&first, &later}) {
            Job rest{&damage, kind, {}};
            for (const auto& [file, readBy] : startFiles) {
                if (readBy != kind) continue;
                if (file == kSettingsFile) jobs.push_back({&damage, kind, {file}});
                else rest.files.push_back(file);
            }
            if (!rest.files.empty()) jobs.push_back(std::move(rest));
        }
    }

    // One start for a job: a copy of the pristine home with the job's files damaged.
    auto startFor = [&](Job& job) {
        auto start = std::make_unique<Start>();
        start->home = std::make_unique<QTemporaryDir>();
        start->job = &job;
        start->files = job.files;
        const fs::path documents = fs::path(start->home->path().toStdString()) / "Documents";
        linkTree(pristineDocuments_, documents);
        job.kind->prepare(documents);
        for (const std::string& file : start->files) job.damage->make(documents / file);
        start->program = std::make_unique<QProcess>();
        start->program->setProcessEnvironment(zvtest::programEnvironment(start->home->path()));
        QStringList command = *wrapper;
        command << ZV_ZUVA4_EXE << arguments(job.kind->lines);
        start->program->start(command.takeFirst(), command);
        return start;
    };

    // What a start that ended shows; the files it told of leave its job.
    auto judge = [&](Start& start) {
        Job& job = *start.job;
        SCOPED_TRACE(std::string(job.damage->name) + " in place of " + std::to_string(start.files.size()) + " file(s), " +
                     job.kind->name);
        zvtest::ProgramRunResult run;
        run.finished = start.program->waitForFinished(240000);
        if (!run.finished) {
            start.program->kill();
            start.program->waitForFinished(10000);
        }
        run.exitCode = run.finished && start.program->exitStatus() == QProcess::NormalExit ? start.program->exitCode() : -1;
        run.errors = start.program->readAllStandardError().toStdString();
        run.output = start.program->readAllStandardOutput().toStdString();
        EXPECT_TRUE(run.finished) << "the start waited";
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.errors.find("Location: QUELLISA."), std::string::npos) << run.errors;
        EXPECT_TRUE(answered(run.output)) << run.output << run.errors;

        const fs::path documents = fs::path(start.home->path().toStdString()) / "Documents";
        std::vector<std::string> untold;
        for (const std::string& file : start.files) {
            SCOPED_TRACE(file);
            const std::string name = fs::path(file).filename().string();
            std::vector<std::string> toldOfIt;
            for (const std::string& message : wholeMessages(run.errors))
                if (names(message, name)) toldOfIt.push_back(message);
            EXPECT_TRUE(job.damage->kept(documents / file)) << "not kept";
            if (toldOfIt.empty()) {
                untold.push_back(file);
                continue;
            }
            EXPECT_EQ(toldOfIt.size(), 1u) << run.errors;
            EXPECT_NE(toldOfIt[0].find(job.damage->told), std::string::npos) << toldOfIt[0];
        }
        // Whatever stood in was for this run only: the user's choices are saved as they were.
        if (std::find(start.files.begin(), start.files.end(), kSettingsFile) == start.files.end()) {
            const std::string saved = zvtest::fileText(documents / kSettingsFile);
            for (const char* key : kChoiceKeys)
                EXPECT_EQ(zv::settingsValue(saved, key), zv::settingsValue(pristineSettings, key)) << key;
        }
        if (untold.size() == start.files.size()) {
            for (const std::string& file : untold) ADD_FAILURE() << file << " in " << job.damage->name << " was never told\n" << run.errors;
            untold.clear();
        }
        job.files = std::move(untold);
    };

    // Several starts at a time: each mostly waits on its speech.
    constexpr std::size_t kAtOnce = 6;
    std::vector<Job*> waiting;
    for (Job& job : jobs) waiting.push_back(&job);
    std::vector<std::unique_ptr<Start>> running;
    while (!waiting.empty() || !running.empty()) {
        while (!waiting.empty() && running.size() < kAtOnce) {
            running.push_back(startFor(*waiting.front()));
            waiting.erase(waiting.begin());
        }
        std::unique_ptr<Start> done = std::move(running.front());
        running.erase(running.begin());
        judge(*done);
        if (!done->job->files.empty()) waiting.push_back(done->job);
    }
}

}  // namespace
