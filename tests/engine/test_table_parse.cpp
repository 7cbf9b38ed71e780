#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core.h"
#include "table_parse.h"
#include "zv/files.h"
#include "zvcore.h"

namespace fs = std::filesystem;

namespace {

std::string memoryFile(const std::vector<std::string>& statements) {
    std::string text;
    for (const std::string& s : statements) text += s + "\r\n\r\n";
    return text + "\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n\r\n\r\n";
}

std::string parseResult() {
    std::string result(static_cast<std::size_t>(GetDT3ParseResultLength()), '\0');
    std::vector<char> buffer(result.size() + 1);
    GetDT3ParseResult(buffer.data());
    return buffer.data();
}

struct Host {
    std::vector<std::string> messages;
    std::function<void()> onPump;
};

class TableParseTest : public ::testing::Test {
protected:
    void SetUp() override {
        zv::resetEngineForTests();
        char pattern[] = "/tmp/zv-tables-XXXXXX";
        folder_ = mkdtemp(pattern);
        ZvHostServices services{};
        services.context = &host_;
        services.messageBox = [](void* ctx, const char* text, const char*, uint32_t) {
            static_cast<Host*>(ctx)->messages.emplace_back(text);
        };
        services.pump = [](void* ctx) {
            auto* host = static_cast<Host*>(ctx);
            if (host->onPump) {
                auto once = std::move(host->onPump);
                host->onPump = nullptr;
                once();
            }
        };
        SetHostServices(&services);
    }
    void TearDown() override {
        SetHostServices(nullptr);
        fs::remove_all(folder_);
    }
    std::string path(const std::string& name) const { return folder_ + "/" + name; }

    std::string folder_;
    Host host_;
};

TEST_F(TableParseTest, TokenTableCountsLowerCaseWordsInByteOrder) {
    struct Case {
        std::string words;
        std::string table;
    };
    const std::vector<Case> cases = {
        {"cat-dog cat-dog Bird dog-", "cat-dog 2\r\r\ndog- 1\r\r\n"},
        {"---\r\nzebra\tapple  apple\r\n", "--- 1\r\r\napple 2\r\r\nzebra 1\r\r\n"},
        {"caf\xE9 x1 ok", "ok 1\r\r\n"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(zv::tokenCountTable(c.words), c.table) << c.words;
}

TEST_F(TableParseTest, ParseWW3MapWritesTheTableFileAndAnEmptyOneForAMissingInput) {
    ASSERT_TRUE(zv::writeFileAtomic(path("pairs.txt"), "sun-moon sun-moon star"));
    ParseWW3Map(path("pairs.txt").c_str(), path("out.dt3").c_str());
    std::string written;
    ASSERT_TRUE(zv::readWholeFile(path("out.dt3"), written));
    EXPECT_EQ(written, "star 1\r\r\nsun-moon 2\r\r\n");

    ParseWW3Map(path("missing.txt").c_str(), path("out.dt3").c_str());
    ASSERT_TRUE(zv::readWholeFile(path("out.dt3"), written));
    EXPECT_EQ(written, "");
}

TEST_F(TableParseTest, PairsMustShareMoreSentencesThanTheMinimum) {
    const std::string memory = memoryFile({"cats like dogs.", "cats chase dogs.", "birds sing.", "fish swim."});
    const int16_t two = 2;
    StartDT3Parse(memory.c_str(), "", &two);
    EXPECT_EQ(parseResult(), "");

    const int16_t one = 1;
    StartDT3Parse(memory.c_str(), "", &one);
    const std::string result = parseResult();
    EXPECT_NE(result.find("%cats{|dogs|"), std::string::npos) << result;
    EXPECT_NE(result.find("%dogs{|cats|"), std::string::npos) << result;
    EXPECT_EQ(result.find("like"), std::string::npos) << result;
    EXPECT_EQ(GetDT3ParseResultLength(), static_cast<int32_t>(result.size()));
    EXPECT_EQ(zv::pairParse().pairText, "cats-dogs- 2\r\n");
}

TEST_F(TableParseTest, SkipWordsAreLikePatternsOfThisParseOnly) {
    const std::string memory = memoryFile({"cats like dogs.", "cats chase dogs.", "birds sing.", "fish swim."});
    const int16_t one = 1;
    StartDT3Parse(memory.c_str(), "the\r\nca*\r\nand\r\n", &one);
    EXPECT_EQ(parseResult(), "");
    StartDT3Parse(memory.c_str(), "the\r\n", &one);
    EXPECT_NE(parseResult().find("%cats{|dogs|"), std::string::npos);
}

TEST_F(TableParseTest, AMemoryWithoutTheMarkerYieldsNothing) {
    const int16_t zero = 0;
    StartDT3Parse("Cats like dogs.\r\n\r\nCats chase dogs.\r\n\r\n", "", &zero);
    EXPECT_EQ(parseResult(), "");
    EXPECT_EQ(zv::preparePairParseText("no marker"), "");
}

TEST_F(TableParseTest, PreparationCutsSentencesAndDropsNoise) {
    const std::string prepared = zv::preparePairParseText(
        memoryFile({"I have 3 cats, [really]. They \"purr\"!  Well-known?", "Dogs -- bark."}));
    EXPECT_EQ(prepared, "I have cats really.\r\n\r\nThey purr!\r\n\r\nWellknown?\r\n\r\nDogs   bark.\r\r");
}

std::vector<std::string> manySentences() {
    std::vector<std::string> statements;
    for (int i = 0; i < 300; ++i) statements.push_back("cats like dogs and birds like fish.");
    return statements;
}

TEST_F(TableParseTest, AStopFromAnotherThreadEndsTheParseAtItsNextSentence) {
    const std::string memory = memoryFile(manySentences());
    bool stoppedInTime = false;
    int32_t progressSeen = 0;
    host_.onPump = [&] {
        std::promise<int32_t> seen;
        std::future<int32_t> answer = seen.get_future();
        std::thread other([&seen] {
            StopDT3Parse();
            seen.set_value(GetDT3LeftToGo());
        });
        stoppedInTime = answer.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        if (stoppedInTime) {
            progressSeen = answer.get();
            other.join();
        } else {
            other.detach();
        }
    };
    const int16_t zero = 0;
    StartDT3Parse(memory.c_str(), "", &zero);
    ASSERT_TRUE(stoppedInTime) << "the stop waited for the running parse";
    EXPECT_GT(progressSeen, 0);
    EXPECT_EQ(GetDT3LeftToGo(), 0);
    EXPECT_EQ(parseResult(), "");
    EXPECT_FALSE(zv::pairParserRunning());

    // Without the stop the same text yields pairs.
    StartDT3Parse(memory.c_str(), "", &zero);
    EXPECT_NE(parseResult().find("%cats{|"), std::string::npos);
}

TEST_F(TableParseTest, ASecondStartWhileRunningIsToldAndChangesNothing) {
    const std::string memory = memoryFile(manySentences());
    std::string secondResult = "not called";
    host_.onPump = [&] {
        const int16_t zero = 0;
        StartDT3Parse(memoryFile({"Owls hoot at owls."}).c_str(), "", &zero);
        std::thread other([&] { StartDT3Parse("x", "", &zero); });
        other.join();
        StopDT3Parse();
    };
    const int16_t zero = 0;
    StartDT3Parse(memory.c_str(), "", &zero);
    ASSERT_EQ(host_.messages.size(), 2u);
    const std::string expected =
        "DT3 Parser already active. " + std::to_string(zv::preparePairParseText(memory).size()) + " left to go.";
    EXPECT_EQ(host_.messages[0], expected);
    EXPECT_EQ(host_.messages[1], expected);
    EXPECT_EQ(parseResult().find("owls"), std::string::npos);
}

}  // namespace
