/*
 * Runs whole turns through DeliverMessage and checks what they leave behind: the cleaned line, the
 * final and raw replies, the rotated history and an idle engine. Without callback mode a turn runs
 * on the calling thread, and the host's pump is called inside it, from where a test can deliver a
 * line, load a memory or have the search stopped. In callback mode workers answer the lines in
 * order and hand each reply to one plain function. That function reaches the test's local object
 * through a global pointer, so the workers must be finished before such a test ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine_values.h"
#include "memory.h"
#include "reply_history.h"
#include "reply_turn.h"
#include "reply_test_support.h"
#include "statement_scan.h"
#include "statement_search.h"
#include "thread_count.h"

namespace {

using namespace replytest;
using namespace std::chrono_literals;

class ReplyTurnTest : public ReplyTest {
protected:
    // With these two values one word shared with the line is enough to make a statement a
    // candidate, which the candidate counts below rely on.
    void SetUp() override {
        ReplyTest::SetUp();
        setNumber(ChangeSameWordValue, 10);
        setNumber(ChangeMinimumRelevance, 1);
        // Traits at 10 always show, so no statement is held back by the dice.
        setNumber(SetEgoValue, 10);
        setNumber(SetLoveValue, 10);
        setNumber(SetHornyValue, 10);
        SuggestibleOn();
    }
    // The workers have to be finished before the base fixture clears up, or a late turn would run
    // into the next test's state. The services are taken back because their context points to a
    // probe that was a local of the test body and is already gone here.
    void TearDown() override {
        EXPECT_TRUE(zv::waitForReplyWorkers(60s));
        SetHostServices(nullptr);
        ReplyTest::TearDown();
    }
};

TEST_F(ReplyTurnTest, DeliveredLinesAreCleaned) {
    struct Case {
        std::string line;
        std::string cleaned;
    };
    // A line without an end mark gets a full stop, but a single character does not. Line breaks
    // vanish without leaving a blank, and just one leading blank is dropped, so "  two" keeps its
    // second. A comma or slash before the final stop goes, while one after it turns into a second
    // stop.
    const std::vector<Case> cases = {
        {"hello", "hello."},
        {"hi!", "hi!"},
        {"why?", "why?"},
        {"a", "a"},
        {"", ""},
        {"\r\n", ""},
        {"one\r\ntwo", "onetwo."},
        {" lead", "lead."},
        {"  two", " two."},
        {"yes,.", "yes."},
        {"ok.,", "ok.."},
        {"ok./", "ok.."},
        {"end/.", "end."},
    };
    for (const Case& c : cases) EXPECT_EQ(zv::cleanInMessage(c.line), c.cleaned) << c.line;
}

// The question dice follow the frequency on whichever thread a turn runs, also on a thread's first
// turn (callback mode runs every line on a new thread).
TEST_F(ReplyTurnTest, TheFirstTurnOnEachThreadFollowsTheQuestionFrequency) {
    // Six statements share a word with the line, one of them a question: a turn that prefers a
    // question keeps only the first three others beside it.
    LoadMemory(memoryOf({"Bananas are a fruit.", "Monkeys eat bananas.", "Bananas grow in bunches.", "I peel bananas.",
                         "Do you like bananas?", "Bananas are sweet.", "end"})
                   .c_str());
    setNumber(ChangeQuestionFrequencyValue, 0);
    int preferringAQuestion = 0;
    for (int turn = 0; turn < 10; ++turn) {
        // Joining at once keeps the turns one after another, so the count read below belongs to
        // this turn, while each turn is still the first on its thread.
        std::thread([] { DeliverMessage("bananas are yellow"); }).join();
        char count[ZV_NUMBER_BUFFER_SIZE] = {};
        GetRecNumber(count);
        if (std::string(count) == "4") ++preferringAQuestion;
        else EXPECT_EQ(std::string(count), "6");
    }
    // About one turn in a hundred.
    EXPECT_LE(preferringAQuestion, 1);
}

TEST_F(ReplyTurnTest, TheReplyIsRepairedButTheRawReplyKeepsItsWords) {
    LoadMemory(memoryOf({"I are here. you was right", "We are here too, all of us.", "end"}).c_str());
    DeliverMessage("here");
    // The repair mends the verbs and the capital after the stop, but adds no full stop at the end.
    // The raw reply stays as the memory holds it.
    EXPECT_EQ(finalOut(), "I am here. You were right");
    EXPECT_EQ(rawOut(), "I are here. you was right");
}

TEST_F(ReplyTurnTest, FinalReplyIsEmptyBeforeTheFirstTurnAndAfterClearing) {
    EXPECT_EQ(finalOut(), "");
    LoadMemory(memoryOf({"Cats purr all day long.", "Cats sleep a lot today.", "end"}).c_str());
    DeliverMessage("cats");
    EXPECT_FALSE(finalOut().empty());
    ClearFinalOutMessage();
    EXPECT_EQ(finalOut(), "");
    EXPECT_FALSE(rawOut().empty());
}

TEST_F(ReplyTurnTest, TurnsRotateTheHistory) {
    // With learning off the typed lines do not become statements, so the replies come from these
    // three and the history alone changes.
    LearningDisable();
    LoadMemory(memoryOf({"Alpha comes first today.", "Beta comes second at noon.", "Gamma comes third tonight.", "end"}).c_str());
    std::vector<std::string> replies;
    for (const char* line : {"comes one", "comes two", "comes three"}) {
        DeliverMessage(line);
        replies.push_back(rawOut());
    }
    const zv::ReplyHistory& h = zv::replyHistory();
    EXPECT_EQ(h.rawOutMessage, replies[2]);
    EXPECT_EQ(h.prevRawOutMessage, replies[1]);
    EXPECT_EQ(h.prevPrevRawOutMessage, replies[0]);
    // After a turn prevInMessage already holds the line just answered, not the one before it. On
    // the reply side the newest is rawOutMessage, and the name with one "prev" is a turn older.
    EXPECT_EQ(h.prevInMessage, "comes three.");
    EXPECT_EQ(h.prevPrevInMessage, "comes two.");
    EXPECT_EQ(zv::replyTurn().chosenReply, "");
    EXPECT_EQ(IsJEMActive(), 0);
    EXPECT_EQ(LastReplyWasDefault(), 0);
}

TEST_F(ReplyTurnTest, AStopRequestedBetweenTurnsDoesNotReachTheNextTurn) {
    LoadMemory(memoryOf({"Cats purr all day long.", "Our cats sleep a lot today.", "Dogs bark.", "end"}).c_str());
    ForceReturn();
    DeliverMessage("cats");
    // Both statements with cats were counted, so the walk was not cut short by the earlier
    // request.
    EXPECT_EQ(zv::searchState().candidateCount, 2);
    EXPECT_EQ(finalOut(), "Cats purr all day long.");
}

TEST_F(ReplyTurnTest, ReplyBuffersGetAtMost799CharactersAndTheEnd) {
    const std::string longStatement = "Cats " + std::string(1000, 'x') + " end of it.";
    LoadMemory(memoryOf({longStatement, "Our cats sleep a lot today.", "end"}).c_str());
    DeliverMessage("cats");
    // The engine keeps the whole reply of 1016 characters; the cut happens when it is copied out.
    ASSERT_EQ(zv::replyTurn().finalOutMessage, longStatement);
    for (void (*get)(char*) : {GetFinalOutMessage, GetRawOutMessage}) {
        // The buffer is longer than the 800 bytes an export may fill, so a copy that ran on would
        // land in the test's own memory and overwrite the 'Z' at index 800. The terminator belongs
        // at index 799.
        std::vector<char> buffer(1200, 'Z');
        get(buffer.data());
        EXPECT_EQ(std::string(buffer.data()), longStatement.substr(0, 799));
        EXPECT_EQ(buffer[800], 'Z');
    }
}

TEST_F(ReplyTurnTest, NaughtyRepliesAreRecognised) {
    EXPECT_EQ(LastOutMessageWasNaughty(), 0);
    // Both statements that match hold the word, so the result does not depend on which one is
    // chosen.
    LoadMemory(memoryOf({"I like sex all day long.", "You like sex a lot today.", "end"}).c_str());
    DeliverMessage("sex");
    EXPECT_EQ(LastOutMessageWasNaughty(), 1);
}

// The program's message pump runs inside a turn; these hosts record or act from there.
struct PumpProbe {
    // Calls of the pump, and below them those during which the engine called itself active; equal
    // numbers mean that no call came from outside a turn.
    std::atomic<int> pumps{0};
    std::atomic<int> busyPumps{0};
    // Runs once, on the first pump call after it is set.
    std::function<void()> action;
    std::vector<std::thread::id> threads;
    std::mutex mutex;
};

// The services keep a bare pointer to the probe, so the probe must outlive every turn that may
// pump. The pump captures nothing and finds the probe through the context it is handed.
ZvHostServices pumpWith(PumpProbe& probe) {
    ZvHostServices services{};
    services.context = &probe;
    services.pump = [](void* context) {
        auto* p = static_cast<PumpProbe*>(context);
        ++p->pumps;
        if (IsJEMActive()) ++p->busyPumps;
        {
            // The lock ends with this block, before the action runs: an action that delivers a
            // line could enter the pump again on this thread, and a std::mutex must not be locked
            // twice by its owner.
            std::lock_guard lock(p->mutex);
            p->threads.push_back(std::this_thread::get_id());
        }
        if (p->action) {
            // The action is taken out and cleared before it is called, so a pump call made from
            // within it, or by a later turn, does not start it again.
            auto action = std::move(p->action);
            p->action = nullptr;
            action();
        }
    };
    return services;
}

TEST_F(ReplyTurnTest, TheTurnIsBusyWhileThePumpRunsInsideIt) {
    LoadMemory(memoryOf({"Cats purr all day long.", "Our cats sleep a lot today.", "end"}).c_str());
    PumpProbe probe;
    const ZvHostServices services = pumpWith(probe);
    SetHostServices(&services);
    DeliverMessage("cats");
    // Without this check the comparison below would also hold if the pump had never run, as zero
    // equals zero.
    EXPECT_GT(probe.pumps.load(), 0);
    EXPECT_EQ(probe.busyPumps.load(), probe.pumps.load());
    EXPECT_EQ(IsJEMActive(), 0);
}

TEST_F(ReplyTurnTest, ALineDeliveredFromThePumpLeavesTheRunningTurnIntact) {
    SetMemoryType("shrt");
    LearningEnable();
    LoadMemory(memoryOf({"Cats purr all day long.", "Our cats sleep a lot today.", "Dogs bark loudly at night.", "end"}).c_str());
    PumpProbe probe;
    probe.action = [] { DeliverMessage("dogs bark"); };
    const ZvHostServices services = pumpWith(probe);
    SetHostServices(&services);
    DeliverMessage("cats");
    const zv::ReplyHistory& h = zv::replyHistory();
    // (The search gives a line without a blank a trailing one.)
    EXPECT_EQ(h.prevInMessage, "cats. ");
    // The line from the pump was dropped, not put off: it left no trace in the history, although
    // it came in before the running turn had ended.
    EXPECT_EQ(h.prevPrevInMessage, "");
    // The turn learnt its own line, and only that one.
    EXPECT_NE(zv::memory().text.str().find("Cats.\r\n\r\n"), std::string::npos);
    // The loaded "Dogs bark loudly at night." does not match this text, because a blank and not a
    // full stop follows "bark". Only a learnt line would.
    EXPECT_EQ(zv::memory().text.str().find("Dogs bark.\r\n"), std::string::npos);
    // The search went on to the end of the memory and answered the running turn's line.
    EXPECT_EQ(zv::searchState().candidateCount, 2);
    // "ats " fits both "Cats purr" and "Our cats sleep", so either candidate may be the reply.
    EXPECT_NE(zv::replyHistory().rawOutMessage.find("ats "), std::string::npos) << zv::replyHistory().rawOutMessage;
    EXPECT_FALSE(zv::stopRequested());
    EXPECT_EQ(IsJEMActive(), 0);
}

TEST_F(ReplyTurnTest, AMemoryLoadedFromThePumpEndsTheWalkSafely) {
    LoadMemory(memoryOf({"Cats purr all day long.", "Our cats sleep a lot today.", "Cats again here now.", "end"}).c_str());
    std::string larger;
    for (int i = 0; i < 500; ++i) larger += "Cats number " + std::to_string(i) + " purr.\r\n\r\n";
    PumpProbe probe;
    // The walk has begun on four statements when 500 others take their place. Anything it still
    // held from the old text would be stale, so this turn is only required to end; its reply is
    // left open.
    probe.action = [&] { LoadMemory(larger.c_str()); };
    const ZvHostServices services = pumpWith(probe);
    SetHostServices(&services);
    DeliverMessage("cats");
    EXPECT_EQ(IsJEMActive(), 0);
    // The next turn works on the new memory.
    DeliverMessage("cats");
    // The action was used up in the first turn, so this search runs undisturbed over the new
    // statements.
    EXPECT_GE(zv::searchState().candidateCount, 2);
    EXPECT_NE(zv::candidateAtRank(0).find("Cats number"), std::string::npos);
}

TEST_F(ReplyTurnTest, ForceReturnFromAnotherThreadEndsTheSearch) {
    std::string memory;
    for (int i = 0; i < 2000; ++i) memory += "Cats number " + std::to_string(i) + " purr all day long.\r\n\r\n";
    LoadMemory(memory.c_str());
    PumpProbe probe;
    std::mutex mutex;
    std::condition_variable stopped;
    bool done = false;
    probe.action = [&] {
        // Another thread stops the search while the scan waits here in the pump.
        std::thread stopper([&] {
            // The request is made before done is set, so the pump cannot return to the scan until
            // the stop already stands.
            ForceReturn();
            std::lock_guard lock(mutex);
            done = true;
            stopped.notify_all();
        });
        std::unique_lock lock(mutex);
        stopped.wait(lock, [&] { return done; });
        lock.unlock();
        stopper.join();
    };
    const ZvHostServices services = pumpWith(probe);
    SetHostServices(&services);
    DeliverMessage("cats");
    EXPECT_TRUE(done);
    // All 2000 statements match the line, so a count below two shows that the walk ended right
    // after the pump and did not run on to the end.
    EXPECT_LT(zv::searchState().candidateCount, 2);
    EXPECT_EQ(IsJEMActive(), 0);
    // The turn takes the request away as it ends, which leaves the next one free to search.
    EXPECT_FALSE(zv::stopRequested());
}

// Callback mode: replies arrive on the program's function as strings the receiver frees.
struct Received {
    // Read and reset by the callback without the lock, so it has to be set before the first line
    // is delivered.
    bool slowFirst = false;
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::string> replies;
    std::vector<std::thread::id> threads;
};
// The callback type has no context argument, so the receiver is found through this pointer. A test
// sets it before delivering and clears it only after waiting for the workers.
Received* gReceived = nullptr;

// The length stands in the four bytes before the first character, counted in bytes and without the
// terminator: "one." has 8 there, which gives 4 characters. Narrowing by a cast suits the plain
// ASCII texts used here.
std::string narrowed(OleString text) {
    uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<const char*>(text) - sizeof(uint32_t), sizeof(bytes));
    std::string result;
    for (uint32_t i = 0; i < bytes / sizeof(char16_t); ++i) result += static_cast<char>(text[i]);
    EXPECT_EQ(text[bytes / sizeof(char16_t)], u'\0');
    return result;
}

int32_t receive(OleString reply) {
    EXPECT_NE(reply, nullptr);
    if (gReceived->slowFirst) {
        gReceived->slowFirst = false;
        std::this_thread::sleep_for(100ms);
    }
    std::lock_guard lock(gReceived->mutex);
    // The text is copied out before the string is freed below; the receiver owns it and must free
    // it once.
    gReceived->replies.push_back(narrowed(reply));
    gReceived->threads.push_back(std::this_thread::get_id());
    FreeOleString(reply);
    gReceived->arrived.notify_all();
    return 0;
}

TEST_F(ReplyTurnTest, CallbackModeHandsEveryReplyOverInOrder) {
    Received received;
    gReceived = &received;
    PumpProbe probe;
    const ZvHostServices services = pumpWith(probe);
    SetHostServices(&services);
    LoadMemory(memoryOf({"Cats purr all day long.", "Our cats sleep a lot today.", "Dogs bark loudly at night.", "Dogs run in the park.", "end"}).c_str());
    SetCallBack();
    SetOutMessageCallback(receive);
    const std::vector<std::string> lines = {"cats", "dogs", "cats purr", "dogs run"};
    for (const std::string& line : lines) DeliverMessage(line.c_str());
    ASSERT_TRUE(zv::waitForReplyWorkers(60s));
    // The workers are done, so the list can be read without the lock. The count is asserted first
    // because back() on an empty list is undefined.
    ASSERT_EQ(received.replies.size(), lines.size());
    EXPECT_EQ(received.replies.back(), finalOut());
    EXPECT_EQ(zv::replyHistory().prevInMessage, "dogs run.");
    EXPECT_EQ(zv::replyHistory().prevPrevInMessage, "cats purr.");
    for (std::thread::id id : received.threads) EXPECT_NE(id, std::this_thread::get_id());
    // The workers are not the program's window thread: they never ran its pump.
    EXPECT_EQ(probe.pumps.load(), 0);
    gReceived = nullptr;
}

TEST_F(ReplyTurnTest, CallbackRepliesKeepTheOrderOfTheLinesEvenWhenTheReceiverIsSlow) {
    Received received;
    // The first reply is held for 100 ms. If later workers did not wait for it, "two." and
    // "three." would be entered in the list ahead of "one.".
    received.slowFirst = true;
    gReceived = &received;
    SetCallBack();
    SetOutMessageCallback(receive);
    // With no memory every reply is the line itself, person-switched.
    for (const char* line : {"one", "two", "three"}) DeliverMessage(line);
    ASSERT_TRUE(zv::waitForReplyWorkers(60s));
    EXPECT_EQ(received.replies, (std::vector<std::string>{"one.", "two.", "three."}));
    gReceived = nullptr;
}

TEST_F(ReplyTurnTest, CallbackModeSendsAnEmptyReplyToo) {
    Received received;
    gReceived = &received;
    SetCallBack();
    SetOutMessageCallback(receive);
    DeliverMessage("");
    ASSERT_TRUE(zv::waitForReplyWorkers(60s));
    // An empty reply arrives as a real string of length zero; receive() itself fails on a null
    // one.
    EXPECT_EQ(received.replies, std::vector<std::string>{""});
    gReceived = nullptr;
}

TEST_F(ReplyTurnTest, CallbackModeWithoutAFunctionKeepsTheReply) {
    LoadMemory(memoryOf({"Cats purr all day long.", "Our cats sleep a lot today.", "end"}).c_str());
    SetCallBack();
    DeliverMessage("cats");
    ASSERT_TRUE(zv::waitForReplyWorkers(60s));
    // With no function to hand it to, the reply can still be fetched through the export once the
    // worker is done.
    EXPECT_EQ(finalOut(), "Cats purr all day long.");
}

TEST_F(ReplyTurnTest, ExportsMayBeCalledWhileAWorkerRunsItsTurn) {
    std::string memory;
    // A long memory stretches each turn, so that the calls in the loop below fall into running
    // ones.
    for (int i = 0; i < 3000; ++i) memory += "Cats number " + std::to_string(i) + " purr all day long.\r\n\r\n";
    LoadMemory(memory.c_str());
    SetCallBack();
    for (int i = 0; i < 5; ++i) {
        DeliverMessage("cats");
        setNumber(SetLoveValue, static_cast<int16_t>(i));
        (void)IsJEMActive();
        (void)finalOut();
    }
    ASSERT_TRUE(zv::waitForReplyWorkers(60s));
    EXPECT_EQ(zv::replyHistory().prevInMessage, "cats. ");
    // The loop ends with 4, and the value must stand although turns were running while it was
    // written.
    EXPECT_EQ(zv::engineValues().love, 4);
}

TEST_F(ReplyTurnTest, ShutdownEndsEveryWorkerAndNoReplyArrivesAfterIt) {
    Received received;
    gReceived = &received;
    std::string memory;
    for (int i = 0; i < 3000; ++i) memory += "Cats number " + std::to_string(i) + " purr all day long.\r\n\r\n";
    LoadMemory(memory.c_str());
    // Threads still preparing the loaded statements would raise the number taken below, and a
    // worker that stayed behind could then hide in it.
    zv::waitForStatementPreparation();
    const std::size_t before = zvtest::threadCount();
    SetCallBack();
    SetOutMessageCallback(receive);
    for (int i = 0; i < 6; ++i) DeliverMessage("cats purr");
    ShutdownEngine();
    EXPECT_LE(zvtest::threadsAfterSettling(before + zvtest::kSanitizerThreads), before + zvtest::kSanitizerThreads)
        << "a worker outlived the shutdown";
    std::size_t handedOver = 0;
    {
        std::lock_guard lock(received.mutex);
        handedOver = received.replies.size();
    }
    EXPECT_LT(handedOver, 6u) << "lines still waiting are dropped";
    // Gives a reply that was still under way time to arrive, so that the second count would show
    // it.
    std::this_thread::sleep_for(100ms);
    {
        std::lock_guard lock(received.mutex);
        EXPECT_EQ(received.replies.size(), handedOver);
    }
    EXPECT_EQ(IsJEMActive(), 0);

    // The engine stays usable: a later line is answered by a new worker, in order after the rest.
    DeliverMessage("cats");
    ASSERT_TRUE(zv::waitForReplyWorkers(60s));
    std::lock_guard lock(received.mutex);
    // Exactly one more reply: the lines dropped by the shutdown are not taken up again when a new
    // worker starts.
    ASSERT_EQ(received.replies.size(), handedOver + 1);
    EXPECT_FALSE(received.replies.back().empty());
    gReceived = nullptr;
}

TEST_F(ReplyTurnTest, ShutdownFromTheReplyCallbackDoesNotWaitForItself) {
    // Being static, the counter can be used by a lambda without captures, which converts to the
    // plain function pointer. It also outlives the body, hence the reset for a repeated run.
    static std::atomic<int> calls{0};
    calls = 0;
    SetCallBack();
    SetOutMessageCallback([](OleString reply) -> int32_t {
        FreeOleString(reply);
        // This runs on the worker's own thread, so a shutdown that waited for every worker would
        // never return. The count goes up only after it has, which makes a call counted below
        // proof of that.
        ShutdownEngine();
        ++calls;
        return 0;
    });
    DeliverMessage("one");
    ASSERT_TRUE(zv::waitForReplyWorkers(60s));
    EXPECT_EQ(calls.load(), 1);
    // A second line shows that a shutdown from inside the callback leaves the engine able to start
    // a worker again.
    DeliverMessage("two");
    ASSERT_TRUE(zv::waitForReplyWorkers(60s));
    EXPECT_EQ(calls.load(), 2);
}

}  // namespace
