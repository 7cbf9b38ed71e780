// One turn (a line delivered, the reply read) on memories of 1,000 to 100,000 statements, and the
// memory's load and save at the largest size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>

#include "core.h"
#include "memory.h"
#include "memory_generator.h"
#include "statement_scan.h"
#include "zv/random.h"
#include "zvcore.h"

namespace {

const zvbench::Personality& personality(std::size_t statements) {
    static std::map<std::size_t, zvbench::Personality> made;
    auto it = made.find(statements);
    if (it == made.end()) it = made.emplace(statements, zvbench::generatePersonality(statements)).first;
    return it->second;
}

void setNumber(void (*setter)(const int16_t*), int16_t value) { setter(&value); }

// The engine as the program sets it up at start-up, with the given personality.
void loadEngine(const zvbench::Personality& p) {
    zv::resetEngineForTests();
    zv::reseedRandom(1);
    SetTrivs1(p.trivialWords[0].c_str());
    SetTrivs2(p.trivialWords[1].c_str());
    SetTrivs3(p.trivialWords[2].c_str());
    LoadDT2(p.relatedWords.c_str());
    LoadDT3(p.wordWeights.c_str());
    WordWeightsEnable();
    SetMemoryType("shrt");
    LearningEnable();
    setNumber(ChangeMinimumRelevance, 20);
    setNumber(ChangeSameWordValue, 10);
    setNumber(ChangeRelatedWordValue, 5);
    setNumber(ChangeQuestionFrequencyValue, 10);
    setNumber(SetWW3MultiplierB, 1);
    const int16_t traits = 5;
    SetLoveValue(&traits);
    SetEgoValue(&traits);
    SetHornyValue(&traits);
    LoadMemory(p.memory.c_str());
}

void BM_Turn(benchmark::State& state) {
    const zvbench::Personality& p = personality(static_cast<std::size_t>(state.range(0)));
    loadEngine(p);
    char reply[800];
    std::size_t line = 0;
    for (auto _ : state) {
        DeliverMessage(p.userLines[line++ % p.userLines.size()].c_str());
        GetFinalOutMessage(reply);
        benchmark::DoNotOptimize(reply);
    }
    state.counters["memory_MB"] = static_cast<double>(p.memory.size()) / 1e6;
}
BENCHMARK(BM_Turn)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_FirstTurnAfterLoad)->Arg(100000)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_LoadMemory)->Arg(100000)->Unit(benchmark::kMillisecond);

// A load and the preparation that goes on beside it, both done.
void BM_LoadMemoryAndPreparation(benchmark::State& state) {
    const zvbench::Personality& p = personality(static_cast<std::size_t>(state.range(0)));
    loadEngine(p);
    for (auto _ : state) {
        LoadMemory(p.memory.c_str());
        zv::waitForStatementPreparation();
    }
}
BENCHMARK(BM_LoadMemoryAndPreparation)->Arg(100000)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_PrepareStatements)->Arg(100000)->Unit(benchmark::kMillisecond);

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

}  // namespace

BENCHMARK_MAIN();
