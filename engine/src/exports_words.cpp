// Word tools for the program: person switch, grammar repair and the part-of-speech dictionary.
// SwitchYouMe and FixPronouns write their result over the caller's text; the result can be longer
// than the text, and the caller leaves room for that behind it.
#include "core.h"
#include "person_switch.h"
#include "pronoun_fix.h"

namespace {

// The room zvcore.h asks the caller to leave: four times the text's length, and the zero.
void copyOverText(char* buffer, std::size_t textLength, std::string_view result) {
    zv::copyOutLimited(buffer, result, textLength * ZV_IN_OUT_GROWTH);
}

}  // namespace

ZV_EXPORT void SwitchYouMe(char* buffer) {
    if (!buffer) return;
    ZV_ENGINE_LOCK;
    const std::string text = zv::textIn(buffer);
    copyOverText(buffer, text.size(), zv::switchYouMe(text));
}

ZV_EXPORT void FixPronouns(char* buffer) {
    if (!buffer) return;
    ZV_ENGINE_LOCK;
    const std::string text = zv::textIn(buffer);
    copyOverText(buffer, text.size(), zv::fixGrammarPairs(text));
}

ZV_EXPORT void LoadDictionary(const char* text) {
    ZV_ENGINE_LOCK;
    zv::dictionaryState().dictionaryString = zv::textIn(text);
}
