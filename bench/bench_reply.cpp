// One turn (a line delivered, the reply read) on memories of 1,000 to 1,000,000 statements beside
// a plain pass over the same memory, the memory's load and save, the engine's heap, and the texts
// that once cost seconds.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "benchmark_main.h"
#include "core.h"
#include "engine_setup.h"
#include "memory.h"
#include "memory_generator.h"
#include "statement_scan.h"
#include "substring_set.h"
#include "zv/files.h"
#include "zv/random.h"
#include "zv/text.h"
#include "zvcore.h"

namespace {

const zvbench::Personality& personality(std::size_t statements) {
    static std::map<std::size_t, zvbench::Personality> made;
    auto it = made.find(statements);
    if (it == made.end()) it = made.emplace(statements, zvbench::generatePersonality(statements)).first;
    return it->second;
}

// The engine as the program sets it up at start-up, with the given personality.
void loadEngine(const zvbench::Personality& p) {
    zv::resetEngineForTests();
    zv::reseedRandom(1);
    zvbench::setUpEngineAsTheProgram(p.trivialWords, p.relatedWords, p.wordWeights);
    LoadMemory(p.memory.c_str());
}

void BM_Turn(benchmark::State& state) {
    const zvbench::Personality& p = personality(static_cast<std::size_t>(state.range(0)));
    loadEngine(p);
    char reply[800];
    // A turn once the load's preparation is done; the first turn after a load is timed apart.
    zv::waitForStatementPreparation();
    DeliverMessage(p.userLines[0].c_str());
    std::size_t line = 1;
    for (auto _ : state) {
        DeliverMessage(p.userLines[line++ % p.userLines.size()].c_str());
        GetFinalOutMessage(reply);
        benchmark::DoNotOptimize(reply);
    }
    state.counters["memory_MB"] = static_cast<double>(p.memory.size()) / 1e6;
}
BENCHMARK(BM_Turn)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// What a user meets is not the median turn: 400 turns of the mixed lines (on the memory's own
// topics, one in four a long line of the commonest words), each timed alone, after the load's
// preparation and one turn. Counters give the median, the 95th percentile and the slowest turn;
// ZV_BENCH_EACH=1 prints every turn's time, candidate count, score, a hash of the first hundred
// ranks, line and reply (to compare the rankings of two builds).
void BM_TurnPercentiles(benchmark::State& state) {
    const zvbench::Personality& p = personality(static_cast<std::size_t>(state.range(0)));
    char reply[800];
    std::vector<double> times;
    for (auto _ : state) {
        loadEngine(p);
        zv::waitForStatementPreparation();
        DeliverMessage(p.userLines[0].c_str());
        times.clear();
        for (const std::string& line : p.mixedLines) {
            const auto start = std::chrono::steady_clock::now();
            DeliverMessage(line.c_str());
            GetFinalOutMessage(reply);
            benchmark::DoNotOptimize(reply);
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (std::getenv("ZV_BENCH_EACH")) {
                char candidates[32], score[64];
                GetRecNumber(candidates);
                GetLastRelevance(score);
                std::string ranking(ZV_STATEMENT_BUFFER_SIZE, '\0');
                GetStatementBuffer(ranking.data());
                std::fprintf(stderr, "%8.2f ms %6s candidates, score %s, first ranks %016zx  %s -> %s\n", times.back(),
                             candidates, score, std::hash<std::string>{}(ranking), line.c_str(), reply);
            }
        }
    }
    std::sort(times.begin(), times.end());
    auto at = [&](double q) { return times[static_cast<std::size_t>(q * static_cast<double>(times.size() - 1))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p95_ms"] = at(0.95);
    state.counters["max_ms"] = times.back();
}
BENCHMARK(BM_TurnPercentiles)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Beside the turn, in the same run: one plain pass over the same memory, lowering it and finding a
// word, the least any turn that reads every statement would cost.
void BM_PlainPass(benchmark::State& state) {
    const zvbench::Personality& p = personality(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string lowered = zv::lowerCase(p.memory);
        benchmark::DoNotOptimize(lowered.find("zebra crossing"));
    }
}
BENCHMARK(BM_PlainPass)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Every thread allocates from the one arena that mallinfo2 reports on, so that what the load's
// preparation threads hold is counted too.
const bool gOneArena = (mallopt(M_ARENA_MAX, 1), true);

// The heap in use, blocks of their own mapping included (large texts and tables get one).
std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The heap the engine holds once a memory is loaded, prepared and has answered a turn, against
// the memory text's own size.
void BM_EngineMemory(benchmark::State& state) {
    const zvbench::Personality& p = personality(static_cast<std::size_t>(state.range(0)));
    double held = 0;
    for (auto _ : state) {
        zv::resetEngineForTests();
        const std::size_t before = heapInUse();
        loadEngine(p);
        zv::waitForStatementPreparation();
        DeliverMessage(p.userLines[0].c_str());
        held = static_cast<double>(heapInUse()) - static_cast<double>(before);
    }
    state.counters["engine_MB"] = held / 1e6;
    state.counters["times_text"] = held / static_cast<double>(p.memory.size());
}
BENCHMARK(BM_EngineMemory)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The first turn after a load (and its preparation) also works out, once, which statements it
// meets have a subject.
void BM_FirstTurnAfterLoad(benchmark::State& state) {
    const zvbench::Personality& p = personality(static_cast<std::size_t>(state.range(0)));
    loadEngine(p);
    char reply[800];
    std::size_t line = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LoadMemory(p.memory.c_str());
        zv::waitForStatementPreparation();
        state.ResumeTiming();
        DeliverMessage(p.userLines[line++ % p.userLines.size()].c_str());
        GetFinalOutMessage(reply);
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_FirstTurnAfterLoad)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A load and the first turn after it, the turn waiting for the load's preparation.
void BM_LoadAndFirstTurn(benchmark::State& state) {
    const zvbench::Personality& p = personality(static_cast<std::size_t>(state.range(0)));
    loadEngine(p);
    char reply[800];
    for (auto _ : state) {
        LoadMemory(p.memory.c_str());
        DeliverMessage(p.userLines[0].c_str());
        GetFinalOutMessage(reply);
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_LoadAndFirstTurn)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// LoadMemory until it returns; the scan's preparation of a large memory goes on beside it.
void BM_LoadMemory(benchmark::State& state) {
    const zvbench::Personality& p = personality(static_cast<std::size_t>(state.range(0)));
    loadEngine(p);
    for (auto _ : state) {
        state.PauseTiming();
        zv::waitForStatementPreparation();
        state.ResumeTiming();
        LoadMemory(p.memory.c_str());
    }
    state.counters["memory_MB"] = static_cast<double>(p.memory.size()) / 1e6;
}
BENCHMARK(BM_LoadMemory)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// LoadMemory into memory the process has handed back to the system, as at a program's first load:
// every page it fills is touched for the first time.
void BM_LoadMemoryFresh(benchmark::State& state) {
    const zvbench::Personality& p = personality(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        loadEngine(zvbench::Personality{});
        zv::waitForStatementPreparation();
        malloc_trim(0);
        state.ResumeTiming();
        LoadMemory(p.memory.c_str());
    }
    state.counters["memory_MB"] = static_cast<double>(p.memory.size()) / 1e6;
}
BENCHMARK(BM_LoadMemoryFresh)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A load and the preparation that goes on beside it, both done.
void BM_LoadMemoryAndPreparation(benchmark::State& state) {
    const zvbench::Personality& p = personality(static_cast<std::size_t>(state.range(0)));
    loadEngine(p);
    for (auto _ : state) {
        LoadMemory(p.memory.c_str());
        zv::waitForStatementPreparation();
    }
}
BENCHMARK(BM_LoadMemoryAndPreparation)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The memory's own share of a load: the text and its statement list, without the scan's preparation.
void BM_LoadMemoryTextOnly(benchmark::State& state) {
    const zvbench::Personality& p = personality(static_cast<std::size_t>(state.range(0)));
    loadEngine(p);
    zv::setEntriesLoadedHook(nullptr);
    for (auto _ : state) LoadMemory(p.memory.c_str());
    zv::setEntriesLoadedHook([] { zv::prepareStatementIndex(); });
}
BENCHMARK(BM_LoadMemoryTextOnly)->Arg(100000)->Unit(benchmark::kMillisecond);

// The scan's share of a load: the per-statement preparation alone.
void BM_PrepareStatements(benchmark::State& state) {
    const zvbench::Personality& p = personality(static_cast<std::size_t>(state.range(0)));
    loadEngine(p);
    for (auto _ : state) {
        zv::prepareStatementIndex();
        zv::waitForStatementPreparation();
    }
}
BENCHMARK(BM_PrepareStatements)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_GetMemoryString(benchmark::State& state) {
    const zvbench::Personality& p = personality(static_cast<std::size_t>(state.range(0)));
    loadEngine(p);
    std::string buffer;
    for (auto _ : state) {
        buffer.resize(static_cast<std::size_t>(GetMemoryLength()) + 1);
        GetMemoryString(buffer.data());
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_GetMemoryString)->Arg(100000)->Unit(benchmark::kMillisecond);

// Texts that once cost seconds: a megabyte of line feeds, of ",." and one word of bytes 0x80 to
// 0xFF delivered as a line; each turn runs on the 10,000-statement personality.
std::string megabyteLine(int kind) {
    const std::size_t mb = 1 << 20;
    std::string text(mb, '\n');
    for (std::size_t i = 0; i < mb; ++i) {
        if (kind == 1) text[i] = i % 2 ? '.' : ',';
        if (kind == 2) text[i] = static_cast<char>(0x80 + i % 128);
    }
    return text;
}

void BM_DeliverMegabyte(benchmark::State& state) {
    const std::string line = megabyteLine(static_cast<int>(state.range(0)));
    const zvbench::Personality& p = personality(10000);
    for (auto _ : state) {
        state.PauseTiming();
        loadEngine(p);
        zv::waitForStatementPreparation();
        state.ResumeTiming();
        DeliverMessage(line.c_str());
    }
}
BENCHMARK(BM_DeliverMegabyte)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A personality of 100,000 statements, each ending in a blank, read from its files.
void BM_LoadPersonalityOfBlankEndedStatements(benchmark::State& state) {
    const zvbench::Personality& p = personality(100000);
    const std::string memoryText = zv::replaceAll(p.memory, "\r\n\r\n", " \r\n\r\n");
    const std::string folder = "/tmp/zv-bench-personality";
    std::filesystem::create_directories(folder);
    zv::writeFileAtomic(folder + "/p.mem", memoryText + zv::memoryFileTrailer());
    zv::writeFileAtomic(folder + "/p.dt2", p.relatedWords);
    zv::writeFileAtomic(folder + "/p.dt3", "");
    for (auto _ : state) {
        state.PauseTiming();
        loadEngine(zvbench::Personality{});
        state.ResumeTiming();
        LoadZuvaPersonality((folder + "/p.mem").c_str(), (folder + "/p.dt2").c_str(), (folder + "/p.dt3").c_str());
        zv::waitForStatementPreparation();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadPersonalityOfBlankEndedStatements)->Unit(benchmark::kMillisecond);

// The word-pair parse over 64 KB of the memory's statements.
void BM_PairParse64KB(benchmark::State& state) {
    const zvbench::Personality& p = personality(10000);
    const std::string memoryFile = p.memory.substr(0, p.memory.find("\r\n\r\n", 64 << 10) + 4) + zv::memoryFileTrailer();
    const int16_t minimum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        zv::resetEngineForTests();
        state.ResumeTiming();
        StartDT3Parse(memoryFile.c_str(), "", &minimum);
    }
    state.counters["result_MB"] = static_cast<double>(GetDT3ParseResultLength()) / 1e6;
}
BENCHMARK(BM_PairParse64KB)->Unit(benchmark::kMillisecond);

// A search set holding a megabyte-long member of 128 distinct bytes beside "cat", built and then
// run over a short line 10,000 times. Such a member once built a table of a gigabyte over seconds;
// it is looked for on its own now, so this stays well under half a second.
void BM_SubstringSetMegabyteMember(benchmark::State& state) {
    std::string word(1 << 20, '\0');
    for (std::size_t i = 0; i < word.size(); ++i) word[i] = static_cast<char>(0x80 + i % 128);
    zv::SubstringSet::Matches found;
    for (auto _ : state) {
        const zv::SubstringSet set({word, "cat"});
        for (int i = 0; i < 10000; ++i) {
            found.clear();
            set.findAll("the cat sat", found);
        }
        benchmark::DoNotOptimize(found.size());
    }
}
BENCHMARK(BM_SubstringSetMegabyteMember)->Unit(benchmark::kMillisecond);

const char* const kUsage =
    "Usage: bench_reply [--benchmark_filter=REGEX] [--benchmark_repetitions=N] [other options below]\n"
    "The reply engine on generated memories of 1,000 to 1,000,000 statements (the number after a\n"
    "benchmark's name), set up as the program's start sets it up:\n"
    "  BM_Turn/N                   one steady turn: DeliverMessage, then GetFinalOutMessage\n"
    "  BM_TurnPercentiles/N        400 turns of mixed lines, each timed alone: p50_ms, p95_ms, max_ms\n"
    "                              (ZV_BENCH_EACH=1 prints every turn with its ranking's hash and reply)\n"
    "  BM_FirstTurnAfterLoad/N     the first turn after a load, once the preparation is done\n"
    "  BM_LoadAndFirstTurn/N       LoadMemory and a turn straight after it\n"
    "  BM_LoadMemory/N, BM_LoadMemoryFresh/N, BM_LoadMemoryTextOnly/N, BM_LoadMemoryAndPreparation/N,\n"
    "  BM_PrepareStatements/N      the load and its preparation, together and apart\n"
    "  BM_GetMemoryString/N        GetMemoryLength and GetMemoryString\n"
    "  BM_PlainPass/N              a reference: lower-case the memory and look for a word, once\n"
    "  BM_EngineMemory/N           the engine's heap after the load, its preparation and one turn\n"
    "  BM_DeliverMegabyte/K        a megabyte line: 0 line feeds, 1 \",.\" pairs, 2 bytes 0x80-0xFF\n"
    "  BM_LoadPersonalityOfBlankEndedStatements, BM_PairParse64KB, BM_SubstringSetMegabyteMember\n"
    "                              texts that once cost seconds\n"
    "bench/README.md says more of each and records the figures.\n";

}  // namespace

int main(int argc, char** argv) { return zvbench::benchmarkMain(argc, argv, kUsage); }
