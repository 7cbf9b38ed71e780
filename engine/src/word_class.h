// Recognising sexual and romantic texts, so the trait dice can hold them back in a turn. Both tests
// are plain case-sensitive substring tests against fixed word lists; only the blanks some entries
// carry (" anal", " ass ", " hug") act as word boundaries, so "sexy" counts and "Love" does not.
#pragma once

#include <span>
#include <string_view>

namespace zv {

bool isNaughty(std::string_view text);
bool isRomantic(std::string_view text);
// The two fixed lists, for callers that test many texts in one pass.
std::span<const std::string_view> naughtyWords();
std::span<const std::string_view> romanticWords();

// The word classes of the current turn's in-message.
struct WordClassFlags {
    bool inMessageNaughty = false;
    bool inMessageRomantic = false;
};

WordClassFlags& wordClassFlags();

// Sets both flags from the in-message (once per reply selection).
void setInMessageFlags(std::string_view inMessage);

}  // namespace zv
