// The word-weight table builder: the backward walk through the memory's records, the split of a
// record into words, the pair lines, and the build on its own thread (one at a time, stoppable,
// its table kept and handed to the engine only for the personality it was made for).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "personality/personality_state.h"
#include "personality/word_weight_build.h"
#include "personality/word_weight_builder.h"
#include "personality/word_weights_window.h"
#include "platform/guard.h"
#include "../windows_fixture.h"
#include "support/wait_until.h"

namespace {

using zv::wordweights::MemoryWalk;
using zv::wordweights::pairLines;
using zv::wordweights::splitRecordWords;
using Words = std::vector<std::string>;

// Collects each record in visiting order, last first. An empty view is the walk's end signal, so
// the loop stops at the first one. The cursor is read only after that, which shows where the
// finished walk came to rest.
std::vector<std::string> walkAll(const std::string& memory, std::size_t* endCursor = nullptr) {
    MemoryWalk walk(memory);
    std::vector<std::string> records;
    for (std::string_view r = walk.previousRecord(); !r.empty(); r = walk.previousRecord()) records.emplace_back(r);
    if (endCursor) *endCursor = walk.cursor();
    return records;
}

// The stop source is never triggered, so pairLines has to return a value here; value() would throw
// if the walk reported that it had been stopped.
std::string pairsOf(const std::string& memory) {
    zv::wordweights::BuildProgress progress;
    std::stop_source never;
    return pairLines(memory, progress, never.get_token()).value();
}

TEST(WordWeightMemoryWalk, VisitsRecordsFromLastToFirstAndEndsAtTheStart) {
    std::size_t cursor = 0;
    EXPECT_EQ(walkAll("A1\r\n\r\nB2\r\n\r\nC3\r\n\r\n", &cursor), (Words{"C3", "B2", "A1"}));
    // Positions count from 1, so a walk that has used up the memory rests at 1, not 0.
    EXPECT_EQ(cursor, 1u);
    // Text after the last blank line is no record; extra line ends between records are passed over.
    EXPECT_EQ(walkAll("one\r\n\r\n\r\n\r\ntwo\r\n\r\nthree"), (Words{"two", "one"}));
    // The end marker between blank lines is a record like any other.
    EXPECT_EQ(walkAll("hello there\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n\r\n\r\n"),
              (Words{"$MEMORY DISPATCH VERSION 3.07", "hello there"}));
    // Three ways to have no record: no text, text that no blank line closes, and a blank line with
    // nothing before it.
    for (const char* none : {"", "no separator at all", "\r\n\r\n"}) EXPECT_TRUE(walkAll(none).empty()) << none;
}

TEST(WordWeightMemoryWalk, RecordAroundAPositionMovesToItsStart) {
    const std::string memory = "first one\r\n\r\nsecond one\r\n\r\n";
    MemoryWalk walk(memory, 0);
    // "first one" and its blank line take 13 characters, so "second one" begins at position 14
    // counted from 1, and 17 falls on its "o". The call moves both the caller's position and the
    // walk's own cursor back to 14.
    std::size_t p = 17;  // inside "second one"
    EXPECT_EQ(walk.recordAround(p), "second one");
    EXPECT_EQ(p, 14u);
    EXPECT_EQ(walk.cursor(), 14u);
    std::size_t past = memory.size();  // no blank line follows: nothing moves
    EXPECT_EQ(walk.recordAround(past), "");
    EXPECT_EQ(past, memory.size());
}

TEST(WordWeightWordSplit, SplitsAsTheTableRulesSay) {
    struct Case {
        const char* record;
        Words words;
    } cases[] = {
        {"don't stop", {"don't", "stop"}},
        {"O'Brien came", {"O", "'", "Brien", "came"}},
        {"'quoted' word", {"'", "quoted", "'", "word"}},
        {"the end.", {"the", "end", "."}},
        {"pi is 3.14 e.g so", {"pi", "is", "3.14", "e.g", "so"}},
        {"well-known (really), yes? no! \"hi\"",
         {"well-known", "(", "really", ")", ",", "yes", "?", "no", "!", "\"", "hi", "\""}},
        {"two  blanks;colon:here", {"two", "blanks;colon:here"}},
        {"line\r\nbreak", {"line\r\nbreak"}},
        {"", {}},
    };
    // A blank ends a word, and two in a row leave no empty word between them. A full stop inside
    // "3.14" or "e.g" stays, while one at the end becomes a word of its own. Semicolons, colons
    // and line ends do not split, so "blanks;colon:here" stays whole.
    for (const Case& c : cases) EXPECT_EQ(splitRecordWords(c.record), c.words) << c.record;
}

TEST(WordWeightWordSplit, KeepsAtMostTheFirst199Words) {
    std::string record;
    for (int i = 0; i < 250; ++i) record += "w" + std::to_string(i) + " ";
    // The words are numbered from 0, so the 199th and last one kept is w198; the other 51 are
    // dropped.
    const Words words = splitRecordWords(record);
    ASSERT_EQ(words.size(), 199u);
    EXPECT_EQ(words.back(), "w198");
}

TEST(WordWeightPairs, PairsEveryOrderedPlaceOfLongWordsInOneRecord) {
    // Pairing goes by place, not by spelling: each of the 4 places pairs with the 3 others, giving
    // 12 lines. The word "cat" stands at two places, so "cat-cat" comes out twice and repeated
    // lines are kept.
    const std::string pairs = pairsOf("cat saw the cat\r\n\r\n");
    EXPECT_EQ(pairs,
              "cat-saw\r\ncat-the\r\ncat-cat\r\n"
              "saw-cat\r\nsaw-the\r\nsaw-cat\r\n"
              "the-cat\r\nthe-saw\r\nthe-cat\r\n"
              "cat-cat\r\ncat-saw\r\ncat-the\r\n");
    // Words of two characters or less, usage counters and words across a line break never pair;
    // records pair only within themselves, last record first.
    EXPECT_EQ(pairsOf("is it big #[3]#\r\n\r\nred\r\nfox runs\r\n\r\nalpha beta\r\n\r\n"),
              "alpha-beta\r\nbeta-alpha\r\n");
    EXPECT_EQ(pairsOf(""), "");
    // The work file is the pair lines plus one more line end, so even an empty list gives a file
    // that is not empty.
    EXPECT_EQ(zv::wordweights::workFileText(""), "\r\n");
}

TEST(WordWeightPairs, OnlyThe199FirstWordsOfARecordPair) {
    std::string record;
    for (int i = 0; i < 250; ++i) record += "word" + std::to_string(i) + " ";
    const std::string pairs = pairsOf(record + "\r\n\r\n");
    // Each of the 199 places pairs with the 198 others, one line each. The numbering starts at 0,
    // so word199 is the 200th word and must not appear.
    EXPECT_EQ(std::count(pairs.begin(), pairs.end(), '\n'), 199 * 198);
    EXPECT_EQ(pairs.find("word199"), std::string::npos);
}

TEST(WordWeightPairs, StopsOnceTheBlocksAreFull) {
    // Each record of 199 eight-letter words gives 39,402 lines of 19 characters (about 50 blocks),
    // so 250 records pass the 10,000 blocks and the records first in memory are never reached.
    std::string record;
    for (int i = 0; i < 199; ++i) record += "wd" + std::to_string(100000 + i) + " ";
    std::string memory = "early record\r\n\r\n";
    for (int r = 0; r < 250; ++r) memory += record + "\r\n\r\n";
    const std::string pairs = pairsOf(memory);
    // The 20 spare characters per block leave room for one 19-character line that runs past the
    // block's mark. The lower bound below shows that the walk ended because the blocks were full,
    // not sooner.
    EXPECT_LE(pairs.size(), (zv::wordweights::kPairBlockCharacters + 20) * zv::wordweights::kPairBlocks);
    EXPECT_GT(pairs.size(), zv::wordweights::kPairBlockCharacters * (zv::wordweights::kPairBlocks - 1));
    EXPECT_EQ(pairs.find("early"), std::string::npos);
}

TEST(WordWeightPairs, AStopRequestEndsTheWalkWithNothing) {
    zv::wordweights::BuildProgress progress;
    std::stop_source source;
    source.request_stop();
    // A stopped walk gives no value at all, which callers can tell apart from the empty string of
    // a memory without pairs.
    EXPECT_FALSE(pairLines("some words here\r\n\r\n", progress, source.get_token()).has_value());
}

// The build on its thread, with a counting step that stands in for the engine's.
class WordWeightBuildTest : public zvtest::WindowsTest {
protected:
    // Guards countCalls, which the counting step fills on the build's thread. The tests read it
    // only after the build has ended.
    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> countCalls;
    std::string tableToWrite = "cat-saw 1\r\n";
    // While this is true the counting step waits, so a test can act at a known point in the middle
    // of a build.
    std::atomic<bool> holdCount{false};
    std::atomic<bool> counting{false};  // the count has begun
    std::atomic<bool> counted{false};   // the count has returned

    void SetUp() override {
        WindowsTest::SetUp();
        // The name decides the file names: this one gives Data/Ada.w3tmp and
        // Personalities/Ada.dt3.
        zv::programState().personalityName = "Ada";
        std::filesystem::create_directories(dataRoot / "Data");
        std::filesystem::create_directories(dataRoot / "Personalities");
    }
    // The step sets its flags in a fixed order: counting before it waits, counted only after the
    // table is written. A test that sees counted can therefore rely on the table file being there.
    // The lambda holds the fixture's pointer, so a build using it must not outlive the fixture.
    zv::WordWeightBuild::CountPairs fakeCount() {
        return [this](const std::string& work, const std::string& table) {
            counting = true;
            while (holdCount) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            {
                std::lock_guard lock(mutex);
                countCalls.emplace_back(work, table);
            }
            zv::writeFileAtomic(table, tableToWrite);
            counted = true;
        };
    }
    // Turns the event loop instead of just sleeping, because the end of a build is collected
    // there. A failed ASSERT leaves only this helper, not the test that called it.
    static void waitUntilDone(zv::WordWeightBuild& build) {
        QElapsedTimer clock;
        clock.start();
        while (build.running() && clock.elapsed() < 10000) zvtest::nextEvents();
        ASSERT_FALSE(build.running());
    }
};

TEST_F(WordWeightBuildTest, WritesTheWorkFileCountsItAndHandsTheTableToTheEngine) {
    zv::personalityTexts().memoryText = "cat saw it\r\n\r\n";
    zv::WordWeightBuild build(fakeCount());
    std::vector<QString> statuses;
    // Without a receiver object the lambda runs on whichever thread emits, and statuses has no
    // lock, so this needs the signal to come from the test's own thread.
    QObject::connect(&build, &zv::WordWeightBuild::statusChanged, [&](const QString& s) { statuses.push_back(s); });
    ASSERT_TRUE(build.start());
    waitUntilDone(build);
    // "it" is too short to pair, which leaves two words and so two lines, followed by the work
    // file's extra line end.
    EXPECT_EQ(read("Data/Ada.w3tmp"), "cat-saw\r\nsaw-cat\r\n\r\n");
    ASSERT_EQ(countCalls.size(), 1u);
    EXPECT_EQ(countCalls[0].first, (dataRoot / "Data/Ada.w3tmp").string());
    EXPECT_EQ(read("Personalities/Ada.dt3"), tableToWrite);
    EXPECT_FALSE(std::filesystem::exists(countCalls[0].second)) << "the count's own file is not left behind";
    EXPECT_EQ(zv::personalityTexts().wordWeightsText, tableToWrite);
    EXPECT_EQ(engine.argsOf("LoadDT3"), "\"" + tableToWrite + "\"");
    ASSERT_FALSE(statuses.empty());
    // The first status gives the full length, here 10 characters and two line ends: "14 left to
    // go." The number is what remains because the walk runs from the end to the start.
    EXPECT_EQ(statuses.front(), QString::number(zv::personalityTexts().memoryText.size()) + " left to go.");
    EXPECT_EQ(statuses.back(), "Done!");
}

TEST_F(WordWeightBuildTest, RunsOnceAtATimeAndAStoppedBuildKeepsNothing) {
    zv::personalityTexts().memoryText = "cat saw it\r\n\r\n";
    zv::personalityTexts().wordWeightsText = "old-table 2\r\n";
    zv::WordWeightBuild build(fakeCount());
    // Set before the start, so the first build cannot finish before the second start is tried. The
    // stop below likewise comes before the release, so the count cannot return ahead of it.
    holdCount = true;
    ASSERT_TRUE(build.start());
    EXPECT_FALSE(build.start()) << "a second build while one runs";
    build.stop();
    holdCount = false;
    waitUntilDone(build);
    // The stop came before the count or during it; either way nothing of the run is kept.
    EXPECT_EQ(build.status(), "Stopped.");
    EXPECT_EQ(zv::personalityTexts().wordWeightsText, "old-table 2\r\n");
    EXPECT_FALSE(engine.called("LoadDT3"));
    // The same object is used again: the earlier stop request must not carry over into the new
    // run.
    EXPECT_TRUE(build.start()) << "a new build once the last has ended";
    waitUntilDone(build);
    EXPECT_EQ(build.status(), "Done!");
}

// Stopped means nothing written: a stop that comes while the engine counts, or after its count has
// returned but before the build is collected, leaves the table file byte for byte.
TEST_F(WordWeightBuildTest, AStopDuringTheFinalStepLeavesTheTableFileAsItWas) {
    // The bytes 0x93 and 0x94 are not valid UTF-8 here and the last line has no line end, so
    // reading the table as text and writing it back could change it. Only a file left untouched is
    // sure to compare equal.
    const std::string oldTable = "old-table 2\r\n\x93quoted\x94-word 1\r\nno-line-end 3";
    for (const bool stopWhileCounting : {true, false}) {
        SCOPED_TRACE(stopWhileCounting ? "stop while counting" : "stop after the count");
        write("Personalities/Ada.dt3", oldTable);
        zv::personalityTexts().memoryText = "cat saw it\r\n\r\n";
        zv::personalityTexts().wordWeightsText = oldTable;
        engine.calls.clear();
        // The flags belong to the fixture and outlive a round, so a value left from the first
        // round would end the second round's wait at once.
        counting = counted = false;
        holdCount = stopWhileCounting;
        zv::WordWeightBuild build(fakeCount());
        ASSERT_TRUE(build.start());
        QElapsedTimer clock;
        clock.start();
        // The wait for this flag sleeps and turns no events. Events would let the finished build
        // be collected, and in the second round the stop would then come too late to matter.
        std::atomic<bool>& reached = stopWhileCounting ? counting : counted;
        while (!reached && clock.elapsed() < 10000) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_TRUE(reached);
        if (!stopWhileCounting) std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the thread ends
        build.stop();
        holdCount = false;
        waitUntilDone(build);
        EXPECT_EQ(build.status(), "Stopped.");
        EXPECT_EQ(read("Personalities/Ada.dt3"), oldTable);
        EXPECT_FALSE(std::filesystem::exists(dataRoot / "Data/Ada.w3tmp")) << "a stopped build leaves its work file";
        EXPECT_EQ(zv::personalityTexts().wordWeightsText, oldTable);
        EXPECT_FALSE(engine.called("LoadDT3"));
    }
}

TEST_F(WordWeightBuildTest, APersonalityLoadedMeanwhileKeepsItsOwnWeights) {
    zv::personalityTexts().memoryText = "cat saw it\r\n\r\n";
    zv::personalityTexts().wordWeightsText = "bea-table 1\r\n";
    zv::WordWeightBuild build(fakeCount());
    holdCount = true;
    ASSERT_TRUE(build.start());
    // The name changes while the count is held. The build keeps the name it started with, so the
    // table still goes to Ada's file, while the program's copy and the engine, now Bea's, are left
    // alone.
    zv::programState().personalityName = "Bea";
    holdCount = false;
    waitUntilDone(build);
    EXPECT_EQ(read("Personalities/Ada.dt3"), tableToWrite);
    EXPECT_EQ(zv::personalityTexts().wordWeightsText, "bea-table 1\r\n");
    EXPECT_FALSE(engine.called("LoadDT3"));
}

TEST_F(WordWeightBuildTest, AMissingTableIsReportedAndANameThatIsNoFileIsRefused) {
    zv::personalityTexts().memoryText = "cat saw it\r\n\r\n";
    zv::WordWeightBuild build([](const std::string&, const std::string&) {});  // writes no table
    ASSERT_TRUE(build.start());
    waitUntilDone(build);
    EXPECT_TRUE(shownText("The count of the word pairs did not come back: The file "));
    EXPECT_TRUE(shownText("Ada.w3dt3 is not there. The word weights were not built."));
    // The failure is told in plain words, without the location line of an error report.
    EXPECT_FALSE(shownText("Location: QUELLISA."));
    EXPECT_EQ(build.status(), "Ready");
    EXPECT_FALSE(engine.called("LoadDT3"));
    EXPECT_FALSE(std::filesystem::exists(dataRoot / "Data/Ada.w3tmp")) << "a failed build leaves its work file";

    // The name holds a path separator and would lead out of the Personalities folder. The start
    // throws before any build is running.
    zv::programState().personalityName = "..\\Settings";
    EXPECT_THROW(build.start(), zv::AppError);
    EXPECT_FALSE(build.running());
}

TEST_F(WordWeightBuildTest, TheWindowHidesStartWhileTheProgramsBuildRuns) {
    // The program's build counts with the engine: this one writes the table it is asked for.
    struct CountingEngine : zvtest::RecordingEngine {
        void ParseWW3Map(const char* work, const char* table) override {
            // The base class records the call, which the check on ParseWW3Map needs. The table
            // must be written too, or the build would report it missing.
            RecordingEngine::ParseWW3Map(work, table);
            zv::writeFileAtomic(table, "cat-saw 1\r\n");
        }
    } counter;
    // The engine is set by pointer to a local object, so the fixture's engine has to be put back
    // before this test returns. An ASSERT in the body could leave before that line.
    zv::setEngine(&counter);
    zv::personalityTexts().memoryText = "cat saw it\r\n\r\n";
    auto& window = loadedWindow<WordWeightsWindow>(true);
    EXPECT_EQ(window.statusLabel->text(), "Ready");
    window.onStartClicked();
    EXPECT_TRUE(zv::wordWeightBuild().running());
    // No events have been turned since the click, so the build still counts as running. isHidden
    // tells whether the button itself was hidden, whereas isVisible would also depend on the
    // window being shown.
    EXPECT_TRUE(window.startButton->isHidden());
    EXPECT_FALSE(window.stopButton->isHidden());
    waitUntilDone(zv::wordWeightBuild());
    EXPECT_EQ(window.statusLabel->text(), "Done!");
    EXPECT_FALSE(window.startButton->isHidden());
    EXPECT_TRUE(window.stopButton->isHidden());
    EXPECT_TRUE(counter.called("ParseWW3Map"));
    EXPECT_EQ(zv::personalityTexts().wordWeightsText, "cat-saw 1\r\n");
    EXPECT_EQ(read("Personalities/Ada.dt3"), "cat-saw 1\r\n");
    zv::setEngine(&engine);
}

}  // namespace
