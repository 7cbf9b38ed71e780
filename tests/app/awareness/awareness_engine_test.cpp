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
        zv::setEngine(nullptr);
        std::string settings;
        ASSERT_TRUE(zv::readWholeFile(std::string(ZV_BUNDLED_DATA_DIR) + "/Zuva4Std/Data/Settings.dat", settings));
        std::string memory;
        for (const char* s : kStatements) memory += std::string(s) + "\r\n\r\n";
        zv::engine().LoadZuvaSettings(settings.c_str());
        zv::engine().LearningDisable();
        zv::engine().LoadMemory(memory.c_str());
    }
    void TearDown() override {
        AwarenessWindow& w = awarenessWindow();
        for (QLineEdit* box : w.ideaBoxes) box->clear();
        w.ideasOnlyCheck->setChecked(false);
        for (int t = 0; t < aw::kTraitCount; ++t) w.traitSliders[t]->setValue(5);
        WindowsTest::TearDown();
    }
    static std::string reply(const char* line) {
        zv::engine().DeliverMessage(line);
        return zv::engineTextFixed(&zv::Engine::GetFinalOutMessage, 800);
    }
    static constexpr const char* kStatements[] = {"What kind of music do you like best?", "Cats are lovely animals.",
                                                  "The sea is deep and blue.", "I enjoy long walks in the park.",
                                                  "Tomorrow will be a sunny day."};
};

TEST_F(AwarenessThroughTheEngine, AnIdeaAtZeroKeepsItsStatementsOutAndAtTenLetsThemIn) {
    AwarenessWindow& w = awarenessWindow();
    w.ideaBoxes[0]->setText("music");
    w.traitSliders[aw::ideaTrait(0)]->setValue(10);
    EXPECT_EQ(reply("I like music."), kStatements[0]);
    w.traitSliders[aw::ideaTrait(0)]->setValue(0);
    const std::string without = reply("I like music.");
    EXPECT_EQ(without.find("music"), std::string::npos) << without;
}

TEST_F(AwarenessThroughTheEngine, IdeasOnlyAnswersFromTheIdeasStatements) {
    AwarenessWindow& w = awarenessWindow();
    w.traitSliders[aw::ideaTrait(0)]->setValue(10);
    w.ideaBoxes[0]->setText("sea");
    const std::string before = reply("Cats are lovely.");
    EXPECT_NE(before, kStatements[2]);
    w.ideasOnlyCheck->setChecked(true);
    EXPECT_EQ(reply("Cats are lovely."), kStatements[2]);
}

}  // namespace
