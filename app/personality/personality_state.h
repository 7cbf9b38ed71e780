// The texts of the personality in use, as its files and the engine hand them over.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

struct PersonalityTexts {
    std::string memoryFileText;  // the memory file as it was last read
    // The memory file of the personality in use was there but could not be read: it is never
    // overwritten until a personality is loaded from a memory file that could be read.
    bool memoryFileUnreadable = false;
    // The same for its related words and its word weights: never overwritten until another
    // personality's are looked for (or, for the word weights, a build writes them anew).
    bool relatedWordsFileUnreadable = false;
    bool wordWeightsFileUnreadable = false;
    // The program's copy of the memory. While a personality is in the engine, the engine's memory is
    // the one that learns: read the copy through memoryCopy(), which brings it up to date.
    std::string memoryText;
    // The engine has learnt (a turn, a correction) since memoryText was taken from it. The copy is
    // taken again only when something reads it (a save, a window, the dream): copying a large memory
    // after every turn would make each turn as slow as the memory is long.
    bool memoryCopyBehind = false;
    std::string relatedWordsText;
    std::string wordWeightsText;  // the word weights as the .dt3 file holds them; the engine is never asked for them
    // Taken only from a memory text that still carried its end marker (the engine not in use).
    int32_t loadedMemoryLength = 0;
    std::string note;  // the note shown in the personality chooser
    // A personality has been handed to the engine since the start: only then is there anything of
    // its own to save before another takes its place.
    bool heldByEngine = false;
    // A load is under way: the name may already be the new personality's while the engine still
    // holds the old one, so no save may run (a message box of the load lets the autosave tick).
    bool loadInProgress = false;
};

PersonalityTexts& personalityTexts();

}  // namespace zv
