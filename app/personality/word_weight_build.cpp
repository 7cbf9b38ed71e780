#include "personality/word_weight_build.h"

#include <atomic>
#include <utility>

#include "personality/personality_state.h"
#include "platform/engine.h"
#include "platform/guard.h"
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
    wordweights::BuildProgress progress;
    std::atomic<bool> finalProcessing{false};
    bool stopped = false;
    std::string table;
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
    run->memory = personalityTexts().memoryText;
    run->workPath = dataPath("Data\\" + name + ".w3tmp");
    run->tablePath = dataPath("Personalities\\" + name + ".dt3");
    run->progress.cursor = static_cast<int64_t>(run->memory.size());
    run_ = run;
    job_.start([run, count = countPairs_](std::stop_token stop) {
        std::optional<std::string> lines = wordweights::pairLines(run->memory, run->progress, stop);
        if (!lines || stop.stop_requested()) {
            run->stopped = true;
            return;
        }
        run->finalProcessing = true;
        if (!writeFileAtomic(run->workPath, wordweights::workFileText(std::move(*lines))))
            ZV_RAISE(kErrFileAccess, "Path/File access error: " + run->workPath);
        count(run->workPath, run->tablePath);
        if (stop.stop_requested()) {  // the count has ended, but the program keeps its word weights
            run->stopped = true;
            return;
        }
        if (readWholeFileChecked(run->tablePath, run->table) != FileRead::Done)
            ZV_RAISE(kErrFileNotFound, "File not found: " + run->tablePath);
    });
    setStatus(QString::number(run->progress.cursor.load()) + " left to go.");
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
    if (job_.busy()) {
        try {
            job_.collect();
        } catch (...) {
            setStatus("Ready");
            throw;
        }
    }
    if (!run || run->stopped) {
        setStatus("Stopped.");
        return;
    }
    // A personality loaded meanwhile keeps its own word weights; the table file written belongs to
    // the personality the build started with.
    if (programState().personalityName == run->personalityName) {
        personalityTexts().wordWeightsText = run->table;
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
