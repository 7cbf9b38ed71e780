// Runs one conversation with a fresh engine over a file of user lines, the engine set up from a data
// folder the way the program sets it up at its first start, and prints every line with the reply.
// A reply that the character already gave earlier in the conversation is marked, so that repeats
// stand out when the replies are judged by hand.
//
//   reply_sample <data folder> <word-class list> <lines file> [seed [verbose | ranks]]
//
// The data folder is a Zuva4Std folder (Data\ and Personalities\); the word-class list is the
// generated Data/Mobypos.txt. The seed fixes the engine's dice, so a run can be repeated.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "bench_args.h"
#include "core.h"
#include "first_start_engine.h"
#include "reply_selection.h"
#include "statement_search.h"
#include "zv/files.h"
#include "zv/random.h"
#include "zvcore.h"

namespace {

namespace fs = std::filesystem;

std::string readOrDie(const fs::path& path) {
    std::string text;
    if (!zv::readWholeFile(path.string(), text)) {
        std::cerr << "cannot read " << path << "\n";
        std::exit(2);
    }
    return text;
}

// The program's response-time limit: a search still running after it is asked to stop.
std::chrono::steady_clock::time_point gTurnStarted;
void stopLongSearches(void*) {
    if (std::chrono::steady_clock::now() - gTurnStarted > std::chrono::seconds(5)) ForceReturn();
}

void startEngine(const fs::path& root, const fs::path& wordClasses) {
    if (const std::string problem = zvtest::setUpEngineAsAtFirstStart(root, wordClasses); !problem.empty()) {
        std::cerr << problem << "\n";
        std::exit(2);
    }
}

std::vector<std::string> readLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::string text = readOrDie(path), line;
    for (char c : text) {
        if (c == '\r') continue;
        if (c != '\n') {
            line += c;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        line.clear();
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

const char* const kUsage =
    "Usage: reply_sample DATA-FOLDER WORD-CLASS-LIST LINES-FILE [SEED [verbose | RANKS]]\n"
    "One conversation with a fresh engine over a file of user lines, the engine set up from a data\n"
    "folder as the program sets it up at its first start; prints every line with the reply, and marks\n"
    "a reply the character already gave earlier in the conversation. For judging replies by hand.\n"
    "  DATA-FOLDER      a Zuva4Std folder (Data\\ and Personalities\\)\n"
    "  WORD-CLASS-LIST  the build's generated Data/Mobypos.txt\n"
    "  LINES-FILE       the user's lines, one a line\n"
    "  SEED             fixes the engine's dice, so a run can be repeated (1)\n"
    "  verbose          adds the search's candidate count and score to every reply\n"
    "  RANKS            the same, and lists that many of the ranking's first candidates with their scores\n";

}  // namespace

int main(int argc, char** argv) {
    zvbench::answerHelp(argc, argv, kUsage);
    if (argc < 4) {
        std::cerr << kUsage;
        return 2;
    }
    const auto seed = argc > 4 ? static_cast<uint32_t>(zvbench::wholeNumber(argv[4], "seed", 0)) : 1u;
    const bool verbose = argc > 5;
    const int ranksShown =
        verbose && std::string(argv[5]) != "verbose" ? static_cast<int>(zvbench::wholeNumber(argv[5], "rank count", 0)) : 0;
    zv::resetEngineForTests();
    zv::reseedRandom(seed);
    // The random fallback reseeds from the clock; a fixed clock keeps a run repeatable.
    zv::setSecondsClockForTests([] { return 1700000000u; });
    ZvHostServices host{};
    host.pump = stopLongSearches;
    SetHostServices(&host);
    startEngine(argv[1], argv[2]);

    std::map<std::string, int> said;  // reply -> the turn that first gave it
    int turn = 0;
    for (const std::string& line : readLines(argv[3])) {
        ++turn;
        gTurnStarted = std::chrono::steady_clock::now();
        DeliverMessage(line.c_str());
        char reply[1000] = {};
        GetFinalOutMessage(reply);
        std::cout << turn << ". > " << line << "\n   < " << reply;
        if (verbose) {
            char candidates[64] = {}, relevance[64] = {};
            GetRecNumber(candidates);
            GetLastRelevance(relevance);
            std::cout << "   {candidates " << candidates << ", score " << relevance
                      << ", fallback lines " << GetLastRawInMessagesLength() << "}";
            const int ranked = std::min(ranksShown, static_cast<int>(zv::searchState().candidateCount));
            for (int rank = 0; rank < ranked; ++rank)
                std::cout << "\n      " << zv::candidateScoreAtRank(rank) << "  " << zv::candidateAtRank(rank);
        }
        const auto [first, fresh] = said.emplace(reply, turn);
        if (!fresh) std::cout << "   [REPEAT of turn " << first->second << "]";
        std::cout << "\n";
    }
    SetHostServices(nullptr);
    return 0;
}
