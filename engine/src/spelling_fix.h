// Purging the memory of statements that hold words a known-word list lacks.
#pragma once

#include <string>
#include <string_view>

namespace zv {

struct SpellingState {
    // Known words. A word counts as known when its lower-case form occurs anywhere in this text, so
    // any separator serves and a part of a listed word is known too.
    std::string spellData;
};

SpellingState& spelling();

void loadSpellData(std::string_view text);
// Walks the memory's statements from the last to the first and removes from the memory text every
// statement (tested up to its first sentence end) with an unlisted word. Statements holding an
// apostrophe stay. Pumps the host's messages between statements.
void fixSpelling();

}  // namespace zv
