// The word data texts the engine keeps besides memory and related words (word weights as given by
// the program and as read from a personality, the three trivial-word lists), and the loaders and
// the writer that move personalities and data files by path.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine_values.h"

namespace zv {

struct DataTexts {
    std::string wordWeights;             // the program's word-weight table; the scan reads it
    std::string personalityWordWeights;  // a personality's word-weight file as read by the engine
    // Trivial-word lists, one word per line, each line ended by CR LF; index 0 is category 1.
    std::array<std::string, kTrivialCategoryCount> trivialWords;
};

DataTexts& dataTexts();

// category 1..3; anything else gives an empty list.
const std::string& trivialWords(int category);

// Whether word is one whole line (ended by CR LF) of a trivial-word text, which may join several
// lists. A word that merely stands inside a listed one ("old" in "told") is not trivial. The empty
// word always is: it would otherwise count for every statement.
bool isTrivialWord(std::string_view listText, std::string_view word);

// A file's lines: split at LF, a CR right before the LF dropped. The empty piece after a final line
// end is no line (so a file written from what was read reads back the same); an empty file is one
// empty line; a file that cannot be read has no lines.
std::vector<std::string> readFileLines(const std::string& path);

// Reads a memory, a related-words and a word-weight file (appending the two word texts).
void loadPersonalityFiles(const std::string& memoryPath, const std::string& relatedWordsPath,
                          const std::string& wordWeightsPath);
// Writes the three files, each as a whole; false when one of them could not be written.
bool savePersonalityFiles(const std::string& memoryPath, const std::string& relatedWordsPath,
                          const std::string& wordWeightsPath);
// Reads the settings, dictionary and three trivial-word files.
void loadDataFiles(const std::string& settingsPath, const std::string& dictionaryPath,
                   const std::string& trivialPath1, const std::string& trivialPath2,
                   const std::string& trivialPath3);
void setTrivialWords(int category, std::string_view text);
void loadTrivials(std::string_view text, int category);

// The word-table parser's line list: slot 0 the text before the first CR, then each piece between
// one CR (plus the character after it) and the next CR; the text after the last CR is not stored.
// Writes at most slots.size() slots; the rest keep what they held. Returns the slots written.
std::size_t splitLineList(std::string_view text, std::vector<std::string>& slots);

}  // namespace zv
