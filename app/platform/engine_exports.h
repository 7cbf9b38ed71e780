// The reply engine's exports as one list, so that the program's binding, its interface and the
// tests' recording engine are made from the same place. engine.cpp checks every entry against the
// declaration in zvcore.h at compile time, so the list cannot drift from the library's header.
// X(result type, name, (parameters), (argument names))
#pragma once

#include "zvcore.h"

// Expands X once per entry, so one added line gives Engine a pure virtual and LibraryEngine its
// table slot, dlsym lookup, probe and forwarder. Parameters and arguments each sit in their own
// parentheses so that their commas don't split the macro call: ReplaceMemorySentence forwards as
// function (oldText, newText), and an entry without parameters as function (). The compile-time
// check compares types only, so two swapped const char* arguments would still compile and reach
// the library in the wrong order. Every line but the last needs its backslash, and a // comment
// between entries would swallow the rest of the list.
#define ZV_ENGINE_EXPORTS(X) \
    X(void, SetHostServices, (const ZvHostServices* services), (services)) \
    X(void, FreeOleString, (OleString text), (text)) \
    X(void, DeliverMessage, (const char* line), (line)) \
    X(void, GetFinalOutMessage, (char* buffer), (buffer)) \
    X(void, GetRawOutMessage, (char* buffer), (buffer)) \
    X(void, ClearFinalOutMessage, (), ()) \
    X(uint8_t, IsJEMActive, (), ()) \
    X(void, ForceReturn, (), ()) \
    X(void, SetCallBack, (), ()) \
    X(void, ShutdownEngine, (), ()) \
    X(void, SetOutMessageCallback, (ZvOutMessageCallback callback), (callback)) \
    X(void, FixPronouns, (char* buffer), (buffer)) \
    X(void, SetDefaultReply1, (const char* text), (text)) \
    X(void, SetDefaultReply2, (const char* text), (text)) \
    X(void, SetDefaultReply3, (const char* text), (text)) \
    X(void, SetDefaultReply4, (const char* text), (text)) \
    X(void, SetDefaultReply5, (const char* text), (text)) \
    X(void, SetDefaultReply6, (const char* text), (text)) \
    X(void, SetDefaultReply7, (const char* text), (text)) \
    X(void, SetDefaultReply8, (const char* text), (text)) \
    X(void, SetDefaultReply9, (const char* text), (text)) \
    X(void, SetDefaultReply10, (const char* text), (text)) \
    X(void, SetDefaultQReply1, (const char* text), (text)) \
    X(void, SetDefaultQReply2, (const char* text), (text)) \
    X(void, SetDefaultQReply3, (const char* text), (text)) \
    X(void, SetDefaultQReply4, (const char* text), (text)) \
    X(void, SetDefaultQReply5, (const char* text), (text)) \
    X(void, GetDefaultReply1, (char* buffer), (buffer)) \
    X(void, GetDefaultReply2, (char* buffer), (buffer)) \
    X(void, GetDefaultReply3, (char* buffer), (buffer)) \
    X(void, GetDefaultReply4, (char* buffer), (buffer)) \
    X(void, GetDefaultReply5, (char* buffer), (buffer)) \
    X(void, GetDefaultReply6, (char* buffer), (buffer)) \
    X(void, GetDefaultReply7, (char* buffer), (buffer)) \
    X(void, GetDefaultReply8, (char* buffer), (buffer)) \
    X(void, GetDefaultReply9, (char* buffer), (buffer)) \
    X(void, GetDefaultReply10, (char* buffer), (buffer)) \
    X(void, GetDefaultQReply1, (char* buffer), (buffer)) \
    X(void, GetDefaultQReply2, (char* buffer), (buffer)) \
    X(void, GetDefaultQReply3, (char* buffer), (buffer)) \
    X(void, GetDefaultQReply4, (char* buffer), (buffer)) \
    X(void, GetDefaultQReply5, (char* buffer), (buffer)) \
    X(uint8_t, LastReplyWasDefault, (), ()) \
    X(void, SetLoveValue, (const int16_t* value), (value)) \
    X(void, SetEgoValue, (const int16_t* value), (value)) \
    X(void, SetHornyValue, (const int16_t* value), (value)) \
    X(void, SetIdea1Value, (const int16_t* value), (value)) \
    X(void, SetIdea2Value, (const int16_t* value), (value)) \
    X(void, SetIdea3Value, (const int16_t* value), (value)) \
    X(void, SetIdea4Value, (const int16_t* value), (value)) \
    X(void, SetIdea5Value, (const int16_t* value), (value)) \
    X(void, SetIdea6Value, (const int16_t* value), (value)) \
    X(void, SetIdea7Value, (const int16_t* value), (value)) \
    X(void, SetIdea8Value, (const int16_t* value), (value)) \
    X(void, SetIdea9Value, (const int16_t* value), (value)) \
    X(void, SetIdea10Value, (const int16_t* value), (value)) \
    X(void, SetIdea1Text, (const char* text), (text)) \
    X(void, SetIdea2Text, (const char* text), (text)) \
    X(void, SetIdea3Text, (const char* text), (text)) \
    X(void, SetIdea4Text, (const char* text), (text)) \
    X(void, SetIdea5Text, (const char* text), (text)) \
    X(void, SetIdea6Text, (const char* text), (text)) \
    X(void, SetIdea7Text, (const char* text), (text)) \
    X(void, SetIdea8Text, (const char* text), (text)) \
    X(void, SetIdea9Text, (const char* text), (text)) \
    X(void, SetIdea10Text, (const char* text), (text)) \
    X(void, GoFig, (), ()) \
    X(uint8_t, LastOutMessageWasNaughty, (), ()) \
    X(void, ChangeMinimumRelevance, (const int16_t* value), (value)) \
    X(void, ChangeMaximumRelevance, (const int16_t* value), (value)) \
    X(void, ChangeSameWordValue, (const int16_t* value), (value)) \
    X(void, ChangeRelatedWordValue, (const int16_t* value), (value)) \
    X(void, ChangeQuestionFrequencyValue, (const int16_t* value), (value)) \
    X(void, ChangeScopeValue, (const int16_t* value), (value)) \
    X(void, ChangeTrivial1Value, (const int16_t* value), (value)) \
    X(void, ChangeTrivial2Value, (const int16_t* value), (value)) \
    X(void, ChangeTrivial3Value, (const int16_t* value), (value)) \
    X(void, SetFractalRelType, (const int16_t* value), (value)) \
    X(void, SetWW3Multiplier, (const int16_t* value), (value)) \
    X(void, SetWW3MultiplierB, (const int16_t* value), (value)) \
    X(void, SetIndependence, (const int16_t* value), (value)) \
    X(int32_t, GetIndependence, (), ()) \
    X(void, SuggestibleOn, (), ()) \
    X(void, SuggestibleOff, (), ()) \
    X(void, IdeasOnlyEnable, (), ()) \
    X(void, IdeasOnlyDisable, (), ()) \
    X(void, WordWeightsEnable, (), ()) \
    X(void, WordWeightsDisable, (), ()) \
    X(uint8_t, WordWeightsEnabled, (), ()) \
    X(void, MultiThreadEnable, (), ()) \
    X(void, MultiThreadDisable, (), ()) \
    X(void, GetLastRelevance, (char* buffer), (buffer)) \
    X(void, GetRecNumber, (char* buffer), (buffer)) \
    X(void, GetStatementBuffer, (char* buffer), (buffer)) \
    X(void, GetLastKorRelevance, (char* buffer), (buffer)) \
    X(void, GetKorMessage, (char* buffer), (buffer)) \
    X(void, GetLastStats, (char* buffer), (buffer)) \
    X(void, GetLastVals, (char* buffer), (buffer)) \
    X(void, GetLastRawOutMessages, (char* buffer), (buffer)) \
    X(int32_t, GetLastRawOutMessagesLength, (), ()) \
    X(void, GetLastRawInMessages, (char* buffer), (buffer)) \
    X(int32_t, GetLastRawInMessagesLength, (), ()) \
    X(void, LoadLastRawOutMessage, (const char* text), (text)) \
    X(void, ReplacePrevOutMessage, (const char* correction), (correction)) \
    X(void, ReplacePrevPrevOutMessage, (const char* correction), (correction)) \
    X(void, ReplacePrevPrevPrevOutMessage, (const char* correction), (correction)) \
    X(void, ReplaceMemorySentence, (const char* oldText, const char* newText), (oldText, newText)) \
    X(void, LoadDT2, (const char* text), (text)) \
    X(int32_t, GetDT2Length, (), ()) \
    X(void, GetDT2String, (char* buffer), (buffer)) \
    X(void, LoadMemory, (const char* text), (text)) \
    X(void, LoadMemoryDirect, (const char* text), (text)) \
    X(int32_t, GetMemoryLength, (), ()) \
    X(void, GetMemoryString, (char* buffer), (buffer)) \
    X(void, GetMemoryStringDirect, (char* buffer), (buffer)) \
    X(int32_t, GetMemoryPosition, (), ()) \
    X(void, SetMemoryType, (const char* type), (type)) \
    X(void, GetMemoryType, (char* buffer), (buffer)) \
    X(void, AddSentenceToMemory, (const char* sentence), (sentence)) \
    X(void, LearningEnable, (), ()) \
    X(void, LearningDisable, (), ()) \
    X(void, LearningMeYouExcludeEnable, (), ()) \
    X(void, LearningMeYouExcludeDisable, (), ()) \
    X(void, LoadZuvaSettings, (const char* settingsText), (settingsText)) \
    X(void, SaveZuvaSettings, (const char* path), (path)) \
    X(void, SetBotsName, (const char* name), (name)) \
    X(void, GetBotsName, (char* buffer), (buffer)) \
    X(int32_t, GetBotsNameLength, (), ()) \
    X(void, SetUsersName, (const char* name), (name)) \
    X(const char*, GetUsersName, (), ()) \
    X(int32_t, GetUsersNameLength, (), ()) \
    X(void, LoadZuvaPersonality, (const char* memoryPath, const char* relatedWordsPath, const char* wordWeightsPath), (memoryPath, relatedWordsPath, wordWeightsPath)) \
    X(void, SaveZuvaPersonality, (const char* memoryPath, const char* relatedWordsPath, const char* wordWeightsPath), (memoryPath, relatedWordsPath, wordWeightsPath)) \
    X(void, LoadFiles, (const char* settingsPath, const char* wordFlagsPath, const char* trivialPath1, const char* trivialPath2, const char* trivialPath3), (settingsPath, wordFlagsPath, trivialPath1, trivialPath2, trivialPath3)) \
    X(void, LoadDT3, (const char* text), (text)) \
    X(int32_t, GetDT3Length, (), ()) \
    X(void, GetDT3String, (char* buffer), (buffer)) \
    X(void, LoadDictionary, (const char* text), (text)) \
    X(void, SetTrivs1, (const char* text), (text)) \
    X(void, SetTrivs2, (const char* text), (text)) \
    X(void, SetTrivs3, (const char* text), (text)) \
    X(void, LoadTrivials, (const char* text, int16_t listNumber), (text, listNumber)) \
    X(void, LoadWW3, (const char* text), (text)) \
    X(void, GetWW3, (char* buffer), (buffer)) \
    X(int32_t, GetWW3Length, (), ()) \
    X(void, GetWW3WordList1, (const char* text), (text)) \
    X(int32_t, GetWW3ListLength, (), ()) \
    X(void, GetWW3WordList2, (char* buffer), (buffer)) \
    X(void, GetWWWordList1, (const char* text), (text)) \
    X(int32_t, GetWWListLength, (), ()) \
    X(void, GetWWWordList2, (char* buffer), (buffer)) \
    X(void, StartDT3Parse, (const char* memoryText, const char* name, const int16_t* count), (memoryText, name, count)) \
    X(void, StopDT3Parse, (), ()) \
    X(int32_t, GetDT3LeftToGo, (), ()) \
    X(void, GetDT3ParseResult, (char* buffer), (buffer)) \
    X(int32_t, GetDT3ParseResultLength, (), ()) \
    X(void, ParseWW3Map, (const char* inputPath, const char* outputPath), (inputPath, outputPath)) \
    X(void, SwitchYouMe, (char* buffer), (buffer)) \
    X(void, LoadSpellData, (const char* text), (text)) \
    X(void, FixSpelling1, (), ()) \
    X(void, NiallInput, (const char* sentence), (sentence)) \
    X(void, NiallOutput, (char* buffer), (buffer)) \
    X(void, NiallRemove, (), ()) \
    X(void, GetWordFlagsMOBY, (char* buffer), (buffer)) \
    X(void, GetWordFlagsMOBYB, (char* buffer), (buffer)) \
    X(void, GetLogicWords, (const char* unused), (unused)) \
    X(void, GetFotoliaImage, (), ()) \
    X(void, SetAppPath, (const char* path), (path)) \
    X(void, SetFotoliaURL, (const char* url), (url)) \
    X(uint8_t, FotoliaIsDone, (), ()) \
    X(void, GetFotoliaID, (char* buffer), (buffer)) \
    X(int32_t, GetGrammarDomain, (), ())
