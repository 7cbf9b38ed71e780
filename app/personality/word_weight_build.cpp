#include "personality/word_weight_build.h"

#include <atomic>
#include <filesystem>
#include <utility>

#include "personality/personality_files.h"
#include "personality/personality_state.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "program/data_files.h"
#include "program/program_state.h"
#include "zv/files.h"
#include "zv/paths.h"

namespace zv {

namespace {
constexpr int kPollMs = 100;
}

// What one build works on and hands back; shared with its thread.
struct WordWeightBuild::Run {
    std::string personalityName;
    std::string memory;  // the memory text as it stood at the start
    std::string workPath;
    std::string tablePath;
    // The engine counts into this file of its own; the table file is replaced only by a build that
    // ends without a stop, so a stop at any moment leaves it as it was.
    std::string countedPath;
    wordweights::BuildProgress progress;
    std::atomic<bool> finalProcessing{false};
    bool stopped = false;
    std::string table;
    std::string problem;  // why the build could not end, for the user
};

WordWeightBuild::WordWeightBuild(CountPairs countPairs) : countPairs_(std::move(countPairs)) {
    pollTimer_.setInterval(kPollMs);
    connect(&pollTimer_, &QTimer::timeout, this, [this] { poll(); });
}

WordWeightBuild::~WordWeightBuild() { job_.stopAndWait(); }

bool WordWeightBuild::start() {
    if (job_.busy()) return false;
    const std::string& name = programState().personalityName;
    if (!isSafeFileName(name)) ZV_RAISE(kErrFileNotFound, "Bad file name: " + name);
    auto run = std::make_shared<Run>();
    run->personalityName = name;
    run->memory = memoryCopy();
    run->workPath = dataPath("Data\\" + name + ".w3tmp");
    run->tablePath = dataPath("Personalities\\" + name + ".dt3");
    run->countedPath = dataPath("Data\\" + name + ".w3dt3");
    run->progress.cursor = static_cast<int64_t>(run->memory.size());
    // The first figure is the whole memory: once the job runs, the cursor may already have moved on.
    const int64_t toGo = run->progress.cursor.load();
    run_ = run;
    job_.start([run, count = countPairs_](std::stop_token stop) {
        std::optional<std::string> lines = wordweights::pairLines(run->memory, run->progress, stop);
        if (!lines || stop.stop_requested()) {
            run->stopped = true;
            return;
        }
        run->finalProcessing = true;
        if (!writeFileAtomic(run->workPath, wordweights::workFileText(std::move(*lines)))) {
            run->problem = fileNotWrittenMessage(run->workPath);
            return;
        }
        count(run->workPath, run->countedPath);
        const FileRead counted = readWholeFileChecked(run->countedPath, run->table);
        std::error_code ignored;
        std::filesystem::remove(run->countedPath, ignored);
        if (counted != FileRead::Done) run->problem = "The count of the word pairs did not come back: " + fileNotReadMessage(run->countedPath);
    });
    setStatus(QString::number(toGo) + " left to go.");
    pollTimer_.start();
    return true;
}

void WordWeightBuild::stop() { job_.requestStop(); }

void WordWeightBuild::poll() {
    if (job_.finished()) {
        pollTimer_.stop();
        guarded("WordWeightsWindow", "onBuildFinished", [this] { finish(); });
        return;
    }
    if (!run_) return;
    if (run_->finalProcessing) setStatus("Final processing... please wait.");
    else setStatus(QString::number(run_->progress.cursor.load()) + " left to go.");
}

void WordWeightBuild::finish() {
    std::shared_ptr<Run> run = std::move(run_);
    // A stop pressed at any moment before the build is collected, even once the count has ended.
    const bool stopAsked = job_.stopRequested();
    if (job_.busy()) {
        try {
            job_.collect();
        } catch (...) {
            setStatus("Ready");
            throw;
        }
    }
    // The work file (megabytes for a large memory) is only the count's input: a build that ends
    // without its table leaves none behind.
    auto dropWorkFile = [&run] {
        std::error_code ignored;
        if (run && run->finalProcessing) std::filesystem::remove(run->workPath, ignored);
    };
    if (!run || run->stopped || stopAsked) {
        dropWorkFile();
        setStatus("Stopped.");
        return;
    }
    // An autosave still writing the old table would otherwise end after this write, and put it back.
    if (run->problem.empty()) finishPersonalityAutosave();
    if (run->problem.empty() && !writeFileAtomic(run->tablePath, run->table)) run->problem = fileNotWrittenMessage(run->tablePath);
    if (!run->problem.empty()) {
        dropWorkFile();
        setStatus("Ready");
        showMessage(run->problem + " The word weights were not built.");
        return;
    }
    // A personality loaded meanwhile keeps its own word weights; the table file written belongs to
    // the personality the build started with.
    if (programState().personalityName == run->personalityName) {
        personalityTexts().wordWeightsText = run->table;
        personalityTexts().wordWeightsFileUnreadable = false;  // the build has just written the file anew
        engine().LoadDT3(run->table.c_str());
    }
    setStatus("Done!");
}

void WordWeightBuild::setStatus(const QString& status) {
    if (status == status_) return;
    status_ = status;
    emit statusChanged(status_);
}

WordWeightBuild& wordWeightBuild() {
    // Made on first use and never destroyed with the program's statics: a build still running at
    // exit ends with the process.
    static auto* build = new WordWeightBuild([](const std::string& workPath, const std::string& tablePath) {
        engine().ParseWW3Map(workPath.c_str(), tablePath.c_str());
    });
    return *build;
}

}  // namespace zv
