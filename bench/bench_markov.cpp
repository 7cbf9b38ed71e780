// The Markov rewrite of the Read Text window on large sources: building the chain, and a walk of
// 5,000 words over it, at growing source sizes (bench/README.md records the figures).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "benchmark_main.h"
#include "web/markov.h"

namespace {

// Prose-like text of about `bytes` characters: words of a 6,000-word vocabulary drawn with a
// skewed frequency, sentences of 5 to 20 words with commas, some hyphens, a line break now and then.
std::string proseText(std::size_t bytes) {
    std::mt19937 rng(17);
    std::vector<std::string> vocabulary;
    const std::string letters = "etaoinshrdlucmfwypvbgkqjxz";
    for (int i = 0; i < 6000; ++i) {
        std::string w;
        const int length = 2 + static_cast<int>(rng() % 8);
        for (int k = 0; k < length; ++k) w += letters[rng() % (k == 0 ? 20 : letters.size())];
        vocabulary.push_back(w);
    }
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::string text;
    text.reserve(bytes + 200);
    while (text.size() < bytes) {
        const int words = 5 + static_cast<int>(rng() % 16);
        for (int w = 0; w < words; ++w) {
            const double u = unit(rng);
            std::string word = vocabulary[static_cast<std::size_t>(u * u * u * vocabulary.size())];
            if (w == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
            text += word;
            if (rng() % 40 == 0) text += "-" + vocabulary[rng() % 50];
            if (w + 1 < words) text += (rng() % 9 == 0) ? ", " : " ";
        }
        text += (rng() % 7 == 0) ? "?" : ".";
        text += (rng() % 12 == 0) ? "\r\n" : " ";
    }
    return text;
}

void BM_MarkovBuild(benchmark::State& state) {
    const std::string source = proseText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto chain = zv::web::buildMarkovChain(source, 1);
        benchmark::DoNotOptimize(chain);
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_MarkovBuild)->RangeMultiplier(4)->Range(64 << 10, 1 << 20)->Unit(benchmark::kMillisecond)->Complexity();

void BM_MarkovWalk5000Words(benchmark::State& state) {
    const std::string source = proseText(static_cast<std::size_t>(state.range(0)));
    const auto chain = zv::web::buildMarkovChain(source, 1);
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto random = [&] { return unit(rng); };
    for (auto _ : state) {
        std::string out;
        int words = 0;
        zv::web::MarkovBox box{"", [&](std::string_view t) { out += t; }, [&] { return ++words < 5000; }};
        // The walk ends at 5,000 words, at the source's end, or at the box limit.
        zv::web::writeMarkovText(*chain, box, random);
        benchmark::DoNotOptimize(out);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MarkovWalk5000Words)->RangeMultiplier(4)->Range(64 << 10, 1 << 20)->Unit(benchmark::kMillisecond)->Complexity();

const char* const kUsage =
    "Usage: bench_markov [--benchmark_filter=REGEX] [--benchmark_repetitions=N] [other options below]\n"
    "The Read Text window's Markov rewrite on prose-like sources of 64 KB, 256 KB and 1 MB (the number\n"
    "after a benchmark's name, in bytes):\n"
    "  BM_MarkovBuild/N          building the order-1 chain over the source\n"
    "  BM_MarkovWalk5000Words/N  a walk of 5,000 words over the chain\n";

}  // namespace

int main(int argc, char** argv) { return zvbench::benchmarkMain(argc, argv, kUsage); }
