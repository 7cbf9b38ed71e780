// The library as the desktop program sees it: loaded by name at run time, each export looked up by
// its name. This runs in a child process so the library's state never meets the engine objects that
// the test program links directly.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "thread_count.h"
#include "zvcore.h"

namespace {

using zvtest::kSanitizerThreads;
using zvtest::threadCount;

namespace fs = std::filesystem;

class Library {
public:
    explicit Library(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}
    ~Library() {
        if (handle_) dlclose(handle_);
    }
    bool loaded() const { return handle_ != nullptr; }

    // Looks the export up by name, as the program binds it on first use.
    template <typename Fn>
    Fn get(const char* name) {
        void* symbol = handle_ ? dlsym(handle_, name) : nullptr;
        if (!symbol) missing_ += std::string(name) + " ";
        return reinterpret_cast<Fn>(symbol);
    }
    const std::string& missing() const { return missing_; }

private:
    void* handle_;
    std::string missing_;
};

using SetText = void (*)(const char*);
using GetText = void (*)(char*);
using GetLength = int32_t (*)();
using SetNumber = void (*)(const int16_t*);
using GetNumber = int32_t (*)();
using GetAddress = const char* (*)();

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Everything the desktop program does through the loaded library; returns what went wrong.
std::string exerciseLibrary(const std::string& folder) {
    Library lib(ZV_ENGINE_LIBRARY);
    if (!lib.loaded()) return std::string("dlopen failed: ") + dlerror();
    auto setUsersName = lib.get<SetText>("SetUsersName");
    auto getUsersName = lib.get<GetAddress>("GetUsersName");
    auto getUsersNameLength = lib.get<GetLength>("GetUsersNameLength");
    auto setBotsName = lib.get<SetText>("SetBotsName");
    auto getBotsName = lib.get<GetText>("GetBotsName");
    auto getBotsNameLength = lib.get<GetLength>("GetBotsNameLength");
    auto loadSettings = lib.get<SetText>("LoadZuvaSettings");
    auto saveSettings = lib.get<SetText>("SaveZuvaSettings");
    auto changeQuestionFrequency = lib.get<SetNumber>("ChangeQuestionFrequencyValue");
    auto loadMemory = lib.get<SetText>("LoadMemory");
    auto getMemoryLength = lib.get<GetLength>("GetMemoryLength");
    auto getMemoryString = lib.get<GetText>("GetMemoryString");
    auto setIndependence = lib.get<SetNumber>("SetIndependence");
    auto getIndependence = lib.get<GetNumber>("GetIndependence");
    if (!lib.missing().empty()) return "missing exports: " + lib.missing();

    std::string problems;
    auto check = [&](bool ok, const std::string& what) {
        if (!ok) problems += what + "\n";
    };

    check(getIndependence() == 10, "independence before any call");
    for (int16_t v : {1, 2, 20}) {
        setIndependence(&v);
        check(getIndependence() == v, "independence " + std::to_string(v));
    }

    setUsersName("Alex");
    const char* first = getUsersName();
    setUsersName("Bo");
    check(std::string(getUsersName()) == "Bo" && getUsersNameLength() == 2, "users name");
    check(std::string(first) == "Alex", "earlier users name address");

    const std::string bot(1000, 'Z');
    setBotsName(bot.c_str());
    std::string botBuffer(static_cast<std::size_t>(getBotsNameLength()) + 1, '\x7f');
    getBotsName(botBuffer.data());
    check(botBuffer == bot + '\0', "bots name copy");

    loadSettings("QuestFreq=25\r\nLove=7\r\nDefaultReply1=Hello.\r\nMemoryPriority=long\r\nWordWeights=True\r\n");
    const std::string firstFile = folder + "/first.dat", secondFile = folder + "/second.dat";
    saveSettings(firstFile.c_str());
    const std::string saved = readFile(firstFile);
    check(saved.find("QuestFreq=25\r\n") != std::string::npos, "saved question frequency");
    check(saved.find("DefaultReply1=Hello.\r\n") != std::string::npos, "saved default reply");
    check(saved.find("MemoryPriority=long\r\n") != std::string::npos, "saved memory type");
    const int16_t zero = 0;
    changeQuestionFrequency(&zero);
    loadSettings(saved.c_str());
    saveSettings(secondFile.c_str());
    check(readFile(secondFile) == saved, "settings file round trip");

    loadMemory("A\r\rB");
    const int32_t length = getMemoryLength();
    std::string memoryBuffer(static_cast<std::size_t>(length) + 1, '\x7f');
    getMemoryString(memoryBuffer.data());
    check(length == 45, "memory length");
    check(memoryBuffer == "A\r\n\r\nB\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n\r\n\r\n" + std::string(1, '\0'),
          "memory text");
    return problems;
}

// Everything the other end writes to fd until it closes it; fd is closed afterwards.
std::string readUntilClosed(int fd) {
    std::string text;
    char chunk[512];
    for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

// A forked child's whole output through a pipe and how it ended. body runs in the child with the
// pipe's writing end and must end the process itself.
struct ChildEnd {
    std::string output;
    int status = -1;
};

template <typename Body>
ChildEnd forkWithPipe(Body body) {
    int channel[2];
    if (pipe(channel) != 0) return {"pipe failed", -1};
    const pid_t child = fork();
    if (child < 0) return {"fork failed", -1};
    if (child == 0) {
        close(channel[0]);
        body(channel[1]);
        _exit(4);
    }
    close(channel[1]);
    ChildEnd end;
    end.output = readUntilClosed(channel[0]);
    if (waitpid(child, &end.status, 0) != child) end.status = -1;
    return end;
}

// Runs body in a forked child and returns what it reported; an empty text means all went well.
template <typename Body>
std::string runInChild(Body body) {
    const ChildEnd end = forkWithPipe([&](int report) {
        const std::string problems = body();
        if (!problems.empty()) (void)!write(report, problems.data(), problems.size());
        close(report);
        _exit(problems.empty() ? 0 : 1);
    });
    if (end.status == -1) return end.output + " (the child could not be started or waited for)";
    if (!WIFEXITED(end.status)) return end.output + " (the child did not end normally)";
    if (WEXITSTATUS(end.status) != 0 && end.output.empty()) return "the child failed";
    return end.output;
}

TEST(LoadedLibrary, ExportsWorkWhenLookedUpByName) {
    char pattern[] = "/tmp/zv-dlopen-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    const std::string report = runInChild([&] { return exerciseLibrary(folder); });
    fs::remove_all(folder);
    EXPECT_EQ(report, "");
}

// A whole turn, callback mode and the word tools, through the loaded library only.
std::string exerciseTurns() {
    Library lib(ZV_ENGINE_LIBRARY);
    if (!lib.loaded()) return std::string("dlopen failed: ") + dlerror();
    std::string problems;
    auto check = [&](bool ok, const char* what) {
        if (!ok) problems += std::string(what) + "; ";
    };
    using Callback = int32_t (*)(char16_t*);
    auto loadSettings = lib.get<SetText>("LoadZuvaSettings");
    auto loadMemory = lib.get<SetText>("LoadMemory");
    auto loadRelated = lib.get<SetText>("LoadDT2");
    auto setBotsName = lib.get<SetText>("SetBotsName");
    auto setUsersName = lib.get<SetText>("SetUsersName");
    auto learningEnable = lib.get<void (*)()>("LearningEnable");
    auto deliver = lib.get<SetText>("DeliverMessage");
    auto finalOut = lib.get<GetText>("GetFinalOutMessage");
    auto rawOut = lib.get<GetText>("GetRawOutMessage");
    auto busy = lib.get<uint8_t (*)()>("IsJEMActive");
    auto inLogLength = lib.get<GetLength>("GetLastRawInMessagesLength");
    auto setCallBack = lib.get<void (*)()>("SetCallBack");
    auto setOutCallback = lib.get<void (*)(Callback)>("SetOutMessageCallback");
    auto freeOle = lib.get<void (*)(char16_t*)>("FreeOleString");
    auto switchYouMe = lib.get<GetText>("SwitchYouMe");
    auto niallInput = lib.get<SetText>("NiallInput");
    auto niallOutput = lib.get<GetText>("NiallOutput");
    auto grammarDomain = lib.get<GetNumber>("GetGrammarDomain");
    auto shutdown = lib.get<void (*)()>("ShutdownEngine");
    if (!lib.missing().empty()) return "missing exports: " + lib.missing();

    // The settings the program hands over at start-up.
    loadSettings(readFile(std::string(ZV_FIXTURES) + "/../../data/Zuva4Std/Data/Settings.dat").c_str());
    setBotsName("Zuva");
    setUsersName("Sam");
    learningEnable();
    loadRelated("{'music'} |songs| |melody|\r\n\r\n");
    loadMemory("I love music with a gentle melody.\r\n\r\nRain makes the garden smell fresh.\r\n\r\n"
               "Books take me to faraway places.\r\n\r\nI enjoy cooking soup on cold days.");
    deliver("Do you like music?");
    std::string reply(800, '\0');
    finalOut(reply.data());
    reply.resize(std::strlen(reply.c_str()));
    check(!reply.empty(), "a turn gives a reply");
    check(reply.find("music") != std::string::npos, ("the reply is about the line's subject: " + reply).c_str());
    std::string raw(800, '\0');
    rawOut(raw.data());
    check(raw[0] != '\0', "raw reply kept");
    check(busy() == 0, "no turn running after the turn");
    check(inLogLength() == 0, "a turn answered by the search logs no in-message");

    char words[200] = "I think you are kind";
    switchYouMe(words);
    check(std::string(words).find("you think I am kind") != std::string::npos ||
              std::string(words).find("You think I am kind") != std::string::npos,
          "person switch");
    // The first learnt word ends a walk, so only a walk through the second sentence gives text.
    niallInput("i like tea");
    niallInput("we like tea");
    char chain[800] = {};
    for (int i = 0; i < 50 && chain[0] == '\0'; ++i) niallOutput(chain);
    check(std::string(chain) == "we like tea", (std::string("word chain walk: ") + chain).c_str());
    check(grammarDomain() == 0, "grammar domain loads nothing");

    // Callback mode: the reply arrives as a length-prefixed UTF-16 string that the receiver frees.
    static std::string received;
    static std::atomic<bool> arrived{false};
    static void (*release)(char16_t*) = nullptr;
    release = freeOle;
    setOutCallback([](char16_t* text) -> int32_t {
        uint32_t bytes = 0;
        std::memcpy(&bytes, reinterpret_cast<unsigned char*>(text) - 4, 4);
        for (uint32_t i = 0; i < bytes / 2; ++i) received.push_back(static_cast<char>(text[i]));
        release(text);
        arrived = true;
        return 0;
    });
    setCallBack();
    deliver("Tell me about rain.");
    for (int i = 0; i < 500 && !arrived; ++i) usleep(10000);
    check(arrived, "callback mode delivers the reply");
    check(!received.empty(), "callback reply has text");
    // As the program does before it ends: the engine joins its reply workers, so none is left.
    shutdown();
    return problems;
}

TEST(LoadedLibrary, TurnsCallbacksAndWordToolsWorkThroughTheLoadedLibrary) {
    EXPECT_EQ(runInChild(exerciseTurns), "");
}

// The process leaves while callback-mode workers still have lines to answer, without a shutdown
// call: the library's own exit handling ends them before anything that ran before it is torn down.
// The check runs as an exit handler registered before the library's, so it runs after them.
int gExitReport = -1;
std::atomic<int> gRepliesHandedOver{0};
std::size_t gThreadsBefore = 0;

void checkNoWorkerAtExit() {
    // A joined thread can stay listed for a moment while the kernel finishes its exit; a worker
    // still answering lines would stay far longer than this.
    const std::size_t expected = gThreadsBefore + kSanitizerThreads;
    std::size_t now = threadCount();
    for (int i = 0; i < 20 && now > expected; ++i) {
        usleep(1000);
        now = threadCount();
    }
    const int handedOver = gRepliesHandedOver;
    usleep(100000);
    std::string problems;
    if (now > expected) problems += "workers still ran at exit: " + std::to_string(now - gThreadsBefore) + "; ";
    if (gRepliesHandedOver != handedOver) problems += "a reply arrived during exit; ";
    if (!problems.empty()) (void)!write(gExitReport, problems.data(), problems.size());
    close(gExitReport);
    _exit(problems.empty() ? 0 : 1);
}

std::string leaveWhileWorkersRun(int report) {
    gExitReport = report;
    gThreadsBefore = threadCount();
    std::atexit(checkNoWorkerAtExit);
    void* lib = dlopen(ZV_ENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!lib) return std::string("dlopen failed: ") + dlerror();
    auto loadMemory = reinterpret_cast<SetText>(dlsym(lib, "LoadMemory"));
    auto deliver = reinterpret_cast<SetText>(dlsym(lib, "DeliverMessage"));
    auto setCallBack = reinterpret_cast<void (*)()>(dlsym(lib, "SetCallBack"));
    auto setOutCallback = reinterpret_cast<void (*)(int32_t (*)(char16_t*))>(dlsym(lib, "SetOutMessageCallback"));
    auto freeOle = reinterpret_cast<void (*)(char16_t*)>(dlsym(lib, "FreeOleString"));
    if (!loadMemory || !deliver || !setCallBack || !setOutCallback || !freeOle) return "missing exports";
    static void (*release)(char16_t*) = freeOle;
    std::string memory;
    for (int i = 0; i < 4000; ++i) memory += "Cats number " + std::to_string(i) + " purr all day long.\r\n\r\n";
    loadMemory(memory.c_str());
    setOutCallback([](char16_t* reply) -> int32_t {
        release(reply);
        ++gRepliesHandedOver;
        return 0;
    });
    setCallBack();
    deliver("cats");
    for (int i = 0; i < 500 && gRepliesHandedOver == 0; ++i) usleep(10000);
    if (gRepliesHandedOver == 0) return "no reply in callback mode";
    for (int i = 0; i < 8; ++i) deliver("cats purr all day");
    std::exit(0);
}

TEST(LoadedLibrary, LeavingTheProcessEndsTheCallbackWorkersFirst) {
    const ChildEnd end = forkWithPipe([](int report) {
        const std::string problem = leaveWhileWorkersRun(report);
        (void)!write(report, problem.data(), problem.size());
        _exit(1);
    });
    EXPECT_EQ(end.output, "");
    EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0) << "the child did not end cleanly";
}

// ---- Unloading while the engine's threads run ----

bool libraryMapped() {
    const std::string name = fs::path(ZV_ENGINE_LIBRARY).filename().string();
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find(name) != std::string::npos) return true;
    }
    return false;
}

// Large enough that the load prepares the statements on threads of their own and the search sums
// ahead on helper threads; short statements of few words keep the load cheap, also under a
// sanitizer.
std::string largeMemory() {
    const char* const fillers[] = {"Ok.", "Yes.", "Fine.", "Sure."};
    std::string text;
    for (int i = 0; i < 30000; ++i) {
        text += i % 500 == 0 ? "The garden has roses." : fillers[i % 4];
        text += "\r\n\r\n";
    }
    return text;
}

enum class TurnMode { Plain, Callback };

std::atomic<int> gUnloadReplies{0};
void (*gUnloadRelease)(char16_t*) = nullptr;

int32_t countUnloadReply(char16_t* reply) {
    gUnloadRelease(reply);
    ++gUnloadReplies;
    return 0;
}


// Loads the library, gives it a large memory, starts a turn and unloads it; returns what went wrong.
// In callback mode every other round waits for a reply first, so the unload meets the workers both
// before and after their first turn.
std::string loadTurnAndUnload(TurnMode mode, const std::string& memory, int round) {
    const std::size_t threadsBefore = threadCount();
    void* lib = dlopen(ZV_ENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!lib) return std::string("dlopen failed: ") + dlerror();
    auto loadMemory = reinterpret_cast<SetText>(dlsym(lib, "LoadMemory"));
    auto deliver = reinterpret_cast<SetText>(dlsym(lib, "DeliverMessage"));
    auto finalOut = reinterpret_cast<GetText>(dlsym(lib, "GetFinalOutMessage"));
    auto setCallBack = reinterpret_cast<void (*)()>(dlsym(lib, "SetCallBack"));
    auto setOutCallback = reinterpret_cast<void (*)(int32_t (*)(char16_t*))>(dlsym(lib, "SetOutMessageCallback"));
    auto setMinimum = reinterpret_cast<SetNumber>(dlsym(lib, "ChangeMinimumRelevance"));
    gUnloadRelease = reinterpret_cast<void (*)(char16_t*)>(dlsym(lib, "FreeOleString"));
    if (!loadMemory || !deliver || !finalOut || !setCallBack || !setOutCallback || !setMinimum || !gUnloadRelease) {
        return "missing exports";
    }
    // Under a minimum the search walks only the statements with a search word, summed ahead on
    // helper threads.
    const int16_t minimum = 10;
    setMinimum(&minimum);
    loadMemory(memory.c_str());
    if (mode == TurnMode::Plain) {
        deliver("Tell me about the garden.");
        char reply[800] = {};
        finalOut(reply);
        if (reply[0] == '\0') return "the turn gave no reply";
    } else {
        setOutCallback(countUnloadReply);
        setCallBack();
        const int repliesBefore = gUnloadReplies;
        deliver("Tell me about the garden.");
        // Waits on the reply itself: a turn that never ends is the watchdog's to report.
        while (round % 2 == 1 && gUnloadReplies == repliesBefore) usleep(1000);
        deliver("What grows in the garden?");
    }
    dlclose(lib);
    const int repliesAtUnload = gUnloadReplies;
    const std::size_t expected = threadsBefore + (round == 0 ? kSanitizerThreads : 0);
    std::string problems;
    if (const std::size_t now = zvtest::threadsAfterSettling(expected); now > expected) {
        problems += std::to_string(now - threadsBefore) + " threads outlived the unload; ";
    }
    if (libraryMapped()) problems += "the library stayed mapped; ";
    if (gUnloadReplies != repliesAtUnload) problems += "a reply arrived after the unload; ";
    return problems;
}

// The heap the process has in use (a sanitizer's allocator keeps its own count, which also holds
// what its runtime keeps for each library that came and went). The allocator's caches would count as in use here: the child
// that runs the rounds starts with one arena and no per-thread cache, so what the rounds leave
// behind is all that changes between rounds.
std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

constexpr const char* kRoundsVariable = "ZV_UNLOAD_ROUNDS_CHILD";
// An unload gives back everything the library took: a few bytes a round are the allocator's own
// bookkeeping, a block the library kept (the smallest it makes is 16 bytes) is more.
constexpr std::size_t kMostHeapKeptPerUnload = 8;

// The child's side: runs the rounds and reports each finished one with one byte on `report`.
[[noreturn]] void runUnloadRounds(TurnMode mode, int rounds, int report) {
    const std::string memory = largeMemory();
    // The second round still makes what the loader keeps for good once a library came and went.
    constexpr int kWarmUpRounds = 2;
    std::size_t heapAfterWarmUp = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::string problem = loadTurnAndUnload(mode, memory, round);
        const std::string line = problem.empty() ? "." : "!round " + std::to_string(round + 1) + ": " + problem;
        (void)!write(report, line.data(), line.size());
        if (!problem.empty()) _exit(1);
        if (round == kWarmUpRounds - 1) heapAfterWarmUp = heapInUse();
    }
#if defined(__SANITIZE_ADDRESS__)
    // Under a sanitizer its leak check finds what the library left behind with nothing pointing at
    // it any more.
    (void)heapAfterWarmUp;
    if (__lsan_do_recoverable_leak_check() != 0) {
        const std::string line = "!the unloads left memory behind (the leak report above says where)";
        (void)!write(report, line.data(), line.size());
        _exit(1);
    }
#else
    const std::size_t heapAtEnd = heapInUse();
    const std::size_t grown = heapAtEnd - std::min(heapAfterWarmUp, heapAtEnd);
    const auto measured = static_cast<std::size_t>(rounds - kWarmUpRounds);
    if (rounds > kWarmUpRounds && grown > kMostHeapKeptPerUnload * measured) {
        const std::string line =
            "!the heap grew by " + std::to_string(grown) + " bytes over " + std::to_string(measured) + " unloads";
        (void)!write(report, line.data(), line.size());
        _exit(1);
    }
#endif
    _exit(0);
}

// The rounds run in a fresh start of this program, so that its allocator is set up for counting
// (GLIBC_TUNABLES is read only at start); it takes its orders from the environment before any test.
const bool gRunsUnloadRoundsWhenAsked = [] {
    const char* orders = std::getenv(kRoundsVariable);
    if (!orders) return false;
    int mode = 0, rounds = 0, report = -1;
    if (std::sscanf(orders, "%d %d %d", &mode, &rounds, &report) != 3) _exit(2);
    runUnloadRounds(static_cast<TurnMode>(mode), rounds, report);
}();

// Runs the rounds in a child process that reports each finished round with one byte. A round that
// reports nothing for this long has hung (the engine deadlocked in the unload), and the child is
// ended: a hang fails the test instead of stalling the test run. It measures no speed; any round
// that ends at all ends far sooner, also under a sanitizer.
constexpr int kSilentRoundMilliseconds = 120000;

std::string unloadRoundsInChild(TurnMode mode, int rounds) {
    int channel[2];
    if (pipe(channel) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        close(channel[0]);
        const std::string orders = std::to_string(static_cast<int>(mode)) + " " + std::to_string(rounds) + " " +
                                   std::to_string(channel[1]);
        setenv(kRoundsVariable, orders.c_str(), 1);
        setenv("GLIBC_TUNABLES", "glibc.malloc.tcache_count=0:glibc.malloc.arena_max=1", 1);
        execl("/proc/self/exe", "test_engine", static_cast<char*>(nullptr));
        _exit(3);
    }
    close(channel[1]);
    int finished = 0;
    std::string problem;
    char chunk[512];
    for (;;) {
        pollfd watched{channel[0], POLLIN, 0};
        if (poll(&watched, 1, kSilentRoundMilliseconds) == 0) {
            kill(child, SIGKILL);
            problem = "round " + std::to_string(finished + 1) + " hung";
            break;
        }
        const ssize_t n = read(channel[0], chunk, sizeof chunk);
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            if (!problem.empty() || chunk[i] == '!') {
                problem += chunk[i];
            } else {
                ++finished;
            }
        }
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (problem.empty() && finished != rounds) {
        problem = "the child ended after " + std::to_string(finished) + " rounds (status " + std::to_string(status) + ")";
    }
    return problem;
}

constexpr int kUnloadRounds = 200;

TEST(LibraryUnload, EndsEveryThreadAfterATurnOnTheCallersThread) {
    EXPECT_EQ(unloadRoundsInChild(TurnMode::Plain, kUnloadRounds), "");
}

TEST(LibraryUnload, EndsEveryThreadAndCallsNoMoreWhileCallbackTurnsRun) {
    EXPECT_EQ(unloadRoundsInChild(TurnMode::Callback, kUnloadRounds), "");
}

// ---- Unloading from inside the library's own call ----

void* gSelfUnloadedLibrary = nullptr;
int gSelfUnloadTrace = -1;

void traceToPipe(void*, const char* line) {
    (void)!write(gSelfUnloadTrace, line, std::strlen(line));
    (void)!write(gSelfUnloadTrace, "\n", 1);
}

int32_t unloadFromTheCallback(OleString) {
    dlclose(gSelfUnloadedLibrary);
    return 0;
}

// The callback cannot unload the library (it would return into unloaded code): the process ends
// then, but with a line in the host's trace that says why, not somewhere inside the unload.
TEST(LibraryUnload, FromInsideTheCallbackEndsTheProcessWithATracedReason) {
    const ChildEnd end = forkWithPipe([](int trace) {
        gSelfUnloadTrace = trace;
        gSelfUnloadedLibrary = dlopen(ZV_ENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!gSelfUnloadedLibrary) _exit(2);
        const ZvHostServices services{nullptr, nullptr, nullptr, nullptr, traceToPipe};
        reinterpret_cast<void (*)(const ZvHostServices*)>(dlsym(gSelfUnloadedLibrary, "SetHostServices"))(&services);
        reinterpret_cast<void (*)(ZvOutMessageCallback)>(dlsym(gSelfUnloadedLibrary, "SetOutMessageCallback"))(
            unloadFromTheCallback);
        reinterpret_cast<void (*)()>(dlsym(gSelfUnloadedLibrary, "SetCallBack"))();
        reinterpret_cast<SetText>(dlsym(gSelfUnloadedLibrary, "DeliverMessage"))("Hello there.");
        // The worker ends the process; should it not, the child ends on its own after a while.
        sleep(120);
        _exit(0);
    });
    EXPECT_TRUE(WIFSIGNALED(end.status) && WTERMSIG(end.status) == SIGABRT) << "status " << end.status;
    EXPECT_NE(end.output.find("The engine library was unloaded from inside its out-message callback: the process ends."),
              std::string::npos)
        << end.output;
}

// The host's pump or message box, called by the engine in the middle of one of its own calls, cannot
// unload the library either: the process ends with a line that names where the unload came from,
// not with a fault when the service returns into the unloaded code.
void unloadOnce(void*) {
    if (!gSelfUnloadedLibrary) return;
    dlclose(std::exchange(gSelfUnloadedLibrary, nullptr));
}

void unloadFromTheMessageBox(void* context, const char*, const char*, uint32_t) { unloadOnce(context); }

TEST(LibraryUnload, FromInsideTheHostsServicesEndsTheProcessWithATracedReason) {
    const std::string folder = fs::temp_directory_path() / ("zv-unload-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string memoryFile = folder + "/Unload.mem";
    std::ofstream(memoryFile, std::ios::binary) << "Cats purr.\r\n\r\nDogs bark.\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n";
    struct Case {
        const char* name;
        bool messageBox;  // else the pump unloads
        std::function<void(void*)> call;
        const char* expected;
    };
    const char* const fromThePump =
        "The engine library was unloaded from inside the host's message pump while an engine call was at work: the "
        "process ends.";
    const std::vector<Case> cases = {
        {"LoadZuvaPersonality", false,
         [&](void* lib) {
             using Load = void (*)(const char*, const char*, const char*);
             reinterpret_cast<Load>(dlsym(lib, "LoadZuvaPersonality"))(memoryFile.c_str(), "none.dt2", "none.dt3");
         },
         fromThePump},
        {"FixSpelling1", false,
         [](void* lib) {
             reinterpret_cast<SetText>(dlsym(lib, "LoadMemory"))("Cats purr.\r\n\r\nDogs bark.\r\n\r\n");
             reinterpret_cast<SetText>(dlsym(lib, "LoadSpellData"))("cats\r\npurr\r\n");
             reinterpret_cast<void (*)()>(dlsym(lib, "FixSpelling1"))();
         },
         fromThePump},
        {"StartDT3Parse", false,
         [](void* lib) {
             const int16_t zero = 0;
             reinterpret_cast<void (*)(const char*, const char*, const int16_t*)>(dlsym(lib, "StartDT3Parse"))(
                 "Cats purr.\r\n\r\nDogs bark.\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n", "", &zero);
         },
         fromThePump},
        {"the message box", true,
         [](void* lib) {
             using Load = void (*)(const char*, const char*, const char*);
             reinterpret_cast<Load>(dlsym(lib, "LoadZuvaPersonality"))("", "", "");
         },
         "The engine library was unloaded from inside the host's message box while an engine call was at work: the "
         "process ends."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildEnd end = forkWithPipe([&c](int trace) {
            gSelfUnloadTrace = trace;
            gSelfUnloadedLibrary = dlopen(ZV_ENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
            if (!gSelfUnloadedLibrary) _exit(2);
            void* lib = gSelfUnloadedLibrary;
            ZvHostServices services{};
            services.trace = traceToPipe;
            if (c.messageBox) {
                services.messageBox = unloadFromTheMessageBox;
            } else {
                services.pump = unloadOnce;
            }
            reinterpret_cast<void (*)(const ZvHostServices*)>(dlsym(lib, "SetHostServices"))(&services);
            c.call(lib);
            _exit(gSelfUnloadedLibrary ? 5 : 0);  // 5: the service was never called
        });
        EXPECT_TRUE(WIFSIGNALED(end.status) && WTERMSIG(end.status) == SIGABRT) << "status " << end.status;
        EXPECT_NE(end.output.find(c.expected), std::string::npos) << end.output;
    }
    fs::remove_all(folder);
}

// exit() from inside the callback runs the library's teardown on the very worker that is inside the
// callback: the engine says so in the host's trace, ends its other threads, and the process ends
// with the status the host gave, not in std::terminate.
int32_t exitFromTheCallback(OleString) { std::exit(7); }

TEST(LibraryUnload, ExitFromInsideTheCallbackEndsTheProcessWithATracedReason) {
    const ChildEnd end = forkWithPipe([](int trace) {
        gSelfUnloadTrace = trace;
        void* lib = dlopen(ZV_ENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!lib) _exit(2);
        const ZvHostServices services{nullptr, nullptr, nullptr, nullptr, traceToPipe};
        reinterpret_cast<void (*)(const ZvHostServices*)>(dlsym(lib, "SetHostServices"))(&services);
        reinterpret_cast<SetText>(dlsym(lib, "LoadMemory"))("Cats purr.\r\n\r\nDogs bark.\r\n\r\n");
        reinterpret_cast<void (*)(ZvOutMessageCallback)>(dlsym(lib, "SetOutMessageCallback"))(exitFromTheCallback);
        reinterpret_cast<void (*)()>(dlsym(lib, "SetCallBack"))();
        // A second line waits behind the first: its worker is ended, not left running into the exit.
        reinterpret_cast<SetText>(dlsym(lib, "DeliverMessage"))("Do cats purr?");
        reinterpret_cast<SetText>(dlsym(lib, "DeliverMessage"))("Do dogs bark?");
        // The worker ends the process; should it not, the child ends on its own after a while.
        sleep(120);
        _exit(0);
    });
    EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 7) << "status " << end.status;
    EXPECT_NE(end.output.find("exit() was called from inside the out-message callback: the engine ends its other "
                              "threads and the process ends."),
              std::string::npos)
        << end.output;
}

// exit() from inside a host service the engine called (the pump during a turn, the message box,
// the trace) ends the process with the host's status, and the host's trace says so first, as from
// inside the callback.
bool gExitCalled = false;
void exitOnce(void*) {
    if (std::exchange(gExitCalled, true)) return;
    std::exit(7);
}
void exitFromTheMessageBox(void* context, const char*, const char*, uint32_t) { exitOnce(context); }
void traceThenExit(void* context, const char* line) {
    traceToPipe(context, line);
    exitOnce(context);
}

TEST(LibraryUnload, ExitFromInsideTheHostsServicesEndsTheProcessWithATracedReason) {
    enum class Service { Pump, MessageBox, Trace };
    struct Case {
        const char* name;
        Service service;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"the pump", Service::Pump, "exit() was called from inside the host's message pump: the engine ends its other "
                                    "threads and the process ends."},
        {"the message box", Service::MessageBox,
         "exit() was called from inside the host's message box: the engine ends its other threads and the process "
         "ends."},
        {"the trace", Service::Trace,
         "exit() was called from inside the host's trace: the engine ends its other threads and the process ends."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildEnd end = forkWithPipe([&c](int trace) {
            gSelfUnloadTrace = trace;
            void* lib = dlopen(ZV_ENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
            if (!lib) _exit(2);
            ZvHostServices services{};
            services.trace = c.service == Service::Trace ? traceThenExit : traceToPipe;
            if (c.service == Service::Pump) services.pump = exitOnce;
            if (c.service == Service::MessageBox) services.messageBox = exitFromTheMessageBox;
            reinterpret_cast<void (*)(const ZvHostServices*)>(dlsym(lib, "SetHostServices"))(&services);
            reinterpret_cast<SetText>(dlsym(lib, "LoadMemory"))("Cats purr.\r\n\r\nDogs bark.\r\n\r\n");
            if (c.service == Service::Pump) {
                reinterpret_cast<SetText>(dlsym(lib, "DeliverMessage"))("Do cats purr?");
            } else {
                // An empty path is told through the message box, or without one through the trace.
                using Load = void (*)(const char*, const char*, const char*);
                reinterpret_cast<Load>(dlsym(lib, "LoadZuvaPersonality"))("", "", "");
            }
            _exit(gExitCalled ? 3 : 5);  // 5: the service was never called
        });
        EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 7) << "status " << end.status;
        EXPECT_NE(end.output.find(c.expected), std::string::npos) << end.output;
    }
}

// exit() from inside the callback while another host thread keeps calling exports: that thread
// reads what stands, never freed state, while the exit runs (the check below runs as an exit
// handler registered before the library's, so after the library's own exit handling).
std::atomic<int> gReaderRounds{0};
std::atomic<bool> gReaderSawWrongText{false};
std::mutex gReaderMutex;
std::condition_variable gReaderRoundDone;
// Not a std::string: the test program's own objects are destroyed by the exit too.
constexpr std::size_t kLongNameLength = 300;

void readerThread(void* lib) {
    auto getBotsName = reinterpret_cast<GetText>(dlsym(lib, "GetBotsName"));
    auto getBotsNameLength = reinterpret_cast<GetLength>(dlsym(lib, "GetBotsNameLength"));
    auto getMemoryLength = reinterpret_cast<GetLength>(dlsym(lib, "GetMemoryLength"));
    auto getMemoryString = reinterpret_cast<GetText>(dlsym(lib, "GetMemoryString"));
    const std::string longName(kLongNameLength, 'N');
    std::vector<char> name(longName.size() + 1);
    std::vector<char> memory;
    for (;;) {
        const bool nameRight = getBotsNameLength() == static_cast<int32_t>(longName.size()) &&
                               (getBotsName(name.data()), std::string(name.data()) == longName);
        memory.assign(static_cast<std::size_t>(std::max(getMemoryLength(), 0)) + 1, '\0');
        getMemoryString(memory.data());
        const bool memoryRight = std::string(memory.data()).rfind("Cats purr.\r\n\r\nDogs bark.", 0) == 0;
        if (!nameRight || !memoryRight) gReaderSawWrongText = true;
        {
            std::lock_guard lock(gReaderMutex);
            ++gReaderRounds;
        }
        gReaderRoundDone.notify_all();
    }
}

void checkTheReaderAtExit() {
    std::string problems;
    {
        std::unique_lock lock(gReaderMutex);
        const int from = gReaderRounds;
        // A bound only so that a reader that never gets through fails instead of hanging.
        if (!gReaderRoundDone.wait_for(lock, std::chrono::seconds(60), [from] { return gReaderRounds >= from + 20; })) {
            problems += "the reader stopped during the exit; ";
        }
    }
    if (gReaderSawWrongText) problems += "the reader read texts that were no longer there; ";
    if (!problems.empty()) (void)!write(gExitReport, problems.data(), problems.size());
    close(gExitReport);
}

int32_t exitFromTheCallbackOnce(OleString) { std::exit(7); }

TEST(LibraryUnload, ExitFromInsideTheCallbackLeavesAnotherThreadsExportsReadingWhatStands) {
    const ChildEnd end = forkWithPipe([](int report) {
        gExitReport = report;
        std::atexit(checkTheReaderAtExit);
        void* lib = dlopen(ZV_ENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!lib) _exit(2);
        reinterpret_cast<SetText>(dlsym(lib, "SetBotsName"))(std::string(kLongNameLength, 'N').c_str());
        reinterpret_cast<SetText>(dlsym(lib, "LoadMemory"))("Cats purr.\r\n\r\nDogs bark.\r\n\r\n");
        std::thread(readerThread, lib).detach();
        {
            std::unique_lock lock(gReaderMutex);
            gReaderRoundDone.wait(lock, [] { return gReaderRounds > 0; });
        }
        reinterpret_cast<void (*)(ZvOutMessageCallback)>(dlsym(lib, "SetOutMessageCallback"))(exitFromTheCallbackOnce);
        reinterpret_cast<void (*)()>(dlsym(lib, "SetCallBack"))();
        reinterpret_cast<SetText>(dlsym(lib, "DeliverMessage"))("Do cats purr?");
        // The worker ends the process; should it not, the child ends on its own after a while.
        sleep(120);
        _exit(0);
    });
    EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 7) << "status " << end.status << " " << end.output;
    EXPECT_EQ(end.output, "");
}

std::set<std::string> declaredExports() {
    const fs::path header = ZV_ENGINE_HEADER;
    std::ifstream in(header);
    std::set<std::string> names;
    const std::regex declaration(R"(^ZV_API [^(]*?([A-Za-z_][A-Za-z0-9_]*)\s*\()");
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (std::regex_search(line, match, declaration)) names.insert(match[1]);
    }
    return names;
}

std::set<std::string> definedDynamicSymbols() {
    const std::string command = std::string("nm -D --defined-only '") + ZV_ENGINE_LIBRARY + "' 2>/dev/null";
    std::set<std::string> names;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return names;
    char line[1024];
    while (fgets(line, sizeof line, pipe)) {
        std::istringstream fields(line);
        std::string address, kind, name;
        if (fields >> address >> kind >> name) names.insert(name.substr(0, name.find('@')));
    }
    pclose(pipe);
    return names;
}

TEST(LoadedLibrary, ExportsExactlyWhatTheHeaderDeclares) {
    const std::set<std::string> declared = declaredExports();
    ASSERT_GT(declared.size(), 100u) << "the header was not found or not understood";
    const std::set<std::string> exported = definedDynamicSymbols();
    ASSERT_FALSE(exported.empty()) << "nm gave no symbols";
    for (const std::string& name : exported) EXPECT_TRUE(declared.count(name)) << name << " is exported but not declared";
    // Every declared export is there too: the program may call any of them.
    for (const std::string& name : declared) EXPECT_TRUE(exported.count(name)) << name << " is declared but not exported";
}

}  // namespace
