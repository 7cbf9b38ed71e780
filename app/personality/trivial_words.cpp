/*
 * Edits a word list as raw CR LF text, with the blank line as the insertion point. An add may use
 * up that blank line and a remove closes it, so whoever writes the text to its file must add a CR
 * LF to bring it back.
 */
#include "personality/trivial_words.h"

#include "zv/text.h"

namespace zv {
namespace {
constexpr std::string_view kTrivialCrLf = "\r\n";
constexpr std::string_view kTrivialBlankLine = "\r\n\r\n";
}  // namespace

TrivialWordLists& trivialWordLists() {
    static TrivialWordLists lists;
    return lists;
}

std::string trivialWordsFile(int list) {
    return list == 1 ? "Data\\TrivialWords.dat" : "Data\\TrivialWords" + std::to_string(list) + ".dat";
}

// "a", CR LF, "b", CR LF, CR LF gives "a", "b" and an empty entry for the blank line.
std::vector<std::string> trivialWordEntries(std::string_view text) {
    std::vector<std::string> entries;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find(kTrivialCrLf, at)) != std::string_view::npos; at = end + kTrivialCrLf.size())
        entries.emplace_back(text.substr(at, end - at));
    if (entries.empty()) entries.emplace_back();
    return entries;
}

// With "a", CR LF, CR LF, adding "b" leaves "a", CR LF, "b", CR LF and no blank line.
void addTrivialWord(std::string& text, std::string_view word) {
    if (!contains(text, kTrivialBlankLine)) text += kTrivialBlankLine;
    const std::size_t blank = text.find(kTrivialBlankLine);
    // A list edited by hand may hold several blank lines; the word goes in at the first.
    text.replace(blank, kTrivialBlankLine.size(), std::string(kTrivialCrLf) + std::string(word) + std::string(kTrivialCrLf));
}

void removeTrivialWord(std::string& text, std::string_view word) {
    std::string kept;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find(kTrivialCrLf, at);
        if (end == std::string::npos) {
            kept.append(text, at, std::string::npos);
            break;
        }
        // Compares whole lines exactly, case included, so removing "an" leaves "and" alone;
        // repeated lines of the word all go.
        if (std::string_view(text).substr(at, end - at) != word) kept.append(text, at, end + kTrivialCrLf.size() - at);
        at = end + kTrivialCrLf.size();
    }
    replaceExact(kept, kTrivialBlankLine, kTrivialCrLf);
    text = std::move(kept);
}

}  // namespace zv
