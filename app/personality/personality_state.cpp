/*
 * Holds the single set of personality texts that loads and saves share, built on first call.
 */
#include "personality/personality_state.h"

namespace zv {

PersonalityTexts& personalityTexts() {
    static PersonalityTexts texts;
    return texts;
}

}  // namespace zv
