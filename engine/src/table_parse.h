// Word tables built from raw material: a token count of a word file, written as a table file the
// program loads as its word-weight table; and the pair parser, which finds the word pairs that
// share more sentences of a memory text than a minimum and learns each as a relation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// Counts the white-space separated tokens of the file at inPath and writes outPath: one line per
// token whose letters (hyphens aside) are all a-z, in byte order: token, blank, count, CR CR LF.
// An input that cannot be read gives an empty table. False when outPath could not be written.
bool writeTokenCountTable(const std::string& inPath, const std::string& outPath);
// The table text for a word file's contents.
std::string tokenCountTable(std::string_view wordFileText);

struct PairParseState {
    std::string workText;                               // the prepared memory text
    double cursor = 0;                                  // the walk's position in workText
    std::vector<std::string> skipWords = std::vector<std::string>(500);
    std::string pairText;   // pairs recorded so far: "a-b- count" CR LF
    std::string result;     // relation records learnt by the parser; never cleared by it
    // Sentence-list entries read to count the pairs' shared sentences, so that tests can hold the
    // parse's work to the length of its text.
    uint64_t countingSteps = 0;
};

PairParseState& pairParse();

// These three take no lock: the program polls the progress and asks for a stop while the parse
// runs (on its own thread inside the message pump, or on another thread holding the engine lock).
bool pairParserRunning();
// The characters still ahead of the running parse's backwards walk; 0 after a stop.
int32_t pairParserLeftToGo();

// Runs the parse unless one is running (then tells the user and returns false). The caller does
// not hold the engine lock; the parse takes it.
bool startPairParse(std::string_view memoryText, std::string_view skipWords, int16_t minCount);
// Asks a running parse to stop before its next sentence; nothing when none runs.
void stopPairParse();

// The memory text prepared for the parse: sentences separated by blank lines. Empty when the text
// has no memory marker line.
std::string preparePairParseText(std::string_view memoryText);

}  // namespace zv
