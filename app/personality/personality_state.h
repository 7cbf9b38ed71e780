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
    // The same for its related words: never overwritten until another personality's are looked for.
    bool relatedWordsFileUnreadable = false;
    std::string memoryText;
    std::string relatedWordsText;
    std::string wordWeightsText;  // the word weights as the .dt3 file holds them; the engine is never asked for them
    // Taken only from a memory text that still carried its end marker (the engine not in use).
    int32_t loadedMemoryLength = 0;
    std::string note;  // the note shown in the personality chooser
};

PersonalityTexts& personalityTexts();

}  // namespace zv
