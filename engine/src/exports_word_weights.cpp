// Exports of the word-pair text and its two word lists.
#include "core.h"
#include "word_weights.h"

namespace {

// Takes no lock itself, so it is called only after ZV_ENGINE_LOCK.
zv::WordWeightsState& state() { return zv::wordWeights(); }

// Bytes without the closing zero; a buffer for the text needs one more.
int32_t lengthOf(const std::string& text) { return static_cast<int32_t>(text.size()); }

}  // namespace

ZV_EXPORT void LoadWW3(const char* text) {
    ZV_ENGINE_LOCK;
    zv::loadWW3(zv::textIn(text));
}

ZV_EXPORT void GetWW3(char* buffer) {
    ZV_ENGINE_LOCK;
    zv::copyOut(buffer, state().ww3String);
}

ZV_EXPORT int32_t GetWW3Length(void) {
    ZV_ENGINE_LOCK;
    return lengthOf(state().ww3String);
}

// Despite its name this returns nothing: it builds the list from the text. The caller then asks
// GetWW3ListLength for the size and GetWW3WordList2 for the list.
ZV_EXPORT void GetWW3WordList1(const char* text) {
    ZV_ENGINE_LOCK;
    zv::buildWW3WordList(zv::textIn(text));
}

ZV_EXPORT int32_t GetWW3ListLength(void) {
    ZV_ENGINE_LOCK;
    return lengthOf(state().ww3WordList);
}

ZV_EXPORT void GetWW3WordList2(char* buffer) {
    ZV_ENGINE_LOCK;
    zv::copyOut(buffer, state().ww3WordList);
}

// The same three steps as for the WW3 list, kept in a separate string, so building one list leaves
// the other alone.
ZV_EXPORT void GetWWWordList1(const char* text) {
    ZV_ENGINE_LOCK;
    zv::buildWWWordList(zv::textIn(text));
}

ZV_EXPORT int32_t GetWWListLength(void) {
    ZV_ENGINE_LOCK;
    return lengthOf(state().wwWordList);
}

ZV_EXPORT void GetWWWordList2(char* buffer) {
    ZV_ENGINE_LOCK;
    zv::copyOut(buffer, state().wwWordList);
}
