// The personality analyser: the word count and its table, the two sorts, the part-of-speech
// lookup with its past-tense and plural retries, and the window's count, stop, search and
// word-flag file.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <string>
#include <vector>

#include "shell/chat_wiring.h"
#include "personality/mind_tuning_window.h"
#include "personality/personality_analyzer_window.h"
#include "personality/personality_chooser.h"
#include "personality/personality_state.h"
#include "personality/word_frequency.h"
#include "../windows_fixture.h"
#include "support/wait_until.h"

namespace {

using zvtest::presenter;

using namespace zv::wordcount;

WordTable count(std::string_view text) {
    Percent percent{0};
    std::stop_source never;
    return countWords(text, percent, never.get_token()).value();
}

std::vector<std::pair<std::string, int64_t>> rows(const WordTable& table) {
    std::vector<std::pair<std::string, int64_t>> out;
    for (const WordRow& r : table) out.emplace_back(r.word, r.count);
    return out;
}

std::string drawn(const WordTable& table) {
    Percent percent{0};
    std::stop_source never;
    return tableText(table, percent, never.get_token()).value();
}

using Rows = std::vector<std::pair<std::string, int64_t>>;

TEST(WordFrequencyCount, CountsWordsAsTheirCharactersSay) {
    struct Case {
        const char* text;
        Rows rows;
    } cases[] = {
        {"don't 'quoted' don't quoted", {{"don't", 2}, {"'quoted'", 1}, {"quoted", 1}}},
        {"pi 3.14", {{"pi", 1}, {"3", 1}, {"14", 1}}},
        {"Caf\xE9 caf\xE9s CAF\xC9", {{"Caf\xE9", 2}, {"caf\xE9s", 1}}},   // accented letters are letters
        {"na\xEFve \x9C\x75vre \xAA", {{"na\xEFve", 1}, {"\x9C\x75vre", 1}, {"\xAA", 1}}},
        {"2\xD7" "3 a\xF7" "b", {{"2", 1}, {"3", 1}, {"a", 1}, {"b", 1}}},  // signs are no letters
        {"half\nword", {{"halfword", 1}}},                           // a lone line feed joins
        {"The cat. the CAT\r\nthe", {{"The", 3}, {"cat", 2}}},      // spelled as first met
        {"... !!! \r\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(rows(count(c.text)), c.rows) << c.text;
}

TEST(WordFrequencyCount, AStopRequestGivesNothing) {
    Percent percent{0};
    std::stop_source source;
    source.request_stop();
    EXPECT_FALSE(countWords("some words", percent, source.get_token()).has_value());
}

TEST(WordFrequencyTable, DrawsFixedColumnsAndLetsLongWordsPushTheRowRight) {
    const std::string header =
        "      # Word                                 Frequency    Length \r\n" + std::string(71, '=') + "\r\n";
    EXPECT_EQ(drawn({}), header);
    const std::string longWord(34, 'x');
    const std::string text = drawn({{"cat", 12}, {longWord, 1}});
    EXPECT_EQ(text, header +
                        "      1 cat                                         12         3\r\n"
                        "      2 " + longWord + "               1        34\r\n");
    // The columns end under "#", the last letter of "Frequency" and that of "Length".
    const std::size_t row = header.size();
    EXPECT_EQ(text.substr(row, 64).size(), 64u);
    EXPECT_EQ(header.find('#'), 6u);
    EXPECT_EQ(text[row + 6], '1');
    EXPECT_EQ(header.find("Frequency") + 8, text.find("12", row) + 1 - row);
    EXPECT_EQ(header.find("Length") + 5, 63u);
    EXPECT_EQ(text[row + 63], '3');
}

TEST(WordFrequencySort, SortsDescendingAndKeepsTheOrderOfEqualKeys) {
    WordTable table = count("bb a ccc a dd ccc eee ccc");
    sortByFrequency(table);
    EXPECT_EQ(rows(table), (Rows{{"ccc", 3}, {"a", 2}, {"bb", 1}, {"dd", 1}, {"eee", 1}}));
    sortByLength(table);
    EXPECT_EQ(rows(table), (Rows{{"ccc", 3}, {"eee", 1}, {"bb", 1}, {"dd", 1}, {"a", 2}}));
    sortByFrequency(table);  // equal counts stay in the length order the last sort left
    EXPECT_EQ(rows(table), (Rows{{"ccc", 3}, {"a", 2}, {"eee", 1}, {"bb", 1}, {"dd", 1}}));
}

TEST(WordFrequencyFlags, LooksWordsUpWithTheirRetries) {
    const std::string list =
        "first\xD7N\r\n"
        "walk\xD7V\r\n"
        "bake\xD7V\r\n"
        "need\xD7Vt\r\n"
        "cat\xD7N\r\n"
        "cats\xD7X\r\n"
        "glass\xD7N\r\n"
        "news\xD7N\r\n"
        "Bob\xD7" "n\r\n"
        "a\xD7" "D\r\n"
        "walk\xD7Vi";  // the last entry of a word counts, and the last line needs no line end
    const WordFlags flags(list);
    struct Case {
        const char* word;
        const char* flags;
    } cases[] = {
        {"first", ""},        // the list's first entry is never found
        {"walk", "Vi"},
        {"walked", "Vi"},     // past tense: the bare stem
        {"baked", "V"},       // the stem and "e"
        {"needed", "Vt"},     // neither "needed" nor "neede": "need"
        {"cats", "N"},        // plural: the singular is tried before the word itself
        {"news", "N"},        // no "new": the word itself
        {"glasses", ""},      // "glasse", "glasses", "glass" + "ss": none of them
        {"Bob", "n"},
        {"bob", ""},          // letter case counts
        {"WALKED", ""},       // upper-case endings get no retry
        {"a", "D"},           // short words as they are
        {"dog", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(flags.flagsOf(c.word), c.flags) << c.word;
}

TEST(WordFrequencyFlags, TheFileHoldsEveryRowInTableOrder) {
    std::atomic<int64_t> done{0};
    std::stop_source never;
    const WordFlags flags("x\r\ncat\xD7N\r\n");
    EXPECT_EQ(wordFlagText({{"dog", 2}, {"cat", 1}}, flags, done, never.get_token()).value(), "dog^\r\ncat^N\r\n\r\n");
    EXPECT_EQ(done.load(), 2);
    EXPECT_EQ(wordFlagText({}, flags, done, never.get_token()).value(), "\r\n");
}

TEST(WordFrequencyText, TakesOutEveryEndMarkerLineAndKeepsItsLineEnds) {
    EXPECT_EQ(withoutMemoryMarker("a\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\nb $MEMORY DISPATCH VERSION 3.07"),
              "a\r\n\r\n\r\nb $MEMORY DISPATCH VERSION 3.07");
    EXPECT_EQ(withoutMemoryMarker("$MEMORY DISPATCH VERSION 3.07\r\n$MEMORY DISPATCH VERSION 3.07"), "\r\n");
}

class AnalyzerWindow : public zvtest::WindowsTest {
protected:
    void waitForWork(PersonalityAnalyzerWindow& w) {
        QElapsedTimer clock;
        clock.start();
        while (w.busy() && clock.elapsed() < 10000) zvtest::nextEvents();
        ASSERT_FALSE(w.busy());
    }
};

TEST_F(AnalyzerWindow, CountsTheBoxSortsResetsAndWritesTheWordFlags) {
    zv::personalityTexts().memoryText = "Cats like milkshakes.\r\n\r\ncats like cats\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n";
    zv::chat::chatTurn().state().dictionaryText = "x\r\ncat\xD7N\r\nlike\xD7V\r\n";
    std::filesystem::create_directories(dataRoot / "Data");
    auto& w = loadedWindow<PersonalityAnalyzerWindow>(true);
    EXPECT_EQ(w.textBox->toPlainText().indexOf("$MEMORY"), -1);
    EXPECT_FALSE(w.goButton->isHidden());
    EXPECT_TRUE(w.sortByFrequencyButton->isHidden());

    w.onGoClicked();
    EXPECT_TRUE(w.goButton->isHidden());
    EXPECT_FALSE(w.sortByFrequencyButton->isHidden());
    waitForWork(w);
    EXPECT_EQ(rows(w.table()), (Rows{{"Cats", 3}, {"like", 2}, {"milkshakes", 1}}));
    EXPECT_TRUE(w.textBox->toPlainText().contains("Frequency"));
    EXPECT_TRUE(w.stopButton->isHidden());

    w.onSortByLengthClicked();
    waitForWork(w);
    EXPECT_EQ(rows(w.table()), (Rows{{"milkshakes", 1}, {"Cats", 3}, {"like", 2}}));
    EXPECT_TRUE(w.textBox->toPlainText().contains("      1 milkshakes"));
    w.onWordFlagsClicked();
    waitForWork(w);
    EXPECT_EQ(read("Data/localPOS.txt"), "milkshakes^\r\nCats^\r\nlike^V\r\n\r\n");
    EXPECT_EQ(w.lookupRowLabel->text(), "3");

    w.onResetClicked();
    EXPECT_TRUE(w.table().empty());
    EXPECT_NE(w.textBox->toPlainText().indexOf("$MEMORY"), -1);
    EXPECT_FALSE(w.goButton->isHidden());
    EXPECT_TRUE(w.searchButton->isHidden());
}

// Whether opened before or after, the analyser shows the memory of the personality in use: the one
// the chooser loaded last, and a count of the old one does not outlive the switch.
TEST_F(AnalyzerWindow, ShowsThePersonalityLoadedSinceStart) {
    auto& v = zv::programState();
    v.engineInUse = true;
    v.personalityName = "Ada";
    zv::personalityTexts().memoryText = "Ada talks of apples.\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n";
    write("Personalities/Bea.mem", "Bea speaks of caf\xE9.\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n\r\n\r\n");
    write("Personalities/Bea.dt2", "\r\n");
    auto& opened = loadedWindow<PersonalityAnalyzerWindow>(true);
    opened.onGoClicked();
    waitForWork(opened);
    ASSERT_FALSE(opened.table().empty());

    PersonalityChooser& chooser = personalityChooser();
    chooser.personalityList->setCurrentRow(0);  // Bea
    presenter().answers = {zv::MessageResult::Yes};
    chooser.onLoadPersonalityClicked();
    ASSERT_EQ(v.personalityName, "Bea");
    EXPECT_NE(zv::personalityTexts().memoryText.find("Bea speaks"), std::string::npos);
    EXPECT_TRUE(opened.table().empty());
    EXPECT_TRUE(opened.textBox->toPlainText().contains("Bea speaks"));
    EXPECT_FALSE(opened.textBox->toPlainText().contains("Ada"));
    EXPECT_FALSE(opened.goButton->isHidden());

    // Opened afresh after the switch, and counted: the accented word is whole.
    zv::destroyAllFormsForTests();
    auto& fresh = loadedWindow<PersonalityAnalyzerWindow>(true);
    EXPECT_TRUE(fresh.textBox->toPlainText().contains("Bea speaks"));
    fresh.onGoClicked();
    waitForWork(fresh);
    EXPECT_EQ(rows(fresh.table()), (Rows{{"Bea", 1}, {"speaks", 1}, {"of", 1}, {"caf\xE9", 1}}));
}

TEST_F(AnalyzerWindow, OpensFromTheMindTuningWindow) {
    auto& tuning = loadedWindow<MindTuningWindow>(true);
    tuning.analyzerButton->onClicked();
    auto* analyzer = zv::formIfLoaded<PersonalityAnalyzerWindow>();
    ASSERT_NE(analyzer, nullptr);
    EXPECT_TRUE(analyzer->isVisible());
    EXPECT_EQ(analyzer->windowTitle(), "Personality Analyzer");
}

TEST_F(AnalyzerWindow, SearchSelectsTheFirstMatchInAnyCase) {
    zv::personalityTexts().memoryText = "one Two three two\r\n\r\n";
    auto& w = loadedWindow<PersonalityAnalyzerWindow>(true);
    std::optional<std::string> answer = "TWO";
    w.askSearchText = [&] { return answer; };
    w.onSearchClicked();
    EXPECT_EQ(w.textBox->textCursor().selectionStart(), 4);
    EXPECT_EQ(w.textBox->textCursor().selectedText(), "Two");
    answer = "four";
    w.onSearchClicked();
    EXPECT_TRUE(shownText("Not found."));
    presenter().shown.clear();
    answer = std::nullopt;  // cancelled: the caret goes to the start, no message
    w.onSearchClicked();
    EXPECT_EQ(w.textBox->textCursor().position(), 0);
    EXPECT_FALSE(w.textBox->textCursor().hasSelection());
    EXPECT_TRUE(presenter().shown.empty());
}

TEST_F(AnalyzerWindow, AStoppedCountLeavesTheTextViewAsItWas) {
    std::string big;
    for (int i = 0; i < 200000; ++i) big += "word" + std::to_string(i % 5000) + " ";
    zv::personalityTexts().memoryText = big;
    auto& w = loadedWindow<PersonalityAnalyzerWindow>(true);
    w.onGoClicked();
    EXPECT_FALSE(w.stopButton->isHidden());
    EXPECT_FALSE(w.goButton->isEnabled()) << "one operation at a time";
    w.onStopClicked();
    waitForWork(w);
    // Either the stop came in time, or the count had already ended; never a half state.
    if (w.table().empty()) {
        EXPECT_FALSE(w.goButton->isHidden());
        EXPECT_TRUE(w.textBox->toPlainText().startsWith("word0 word1"));
    } else {
        EXPECT_EQ(w.table().size(), 5000u);
    }
    EXPECT_TRUE(w.goButton->isEnabled() || w.resetButton->isEnabled());
}

}  // namespace
