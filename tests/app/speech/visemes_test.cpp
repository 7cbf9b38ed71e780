// Phoneme names to visemes, the mouth values of each viseme, and the timed viseme list of an
// utterance.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "speech/visemes.h"

namespace zv::speech {
namespace {

TEST(PhonemeVisemes, NamesAreReadExactlyAndUnknownNamesKeepTheMouth) {
    struct Case {
        std::string name;
        int previous;
        int viseme;
    };
    const std::vector<Case> cases = {
        // Names that differ only in letter case or a trailing mark belong to different visemes.
        {"a", 0, 1}, {"A:", 0, 2}, {"aa", 0, 2}, {"a#", 0, 1}, {"V", 0, 1}, {"@", 0, 1}, {"@5", 0, 1},
        {"O:", 0, 3}, {"o@", 0, 3}, {"0", 0, 3}, {"E", 0, 4}, {"e", 0, 4}, {"eI", 0, 4}, {"U", 0, 4},
        {"U@", 0, 7}, {"u:", 0, 7}, {"3:", 0, 5}, {"3", 0, 5}, {"i@3", 0, 5}, {"i@", 0, 6}, {"I2", 0, 6},
        {"j", 0, 6}, {"w", 0, 7}, {"oU", 0, 8}, {"@U", 0, 8}, {"aU", 0, 9}, {"aU@", 0, 9}, {"OI", 0, 10},
        {"aI", 0, 11}, {"aI@", 0, 11}, {"h", 0, 12}, {"r", 0, 13}, {"r-", 0, 13}, {"l", 0, 14},
        {"@L", 0, 14}, {"s", 0, 15}, {"z", 0, 15}, {"S", 0, 16}, {"Z", 0, 16}, {"tS", 0, 16},
        {"dZ", 0, 16}, {"T", 0, 17}, {"D", 0, 17}, {"f", 0, 18}, {"v", 0, 18}, {"d", 0, 19}, {"t", 0, 19},
        {"n", 0, 19}, {"t#", 0, 19}, {"?", 0, 19}, {"k", 0, 20}, {"g", 0, 20}, {"N", 0, 20}, {"x", 0, 20},
        {"p", 0, 21}, {"b", 0, 21}, {"m", 0, 21},
        // A known name does not depend on the mouth before it.
        {"m", 14, 21},
        // Pauses and the empty name close the mouth whatever it showed.
        {"", 12, 0}, {"_", 12, 0}, {"_:", 8, 0}, {"_!", 21, 0},
        // Unknown names keep the mouth as it is.
        {"Q", 7, 7}, {"zz", 0, 0}, {"a ", 5, 5}, {"o", 13, 13}, {"OU", 2, 2}, {"\xC9\x91", 9, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(visemeForPhoneme(c.name, c.previous), c.viseme) << '"' << c.name << "\" after " << c.previous;
}

TEST(PhonemeVisemes, EveryCmuPhoneHasItsViseme) {
    // flite's phone set, each by the viseme whose sounds it makes; the viseme table names
    // them by their sounds.
    const std::vector<std::pair<int, std::vector<std::string>>> rows = {
        {0, {"pau", "h#", "brth"}},  {1, {"ae", "ah", "ax"}},      {2, {"aa"}},
        {3, {"ao"}},                 {4, {"ey", "eh", "uh"}},      {5, {"er", "axr"}},
        {6, {"y", "iy", "ih"}},      {7, {"w", "uw"}},             {8, {"ow"}},
        {9, {"aw"}},                 {10, {"oy"}},                 {11, {"ay"}},
        {12, {"hh", "hv"}},          {13, {"r"}},                  {14, {"l", "el"}},
        {15, {"s", "z"}},            {16, {"sh", "ch", "jh", "zh"}}, {17, {"th", "dh"}},
        {18, {"f", "v"}},            {19, {"d", "t", "n", "dx", "en", "nx"}}, {20, {"k", "g", "ng"}},
        {21, {"p", "b", "m", "em"}},
    };
    for (const auto& [viseme, names] : rows)
        for (const std::string& name : names)
            for (int previous : {0, 13}) EXPECT_EQ(visemeForCmuPhone(name, previous), viseme) << name;
    // espeak-ng's names are not CMU phones: they keep the mouth, and so do other unknown names.
    for (const char* unknown : {"_", "", "A:", "tS", "AA", "pau "}) EXPECT_EQ(visemeForCmuPhone(unknown, 9), 9) << unknown;
    // The schedule reads the names of the synthesiser that made them.
    const std::vector<PhonemeEvent> phones = {{0, "pau"}, {100, "hh"}, {180, "ah"}, {260, "pau"}, {300, "m"}, {380, "pau"}};
    EXPECT_EQ(visemeSchedule(phones, 400, PhoneNames::Cmu),
              (std::vector<VisemeCue>{{100, 12}, {180, 1}, {260, 0}, {300, 21}, {400, 0}}));
}

TEST(PhonemeVisemes, EachVisemeHasItsJawAndLipValues) {
    // Rounded and closed-lip sounds tense the lips; open vowels open the jaw the most.
    const std::vector<MouthShape> byViseme = {
        {0, 0},   {240, 0}, {240, 0}, {200, 0}, {200, 0}, {150, 0}, {150, 0}, {0, 200},
        {0, 200}, {240, 0}, {0, 200}, {200, 0}, {200, 0}, {0, 200}, {0, 200}, {90, 0},
        {0, 200}, {150, 0}, {90, 0},  {90, 0},  {150, 0}, {0, 0},
    };
    ASSERT_EQ(int(byViseme.size()), kVisemeCount);
    for (int viseme = 0; viseme < kVisemeCount; ++viseme) {
        const MouthShape shape = mouthShape(viseme);
        EXPECT_EQ(shape, byViseme[std::size_t(viseme)])
            << "viseme " << viseme << ": " << shape.jawOpening << ", " << shape.lipTension;
    }
    EXPECT_EQ(mouthShape(-1), (MouthShape{0, 0}));
    EXPECT_EQ(mouthShape(kVisemeCount), (MouthShape{0, 0}));
}

TEST(VisemeSchedule, OneCuePerChangeInRisingTimeClosedAtTheEnd) {
    struct Case {
        const char* what;
        std::vector<PhonemeEvent> phonemes;
        long long totalMs;
        std::vector<VisemeCue> cues;
    };
    const std::vector<Case> cases = {
        {"nothing spoken", {}, 300, {{300, 0}}},
        {"a word whose closing pause runs to the end",
         {{11, "h"}, {62, "@"}, {123, "l"}, {225, "oU"}, {415, "_:"}, {422, "_"}},
         422,
         {{11, 12}, {62, 1}, {123, 14}, {225, 8}, {422, 0}}},
        {"a closing pause well before the end is folded into the closing cue",
         {{0, "a"}, {100, "_:"}},
         400,
         {{0, 1}, {400, 0}}},
        {"phonemes of the same viseme in a row make one cue",
         {{10, "t"}, {20, "d"}, {30, "n"}, {40, "a"}, {50, "@"}},
         100,
         {{10, 19}, {40, 1}, {100, 0}}},
        {"pauses inside the utterance close the mouth once",
         {{0, "a"}, {100, "_:"}, {150, "_"}, {200, "a"}},
         300,
         {{0, 1}, {100, 0}, {200, 1}, {300, 0}}},
        {"an unknown phoneme keeps the mouth", {{0, "a"}, {50, "Q"}, {80, "m"}}, 200, {{0, 1}, {80, 21}, {200, 0}}},
        {"an unknown or silent first phoneme leaves the mouth closed",
         {{0, "Q"}, {5, "_"}, {10, "a"}},
         50,
         {{10, 1}, {50, 0}}},
        {"a phoneme past the end gives way to the closing cue", {{0, "a"}, {500, "m"}}, 300, {{0, 1}, {300, 0}}},
        {"a time earlier than the one before is taken as that one, and the later cue wins",
         {{100, "a"}, {50, "m"}},
         300,
         {{100, 21}, {300, 0}}},
        {"a replaced cue does not leave a repeat behind",
         {{0, "a"}, {100, "m"}, {100, "@"}},
         300,
         {{0, 1}, {300, 0}}},
        {"a length below zero is taken as zero", {{0, "a"}}, -5, {{0, 0}}},
    };
    for (const Case& c : cases) {
        const std::vector<VisemeCue> cues = visemeSchedule(c.phonemes, c.totalMs);
        EXPECT_EQ(cues, c.cues) << c.what;
        for (std::size_t i = 1; i < cues.size(); ++i) {
            EXPECT_LT(cues[i - 1].ms, cues[i].ms) << c.what;
            EXPECT_NE(cues[i - 1].viseme, cues[i].viseme) << c.what;
        }
    }
}

}  // namespace
}  // namespace zv::speech
