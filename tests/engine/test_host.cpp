#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "../common/ends_within.h"
#include "core.h"
#include "debug_trace.h"
#include "picture_fetch.h"
#include "zvcore.h"

namespace {

struct Recorder {
    int pumps = 0;
    std::vector<std::string> messages;
};

TEST(HostServices, PumpIsThrottledByTheClockAndMessagesReachTheHost) {
    zv::resetEngineForTests();
    Recorder rec;
    ZvHostServices services{};
    services.context = &rec;
    services.pump = [](void* ctx) { static_cast<Recorder*>(ctx)->pumps++; };
    services.messageBox = [](void* ctx, const char* text, const char* caption, uint32_t) {
        static_cast<Recorder*>(ctx)->messages.push_back(std::string(caption) + "|" + text);
    };
    SetHostServices(&services);
    for (int i = 0; i < 1000; ++i) zv::pumpMessages();
    // A thousand calls in well under a second pump only a few times.
    EXPECT_GE(rec.pumps, 1);
    EXPECT_LT(rec.pumps, 100);
    zv::showMessageBox("DT2 file does not exist", "Error", ZV_MB_ICONERROR);
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0], "Error|DT2 file does not exist");
    SetHostServices(nullptr);
    zv::pumpMessagesNow();  // no host: nothing happens, nothing crashes
    EXPECT_EQ(rec.messages.size(), 1u);
}

// What reaches standard output and standard error while body runs.
template <typename Body>
std::string standardStreamsDuring(Body body) {
    std::fflush(stdout);
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    if (!capture) return "no capture file";
    const int savedOut = dup(1);
    const int savedErr = dup(2);
    dup2(fileno(capture), 1);
    dup2(fileno(capture), 2);
    body();
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    close(savedOut);
    close(savedErr);
    std::string written;
    std::rewind(capture);
    for (int c; (c = std::fgetc(capture)) != EOF;) written += static_cast<char>(c);
    std::fclose(capture);
    return written;
}

// A library in someone else's process speaks only through what the host lent it: its trace lines
// (a related-words record longer than a keyword row) and a message for a missing message box go to
// the host's trace, and without one nowhere.
TEST(HostServices, TheEngineWritesNothingOfItsOwnOnlyToTheHostsTrace) {
    zv::resetEngineForTests();
    std::string related = "%dogs{|";
    for (int i = 0; i < 250; ++i) related += "a" + std::to_string(i) + "|";
    related += "\r\n\r\n";
    auto tracingWork = [&related] {
        LoadDT2(related.c_str());
        LoadMemory("Dogs bark at night.\r\n\r\nCats sleep all day.\r\n\r\nend\r\n\r\n");
        DeliverMessage("dogs");
        LoadFiles("", "", "", "", "");
    };
    EXPECT_EQ(standardStreamsDuring(tracingWork), "") << "no host trace";

    std::vector<std::string> lines;
    ZvHostServices services{};
    services.context = &lines;
    services.trace = [](void* ctx, const char* line) { static_cast<std::vector<std::string>*>(ctx)->push_back(line); };
    SetHostServices(&services);
    EXPECT_EQ(standardStreamsDuring(tracingWork), "") << "with a host trace";
    SetHostServices(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("getmatchwordsmod(", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(") : \nMATCHWORDS OVERFLOW!!"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "Error: Settings file does not exist");
    zv::resetEngineForTests();
}

// What the host's pump or message box does while an engine call stands half done around it.
struct ReenteringHost {
    std::function<void()> onPump;
    std::function<void()> onMessageBox;
    std::vector<std::string> traces;

    ZvHostServices services() {
        ZvHostServices s{};
        s.context = this;
        s.pump = [](void* context) {
            auto* host = static_cast<ReenteringHost*>(context);
            if (host->onPump) std::exchange(host->onPump, nullptr)();
        };
        s.messageBox = [](void* context, const char*, const char*, uint32_t) {
            auto* host = static_cast<ReenteringHost*>(context);
            if (host->onMessageBox) std::exchange(host->onMessageBox, nullptr)();
        };
        return s;
    }
};

std::string memoryText() {
    std::vector<char> buffer(static_cast<std::size_t>(GetMemoryLength()) + 1);
    GetMemoryString(buffer.data());
    return buffer.data();
}

std::string finalOutMessage() {
    char buffer[ZV_REPLY_BUFFER_SIZE] = {};
    GetFinalOutMessage(buffer);
    return buffer;
}

// A call that would run work of its own over what the interrupted call is still walking (the
// memory's cursor, the search's candidates, the running turn) is refused from inside the pump or
// the message box, and a trace line names it and where it came from; the interrupted call ends as
// it would have.
TEST(HostServices, CallsThatWouldRunOnHalfDoneWorkAreRefusedWithATraceLine) {
    struct Case {
        const char* name;
        bool fromMessageBox;  // else from the pump during a turn
        void (*call)();
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"logic words", false, [] { GetLogicWords(""); },
         "GetLogicWords was called from inside the host's message pump, with the engine's own work half done "
         "around it: it is not carried out."},
        {"spelling fix", false, [] { FixSpelling1(); },
         "FixSpelling1 was called from inside the host's message pump, with the engine's own work half done around "
         "it: it is not carried out."},
        {"a line during the turn", false, [] { DeliverMessage("Dogs bark loudly."); },
         "DeliverMessage was called from inside the host's message pump during a turn: the line is not answered."},
        {"logic words in a box", true, [] { GetLogicWords(""); },
         "GetLogicWords was called from inside the host's message box, with the engine's own work half done around "
         "it: it is not carried out."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zv::resetEngineForTests();
        ReenteringHost host;
        zv::setTraceSinkForTests([&host](std::string_view, int, std::string_view text) { host.traces.emplace_back(text); });
        LoadMemory("Cats purr all day long.\r\n\r\nDogs bark at night.\r\n\r\nend\r\n\r\n");
        const std::string memoryBefore = memoryText();
        const ZvHostServices services = host.services();
        SetHostServices(&services);
        if (c.fromMessageBox) {
            host.onMessageBox = c.call;
            LoadZuvaPersonality("", "", "");
        } else {
            host.onPump = c.call;
            DeliverMessage("cats");
        }
        SetHostServices(nullptr);
        EXPECT_FALSE(host.onPump) << "the pump was not called";
        EXPECT_FALSE(host.onMessageBox) << "the message box was not shown";
        EXPECT_EQ(host.traces.size(), 1u);
        if (!host.traces.empty()) {
            EXPECT_NE(host.traces[0].find(c.expected), std::string::npos) << host.traces[0];
        }
        if (c.fromMessageBox) {
            EXPECT_EQ(finalOutMessage(), "") << "a reply was made inside the load";
            EXPECT_EQ(memoryText(), memoryBefore);
        } else {
            EXPECT_NE(finalOutMessage(), "");
            // The spelling fix, with no word listed, would have emptied the memory.
            EXPECT_NE(memoryText().find("Dogs bark at night."), std::string::npos);
        }
    }
    zv::setTraceSinkForTests(nullptr);
    zv::resetEngineForTests();
}

// ShutdownEngine from inside the message box of a call that holds the engine lock cannot wait for a
// callback-mode worker that needs that lock: it asks it to stop and returns, as from the pump during
// a turn, instead of waiting for good.
TEST(HostServices, ShutdownFromTheMessageBoxDoesNotWaitForAWorkerThatNeedsTheLock) {
    zv::resetEngineForTests();
    LoadMemory("Cats purr all day long.\r\n\r\nDogs bark at night.\r\n\r\nend\r\n\r\n");
    SetCallBack();
    ReenteringHost host;
    bool shutDown = false;
    host.onMessageBox = [&shutDown] {
        ShutdownEngine();
        shutDown = true;
    };
    const ZvHostServices services = host.services();
    SetHostServices(&services);
    {
        zvtest::MustEndWithin watch(std::chrono::seconds(120), "ShutdownEngine from inside the message box");
        // Holding the lock as the interrupted call does, so the worker for this line waits for it.
        std::lock_guard lock(zv::engineMutex());
        DeliverMessage("cats");
        LoadZuvaPersonality("", "", "");
    }
    SetHostServices(nullptr);
    EXPECT_TRUE(shutDown);
    ShutdownEngine();
    zv::resetEngineForTests();
}

// Two host threads, each call one the header allows: B runs a parse, which holds the engine lock and
// calls the pump; A starts a second parse, whose "already active" message reaches A's trace (or,
// with one lent, its message box) without the engine lock, and from there A reads GetRecNumber,
// which waits for B's parse. Meanwhile B's pump makes a call the engine refuses there, which is
// traced. B must get through (its line waits for A's trace call to return), so both calls end,
// every line arrives, and the trace is never entered by two threads at once.
struct TwoThreadHost {
    std::mutex mutex;
    std::condition_variable changed;
    bool bInPump = false;
    bool aInsideItsMessage = false;
    bool pumpDone = false;
    bool secondStartToldBox = false;
    std::string countReadInside;
    std::vector<std::string> traces;
    int inTrace = 0;
    int mostInTraceAtOnce = 0;

    void waitFor(const bool& flag) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&flag] { return flag; });
    }
    void set(bool& flag) {
        {
            std::lock_guard lock(mutex);
            flag = true;
        }
        changed.notify_all();
    }
    // A, inside the second start's message: reads a value that needs the engine lock.
    void readTheCountInside() {
        set(aInsideItsMessage);
        char count[ZV_NUMBER_BUFFER_SIZE] = {};
        GetRecNumber(count);
        std::lock_guard lock(mutex);
        countReadInside = count;
    }
};

TEST(HostServices, TheTraceAndTheEngineLockNeverWaitForEachOther) {
    for (const bool throughTheMessageBox : {false, true}) {
        SCOPED_TRACE(throughTheMessageBox ? "the message box" : "the trace");
        zv::resetEngineForTests();
        TwoThreadHost host;
        ZvHostServices services{};
        services.context = &host;
        services.pump = [](void* context) {
            auto* h = static_cast<TwoThreadHost*>(context);
            {
                std::lock_guard lock(h->mutex);
                if (h->bInPump || h->pumpDone) return;
            }
            h->set(h->bInPump);
            h->waitFor(h->aInsideItsMessage);
            FixSpelling1();  // refused from inside the pump, with a trace line
            h->set(h->pumpDone);
        };
        services.trace = [](void* context, const char* line) {
            auto* h = static_cast<TwoThreadHost*>(context);
            {
                std::lock_guard lock(h->mutex);
                h->traces.emplace_back(line);
                h->mostInTraceAtOnce = std::max(h->mostInTraceAtOnce, ++h->inTrace);
            }
            if (std::string_view(line).find("DT3 Parser already active.") != std::string_view::npos) {
                h->readTheCountInside();
            }
            std::lock_guard lock(h->mutex);
            --h->inTrace;
        };
        if (throughTheMessageBox) {
            services.messageBox = [](void* context, const char* text, const char*, uint32_t) {
                auto* h = static_cast<TwoThreadHost*>(context);
                if (std::string_view(text).find("DT3 Parser already active.") == std::string_view::npos) return;
                h->set(h->secondStartToldBox);
                h->readTheCountInside();
            };
        }
        SetHostServices(&services);
        const std::string memory =
            "cats like dogs.\r\n\r\ncats chase dogs.\r\n\r\nbirds sing.\r\n\r\n\r\n\r\n"
            "$MEMORY DISPATCH VERSION 3.07\r\n\r\n\r\n";
        const int16_t once = 1;  // pairs in two sentences or more
        {
            zvtest::MustEndWithin watch(std::chrono::seconds(120), "two threads meeting in the trace");
            std::thread b([&] { StartDT3Parse(memory.c_str(), "", &once); });
            host.waitFor(host.bInPump);
            std::thread a([&] { StartDT3Parse(memory.c_str(), "", &once); });
            a.join();
            b.join();
        }
        SetHostServices(nullptr);
        EXPECT_TRUE(host.pumpDone);
        EXPECT_EQ(host.secondStartToldBox, throughTheMessageBox);
        EXPECT_EQ(host.countReadInside, "0");
        EXPECT_EQ(host.mostInTraceAtOnce, 1);
        const auto traced = [&host](std::string_view part) {
            return std::count_if(host.traces.begin(), host.traces.end(),
                                 [part](const std::string& line) { return line.find(part) != std::string::npos; });
        };
        EXPECT_EQ(traced("FixSpelling1 was called from inside the host's message pump"), 1);
        EXPECT_EQ(traced("DT3 Parser already active."), throughTheMessageBox ? 0 : 1);
        std::vector<char> result(static_cast<std::size_t>(GetDT3ParseResultLength()) + 1);
        GetDT3ParseResult(result.data());
        EXPECT_NE(std::string(result.data()).find("%cats{|dogs|"), std::string::npos) << "the first parse ran to its end: " << result.data();
    }
    zv::resetEngineForTests();
}

// The post function is part of the structure only: no export's work calls it, whatever road it
// takes (a turn with its pump, a parse, a message box, a picture fetch, a callback-mode turn).
TEST(HostServices, NoExportCallsThePostFunction) {
    zv::resetEngineForTests();
    struct Counts {
        std::atomic<int> pumps{0};
        std::atomic<int> boxes{0};
        std::atomic<int> posts{0};
    } counts;
    ZvHostServices services{};
    services.context = &counts;
    services.pump = [](void* context) { ++static_cast<Counts*>(context)->pumps; };
    services.messageBox = [](void* context, const char*, const char*, uint32_t) {
        ++static_cast<Counts*>(context)->boxes;
    };
    services.postMessage = [](void* context, intptr_t, uint32_t, intptr_t, intptr_t) {
        ++static_cast<Counts*>(context)->posts;
    };
    SetHostServices(&services);
    LoadMemory("Cats purr all day long.\r\n\r\nDogs bark at night.\r\n\r\nend\r\n\r\n");
    DeliverMessage("cats");
    const int16_t once = 1;
    StartDT3Parse("cats like dogs.\r\n\r\ncats chase dogs.\r\n\r\n\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n", "", &once);
    LoadZuvaPersonality("", "", "");
    GetFotoliaImage();
    EXPECT_TRUE(zv::waitForPictureFetch(std::chrono::seconds(60)));
    SetCallBack();
    DeliverMessage("dogs");
    ShutdownEngine();
    SetHostServices(nullptr);
    EXPECT_GT(counts.pumps.load(), 0);
    EXPECT_EQ(counts.boxes.load(), 1);
    EXPECT_EQ(counts.posts.load(), 0);
    zv::resetEngineForTests();
}

TEST(HostServices, OleStringCarriesItsByteLengthBeforeTheText) {
    OleString s = zv::makeOleString("caf\xE9");
    ASSERT_NE(s, nullptr);
    uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<unsigned char*>(s) - 4, 4);
    EXPECT_EQ(bytes, 8u);
    EXPECT_EQ(s[3], u'\u00E9');
    EXPECT_EQ(s[4], u'\0');
    FreeOleString(s);
    FreeOleString(nullptr);
}

}  // namespace
