/*
 * Checks how the engine reads a personality (statement memory, related words, word weights) and
 * the settings, dictionary and trivial word files, and how a save writes the personality back. The
 * fixture gives a test a reset engine, a temporary folder and a message log that serves as context
 * of the host's message box, so engine reports land in messages_. Tests write input with file(),
 * call the exported functions, then compare engine state and exported copies with exact bytes.
 * Personality loads append to the word texts already held, so repeated loads need a reset in
 * between to stay comparable.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core.h"
#include "engine_values.h"
#include "memory.h"
#include "person_switch.h"
#include "personality_files.h"
#include "related_words.h"
#include "../common/ends_within.h"
#include "zv/files.h"
#include "zvcore.h"

namespace {

namespace fs = std::filesystem;

const std::string kDispatchMarker = "$MEMORY DISPATCH VERSION 3.07";
// A save writes the memory text and then exactly these bytes. The two line ends in front belong to
// the trailer, so a text ending in "Tea." is still parted from the marker by a blank line.
const std::string kDispatchTrailer = "\r\n\r\n" + kDispatchMarker + "\r\n\r\n\r\n";

// The two vectors grow together, one entry in each per message box, so the same index names the
// same message.
struct StyledMessageLog {
    std::vector<std::string> texts;
    std::vector<uint32_t> styles;
};

class PersonalityFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        zv::resetEngineForTests();
        recordMessages();
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/zv-personality-XXXXXX";
        folder_ = mkdtemp(pattern);
    }
    // The callback captures nothing, since it has to convert to a plain function pointer; the log
    // reaches it through the context pointer instead. A test that resets the engine midway has to
    // call this again, or later messages no longer arrive in the log.
    void recordMessages() {
        ZvHostServices services{};
        services.context = &messages_;
        services.messageBox = [](void* ctx, const char* text, const char*, uint32_t style) {
            static_cast<StyledMessageLog*>(ctx)->texts.emplace_back(text);
            static_cast<StyledMessageLog*>(ctx)->styles.push_back(style);
        };
        SetHostServices(&services);
    }
    void TearDown() override {
        // The host goes first because its context points at messages_, which dies with the
        // fixture.
        SetHostServices(nullptr);
        fs::remove_all(folder_);
    }

    // Uses EXPECT rather than ASSERT because a fatal assertion can only stand in a function
    // returning void. The path comes back even when the write failed.
    std::string file(const std::string& name, const std::string& content) const {
        const std::string path = folder_ + "/" + name;
        EXPECT_TRUE(zv::writeFileAtomic(path, content));
        return path;
    }
    std::string pathOf(const std::string& name) const { return folder_ + "/" + name; }
    static std::string read(const std::string& path) {
        std::string content;
        EXPECT_TRUE(zv::readWholeFile(path, content)) << path;
        return content;
    }
    static std::string dt2() {
        // One byte is added for the terminator, and the filler is not zero on purpose: if the copy
        // came without its terminator, filler bytes would follow the text and the comparison would
        // fail. Reading back through c_str() also exposes a zero byte inside the text, as the
        // result is then shorter than the length.
        std::string buffer(static_cast<std::size_t>(GetDT2Length()) + 1, '\x7f');
        GetDT2String(buffer.data());
        return buffer.c_str();
    }
    static std::string dt3() {
        std::string buffer(static_cast<std::size_t>(GetDT3Length()) + 1, '\x7f');
        GetDT3String(buffer.data());
        return buffer.c_str();
    }

    StyledMessageLog messages_;
    std::string folder_;
};

// A run of blank lines shrinks to one, also at the end of the text, while a single line end stays
// single: three line ends between a and b become two. A space before the line end goes as well, so
// "a " turns into "a".
TEST_F(PersonalityFilesTest, RelatedWordsKeepOneBlankLineBetweenRecords) {
    struct Case {
        std::string in;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"cat\r\ndog\r\n\r\n\r\n\r\n\r\n\r\nsun\r\nmoon", "cat\r\ndog\r\n\r\nsun\r\nmoon"},
        {"a\r\n\r\n\r\nb", "a\r\n\r\nb"},
        {"a \r\n\r\nb", "a\r\n\r\nb"},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"A\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n", "A\r\n\r\n"},
    };
    for (const Case& c : cases) {
        // Cases can follow each other without a reset because LoadDT2 replaces the held text; only
        // loading a personality appends to it.
        LoadDT2(c.in.c_str());
        EXPECT_EQ(dt2(), c.out);
        EXPECT_EQ(GetDT2Length(), static_cast<int32_t>(c.out.size()));
    }
}

// A line ends at the line feed, and one carriage return in front of it goes too: "B\r\r\n" gives
// "B\r". A carriage return on its own parts nothing. A line end at the end of the file opens no
// further line, yet an empty file still counts as one empty line.
TEST_F(PersonalityFilesTest, FileLinesDropTheirLineEnds) {
    struct Case {
        std::string content;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"A\r\nB\r\n", {"A", "B"}},
        {"A\r\nB", {"A", "B"}},
        {"A\nB\r\r\n", {"A", "B\r"}},
        {"lone\rcr", {"lone\rcr"}},
        {"", {""}},
        {"\r\n\r\n", {"", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(zv::readFileLines(file("lines.txt", c.content)), c.lines);
    // No lines at all is how an unreadable path differs from an empty file, which gives one empty
    // line. A folder counts as unreadable too.
    EXPECT_TRUE(zv::readFileLines(pathOf("missing.txt")).empty());
    EXPECT_TRUE(zv::readFileLines(folder_).empty());
}

TEST_F(PersonalityFilesTest, LoadingAPersonalityTakesMemoryAndAppendsTheWordTexts) {
    LoadDT2("old\r\n");
    const std::string mem = file("p.mem", "Kisses are sweet. #[2]#\r\n\r\nYou love me.\r\n\r\n" + kDispatchTrailer);
    const std::string rel = file("p.dt2", "cat\r\nanimal\r\n\r\n\r\n\r\ndog\r\n");
    const std::string wei = file("p.dt3", "sun 4 moon\r\n");
    LoadZuvaPersonality(mem.c_str(), rel.c_str(), wei.c_str());
    EXPECT_TRUE(messages_.texts.empty());
    // The blank line behind the last statement is held as two bare carriage returns, while the
    // separators between statements keep their line feeds. Code that compares or saves the text
    // has to expect this ending.
    EXPECT_EQ(zv::memory().text, "Kisses are sweet. #[2]#\r\n\r\nYou love me.\r\r");
    EXPECT_EQ(zv::memory().entries, (std::vector<std::string>{"Kisses are sweet. #[2]#", "You love me."}));
    // "old" was there before the load and stays in front. The three blank lines behind "animal"
    // have shrunk to one.
    EXPECT_EQ(dt2(), "old\r\ncat\r\nanimal\r\n\r\ndog\r\n");
    EXPECT_EQ(dt3(), "sun 4 moon\r\n");
    EXPECT_TRUE(zv::dataTexts().wordWeights.empty()) << "the scan's table comes from LoadDT3 only";
    // The separator after the last statement comes back as a blank line.
    std::string buffer(static_cast<std::size_t>(GetMemoryLength()) + 1, '\0');
    // The export is not a plain copy of the held text: its closing "\r\r" comes out as "\r\n\r\n",
    // and the trailer is added behind it. GetMemoryLength has to count both, since the buffer is
    // sized from it.
    GetMemoryString(buffer.data());
    EXPECT_EQ(buffer.c_str(), "Kisses are sweet. #[2]#\r\n\r\nYou love me.\r\n\r\n" + kDispatchTrailer);
}

// A save killed before its renames leaves temporary files beside the personality; the engine's next
// load of it removes them (its saves do so through every atomic write).
TEST_F(PersonalityFilesTest, LoadingAPersonalityRemovesWhatAKilledSaveLeft) {
    const std::string mem = file("p.mem", "Cats purr.\r\n\r\n" + kDispatchTrailer);
    const std::string rel = file("p.dt2", "cat\r\n");
    const std::string wei = file("p.dt3", "sun 4 moon\r\n");
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // A leftover is named after its target: a dot, the final name, ".tmp" and six more characters.
    // One is made for each of the three files, so cleaning up beside the memory file alone would
    // fail the test.
    for (const char* name : {".p.mem.tmpA1b2C3", ".p.dt2.tmpA1b2C3", ".p.dt3.tmpA1b2C3"}) {
        file(name, "half");
        // The time has to be set after the write, because writing stamps the file with the current
        // time.
        fs::last_write_time(pathOf(name), hourAgo);
    }
    LoadZuvaPersonality(mem.c_str(), rel.c_str(), wei.c_str());
    // A directory is listed in no particular order, so the names go into a set before they are
    // compared.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"p.mem", "p.dt2", "p.dt3"}));
    EXPECT_EQ(zv::memory().entries, (std::vector<std::string>{"Cats purr."}));
}

// Without the marker the file's text is not taken and the earlier memory remains. After the load
// its extra blank lines and the space behind "Two." are gone, and the last line end has become
// "\r\r". The word files are still read.
TEST_F(PersonalityFilesTest, MemoryWithoutMarkerStaysButIsStillTidied) {
    LoadMemory("One.\r\n\r\n\r\n\r\nTwo. \r\n\r\nThree.\r\n");
    const std::string mem = file("p.mem", "Not a memory file\r\n");
    const std::string rel = file("p.dt2", "a\r\n\r\n\r\nb\r\n");
    const std::string wei = file("p.dt3", "w\r\n");
    LoadZuvaPersonality(mem.c_str(), rel.c_str(), wei.c_str());
    EXPECT_EQ(zv::memory().text, "One.\r\n\r\nTwo.\r\n\r\nThree.\r\r");
    EXPECT_EQ(dt2(), "a\r\n\r\nb\r\n");
    EXPECT_EQ(dt3(), "w\r\n");
}

// The file has no marker and the engine was just reset, so the memory stays empty. In that case
// the two blank lines between a and b survive, unlike in the test above, though the unfinished
// last line still gets its line end.
TEST_F(PersonalityFilesTest, EmptyMemoryLeavesTheRelatedWordsUncollapsed) {
    const std::string mem = file("p.mem", "garbage");
    const std::string rel = file("p.dt2", "a\r\n\r\n\r\nb");
    LoadZuvaPersonality(mem.c_str(), rel.c_str(), pathOf("missing.dt3").c_str());
    EXPECT_EQ(dt2(), "a\r\n\r\n\r\nb\r\n");
    EXPECT_EQ(dt3(), "");
    EXPECT_TRUE(messages_.texts.empty()) << "a missing file reads as empty, without a message";
}

// The paths are checked in the order memory, related words, weights, with work done in between. An
// empty memory or related words path changes nothing. A bad weights path is noticed only after the
// related words were appended, but before the memory is replaced, so that load is left half done.
TEST_F(PersonalityFilesTest, EmptyPathsAreReportedAndStopTheLoad) {
    LoadMemory("Old memory.\r\n\r\n");
    LoadDT2("old\r\n");
    const std::string mem = file("p.mem", "New.\r\n\r\n" + kDispatchTrailer);
    const std::string rel = file("p.dt2", "rel\r\n");
    const std::string wei = file("p.dt3", "wei\r\n");

    LoadZuvaPersonality("", rel.c_str(), wei.c_str());
    LoadZuvaPersonality(mem.c_str(), "", wei.c_str());
    EXPECT_EQ(zv::memory().text, "Old memory.\r\n\r\n");
    EXPECT_EQ(dt2(), "old\r\n");
    EXPECT_EQ(dt3(), "");

    // A null path counts as an empty one and gives the same kind of message.
    LoadZuvaPersonality(mem.c_str(), rel.c_str(), nullptr);
    EXPECT_EQ(zv::memory().text, "Old memory.\r\n\r\n") << "the memory is not taken over";
    EXPECT_EQ(dt2(), "old\r\nrel\r\n") << "the related words already read stay";
    EXPECT_EQ(messages_.texts, (std::vector<std::string>{"Personality file does not exist", "DT2 file does not exist",
                                                          "DT3 file does not exist"}));
    // Masking first lets the style carry other bits, such as a choice of buttons, beside the error
    // icon.
    for (uint32_t style : messages_.styles) EXPECT_EQ(style & ZV_MB_ICONERROR, ZV_MB_ICONERROR);
}

// The saved memory ends in "\r\r" followed by the trailer, which differs from the file first
// loaded. Loading it must give the same held text again, or the ending would grow or shrink with
// every save.
TEST_F(PersonalityFilesTest, SavedPersonalityLoadsBackUnchanged) {
    const std::string mem = file("p.mem", "Rain is wet.\r\n\r\nI like tea. #[3]#\r\n\r\n" + kDispatchTrailer);
    const std::string rel = file("p.dt2", "rain\r\nwater\r\n\r\ntea\r\ndrink\r\n");
    const std::string wei = file("p.dt3", "rain 5 water\r\ntea 2 drink\r\n");
    LoadZuvaPersonality(mem.c_str(), rel.c_str(), wei.c_str());
    const std::string memoryText = zv::memory().text;
    const std::string related = dt2();
    const std::string weights = dt3();

    const std::string mem2 = pathOf("q.mem"), rel2 = pathOf("q.dt2"), wei2 = pathOf("q.dt3");
    SaveZuvaPersonality(mem2.c_str(), rel2.c_str(), wei2.c_str());
    EXPECT_EQ(read(mem2), memoryText + kDispatchTrailer);
    EXPECT_EQ(read(rel2), related);
    EXPECT_EQ(read(wei2), weights);

    for (int round = 0; round < 3; ++round) {
        // Without the reset the second load would append the word texts to those already held, and
        // the weights would come out doubled.
        zv::resetEngineForTests();
        LoadZuvaPersonality(mem2.c_str(), rel2.c_str(), wei2.c_str());
        EXPECT_EQ(zv::memory().text, memoryText);
        EXPECT_EQ(dt2(), related);
        EXPECT_EQ(dt3(), weights) << "round " << round;
        SaveZuvaPersonality(mem2.c_str(), rel2.c_str(), wei2.c_str());
    }
    EXPECT_EQ(read(wei2), "rain 5 water\r\ntea 2 drink\r\n");
}

// The memory is written byte for byte, bare carriage returns included. The old file is longer than
// the new text, so remains of it would show up behind the trailer.
TEST_F(PersonalityFilesTest, SavingWritesTheMemoryAsItStandsAndReportsFailures) {
    LoadMemory("A\r\rB");
    const std::string mem = file("p.mem", "old content that is longer than the new one");
    SaveZuvaPersonality(mem.c_str(), pathOf("p.dt2").c_str(), pathOf("p.dt3").c_str());
    EXPECT_EQ(read(mem), "A\r\rB" + kDispatchTrailer);
    EXPECT_EQ(read(pathOf("p.dt2")), "");
    // Three entries are the three saved files, so no temporary file is left; texts that are empty
    // still get a file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 3);
    EXPECT_TRUE(messages_.texts.empty());

    // The folder "no" does not exist and the second path is empty, which makes two messages. The
    // first failure therefore does not stop the save from going on to the next file.
    SaveZuvaPersonality(pathOf("no/p.mem").c_str(), "", pathOf("p.dt3").c_str());
    EXPECT_EQ(messages_.texts.size(), 2u);
    EXPECT_EQ(read(mem), "A\r\rB" + kDispatchTrailer);
}

// A zero byte would end the copied text early while the length still counted past it.
TEST_F(PersonalityFilesTest, ZeroBytesInFilesLeaveLengthsAndCopiesAgreeing) {
    // Built by count, because a string made from the literal "\0" would end at once and be empty.
    const std::string zero(1, '\0');
    const std::string mem = file("z.mem", "Rain" + zero + " is wet.\r\n\r\n" + zero + "Tea.\r\n\r\n" + kDispatchTrailer);
    const std::string rel = file("z.dt2", "rain" + zero + "\r\nwater\r\n" + zero);
    const std::string wei = file("z.dt3", zero + "sun 4 moon\r\n");
    LoadZuvaPersonality(mem.c_str(), rel.c_str(), wei.c_str());
    std::string memoryCopy(static_cast<std::size_t>(GetMemoryLength()) + 1, '\x7f');
    GetMemoryString(memoryCopy.data());
    struct Case {
        int32_t length;
        std::string copied;
        std::string expected;
    };
    // Zero bytes are left out while the text around them stays, so "Rain", zero, " is wet."
    // becomes "Rain is wet.". The second check then holds the reported length against the copy as
    // a C caller sees it.
    const Case cases[] = {
        {GetMemoryLength(), memoryCopy.c_str(), "Rain is wet.\r\n\r\nTea.\r\n\r\n" + kDispatchTrailer},
        {GetDT2Length(), dt2(), "rain\r\nwater\r\n"},
        {GetDT3Length(), dt3(), "sun 4 moon\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.copied, c.expected);
        EXPECT_EQ(static_cast<std::size_t>(c.length), c.copied.size()) << c.expected;
    }
}

TEST_F(PersonalityFilesTest, LoadFilesReadsSettingsDictionaryAndTrivialLists) {
    const std::string settings = file("Settings.dat", "Love=4\r\nMemoryPriority=long\r\nQuestFreq=40");
    // The byte D7 parts a word from its codes: "cat", D7, "N" is later found as the code "N" of
    // "cat".
    const std::string dictionary = file("words.txt", "run\xD7Vti\r\ncat\xD7N\r\n");
    const std::string t1 = file("t1.dat", "the\r\na\r\n");
    const std::string t2 = file("t2.dat", "is\r\n");
    const std::string t3 = file("t3.dat", "very");
    // Set before the load to show that a trivial file is appended to its list: "and" stays in
    // front of "the" and "a".
    SetTrivs1("and\r\n");
    LoadFiles(settings.c_str(), dictionary.c_str(), t1.c_str(), t2.c_str(), t3.c_str());
    EXPECT_TRUE(messages_.texts.empty());
    EXPECT_EQ(zv::engineValues().love, 4);
    EXPECT_EQ(zv::engineValues().questionFrequencyValue, 40) << "the last line gets its line end";
    EXPECT_EQ(zv::memory().type, "Long");
    EXPECT_EQ(zv::trivialWords(1), "and\r\nthe\r\na\r\n");
    EXPECT_EQ(zv::trivialWords(2), "is\r\n");
    EXPECT_EQ(zv::trivialWords(3), "very\r\n");
    EXPECT_EQ(zv::dictionaryCodes("cat"), "N") << "a dictionary read from a file can be looked up";
}

// The files the engine reads by path itself: a named pipe or a device in a file's place is read
// as no file, at once, never waited on (a pipe holds its reader until a writer comes, a device may
// never end); every other file is still read.
TEST_F(PersonalityFilesTest, APipeOrADeviceInAFilesPlaceNeverHoldsTheEngine) {
    const std::string settings = file("Settings.dat", "Love=4\r\n");
    const std::string dictionary = file("words.txt", "cat\xD7N\r\n");
    const std::string trivial = file("t1.dat", "the\r\n");
    const std::string memory = file("Zuva.mem", "Sun.\r\n\r\n" + kDispatchMarker + "\r\n");
    const std::string related = file("Zuva.dt2", "{sun|moon}\r\n");
    const std::string weights = file("Zuva.dt3", "sun-moon 2\r\n");
    // Nobody opens this pipe for writing, so a plain blocking open for reading would never return.
    ASSERT_EQ(::mkfifo(pathOf("pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", pathOf("device"));
    for (const std::string& stranger : {pathOf("pipe"), pathOf("device")}) {
        // Places 0 to 4 are the arguments of LoadFiles and 5 to 7 those of LoadZuvaPersonality, so
        // both strangers stand in for each file once while the other seven paths stay good.
        for (int place = 0; place < 8; ++place) {
            SCOPED_TRACE(stranger + " in place " + std::to_string(place));
            std::vector<std::string> paths = {settings, dictionary, trivial, trivial, trivial, memory, related, weights};
            paths[static_cast<std::size_t>(place)] = stranger;
            // Lives until the end of the loop body and so covers both loads of this round.
            zvtest::MustEndWithin watch(std::chrono::seconds(60), "reading " + stranger);
            zv::resetEngineForTests();
            recordMessages();
            LoadFiles(paths[0].c_str(), paths[1].c_str(), paths[2].c_str(), paths[3].c_str(), paths[4].c_str());
            LoadZuvaPersonality(paths[5].c_str(), paths[6].c_str(), paths[7].c_str());
            // Only the replaced file may be missing. Love stays 0 when the settings are the
            // stranger and is 4 otherwise; the memory starts with "Sun." unless its own file was
            // replaced.
            EXPECT_EQ(zv::engineValues().love, place == 0 ? 0 : 4);
            EXPECT_EQ(zv::memory().text.str().find("Sun."), place == 5 ? std::string::npos : 0u);
        }
    }
}

// Each path is checked just before its turn, but the settings take effect only once the dictionary
// path has passed too: an empty dictionary path leaves love at 0, an empty first list leaves it at
// 4. The first list is already stored when the second path turns out empty.
TEST_F(PersonalityFilesTest, LoadFilesStopsAtTheFirstEmptyPath) {
    const std::string settings = file("Settings.dat", "Love=4\r\n");
    const std::string dictionary = file("words.txt", "cat\xD7N\r\n");
    const std::string t1 = file("t1.dat", "the\r\n");
    struct Case {
        std::vector<std::string> paths;
        const char* message;
        int16_t love;
        const char* trivial1;
    };
    const std::vector<Case> cases = {
        {{"", dictionary, t1, t1, t1}, "Settings file does not exist", 0, ""},
        {{settings, "", t1, t1, t1}, "Moby file does not exist", 0, ""},
        {{settings, dictionary, "", t1, t1}, "Triv1 file does not exist", 4, ""},
        {{settings, dictionary, t1, "", t1}, "Triv2 file does not exist", 4, "the\r\n"},
        {{settings, dictionary, t1, t1, ""}, "Triv3 file does not exist", 4, "the\r\n"},
    };
    for (const Case& c : cases) {
        zv::resetEngineForTests();  // also forgets the host
        recordMessages();
        // The log belongs to the fixture, so the engine reset does not empty it and messages of
        // the previous case would still be there.
        messages_.texts.clear();
        LoadFiles(c.paths[0].c_str(), c.paths[1].c_str(), c.paths[2].c_str(), c.paths[3].c_str(),
                  c.paths[4].c_str());
        EXPECT_EQ(messages_.texts, std::vector<std::string>{c.message});
        EXPECT_EQ(zv::engineValues().love, c.love) << c.message;
        EXPECT_EQ(zv::trivialWords(1), c.trivial1) << c.message;
    }
}

// A setter overwrites its own list, even with an empty text, and leaves the other two alone. List
// numbers outside 1 to 3 read as empty. LoadTrivials stores nothing here: number 1 brings up the
// message "!", while 2 and 3 pass in silence.
TEST_F(PersonalityFilesTest, TrivialListsAreReplacedBySettersAndLoadTrivialsOnlyComplains) {
    SetTrivs1("the\r\n");
    SetTrivs2("is\r\n");
    SetTrivs3("very\r\n");
    SetTrivs1("");
    EXPECT_EQ(zv::trivialWords(1), "");
    EXPECT_EQ(zv::trivialWords(2), "is\r\n");
    EXPECT_EQ(zv::trivialWords(3), "very\r\n");
    EXPECT_EQ(zv::trivialWords(0), "");
    EXPECT_EQ(zv::trivialWords(4), "");
    LoadTrivials("a\r\n", 2);
    LoadTrivials("a\r\n", 3);
    EXPECT_TRUE(messages_.texts.empty());
    LoadTrivials("a\r\n", 1);
    EXPECT_EQ(messages_.texts, std::vector<std::string>{"!"});
    EXPECT_EQ(zv::trivialWords(1), "");
    EXPECT_EQ(zv::trivialWords(2), "is\r\n");
}

// LoadDT3 fills the table in dataTexts(), whereas the length and copy exports read the weights
// that came with a personality. The two must not be mixed up despite the shared name.
TEST_F(PersonalityFilesTest, WordWeightsGivenByTheProgramStayApartFromThePersonalitys) {
    LoadDT3("given\r\n");
    EXPECT_EQ(zv::dataTexts().wordWeights, "given\r\n");
    EXPECT_EQ(GetDT3Length(), 0);
    EXPECT_EQ(dt3(), "");
}

// A line ends at a carriage return and the character behind it is skipped whatever it is, so the X
// in "a\rXb\r" is lost. Text after the last carriage return is dropped, but a text with none at
// all still writes one empty slot. Slots beyond the count keep their "-", and lines beyond the
// fourth are ignored.
TEST_F(PersonalityFilesTest, LineListSplitsAtCarriageReturns) {
    struct Case {
        std::string text;
        std::vector<std::string> slots;
        std::size_t written;
    };
    const std::vector<Case> cases = {
        {"one\r\ntwo\r\nthree\r\n", {"one", "two", "three", "-"}, 3},
        {"one\r\ntwo\r\ntail", {"one", "two", "-", "-"}, 2},
        {"no line end", {"", "-", "-", "-"}, 1},
        {"a\rXb\r", {"a", "b", "-", "-"}, 2},
        {"a\r\n\r\nb\r\n", {"a", "", "b", "-"}, 3},
        {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n", {"1", "2", "3", "4"}, 4},
        {"a\r", {"a", "-", "-", "-"}, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> slots(4, "-");
        EXPECT_EQ(zv::splitLineList(c.text, slots), c.written);
        EXPECT_EQ(slots, c.slots);
    }
    // The vector's size is the limit and it is not grown, so an empty one takes nothing.
    std::vector<std::string> none;
    EXPECT_EQ(zv::splitLineList("a\r\nb\r\n", none), 0u);
}

}  // namespace
