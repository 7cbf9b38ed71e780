// The personality tools through the real engine library: a new personality replaces what the
// engine answers from, and the related-words editor's table is the engine's table.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

#include "personality/new_personality_window.h"
#include "personality/personality_state.h"
#include "personality/related_words_window.h"
#include "platform/qttext.h"
#include "../windows_fixture.h"

namespace {

// Runs the windows against the real engine, so the tests judge its answers and its own table
// instead of recorded calls. SetUp readies the engine before a test loads or edits a personality,
// and TearDown empties it again, because its memory and related words would otherwise carry over
// into later tests.
class PersonalityThroughTheEngine : public zvtest::WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        // A fatal failure inside a helper ends only the helper; the macro ends SetUp too, and the
        // test body is then skipped.
        ASSERT_NO_FATAL_FAILURE(zvtest::useEngineWithBundledSettings());
        zv::engine().LearningDisable();
        auto& v = zv::programState();
        v.engineInUse = true;
        v.personalityName = "Old";
    }
    void TearDown() override {
        zv::engine().LoadMemory("");
        zv::engine().LoadDT2("");
        WindowsTest::TearDown();
    }
    // Delivers one line and fetches the engine's answer to it. The engine writes into the 800-byte
    // buffer, so the answer and its closing NUL must fit; the string is then cut at the first NUL.
    static std::string reply(const std::string& line) {
        zv::engine().DeliverMessage(line.c_str());
        std::string buffer(800, '\0');
        zv::engine().GetFinalOutMessage(buffer.data());
        buffer.resize(buffer.find('\0'));
        return buffer;
    }
};

TEST_F(PersonalityThroughTheEngine, ANewPersonalityAnswersFromItsStarterMemoryOnly) {
    write("Personalities/Old.mem", "Cats are lovely animals.\r\n\r\nThe sea is deep and blue.\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n");
    write("Personalities/Old.dt2", "\r\n");
    std::string old;
    ASSERT_TRUE(zv::readWholeFile((dataRoot / "Personalities/Old.mem").string(), old));
    zv::loadPersonality(old);
    // Shows that the old memory does answer this line; without that, the missing "sea" after the
    // switch would prove nothing.
    const std::string before = reply("Tell me about the deep blue sea.");
    EXPECT_NE(before.find("sea"), std::string::npos) << before;

    NewPersonalityWindow& w = newPersonalityWindow();
    w.nameBox->setText("Fresh");
    w.onCreateClicked();
    ASSERT_EQ(zv::programState().personalityName, "Fresh");
    for (const char* line : {"Tell me about the deep blue sea.", "Do you love me?"}) {
        const std::string answer = reply(line);
        EXPECT_EQ(answer.find("sea"), std::string::npos) << line << " -> " << answer;
        EXPECT_EQ(answer.find("Cats"), std::string::npos) << line << " -> " << answer;
    }
    // The old personality was saved before the switch, under its own name.
    std::string saved;
    ASSERT_TRUE(zv::readWholeFile((dataRoot / "Personalities/Old.mem").string(), saved));
    EXPECT_NE(saved.find("The sea is deep and blue."), std::string::npos);
}

TEST_F(PersonalityThroughTheEngine, TheEditorsTableIsTheEnginesTable) {
    zv::personalityTexts().relatedWordsText = "%cat{|pet|\r\n\r\n";
    RelatedWordsWindow& w = relatedWordsWindow();
    w.show();
    // One taught pair makes two records, ocean listing sea and sea listing ocean.
    w.teachingBox->setText("ocean=sea");
    QTest::keyClick(w.teachingBox, Qt::Key_Return);
    // Row 0 is cat's record, and the new word typed for this cell lands after "pet".
    w.onCellClicked(0, 2);
    w.newTextBox->setText("kitten");
    w.onChangeClicked();
    const std::string table = zv::personalityTexts().relatedWordsText;
    // A taught word's new record opens with the word itself, as the bundled records do.
    EXPECT_EQ(table, "%cat{|pet|kitten|\r\n%ocean{|ocean|sea|\r\n%sea{|sea|ocean|\r\n\r\n");
    // Reads the table back from the engine and compares it whole, down to the closing empty line.
    EXPECT_EQ(zv::engineTextByLength(&zv::Engine::GetDT2Length, &zv::Engine::GetDT2String), table);
}

}  // namespace
