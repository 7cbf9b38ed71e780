// Word tools and table builders: the word-chain learner, the spelling purge, word flags, the
// logic-words answer, the word-table parsers and the grammar diagnostic.
#include "core.h"
#include "keyword_table.h"
#include "logic_words.h"
#include "spelling_fix.h"
#include "table_parse.h"
#include "word_chain.h"
#include "word_flags.h"

ZV_EXPORT void NiallInput(const char* sentence) {
    ZV_ENGINE_LOCK;
    zv::wordChainLearn(zv::textIn(sentence));
}

ZV_EXPORT void NiallOutput(char* buffer) {
    ZV_ENGINE_LOCK;
    zv::wordChainGenerate();
    static_assert(zv::kWordChainOutputChars < ZV_REPLY_BUFFER_SIZE);
    zv::copyOutLimited(buffer, zv::wordChain().outputText, zv::kWordChainOutputChars);
}

ZV_EXPORT void NiallRemove(void) {
    ZV_ENGINE_LOCK;
    zv::wordChainForget();
}

ZV_EXPORT void LoadSpellData(const char* text) {
    ZV_ENGINE_LOCK;
    zv::loadSpellData(zv::textIn(text));
}

ZV_EXPORT void FixSpelling1(void) {
    ZV_REFUSED_INSIDE_HOST_SERVICES("FixSpelling1");
    ZV_ENGINE_LOCK;
    zv::fixSpelling();
}

ZV_EXPORT void GetWordFlagsMOBY(char* buffer) {
    if (!buffer) return;
    ZV_ENGINE_LOCK;
    zv::copyOutLimited(buffer, zv::mobyFlagsOf(zv::textIn(buffer)), ZV_WORD_FLAGS_BUFFER_SIZE - 1);
}

ZV_EXPORT void GetWordFlagsMOBYB(char* buffer) {
    ZV_ENGINE_LOCK;
    zv::copyOutWholeLines(buffer, zv::memoryWordFlagsReport(), ZV_WORD_FLAGS_REPORT_BUFFER_SIZE);
}

// The argument is not used; the answer works on the last turn's in-message.
ZV_EXPORT void GetLogicWords(const char* unused) {
    ZV_REFUSED_INSIDE_HOST_SERVICES("GetLogicWords");
    (void)unused;
    ZV_ENGINE_LOCK;
    zv::buildLogicAnswer();
    constexpr std::size_t kShownCells = 13;
    for (std::size_t cell = 0; cell < kShownCells; ++cell) {
        zv::showMessageBox(zv::keywordTables().logicWordsA.cell(0, cell), "", ZV_MB_ICONERROR);
    }
}

// The parse takes the engine lock itself, after the busy test, so that a second start from another
// thread is told at once instead of waiting for the first to end.
ZV_EXPORT void StartDT3Parse(const char* memoryText, const char* name, const int16_t* count) {
    zv::startPairParse(zv::textIn(memoryText), zv::textIn(name), zv::numberIn(count));
}

// Progress and stop take no lock: they are called while a parse runs, holding it.
ZV_EXPORT void StopDT3Parse(void) { zv::stopPairParse(); }

ZV_EXPORT int32_t GetDT3LeftToGo(void) { return zv::pairParserLeftToGo(); }

ZV_EXPORT void GetDT3ParseResult(char* buffer) {
    ZV_ENGINE_LOCK;
    zv::copyOut(buffer, zv::pairParse().result);
}

ZV_EXPORT int32_t GetDT3ParseResultLength(void) {
    ZV_ENGINE_LOCK;
    return static_cast<int32_t>(zv::pairParse().result.size());
}

ZV_EXPORT void ParseWW3Map(const char* inputPath, const char* outputPath) {
    ZV_ENGINE_LOCK;
    zv::writeTokenCountTable(zv::textIn(inputPath), zv::textIn(outputPath));
}

// The outside grammar library this diagnostic once tried is not part of this system: nothing is
// loaded and nothing is shown.
ZV_EXPORT int32_t GetGrammarDomain(void) { return 0; }
