// How long the word-weight table build and the personality analyser take, over the bundled
// personality and over generated memories of the sizes given on the command line (statements;
// 1000 10000 100000 when none are given). Run by hand; bench/README.md records the figures.
// --words=PATH names the part-of-speech word list for the lookup (the build's generated
// Data/Mobypos.txt); without it the lookup is not timed.
//
// The build is timed in its steps: the pair lines (the walk, the split and the pairing, which run
// on the build's own thread in the program), writing the work file, the engine's count of the
// pairs into the table file (its export, called directly) and reading the
// table back. The analyser is timed in the count, the table text, the two sorts and the
// part-of-speech lookup of every row against the generated word list.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "bench_args.h"
#include "memory_generator.h"
#include "personality/word_frequency.h"
#include "personality/word_weight_builder.h"
#include "zvcore.h"
#include "zv/files.h"

namespace {

double msOf(const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::size_t statementCount(const std::string& memory) {
    std::size_t n = 0;
    for (std::size_t at = memory.find("\r\n\r\n"); at != std::string::npos; at = memory.find("\r\n\r\n", at + 4)) ++n;
    return n;
}

void measure(const std::string& label, const std::string& memory, const std::string& wordList,
             const std::filesystem::path& folder) {
    const std::string workPath = (folder / "bench.w3tmp").string();
    const std::string tablePath = (folder / "bench.dt3").string();
    std::stop_source never;
    zv::wordweights::BuildProgress progress;
    std::string pairs, table;
    const double pairMs = msOf([&] { pairs = *zv::wordweights::pairLines(memory, progress, never.get_token()); });
    const std::size_t pairBytes = pairs.size();
    const double writeMs = msOf([&] { zv::writeFileAtomic(workPath, zv::wordweights::workFileText(std::move(pairs))); });
    const double countMs = msOf([&] { ::ParseWW3Map(workPath.c_str(), tablePath.c_str()); });
    const double readMs = msOf([&] { zv::readWholeFile(tablePath, table); });
    const double loadMs = msOf([&] { ::LoadDT3(table.c_str()); });

    zv::wordcount::Percent percent{0};
    std::atomic<int64_t> rows{0};
    zv::wordcount::WordTable words;
    std::string text;
    const std::string shown = zv::wordcount::withoutMemoryMarker(memory);
    const double countWordsMs = msOf([&] { words = *zv::wordcount::countWords(shown, percent, never.get_token()); });
    const double tableMs = msOf([&] { text = *zv::wordcount::tableText(words, percent, never.get_token()); });
    const double byFrequencyMs = msOf([&] { zv::wordcount::sortByFrequency(words); });
    const double byLengthMs = msOf([&] { zv::wordcount::sortByLength(words); });
    const double flagsMs = wordList.empty() ? 0 : msOf([&] {
        zv::wordcount::WordFlags flags(wordList);
        text = *zv::wordcount::wordFlagText(words, flags, rows, never.get_token());
    });

    std::printf("%-10s %9zu %8.2f MB | pairs %8.0f ms (%7.1f MB)  write %6.0f ms  count %7.0f ms  read %4.0f ms  load %4.0f ms"
                "  = %7.0f ms | analyser: count %6.0f ms  table %5.0f ms  sorts %4.0f ms  flags %5.0f ms (%zu words)\n",
                label.c_str(), statementCount(memory), memory.size() / 1e6, pairMs, pairBytes / 1e6, writeMs, countMs,
                readMs, loadMs, pairMs + writeMs + countMs + readMs + loadMs, countWordsMs, tableMs,
                byFrequencyMs + byLengthMs, flagsMs, words.size());
    std::fflush(stdout);
    std::filesystem::remove(workPath);
    std::filesystem::remove(tablePath);
}

// Switching the add-on data on: its file (about 60 MB of word-pair lines) read whole, its last two
// characters dropped and the text handed to the engine, as the window does on the UI thread.
void measureAddOnImport(const std::filesystem::path& folder) {
    const std::string path = (folder / "tdat1.dt4").string();
    std::string data;
    data.reserve(61 * 1000 * 1000);
    for (uint32_t i = 0; data.size() < 60 * 1000 * 1000; ++i)
        data += "word" + std::to_string(i % 50000) + "-pair" + std::to_string(i % 7919) + " " + std::to_string(i % 97 + 1) + "\r\n";
    data += "\r\n";
    zv::writeFileAtomic(path, data);
    data.clear();
    data.shrink_to_fit();
    std::string read, words;
    const double readMs = msOf([&] { zv::readWholeFile(path, read); });
    const double loadMs = msOf([&] {
        words = read.substr(0, read.size() - 2);
        ::LoadWW3(words.c_str());
    });
    std::printf("add-on data %.1f MB: read %.0f ms, hand to the engine %.0f ms\n", read.size() / 1e6, readMs, loadMs);
    std::filesystem::remove(path);
}

const char* const kUsage =
    "Usage: bench_word_weights [--words=MOBYPOS.TXT] [STATEMENTS ...]\n"
    "The word-weight table build and the personality analyser, over the bundled personality and over\n"
    "generated memories. The build is timed in its steps: the pair lines, writing the work file, the\n"
    "engine's count of the pairs into the table file and reading the table back; the analyser in the\n"
    "count, the table text, the two sorts and the part-of-speech lookup. The first line times\n"
    "switching the add-on data on.\n"
    "  --words=PATH  the part-of-speech word list for the lookup (the build's\n"
    "                generated-data/Zuva4Std/Data/Mobypos.txt); without it the lookup is not timed\n"
    "  STATEMENTS    sizes of the generated memories, in statements (1000 10000 100000)\n";

}  // namespace

int main(int argc, char** argv) {
    zvbench::answerHelp(argc, argv, kUsage);
    std::vector<std::size_t> sizes;
    std::string wordListPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--words=", 0) == 0) wordListPath = arg.substr(8);
        else sizes.push_back(static_cast<std::size_t>(zvbench::wholeNumber(argv[i], "statement count")));
    }
    if (sizes.empty()) sizes = {1000, 10000, 100000};
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zuva4-bench-word-weights";
    std::filesystem::create_directories(folder);

    std::string bundled, wordList;
    zv::readWholeFile(std::string(ZV_BUNDLED_DATA_DIR) + "/Zuva4Std/Personalities/Zuva.mem", bundled);
    if (bundled.empty()) {
        std::fprintf(stderr, "the bundled memory is missing\n");
        return 1;
    }
    if (!wordListPath.empty() && !zv::readWholeFile(wordListPath, wordList)) {
        std::fprintf(stderr, "cannot read the word list %s\n", wordListPath.c_str());
        return 1;
    }
    measureAddOnImport(folder);
    measure("bundled", bundled, wordList, folder);
    for (std::size_t n : sizes) measure("generated", zvbench::generatePersonality(n).memory, wordList, folder);
    std::filesystem::remove_all(folder);
    return 0;
}
