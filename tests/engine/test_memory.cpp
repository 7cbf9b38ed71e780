#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core.h"
#include "memory.h"
#include "zv/text.h"
#include "zvcore.h"

namespace {

using Entries = std::vector<std::string>;

const std::string kTrailer = "\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n\r\n\r\n";

class MemoryTest : public ::testing::Test {
protected:
    void SetUp() override { zv::resetEngineForTests(); }

    static std::string exportedMemory() {
        std::string buffer(static_cast<std::size_t>(GetMemoryLength()) + 1, '\x7f');
        GetMemoryString(buffer.data());
        EXPECT_EQ(buffer.back(), '\0');
        return buffer.substr(0, buffer.size() - 1);
    }
};

TEST_F(MemoryTest, LoadMemoryMakesAnEntryOfEveryNonEmptyLine) {
    struct Case {
        std::string text;
        Entries entries;
    };
    const std::vector<Case> cases = {
        {"A\r\n\r\nB\r\n", {"A", "B"}},
        {"OK\r\n\r\nYou love me. #[2]#", {"OK", "You love me. #[2]#"}},
        {"one\rtwo\nthree", {"one", "two", "three"}},
        {" padded \r\n", {" padded "}},
        {"", {}},
    };
    for (const Case& c : cases) {
        LoadMemory(c.text.c_str());
        EXPECT_EQ(zv::memory().text, c.text);
        EXPECT_EQ(zv::memory().entries, c.entries) << c.text;
    }
    // Line breaks at every place of the eight-byte words the load reads at once, at every density.
    uint32_t state = 11;
    auto next = [&](uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    for (int run = 0; run < 300; ++run) {
        std::string text;
        const uint32_t breakEvery = 1 + next(40);
        for (std::size_t length = next(200); text.size() < length;) {
            text += next(breakEvery) == 0 ? (next(2) ? '\r' : '\n') : static_cast<char>('a' + next(26));
        }
        Entries plain;
        std::string line;
        for (const char c : text + "\n") {
            if (c != '\r' && c != '\n') {
                line += c;
            } else if (!line.empty()) {
                plain.push_back(line);
                line.clear();
            }
        }
        LoadMemory(text.c_str());
        ASSERT_EQ(zv::memory().entries, plain) << zv::replaceAll(zv::replaceAll(text, "\r", "<CR>"), "\n", "<LF>");
    }
}

TEST_F(MemoryTest, MemoryFileTextEndsInTheMarkerAndItsLengthMatchesTheCopy) {
    struct Case {
        std::string memory;
        std::string fileText;
    };
    const std::vector<Case> cases = {
        {"", kTrailer},
        {"A\r\rB", "A\r\n\r\nB" + kTrailer},
        {"A\n\nB", "A\r\n\r\nB" + kTrailer},
        {"A\r\n\r\nB\r\r", "A\r\n\r\nB\r\n\r\n" + kTrailer},
        {"Kisses are sweet. #[2]#\r\n\r\nYou love me.\r\n\r\n",
         "Kisses are sweet. #[2]#\r\n\r\nYou love me.\r\n\r\n" + kTrailer},
    };
    for (const Case& c : cases) {
        LoadMemory(c.memory.c_str());
        const int32_t length = GetMemoryLength();
        EXPECT_EQ(zv::memory().text, c.memory) << "the length query leaves the memory alone";
        EXPECT_EQ(exportedMemory(), c.fileText);
        EXPECT_EQ(static_cast<std::size_t>(length), c.fileText.size());
    }
    EXPECT_EQ(kTrailer.size(), 39u);
    // Runs of line breaks, where one step's result makes pairs for the next: the length is
    // counted without making the text, and must agree with the text made.
    for (const std::string memory : {"\r\r\r", "\n\n\n", "\r\r\n\n", "\n\r\r\n", "\r\n\n\r",
                                     "x\n\r\rx\n", "\n\n\r\r\n\n", "\r\r\r\r\n", "\n\n\n\n\r\r"}) {
        LoadMemory(memory.c_str());
        std::string normalised = memory;
        zv::replaceExact(normalised, "\r\r", "\r\n\r\n");
        zv::replaceExact(normalised, "\n\n", "\r\n\r\n");
        const auto length = static_cast<std::size_t>(GetMemoryLength());
        EXPECT_EQ(length, normalised.size() + kTrailer.size()) << zv::replaceAll(memory, "\n", "LF");
        EXPECT_EQ(exportedMemory(), normalised + kTrailer);
    }
}

TEST_F(MemoryTest, GetMemoryStringKeepsTheNormalisedTextButDirectCopyDoesNot) {
    LoadMemory("A\r\rB");
    std::string direct(16, '\0');
    GetMemoryStringDirect(direct.data());
    EXPECT_STREQ(direct.c_str(), "A\r\rB");
    exportedMemory();
    EXPECT_EQ(zv::memory().text, "A\r\n\r\nB");
}

TEST_F(MemoryTest, LoadMemoryDirectTurnsCrPairsIntoLineEndsAndKeepsEntries) {
    LoadMemory("kept entry");
    LoadMemoryDirect("A\r\rB\r\r\r\rC\r\r\rD");
    EXPECT_EQ(zv::memory().text, "A\r\nB\r\n\r\nC\r\n\rD");
    EXPECT_EQ(zv::memory().entries, Entries{"kept entry"});
}

TEST_F(MemoryTest, ReadMemoryTextTakesWhatPrecedesTheMarker) {
    zv::readMemoryText("A\r\n\r\nB\r\n" + std::string("$MEMORY DISPATCH VERSION 3.07") + "\r\n\r\n\r\n");
    EXPECT_EQ(zv::memory().text, "A\r\n\r\nB");
    EXPECT_TRUE(zv::memory().entries.empty());  // one-letter lines are no entries...

    zv::readMemoryText("OK\r\n\r\nRain.\r\n\r\nHi!\r\n\r\n" + std::string(zv::kMemoryMarker));
    EXPECT_EQ(zv::memory().entries, (Entries{"Rain.", "Hi!"}));  // ...nor two-letter ones

    // The marker is a line of its own: a statement holding its letters (a line the user said, a
    // reply typed in another's place) once ended the memory there, losing every statement after it.
    const std::string marker(zv::kMemoryMarker);
    zv::readMemoryText("She said " + marker + " once.\r\n\r\nRain.\r\n\r\n" + marker + "\r\n\r\n\r\n");
    EXPECT_EQ(zv::memory().entries, (Entries{"She said " + marker + " once.", "Rain."}));
    zv::readMemoryText("ab" + marker);
    EXPECT_EQ(zv::memory().entries, (Entries{"She said " + marker + " once.", "Rain."}));
}

TEST_F(MemoryTest, ReadMemoryTextWithoutTheMarkerChangesNothing) {
    LoadMemory("Rain is wet.\r\n\r\n");
    zv::readMemoryText("Other text\r\n\r\n$MEMORY DISPATCH VERSION 3.06\r\n");
    EXPECT_EQ(zv::memory().text, "Rain is wet.\r\n\r\n");
    EXPECT_EQ(zv::memory().entries, Entries{"Rain is wet."});
}

TEST_F(MemoryTest, ReadMemoryTextLetsTheHostRunWhileItWorks) {
    int pumps = 0;
    ZvHostServices services{};
    services.context = &pumps;
    services.pump = [](void* ctx) { ++*static_cast<int*>(ctx); };
    SetHostServices(&services);
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "Statement number " + std::to_string(i) + ".\r\n\r\n";
    zv::readMemoryText(text + std::string(zv::kMemoryMarker));
    SetHostServices(nullptr);
    EXPECT_EQ(zv::memory().entries.size(), 20000u);
    EXPECT_GE(pumps, 1);
}

TEST_F(MemoryTest, SetMemoryTypeFollowsTheWordItIsGiven) {
    struct Case {
        const char* start;  // type before the call, as a code ("" for none)
        const char* value;
        const char* code;   // what GetMemoryType writes afterwards ("" leaves the buffer)
    };
    const std::vector<Case> cases = {
        {"", "shrt", "shrt"},     {"", "long", "long"},      {"long", "", "shrt"},
        {"long", "other", "shrt"}, {"shrt", "longer", "shrt"}, {"long", "longshrt", "long"},
        {"", "longshrt", ""},     {"shrt", "Long", "shrt"},
    };
    for (const Case& c : cases) {
        zv::resetEngineForTests();
        if (*c.start) SetMemoryType(c.start);
        SetMemoryType(c.value);
        char buffer[8] = "xxxx";
        GetMemoryType(buffer);
        EXPECT_STREQ(buffer, *c.code ? c.code : "xxxx") << c.start << " then " << c.value;
    }
}

TEST_F(MemoryTest, ShortSentencesOnlyReachTheLog) {
    SetMemoryType("shrt");
    AddSentenceToMemory("Hi.");
    EXPECT_EQ(zv::memory().text, "");
    EXPECT_EQ(zv::memory().outLog, "Hi.\r\n");
    AddSentenceToMemory("Hey.");
    EXPECT_EQ(zv::memory().text, "Hey.\r\n\r\n");
    EXPECT_EQ(zv::memory().outLog, "Hi.\r\nHey.\r\n");
}

TEST_F(MemoryTest, WithoutAMemoryTypeStoringOnlyLogs) {
    LoadMemory("X\r\n\r\n");
    AddSentenceToMemory("Rain is wet.");
    EXPECT_EQ(zv::memory().text, "X\r\n\r\n");
    EXPECT_EQ(zv::memory().outLog, "Rain is wet.\r\n");
}

TEST_F(MemoryTest, StoringMovesAnEarlierCopyToTheFrontOrTheEnd) {
    const std::string memoryText = "X\r\n\r\nRain is wet.\r\n\r\nY\r\n\r\n";
    SetMemoryType("long");
    LoadMemory(memoryText.c_str());
    AddSentenceToMemory("Rain is wet.");
    EXPECT_EQ(zv::memory().text, "Rain is wet.\r\n\r\nX\r\n\r\nY\r\n\r\n");

    SetMemoryType("shrt");
    LoadMemory(memoryText.c_str());
    AddSentenceToMemory("Rain is wet.");
    EXPECT_EQ(zv::memory().text, "X\r\n\r\nY\r\n\r\nRain is wet.\r\n\r\n");

    // The very first statement has no line end before it and stays.
    LoadMemory("Rain is wet.\r\n\r\nY\r\n\r\n");
    AddSentenceToMemory("Rain is wet.");
    EXPECT_EQ(zv::memory().text, "Rain is wet.\r\n\r\nY\r\n\r\nRain is wet.\r\n\r\n");
    // Entries wait for the next load.
    EXPECT_EQ(zv::memory().entries, (Entries{"Rain is wet.", "Y"}));
}

// The plain rule of a store's separators: the line breaks before the first statement (long) or
// after the last (short) give way to the one blank line that ends the stored line or comes before it.
std::string withoutLeadingBreaks(const std::string& text) {
    const std::size_t first = text.find_first_not_of("\r\n");
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string endedByOneBlankLine(const std::string& text) {
    const std::size_t last = text.find_last_not_of("\r\n");
    return last == std::string::npos ? std::string() : text.substr(0, last + 1) + "\r\n\r\n";
}

// The store keeps an index of the memory's lines so that a new line costs no pass over the whole
// memory. Whatever the stores, the memory types and the changes made around the store, the memory
// must read as the plain rule makes it: remove every "CR LF line CR LF", then add the line one
// blank line apart from the rest.
TEST_F(MemoryTest, StoredLinesLeaveTheMemoryAsThePlainRuleDoes) {
    const std::vector<std::string> sentences = {"Rain is wet.", "Cats purr.", "Dogs bark loudly.", "Cats purr",
                                                "Tea is hot.", "Odd\rline.", "Two\r\nlines.", "Ends in CR\r",
                                                "\nStarts in LF"};
    const std::vector<std::string> starts = {
        "", "Rain is wet.", "X\r\n\r\nRain is wet.\r\n\r\nY\r\n\r\n",
        "Cats purr.\r\nCats purr.\r\nCats purr.\r\n", "\r\n\r\nTea is hot.\r\n\r\nTea is hot.\r\n",
        "A\r\rB\n\nC\r", "\nRain is wet.\r\n\r\n\r",
        // Lines apart by one line break join when a copy between them goes.
        "A\r\n\r\nRain is wet.\r\nCats purr.\r\nRain is wet.\r\n\r\nTea is hot.\r\nDogs bark loudly.\r\nB",
        "Cats purr.\r\nTea is hot.\r\n\r\nTea is hot.\r\nRain is wet.\r\n\r\n"};
    uint32_t state = 7;
    auto next = [&](uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    for (const std::string& start : starts) {
        for (int run = 0; run < 6; ++run) {
            zv::resetEngineForTests();
            LoadMemory(start.c_str());
            std::string expected = start;
            std::string type;
            for (int step = 0; step < 120; ++step) {
                const uint32_t what = next(20);
                if (what == 0) {
                    // A change the store does not make itself.
                    expected += "Z\r";
                    zv::memory().text = expected;
                    continue;
                }
                if (what == 1) {
                    type = next(2) ? "long" : "shrt";
                    SetMemoryType(type.c_str());
                    continue;
                }
                if (what == 2) {
                    exportedMemory();
                    expected = zv::memory().text.str();
                    continue;
                }
                const std::string& sentence = sentences[next(static_cast<uint32_t>(sentences.size()))];
                AddSentenceToMemory(sentence.c_str());
                if (type.empty()) continue;
                zv::replaceExact(expected, "\r\n" + sentence + "\r\n", "");
                expected = type == "long" ? sentence + "\r\n\r\n" + withoutLeadingBreaks(expected)
                                          : endedByOneBlankLine(expected) + sentence + "\r\n\r\n";
                ASSERT_EQ(zv::memory().text.str(), expected) << "start " << start.size() << ", step " << step;
            }
        }
    }
}

// A stored line stands alone whatever the memory's first or last bytes are: as the program loads
// a saved memory file (the marker line and its line end cut away, the file's own last line end
// left), and as memory texts from elsewhere end or begin.
TEST_F(MemoryTest, AStoredLineIsOneBlankLineApartWhateverTheMemoryEndsOrBeginsWith) {
    struct Case {
        const char* what;
        std::string memory;
        std::string shortStore;  // the memory after storing "Kettles sing."
        std::string longStore;
    };
    const std::string learnt = "Kettles sing.";
    const Case cases[] = {
        {"a memory file as saved, its marker line gone", "A.\r\n\r\nBliss.\r\n\r\n\r\n",
         "A.\r\n\r\nBliss.\r\n\r\nKettles sing.\r\n\r\n", "Kettles sing.\r\n\r\nA.\r\n\r\nBliss.\r\n\r\n\r\n"},
        {"no final line end", "A.\r\n\r\nBliss.", "A.\r\n\r\nBliss.\r\n\r\nKettles sing.\r\n\r\n",
         "Kettles sing.\r\n\r\nA.\r\n\r\nBliss."},
        {"a single line end", "Bliss.\r\n", "Bliss.\r\n\r\nKettles sing.\r\n\r\n", "Kettles sing.\r\n\r\nBliss.\r\n"},
        {"a lone CR", "Bliss.\r", "Bliss.\r\n\r\nKettles sing.\r\n\r\n", "Kettles sing.\r\n\r\nBliss.\r"},
        {"the engine's own file reader's CR CR", "Bliss.\r\r", "Bliss.\r\n\r\nKettles sing.\r\n\r\n",
         "Kettles sing.\r\n\r\nBliss.\r\r"},
        {"line ends first", "\r\n\nBliss.\r\n\r\n", "\r\n\nBliss.\r\n\r\nKettles sing.\r\n\r\n",
         "Kettles sing.\r\n\r\nBliss.\r\n\r\n"},
        {"nothing but line ends", "\r\n\r\n\r\n", "Kettles sing.\r\n\r\n", "Kettles sing.\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* type : {"shrt", "long"}) {
            zv::resetEngineForTests();
            SetMemoryType(type);
            LoadMemory(c.memory.c_str());
            AddSentenceToMemory(learnt.c_str());
            const std::string& stored = std::string(type) == "shrt" ? c.shortStore : c.longStore;
            EXPECT_EQ(zv::memory().text.str(), stored) << type;
            // The next line goes beside it as usual.
            AddSentenceToMemory("Rain falls.");
            EXPECT_EQ(zv::memory().text.str(),
                      std::string(type) == "shrt" ? stored + "Rain falls.\r\n\r\n" : "Rain falls.\r\n\r\n" + stored)
                << type;
        }
    }
}

// The statements of a load point into the memory text itself; whatever later changes the memory,
// they keep reading what was loaded, and the memory changes as it would on its own copy.
TEST_F(MemoryTest, StatementsKeepTheLoadedTextWhileTheMemoryChanges) {
    struct Change {
        const char* what;
        void (*apply)(std::string& expected);
    };
    const std::vector<Change> changes = {
        {"short store", [](std::string& e) {
             SetMemoryType("shrt");
             AddSentenceToMemory("Snow is cold.");
             zv::replaceExact(e, "\r\nSnow is cold.\r\n", "");
             e += "Snow is cold.\r\n\r\n";
         }},
        {"long store", [](std::string& e) {
             SetMemoryType("long");
             AddSentenceToMemory("Snow is cold.");
             zv::replaceExact(e, "\r\nSnow is cold.\r\n", "");
             e = "Snow is cold.\r\n\r\n" + e;
         }},
        {"store of a line already inside", [](std::string& e) {
             SetMemoryType("shrt");
             AddSentenceToMemory("Cats purr.");
             zv::replaceExact(e, "\r\nCats purr.\r\n", "");
             e += "Cats purr.\r\n\r\n";
         }},
        {"usage counter", [](std::string& e) {
             std::string chosen = "Dogs bark. #[3]#";
             zv::bumpUsageCounter(chosen);
             zv::replaceExact(e, "#[3]#", "#[4]#");
         }},
        {"memory file text", [](std::string& e) {
             zv::memoryFileText();
             zv::replaceExact(e, "\r\r", "\r\n\r\n");
         }},
        {"outside edit", [](std::string& e) {
             zv::memory().text.edit().insert(0, "New. ");
             e = "New. " + e;
         }},
        {"many short stores past the room kept", [](std::string& e) {
             SetMemoryType("shrt");
             for (int i = 0; i < 400; ++i) {
                 const std::string line = "Line number " + std::to_string(i) + " of many.";
                 AddSentenceToMemory(line.c_str());
                 zv::replaceExact(e, "\r\n" + line + "\r\n", "");
                 e += line + "\r\n\r\n";
             }
         }},
    };
    const std::string loaded = "Rain is wet.\r\n\r\nCats purr.\r\n\r\nDogs bark. #[3]#\r\n\r\nOdd\r\rEnd.\r\n\r\n";
    const Entries loadedEntries = {"Rain is wet.", "Cats purr.", "Dogs bark. #[3]#", "Odd", "End."};
    for (const Change& first : changes) {
        for (const Change& second : changes) {
            zv::resetEngineForTests();
            LoadMemory(loaded.c_str());
            const std::shared_ptr<const zv::StatementTexts> texts = zv::memory().entries.texts();
            ASSERT_EQ(texts->text.data(), zv::memory().text.c_str()) << "one copy of the memory";
            std::string expected = loaded;
            first.apply(expected);
            second.apply(expected);
            EXPECT_EQ(zv::memory().text.str(), expected) << first.what << ", then " << second.what;
            EXPECT_EQ(zv::memory().entries, loadedEntries) << first.what << ", then " << second.what;
            EXPECT_EQ(std::string_view(texts->text).substr(0, loaded.size()), loaded);
        }
    }
}

// A memory loaded again fills the buffer the previous load's statements gave back, and reads right.
TEST_F(MemoryTest, ALoadFillsTheBufferThePreviousLoadLeft) {
    std::string first;
    std::string second;
    for (int i = 0; i < 3000; ++i) {
        first += "Cats number " + std::to_string(i) + " purr.\r\n\r\n";
        second += "Dogs number " + std::to_string(i) + " bark.\r\n\r\n";
    }
    LoadMemory(first.c_str());
    const char* firstBuffer = zv::memory().text.c_str();
    LoadMemory(second.c_str());
    EXPECT_NE(zv::memory().text.c_str(), firstBuffer) << "the first load's statements still read it";
    LoadMemory(first.c_str());
    EXPECT_EQ(zv::memory().text.c_str(), firstBuffer);
    EXPECT_EQ(zv::memory().text, first);
    ASSERT_EQ(zv::memory().entries.size(), 3000u);
    EXPECT_EQ(zv::memory().entries[2999], "Cats number 2999 purr.");
    // A much smaller memory does not keep a large one's buffer.
    LoadMemory(second.c_str());
    LoadMemory("Small.\r\n\r\n");
    EXPECT_LT(zv::memory().text.str().capacity(), first.size());
}

// A memory file's statements with a line feed inside stand after the text in a copy; the rest
// point into the memory text, and a load from the host's pump meanwhile leaves the read whole.
TEST_F(MemoryTest, ReadMemoryTextSharesTheTextUnlessAStatementWasJoined) {
    zv::readMemoryText("One.\r\n\r\nTwo.\r\n\r\n" + std::string(zv::kMemoryMarker));
    EXPECT_EQ(zv::memory().entries.texts()->text.data(), zv::memory().text.c_str());
    zv::readMemoryText("One.\r\n\r\nTw\no.\r\n\r\n" + std::string(zv::kMemoryMarker));
    EXPECT_EQ(zv::memory().entries, (Entries{"One.", "Two."}));
    EXPECT_EQ(zv::memory().text, "One.\r\n\r\nTw\no.\r\n");

    // A large text, so that freeing it under the read would hand its pages back to the system; a
    // load now and then from the pump frees it if the read does not hold it.
    ZvHostServices services{};
    services.pump = [](void*) {
        static int pumps = 0;
        if (++pumps % 1000 == 1) LoadMemory("Loaded from the pump.\r\n");
    };
    SetHostServices(&services);
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "Statement number " + std::to_string(i) + ".\r\n\r\n";
    zv::readMemoryText(text + std::string(zv::kMemoryMarker));
    SetHostServices(nullptr);
    ASSERT_EQ(zv::memory().entries.size(), 20000u);
    EXPECT_EQ(zv::memory().entries[19999], "Statement number 19999.");
}

TEST_F(MemoryTest, LearningDecidesByTheSwitchesAndWhatTheLineMentions) {
    struct Case {
        const char* line;
        bool excludeMe;
        bool learnt;
    };
    const std::vector<Case> cases = {
        {"Do you like me?", false, true},
        {"Is it raining?", false, true},   // the capital I counts as speaking of oneself
        {"what time is it?", false, false},
        {"the sky is blue", false, true},
        {"my dog is big", true, false},
        {"the enemy is near", true, false},  // "my" inside a word counts too
        {"the sky is blue", true, true},
        {"", false, false},
    };
    for (const Case& c : cases) {
        zv::resetEngineForTests();
        SetMemoryType("shrt");
        LearningEnable();
        if (c.excludeMe) LearningMeYouExcludeEnable();
        zv::learnInMessage(c.line);
        EXPECT_EQ(!zv::memory().text.empty(), c.learnt) << c.line;
        EXPECT_EQ(!zv::memory().outLog.empty(), c.learnt) << c.line;
    }
}

TEST_F(MemoryTest, LearningIsOffWhenSwitchedOffOrWhenTheTurnWasDecided) {
    SetMemoryType("shrt");
    zv::learnInMessage("the sky is blue");
    EXPECT_EQ(zv::memory().text, "");
    LearningEnable();
    zv::memory().replyDecided = true;
    zv::learnInMessage("the sky is blue");
    EXPECT_EQ(zv::memory().text, "");
    zv::memory().replyDecided = false;
    LearningDisable();
    zv::learnInMessage("the sky is blue");
    EXPECT_EQ(zv::memory().text, "");
}

TEST_F(MemoryTest, LearntLinesAreStoredFromTheCharactersSideAsSentences) {
    SetMemoryType("shrt");
    LearningEnable();
    zv::learnInMessage("the sky is blue");
    zv::learnInMessage("I love you");
    EXPECT_EQ(zv::memory().text, "The sky is blue.\r\n\r\nYou love me.\r\n\r\n");
}

// A pasted page is learnt whole, every word switched, however many words it has (a list of words
// of fixed size kept only the first 99, and the rest of the user's line was in no file).
TEST_F(MemoryTest, ALongLineIsLearntWholeWithEveryWordSwitched) {
    SetMemoryType("shrt");
    LearningEnable();
    for (const int words : {98, 99, 100, 1000}) {
        SCOPED_TRACE(words);
        zv::memory().text = std::string();
        std::string line = "you said";
        std::string stored = "I said";
        for (int i = 0; i < words; ++i) {
            line += " word" + std::to_string(i);
            stored += " word" + std::to_string(i);
        }
        line += " to me";
        stored += " to you.";
        zv::learnInMessage(line);
        EXPECT_EQ(zv::memory().text.str(), stored + "\r\n\r\n");
    }
}

// A line that opens with a capital beyond A to Z keeps it when it is learnt, and one that opens
// with a small letter is raised to its capital, as "the sky" is.
TEST_F(MemoryTest, ALearntLineKeepsTheCapitalItOpensWithInAnyLetterOfTheCodePage) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\xC9mile plays the cello", "\xC9mile plays the cello."},
        {"\xE9mile plays the cello", "\xC9mile plays the cello."},
        {"\xC5ngstr\xF6m is a unit", "\xC5ngstr\xF6m is a unit."},
        {"\x8C" "dipus was a king", "\x8C" "dipus was a king."},
        {"\x8A" "arka sings", "\x8A" "arka sings."},
        {"\x9Fvette dances", "\x9Fvette dances."},
        {"\xDFtra\xDF" "e is a word", "\xDFtra\xDF" "e is a word."},  // sharp s has no capital
        {"\xC9T\xC9 is hot", "\xC9t\xE9 is hot."},  // the first word is lowered, as "NASA" would be
    };
    for (const auto& [line, stored] : cases) {
        zv::resetEngineForTests();
        SetMemoryType("shrt");
        LearningEnable();
        zv::learnInMessage(line);
        EXPECT_EQ(zv::memory().text, stored + "\r\n\r\n") << line;
    }
}

TEST_F(MemoryTest, UsageCounterIsReadFromItsMarks) {
    struct Case {
        const char* statement;
        bool present;
        const char* digits;
        int16_t count;
    };
    const std::vector<Case> cases = {
        {"rain. #[3]#", true, "3", 3},
        {"rain. #[32767]#", true, "32767", 32767},
        {"rain. #[-32768]#", true, "-32768", -32768},
        {"rain. #[70000]#", true, "70000", 4464},
        {"rain. #[x]#", true, "x", 0},
        {"rain. #[7", true, "", 0},
        {"#[3]# rain.", false, "", 0},
        {"rain.", false, "", 0},
    };
    for (const Case& c : cases) {
        const auto counter = zv::readUsageCounter(c.statement);
        ASSERT_EQ(counter.has_value(), c.present) << c.statement;
        if (!counter) continue;
        EXPECT_EQ(counter->digits, c.digits) << c.statement;
        EXPECT_EQ(counter->count, c.count) << c.statement;
    }
}

TEST_F(MemoryTest, BumpRaisesTheCounterInTheMemoryAndStripsTheReply) {
    struct Case {
        std::string memory;
        std::string chosen;
        std::string memoryAfter;
        std::string chosenAfter;
    };
    const std::vector<Case> cases = {
        {"X\r\n\r\nRain is wet. #[9]#\r\n\r\n", "Rain is wet. #[9]#", "X\r\n\r\nRain is wet. #[10]#\r\n\r\n",
         "Rain is wet."},
        {"X\r\n\r\nRain. #[32767]#\r\n\r\n", "Rain. #[32767]#", "X\r\n\r\nRain. #[-32768]#\r\n\r\n", "Rain."},
        {"X\r\n\r\nRain. #[-32768]#\r\n\r\n", "Rain. #[-32768]#", "X\r\n\r\nRain. #[-32767]#\r\n\r\n", "Rain."},
        // The first statement of the memory has no line end before it and keeps its count.
        {"Rain. #[4]#\r\n\r\nX\r\n\r\n", "Rain. #[4]#", "Rain. #[4]#\r\n\r\nX\r\n\r\n", "Rain."},
        // No counter: nothing changes.
        {"X\r\n\r\nRain.\r\n\r\n", "Rain.", "X\r\n\r\nRain.\r\n\r\n", "Rain."},
    };
    for (const Case& c : cases) {
        LoadMemory(c.memory.c_str());
        std::string chosen = c.chosen;
        zv::bumpUsageCounter(chosen);
        EXPECT_EQ(zv::memory().text, c.memoryAfter) << c.chosen;
        EXPECT_EQ(chosen, c.chosenAfter);
    }
}

TEST_F(MemoryTest, MemoryPositionIsTheCursorTruncated) {
    EXPECT_EQ(GetMemoryPosition(), 0);
    zv::memory().cursor = 41.9;
    EXPECT_EQ(GetMemoryPosition(), 41);
    zv::memory().cursor = 1e12;
    EXPECT_EQ(GetMemoryPosition(), INT32_MAX);
}

TEST_F(MemoryTest, SwitchesStoreTheirFlags) {
    LearningEnable();
    LearningMeYouExcludeEnable();
    EXPECT_TRUE(zv::memory().learningOn);
    EXPECT_TRUE(zv::memory().learningMeYouExclude);
    LearningDisable();
    LearningMeYouExcludeDisable();
    EXPECT_FALSE(zv::memory().learningOn);
    EXPECT_FALSE(zv::memory().learningMeYouExclude);
}

}  // namespace
