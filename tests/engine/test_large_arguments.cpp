// Every export that answers at once, given a megabyte of text made to find work that grows faster
// than the text: runs of line breaks and of the marks the cleaning replaces, one long word of bytes
// no statement holds, many short words, and the forms the filters and the learning look for. Each
// export takes each text of a megabyte once, and its time must not grow with the square of the
// text: it runs on 8 KB and on 128 KB of the same text, each run in a child process of its own, and
// the larger may take at most 96 times as long (growth_check.h says why it is measured so). A debug build is
// too slow for absolute figures; the bench gives the release ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "growth_check.h"
#include "reply_test_support.h"
#include "zvcore.h"

namespace {

using namespace replytest;

// Under the sanitizers every byte costs a check and timings say nothing: the exports then only run
// on half-megabyte texts, for what the sanitizers see.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kTimed = false;
#else
constexpr bool kTimed = true;
#endif

std::string repeated(std::string_view piece, std::size_t bytes) {
    std::string text;
    text.reserve(bytes + piece.size());
    while (text.size() < bytes) text += piece;
    return text;
}

std::string highBytes(std::size_t bytes) {
    std::string word(bytes, '\0');
    for (std::size_t i = 0; i < bytes; ++i) word[i] = static_cast<char>(0x80 + i % 128);
    return word;
}

struct Argument {
    const char* name;
    std::string text;
};

std::vector<Argument> arguments(std::size_t mb) {
    return {
        {"line feeds", std::string(mb, '\n')},
        {"comma stops", repeated(",.", mb)},
        {"one long word", highBytes(mb)},
        {"short words", repeated("cat ", mb)},
        {"me and you", repeated("I like you and my tea? ", mb)},
        {"negations", repeated("it is not ", mb)},
        {"counters", repeated(" #[1]# ", mb)},
        {"blank lines", repeated(" \r\n\r\n", mb)},
        {"teaching", repeated("a=b ", mb)},
        // Phrases the person switch and the grammar repair replace, one after another.
        {"pronoun phrases", repeated("me and you ", mb)},
        {"grammar pairs", repeated("I are with I ", mb)},
    };
}

struct Export {
    const char* name;
    std::function<void(const std::string&)> call;
};

std::vector<Export> textExports() {
    auto in = [](void (*f)(const char*)) { return [f](const std::string& t) { f(t.c_str()); }; };
    auto inOut = [](void (*f)(char*)) {
        return [f](const std::string& t) {
            // These write their result over the text; a result may be longer.
            std::string buffer = t;
            buffer.resize(t.size() * 4 + 16, '\0');
            f(buffer.data());
        };
    };
    return {
        {"DeliverMessage", in(DeliverMessage)},
        {"AddSentenceToMemory", in(AddSentenceToMemory)},
        {"LoadMemory", in(LoadMemory)},
        {"LoadMemoryDirect", in(LoadMemoryDirect)},
        {"LoadDT2", in(LoadDT2)},
        {"LoadDT3", in(LoadDT3)},
        {"LoadWW3", in(LoadWW3)},
        {"LoadDictionary", in(LoadDictionary)},
        {"LoadSpellData", in(LoadSpellData)},
        {"LoadZuvaSettings", in(LoadZuvaSettings)},
        {"LoadLastRawOutMessage", in(LoadLastRawOutMessage)},
        {"SetTrivs1", in(SetTrivs1)},
        {"SetIdea1Text", in(SetIdea1Text)},
        {"SetDefaultReply1", in(SetDefaultReply1)},
        {"SetBotsName", in(SetBotsName)},
        {"SetUsersName", in(SetUsersName)},
        {"SetMemoryType", in(SetMemoryType)},
        {"ReplacePrevOutMessage", in(ReplacePrevOutMessage)},
        {"ReplaceMemorySentence", [](const std::string& t) { ReplaceMemorySentence(t.c_str(), "Tea is hot."); }},
        {"GetWW3WordList1", in(GetWW3WordList1)},
        {"GetWWWordList1", in(GetWWWordList1)},
        {"NiallInput", in(NiallInput)},
        {"SwitchYouMe", inOut(SwitchYouMe)},
        {"FixPronouns", inOut(FixPronouns)},
    };
}

class LargeArgumentTest : public ReplyTest {
protected:
    // A small personality set up as the program sets it up, so every path of a turn runs.
    void setUpPersonality() {
        std::string memory;
        for (int i = 0; i < 2000; ++i) {
            memory += "Cats number " + std::to_string(i) + " like tea and you. #[" + std::to_string(i % 7) + "]#\r\n\r\n";
        }
        LoadMemory(memory.c_str());
        LoadDT2("%cat{|tea|dog|\r\n%tea{|cat|\r\n\r\n");
        LoadDT3("\r\ncat-tea 5\r\ntea-cat 3\r\n");
        LoadWW3("\r\ncat-tea 2\r\n");
        SetTrivs1("the\r\nand\r\n");
        setNumber(ChangeMinimumRelevance, 20);
        setNumber(ChangeSameWordValue, 10);
        SetMemoryType("shrt");
        LearningEnable();
        WordWeightsEnable();
    }
};

TEST_F(LargeArgumentTest, EveryTextExportTakesTimeInProportionToItsArgument) {
    const char* onlyArgument = getenv("ZV_ONLY_ARGUMENT");
    const char* onlyExport = getenv("ZV_ONLY_EXPORT");
    constexpr std::size_t kMegabyte = 1 << 20;
    const std::vector<Argument> whole = arguments(kTimed ? kMegabyte : kMegabyte / 2);
    const std::vector<Argument> large = arguments(kMegabyte / 8);
    const std::vector<Argument> small = arguments(kMegabyte / 8 / growthcheck::kSizeFactor);
    const std::vector<Export> exports = textExports();
    auto timed = [&](const Export& e, const std::string& text) {
        zv::resetEngineForTests();
        setUpPersonality();
        const auto started = growthcheck::threadTimeNow();
        e.call(text);
        return growthcheck::threadTimeNow() - started;
    };
    using std::chrono::duration_cast, std::chrono::microseconds;
    for (std::size_t a = 0; a < large.size(); ++a) {
        if (onlyArgument && std::string(onlyArgument) != large[a].name) continue;
        for (const Export& e : exports) {
            if (onlyExport && std::string(onlyExport) != e.name) continue;
            if (!kTimed) {
                timed(e, whole[a].text);
                continue;
            }
            // In a child as well, so that no thread of the engine's runs beside the forks below.
            auto onWhole = [&] { return timed(e, whole[a].text); };
            ASSERT_TRUE(growthcheck::inChild(onWhole)) << e.name << " on a megabyte of " << whole[a].name;
            const auto times = growthcheck::smallAndLarge<std::function<growthcheck::Duration()>>(
                [&] { return timed(e, small[a].text); }, [&] { return timed(e, large[a].text); });
            ASSERT_TRUE(times) << e.name << " on " << large[a].name << " did not finish in its own process";
            const auto [smallTime, largeTime] = *times;
            EXPECT_TRUE(growthcheck::grewInProportion(smallTime, largeTime))
                << e.name << " on " << large[a].name << ": " << duration_cast<microseconds>(largeTime).count()
                << " us on 128 KB, " << duration_cast<microseconds>(smallTime).count() << " us on 8 KB";
            if (getenv("ZV_SHOW_TIMES")) {
                printf("%s on %s: %lld us on 128 KB, %lld us on 8 KB\n", e.name, large[a].name,
                       static_cast<long long>(duration_cast<microseconds>(largeTime).count()),
                       static_cast<long long>(duration_cast<microseconds>(smallTime).count()));
            }
        }
    }
}

}  // namespace
