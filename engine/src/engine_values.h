// The engine's single stored values: default replies, traits and ideas, the search's tuning values,
// the independence factors, the plain switches and the two names. The settings reader, the
// single-value exports, the reply selection and the statement search all read and write them here.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "zvcore.h"

namespace zv {

inline constexpr int kDefaultReplyCount = 10;
inline constexpr int kDefaultQuestionReplyCount = 5;
inline constexpr int kIdeaCount = 10;
inline constexpr int kTrivialCategoryCount = 3;

struct EngineValues {
    // Default replies; index 0 holds reply 1. Stored and read back, never chosen by the path.
    std::array<std::string, kDefaultReplyCount> defaultReplies;
    std::array<std::string, kDefaultQuestionReplyCount> defaultQuestionReplies;
    std::string defaultQuestionReplyB1;  // read from the settings text only; nothing uses it

    // Traits, 0..10 in use.
    int16_t love = 0;
    int16_t ego = 0;
    int16_t horny = 0;
    // Ideas; index 0 holds idea 1.
    std::array<int16_t, kIdeaCount> ideaValues{};
    std::array<std::string, kIdeaCount> ideaTexts;

    // Behave switches, turned on by the settings text only (never off again by it).
    bool libidoBehave = false;
    bool egoBehave = false;
    bool loveBehave = false;
    std::array<bool, kIdeaCount> ideaBehave{};

    // Search tuning.
    int16_t minimumRelevance = 0;
    int16_t maximumRelevance = 0;
    int16_t relatedWordValue = 0;
    int16_t ww3Multiplier = 0;
    int16_t ww3MultiplierB = 0;
    int16_t fractalRelType = 0;  // 0 keyword matcher, 1 word-weight matcher
    double sameWordValue = 0;
    double questionFrequencyValue = 0;  // percent
    double scopeValue = 0;
    std::array<double, kTrivialCategoryCount> trivialValues{};  // index 0: category 1

    // Independence 0..20 stands for these two factors (setIndependence).
    double independenceFactorA = 0;
    double independenceFactorB = 0;

    // Switches.
    bool suggestible = false;
    bool ideasOnly = false;
    bool wordWeightsOn = false;
    bool callbackMode = false;  // set once by SetCallBack, never cleared
    ZvOutMessageCallback outMessageCallback = nullptr;

    // Flags every settings parse sets; read by the threaded search only.
    bool defaultRepliesBlocked = false;
    bool relaxedRetry = false;

    std::string botsName;
    std::string usersName;
};

EngineValues& engineValues();

// Independence v (whole numbers 0..20; 10 is neutral) as the two factors; independence() gives v
// back (10 while both factors are 0).
void setIndependence(double v);
int32_t independence();

}  // namespace zv
