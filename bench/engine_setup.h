// The engine set up as the program's start sets it up, for the benches that time a turn or a load:
// trivial words, related words, word weights on, short memory with learning, and the start-up's
// tuning values (minimum relevance 20, same-word value 10, related-word value 5, traits at 5).
#pragma once

#include <cstdint>
#include <string>

#include "zvcore.h"

namespace zvbench {

inline void setNumber(void (*setter)(const int16_t*), int16_t value) { setter(&value); }

inline void setUpEngineAsTheProgram(const std::string (&trivialWords)[3], const std::string& relatedWords,
                                    const std::string& wordWeights) {
    SetTrivs1(trivialWords[0].c_str());
    SetTrivs2(trivialWords[1].c_str());
    SetTrivs3(trivialWords[2].c_str());
    LoadDT2(relatedWords.c_str());
    LoadDT3(wordWeights.c_str());
    WordWeightsEnable();
    SetMemoryType("shrt");
    LearningEnable();
    setNumber(ChangeMinimumRelevance, 20);
    setNumber(ChangeSameWordValue, 10);
    setNumber(ChangeRelatedWordValue, 5);
    setNumber(ChangeQuestionFrequencyValue, 10);
    setNumber(SetWW3MultiplierB, 1);
    const int16_t traits = 5;
    SetLoveValue(&traits);
    SetEgoValue(&traits);
    SetHornyValue(&traits);
}

}  // namespace zvbench
