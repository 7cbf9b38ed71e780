/*
 * zvcore: the reply engine's whole exported interface.
 *
 * Conventions for every export:
 *  - Text in: a zero-terminated Windows-1252 text; the engine copies it and never keeps the address.
 *  - Text out: a caller's buffer; the engine writes the text and its terminating zero. Where a
 *    ...Length export exists, a buffer of that length plus one suffices; otherwise the caller sizes it
 *    for the longest text expected (800 characters for the reply texts).
 *  - Numbers in: the address of a 16-bit signed value, read once, never written.
 *  - File paths: handed to the file system byte for byte, as the program's own paths on disk.
 *  - Byte results: 1 for true, 0 for false.
 * Engine state is per process and starts empty, zero or off when the library is loaded.
 */
#ifndef ZVCORE_H
#define ZVCORE_H

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h> /* char16_t for C callers */
#endif

#if defined(ZV_BUILDING_ENGINE)
#define ZV_API __attribute__((visibility("default")))
#else
#define ZV_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Callback-mode reply string: UTF-16 text ending in a 0 unit. The 32-bit word just before the first
 * unit holds the text's length in bytes (without the terminator). The receiver frees it with
 * FreeOleString.
 */
typedef char16_t* OleString;
typedef int32_t (*ZvOutMessageCallback)(OleString reply);

/* Message-box styles passed to ZvHostServices.messageBox. */
#define ZV_MB_OK 0x00000000u
#define ZV_MB_ICONERROR 0x00000010u
#define ZV_MB_ICONINFORMATION 0x00000040u

/*
 * What the host program lends the engine in place of the window system. Every member may be null.
 *  - pump: runs the host's pending events; the engine calls it during long work, at most every few
 *    milliseconds. Null: the engine pumps nothing.
 *  - messageBox: shows a modal message. Null: the engine writes the message to standard error.
 *  - postMessage: queues a message for a host window (the download control's picture hand-over).
 *    The host copies what the message points to before returning.
 */
typedef struct ZvHostServices {
    void* context;
    void (*pump)(void* context);
    void (*messageBox)(void* context, const char* text, const char* caption, uint32_t style);
    void (*postMessage)(void* context, intptr_t window, uint32_t message, intptr_t wparam,
                        intptr_t lparam);
} ZvHostServices;

/* Host services: the engine copies the structure; null restores the defaults. */
ZV_API void SetHostServices(const ZvHostServices* services);
/* Frees a callback-mode reply string handed to the out-message callback. Null is accepted. */
ZV_API void FreeOleString(OleString text);

/* Reply road and turn control */
ZV_API void DeliverMessage(const char* line);
ZV_API void GetFinalOutMessage(char* buffer);
ZV_API void GetRawOutMessage(char* buffer);
ZV_API void ClearFinalOutMessage(void);
ZV_API uint8_t IsJEMActive(void);
ZV_API void ForceReturn(void);
ZV_API void SetCallBack(void);
ZV_API void SetOutMessageCallback(ZvOutMessageCallback callback);
ZV_API void FixPronouns(char* buffer);

/* Reply selection: default replies, traits and ideas */
ZV_API void SetDefaultReply1(const char* text);
ZV_API void SetDefaultReply2(const char* text);
ZV_API void SetDefaultReply3(const char* text);
ZV_API void SetDefaultReply4(const char* text);
ZV_API void SetDefaultReply5(const char* text);
ZV_API void SetDefaultReply6(const char* text);
ZV_API void SetDefaultReply7(const char* text);
ZV_API void SetDefaultReply8(const char* text);
ZV_API void SetDefaultReply9(const char* text);
ZV_API void SetDefaultReply10(const char* text);
ZV_API void SetDefaultQReply1(const char* text);
ZV_API void SetDefaultQReply2(const char* text);
ZV_API void SetDefaultQReply3(const char* text);
ZV_API void SetDefaultQReply4(const char* text);
ZV_API void SetDefaultQReply5(const char* text);
ZV_API void GetDefaultReply1(char* buffer);
ZV_API void GetDefaultReply2(char* buffer);
ZV_API void GetDefaultReply3(char* buffer);
ZV_API void GetDefaultReply4(char* buffer);
ZV_API void GetDefaultReply5(char* buffer);
ZV_API void GetDefaultReply6(char* buffer);
ZV_API void GetDefaultReply7(char* buffer);
ZV_API void GetDefaultReply8(char* buffer);
ZV_API void GetDefaultReply9(char* buffer);
ZV_API void GetDefaultReply10(char* buffer);
ZV_API void GetDefaultQReply1(char* buffer);
ZV_API void GetDefaultQReply2(char* buffer);
ZV_API void GetDefaultQReply3(char* buffer);
ZV_API void GetDefaultQReply4(char* buffer);
ZV_API void GetDefaultQReply5(char* buffer);
ZV_API uint8_t LastReplyWasDefault(void);
ZV_API void SetLoveValue(const int16_t* value);
ZV_API void SetEgoValue(const int16_t* value);
ZV_API void SetHornyValue(const int16_t* value);
ZV_API void SetIdea1Value(const int16_t* value);
ZV_API void SetIdea2Value(const int16_t* value);
ZV_API void SetIdea3Value(const int16_t* value);
ZV_API void SetIdea4Value(const int16_t* value);
ZV_API void SetIdea5Value(const int16_t* value);
ZV_API void SetIdea6Value(const int16_t* value);
ZV_API void SetIdea7Value(const int16_t* value);
ZV_API void SetIdea8Value(const int16_t* value);
ZV_API void SetIdea9Value(const int16_t* value);
ZV_API void SetIdea10Value(const int16_t* value);
ZV_API void SetIdea1Text(const char* text);
ZV_API void SetIdea2Text(const char* text);
ZV_API void SetIdea3Text(const char* text);
ZV_API void SetIdea4Text(const char* text);
ZV_API void SetIdea5Text(const char* text);
ZV_API void SetIdea6Text(const char* text);
ZV_API void SetIdea7Text(const char* text);
ZV_API void SetIdea8Text(const char* text);
ZV_API void SetIdea9Text(const char* text);
ZV_API void SetIdea10Text(const char* text);
ZV_API void GoFig(void);

/* Word-class test */
ZV_API uint8_t LastOutMessageWasNaughty(void);

/* Statement search values and results */
ZV_API void ChangeMinimumRelevance(const int16_t* value);
ZV_API void ChangeMaximumRelevance(const int16_t* value);
ZV_API void ChangeSameWordValue(const int16_t* value);
ZV_API void ChangeRelatedWordValue(const int16_t* value);
ZV_API void ChangeQuestionFrequencyValue(const int16_t* value);
ZV_API void ChangeScopeValue(const int16_t* value);
ZV_API void ChangeTrivial1Value(const int16_t* value);
ZV_API void ChangeTrivial2Value(const int16_t* value);
ZV_API void ChangeTrivial3Value(const int16_t* value);
ZV_API void SetFractalRelType(const int16_t* value);
ZV_API void SetWW3Multiplier(const int16_t* value);
ZV_API void SetWW3MultiplierB(const int16_t* value);
ZV_API void SetIndependence(const int16_t* value);
ZV_API int32_t GetIndependence(void);
ZV_API void SuggestibleOn(void);
ZV_API void SuggestibleOff(void);
ZV_API void IdeasOnlyEnable(void);
ZV_API void IdeasOnlyDisable(void);
ZV_API void WordWeightsEnable(void);
ZV_API void WordWeightsDisable(void);
ZV_API uint8_t WordWeightsEnabled(void);
ZV_API void MultiThreadEnable(void);
ZV_API void MultiThreadDisable(void);
ZV_API void GetLastRelevance(char* buffer);
ZV_API void GetRecNumber(char* buffer);
/* Writes at most 65536 bytes, the terminating zero included: the best-ranked statements of the
   last search, each followed by CR LF CR LF, as many whole ones as fit. */
ZV_API void GetStatementBuffer(char* buffer);
ZV_API void GetLastKorRelevance(char* buffer);
ZV_API void GetKorMessage(char* buffer);
ZV_API void GetLastStats(char* buffer);
ZV_API void GetLastVals(char* buffer);

/* Reply history and corrections */
ZV_API void GetLastRawOutMessages(char* buffer);
ZV_API int32_t GetLastRawOutMessagesLength(void);
ZV_API void GetLastRawInMessages(char* buffer);
ZV_API int32_t GetLastRawInMessagesLength(void);
ZV_API void LoadLastRawOutMessage(const char* text);
ZV_API void ReplacePrevOutMessage(const char* correction);
ZV_API void ReplacePrevPrevOutMessage(const char* correction);
ZV_API void ReplacePrevPrevPrevOutMessage(const char* correction);
ZV_API void ReplaceMemorySentence(const char* oldText, const char* newText);

/* Related words */
ZV_API void LoadDT2(const char* text);
ZV_API int32_t GetDT2Length(void);
ZV_API void GetDT2String(char* buffer);

/* Memory */
ZV_API void LoadMemory(const char* text);
ZV_API void LoadMemoryDirect(const char* text);
ZV_API int32_t GetMemoryLength(void);
ZV_API void GetMemoryString(char* buffer);
ZV_API void GetMemoryStringDirect(char* buffer);
ZV_API int32_t GetMemoryPosition(void);
ZV_API void SetMemoryType(const char* type);
ZV_API void GetMemoryType(char* buffer);
ZV_API void AddSentenceToMemory(const char* sentence);
ZV_API void LearningEnable(void);
ZV_API void LearningDisable(void);
ZV_API void LearningMeYouExcludeEnable(void);
ZV_API void LearningMeYouExcludeDisable(void);

/* Settings and names */
ZV_API void LoadZuvaSettings(const char* settingsText);
ZV_API void SaveZuvaSettings(const char* path);
ZV_API void SetBotsName(const char* name);
ZV_API void GetBotsName(char* buffer);
ZV_API int32_t GetBotsNameLength(void);
ZV_API void SetUsersName(const char* name);
ZV_API const char* GetUsersName(void);
ZV_API int32_t GetUsersNameLength(void);

/* Personality and data files */
ZV_API void LoadZuvaPersonality(const char* memoryPath, const char* relatedWordsPath, const char* wordWeightsPath);
ZV_API void SaveZuvaPersonality(const char* memoryPath, const char* relatedWordsPath, const char* wordWeightsPath);
ZV_API void LoadFiles(const char* settingsPath, const char* wordFlagsPath, const char* trivialPath1, const char* trivialPath2, const char* trivialPath3);
ZV_API void LoadDT3(const char* text);
ZV_API int32_t GetDT3Length(void);
ZV_API void GetDT3String(char* buffer);
ZV_API void LoadDictionary(const char* text);
ZV_API void SetTrivs1(const char* text);
ZV_API void SetTrivs2(const char* text);
ZV_API void SetTrivs3(const char* text);
ZV_API void LoadTrivials(const char* text, int16_t listNumber);

/* Word weights and table parsing */
ZV_API void LoadWW3(const char* text);
ZV_API void GetWW3(char* buffer);
ZV_API int32_t GetWW3Length(void);
ZV_API void GetWW3WordList1(const char* text);
ZV_API int32_t GetWW3ListLength(void);
ZV_API void GetWW3WordList2(char* buffer);
ZV_API void GetWWWordList1(const char* text);
ZV_API int32_t GetWWListLength(void);
ZV_API void GetWWWordList2(char* buffer);
ZV_API void StartDT3Parse(const char* memoryText, const char* name, const int16_t* count);
ZV_API void StopDT3Parse(void);
ZV_API int32_t GetDT3LeftToGo(void);
ZV_API void GetDT3ParseResult(char* buffer);
ZV_API int32_t GetDT3ParseResultLength(void);
ZV_API void ParseWW3Map(const char* inputPath, const char* outputPath);

/* Word tools */
ZV_API void SwitchYouMe(char* buffer);
ZV_API void LoadSpellData(const char* text);
ZV_API void FixSpelling1(void);
ZV_API void NiallInput(const char* sentence);
ZV_API void NiallOutput(char* buffer);
ZV_API void NiallRemove(void);
ZV_API void GetWordFlagsMOBY(char* buffer);
/* Writes at most 1048576 bytes, the terminating zero included: the memory's statements from the
   last, one line each, as many whole lines as fit. */
ZV_API void GetWordFlagsMOBYB(char* buffer);
ZV_API void GetLogicWords(const char* unused);

/* Picture fetch */
ZV_API void GetFotoliaImage(void);
ZV_API void SetAppPath(const char* path);
ZV_API void SetFotoliaURL(const char* url);
ZV_API uint8_t FotoliaIsDone(void);
ZV_API void GetFotoliaID(char* buffer);

/* Diagnostic */
ZV_API int32_t GetGrammarDomain(void);

#ifdef __cplusplus
}
#endif

#endif /* ZVCORE_H */
