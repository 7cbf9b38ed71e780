// The word-level Markov rewrite of a text: a source is cut into lower-case tokens, each state (one
// token, or a run of `order` tokens) is mapped to what followed it, and a walk over that table
// from a sentence start writes a new text of the source's words. Plain C++; the Read Text window
// owns one chain and writes the walk into its output box.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::web {

// Follows the source's last token, so the walk knows where the source ended. No token can equal
// it: the source is lower-cased and "!" is always a token of its own.
inline constexpr std::string_view kMarkovEndMarker = "T3RM!NAL";
// Shown when a source is too short for its order.
inline constexpr std::string_view kNoMarkovChainsMessage = "There are no Markov chains in this text";
// A walk stops before writing once its box holds more than this many characters.
inline constexpr std::size_t kMarkovBoxLimit = 60000;

// The token sequence of a source, the end marker last. Marks (".", ",", CR LF, tab, ...) are
// tokens of their own; a hyphen is joined again to the words beside it.
std::vector<std::string> markovTokens(std::string_view source);

// One row per distinct state, sorted by character codes; each row's successors in source order,
// one entry per occurrence (so a uniform pick is a pick weighted by frequency).
struct MarkovChain {
    std::vector<std::string> states;
    std::vector<std::vector<std::string>> successors;
    long long linkCount() const;
    // The row of a state, or -1.
    long long rowOf(std::string_view state) const;
};

// Builds the chain of a source at an order (0 counts as 1) in time linear in its length (plus the
// sort of its distinct states); nothing when no state is followed by another state of the source,
// that is for a source of fewer than 2 x order - 1 tokens.
std::optional<MarkovChain> buildMarkovChain(std::string_view source, int order);

// Where a walk writes. `append` puts text at the end of the box; `keepGoing` lets pending events
// run between tokens and answers false when the walk must end (its window went, a new walk began).
struct MarkovBox {
    std::string initialText;
    std::function<void(std::string_view)> append;
    std::function<bool()> keepGoing;
};

// Writes one generated text at the end of the box. `random` is uniform in [0, 1). With
// `lineBreaksEndSentences`, a line break starts a capitalised sentence as the marks ".!?" do.
void writeMarkovText(const MarkovChain& chain, MarkovBox& box, const std::function<double()>& random,
                     bool lineBreaksEndSentences = false);

// The first letter of every blank-separated word upper case, its other letters lower case
// (Windows-1252 letters included).
std::string properCase(std::string_view text);

}  // namespace zv::web
