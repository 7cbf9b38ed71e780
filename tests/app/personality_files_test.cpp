// Moving a personality between its files, the program's copies and the reply engine: what the
// engine receives at a load, what the files hold after a save, and that a memory that is only
// loaded and saved again keeps its bytes.
#include <sys/stat.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <filesystem>
#include <string>
#include <vector>

#include "options/options_window.h"
#include "personality/personality_chooser.h"
#include "personality/personality_files.h"
#include "platform/engine.h"
#include "support/permission_override.h"
#include "windows_fixture.h"

namespace {

using zvtest::presenter;

const std::string kMarker = "$MEMORY DISPATCH VERSION 3.07";

class PersonalityFiles : public zvtest::WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        auto& v = zv::programState();
        v.personalityName = "Ada";
        v.engineInUse = true;
    }
    // Loads the personality from the memory text as the start-up loader does: the copy first.
    void loadFrom(std::string memoryText) {
        zv::personalityTexts().memoryText = memoryText;
        zv::loadPersonality(memoryText);
    }
    // The memory file's statements: its non-empty lines without the end marker, in order.
    static std::vector<std::string> statements(const std::string& memoryFile) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start <= memoryFile.size()) {
            std::size_t end = memoryFile.find_first_of("\r\n", start);
            if (end == std::string::npos) end = memoryFile.size();
            std::string line = memoryFile.substr(start, end - start);
            if (!line.empty() && line != kMarker) lines.push_back(line);
            start = end + 1;
        }
        return lines;
    }
    bool reportedBy(const std::string& procedure) const {
        return shownText("Location: QUELLISA.PersonalityFiles." + procedure + "\r\n");
    }
    int reportsBy(const std::string& procedure) const {
        int reports = 0;
        for (const auto& shown : presenter().shown)
            reports += shown.text.find("Location: QUELLISA.PersonalityFiles." + procedure + "\r\n") != std::string::npos;
        return reports;
    }
};

TEST_F(PersonalityFiles, TheEngineGetsTheMemoryWithoutLoneCountsOfOneRunsOfLineEndsOrTheMarker) {
    write("Personalities/Ada.dt2", "%sun{|moon|\r\n");
    struct Case {
        const char* name;
        std::string file;
        std::string handed;
    };
    const std::string crLf = "\r\n";
    auto ends = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += crLf;
        return s;
    };
    const Case cases[] = {
        {"a count of one alone on its line goes, one ending a statement stays",
         "Cats nap.\r\n #[1]#\r\nDogs run. #[1]#\r\nBirds #[12]#\r\n",
         "Cats nap.\r\n\r\nDogs run. #[1]#\r\nBirds #[12]#\r\n"},
        {"each three line ends become one, never looking back", "a" + ends(6) + "b" + ends(4) + "c" + ends(5) + "d",
         "a" + ends(2) + "b" + ends(2) + "c" + ends(3) + "d"},
        {"the marker line goes with its own line end", "A.\r\n\r\nB.\r\n\r\n" + kMarker + "\r\n\r\n",
         "A.\r\n\r\nB.\r\n\r\n\r\n"},
        {"a file in the engine's own form", "A.\r\n\r\nB.\r\n\r\n\r\n\r\n" + kMarker + "\r\n\r\n\r\n",
         "A.\r\n\r\nB.\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.calls.clear();
        std::string text = c.file;
        zv::loadPersonality(text);
        EXPECT_EQ(engine.argsOf("LoadMemory"), "\"" + c.handed + "\"");
        EXPECT_EQ(text, c.handed);  // the caller's text is what the engine got
        EXPECT_EQ(engine.argsOf("LoadDT2"), "\"%sun{|moon|\r\n\"");
    }
    EXPECT_TRUE(presenter().shown.empty());
}

TEST_F(PersonalityFiles, TheBotLevelCountsThousandsOfTheTidiedText) {
    write("Personalities/Ada.dt2", "");
    optionsWindow();  // loaded before any personality, as at start
    struct Case {
        std::string text;
        const char* level;
    };
    const Case cases[] = {{std::string(1999, 'x'), "1"},
                          {std::string(999, 'x'), "0"},
                          {std::string(2000, 'x'), "2"},
                          // 1,002 characters as read, 994 once six line ends became two
                          {std::string(990, 'x') + "\r\n\r\n\r\n\r\n\r\n\r\n", "0"}};
    for (const Case& c : cases) {
        loadFrom(c.text);
        EXPECT_EQ(optionsWindow().memorySizeLabel->text().toStdString(), c.level) << c.text.size();
    }
}

TEST_F(PersonalityFiles, ALoadMakesNoWindowAndAnOptionsWindowAlreadyThereShowsTheNewSize) {
    write("Personalities/Ada.dt2", "");
    loadFrom(std::string(3500, 'x'));
    EXPECT_TRUE(zv::loadedForms().empty());
    OptionsWindow& options = optionsWindow();
    for (const auto& [length, level] : {std::pair{5200, "5"}, std::pair{800, "0"}}) {
        loadFrom(std::string(length, 'x'));
        EXPECT_EQ(options.memorySizeLabel->text().toStdString(), level) << length;
    }
}

TEST_F(PersonalityFiles, MissingRelatedWordsAreReportedAndThePreviousOnesStayInUse) {
    auto& v = zv::programState();
    auto& texts = zv::personalityTexts();
    texts.relatedWordsText = "%tea{|cup|\r\n";
    for (const char* name : {"Ada", "Nobody", "..\\Ada"}) {
        SCOPED_TRACE(name);
        v.personalityName = name;
        presenter().shown.clear();
        engine.calls.clear();
        loadFrom("Hello.\r\n");
        EXPECT_TRUE(presenter().showed("Personaltie's DT2 File is missing!"));
        EXPECT_EQ(texts.relatedWordsText, "%tea{|cup|\r\n");
        EXPECT_EQ(engine.argsOf("LoadDT2"), "\"%tea{|cup|\r\n\"");
        EXPECT_EQ(engine.argsOf("LoadMemory"), "\"Hello.\r\n\"");  // the load goes on
    }
    // The next save writes them under the name now in use.
    v.personalityName = "Bea";
    engine.outputs["GetDT2String"] = texts.relatedWordsText;
    zv::savePersonality();
    EXPECT_EQ(read("Personalities/Bea.dt2"), "%tea{|cup|\r\n\r\n");
}

// Anything but a file in the place of a personality's related words, word weights or note (a
// folder, a link to nothing, a named pipe) is no missing file: it is told as a file that cannot be
// read, with what it is, and kept.
TEST_F(PersonalityFiles, WhatIsNoFileInAPersonalityFilesPlaceIsToldAndKept) {
    namespace fs = std::filesystem;
    auto& v = zv::programState();
    v.personalityName = "Ada";
    personalityChooser();  // the note's box, made before the loads (making it loads the note too)
    const struct {
        const char* file;
        const char* told;
    } files[] = {{"Ada.dt2", "The related words of Ada could not be read ("},
                 {"Ada.dt3", "The word weights of Ada could not be read ("},
                 {"Ada.not", "The note of Ada could not be read ("}};
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* why;
    } kinds[] = {
        {"a folder", [](const fs::path& f) { fs::create_directories(f); }, "Is a directory"},
        {"a link to nothing", [](const fs::path& f) { fs::create_symlink(f.parent_path() / "gone", f); }, "which is not there"},
        {"a named pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "Is a named pipe"},
    };
    for (const auto& file : files) {
        for (const auto& kind : kinds) {
            SCOPED_TRACE(std::string(file.file) + ", " + kind.name);
            const fs::path place = dataRoot / "Personalities" / file.file;
            write("Personalities/Ada.dt2", "%sun{|moon|\r\n");
            fs::remove_all(place);
            kind.make(place);
            presenter().shown.clear();
            loadFrom("Hello.\r\n");
            zv::loadPersonalityNote("Ada");
            EXPECT_FALSE(presenter().showed("Personaltie's DT2 File is missing!"));
            int told = 0;
            for (const auto& shown : presenter().shown) {
                if (shown.text.find(file.file) == std::string::npos) continue;
                ++told;
                EXPECT_EQ(shown.text.rfind(file.told + place.string() + ": ", 0), 0u) << shown.text;
                EXPECT_NE(shown.text.find(kind.why), std::string::npos) << shown.text;
            }
            EXPECT_EQ(told, 1);
            EXPECT_TRUE(fs::exists(fs::symlink_status(place)));
            fs::remove_all(place);
        }
    }
}

// Related words that are there but cannot be read must survive every save: writing the words in
// use in their place would lose the user's file. The load tells so in plain words, once, and the
// personality goes on without related words; the saves say nothing more of it. The next
// personality whose related words are read (or really missing) is saved as usual.
TEST_F(PersonalityFiles, UnreadableRelatedWordsAreKeptUntilAnotherPersonalityIsLoaded) {
    auto& v = zv::programState();
    auto& texts = zv::personalityTexts();
    const std::filesystem::path related = dataRoot / "Personalities/Ada.dt2";
    write("Personalities/Ada.dt2", "%sun{|moon|\r\n");
    write("Personalities/Bea.dt2", "%x{|y|\r\n");
    texts.relatedWordsText = "%tea{|cup|\r\n";
    engine.outputs["GetDT2String"] = "%tea{|cup|\r\n";
    engine.outputs["GetMemoryString"] = "Hello.\r\n\r\n" + kMarker + "\r\n";
    std::filesystem::permissions(related, std::filesystem::perms::none);
    {
        zvtest::WithoutPermissionOverride lowered;
        std::string readable;
        if (zv::readWholeFile(related.string(), readable)) GTEST_SKIP() << "this process reads every file";
        loadFrom("Hello.\r\n");
        EXPECT_EQ(reportsBy("loadPersonality"), 0);
        ASSERT_EQ(presenter().shown.size(), 1u);
        EXPECT_EQ(presenter().shown[0].text,
                  "The related words of Ada could not be read (" + related.string() +
                      ": Permission denied). Ada goes on without related words. The file is kept as it is: no related "
                      "word taught in this run is saved in it.");
        EXPECT_EQ(engine.argsOf("LoadDT2"), "\"\"");
        EXPECT_EQ(engine.argsOf("LoadMemory"), "\"Hello.\r\n\"");  // the load goes on
        for (int save = 1; save <= 2; ++save) {
            SCOPED_TRACE(save);
            presenter().shown.clear();
            std::filesystem::remove(dataRoot / "Personalities/Ada.mem");
            zv::savePersonality();
            EXPECT_TRUE(presenter().shown.empty());
            EXPECT_TRUE(std::filesystem::exists(dataRoot / "Personalities/Ada.mem"));  // the rest is saved
        }
    }
    std::filesystem::permissions(related, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(read("Personalities/Ada.dt2"), "%sun{|moon|\r\n");

    struct Case {
        const char* name;
        bool present;
    } const cases[] = {{"Bea", true}, {"Cal", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ada's mark is still there until another personality's related words are looked for.
        v.personalityName = "Ada";
        std::filesystem::permissions(related, std::filesystem::perms::none);
        {
            zvtest::WithoutPermissionOverride lowered;
            loadFrom("Hello.\r\n");
        }
        std::filesystem::permissions(related, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        v.personalityName = c.name;
        presenter().shown.clear();
        loadFrom("Hello.\r\n");
        EXPECT_EQ(presenter().showed("Personaltie's DT2 File is missing!"), !c.present);
        presenter().shown.clear();
        zv::savePersonality();
        EXPECT_TRUE(presenter().shown.empty());
        EXPECT_EQ(read(std::string("Personalities/") + c.name + ".dt2"), "%tea{|cup|\r\n\r\n");  // the engine's
    }
    EXPECT_EQ(read("Personalities/Ada.dt2"), "%sun{|moon|\r\n");
}

TEST_F(PersonalityFiles, WordWeightsReachTheEngineOnlyInTheirOwnFormAndAreSavedAsRead) {
    auto& v = zv::programState();
    auto& texts = zv::personalityTexts();
    write("Personalities/Ada.dt2", "");
    struct Case {
        const char* name;
        bool present;
        std::string file;
        bool engineGetsThem;
    };
    const std::string pairs = "cat-dog 4\r\nsun-moon 2\r\n";
    const std::string related = "%coffee{|cup|\r\n\r\n%tea{|mug|\r\n";
    const Case cases[] = {{"word pairs", true, pairs, true},
                          {"the related-words form", true, related, false},
                          // Those in force stay, in the engine and in the program's copy.
                          {"no file: the previous ones stay", false, "", false}};
    for (bool engineInUse : {true, false}) {
        v.engineInUse = engineInUse;
        texts.wordWeightsText = "old-words 1\r\n";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (engineInUse ? ", engine in use" : ", engine not in use"));
            std::filesystem::remove(dataRoot / "Personalities/Ada.dt3");
            if (c.present) write("Personalities/Ada.dt3", c.file);
            const std::string before = texts.wordWeightsText;
            engine.calls.clear();
            loadFrom("Hello.\r\n");
            EXPECT_EQ(texts.wordWeightsText, c.present ? c.file : before);
            EXPECT_EQ(engine.called("LoadDT3"), c.engineGetsThem);
            if (c.engineGetsThem) {
                EXPECT_EQ(engine.argsOf("LoadDT3"), "\"" + c.file + "\"");
            }
        }
    }
    // Never fetched from the engine: the text read is written back, without its blank lines.
    v.engineInUse = true;
    write("Personalities/Ada.dt3", related);
    loadFrom("Hello.\r\n");
    engine.calls.clear();
    zv::savePersonality();
    EXPECT_FALSE(engine.called("GetDT3Length"));
    EXPECT_EQ(read("Personalities/Ada.dt3"), "%coffee{|cup|\r\n%tea{|mug|\r\n\r\n");
    zv::savePersonality();
    EXPECT_EQ(read("Personalities/Ada.dt3"), "%coffee{|cup|\r\n%tea{|mug|\r\n\r\n");
}

// Word weights that are there but cannot be read are told once, in plain words, as they are loaded;
// the personality goes on without them (the engine's table emptied, not another personality's
// kept), no save writes over the file or speaks of it again, and a build that writes them anew
// makes them the personality's own again.
TEST_F(PersonalityFiles, UnreadableWordWeightsAreToldOnceAndKept) {
    auto& v = zv::programState();
    auto& texts = zv::personalityTexts();
    const std::filesystem::path weights = dataRoot / "Personalities/Ada.dt3";
    write("Personalities/Ada.dt2", "%sun{|moon|\r\n");
    write("Personalities/Ada.dt3", "cat-dog 4\r\n");
    texts.wordWeightsText = "old-words 1\r\n";  // another personality's
    engine.outputs["GetDT2String"] = "%sun{|moon|\r\n";
    engine.outputs["GetMemoryString"] = "Hello.\r\n\r\n" + kMarker + "\r\n";
    std::filesystem::permissions(weights, std::filesystem::perms::none);
    {
        zvtest::WithoutPermissionOverride lowered;
        std::string readable;
        if (zv::readWholeFile(weights.string(), readable)) GTEST_SKIP() << "this process reads every file";
        loadFrom("Hello.\r\n");
        EXPECT_EQ(reportsBy("loadPersonality"), 0);
        ASSERT_EQ(presenter().shown.size(), 1u);
        EXPECT_EQ(presenter().shown[0].text, "The word weights of Ada could not be read (" + weights.string() +
                                                 ": Permission denied). Ada goes on without word weights. The file is kept as it is.");
        EXPECT_EQ(engine.argsOf("LoadDT3"), "\"\"");
        EXPECT_EQ(texts.wordWeightsText, "");
        v.personalityName = "Ada";
        for (int save = 1; save <= 2; ++save) {
            presenter().shown.clear();
            texts.wordWeightsText = "typed-in 2\r\n";
            zv::savePersonality();
            EXPECT_TRUE(presenter().shown.empty()) << save;
        }
    }
    std::filesystem::permissions(weights, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(read("Personalities/Ada.dt3"), "cat-dog 4\r\n");
    EXPECT_EQ(read("Personalities/Ada.dt2"), "%sun{|moon|\r\n\r\n");  // the rest is saved
}

// Writing a large memory takes long enough to stop the windows: the autosave writes its files on a
// thread of its own, and a save made meanwhile (here the exit's) waits for that write, so the files
// end as the later save left them.
TEST_F(PersonalityFiles, TheAutosaveWritesOffTheInterfaceThreadAndTheNextSaveWaitsForIt) {
    auto& v = zv::programState();
    write("Personalities/Ada.dt2", "%sun{|moon|\r\n");
    loadFrom("Hello.\r\n");
    engine.outputs["GetDT2String"] = "%sun{|moon|\r\n";
    engine.outputs["GetMemoryString"] = "Hello.\r\n\r\nAutosaved.\r\n\r\n" + kMarker + "\r\n";

    std::mutex mutex;
    std::vector<std::thread::id> writers;
    bool holding = true;
    int writesWhileHeld = 0;  // files begun while the autosave's first file is held
    std::promise<void> heldWriteStarted, release;
    std::shared_future<void> released = release.get_future().share();
    zv::setAtomicWriteFaultForTests([&](std::size_t written, std::size_t left) -> std::size_t {
        std::unique_lock lock(mutex);
        if (written != 0) return left;
        writers.push_back(std::this_thread::get_id());
        if (!holding) return left;
        if (writers.size() > 1) {
            ++writesWhileHeld;
            return left;
        }
        lock.unlock();
        heldWriteStarted.set_value();
        released.wait_for(std::chrono::seconds(20));
        return left;
    });
    struct NoFault {
        ~NoFault() { zv::setAtomicWriteFaultForTests({}); }
    } noFault;

    v.autosaveMinutes = 0;
    personalityChooser().minutesSinceAutosave = 0;
    personalityChooser().onAutosaveTick();  // returns while its first file is held
    ASSERT_EQ(heldWriteStarted.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_NE(writers.front(), std::this_thread::get_id());
    EXPECT_EQ(read("Personalities/Ada.mem"), "");  // nothing written yet

    engine.outputs["GetMemoryString"] = "Hello.\r\n\r\nAt exit.\r\n\r\n" + kMarker + "\r\n";
    // The exit's save must wait: were it to write now, the held write would end after it.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        {
            std::lock_guard lock(mutex);
            holding = false;
        }
        release.set_value();
    });
    zv::savePersonalityAtExit();
    releaser.join();
    EXPECT_EQ(writesWhileHeld, 0);
    EXPECT_EQ(read("Personalities/Ada.mem"), "Hello.\r\n\r\nAt exit.\r\n\r\n" + kMarker + "\r\n\r\n");
    EXPECT_TRUE(presenter().shown.empty());
}

// The autosave puts the memory in its file's form on its own thread, and keeps the rule of every save:
// a memory far shorter than the one loaded is not written over it.
TEST_F(PersonalityFiles, TheAutosaveWritesTheMemoryInItsFilesFormAndNeverOneFarShorterThanLoaded) {
    write("Personalities/Ada.dt2", "%sun{|moon|\r\n");
    loadFrom("Hello.\r\n");
    engine.outputs["GetDT2String"] = "%sun{|moon|\r\n";
    struct Case {
        int loadedLength;
        std::string engineMemory;
        std::string file;  // "" for not written
    };
    const Case cases[] = {
        {7, "Hi.\r\n\r\n\r\n\r\n\r\n\r\nBye.\r\n\r\n\r\n" + kMarker + "\r\n", "Hi.\r\n\r\nBye.\r\n\r\n" + kMarker + "\r\n\r\n"},
        {5000, "Hi.\r\n\r\n" + kMarker + "\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loadedLength);
        std::filesystem::remove(dataRoot / "Personalities/Ada.mem");
        std::filesystem::remove(dataRoot / "Personalities/Ada.dt2");
        zv::personalityTexts().loadedMemoryLength = c.loadedLength;
        engine.outputs["GetMemoryString"] = c.engineMemory;
        zv::programState().autosaveMinutes = 0;
        personalityChooser().minutesSinceAutosave = 0;
        personalityChooser().onAutosaveTick();
        zv::finishPersonalityAutosave();
        EXPECT_EQ(read("Personalities/Ada.mem"), c.file);
        EXPECT_EQ(read("Personalities/Ada.dt2"), "%sun{|moon|\r\n\r\n");
    }
    EXPECT_TRUE(presenter().shown.empty());
}

// An autosave whose write fails is made again on the interface thread, where the user is told why.
TEST_F(PersonalityFiles, AnAutosaveThatCannotWriteTellsWhy) {
    write("Personalities/Ada.dt2", "%sun{|moon|\r\n");
    loadFrom("Hello.\r\n");
    engine.outputs["GetDT2String"] = "%sun{|moon|\r\n";
    engine.outputs["GetMemoryString"] = "Hello.\r\n\r\nNew.\r\n\r\n" + kMarker + "\r\n";
    zv::setAtomicWriteFaultForTests([](std::size_t, std::size_t) -> std::size_t { return 0; });
    struct NoFault {
        ~NoFault() { zv::setAtomicWriteFaultForTests({}); }
    } noFault;
    zv::programState().autosaveMinutes = 0;
    personalityChooser().minutesSinceAutosave = 0;
    personalityChooser().onAutosaveTick();
    // The write's end is heard through the event loop, as in the running program.
    for (int turn = 0; turn < 6000 && presenter().shown.empty(); ++turn) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(presenter().shown.empty());
    EXPECT_NE(presenter().shown[0].text.find("Ada.mem could not be written: the disk is full."), std::string::npos)
        << presenter().shown[0].text;
    EXPECT_EQ(read("Personalities/Ada.mem"), "");
}

TEST_F(PersonalityFiles, WithoutTheEngineTheCopyIsTakenFromTheMarkedTextAndNothingIsSaved) {
    auto& v = zv::programState();
    auto& texts = zv::personalityTexts();
    v.engineInUse = false;
    write("Personalities/Ada.dt2", "%sun{|moon|\r\n");
    write("Personalities/Ada.dt3", "cat-dog 4\r\n");
    loadFrom("A.\r\n\r\nB.\r\n\r\n" + kMarker + "\r\n\r\n");
    EXPECT_EQ(engine.names(), std::vector<std::string>{"LoadDT3"});
    // The text before the marker less its last line end, then tidied to end in one blank line.
    EXPECT_EQ(texts.loadedMemoryLength, static_cast<int32_t>(std::string("A.\r\n\r\nB.\r\n").size()));
    EXPECT_EQ(texts.memoryText, "A.\r\n\r\nB.\r\n\r\n");
    EXPECT_TRUE(presenter().shown.empty());

    engine.calls.clear();
    std::filesystem::remove_all(dataRoot / "Personalities");
    zv::savePersonality();
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_FALSE(std::filesystem::exists(dataRoot / "Personalities"));

    // A marker with less than a line end before it is reported, and the load still tidies the copy.
    for (const std::string& marked : {kMarker + "\r\nA.", "\n" + kMarker + "\r\nA."}) {
        presenter().shown.clear();
        texts.loadedMemoryLength = 7;
        loadFrom(marked);
        EXPECT_TRUE(reportedBy("loadPersonality")) << marked;
        EXPECT_EQ(texts.loadedMemoryLength, 7);
        EXPECT_EQ(texts.memoryText, marked + "\r\n\r\n");
    }
}

TEST_F(PersonalityFiles, TheMemoryCopyEndsInOneBlankLine) {
    write("Personalities/Ada.dt2", "");
    struct Case {
        std::string copy;
        std::string tidied;
    };
    const Case cases[] = {
        {"abc\r\n\r\n\r\n", "abc\r\n\r\n"},
        {"abc", "abc\r\n\r\n"},
        {"abc\r\n\r\n\r\n\r\n\r\n\r\n", "abc\r\n\r\n"},
        {"x \r\n\r\ny\n", "x\r\n\r\ny\r\n\r\n"},
        {"a\r\n\r\n", "a\r\n\r\n"},  // nothing but line ends after the first character
        {"a", "a"},
        {"\r\n\r\n", "\r\n\r\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        auto& texts = zv::personalityTexts();
        texts.memoryText = c.copy;
        std::string memoryFile = "Hello.\r\n";
        zv::loadPersonality(memoryFile);
        EXPECT_EQ(texts.memoryText, c.tidied) << '[' << c.copy << ']';
    }
}

// The rest runs against the real engine library.
class PersonalityFilesWithEngine : public PersonalityFiles {
protected:
    void SetUp() override {
        PersonalityFiles::SetUp();
        zv::setEngine(nullptr);
        int16_t none = 0;
        zv::engine().SetFractalRelType(&none);
        zv::engine().LearningDisable();
    }
    void TearDown() override {
        zv::engine().LearningDisable();
        PersonalityFiles::TearDown();
    }
    // One run of the program as far as the personality goes: read the memory file, load, save.
    std::string loadAndSave() {
        std::string memoryFile = read("Personalities/Ada.mem");
        loadFrom(memoryFile);
        zv::savePersonality();
        return read("Personalities/Ada.mem");
    }
    void installBundled() {
        const std::filesystem::path bundled = std::filesystem::path(ZV_BUNDLED_DATA_DIR) / "Zuva4Std/Personalities";
        for (const char* extension : {".mem", ".dt2", ".dt3"}) {
            std::string text;
            ASSERT_TRUE(zv::readWholeFile((bundled / (std::string("Zuva") + extension)).string(), text)) << extension;
            write(std::string("Personalities/Ada") + extension, text);
        }
    }
};

TEST_F(PersonalityFilesWithEngine, SavedFilesHaveOneBlankLineBeforeTheMarkerAndRecordsOnConsecutiveLines) {
    zv::engine().LoadMemory("A.\r\n\r\nB.\r\n\r\n");
    zv::engine().LoadDT2("%sun{|moon|\r\n\r\n%tea{|cup|\r\n");
    zv::savePersonality();
    const std::string saved = "A.\r\n\r\nB.\r\n\r\n" + kMarker + "\r\n\r\n";
    EXPECT_EQ(read("Personalities/Ada.mem"), saved);
    EXPECT_EQ(read("Personalities/Ada.dt2"), "%sun{|moon|\r\n%tea{|cup|\r\n\r\n");

    write("Personalities/Ada.dt2", read("Personalities/Ada.dt2"));
    EXPECT_EQ(loadAndSave(), saved);
    EXPECT_EQ(read("Personalities/Ada.dt2"), "%sun{|moon|\r\n%tea{|cup|\r\n\r\n");
    EXPECT_TRUE(presenter().shown.empty());
}

// Each start and exit of the program loads and saves the personality: with nothing learnt the
// files must come out as they went in, run after run.
TEST_F(PersonalityFilesWithEngine, TheBundledPersonalityKeepsItsBytesRunAfterRun) {
    installBundled();
    const std::string bundled = read("Personalities/Ada.mem");
    ASSERT_NE(bundled.find(kMarker), std::string::npos);
    const std::string firstSave = loadAndSave();
    EXPECT_EQ(statements(firstSave), statements(bundled));
    EXPECT_LE(firstSave.size(), bundled.size());
    const std::string related = read("Personalities/Ada.dt2");
    const std::string weights = read("Personalities/Ada.dt3");
    for (int run = 2; run <= 4; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(loadAndSave(), firstSave);
        EXPECT_EQ(read("Personalities/Ada.dt2"), related);
        EXPECT_EQ(read("Personalities/Ada.dt3"), weights);
    }
    EXPECT_TRUE(presenter().shown.empty());
}

// A reply typed for the memory is refused, quoted, where the memory would read part of it as its own
// marks: a use count's "#[" or the end marker alone on its line.
TEST(MemoryStatements, WhatTheMemoryWouldReadAsItsOwnMarksIsRefusedQuotingIt) {
    const struct {
        std::string typed;
        std::string said;  // "" when kept
    } cases[] = {
        {"Rain is wet.", ""},
        {"Number #1 fan!", ""},
        {"She said " + kMarker, ""},
        {"Rain #[5]#", "The reply \"Rain #[5]#\" holds \"#[\", which the memory file reads as the start of a statement's use count."},
        {kMarker, "The reply \"" + kMarker + "\" is the line that ends the statements of the memory file."},
        {"a\rb", "The reply \"a<line break>b\" holds a line break: the memory file keeps each of its records on one line"},
    };
    for (const auto& c : cases) {
        const std::string problem = zv::memoryStatementProblem(c.typed, "reply");
        if (c.said.empty()) EXPECT_EQ(problem, "") << c.typed;
        else EXPECT_EQ(problem.rfind(c.said, 0), 0u) << problem;
    }
}

// A statement holding the end marker's letters (a reply typed in another's place, a line the user
// said) is a statement: it once lost its line end and joined the next at a load, or ended the
// program's copy of the memory there.
TEST_F(PersonalityFilesWithEngine, AStatementHoldingTheMarkersLettersStaysAStatement) {
    const std::string said = "She said " + kMarker;
    const std::string file = "A.\r\n\r\n" + said + "\r\n\r\n" + kMarker + " too.\r\n\r\nB.\r\n\r\n" + kMarker + "\r\n\r\n";
    write("Personalities/Ada.mem", file);
    write("Personalities/Ada.dt2", "%sun{|moon|\r\n");
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(statements(loadAndSave()), (std::vector<std::string>{"A.", said, kMarker + " too.", "B."}));
    }
    zv::programState().engineInUse = false;
    loadFrom(file);
    EXPECT_EQ(zv::personalityTexts().memoryText, "A.\r\n\r\n" + said + "\r\n\r\n" + kMarker + " too.\r\n\r\nB.\r\n\r\n");
    EXPECT_TRUE(presenter().shown.empty()) << presenter().shown.front().text;
}

TEST_F(PersonalityFilesWithEngine, LearntStatementsAreKeptAndTheFileSettles) {
    installBundled();
    const std::string bundled = read("Personalities/Ada.mem");
    std::string memoryFile = bundled;
    loadFrom(memoryFile);
    zv::engine().SetMemoryType("shrt");
    zv::engine().LearningEnable();
    zv::engine().DeliverMessage("purple kites drift over the quiet harbour");
    zv::engine().LearningDisable();
    zv::savePersonality();
    const std::string learnt = read("Personalities/Ada.mem");
    std::vector<std::string> added = statements(learnt);
    const std::vector<std::string> before = statements(bundled);
    ASSERT_EQ(added.size(), before.size() + 1);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), added.begin()));
    EXPECT_NE(added.back().find("kites drift over the quiet harbour"), std::string::npos) << added.back();

    for (int run = 2; run <= 3; ++run) EXPECT_EQ(loadAndSave(), learnt) << run;
}

// A line learnt after a start stands alone in the saved file, whatever the memory file ended with:
// the form every save writes (the first line learnt after a restart used to be glued to the last
// statement), a marker without its line end, no marker and no final line end, one line end, a lone CR.
TEST_F(PersonalityFilesWithEngine, ALineLearntAfterAStartStandsAloneWhateverTheFileEndedWith) {
    write("Personalities/Ada.dt2", "%sun{|moon|\r\n");
    const std::string learnt = "Purple kites drift over the quiet harbour.";
    const std::string files[] = {"A.\r\n\r\nBliss.\r\n\r\n" + kMarker + "\r\n\r\n",
                                 "A.\r\n\r\nBliss.\r\n\r\n" + kMarker,
                                 "A.\r\n\r\nBliss.",
                                 "A.\r\n\r\nBliss.\r\n",
                                 "A.\r\n\r\nBliss.\r"};
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        write("Personalities/Ada.mem", file);
        std::string memoryFile = read("Personalities/Ada.mem");
        loadFrom(memoryFile);
        zv::engine().SetMemoryType("shrt");
        zv::engine().LearningEnable();
        zv::engine().DeliverMessage("purple kites drift over the quiet harbour");
        zv::engine().LearningDisable();
        zv::savePersonality();
        // Two restarts: the statements, each between blank lines, stay as they are.
        for (int run = 1; run <= 3; ++run) {
            const std::string saved = run == 1 ? read("Personalities/Ada.mem") : loadAndSave();
            EXPECT_NE(saved.find("Bliss.\r\n\r\n"), std::string::npos) << run << ": " << saved;
            EXPECT_NE(saved.find("\r\n\r\n" + learnt + "\r\n\r\n"), std::string::npos) << run << ": " << saved;
            EXPECT_EQ(statements(saved), (std::vector<std::string>{"A.", "Bliss.", learnt})) << run;
        }
    }
    EXPECT_TRUE(presenter().shown.empty());
}

// Files that earlier versions let grow with blank lines at every run are brought back to one
// blank line before the marker at the first save; runs of line ends between statements shrink
// run by run until they settle. No statement is lost on the way.
TEST_F(PersonalityFilesWithEngine, AMemoryGrownWithBlankLinesShrinksAndSettlesWithoutLosingStatements) {
    std::string grown = "A.\r\n\r\nB. #[3]#";
    for (int i = 0; i < 17; ++i) grown += "\r\n";
    grown += "Learnt later.\r\n\r\n";
    for (int i = 0; i < 40; ++i) grown += "\r\n";
    grown += kMarker + "\r\n\r\n\r\n";
    write("Personalities/Ada.mem", grown);
    write("Personalities/Ada.dt2", "%sun{|moon|\r\n");
    const std::string ending = "Learnt later.\r\n\r\n" + kMarker + "\r\n\r\n";
    std::string previous = grown;
    for (int run = 1; run <= 4; ++run) {
        SCOPED_TRACE(run);
        const std::string saved = loadAndSave();
        EXPECT_EQ(statements(saved), (std::vector<std::string>{"A.", "B. #[3]#", "Learnt later."}));
        ASSERT_GE(saved.size(), ending.size());
        EXPECT_EQ(saved.substr(saved.size() - ending.size()), ending);
        EXPECT_LE(saved.size(), previous.size());
        previous = saved;
    }
    EXPECT_EQ(loadAndSave(), previous);
}

}  // namespace
