#include "web/markov.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "zv/text.h"

namespace zv::web {

namespace {

// The marks that are tokens of their own; the pair CR LF is one too.
constexpr std::string_view kMarkChars = ".,!?:;-/{}[]@#%^&*+\\)(\t";

bool isMarkChar(char c) { return kMarkChars.find(c) != std::string_view::npos; }

bool isWordSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\0'; }

// Every mark with a space on either side.
std::string spacedMarks(std::string_view source) {
    std::string out;
    out.reserve(source.size() * 2);
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '\r' && i + 1 < source.size() && source[i + 1] == '\n') {
            out += " \r\n ";
            ++i;
        } else if (isMarkChar(c)) {
            out += ' ';
            out += c;
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// One pass of " - " -> "-", occurrences taken left to right without overlap.
bool joinHyphensOnce(std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool changed = false;
    std::size_t i = 0;
    while (i < text.size()) {
        if (i + 2 < text.size() && text[i] == ' ' && text[i + 1] == '-' && text[i + 2] == ' ') {
            out += '-';
            i += 3;
            changed = true;
        } else {
            out += text[i++];
        }
    }
    if (changed) text.swap(out);
    return changed;
}

std::string singleSpaced(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
}

std::string withoutEndSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// A space between two tokens is dropped when the character on either side of it is a mark.
bool spaceTouchesMark(const std::string& left, const std::string& right) {
    auto endsInMark = [](const std::string& t) {
        if (t.empty()) return false;
        if (t.size() >= 2 && t.compare(t.size() - 2, 2, "\r\n") == 0) return true;
        return isMarkChar(t.back());
    };
    auto startsWithMark = [](const std::string& t) {
        if (t.empty()) return false;
        if (t.compare(0, 2, "\r\n") == 0) return true;
        return isMarkChar(t.front());
    };
    return endsInMark(left) || startsWithMark(right);
}

std::string stateAt(const std::vector<std::string>& tokens, std::size_t start, std::size_t order) {
    const std::size_t end = std::min(tokens.size(), start + order);
    std::string state = start < end ? tokens[start] : std::string();
    for (std::size_t i = start + 1; i < end; ++i) {
        if (!spaceTouchesMark(tokens[i - 1], tokens[i])) state += ' ';
        state += tokens[i];
    }
    return state;
}

std::size_t pickIndex(double r, std::size_t n) {
    if (n == 0) return 0;
    const auto i = static_cast<std::size_t>(std::clamp(r, 0.0, 1.0) * static_cast<double>(n));
    return std::min(i, n - 1);
}

const std::string& pickSuccessor(const MarkovChain& chain, std::size_t row, const std::function<double()>& random) {
    const auto& list = chain.successors[row];
    return list[pickIndex(random(), list.size())];
}

// The row a walk starts on: one that followed a sentence end in the source, else a random row.
// The last row of the table is never a random start (the factor is count - 1).
std::size_t startRow(const MarkovChain& chain, const std::function<double()>& random) {
    for (std::string_view end : {".", "!", "?", "\r\n"}) {
        const long long row = chain.rowOf(end);
        if (row < 0) continue;
        const std::string& next = pickSuccessor(chain, static_cast<std::size_t>(row), random);
        const long long nextRow = next == kMarkovEndMarker ? -1 : chain.rowOf(next);
        if (nextRow >= 0) return static_cast<std::size_t>(nextRow);
        break;
    }
    const std::size_t count = chain.states.size();
    if (count <= 1) return 0;
    return pickIndex(random(), count - 1);
}

bool onlySpaces(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

std::string properCase(std::string_view text) {
    std::string out(text);
    bool wordStart = true;
    for (char& c : out) {
        c = wordStart ? zv::upperChar(c) : zv::lowerChar(c);
        wordStart = isWordSeparator(c);
    }
    return out;
}

std::vector<std::string> markovTokens(std::string_view source) {
    std::string text = spacedMarks(source);
    while (joinHyphensOnce(text)) {
    }
    text = withoutEndSpaces(zv::lowerCase(singleSpaced(text)));
    text += ' ';
    text += kMarkovEndMarker;

    std::vector<std::string> tokens;
    std::size_t from = 0;
    while (true) {
        const std::size_t blank = text.find(' ', from);
        if (blank == std::string::npos) {
            tokens.emplace_back(text.substr(from));
            break;
        }
        tokens.emplace_back(text.substr(from, blank - from));
        from = blank + 1;
    }
    return tokens;
}

long long MarkovChain::linkCount() const {
    long long links = 0;
    for (const auto& list : successors) links += static_cast<long long>(list.size());
    return links;
}

long long MarkovChain::rowOf(std::string_view state) const {
    const auto it = std::lower_bound(states.begin(), states.end(), state,
                                     [](const std::string& a, std::string_view b) { return std::string_view(a) < b; });
    if (it == states.end() || *it != state) return -1;
    return it - states.begin();
}

std::optional<MarkovChain> buildMarkovChain(std::string_view source, int order) {
    const std::size_t k = static_cast<std::size_t>(std::max(order, 1));
    const std::vector<std::string> tokens = markovTokens(source);
    const std::size_t lastStart = tokens.size() > k ? tokens.size() - k : 0;

    std::vector<std::string> stateOf(lastStart + 1);
    for (std::size_t i = 0; i <= lastStart; ++i) stateOf[i] = stateAt(tokens, i, k);
    auto successorOf = [&](std::size_t i) -> std::string {
        return i + k <= lastStart ? stateOf[i + k] : std::string(kMarkovEndMarker);
    };

    // Each distinct state gathers its successors over all its positions in one pass, in source
    // order; a state seen only at the last position gets no row.
    std::unordered_map<std::string_view, std::size_t> rowByState;
    std::vector<std::string_view> rowState;
    std::vector<std::vector<std::string>> rowSuccessors;
    std::vector<bool> rowKept;
    bool anyChain = false;
    for (std::size_t i = 0; i <= lastStart; ++i) {
        if (stateOf[i] == kMarkovEndMarker) continue;
        auto [it, added] = rowByState.try_emplace(stateOf[i], rowState.size());
        if (added) {
            rowState.push_back(stateOf[i]);
            rowSuccessors.emplace_back();
            rowKept.push_back(false);
        }
        // A chain is a successor that is a state of the source; the end marker that stands where
        // no state starts is none.
        if (i + k <= lastStart) anyChain = true;
        std::string next = successorOf(i);
        rowSuccessors[it->second].push_back(std::move(next));
        if (i != lastStart) rowKept[it->second] = true;
    }
    if (!anyChain) return std::nullopt;

    std::vector<std::size_t> rows;
    for (std::size_t r = 0; r < rowState.size(); ++r)
        if (rowKept[r]) rows.push_back(r);
    std::sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) { return rowState[a] < rowState[b]; });

    MarkovChain chain;
    chain.states.reserve(rows.size());
    chain.successors.reserve(rows.size());
    for (std::size_t r : rows) {
        chain.states.emplace_back(rowState[r]);
        chain.successors.push_back(std::move(rowSuccessors[r]));
    }
    return chain;
}

void writeMarkovText(const MarkovChain& chain, MarkovBox& box, const std::function<double()>& random,
                     bool lineBreaksEndSentences) {
    if (chain.states.empty()) return;
    const std::string sentenceEnds = lineBreaksEndSentences ? ".!?\r\n" : ".!?";
    constexpr std::string_view kSpacedMarks = "!,.?:;";

    std::size_t boxLength = box.initialText.size();
    bool boxOnlySpaces = onlySpaces(box.initialText);
    auto write = [&](std::string_view text) {
        box.append(text);
        boxLength += text.size();
        if (boxOnlySpaces) boxOnlySpaces = onlySpaces(text);
    };

    bool capitalise = true;
    std::size_t row = startRow(chain, random);
    while (true) {
        const std::string& current = chain.states[row];
        const std::string& next = pickSuccessor(chain, row, random);
        if (boxLength > kMarkovBoxLimit) return;

        const std::string shown = capitalise ? properCase(current) : current;
        // A mark (an empty state counts as one) is written trimmed with a space after it; any
        // other state gets a space before it unless the box is empty.
        if (kSpacedMarks.find(current) != std::string_view::npos) {
            write(withoutEndSpaces(shown) + " ");
        } else {
            write(boxLength > 0 ? " " + shown : shown);
        }
        capitalise = sentenceEnds.find(withoutEndSpaces(current)) != std::string::npos;

        const std::size_t marker = next.find(kMarkovEndMarker);
        if (marker != std::string::npos) {
            // The source ends here. A box of spaces alone gets nothing more either.
            if (!boxOnlySpaces) {
                std::string rest = next;
                rest.erase(marker, kMarkovEndMarker.size());
                write(" " + rest);
            }
            return;
        }
        const long long nextRow = chain.rowOf(next);
        if (nextRow < 0) return;
        row = static_cast<std::size_t>(nextRow);
        if (box.keepGoing && !box.keepGoing()) return;
    }
}

}  // namespace zv::web
