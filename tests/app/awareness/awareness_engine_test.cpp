// Traits and ideas set in the Awareness window change what the real engine library answers.
#include <gtest/gtest.h>

#include <algorithm>

#include "awareness/awareness_window.h"
#include "platform/engine.h"
#include "platform/qttext.h"
#include "../windows_fixture.h"
#include "zv/files.h"

namespace {

namespace aw = zv::awareness;

class AwarenessThroughTheEngine : public zvtest::WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(zvtest::useEngineWithBundledSettings());
        zv::engine().LearningDisable();
        // Every trait at 10 keeps nothing out by chance; no idea and no ideas-only mode is left
        // over from another test (the library keeps its values).
        AwarenessWindow& w = awarenessWindow();
        for (int t = 0; t < aw::kTraitCount; ++t) w.traitSliders[t]->setValue(10);
        for (int i = 0; i < aw::kIdeaCount; ++i) aw::sendIdeaText(zv::engine(), i, "");
        zv::engine().IdeasOnlyDisable();
    }
    // The library keeps its ideas and ideas-only mode past setEngine(nullptr): a later test of
    // another suite would be answered only from this test's ideas.
    void TearDown() override {
        for (int i = 0; i < aw::kIdeaCount; ++i) aw::sendIdeaText(zv::engine(), i, "");
        zv::engine().IdeasOnlyDisable();
        WindowsTest::TearDown();
    }
    // Each test words its memory apart from every other test's: a reply the engine drew at random
    // is never given twice in a row (another random one comes instead), and the library keeps that
    // draw from test to test.
    static void loadMemory(std::initializer_list<const char*> statements) {
        std::string memory;
        for (const char* s : statements) memory += std::string(s) + "\r\n\r\n";
        zv::engine().LoadMemory(memory.c_str());
    }
    static std::string reply(const char* line) {
        zv::engine().DeliverMessage(line);
        return zv::engineTextFixed(&zv::Engine::GetFinalOutMessage, 800);
    }
};

TEST_F(AwarenessThroughTheEngine, AnIdeaAtZeroKeepsItsStatementsOutAndAtTenLetsThemIn) {
    loadMemory({"Which kind of music makes you happy?", "Our dogs are loyal friends.",
                "I enjoy long walks in the quiet park.", "Tomorrow will be a warm day."});
    AwarenessWindow& w = awarenessWindow();
    w.ideaBoxes[0]->setText("music");
    EXPECT_EQ(reply("I like music."), "Which kind of music makes you happy?");
    w.traitSliders[aw::ideaTrait(0)]->setValue(0);
    const std::string without = reply("I like music.");
    EXPECT_EQ(without.find("music"), std::string::npos) << without;
}

TEST_F(AwarenessThroughTheEngine, IdeasOnlyAnswersFromTheIdeasStatements) {
    loadMemory({"Our cats are lovely little animals.", "The sea is deep and blue tonight.",
                "I swim in the sea every summer morning.", "The old clock on the wall is slow."});
    AwarenessWindow& w = awarenessWindow();
    w.ideaBoxes[0]->setText("sea");
    EXPECT_EQ(reply("Cats are lovely."), "Our cats are lovely little animals.");
    w.ideasOnlyCheck->setChecked(true);
    const std::string after = reply("Cats are lovely.");
    EXPECT_NE(after.find("sea"), std::string::npos) << after;
}

}  // namespace
