#include "word_class.h"

#include <array>

#include "core.h"

namespace zv {
namespace {

constexpr std::array<std::string_view, 19> kNaughtyWords = {
    "cock", "pussy", "penis",   "vagina", "cum",    "fuck",   "sex",  "suck",  "pump", "horny",
    "tits", "naughty", "dick", " anal",  "orgasm", "nipple", " ass ", "clit", "dildo"};

constexpr std::array<std::string_view, 13> kRomanticWords = {
    "love", "care", "together", "baby",     "rose",    "kiss",     "hand",
    "massage", "neck", "romantic", "romance", "give you", " hug"};

template <std::size_t N>
bool containsAny(std::string_view text, const std::array<std::string_view, N>& entries) {
    for (std::string_view entry : entries) {
        if (text.find(entry) != std::string_view::npos) return true;
    }
    return false;
}

WordClassFlags& flags() {
    static WordClassFlags state;
    return state;
}

void resetWordClassFlags() { flags() = WordClassFlags{}; }
ZV_REGISTER_RESET(resetWordClassFlags);

}  // namespace

bool isNaughty(std::string_view text) { return containsAny(text, kNaughtyWords); }

bool isRomantic(std::string_view text) { return containsAny(text, kRomanticWords); }

WordClassFlags& wordClassFlags() { return flags(); }

void setInMessageFlags(std::string_view inMessage) {
    flags().inMessageNaughty = isNaughty(inMessage);
    flags().inMessageRomantic = isRomantic(inMessage);
}

}  // namespace zv
