/*
 * Tests texts against two fixed word lists and keeps both answers for the current in-message. Each
 * list becomes a SubstringSet on the first question asked of it, and later calls reuse that set.
 * setInMessageFlags writes the answers into one shared WordClassFlags, which wordClassFlags hands
 * out by mutable reference and a registered reset sets back to false.
 */
#include "word_class.h"

#include <array>
#include <string>
#include <vector>

#include "core.h"
#include "substring_set.h"

namespace zv {
namespace {

// The size is written out: one more entry without a larger size does not compile, and too large a
// size leaves empty entries at the end.
constexpr std::array<std::string_view, 19> kNaughtyWords = {
    "cock", "pussy", "penis",   "vagina", "cum",    "fuck",   "sex",  "suck",  "pump", "horny",
    "tits", "naughty", "dick", " anal",  "orgasm", "nipple", " ass ", "clit", "dildo"};

constexpr std::array<std::string_view, 13> kRomanticWords = {
    "love", "care", "together", "baby",     "rose",    "kiss",     "hand",
    "massage", "neck", "romantic", "romance", "give you", " hug"};

// The statement scan asks this of every statement: one pass over the text for the whole list.
template <std::size_t N>
SubstringSet listOf(const std::array<std::string_view, N>& entries) {
    return SubstringSet(std::vector<std::string>(entries.begin(), entries.end()));
}

const SubstringSet& naughtySet() {
    static const SubstringSet& set = lasting<SubstringSet>(listOf(kNaughtyWords));
    return set;
}

const SubstringSet& romanticSet() {
    static const SubstringSet& set = lasting<SubstringSet>(listOf(kRomanticWords));
    return set;
}

WordClassFlags& flags() {
    static WordClassFlags& state = lasting<WordClassFlags>();
    return state;
}

// Assigns in place, so references already handed out by wordClassFlags see the cleared values.
void resetWordClassFlags() { flags() = WordClassFlags{}; }
ZV_REGISTER_RESET(resetWordClassFlags);

}  // namespace

bool isNaughty(std::string_view text) { return naughtySet().containsAny(text); }

bool isRomantic(std::string_view text) { return romanticSet().containsAny(text); }

std::span<const std::string_view> naughtyWords() { return kNaughtyWords; }

std::span<const std::string_view> romanticWords() { return kRomanticWords; }

WordClassFlags& wordClassFlags() { return flags(); }

void setInMessageFlags(std::string_view inMessage) {
    flags().inMessageNaughty = isNaughty(inMessage);
    flags().inMessageRomantic = isRomantic(inMessage);
}

}  // namespace zv
