// The related-words text and the personality and data files family.
#include "core.h"
#include "personality_files.h"
#include "related_words.h"

ZV_EXPORT void LoadDT2(const char* text) {
    ZV_ENGINE_LOCK;
    zv::loadRelatedWords(zv::textIn(text));
}

// Counts bytes without a terminating zero. Each export takes the lock for itself, so a load
// between this call and GetDT2String() can change the length.
ZV_EXPORT int32_t GetDT2Length(void) {
    ZV_ENGINE_LOCK;
    return static_cast<int32_t>(zv::relatedWords().text.size());
}

ZV_EXPORT void GetDT2String(char* buffer) {
    ZV_ENGINE_LOCK;
    zv::copyOut(buffer, zv::relatedWords().text);
}

// All three paths are handed on in one call under one lock, so no other locked export sees the
// engine between the files.
ZV_EXPORT void LoadZuvaPersonality(const char* memoryPath, const char* relatedWordsPath,
                                   const char* wordWeightsPath) {
    ZV_ENGINE_LOCK;
    zv::loadPersonalityFiles(zv::textIn(memoryPath), zv::textIn(relatedWordsPath), zv::textIn(wordWeightsPath));
}

ZV_EXPORT void SaveZuvaPersonality(const char* memoryPath, const char* relatedWordsPath,
                                   const char* wordWeightsPath) {
    ZV_ENGINE_LOCK;
    zv::savePersonalityFiles(zv::textIn(memoryPath), zv::textIn(relatedWordsPath), zv::textIn(wordWeightsPath));
}

ZV_EXPORT void LoadFiles(const char* settingsPath, const char* wordFlagsPath, const char* trivialPath1,
                         const char* trivialPath2, const char* trivialPath3) {
    ZV_ENGINE_LOCK;
    zv::loadDataFiles(zv::textIn(settingsPath), zv::textIn(wordFlagsPath), zv::textIn(trivialPath1),
                      zv::textIn(trivialPath2), zv::textIn(trivialPath3));
}

// Replaces only the wordWeights text; what GetDT3Length() and GetDT3String() report does not
// change.
ZV_EXPORT void LoadDT3(const char* text) {
    ZV_ENGINE_LOCK;
    zv::dataTexts().wordWeights = zv::textIn(text);
}

// The word-weight text read back is the one a personality's file brought in, not LoadDT3's.
ZV_EXPORT int32_t GetDT3Length(void) {
    ZV_ENGINE_LOCK;
    return static_cast<int32_t>(zv::dataTexts().personalityWordWeights.size());
}

// Reads the same field as GetDT3Length(), so the two agree as long as no personality is loaded in
// between.
ZV_EXPORT void GetDT3String(char* buffer) {
    ZV_ENGINE_LOCK;
    zv::copyOut(buffer, zv::dataTexts().personalityWordWeights);
}

// The three SetTrivs exports differ only in the list number, which counts from 1.
ZV_EXPORT void SetTrivs1(const char* text) {
    ZV_ENGINE_LOCK;
    zv::setTrivialWords(1, zv::textIn(text));
}

ZV_EXPORT void SetTrivs2(const char* text) {
    ZV_ENGINE_LOCK;
    zv::setTrivialWords(2, zv::textIn(text));
}

ZV_EXPORT void SetTrivs3(const char* text) {
    ZV_ENGINE_LOCK;
    zv::setTrivialWords(3, zv::textIn(text));
}

// listNumber is passed on unchecked; unlike the SetTrivs exports, the caller chooses it freely.
ZV_EXPORT void LoadTrivials(const char* text, int16_t listNumber) {
    ZV_ENGINE_LOCK;
    zv::loadTrivials(zv::textIn(text), listNumber);
}
