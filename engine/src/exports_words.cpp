// Word tools for the program: person switch, grammar repair and the part-of-speech dictionary.
// SwitchYouMe and FixPronouns write their result over the caller's text; the result can be longer
// than the text, and the caller leaves room for that behind it.
#include "core.h"
#include "person_switch.h"
#include "pronoun_fix.h"

ZV_EXPORT void SwitchYouMe(char* buffer) {
    ZV_ENGINE_LOCK;
    const std::string switched = zv::switchYouMe(zv::textIn(buffer));
    zv::copyOut(buffer, switched);
}

ZV_EXPORT void FixPronouns(char* buffer) {
    ZV_ENGINE_LOCK;
    const std::string fixed = zv::fixGrammarPairs(zv::textIn(buffer));
    zv::copyOut(buffer, fixed);
}

ZV_EXPORT void LoadDictionary(const char* text) {
    ZV_ENGINE_LOCK;
    zv::dictionaryState().dictionaryString = zv::textIn(text);
}
