// A reading that her answer to a typed line cut short goes on after the answer from the chunk it
// had reached; Stop or a newer reading ends it for good.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "web/read_aloud.h"

namespace {

class ReadAloud : public ::testing::Test {
protected:
    void SetUp() override {
        saved = zv::web::readAloudOutput();
        auto& output = zv::web::readAloudOutput();
        output.speak = [this](const std::string& text) {
            spoken.push_back(text);
            cut.reset();
            if (duringSpeech) duringSpeech(int(spoken.size()));
        };
        output.cutShortAt = [this] { return cut; };
        output.cutOff = [] {};
        output.pause = [this] { ++pauses; };
        output.resume = [this] { ++resumes; };
        zv::web::resetReadAloudForTests();
    }
    void TearDown() override {
        zv::web::readAloudOutput() = saved;
        zv::web::resetReadAloudForTests();
    }
    int pauses = 0;
    int resumes = 0;

    zv::web::ReadAloudOutput saved;
    std::vector<std::string> spoken;
    std::optional<std::size_t> cut;
    // Runs inside the n-th speech, as her answer or a click would.
    std::function<void(int n)> duringSpeech;
};

TEST_F(ReadAloud, ACutReadingGoesOnFromWhereItWasAfterHerAnswer) {
    duringSpeech = [this](int n) {
        if (n == 1) cut = 11;  // cut while " Second part." sounded: it goes on without the blank
        if (n == 2) cut = 7;
    };
    zv::web::readAloud("First part. Second part. Third part.");
    const std::vector<std::string> expected = {"First part. Second part. Third part.", "Second part. Third part.",
                                               "part. Third part."};
    EXPECT_EQ(spoken, expected);
}

TEST_F(ReadAloud, StopANewerReadingOrNothingLeftToSayEndsIt) {
    struct Case {
        const char* what;
        std::function<void(int n)> during;
        std::vector<std::string> spoken;
    };
    const std::vector<Case> cases = {
        {"ended whole", [](int) {}, {"One. Two."}},
        {"Stop while her answer sounded",
         [this](int n) {
             if (n != 1) return;
             cut = 4;
             zv::web::cutReadingOff();
         },
         {"One. Two."}},
        {"a newer reading",
         [this](int n) {
             if (n != 1) return;
             zv::web::readAloud("Other.");
             cut = 4;
         },
         {"One. Two.", "Other."}},
        {"cut after the last words", [this](int n) { cut = n == 1 ? 9 : std::optional<std::size_t>(); }, {"One. Two."}},
        {"cut where only a full stop is left", [this](int n) { cut = n == 1 ? 8 : std::optional<std::size_t>(); }, {"One. Two."}},
    };
    for (const Case& c : cases) {
        spoken.clear();
        duringSpeech = c.during;
        zv::web::readAloud("One. Two.");
        EXPECT_EQ(spoken, c.spoken) << c.what;
    }
}

}  // namespace

// Pause holds the reading: her answer to a line typed meanwhile is heard, and the reading then
// stays where it was until Resume goes on from there. Stop while it is held leaves nothing to go
// on with (Resume only lets the speech go); a newer reading is held in its place.
TEST_F(ReadAloud, AReadingPausedWhenHerAnswerCutsItStaysPausedUntilResume) {
    struct Case {
        const char* what;
        std::function<void()> whileHeld;
        std::vector<std::string> spokenAfterResume;
        int resumes;
    };
    const std::vector<Case> cases = {
        {"nothing", [] {}, {"One. Two. Three.", "Two. Three."}, 0},
        {"Stop", [] { zv::web::cutReadingOff(); }, {"One. Two. Three."}, 1},
        {"a newer reading, which waits too", [] { zv::web::readAloud("Other."); }, {"One. Two. Three.", "Other."}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spoken.clear();
        pauses = resumes = 0;
        duringSpeech = [this](int n) {
            if (n != 1) return;
            zv::web::pauseReading();
            cut = 5;  // her answer took the voice while "Two." was to come
        };
        zv::web::readAloud("One. Two. Three.");
        EXPECT_EQ(spoken, (std::vector<std::string>{"One. Two. Three."}));
        EXPECT_TRUE(zv::web::readingPaused());
        EXPECT_EQ(pauses, 1);
        duringSpeech = {};
        c.whileHeld();
        EXPECT_TRUE(zv::web::readingPaused());
        zv::web::resumeReading();
        EXPECT_FALSE(zv::web::readingPaused());
        EXPECT_EQ(spoken, c.spokenAfterResume);
        EXPECT_EQ(resumes, c.resumes);
    }
}

// Paused while her answer sounds and resumed before it ends, the reading goes on after it as
// though never held.
TEST_F(ReadAloud, ResumedBeforeHerAnswerEndsTheReadingGoesOnAfterIt) {
    duringSpeech = [this](int n) {
        if (n != 1) return;
        zv::web::pauseReading();
        zv::web::resumeReading();
        cut = 5;
    };
    zv::web::readAloud("One. Two. Three.");
    EXPECT_EQ(spoken, (std::vector<std::string>{"One. Two. Three.", "Two. Three."}));
    EXPECT_FALSE(zv::web::readingPaused());
    EXPECT_EQ(resumes, 1);
}
