/*
 * Counts the distinct words of a text into a table and turns that table into two texts, the
 * analyser's listing and the word-flag file. countWords builds the table and the sorts reorder it
 * in place, so tableText and wordFlagText follow whatever order was set last. WordFlags reads its
 * word list once, when constructed, and is only looked up after that. The long steps give nothing
 * when stopped, so a caller never receives a half-built result.
 */
#include "personality/word_frequency.h"

#include <algorithm>
#include <cstdio>

#include "zv/letters.h"
#include "zv/memory_marker.h"
#include "zv/text.h"

namespace zv::wordcount {
namespace {

constexpr char kFlagSign = '\xD7';
constexpr std::size_t kWordColumn = 30;

// Accented letters belong to their word: "Café" is counted whole, and with "CAFÉ" as one word.
bool isWordCharacter(char c) { return isLetterOrDigit(c) || c == '\''; }

std::string rightAligned(int64_t number, std::size_t width) {
    std::string text = std::to_string(number);
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Whole hundredths, rounded down: 1 of 3 gives 33. A total of zero counts as finished and never
// reaches the division.
void setPercent(Percent& percent, std::size_t done, std::size_t total) {
    percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::string withoutMemoryMarker(std::string_view memory) {
    std::string out;
    out.reserve(memory.size());
    std::size_t from = 0;
    for (std::size_t at = memoryMarkerLine(memory); at != std::string_view::npos; at = memoryMarkerLine(memory, from)) {
        out.append(memory.substr(from, at - from));
        from = at + kMemoryMarker.size();
    }
    out.append(memory.substr(from));
    return out;
}

std::optional<WordTable> countWords(std::string_view text, Percent& percent, const std::stop_token& stop) {
    WordTable table;
    std::unordered_map<std::string, std::size_t> rowOf;  // word in one letter case -> row
    std::string word;
    auto tally = [&] {
        if (word.empty()) return;
        // try_emplace files a new lower-case key under the next free row number and leaves an
        // existing key's row number as it is. "Cat cat dog" gives row 0 "Cat" with 2 and row 1
        // "dog" with 1.
        auto [at, added] = rowOf.try_emplace(lowerCase(word), table.size());
        if (added) table.push_back({word, 1});
        else ++table[at->second].count;
        word.clear();
    };
    constexpr std::size_t kStep = 1 << 14;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i % kStep == 0) {
            if (stop.stop_requested()) return std::nullopt;
            setPercent(percent, i, text.size());
        }
        const char c = text[i];
        // A lone line feed joins its neighbours, so "ab" LF "cd" counts as "abcd"; at a CR LF the
        // CR has already ended the word.
        if (c == '\n') continue;
        if (isWordCharacter(c)) word += c;
        else tally();
    }
    tally();
    return table;
}

std::optional<std::string> tableText(const WordTable& table, Percent& percent, const std::stop_token& stop) {
    std::string text = "      # Word                                 Frequency    Length \r\n";
    text += std::string(71, '=') + "\r\n";
    // One row is 7 + 1 + 30 + 16 + 1 + 9 characters and the CR LF, 66 in all; a word over 30
    // characters makes its row longer.
    text.reserve(text.size() + table.size() * 66);
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (i % 1024 == 0) {
            if (stop.stop_requested()) return std::nullopt;
            setPercent(percent, i, table.size());
        }
        const WordRow& row = table[i];
        text += rightAligned(static_cast<int64_t>(i + 1), 7);
        text += ' ';
        text += row.word;
        if (row.word.size() < kWordColumn) text.append(kWordColumn - row.word.size(), ' ');
        text += rightAligned(row.count, 16);
        text += ' ';
        text += rightAligned(static_cast<int64_t>(row.word.size()), 9);
        text += "\r\n";
    }
    percent = 100;
    return text;
}

void sortByFrequency(WordTable& table) {
    std::stable_sort(table.begin(), table.end(), [](const WordRow& a, const WordRow& b) { return a.count > b.count; });
}

// Since equal keys keep their order, sorting by frequency and then by length lists the words of
// one length with the most frequent first.
void sortByLength(WordTable& table) {
    std::stable_sort(table.begin(), table.end(),
                     [](const WordRow& a, const WordRow& b) { return a.word.size() > b.word.size(); });
}

WordFlags::WordFlags(std::string_view wordList) {
    // Each entry the list can give stands after a CR LF and runs to the next CR LF (or the end).
    std::size_t at = wordList.find("\r\n");
    // The CR LF that ends one entry also opens the next, so the search goes on from `next` itself.
    // Lines without the sign, such as the empty one after a closing CR LF, are passed over.
    while (at != std::string_view::npos) {
        const std::size_t start = at + 2;
        const std::size_t next = wordList.find("\r\n", start);
        const std::string_view line =
            wordList.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start);
        const std::size_t sign = line.find(kFlagSign);
        if (sign != std::string_view::npos) flags_[std::string(line.substr(0, sign))] = std::string(line.substr(sign + 1));
        at = next;
    }
}

std::optional<std::string> WordFlags::formOf(std::initializer_list<std::string> forms) const {
    for (const std::string& form : forms)
        if (flags_.count(form)) return form;
    return std::nullopt;
}

std::string WordFlags::flagsOf(std::string_view given) const {
    std::string word(given);
    if (word.size() > 2) {
        if (endsWith(word, "ed")) {
            const std::string stem = word.substr(0, word.size() - 2);
            // "used" is tried as "used", "use" and "us", in that order; the form found then goes
            // through the "s" step below.
            std::optional<std::string> form = formOf({word, stem + "e", stem});
            if (!form) return {};
            word = *form;
        }
        if (endsWith(word, "s")) {
            const std::string stem = word.substr(0, word.size() - 1);
            // The "ed" step can leave a single letter ("sed" found as "s"), so the length is
            // tested again before two letters are cut.
            const std::string shorter = word.size() >= 2 ? word.substr(0, word.size() - 2) : std::string();
            std::optional<std::string> form = formOf({stem, word, shorter + "ss"});
            if (!form) return {};
            word = *form;
        }
    }
    auto found = flags_.find(word);
    return found == flags_.end() ? std::string() : found->second;
}

std::optional<std::string> wordFlagText(const WordTable& table, const WordFlags& flags, std::atomic<int64_t>& rowsDone,
                                        const std::stop_token& stop) {
    std::string text;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (stop.stop_requested()) return std::nullopt;
        text += table[i].word;
        text += '^';
        // The row keeps its own spelling while the flags come from the form found: with "cat"
        // listed under N, "cats" gives "cats^N".
        text += flags.flagsOf(table[i].word);
        text += "\r\n";
        rowsDone = static_cast<int64_t>(i + 1);
    }
    return text + "\r\n";
}

}  // namespace zv::wordcount
