// The files a run reads, found from the real program itself: a run watched through inotify records
// every file it opens for reading in the data folders a first start installed; a start, and a run
// that opens every window and view (--open-every-window). Each of them is then put through each
// kind of damage (a named pipe, a folder, a link to nothing or round in a circle, zero bytes alone,
// no read permission, emptied, junk, cut in half, read-only), the files of one kind of run damaged
// in one kind at once: the run never waits on them, tells each once naming the file and why, she
// still answers, and the thing in each place is kept as it was. A file added later, or missed now,
// is met the same way.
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
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "program/data_files.h"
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
// A file the run wrote before it read it (a work file the program makes for itself) is not one it
// reads: whatever stood there is gone before the read.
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
        std::set<std::string> files, writtenFirst;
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
                const std::string file = fs::relative(folder->second / event->name, root_).string();
                if (files.count(file) || writtenFirst.count(file)) continue;
                if ((event->mask & IN_CLOSE_NOWRITE) != 0) files.insert(file);
                else writtenFirst.insert(file);
            }
        }
        return files;
    }

private:
    void watch(const fs::path& folder) {
        const int wd = ::inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_NOWRITE | IN_CLOSE_WRITE | IN_MOVED_TO);
        if (wd >= 0) folders_[wd] = folder;
    }

    fs::path root_;
    int fd_;
    std::map<int, fs::path> folders_;
};

// One kind of damage in a file's place, what the user must be told of it, and whether the place
// still holds it after the run. `make` puts it in place of the file (whose bytes are `bytes`) and
// answers with the bytes the place then holds, for `kept`.
struct FileDamage {
    const char* name;
    std::function<std::string(const fs::path& file, const std::string& bytes)> make;
    // Which files must be told of: every one; each but those the program keeps empty itself; each
    // whose cut shows (a text that ended its last line ends in the middle of one); none at the read
    // (the file reads as it is; the saves that would write over it say why they do not).
    enum class Told { Each, EachThatMayNotBeEmpty, EachCutInALine, BySaves } told;
    const char* why;  // words of the reason the message gives
    std::function<bool(const fs::path& file, const std::string& made)> kept;
};

const std::string kZeroBytes(4096, '\0');
const std::string kSettingsFile = "Zuva4Std/Data/Settings.dat";
// The settings that hold what the user chose, which no stand-in may replace.
const char* const kChoiceKeys[] = {"Skin=",      "SceneUI=",    "Personality=", "UsersName=", "BotsName=",
                                   "ZSapiVers=", "ZSapi5Voice=", "ZSapi4Voice=", "USapiVers=", "USapi5Voice="};

// Bytes as a damaged disk or a stray copy leaves them: no text, no picture, no sound.
std::string junkBytes() {
    std::mt19937 random(94);
    std::string junk(3000, '\0');
    for (char& c : junk) c = static_cast<char>(random() & 0xFF);
    return junk;
}

// The place holds a file of its own with exactly these bytes, and `mode` as its permissions.
bool holdsFile(const fs::path& file, const std::string& bytes, fs::perms mode) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    if (ec || !fs::is_regular_file(status) || (status.permissions() & fs::perms::all) != mode) return false;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, ec);
    const bool same = zvtest::fileText(file) == bytes;
    fs::permissions(file, mode, ec);
    return same;
}

std::vector<FileDamage> fileDamages() {
    auto replace = [](const fs::path& file) {
        fs::remove_all(file);
        fs::create_directories(file.parent_path());
    };
    // A file of its own with these bytes, not a link shared with the pristine folder the runs are
    // copied from.
    auto write = [replace](const fs::path& file, const std::string& bytes, fs::perms mode) {
        replace(file);
        std::ofstream(file, std::ios::binary) << bytes;
        fs::permissions(file, mode);
        return bytes;
    };
    constexpr fs::perms kReadWrite = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    return {
        {"a named pipe",
         [replace](const fs::path& file, const std::string&) {
             replace(file);
             EXPECT_EQ(::mkfifo(file.c_str(), 0644), 0);
             return std::string();
         },
         FileDamage::Told::Each, "named pipe", [](const fs::path& file, const std::string&) { return fs::is_fifo(fs::symlink_status(file)); }},
        {"a folder",
         [replace](const fs::path& file, const std::string&) {
             replace(file);
             fs::create_directories(file);
             std::ofstream(file / "inside.txt") << "kept";
             return std::string();
         },
         FileDamage::Told::Each, "Is a directory",
         [](const fs::path& file, const std::string&) { return zvtest::fileText(file / "inside.txt") == "kept"; }},
        {"a link to nothing",
         [replace](const fs::path& file, const std::string&) {
             replace(file);
             fs::create_symlink(file.parent_path() / "gone" / file.filename(), file);
             return std::string();
         },
         FileDamage::Told::Each, "which is not there",
         [](const fs::path& file, const std::string&) { return fs::is_symlink(file) && !fs::exists(file); }},
        {"a link round in a circle",
         [replace](const fs::path& file, const std::string&) {
             replace(file);
             fs::create_symlink(file.filename(), file);
             return std::string();
         },
         FileDamage::Told::Each, "round in a circle",
         [](const fs::path& file, const std::string&) { return fs::read_symlink(file) == file.filename(); }},
        {"zero bytes alone", [write](const fs::path& file, const std::string&) { return write(file, kZeroBytes, kReadWrite); },
         FileDamage::Told::Each, "zero bytes", [](const fs::path& file, const std::string& made) { return holdsFile(file, made, kReadWrite); }},
        {"no read permission",
         [write](const fs::path& file, const std::string& bytes) { return write(file, bytes, fs::perms::none); },
         FileDamage::Told::Each, "Permission denied",
         [](const fs::path& file, const std::string& made) { return holdsFile(file, made, fs::perms::none); }},
        {"emptied", [write](const fs::path& file, const std::string&) { return write(file, "", kReadWrite); },
         FileDamage::Told::EachThatMayNotBeEmpty, "s empty",
         [](const fs::path& file, const std::string& made) { return holdsFile(file, made, kReadWrite); }},
        {"junk", [write](const fs::path& file, const std::string&) { return write(file, junkBytes(), kReadWrite); },
         FileDamage::Told::Each, "", [](const fs::path& file, const std::string& made) { return holdsFile(file, made, kReadWrite); }},
        {"cut in half",
         [write](const fs::path& file, const std::string& bytes) { return write(file, bytes.substr(0, bytes.size() / 2), kReadWrite); },
         FileDamage::Told::EachCutInALine, "",
         [](const fs::path& file, const std::string& made) { return holdsFile(file, made, kReadWrite); }},
        // Read as it is; a save that finds the file protected tells why and keeps it as it is.
        {"read-only", [write](const fs::path& file, const std::string& bytes) { return write(file, bytes, kReadOnly); },
         FileDamage::Told::BySaves, "",
         [](const fs::path& file, const std::string& made) { return holdsFile(file, made, kReadOnly); }},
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



// A kind of run on a copy of the pristine home, made ready for it: what the program is asked to do
// and the lines typed once the greeting (or the windows) are done.
struct RunKind {
    const char* name;
    std::function<void(const fs::path& documents)> prepare;
    QStringList options;
    QStringList lines;
};

class StartFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pristine_.isValid());
        pristineDocuments_ = fs::path(pristine_.path().toStdString()) / "Documents";
    }

    // The runs that list what a run reads read nothing ahead for the 3D views: a start reads ahead
    // what the views' first openings read, and those files are the views' (told as a view opens).
    static QStringList arguments(const RunKind& kind, bool listing = false) {
        QStringList args{"--close-after-start", "--quiet-ms", "0"};
        if (listing) args << "--no-read-ahead";
        args << kind.options;
        for (const QString& line : kind.lines) args << "--say" << line;
        return args;
    }

    // A first start installs the data folders into the pristine home and names the user.
    void installFirst() {
        const zvtest::ProgramRunResult run = zvtest::runProgram(zvtest::programEnvironment(pristine_.path()),
                                                                {"--close-after-start", "--quiet-ms", "0", "--say", "Sam"}, 120000);
        ASSERT_TRUE(run.finished && run.exitCode == 0) << run.errors;
    }

    // The files one run of that kind opens for reading, relative to the documents folder.
    std::set<std::string> filesReadBy(const RunKind& kind) {
        QTemporaryDir home;
        const fs::path documents = fs::path(home.path().toStdString()) / "Documents";
        linkTree(pristineDocuments_, documents);
        kind.prepare(documents);
        ReadWatch watch(documents);
        EXPECT_TRUE(watch.watching());
        const zvtest::ProgramRunResult run =
            zvtest::runProgram(zvtest::programEnvironment(home.path()), arguments(kind, true), zvtest::kLongRunBoundMs);
        EXPECT_TRUE(run.finished && run.exitCode == 0) << run.errors;
        return watch.filesRead();
    }

    // One kind of damage in place of files one kind of run reads.
    struct Job {
        const FileDamage* damage;
        const RunKind* kind;
        std::vector<std::string> files;  // still to be judged
    };

    // For each kind of damage and each kind of run, every file that run reads is damaged at once
    // (the settings file in runs of its own: it changes what every other step reads).
    static std::vector<Job> jobsFor(const std::map<std::string, const RunKind*>& files, const std::vector<FileDamage>& damages,
                                    const std::vector<const RunKind*>& kinds) {
        std::vector<Job> jobs;
        for (const FileDamage& damage : damages) {
            for (const RunKind* kind : kinds) {
                Job rest{&damage, kind, {}};
                for (const auto& [file, readBy] : files) {
                    if (readBy != kind) continue;
                    if (file == kSettingsFile) jobs.push_back({&damage, kind, {file}});
                    else rest.files.push_back(file);
                }
                if (!rest.files.empty()) jobs.push_back(std::move(rest));
            }
        }
        return jobs;
    }

    // Whether the file, damaged so, must be told of, may be (a cut the file's own form shows, as a
    // picture's), or must not be (it reads as it is).
    enum class Telling { Must, May, MustNot };
    static Telling telling(const FileDamage& damage, const std::string& file, const std::string& pristineBytes) {
        const zv::StoredTextRules rules = zv::storedTextRules(fs::path(file).filename().string());
        switch (damage.told) {
            case FileDamage::Told::Each: return Telling::Must;
            case FileDamage::Told::EachThatMayNotBeEmpty: return rules.mayBeEmpty ? Telling::MustNot : Telling::Must;
            case FileDamage::Told::EachCutInALine: {
                const std::string half = pristineBytes.substr(0, pristineBytes.size() / 2);
                const bool cutInALine = !pristineBytes.empty() && pristineBytes.back() == '\n' && (half.empty() || half.back() != '\n');
                return cutInALine && !zv::storedTextProblem(half, rules).empty() ? Telling::Must : Telling::May;
            }
            case FileDamage::Told::BySaves: return Telling::May;
        }
        return Telling::MustNot;
    }

    // Runs every job, several at a time (each mostly waits on its speech), judging each run as it
    // ends. A file another damaged file kept the run from reading (a skin's pictures behind the
    // skin file, a scene's behind the scene file) is damaged again in the next run of its job,
    // without the files already judged; a run that tells none of those left ends the search for them.
    void runJobs(std::vector<Job>& jobs, const QStringList& wrapper) {
        struct Run {
            std::unique_ptr<QTemporaryDir> home;
            std::unique_ptr<QProcess> program;
            Job* job = nullptr;
            std::map<std::string, std::string> made;  // the bytes each damaged file was left with
        };
        const std::string pristineSettings = zvtest::fileText(pristineDocuments_ / kSettingsFile);

        auto startFor = [&](Job& job) {
            auto run = std::make_unique<Run>();
            run->home = std::make_unique<QTemporaryDir>();
            run->job = &job;
            const fs::path documents = fs::path(run->home->path().toStdString()) / "Documents";
            linkTree(pristineDocuments_, documents);
            job.kind->prepare(documents);
            for (const std::string& file : job.files) run->made[file] = job.damage->make(documents / file, zvtest::fileText(documents / file));
            run->program = std::make_unique<QProcess>();
            run->program->setProcessEnvironment(zvtest::programEnvironment(run->home->path()));
            QStringList command = wrapper;
            command << ZV_ZUVA4_EXE << arguments(*job.kind);
            run->program->start(command.takeFirst(), command);
            return run;
        };

        auto judge = [&](Run& run) {
            Job& job = *run.job;
            SCOPED_TRACE(std::string(job.damage->name) + " in place of " + std::to_string(run.made.size()) + " file(s), " +
                         job.kind->name);
            zvtest::ProgramRunResult result;
            result.finished = run.program->waitForFinished(zvtest::kLongRunBoundMs);
            if (!result.finished) {
                run.program->kill();
                run.program->waitForFinished(10000);
            }
            result.exitCode = result.finished && run.program->exitStatus() == QProcess::NormalExit ? run.program->exitCode() : -1;
            result.errors = run.program->readAllStandardError().toStdString();
            result.output = run.program->readAllStandardOutput().toStdString();
            EXPECT_TRUE(result.finished) << "the run waited";
            EXPECT_EQ(result.exitCode, 0) << result.errors;
            EXPECT_EQ(result.errors.find("Location: QUELLISA."), std::string::npos) << result.errors;
            EXPECT_TRUE(answered(result.output)) << result.output << result.errors;

            const fs::path documents = fs::path(run.home->path().toStdString()) / "Documents";
            const std::vector<std::string> messages = wholeMessages(result.errors);
            std::vector<std::string> untold;
            bool anyToldOrJudged = false;
            std::map<std::string, int> namesDamaged;
            for (const auto& [file, made] : run.made) ++namesDamaged[fs::path(file).filename().string()];
            for (const auto& [file, made] : run.made) {
                SCOPED_TRACE(file);
                const std::string name = fs::path(file).filename().string();
                std::vector<std::string> toldOfIt;
                // A name two damaged files share (a picture in two folders) is told by its path.
                for (const std::string& message : messages)
                    if (namesDamaged[name] == 1 ? names(message, name) : message.find(file) != std::string::npos)
                        toldOfIt.push_back(message);
                const Telling expected = telling(*job.damage, file, zvtest::fileText(pristineDocuments_ / file));
                // What the program takes as it stands (half a list) its own saves may write again;
                // what it tells of, it keeps.
                if (file == kSettingsFile && job.damage->told == FileDamage::Told::EachCutInALine) {
                    // The settings the half holds are taken and saved with the rest (the start says
                    // it lacks them): every choice it holds is saved as it was.
                    const std::string saved = zvtest::fileText(documents / file);
                    for (const char* key : kChoiceKeys) {
                        if (zv::settingsValue(made, key)) {
                            EXPECT_EQ(zv::settingsValue(saved, key), zv::settingsValue(made, key)) << key;
                        }
                    }
                } else if (expected != Telling::May || !toldOfIt.empty() || job.damage->told == FileDamage::Told::BySaves) {
                    EXPECT_TRUE(job.damage->kept(documents / file, made)) << "not kept";
                }
                if (toldOfIt.empty()) {
                    if (expected == Telling::Must) untold.push_back(file);
                    continue;
                }
                anyToldOrJudged = true;
                EXPECT_NE(expected, Telling::MustNot) << "told of a file that reads as it is: " << toldOfIt[0];
                EXPECT_EQ(toldOfIt.size(), 1u) << result.errors;
                if (expected == Telling::Must) {
                    EXPECT_NE(toldOfIt[0].find(job.damage->why), std::string::npos) << toldOfIt[0];
                }
            }
            // Whatever stood in was for this run only: the user's choices are saved as they were.
            if (run.made.count(kSettingsFile) == 0) {
                const std::string saved = zvtest::fileText(documents / kSettingsFile);
                for (const char* key : kChoiceKeys)
                    EXPECT_EQ(zv::settingsValue(saved, key), zv::settingsValue(pristineSettings, key)) << key;
            }
            if (!anyToldOrJudged) {
                for (const std::string& file : untold) ADD_FAILURE() << file << " in " << job.damage->name << " was never told\n" << result.errors;
                untold.clear();
            }
            job.files = std::move(untold);
        };

        // Several runs at a time: each mostly waits on its speech.
        constexpr std::size_t kAtOnce = 6;
        std::vector<Job*> waiting;
        for (Job& job : jobs) waiting.push_back(&job);
        std::vector<std::unique_ptr<Run>> running;
        while (!waiting.empty() || !running.empty()) {
            while (!waiting.empty() && running.size() < kAtOnce) {
                running.push_back(startFor(*waiting.front()));
                waiting.erase(waiting.begin());
            }
            std::unique_ptr<Run> done = std::move(running.front());
            running.erase(running.begin());
            judge(*done);
            if (!done->job->files.empty()) waiting.push_back(done->job);
        }
    }

    QTemporaryDir pristine_;
    fs::path pristineDocuments_;
};

// A later start's reads, and a first start's (the settings the program comes with, as a new user
// has them): a file is damaged for a start of the kind that reads it.
const RunKind kLaterStart{"a later start", [](const fs::path&) {}, {}, {"I like rainy days."}};
const RunKind kFirstStart{"a first start",
                                      [](const fs::path& documents) {
                                          const fs::path settings = documents / kSettingsFile;
                                          std::string text = zvtest::fileText(settings);
                                          fs::remove(settings);
                                          // The first run's steps run again: the mark that they ran goes.
                                          const std::string mark = std::string(zv::kFirstRunOverKey) + "True\r\n";
                                          if (const std::size_t at = text.find(mark); at != std::string::npos) text.erase(at, mark.size());
                                          std::ofstream(settings, std::ios::binary) << text;
                                      },
                                      {},
                                      {"Sam", "I like rainy days."}};
// Every window and view opened, then a line typed.
const RunKind kEveryWindow{"every window and view", [](const fs::path&) {}, {"--open-every-window"}, {"I like rainy days."}};

TEST_F(StartFiles, EachFileTheStartReadsDamagedIsToldOnceSheAnswersAndItIsKept) {
    const std::optional<QStringList> wrapper = zvtest::runnerMeetingPermissions();
    if (!wrapper) GTEST_SKIP() << "run as the superuser, who reads past file permissions, without setpriv";
    installFirst();
    std::map<std::string, const RunKind*> startFiles;
    for (const RunKind* kind : {&kFirstStart, &kLaterStart})
        for (const std::string& file : filesReadBy(*kind)) startFiles[file] = kind;
    ASSERT_TRUE(startFiles.count(kSettingsFile)) << "the watch saw no start read";
    for (const auto& [file, kind] : startFiles) std::printf("start file: %s (%s)\n", file.c_str(), kind->name);
    const std::vector<FileDamage> damages = fileDamages();
    std::vector<Job> jobs = jobsFor(startFiles, damages, {&kFirstStart, &kLaterStart});
    runJobs(jobs, *wrapper);
}

// The files the windows and views read that no start does (the head's and the room's among them).
TEST_F(StartFiles, EachFileAWindowOrViewReadsDamagedIsToldOnceSheAnswersAndItIsKept) {
    const std::optional<QStringList> wrapper = zvtest::runnerMeetingPermissions();
    if (!wrapper) GTEST_SKIP() << "run as the superuser, who reads past file permissions, without setpriv";
    installFirst();
    const std::set<std::string> atStart = filesReadBy(kLaterStart);
    std::map<std::string, const RunKind*> viewFiles;
    for (const std::string& file : filesReadBy(kEveryWindow))
        if (!atStart.count(file)) viewFiles[file] = &kEveryWindow;
    ASSERT_FALSE(viewFiles.empty()) << "the watch saw no window read";
    for (const auto& [file, kind] : viewFiles) std::printf("window file: %s\n", file.c_str());
    const std::vector<FileDamage> damages = fileDamages();
    std::vector<Job> jobs = jobsFor(viewFiles, damages, {&kEveryWindow});
    runJobs(jobs, *wrapper);
}

}  // namespace
