#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine_values.h"
#include "keyword_table.h"
#include "memory.h"
#include "personality_files.h"
#include "reply_history.h"
#include "reply_turn.h"
#include "reply_selection.h"
#include "reply_test_support.h"
#include "statement_scan.h"
#include "statement_search.h"
#include "subject.h"
#include "thread_count.h"
#include "weighted_words.h"
#include "word_class.h"
#include "word_split.h"
#include "word_weights.h"
#include "zv/text.h"

namespace {

using namespace replytest;

// The scan as its rules read, one statement after the other: every filter and every term worked out
// from the statement's own text with the plain substring and pattern tests, nothing prepared, no
// word index and none of the engine's scorers. The engine's scan must rank and score exactly so.
class PlainScan {
public:
    struct Ranking {
        int32_t count = 0;
        // By rank: the text and score, for every rank this scan wrote (count ranks, or the two
        // stand-ins). A rank it left alone holds no value.
        std::vector<std::optional<std::pair<std::string, double>>> ranks;
    };

    static Ranking run(std::string text, const zv::ScanSettings& settings) {
        PlainScan scan(settings);
        return scan.scan(std::move(text));
    }

private:
    explicit PlainScan(const zv::ScanSettings& settings) : settings_(settings) {}

    static bool has(std::string_view t, std::string_view part) { return t.find(part) != std::string_view::npos; }
    static std::size_t at(std::string_view t, std::string_view part) {
        const std::size_t p = t.find(part);
        return p == std::string_view::npos ? 0 : p + 1;
    }
    static bool youWord(std::string_view t) { return has(t, "you") || has(t, "You"); }
    static bool meWord(std::string_view t) {
        return has(t, " me ") || has(t, "My") || has(t, "my") || has(t, " me?") || has(t, " me.") || has(t, "I");
    }
    static std::size_t mePosition(std::string_view t) {
        std::size_t p = 0;
        for (std::string_view w : {"I", " me ", " me.", " me?", "my", "My"}) {
            if (has(t, w)) p = at(t, w);
        }
        return p;
    }
    static bool meFirst(std::string_view t) { return has(t, "you") && meWord(t) && mePosition(t) < at(t, "you"); }
    static bool youFirst(std::string_view t) {
        if (!youWord(t) || !meWord(t)) return false;
        return (has(t, "You") ? at(t, "You") : at(t, "you")) < mePosition(t);
    }

    Ranking scan(std::string text) {
        const zv::EngineValues& v = zv::engineValues();
        zv::replaceExact(text, ".", "");
        switched_ = text;
        // Up to a negation and the character after it goes.
        const std::pair<std::string_view, long long> negations[] = {{"is not", 7}, {"isn't", 6}, {"isnt", 5}};
        for (const auto& [negation, cut] : negations) {
            if (!has(text, negation)) continue;
            text = zv::replaceAll(text, zv::leftChars(text, static_cast<long long>(text.find(negation)) + cut), "");
        }
        if ((has(text, "don't") || has(text, "dont") || has(text, "not")) && has(text, "talk")) {
            text = zv::replyHistory().prevInMessage;
        }
        text = zv::replaceAll(text, "you know.", "");
        zv::WordList list(41);
        zv::splitWords(text, list);
        for (std::size_t i = 0; !list[i].empty(); ++i) words_.push_back(list[i]);
        if (!words_.empty() && words_[0] != "I" && words_[0] != "You") words_[0] = zv::lowerCase(words_[0]);
        Ranking result;
        if (text.empty()) return result;

        for (int c = 1; c <= zv::kTrivialCategoryCount; ++c) trivial_ += zv::trivialWords(c);
        if (!zv::dataTexts().wordWeights.empty() && v.wordWeightsOn) zv::collectDT3Words(text, inRows_);
        if (v.fractalRelType == 0) zv::extractMatchWords(text);
        if (v.fractalRelType == 1) zv::collectWW3Words(text, pairRows_);

        const zv::MemoryState& m = zv::memory();
        const double memoryLength = static_cast<double>(m.text.size());
        texts_.assign(m.entries.size() + 2, "");
        scores_.assign(m.entries.size() + 2, 0.0);
        order_.assign(m.entries.size() + 2, -1);
        bool decided = walk(false);
        // Under a minimum, fewer than two candidates bring in the statements sharing nothing with the line.
        if (!decided && count_ < 2 && settings_.minimumScore > 0) {
            plain_ = true;
            decided = walk(false);
        }
        if (!decided && count_ < 2 && memoryLength > 500) decided = walk(true);
        if (!decided) {
            if (count_ >= 2) {
                sort();
            } else {
                double cursor = memoryLength;
                texts_[0] = zv::entryAtCursor(m.text, cursor);
                scores_[0] = 100.0;
                order_[0] = 0;
                texts_[1] = zv::entryAtCursor(m.text, cursor);
                scores_[1] = 99.0;
                order_[1] = 1;
            }
        }
        result.count = count_;
        for (int32_t r = 0; r < std::max(count_, 2); ++r) {
            if (order_[r] < 0) {
                result.ranks.emplace_back();
            } else {
                result.ranks.emplace_back(std::pair{texts_[order_[r]], scores_[r]});
            }
        }
        return result;
    }

    // True when a decisive score ended the scan.
    bool walk(bool relaxed) {
        const std::vector<std::string> entries = zv::memory().entries.copies();
        for (std::size_t index = 0; index + 2 <= entries.size(); ++index) {
            if (relaxed && count_ >= 2) return false;
            if (plain_ && count_ >= 1000) return false;
            const std::string& t = entries[index];
            if (t.empty()) return false;
            if (has(t, "=")) continue;
            if (filteredOut(t, relaxed)) continue;
            if (relaxed && strictCandidate_ == index) continue;
            const double value = score(t);
            if (value < 0) continue;
            if (value > 99999) {
                texts_[count_] = t;
                scores_[0] = value;
                order_[0] = count_;
                ++count_;
                return true;
            }
            if (plain_) {
                if (value != 0) continue;
                texts_[count_] = t;
                scores_[count_] = 0;
                order_[count_] = count_;
                ++count_;
                continue;
            }
            if (value >= settings_.minimumScore) {
                texts_[count_] = t;
                scores_[count_] = value;
                order_[count_] = count_;
                ++count_;
                if (!relaxed) strictCandidate_ = index;
            }
        }
        return false;
    }

    bool filteredOut(const std::string& t, bool relaxed) const {
        const zv::EngineValues& v = zv::engineValues();
        const zv::BehaveSwitches& s = zv::selectionState().suppress;
        const bool inNaughty = zv::wordClassFlags().inMessageNaughty;
        const bool tMe = meWord(t), tYou = youWord(t), tQ = has(t, "?"), tMeFirst = meFirst(t), tYouFirst = youFirst(t);
        const bool inMe = meWord(switched_), inYou = youWord(switched_), inQ = has(switched_, "?");
        const bool inMeFirst = meFirst(switched_), inYouFirst = youFirst(switched_);
        if (s.horny == 1 && zv::isNaughty(t)) return true;
        if (v.libidoBehave && !inNaughty && zv::isNaughty(t)) return true;
        if (!v.suggestible && tQ && tMe && !tYou) return true;
        if (relaxed) return false;
        if (zv::searchState().askQuestion && !tQ && count_ > 2) return true;
        if (tMe && tQ && tYou && tMeFirst) return true;
        if (has(t, "Do I") && tQ) return true;
        if (inQ && inMeFirst && tYouFirst) return true;
        if (inYou && !inMe && tMe) return true;
        if (inQ && tQ) return true;
        if (inYou && inMe && ((inYouFirst && tMeFirst) || (inMeFirst && !tMeFirst))) return true;
        if (tQ && tYou && (has(switched_, "you.") || has(zv::lowerCase(switched_), "do you "))) return true;
        if (s.ego == 1 && tMe) return true;
        if (v.horny == 10 && inNaughty && !zv::isNaughty(t)) return true;
        if (s.love == 1 && zv::isRomantic(t)) return true;
        for (int i = 0; i < zv::kIdeaCount; ++i) {
            if (v.ideaTexts[i].size() > 1 && s.ideas[i] == 1 && has(t, v.ideaTexts[i])) return true;
        }
        if (v.ideasOnly) {
            bool onIdea = false;
            for (const std::string& idea : v.ideaTexts) onIdea = onIdea || (!idea.empty() && has(t, idea));
            if (!onIdea) return true;
        }
        return false;
    }

    double score(const std::string& t) const {
        const zv::EngineValues& v = zv::engineValues();
        const std::string p = zv::lowerCase(" " + t + " ");
        double keywords = 0;
        const zv::KeywordTable& table = zv::matchWords();
        for (std::size_t r = 0; r < table.rowCount() && !table.cell(r, 0).empty(); ++r) {
            for (int32_t c = 2; c < table.count(r); ++c) {
                const std::string& w = table.cell(r, static_cast<std::size_t>(c));
                if (!standsAsWord(p, w, false)) continue;
                if (!isListedLine(trivial_, w)) keywords += settings_.relatedWordValue;
                if (zv::isLike(t, "*[!a-zA-Z]" + w + "[!a-zA-Z]*")) keywords += 100;
                if (zv::isLike(t, "*[!a-zA-Z]" + w + "*")) keywords += 2.0 * static_cast<double>(w.size());
            }
        }
        double weights = 0;
        auto addWeights = [&](const zv::WeightedWordRows& rows, double factor) {
            for (const zv::WeightedWordRow& row : rows.rows) {
                for (const zv::WeightedWord& partner : row.partners) {
                    if (standsAsWord(p, partner.word, true) && !isListedLine(trivial_, partner.word)) {
                        weights += factor * partner.weight;
                    }
                }
            }
        };
        if (v.fractalRelType == 0 && !zv::dataTexts().wordWeights.empty() && v.wordWeightsOn) addWeights(inRows_, v.ww3MultiplierB);
        if (v.fractalRelType == 1) {
            const long long units = std::max<long long>(1, static_cast<long long>(zv::memory().text.size() / 25000));
            addWeights(pairRows_, static_cast<double>(v.ww3Multiplier / units));
        }
        double same = 0;
        for (const std::string& u : words_) {
            if (isListedLine(trivial_, u)) continue;
            if (standsAsWord(p, u, true)) {
                same += settings_.sameWordValue;
            } else if (standsAsWord(p, zv::leftChars(u, 5), false)) {
                same += settings_.sameWordValue / 2.0;
            }
        }
        return zv::statementScore(keywords, same, weights, [&] { return !zv::extractSubject(t).empty(); });
    }

    void sort() {
        for (bool swapped = true; swapped;) {
            swapped = false;
            for (int32_t r = 0; r + 1 < count_; ++r) {
                if (scores_[r + 1] > scores_[r]) {
                    std::swap(scores_[r], scores_[r + 1]);
                    std::swap(order_[r], order_[r + 1]);
                    swapped = true;
                }
            }
        }
    }

    const zv::ScanSettings& settings_;
    std::string switched_;
    std::vector<std::string> words_;
    std::string trivial_;
    zv::WeightedWordRows inRows_;
    zv::WeightedWordRows pairRows_;
    std::vector<std::string> texts_;
    std::vector<double> scores_;
    std::vector<int32_t> order_;
    int32_t count_ = 0;
    std::optional<std::size_t> strictCandidate_;
    bool plain_ = false;
};

// The engine's last ranking in the reference's form, for the ranks the reference wrote.
PlainScan::Ranking engineRanking(const PlainScan::Ranking& like) {
    PlainScan::Ranking r;
    const zv::SearchState& s = zv::searchState();
    r.count = s.candidateCount;
    for (std::size_t rank = 0; rank < like.ranks.size(); ++rank) {
        if (!like.ranks[rank]) {
            r.ranks.emplace_back();
        } else {
            const auto at = static_cast<int32_t>(rank);
            r.ranks.emplace_back(std::pair{zv::candidateAtRank(at), zv::candidateScoreAtRank(at)});
        }
    }
    return r;
}

// Empty when both rankings agree; otherwise the count or the first rank where they differ.
std::string firstDifference(const PlainScan::Ranking& got, const PlainScan::Ranking& want) {
    if (got.count != want.count) return "count " + std::to_string(got.count) + ", want " + std::to_string(want.count);
    auto entry = [](const std::optional<std::pair<std::string, double>>& e) {
        return e ? std::to_string(e->second) + " \"" + e->first + "\"" : std::string("(none)");
    };
    for (std::size_t rank = 0; rank < want.ranks.size(); ++rank) {
        if (got.ranks[rank] != want.ranks[rank]) {
            return "rank " + std::to_string(rank) + ": " + entry(got.ranks[rank]) + ", want " + entry(want.ranks[rank]);
        }
    }
    return "";
}

class StatementScanTest : public ReplyTest {
protected:
    void SetUp() override {
        ReplyTest::SetUp();
        // Every statement that passes the filters becomes a candidate.
        settings.minimumScore = 0;
        settings.sameWordValue = 10;
        settings.relatedWordValue = 5;
        zv::engineValues().suggestible = true;
    }

    void load(std::initializer_list<std::string> statements) { LoadMemory(memoryOf(statements).c_str()); }

    int32_t scan(const std::string& searchText) {
        zv::scanStatements(searchText, settings);
        return zv::searchState().candidateCount;
    }

    // Score of each candidate of the last scan, by text.
    static std::map<std::string, double> scores() {
        std::map<std::string, double> byText;
        const zv::SearchState& s = zv::searchState();
        for (int32_t rank = 0; rank < s.candidateCount; ++rank) byText[zv::candidateAtRank(rank)] = zv::candidateScoreAtRank(rank);
        return byText;
    }

    static std::vector<std::string> ranking() {
        std::vector<std::string> texts;
        for (int32_t rank = 0; rank < zv::searchState().candidateCount; ++rank) texts.push_back(zv::candidateAtRank(rank));
        return texts;
    }

    zv::ScanSettings settings;
};

TEST_F(StatementScanTest, MeAndYouPredicatesFollowTheOrderOfTheFirstWords) {
    struct Case {
        std::string text;
        bool you, me, meFirst, youFirst;
    };
    const std::vector<Case> cases = {
        {"you are nice", true, false, false, false},
        {"You are nice", true, false, false, false},
        {"I like you", true, true, true, false},
        {"you like me too", true, true, false, true},
        {"You like my cat", true, true, false, true},
        // The me-position is the first "my", found after "I": "my" comes after "you".
        {"I think you like my cat", true, true, false, true},
        {"Is it raining", false, true, false, false},  // a capital I anywhere counts
        {"tell me.", false, true, false, false},
        {"", false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zv::hasYouWord(c.text), c.you) << c.text;
        EXPECT_EQ(zv::hasMeWord(c.text), c.me) << c.text;
        EXPECT_EQ(zv::meBeforeYou(c.text), c.meFirst) << c.text;
        EXPECT_EQ(zv::youBeforeMe(c.text), c.youFirst) << c.text;
    }
}

TEST_F(StatementScanTest, SimplifiedSearchTextKeepsWhatTheLineIsAbout) {
    zv::replyHistory().prevInMessage = "I love music.";
    struct Case {
        std::string text;
        std::string simplified;
    };
    const std::vector<Case> cases = {
        {"the sky is not blue", "blue"},
        {"the sky isn't blue", "blue"},
        {"the sky isnt blue", "blue"},
        {"i don't want to talk about it", "I love music."},
        {"we should not talk", "I love music."},
        {"so you know. cats", "so  cats"},
        {"cats are nice", "cats are nice"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        zv::simplifySearchText(text);
        EXPECT_EQ(text, c.simplified) << c.text;
    }
}

TEST_F(StatementScanTest, KeywordAndSameWordTermsAddUp) {
    // Cell 1 of a keyword row is never matched; "wet" and "storm" are.
    LoadDT2("%rain{|x|wet|storm|\r\n\r\n");
    load({"The storm was wet today.", "Wet rain.", "wet storms here.", "It rains a lot in rainy places.", "end"});
    scan("rain");
    const std::map<std::string, double> s = scores();
    // 5 + 100 + 6 for " wet ", 5 + 100 + 10 for " storm ".
    EXPECT_EQ(s.at("The storm was wet today."), 226);
    // "Wet" has a capital: only the related-word value; no subject, so "rain" adds nothing.
    EXPECT_EQ(s.at("Wet rain."), 5);
    // A keyword at the very start earns no 100, and "storms" goes on with a letter.
    EXPECT_EQ(s.at("wet storms here."), 5 + 5 + 10);
    // No keyword; the search word "rain" only begins longer words: half the same-word value.
    EXPECT_EQ(s.at("It rains a lot in rainy places."), 5);
}

// A search word, a related word and a word-weight partner count as words of the statement, never
// inside a longer word; a search word that only begins a longer word still gets half its value.
TEST_F(StatementScanTest, AWordCountsOnlyAsAWordNeverInsideALongerOne) {
    LoadDT2("%art{|x|craft|\r\n\r\n");
    LoadDT3("\r\nart-paint 4\r\n");
    WordWeightsEnable();
    zv::engineValues().ww3MultiplierB = 1;
    const std::map<std::string, double> expected = {
        {"The party was fun today.", 0},        // "art" inside "party"
        {"Modern art is strange.", 10},         // the search word, whole
        {"An artist paints all day.", 5},       // begins "artist"; "paint" inside "paints"
        {"The aircraft was loud today.", 0},    // "craft" and "art" inside "aircraft"
        {"We love craft fairs.", 5 + 100 + 10},  // the related word, whole
        {"The repaint took a week.", 0},        // the partner inside "repaint"
        {"We paint the fence today.", 4},       // the partner, whole
    };
    for (const bool prepared : {true, false}) {
        zv::setScanUsesPreparedIndexForTests(prepared);
        LoadMemory(memoryOf({"The party was fun today.", "Modern art is strange.", "An artist paints all day.",
                             "The aircraft was loud today.", "We love craft fairs.", "The repaint took a week.",
                             "We paint the fence today.", "end"})
                       .c_str());
        scan("art");
        EXPECT_EQ(scores(), expected) << (prepared ? "prepared" : "not prepared");
    }
}

TEST_F(StatementScanTest, HalfTheSameWordValueForTheFirstFiveCharacters) {
    load({"We love swimming in lakes.", "We had a swimsuit in lakes.", "Nothing at all here today.", "end"});
    scan("swimmer");
    const std::map<std::string, double> s = scores();
    EXPECT_EQ(s.at("We love swimming in lakes."), 5);  // "swimm"
    EXPECT_EQ(s.at("We had a swimsuit in lakes."), 0);
    EXPECT_EQ(s.at("Nothing at all here today."), 0);
}

TEST_F(StatementScanTest, TrivialWordsEarnNoRelatedOrSameWordValue) {
    SetTrivs1("wet\r\n");
    LoadDT2("%rain{|x|wet|\r\n\r\n");
    load({"The storm was wet today.", "Wet paint here today.", "Rain is here for a while.", "end"});
    scan("rain wet");
    const std::map<std::string, double> s = scores();
    EXPECT_EQ(s.at("The storm was wet today."), 100 + 6);
    EXPECT_EQ(s.at("Wet paint here today."), 0);
    EXPECT_EQ(s.at("Rain is here for a while."), 10);
}

TEST_F(StatementScanTest, AWordStandingOnlyInsideATrivialWordStillCounts) {
    SetTrivs1("told\r\nthe\r\n");
    LoadDT2("%age{|age|old|aged|\r\n\r\n");
    load({"My old bike is rusty now.", "Somebody told me so.", "end"});
    const struct {
        const char* line;
        double oldBike;
    } cases[] = {
        {"old", 10},          // same word, though "told" is trivial
        {"age", 100 + 5 + 6}, // the related "old" keeps its value and its pattern terms
        {"he", 0},            // "he" is inside "the" only, and in no statement
        {"told", 0},
    };
    for (const auto& c : cases) {
        scan(c.line);
        const std::map<std::string, double> s = scores();
        EXPECT_EQ(s.at("My old bike is rusty now."), c.oldBike) << c.line;
        EXPECT_EQ(s.at("Somebody told me so."), 0) << c.line;
    }
}

TEST_F(StatementScanTest, WordWeightsCountOnlyForStatementsWithASubject) {
    LoadDT3("\r\nrain-umbrella 7\r\nrain-coat 3\r\n");
    WordWeightsEnable();
    zv::engineValues().ww3MultiplierB = 2;
    load({"Take your umbrella and coat along.", "umbrella", "Umbrella", "end"});
    scan("rain");
    const std::map<std::string, double> s = scores();
    EXPECT_EQ(s.at("Take your umbrella and coat along."), 2 * 7 + 2 * 3);
    EXPECT_EQ(s.at("umbrella"), 14);  // one lower-case word is its own subject
    EXPECT_EQ(s.at("Umbrella"), 0);   // a capitalised single word has none
}

// The program's handlers run inside the walk (the first pump comes before the first statement); a
// weight setting they change counts for the statements scored after it.
TEST_F(StatementScanTest, WordWeightSettingsChangedInsideTheWalkCountFromThen) {
    struct Case {
        std::string name;
        std::function<void()> arrange;
        void (*duringWalk)();
        double expected;  // the word-weight term of "Take your umbrella and coat along."
    };
    const std::vector<Case> cases = {
        {"weights multiplier raised", [] {}, [] { setNumber(SetWW3MultiplierB, 5); }, 5 * 7},
        {"word weights switched off", [] {}, [] { WordWeightsDisable(); }, 0},
        {"pair matcher chosen, its rows fresh and empty", [] {}, [] { setNumber(SetFractalRelType, 1); }, 0},
        {"pair multiplier raised", [] { setNumber(SetFractalRelType, 1); }, [] { setNumber(SetWW3Multiplier, 5); }, 5 * 4},
        {"keyword matcher chosen again", [] { setNumber(SetFractalRelType, 1); }, [] { setNumber(SetFractalRelType, 0); }, 2 * 7},
    };
    for (const Case& c : cases) {
        zv::resetEngineForTests();
        settings.sameWordValue = 10;
        LoadDT3("\r\nrain-umbrella 7\r\n");
        LoadWW3(zv::scrambleText("\r\nrain-umbrella 4\r\n").c_str());
        WordWeightsEnable();
        setNumber(SetWW3MultiplierB, 2);
        setNumber(SetWW3Multiplier, 3);
        load({"Take your umbrella and coat along.", "An umbrella for the rain.", "end"});
        c.arrange();
        static void (*gDuringWalk)() = nullptr;
        gDuringWalk = c.duringWalk;
        ZvHostServices services{};
        services.pump = [](void*) {
            if (gDuringWalk) std::exchange(gDuringWalk, nullptr)();
        };
        SetHostServices(&services);
        scan("rain");
        SetHostServices(nullptr);
        EXPECT_EQ(scores().at("Take your umbrella and coat along."), c.expected) << c.name;
    }
}

TEST_F(StatementScanTest, ScoreAboveTheDecisiveLimitEndsTheScanAtOnce) {
    LoadDT3("\r\nrain-umbrella 1000\r\n");
    WordWeightsEnable();
    zv::engineValues().ww3MultiplierB = 200;
    load({"A calm day at home.", "Bring an umbrella with you.", "Another calm day at home.", "end"});
    scan("rain");
    const zv::SearchState& s = zv::searchState();
    ASSERT_EQ(s.candidateCount, 2);
    EXPECT_EQ(zv::candidateAtRank(0), "Bring an umbrella with you.");
    EXPECT_EQ(zv::candidateScoreAtRank(0), 200000);
    // The statement after it was never scanned.
    EXPECT_EQ(zv::candidateTextInSlot(2), "");
}

TEST_F(StatementScanTest, TheLastEntryAndTeachingLinesAreNeverCandidates) {
    load({"cats are fine pets.", "cats=animals", "cats purr a lot.", "cats are the last."});
    scan("cats");
    EXPECT_EQ(ranking(), (std::vector<std::string>{"cats are fine pets.", "cats purr a lot."}));
}

TEST_F(StatementScanTest, EqualScoresKeepTheOrderOfTheWalk) {
    load({"alpha one", "beta cats two", "gamma three", "delta cats four", "end"});
    scan("cats");
    EXPECT_EQ(ranking(), (std::vector<std::string>{"beta cats two", "delta cats four", "alpha one", "gamma three"}));
}

TEST_F(StatementScanTest, FiltersFollowTheTurnsSwitchesAndTheFormOfTheExchange) {
    struct Case {
        std::string name;
        std::string searchText;
        std::string statement;
        std::function<void()> arrange;
        bool candidate;
    };
    zv::EngineValues& v = zv::engineValues();
    zv::BehaveSwitches& suppress = zv::selectionState().suppress;
    zv::WordClassFlags& in = zv::wordClassFlags();
    const std::vector<Case> cases = {
        {"horny held back", "hello", "I like sex a lot.", [&] { suppress.horny = 1; }, false},
        {"horny may show", "hello", "I like sex a lot.", [&] { suppress.horny = 0; }, true},
        {"libido behaves", "hello", "I like sex a lot.", [&] { v.libidoBehave = true; }, false},
        {"libido answers naughty lines", "hello", "I like sex a lot.", [&] { v.libidoBehave = true; in.inMessageNaughty = true; }, true},
        {"not suggestible", "hello", "Am I late?", [&] { v.suggestible = false; }, false},
        {"suggestible", "hello", "Am I late?", [] {}, true},
        {"me, question and you, me first", "hello", "Am I your friend?", [] {}, false},
        {"Do I questions", "hello", "Do I know him?", [] {}, false},
        {"question with me first meets you first", "I like you?", "You and I dance.", [] {}, false},
        {"you without me meets me", "you are nice", "I am nice.", [] {}, false},
        {"question answered with a question", "why?", "Who knows?", [] {}, false},
        {"you and me, you first, meets me first", "you like me a lot", "I like you.", [] {}, false},
        {"you and me, me first, meets you first", "I like you", "You like me.", [] {}, false},
        {"you and me, me first, meets me first", "I like you", "I like you too.", [] {}, true},
        {"do you questions", "do you dance", "Do you sing?", [] {}, false},
        {"ego held back", "hello", "My cat sleeps.", [&] { suppress.ego = 1; }, false},
        {"horny at ten wants naughty answers", "hello", "Cats sleep.", [&] { v.horny = 10; in.inMessageNaughty = true; }, false},
        {"love held back", "hello", "A kiss for you.", [&] { suppress.love = 1; }, false},
        {"love held back, capital", "hello", "Kiss the frog.", [&] { suppress.love = 1; }, true},
        {"idea held back", "hello", "Boats float.", [&] { v.ideaTexts[2] = "Boats"; suppress.ideas[2] = 1; }, false},
        {"one-character idea", "hello", "Boats float.", [&] { v.ideaTexts[2] = "B"; suppress.ideas[2] = 1; }, true},
        {"ideas only, on an idea", "hello", "Boats float.", [&] { v.ideasOnly = true; v.ideaTexts[0] = "float"; }, true},
        {"ideas only, off the ideas", "hello", "Cars drive.", [&] { v.ideasOnly = true; v.ideaTexts[0] = "float"; }, false},
    };
    for (const Case& c : cases) {
        zv::resetEngineForTests();
        zv::engineValues().suggestible = true;
        load({c.statement, "end"});
        c.arrange();
        EXPECT_EQ(scan(c.searchText), c.candidate ? 1 : 0) << c.name;
    }
}

TEST_F(StatementScanTest, AskedForAQuestionOnlyThreeStatementsComeFirst) {
    load({"One a.", "Two b.", "Three c.", "Four d.", "Five e?", "end"});
    zv::searchState().askQuestion = true;
    scan("hello");
    EXPECT_EQ(ranking(), (std::vector<std::string>{"One a.", "Two b.", "Three c.", "Five e?"}));
}

TEST_F(StatementScanTest, OneCandidateInASmallMemoryMakesWayForTheLastTwoStatements) {
    // The other statement shares a word without reaching the minimum, so none stands in for the line.
    load({"A hot tea.", "Tea is warm.", "end"});
    settings.minimumScore = 15;
    EXPECT_EQ(scan("hot tea"), 1);
    const zv::SearchState& s = zv::searchState();
    EXPECT_EQ(zv::candidateAtRank(0), "end");
    EXPECT_EQ(s.candidateScores[0], 100.0);
    EXPECT_EQ(zv::candidateAtRank(1), "Tea is warm.");
    EXPECT_EQ(s.candidateScores[1], 99.0);
}

// Under a minimum, a line that no two statements reach is answered as a line that matches nothing:
// the statements sharing none of its words follow, at 0, in memory order, after the one statement
// that reached the minimum. Those that share a word without reaching it stay out.
TEST_F(StatementScanTest, UnderTheMinimumTheStatementsSharingNothingStandInInMemoryOrder) {
    load({"Go on, tell me more.", "Tea is warm.", "A hot tea and tea cakes.", "Cats purr.", "Well, fancy that.",
          "end"});
    settings.minimumScore = 15;  // both words of the line (10 each) reach it, one does not
    EXPECT_EQ(scan("hot tea"), 4);
    EXPECT_EQ(ranking(), (std::vector<std::string>{"A hot tea and tea cakes.", "Go on, tell me more.", "Cats purr.",
                                                   "Well, fancy that."}));
    EXPECT_EQ(zv::candidateScoreAtRank(0), 20);
    EXPECT_EQ(zv::candidateScoreAtRank(1), 0);
    // Without a minimum every statement ranks by its score.
    settings.minimumScore = 0;
    scan("hot tea");
    EXPECT_EQ(ranking().at(1), "Tea is warm.");
}

TEST_F(StatementScanTest, EmptySearchTextFindsNothingAndLeavesTheRanking) {
    load({"Cats purr.", "Dogs bark.", "end"});
    scan("cats");
    const std::vector<std::string> before = ranking();
    EXPECT_EQ(scan("..."), 0);
    EXPECT_EQ(zv::candidateAtRank(0), before.at(0));
}

// A memory of more than 500 characters whose strict walk finds fewer than two candidates walks
// once more with the exchange rules relaxed, and the scan returns without being stopped.
TEST_F(StatementScanTest, RelaxedWalkFindsWhatTheStrictRulesRefused) {
    std::initializer_list<std::string> statements = {
        "What is your favourite colour in the whole wide world?",
        "Who painted the picture that hangs above the fireplace?",
        "Why do the birds sing so loudly early in the morning?",
        "Where did you put the keys to the old garden shed?",
        "When will the long and rainy winter finally be over?",
        "How many stars can you count on a clear summer night?",
        "Which road leads to the little village by the river?",
        "Do you remember the name of the first song you learned?",
        "Can you tell me a story about a dragon and a knight?",
        "What is the colour of the sky just before the storm?",
        "The last line is never read by the scan at all."};
    LoadMemory(memoryOf(statements).c_str());
    ASSERT_GT(zv::memory().text.size(), 500u);
    // A question is not answered with a question: the strict walk refuses every statement.
    EXPECT_EQ(scan("what is my name?"), 2);
    EXPECT_EQ(ranking(), (std::vector<std::string>{"What is your favourite colour in the whole wide world?",
                                                   "Who painted the picture that hangs above the fireplace?"}));
}

TEST_F(StatementScanTest, RelaxedWalkThatAlsoFailsLeavesTheLastTwoStatements) {
    std::vector<std::string> statements;
    for (int i = 0; i < 12; ++i) statements.push_back("I want some sex number " + std::to_string(i) + " right here now.");
    statements.push_back("Quiet evening at home.");
    statements.push_back("Last statement of all.");
    std::string text;
    for (const std::string& s : statements) text += s + "\r\n\r\n";
    LoadMemory(text.c_str());
    ASSERT_GT(zv::memory().text.size(), 500u);
    zv::selectionState().suppress.horny = 1;  // held back in both walks
    settings.minimumScore = 1;
    EXPECT_EQ(scan("evening"), 1);
    EXPECT_EQ(zv::candidateAtRank(0), "Last statement of all.");
    EXPECT_EQ(zv::candidateAtRank(1), "Quiet evening at home.");
}

TEST_F(StatementScanTest, StopRequestEndsTheWalkWithTheStandIns) {
    load({"cats one.", "cats two.", "cats three.", "end"});
    zv::requestStop();
    EXPECT_EQ(scan("cats"), 0);
    EXPECT_EQ(zv::candidateAtRank(0), "end");
    EXPECT_EQ(zv::candidateAtRank(1), "cats three.");
}

TEST_F(StatementScanTest, StatementListChangedWithoutALoadIsPreparedAgain) {
    load({"cats one.", "dogs two.", "end"});
    zv::memory().entries = {"birds fly.", "birds sing.", "fish swim.", "end"};
    scan("birds");
    EXPECT_EQ(ranking(), (std::vector<std::string>{"birds fly.", "birds sing.", "fish swim."}));
}

// The prepared scan (facts worked out at load, word index, subjects on demand) must rank exactly
// as a scan that works every statement out afresh.
TEST_F(StatementScanTest, PreparedScanRanksExactlyAsTheStraightforwardOne) {
    LoadDT2("%cat{|x|kitten|pet|'ice cream'|\r\n%dog{|x|puppy|hound|bone|\r\n%music{|x|song|guitar|\r\n\r\n");
    LoadDT3("\r\ncat-milk 4\r\ncat-mouse 6\r\ndog-bone 5\r\nmusic-piano 3\r\n");
    WordWeightsEnable();
    SetTrivs1("the\r\na\r\nis\r\n");
    const std::vector<std::string> memory = {
        "My cat likes milk and the mouse.",     "The kitten is a pet.",
        "A puppy chews a bone.",                "Do you like dogs?",
        "I play the guitar and the piano.",     "Songs of the sea are sad.",
        "Why do cats purr?",                    "cats",
        "Cats",                                 "You love my kitten.",
        "Music means everything to me.",        "John's dog is brown.",
        "The hound was running home.",          "What is the biggest song?",
        "ice cream is cold.",                   "I like sex and kisses.",
        "A cat=pet line.",                      "Is it you over there?",
        "We could talk about music.",           "Do I know you?",
        "   spaced   out   words   ",           "#[3]# starts here.",
        "I like tea. #[12]#",                   "The mouse ran to the hound.",
        "Ngong hills are far away.",            "end of memory"};
    std::string text;
    for (const std::string& s : memory) text += s + "\r\n\r\n";
    const std::vector<std::string> lines = {"cats", "my dog likes bones", "I like music?", "you and me",
                                            "play a song", "ice cream", "kit", "o", "ng", "i am a cat and a dog"};
    const std::string pairs = "\r\ncat-milk 4\r\ncats-mouse 6\r\ndog-bone 5\r\nmusic-piano 3\r\n";
    LoadWW3(zv::scrambleText(pairs).c_str());
    struct Profile {
        int16_t fractal;
        zv::BehaveSwitches suppress;
        bool askQuestion;
    };
    zv::BehaveSwitches allHeldBack;
    allHeldBack.horny = allHeldBack.ego = allHeldBack.love = 1;
    const std::vector<Profile> profiles = {{0, {}, false}, {1, {}, false}, {0, allHeldBack, true}, {1, allHeldBack, false}};
    for (const Profile& profile : profiles) {
        for (const std::string& line : lines) {
            std::vector<std::vector<std::string>> rankings;
            std::vector<std::vector<double>> scoreLists;
            for (bool prepared : {true, false}) {
                LoadMemory(text.c_str());
                zv::EngineValues& v = zv::engineValues();
                v.fractalRelType = profile.fractal;
                v.ww3Multiplier = 3;
                v.ww3MultiplierB = 2;
                zv::selectionState().suppress = profile.suppress;
                zv::searchState().askQuestion = profile.askQuestion;
                zv::setScanUsesPreparedIndexForTests(prepared);
                settings.minimumScore = 1;
                scan(line);
                rankings.push_back(ranking());
                std::vector<double> scoreList;
                for (int32_t rank = 0; rank < zv::searchState().candidateCount; ++rank) {
                    scoreList.push_back(zv::candidateScoreAtRank(rank));
                }
                scoreLists.push_back(scoreList);
            }
            EXPECT_FALSE(rankings[0].empty()) << line;
            EXPECT_EQ(rankings[0], rankings[1]) << line << " fractal " << profile.fractal;
            EXPECT_EQ(scoreLists[0], scoreLists[1]) << line << " fractal " << profile.fractal;
        }
    }
    zv::setScanUsesPreparedIndexForTests(true);
}

// A memory this large is prepared beside the load; the scan right after the load waits for it.
TEST_F(StatementScanTest, LargeMemoryPreparedBesideTheLoadRanksAsTheStraightforwardScan) {
    const std::vector<std::string> words = {"cat", "dog", "rain", "music", "tea", "garden", "Love", "you",
                                            "I", "my", "me", "kiss", "sex", "?", "=", "the", "sky", "blue"};
    std::string text;
    uint32_t state = 12345;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % static_cast<uint32_t>(words.size());
    };
    for (int i = 0; i < 21000; ++i) {
        std::string statement = "Statement";
        for (int w = 0; w < 6; ++w) statement += " " + words[next()];
        text += statement + ".\r\n\r\n";
    }
    LoadDT2("%cat{|x|kitten|dog|\r\n%rain{|x|sky|blue|\r\n\r\n");
    std::vector<std::vector<std::string>> rankings;
    for (bool prepared : {true, false}) {
        zv::setScanUsesPreparedIndexForTests(prepared);
        LoadMemory(text.c_str());
        zv::selectionState().suppress.love = 1;
        settings.minimumScore = 10;
        const PlainScan::Ranking plain = PlainScan::run("cats and rain", settings);
        scan("cats and rain");
        rankings.push_back(ranking());
        EXPECT_EQ(firstDifference(engineRanking(plain), plain), "") << (prepared ? "prepared" : "not prepared");
    }
    zv::setScanUsesPreparedIndexForTests(true);
    EXPECT_GT(rankings[0].size(), 100u);
    EXPECT_EQ(rankings[0], rankings[1]);
}


// Statements that only a related word, a stem form, a word-weight partner, a word holding pattern
// characters or the filters bring in, among many made from a small vocabulary.
std::vector<std::string> mixedStatements(std::size_t generated) {
    std::vector<std::string> statements = {
        "My cat likes milk and the mouse.", "The kitten is a pet.", "A puppy chews a bone.",
        "Do you like dogs?", "I play the guitar and the piano.", "Songs of the sea are sad.",
        "We run every day.", "The runner ran home.", "What is a c?t anyway", "the cat [abc]at here",
        "x [abc]at y", "A\tcat sat on the mat.", "Caf\xe9 au lait is nice.", "ice cream is cold.",
        "I love ice cream.", "It is #1 of all.", "hello there friend", "helloworld is one word",
        "We love swimming in lakes.", "The mouse ran to the hound.", "umbrella", "Umbrella",
        "Is it you over there?", "Do I know you?", "A cat=pet line.", "   spaced   out   words   ",
        "I like tea. #[12]#", "#[3]# starts here.", "You love my kitten.", "Music means everything to me.",
        "three point 5 cats", "I have 3 5 cats here.", "A kiss for you.", "I like sex and kisses.",
        "Boats float on the sea.", "the milkman came",
    };
    const std::vector<std::string> vocabulary = {
        "cat", "cats", "Cat", "kitten", "dog", "puppy", "bone", "milk", "mouse", "music", "song",
        "guitar", "piano", "run", "running", "ran", "ice", "cream", "I", "you", "You", "me", "my",
        "My", "?", "the", "a", "is", "sky", "blue", "love", "kiss", "sex", "Do", "talk", "c?t",
        "[abc]at", "#1", "caf\xe9", "hello", "helloworld", "swimming", "=", "x\ty", "umbrella",
        "not", "boats", "float", "3", "5", "mi", "sea"};
    uint32_t state = 2024;
    auto next = [&](uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    for (std::size_t i = 0; i < generated; ++i) {
        std::string statement;
        const uint32_t length = 2 + next(7);
        for (uint32_t w = 0; w < length; ++w) statement += (w ? " " : "") + vocabulary[next(static_cast<uint32_t>(vocabulary.size()))];
        statements.push_back(statement + (next(3) == 0 ? "." : ""));
    }
    statements.push_back("end of memory");
    return statements;
}

std::string memoryTextOf(const std::vector<std::string>& statements) {
    std::string text;
    for (const std::string& statement : statements) text += statement + "\r\n\r\n";
    return text;
}

// Related words with stem forms, pattern characters, a blank and an empty entry; word weights with a
// negative one, a short one and one with a tab; pairs for the word-weight matcher.
void loadWordTables() {
    LoadDT2("%cat{|x|kitten|pet|c?t|[abc]at|'ice cream'||#1|\r\n%dog{|x|puppy|hound|bone|\r\n"
            "%running{|x|jogging|\r\n%music{|x|song|guitar|\r\n%hello{|x|caf\xe9|\r\n\r\n");
    LoadDT3("\r\ncat-milk 4\r\ncat-mouse -6\r\ncat-mi 2\r\ndog-bone 5\r\nmusic-piano 3\r\ncat-x\ty 7\r\n"
            "hello-[abc]at 9\r\ncats-sea 1\r\n");
    SetTrivs1("the\r\na\r\nis\r\n");
    LoadWW3(zv::scrambleText("\r\ncat-milk 4\r\ncats-mouse 6\r\ndog-bone 5\r\nmusic-piano -3\r\ncat-c?t 2\r\n").c_str());
}

// The prepared scan (facts at load, word index, subjects on demand) and the scan that works each
// statement out afresh must both rank and score as the rules read.
TEST_F(StatementScanTest, BothScansRankAndScoreAsThePlainReadingOfTheRules) {
    // Repeated words, a word whose start is another word, pattern characters, a capital inside the
    // line, 8-bit letters, a word list taken from the previous line (whose "3.5" splits into a word
    // holding a blank).
    const std::vector<std::string> lines = {
        "cats", "cats cats", "my dog likes bones", "I like music?", "you and me", "play a song",
        "ice cream", "kit", "o", "ng", "i am a cat and a dog", "hello helloworld", "swimming swimmer",
        "the sky is not blue", "we don't talk", "c?t", "[abc]at here", "Running with my dog",
        "what is your name?", "caf\xe9 au lait", "a", "mi mi", "I love Cats and cats",
        "umbrella and rain", "x\ty", "cat#1"};
    struct Profile {
        std::string name;
        std::function<void()> arrange;
    };
    zv::EngineValues& v = zv::engineValues();
    zv::BehaveSwitches& suppress = zv::selectionState().suppress;
    const std::vector<Profile> profiles = {
        {"keywords", [&] { v.fractalRelType = 0; }},
        {"keywords and word weights", [&] { v.fractalRelType = 0; v.wordWeightsOn = true; v.ww3MultiplierB = 2; }},
        {"pairs", [&] { v.fractalRelType = 1; v.ww3Multiplier = 3; }},
        {"table of the last rebuild", [&] { v.fractalRelType = 2; }},
        {"every statement", [&] { settings.minimumScore = 0; v.wordWeightsOn = true; v.ww3MultiplierB = 1; }},
        {"below zero", [&] { settings.minimumScore = -3; v.wordWeightsOn = true; v.ww3MultiplierB = 3; }},
        {"high minimum", [&] { settings.minimumScore = 15; v.wordWeightsOn = true; v.ww3MultiplierB = 2; }},
        {"traits held back", [&] {
             suppress.horny = suppress.ego = suppress.love = 1;
             suppress.ideas[0] = 1;
             v.ideaTexts[0] = "sea";
             zv::searchState().askQuestion = true;
         }},
        {"ideas only", [&] { v.ideasOnly = true; v.ideaTexts[3] = "cat"; v.ideaTexts[4] = "o"; }},
        {"not suggestible, libido behaves", [&] { v.suggestible = false; v.libidoBehave = true; }},
        {"horny at ten", [&] { v.horny = 10; zv::wordClassFlags().inMessageNaughty = true; }},
    };
    const std::vector<std::pair<std::string, std::string>> memories = {
        {"mixed memory", memoryTextOf(mixedStatements(400))},
        {"memory of at most 500 characters",
         memoryTextOf({"My cat likes milk and the mouse.", "The kitten is a pet.", "Do you like dogs?",
                       "I love ice cream.", "hello there friend", "end of memory"})},
    };
    for (const auto& [memoryName, text] : memories) {
        for (const Profile& profile : profiles) {
            zv::resetEngineForTests();
            loadWordTables();
            zv::replyHistory().prevInMessage = "I have 3.5 cats cats and a caf\xe9.";
            LoadMemory(text.c_str());
            settings = zv::ScanSettings{1, 10, 5};
            v.suggestible = true;
            // The table that a profile without a rebuild scores with.
            zv::extractMatchWords("dog cat");
            profile.arrange();
            for (const std::string& line : lines) {
                const PlainScan::Ranking plain = PlainScan::run(line, settings);
                for (bool prepared : {true, false}) {
                    zv::setScanUsesPreparedIndexForTests(prepared);
                    scan(line);
                    EXPECT_EQ(firstDifference(engineRanking(plain), plain), "")
                        << (prepared ? "prepared scan, " : "scan without preparation, ") << profile.name
                        << ", line \"" << line << "\", " << memoryName;
                }
                zv::setScanUsesPreparedIndexForTests(true);
            }
        }
    }
}

// Letter case and what stands around a keyword decide its pattern terms, which the word index
// (lowered words between blanks) cannot tell; a statement list with an empty entry ends the walk
// there, whichever statements hold the search words.
TEST_F(StatementScanTest, CaseWordEdgesAndAnEmptyEntryRankAsThePlainReading) {
    const std::vector<std::string> statements = {
        "Cat at the start.", "A CAT shouts here.", "the bobcat hunts", "cats, dogs; and (cat) too",
        "x cat", "Dog-cat friendship", "catcat cat", "CatCat", "my cat", "I saw a Cat.", "a dog.",
        "nothing here at all", "Kitten", "a kitten!", "the cat.", "where is the caT", "", "cat after the gap",
        "dog after the gap", "end of memory"};
    const std::vector<std::string> lines = {"cat", "Cat and dog", "kitten", "bobcat", "CAT"};
    for (const int32_t minimum : {0, 1, 20}) {
        for (const std::string& line : lines) {
            zv::resetEngineForTests();
            LoadDT2("%cat{|x|kitten|feline|\r\n%dog{|x|puppy|\r\n\r\n");
            SetTrivs1("the\r\na\r\n");
            LoadMemory(memoryTextOf(statements).c_str());
            // The loader drops empty lines; the program's handlers could still leave one in the list.
            zv::memory().entries = statements;
            settings = zv::ScanSettings{minimum, 10, 5};
            zv::engineValues().suggestible = true;
            const PlainScan::Ranking plain = PlainScan::run(line, settings);
            for (bool prepared : {true, false}) {
                zv::setScanUsesPreparedIndexForTests(prepared);
                scan(line);
                EXPECT_EQ(firstDifference(engineRanking(plain), plain), "")
                    << (prepared ? "prepared" : "not prepared") << ", line \"" << line << "\", minimum " << minimum;
            }
            zv::setScanUsesPreparedIndexForTests(true);
        }
    }
}

// The ranks past the count of a search show what earlier searches left there, also when those
// candidates came from a memory loaded before (the prepared scan keeps them as statement numbers).
TEST_F(StatementScanTest, RanksLeftByAnEarlierSearchKeepTheirTextsAfterALoad) {
    auto firstHundred = [] {
        std::vector<std::pair<std::string, double>> ranks;
        for (int32_t rank = 0; rank < zv::kStatementBufferRanks; ++rank) {
            ranks.emplace_back(zv::candidateAtRank(rank), zv::candidateScoreAtRank(rank));
        }
        return ranks;
    };
    std::vector<std::vector<std::pair<std::string, double>>> results;
    for (bool prepared : {true, false}) {
        zv::resetEngineForTests();
        zv::engineValues().suggestible = true;
        zv::setScanUsesPreparedIndexForTests(prepared);
        settings = zv::ScanSettings{1, 10, 5};
        LoadMemory(memoryTextOf(mixedStatements(600)).c_str());
        scan("cat and dog");
        ASSERT_GT(zv::searchState().candidateCount, 120);
        // Only the first ranks are read before the next load.
        firstHundred();
        load({"One cat here.", "Two cats there.", "A dog.", "end"});
        EXPECT_EQ(scan("cat"), 2);
        results.push_back(firstHundred());
    }
    zv::setScanUsesPreparedIndexForTests(true);
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0][0].first, "One cat here.");
    EXPECT_FALSE(results[0][50].first.empty());
}

// The candidate arrays grow with the candidates searches give, not to their full hundred thousand
// slots at once. A rank no search has written reads as a fresh one (slot 0, score 0) up to the last
// slot; before the first search and past the last slot there is nothing.
TEST_F(StatementScanTest, RanksNoSearchWroteReadEmptyAndTheArraysHoldOnlyWhatWasWritten) {
    EXPECT_EQ(zv::candidateAtRank(0), "");
    settings.minimumScore = 1;
    load({"One cat here.", "Two cats there.", "A dog.", "end"});
    EXPECT_EQ(scan("cat"), 2);
    const zv::SearchState& s = zv::searchState();
    EXPECT_LT(s.candidateScores.size(), 64u);
    EXPECT_LT(s.candidateTexts.size(), 64u);
    for (const int32_t rank : {2, 99, static_cast<int32_t>(zv::kCandidateSlots) - 1}) {
        EXPECT_EQ(zv::candidateAtRank(rank), "One cat here.") << rank;  // slot 0, as a fresh rank names
        EXPECT_EQ(zv::candidateScoreAtRank(rank), 0) << rank;
    }
    for (const int32_t rank : {-1, static_cast<int32_t>(zv::kCandidateSlots)}) {
        EXPECT_EQ(zv::candidateAtRank(rank), "") << rank;
        EXPECT_EQ(zv::candidateScoreAtRank(rank), 0) << rank;
    }
    EXPECT_EQ(zv::candidateTextInSlot(static_cast<int32_t>(zv::kCandidateSlots) - 1), "");
}

// A memory file's statements are its pieces between CRs without their line feeds; the scan reads
// them in place where they stand as one run and, where a line feed stood inside, from a copy.
TEST_F(StatementScanTest, StatementsOfAMemoryFileRankAsThePlainReading) {
    const std::string file = "The cat sleeps.\r\n\r\nA ca\nt in two.\r\n\n\nDogs and cats.\rOK\r\n"
                             "\ncats\n\r\nLast cat line.\r\n\r\n" + std::string(zv::kMemoryMarker) + "\r\n";
    zv::readMemoryText(file);
    EXPECT_EQ(zv::memory().entries, (std::vector<std::string>{"The cat sleeps.", "A cat in two.", "Dogs and cats.",
                                                             "cats", "Last cat line."}));
    for (const int32_t minimum : {0, 1}) {
        settings.minimumScore = minimum;
        const PlainScan::Ranking plain = PlainScan::run("cat", settings);
        scan("cat");
        EXPECT_EQ(firstDifference(engineRanking(plain), plain), "") << "minimum " << minimum;
    }
}

}  // namespace

namespace {

// Statements that hold the keywords at every place a word can stand (first, last, alone, inside,
// twice), in lower case and with capitals, inside longer words and behind punctuation: several
// thousand of them, so that the terms are summed over many blocks of statements. As questions, all
// but one ask, so that a question finds one candidate and walks again relaxed.
std::vector<std::string> placedStatements(std::size_t count, bool questions) {
    const std::vector<std::string> starts = {"", "cat ", "Cat ", "bobcat ", "  ", "cat, ", "(cat) ", "cats ", "Scat ", "Ocat, "};
    const std::vector<std::string> middles = {"cat",   "Cat",  "catcat", "cat,", "(cat)", "concat", "dog",
                                              "Dog",   "kitten", "cats", "the",  "x",     "CAT",    "kitCat",
                                              "a-cat", "cat.", "feline"};
    const std::vector<std::string> ends = {"", ".", " cat", " Cat", " bobcat", "cat", " cat.", " kitten"};
    uint32_t state = 77;
    auto next = [&](std::size_t n) {
        state = state * 1103515245u + 12345u;
        return static_cast<std::size_t>((state >> 16) % n);
    };
    std::vector<std::string> statements;
    for (std::size_t i = 0; i < count; ++i) {
        std::string statement = starts[next(starts.size())];
        const std::size_t words = next(4);
        for (std::size_t w = 0; w < words; ++w) statement += middles[next(middles.size())] + " ";
        statement += middles[next(middles.size())];
        statement += ends[next(ends.size())];
        if (questions && i != count / 2) statement += "?";
        statements.push_back(statement);
    }
    // A few that hold the word only where a place alone decides.
    for (const char* s : {"cat", "Cat", "catcat", "cat cat", "bobcat", "cat.", "kitten", "Scat", "Scat.", "Xcat cat"}) {
        statements.push_back(std::string(s) + (questions ? "?" : ""));
    }
    statements.push_back("end of memory");
    return statements;
}

}  // namespace

// The keyword patterns are read from where each index word stands and whether it is written with a
// capital, and the terms are summed a block of statements at a time; both must rank and score as
// the plain reading, also when the relaxed walk starts the blocks over (a question answered among
// questions) and at minimum scores that turn most statements away.
TEST_F(StatementScanTest, WordPlacesAndBlocksOfStatementsRankAsThePlainReading) {
    const std::vector<std::string> lines = {"cat", "Cat and dog", "kitten", "bobcat", "concat", "cat?"};
    for (const bool questions : {false, true}) {
        zv::resetEngineForTests();
        LoadDT2("%cat{|x|kitten|feline|bobcat|\r\n%dog{|x|puppy|cat|\r\n\r\n");
        SetTrivs1("the\r\na\r\n");
        LoadMemory(memoryTextOf(placedStatements(3000, questions)).c_str());
        zv::engineValues().suggestible = true;
        int32_t candidates = 0;
        for (const int32_t minimum : {0, 1, 20, 130}) {
            for (const std::string& line : lines) {
                settings = zv::ScanSettings{minimum, 10, 5};
                const PlainScan::Ranking plain = PlainScan::run(line, settings);
                candidates += plain.count;
                scan(line);
                EXPECT_EQ(firstDifference(engineRanking(plain), plain), "")
                    << "line \"" << line << "\", minimum " << minimum << (questions ? ", questions" : "");
            }
        }
        EXPECT_GT(candidates, 10000) << (questions ? "questions" : "statements");
    }
}

namespace {

// Statements of a few shapes over a small vocabulary, the first words far more often than the rest,
// with and without "I", "you" and "?": most statements hold several of a long line's words, many
// score alike, and the filters drop about half of them.
std::vector<std::string> commonWordStatements(std::size_t count) {
    const std::vector<std::string> words = {"cat", "rain", "music", "tea", "garden", "dog", "friend", "book",
                                            "city", "coffee", "river", "night", "dream", "bread"};
    const std::vector<std::string> shapes = {"I like the %s and the %s.", "You love my %s in the %s.",
                                             "Do you see %s?", "The %s is warm and %s.", "A %s can see a %s too.",
                                             "My %s was quiet when we met the %s.", "Sometimes %s means %s."};
    uint32_t state = 4242;
    auto next = [&](std::size_t n) {
        state = state * 1103515245u + 12345u;
        return static_cast<std::size_t>((state >> 16) % n);
    };
    auto skewed = [&] { return words[std::min(next(words.size()), next(words.size()))]; };
    std::vector<std::string> statements;
    for (std::size_t i = 0; i < count; ++i) {
        std::string s = shapes[next(shapes.size())];
        for (std::size_t at = s.find("%s"); at != std::string::npos; at = s.find("%s")) s.replace(at, 2, skewed());
        statements.push_back(s);
    }
    statements.push_back("end of memory");
    return statements;
}

}  // namespace

// A long line of common words reaches most of a large memory: the walk passes over statements the
// filters drop and statements whose sums cannot reach the minimum before reading them, a block at a
// time. The ranking (ties in memory order) must stay the plain reading's, whatever the minimum, the
// filters of the line's form and the turn, and a filter switched by the program's handlers inside
// the walk (which counts from then on, the first pump coming before the first statement).
TEST_F(StatementScanTest, LongLinesOfCommonWordsRankAsThePlainReading) {
    LoadDT2("%cat{|x|dog|tea|\r\n%music{|x|book|night|\r\n%rain{|x|river|\r\n\r\n");
    LoadDT3("\r\ncat-tea 3\r\nrain-coffee 2\r\nmusic-dream 1\r\n");
    SetTrivs1("the\r\na\r\nand\r\n");
    // Two blocks of statements (a block is 4096), the second partly filled.
    LoadMemory(memoryTextOf(commonWordStatements(4500)).c_str());
    const std::vector<std::string> lines = {"I like cat rain music tea garden dog friend and the book",
                                            "you love the cat and rain with music tea dog",
                                            "cat rain music tea garden dog friend book city coffee"};
    zv::EngineValues& v = zv::engineValues();
    zv::BehaveSwitches& suppress = zv::selectionState().suppress;
    struct Profile {
        std::string name;
        std::function<void()> arrange;
        std::function<void()> duringWalk;
    };
    const std::vector<Profile> profiles = {
        {"as loaded", [] {}, nullptr},
        {"word weights", [&] { v.wordWeightsOn = true; v.ww3MultiplierB = 4; }, nullptr},
        {"ego held back", [&] { suppress.ego = 1; }, nullptr},
        {"asked for a question", [] { zv::searchState().askQuestion = true; }, nullptr},
        {"ego held back inside the walk", [] {}, [] { zv::selectionState().suppress.ego = 1; }},
        {"weights raised inside the walk", [&] { v.wordWeightsOn = true; v.ww3MultiplierB = 1; },
         [] { zv::engineValues().ww3MultiplierB = 30; }},
    };
    // Each run starts from the same settings; the plain reading sees a handler's change from the
    // first statement on.
    auto arrange = [&](const Profile& profile, int32_t minimum) {
        v.wordWeightsOn = false;
        v.ww3MultiplierB = 1;
        suppress = zv::BehaveSwitches{};
        zv::searchState().askQuestion = false;
        settings = zv::ScanSettings{minimum, 10, 5};
        profile.arrange();
    };
    static std::function<void()> gDuringWalk;
    for (const int32_t minimum : {20, 60}) {
        for (const Profile& profile : profiles) {
            for (const std::string& line : lines) {
                arrange(profile, minimum);
                if (profile.duringWalk) profile.duringWalk();
                const PlainScan::Ranking plain = PlainScan::run(line, settings);
                arrange(profile, minimum);
                gDuringWalk = profile.duringWalk;
                ZvHostServices services{};
                services.pump = [](void*) {
                    if (gDuringWalk) std::exchange(gDuringWalk, nullptr)();
                };
                SetHostServices(&services);
                scan(line);
                SetHostServices(nullptr);
                EXPECT_GT(plain.count, 50) << profile.name;
                EXPECT_EQ(firstDifference(engineRanking(plain), plain), "")
                    << profile.name << ", minimum " << minimum << ", line \"" << line << "\"";
            }
        }
    }
}

// A large memory's blocks are summed ahead of the walk on helper threads. Whatever the helpers do,
// the walk must visit and rank what it would summing every block itself; when the program's
// handlers change a filter or a weight inside the walk, the blocks summed with the settings before
// count no longer. The change comes at a chosen pump: the pump sleeps past its interval until then,
// so that every pump is due (the same statement in every run) and the helpers have run ahead.
TEST_F(StatementScanTest, BlocksSummedAheadRankAsTheWalkThatSumsThemItself) {
    LoadDT2("%cat{|x|dog|tea|\r\n%music{|x|book|night|\r\n%rain{|x|river|\r\n\r\n");
    LoadDT3("\r\ncat-tea 3\r\nrain-coffee 2\r\nmusic-dream 1\r\n");
    SetTrivs1("the\r\na\r\nand\r\n");
    // Two blocks that hold none of the line's words first: the walk's first visits, and so the
    // changes, fall in a later block than the first.
    std::vector<std::string> statements;
    for (int i = 0; i < 8200; ++i) statements.push_back("Nothing here but filler " + std::to_string(i) + ".");
    const std::vector<std::string> common = commonWordStatements(30000);
    statements.insert(statements.end(), common.begin(), common.end());
    LoadMemory(memoryTextOf(statements).c_str());
    const std::vector<std::string> lines = {"I like cat rain music tea garden dog friend and the book",
                                            "you love the cat and rain with music tea dog"};
    zv::EngineValues& v = zv::engineValues();
    struct Case {
        std::string name;
        std::function<void()> arrange;
        std::function<void()> change;  // by the program's handlers at pump number atPump
        int atPump;
    };
    const std::vector<Case> cases = {
        {"as loaded", [] {}, nullptr, 0},
        {"ego held back at the first pump", [] {}, [] { zv::selectionState().suppress.ego = 1; }, 1},
        {"ego held back inside the walk", [] {}, [] { zv::selectionState().suppress.ego = 1; }, 4},
        {"ego let go inside the walk", [] { zv::selectionState().suppress.ego = 1; },
         [] { zv::selectionState().suppress.ego = 0; }, 4},
        {"weights raised inside the walk", [&] { v.wordWeightsOn = true; v.ww3MultiplierB = 1; },
         [] { zv::engineValues().ww3MultiplierB = 30; }, 3},
    };
    static std::function<void()> gChange;
    static int gAtPump = 0;
    static int gPumps = 0;
    using Ranks = std::vector<std::pair<std::string, double>>;
    auto run = [&](const Case& c, const std::string& line, int32_t minimum, int helpers) {
        v.wordWeightsOn = false;
        v.ww3MultiplierB = 1;
        zv::selectionState().suppress = zv::BehaveSwitches{};
        settings = zv::ScanSettings{minimum, 10, 5};
        c.arrange();
        gChange = c.change;
        gAtPump = c.atPump;
        gPumps = 0;
        ZvHostServices services{};
        services.pump = [](void*) {
            if (++gPumps == gAtPump && gChange) gChange();
            // Past the pump's interval, so that the next pump the walk asks for is due.
            if (gPumps < gAtPump) std::this_thread::sleep_for(std::chrono::milliseconds(6));
        };
        SetHostServices(&services);
        zv::setScanSumsAheadForTests(helpers);
        std::this_thread::sleep_for(std::chrono::milliseconds(6));
        scan(line);
        SetHostServices(nullptr);
        EXPECT_GE(gPumps, c.atPump) << c.name;
        Ranks ranks;
        for (const std::string& text : ranking()) ranks.emplace_back(text, 0.0);
        for (std::size_t rank = 0; rank < ranks.size(); ++rank) {
            ranks[rank].second = zv::candidateScoreAtRank(static_cast<int32_t>(rank));
        }
        return ranks;
    };
    for (const int32_t minimum : {20, 60}) {
        for (const Case& c : cases) {
            for (const std::string& line : lines) {
                const Ranks alone = run(c, line, minimum, 0);
                EXPECT_GT(alone.size(), 50u) << c.name;
                for (const int helpers : {1, 3}) {
                    const Ranks ahead = run(c, line, minimum, helpers);
                    EXPECT_TRUE(ahead == alone) << c.name << ", " << helpers << " helpers, minimum " << minimum
                                                << ", line \"" << line << "\": " << ahead.size() << " candidates, "
                                                << alone.size() << " summing alone";
                }
            }
        }
    }
}

// The helpers that sum ahead stay between walks (starting threads at every turn costs more than
// waking them); the engine's shutdown ends them, and the next walk over a large memory starts them
// again and ranks as before.
// The first turn after a large load waits on the host's thread for the memory's preparation, and
// runs the host's pump meanwhile. The preparation is held until the pump has run three times: a
// wait that never pumps lets it go only when the hold gives up, and the count shows it.
TEST_F(StatementScanTest, TheWaitForALargeMemorysPreparationRunsTheHostsPump) {
    struct Pumps {
        std::mutex mutex;
        std::condition_variable counted;
        int count = 0;
        int whileHeld = -1;
    } pumps;
    zv::holdStatementPreparationForTests([&pumps] {
        std::unique_lock lock(pumps.mutex);
        pumps.counted.wait_for(lock, std::chrono::seconds(30), [&] { return pumps.count >= 3; });
        pumps.whileHeld = pumps.count;
    });
    LoadMemory(memoryTextOf(commonWordStatements(30000)).c_str());
    ZvHostServices services{};
    services.context = &pumps;
    services.pump = [](void* context) {
        auto& p = *static_cast<Pumps*>(context);
        std::lock_guard lock(p.mutex);
        ++p.count;
        p.counted.notify_all();
    };
    SetHostServices(&services);
    DeliverMessage("I like cat rain music.");
    SetHostServices(nullptr);
    zv::holdStatementPreparationForTests(nullptr);
    EXPECT_GE(pumps.whileHeld, 3);
    EXPECT_FALSE(finalOut().empty());
}

TEST_F(StatementScanTest, ShutdownEndsTheHelpersThatSumAheadAndALaterWalkStartsThemAgain) {
    SetTrivs1("the\r\na\r\nand\r\n");
    LoadMemory(memoryTextOf(commonWordStatements(30000)).c_str());
    zv::waitForStatementPreparation();
    settings = zv::ScanSettings{20, 10, 5};
    const std::string line = "I like cat rain music tea garden dog friend and the book";
    const std::size_t before = zvtest::threadCount();
    zv::setScanSumsAheadForTests(2);
    scan(line);
    const std::vector<std::string> first = ranking();
    EXPECT_EQ(zvtest::threadCount(), before + 2) << "the helpers wait for the next walk";
    scan(line);
    EXPECT_EQ(zvtest::threadCount(), before + 2) << "the next walk wakes the same helpers";
    ShutdownEngine();
    EXPECT_EQ(zvtest::threadsAfterSettling(before), before) << "a helper outlived the shutdown";
    // The shutdown asked the search to stop; the next line's turn lets searches run again (and
    // leaves other filters in force than before it).
    DeliverMessage("x");
    zv::setScanSumsAheadForTests(0);
    scan(line);
    const std::vector<std::string> alone = ranking();
    zv::setScanSumsAheadForTests(2);
    scan(line);
    EXPECT_EQ(zvtest::threadCount(), before + 2);
    EXPECT_GT(first.size(), 50u);
    EXPECT_GT(alone.size(), 50u);
    EXPECT_EQ(ranking(), alone);
}
