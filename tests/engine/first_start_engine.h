// Setting the engine up from a data folder the way the program's first start does (settings,
// trivial words, names, word classes, the first-run mind profile, word weights, related words,
// memory, the question slider). Shared by the bundled-data tests and bench/reply_sample, so that
// both judge the personality through the same start.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "zv/files.h"
#include "zvcore.h"

namespace zvtest {

inline constexpr std::string_view kMemoryMarker = "$MEMORY DISPATCH VERSION 3.07";

// The fields of a mind profile line, each ended by ",": twelve values, the word-weights flag, "Z1".
inline std::vector<std::string> profileFields(const std::string& text, const std::string& name) {
    std::vector<std::string> fields;
    const std::string head = "Profile=" + name + ":";
    if (text.rfind(head, 0) != 0) return fields;
    for (std::size_t at = head.size(), comma; (comma = text.find(',', at)) != std::string::npos && fields.size() < 14;
         at = comma + 1)
        fields.push_back(text.substr(at, comma - at));
    return fields;
}

// dataRoot is a Zuva4Std folder (Data/ and Personalities/); wordClasses the generated Mobypos.txt.
// Returns why the engine could not be set up, or "" when it was.
inline std::string setUpEngineAsAtFirstStart(const std::filesystem::path& dataRoot,
                                             const std::filesystem::path& wordClasses) {
    std::string missing;
    const auto read = [&missing](const std::filesystem::path& path) {
        std::string text;
        if (!zv::readWholeFile(path.string(), text) && missing.empty()) missing = "cannot read " + path.string();
        return text;
    };
    const std::filesystem::path data = dataRoot / "Data";
    const int16_t one = 1;
    SetWW3MultiplierB(&one);
    LoadZuvaSettings(read(data / "Settings.dat").c_str());
    SetTrivs1(read(data / "TrivialWords.dat").c_str());
    SetTrivs2(read(data / "TrivialWords2.dat").c_str());
    SetTrivs3(read(data / "TrivialWords3.dat").c_str());
    SetUsersName("User");
    SetBotsName("Zuva");
    LoadDictionary(read(wordClasses).c_str());
    SetWW3Multiplier(&one);
    LearningEnable();

    const std::vector<std::string> profile = profileFields(read(data / "Default-3.8.mtd"), "Default-3.8");
    if (profile.size() != 14) return missing.empty() ? "the first-run mind profile cannot be read" : missing;
    const auto field = [&](int n) { return static_cast<int16_t>(std::stoi(profile[n - 1])); };
    const int16_t maximum = field(2), minimum = field(1), same = field(3), related = field(10);
    ChangeMaximumRelevance(&maximum);
    ChangeMinimumRelevance(&minimum);
    ChangeSameWordValue(&same);
    ChangeRelatedWordValue(&related);
    if (profile[12] == "01") WordWeightsEnable();
    else WordWeightsDisable();
    const int16_t trivial1 = 5, trivial2 = 3, trivial3 = 1, scope = 333, relationType = 0, questions = 10;
    ChangeTrivial1Value(&trivial1);
    ChangeTrivial2Value(&trivial2);
    ChangeTrivial3Value(&trivial3);
    ChangeScopeValue(&scope);
    SetFractalRelType(&relationType);

    const std::filesystem::path personalities = dataRoot / "Personalities";
    LoadDT3(read(personalities / "Zuva.dt3").c_str());
    LoadDT2(read(personalities / "Zuva.dt2").c_str());
    std::string memoryText = read(personalities / "Zuva.mem");
    const std::size_t marker = memoryText.find(kMemoryMarker);
    if (marker == std::string::npos) return missing.empty() ? "the memory has no marker line" : missing;
    memoryText.erase(marker, kMemoryMarker.size() + 2);  // the marker line, as the program drops it
    LoadMemory(memoryText.c_str());
    ChangeQuestionFrequencyValue(&questions);
    return missing;
}

}  // namespace zvtest
