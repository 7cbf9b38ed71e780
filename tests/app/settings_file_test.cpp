#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "startup/settings_file.h"
#include "zv/files.h"

using namespace zv;

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

std::string keyOf(const std::string& line) { return line.substr(0, line.find('=') + 1); }

SettingsVariables sampleVariables() {
    SettingsVariables v;
    v.CurrentSceneName = "Garden";
    v.PersonalityName = "Ada";
    v.CurrentSkinName = "Blue";
    v.LearningSetting = "0";
    v.TeachingOn = true;
    v.UserName = "Sam";
    v.BotName = "Zuva";
    v.SecsBetweenComments = "45";
    v.AutoTrig = true;
    v.ZSapi4Voice = 3;
    v.USapiVers = 5;
    v.ReplyMode = "R";
    v.ChatWithUserVoice = true;
    v.EgoBehave = true;
    v.IdeaBehave[6] = true;
    v.EgoValue = "7";
    v.IdeaText[2] = "music";
    v.IdeaValue[9] = "4";
    v.MinimumRel = "20";
    v.MasterRel = "55";
    v.SameWord = "12";
    v.RelVar9 = "3";
    v.RelatedWord = "9";
    v.QuestFreq = "33";
    v.Independence = "2";
    v.TrivCat1 = "4";
    v.TrivCat2 = "2";
    v.TrivCat3 = "1";
    v.DefaultReply[4] = "Go on.";
    v.DefaultQReply[1] = "Why?";
    v.DefaultVoice5 = "2";
    v.SoundOn = true;
    v.IntroOn = false;
    v.WordWeightsOn = true;
    v.LastWW = "tree";
    v.MemoryPriority = "Long";
    v.Scope = "250";
    v.Recursion = 3;
    v.ViriradEvivOn = true;
    v.Suggestible = true;
    v.ECValue = 4;
    v.MessageDelay = 9;
    v.ReturnImmediately = true;
    v.DreamFont.size = 24.5;
    v.DreamFont.colorG = 0.25;
    v.DreamImagePath = "/data/dream.jpg";
    v.DreamerType = "P";
    v.WordWeightValue = 6;
    v.SavePersonalityValue = 5;
    v.DoNotShowFullscreenInfo = true;
    return v;
}

}  // namespace

TEST(SettingsFile, BundledFileHoldsEveryKeyInWriteOrder) {
    std::string bundled;
    ASSERT_TRUE(readWholeFile(std::string(ZV_FIXTURES) + "/../../data/Zuva4Std/Data/Settings.dat", bundled));
    ASSERT_GE(bundled.size(), 4u);
    EXPECT_EQ(bundled.substr(bundled.size() - 4), "\r\n\r\n");
    EXPECT_EQ(bundled.find('\n'), bundled.find("\r\n") + 1);
    // The writer's keys for a state where every conditional line is present.
    SettingsVariables all = sampleVariables();
    all.AutoTalkMode = true;
    all.OrthrusOn = all.ChimeraOn = all.OuroborusOn = true;
    all.LibidoBehave = all.LoveBehave = true;
    all.FotoliaFirst = true;
    std::vector<std::string> written;
    for (const std::string& line : linesOf(buildSettingsText(all, {}))) written.push_back(keyOf(line));
    std::size_t next = 0;
    for (const std::string& line : linesOf(bundled)) {
        if (line.empty()) continue;
        std::string key = keyOf(line);
        while (next < written.size() && written[next] != key) ++next;
        ASSERT_LT(next, written.size()) << "out of order or unknown: " << line;
        ++next;
    }
    // A file the program did not write keeps the first-run steps.
    EXPECT_TRUE(isFirstRun(bundled));
    for (const char* key : {"SceneUI=", "Personality=", "UsersName=", "RunNum=", "SceneSize=", "Scope="})
        EXPECT_TRUE(settingsValue(bundled, key).has_value()) << key;
}

TEST(SettingsFile, ConditionalLinesAndSwitchPairs) {
    SettingsVariables v;
    v.AutoTalkMode = true;
    v.MemoryPriority = "Short";
    std::string on = buildSettingsText(v, {});
    std::size_t first = on.find("Talkative=True\r\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(on.find("Talkative=True\r\n", first + 1), std::string::npos);
    EXPECT_EQ(on.find("Talkative=False"), std::string::npos);
    EXPECT_LT(on.find("MemoryPriority=shrt\r\n"), on.find("MemoryPriority=Short\r\n"));
    EXPECT_EQ(on.find("LastWW="), std::string::npos);
    EXPECT_NE(on.find("BotsName=\r\n"), std::string::npos);
    EXPECT_NE(on.find("\r\n38FirstOver=True\r\n"), std::string::npos);
    EXPECT_NE(on.find("\r\nMultiThreaded=False\r\n"), std::string::npos);

    v.AutoTalkMode = false;
    v.MemoryPriority = "Medium";
    SettingsWindowValues ticked;
    ticked.multiThreadBoxTicked = true;
    std::string off = buildSettingsText(v, ticked);
    EXPECT_EQ(off.find("Talkative=True"), std::string::npos);
    EXPECT_NE(off.find("Talkative=False\r\n"), std::string::npos);
    EXPECT_EQ(off.find("MemoryPriority=shrt"), std::string::npos);
    EXPECT_EQ(off.find("MemoryPriority=long"), std::string::npos);
    EXPECT_NE(off.find("\r\nMemoryPriority=Medium\r\n"), std::string::npos);
    EXPECT_EQ(off.find("MultiThreaded"), std::string::npos);
    // The next start reads an unknown memory priority as "Short".
    SettingsVariables back;
    readSettingsInto(off, back, "/d/");
    EXPECT_EQ(back.MemoryPriority, "Short");
}

TEST(SettingsFile, WritingTwiceGivesTheSameBytesEndingInAnEmptyLine) {
    SettingsVariables v = sampleVariables();
    v.DreamerType = "p";
    std::string once = buildSettingsText(v, {});
    EXPECT_EQ(once, buildSettingsText(v, {}));
    EXPECT_EQ(once.substr(once.size() - 4), "\r\n\r\n");
    EXPECT_NE(once.find("\r\nDreamerType=O\r\n"), std::string::npos);
}

TEST(SettingsFile, DreamerTypeIsNormalised) {
    struct Case {
        const char* stored;
        const char* written;
    } cases[] = {{"O", "O"}, {"P", "P"}, {"p", "O"}, {"o", "O"}, {"X", "O"}, {"", "O"}, {"PP", "O"}};
    for (const Case& c : cases) EXPECT_EQ(normalisedDreamerType(c.stored), c.written) << c.stored;
}

TEST(SettingsFile, ValuesCannotAddLines) {
    SettingsVariables v;
    v.UserName = "Sam\r\nLove=10";
    v.IdeaText[0] = "a\nScope=1";
    std::string text = buildSettingsText(v, {});
    EXPECT_NE(text.find("\r\nUsersName=Sam  Love=10\r\n"), std::string::npos);
    SettingsVariables back;
    readSettingsInto(text, back, "/d/");
    EXPECT_EQ(back.LoveValue, "");
    EXPECT_EQ(back.Scope, "");  // written empty, read as written
}

TEST(SettingsFile, RunCounterCountsUpAndStops) {
    struct Case {
        const char* stored;  // nullptr: no "RunNum=" line
        int16_t next;
    } cases[] = {{nullptr, 1}, {"1", 2}, {"7", 8}, {"32766", 32767}, {"32767", 32767},
                 {"abc", 1},   {"-3", -2}, {"2.5", 3}};
    for (const Case& c : cases) {
        std::string text = c.stored ? std::string("RunNum=") + c.stored + "\r\n" : "Intro=True\r\n";
        RunNumberValue run = readRunNumber(text);
        EXPECT_EQ(run.present, c.stored != nullptr);
        EXPECT_EQ(nextRunNumber(run), c.next) << (c.stored ? c.stored : "(none)");
    }
    RunNumberValue seven = readRunNumber("Intro=False\r\nRunNum=7\r\n");
    EXPECT_EQ(seven.text, "7");
    ASSERT_TRUE(seven.number);
    EXPECT_EQ(*seven.number, 7);
    EXPECT_FALSE(readRunNumber("RunNum=7").present);  // no line end: not taken
}

TEST(SettingsFile, IntroSwitchRule) {
    struct Case {
        const char* text;
        bool start;
        bool expected;
    } cases[] = {
        {"Intro=True\r\n", false, true},
        {"intro=true\r\n", false, true},
        {"Intro=True\r\nIntro=False\r\n", false, false},
        {"Intro=False\r\nIntro=True\r\n", true, false},
        {"SceneUI=x\r\n", true, true},
        {"SceneUI=x\r\n", false, false},
        {"UsersName=Intro=True\r\n", false, false},
    };
    for (const Case& c : cases) {
        bool on = c.start;
        applyIntroSwitch(c.text, on);
        EXPECT_EQ(on, c.expected) << c.text;
    }
}

TEST(SettingsFile, ReadingRule) {
    // A key is taken only at the start of a line; its letter case does not matter.
    std::string text = "UsersName=Sam Love=7\r\nsceneui=Garden\r\nLove=3\r\nEgo=9";
    EXPECT_EQ(settingsValue(text, "Love="), "3");
    EXPECT_EQ(settingsValue(text, "SceneUI="), "Garden");
    EXPECT_FALSE(settingsValue(text, "Ego=").has_value());  // last line without CR LF
    EXPECT_FALSE(settingsValue(text, "Horny=").has_value());
    EXPECT_TRUE(settingsHasLine("x=1\r\nteaching=true\r\n", "Teaching=True"));
    EXPECT_FALSE(settingsHasLine("UsersName=Teaching=True\r\n", "Teaching=True"));
}

TEST(SettingsFile, IntegerValueForms) {
    struct Case {
        const char* text;
        std::optional<int16_t> value;
    } cases[] = {{"7", 7},      {" 7 ", 7},          {"-12", -12},        {"2.5", 2},
                 {"3.5", 4},    {"-2.5", -2},        {"1e2", 100},        {"32767", 32767},
                 {"32768", {}}, {"-32769", {}},      {"abc", {}},         {"12abc", {}},
                 {"", {}},      {"&H10", {}},        {"1.5.2", {}},       {"nan", {}}};
    for (const Case& c : cases) EXPECT_EQ(int16Value(c.text), c.value) << c.text;
    EXPECT_EQ(int32Value("40000"), 40000);
    EXPECT_EQ(fractionText(9.75), "9.75");
    EXPECT_EQ(fractionText(36), "36");
    EXPECT_EQ(fractionText(0.25), "0.25");
}

TEST(SettingsFile, MissingKeysTakeTheirDefaults) {
    SettingsVariables v;
    readSettingsInto("", v, "/home/u/Documents/Zuva4Std/");
    EXPECT_EQ(v.CurrentSceneName, "Zuva-Universe");
    EXPECT_EQ(v.MessageDelay, 5);
    EXPECT_EQ(v.ECValue, 1);
    EXPECT_EQ(v.Recursion, 1);
    EXPECT_EQ(v.SceneSize, 700);
    EXPECT_EQ(v.Scope, "333");
    EXPECT_EQ(v.ReplyMode, "1");
    EXPECT_EQ(v.MemoryPriority, "Short");
    EXPECT_EQ(v.SavePersonalityValue, 2);
    EXPECT_EQ(v.WordWeightValue, 1);
    EXPECT_EQ(v.DreamerType, "O");
    EXPECT_EQ(v.DreamFont.name, "Arial");
    EXPECT_EQ(v.DreamFont.size, 36);
    EXPECT_EQ(v.DreamFont.colorB, 1);
    EXPECT_EQ(v.DreamImagePath, "/home/u/Documents/Zuva4Std/3DMedia/Textures/ZuvaLand/DreamBackground7.jpg");
    EXPECT_EQ(v.LearningSetting, "");
    EXPECT_TRUE(isFirstRun(""));
}

TEST(SettingsFile, ValueRulesOfTheLoader) {
    struct Case {
        const char* text;
        const char* replyMode;
    } modes[] = {{"Elaborate=R\r\n", "R"}, {"Elaborate=2\r\n", "2"}, {"Elaborate=2.0\r\n", "2"},
                 {"Elaborate=1\r\n", "1"}, {"Elaborate=r\r\n", "1"}, {"Elaborate=7\r\n", "1"},
                 {"Elaborate=\r\n", "1"},  {"Scope=1\r\n", "1"}};
    for (const Case& c : modes) {
        SettingsVariables v;
        readSettingsInto(c.text, v, "/d/");
        EXPECT_EQ(v.ReplyMode, c.replyMode) << c.text;
    }
    SettingsVariables v;
    readSettingsInto("ECValue=0\r\nRecursion=0\r\nLearning=0\r\nSkin=Blue.skn\r\nQuestFreq=150\r\n"
                     "MemoryPriority=long\r\nMessageDelay=x\r\n",
                     v, "/d/");
    EXPECT_EQ(v.ECValue, 1);
    EXPECT_EQ(v.Recursion, 1);
    EXPECT_EQ(v.LearningSetting, "0");
    EXPECT_EQ(v.CurrentSkinName, "Blue");
    EXPECT_EQ(v.ChosenSkinName, "Blue");
    EXPECT_EQ(v.QuestFreq, "150");
    EXPECT_EQ(v.MemoryPriority, "Long");
    EXPECT_EQ(v.MessageDelay, 5);
    SettingsVariables plain;
    readSettingsInto("Skin=Blue\r\n", plain, "/d/");
    EXPECT_EQ(plain.CurrentSkinName, "Blue");
    EXPECT_EQ(plain.ChosenSkinName, "");
    EXPECT_FALSE(isFirstRun("x=1\r\n38firstover=true\r\n"));
}

TEST(SettingsFile, WrittenValuesReadBack) {
    SettingsVariables v = sampleVariables();
    v.RunNumber.number = 4;
    SettingsVariables back;
    std::string text = buildSettingsText(v, {});
    readSettingsInto(text, back, "/d/");
    EXPECT_EQ(back.CurrentSceneName, v.CurrentSceneName);
    EXPECT_EQ(back.CurrentSkinName, v.CurrentSkinName);
    EXPECT_EQ(back.LearningSetting, "0");
    EXPECT_EQ(back.TeachingOn, true);
    EXPECT_EQ(back.UserName, "Sam");
    EXPECT_EQ(back.SecsBetweenComments, "45");
    EXPECT_EQ(back.AutoTrig, true);
    EXPECT_EQ(back.ZSapi4Voice, 3);
    EXPECT_EQ(back.USapiVers, 5);
    EXPECT_EQ(back.ReplyMode, "R");
    EXPECT_TRUE(back.ChatWithUserVoice);
    EXPECT_TRUE(back.EgoBehave);
    EXPECT_TRUE(back.IdeaBehave[6]);
    EXPECT_FALSE(back.IdeaBehave[5]);
    EXPECT_EQ(back.EgoValue, "7");
    EXPECT_EQ(back.IdeaText[2], "music");
    EXPECT_EQ(back.IdeaValue[9], "4");
    EXPECT_EQ(back.MinimumRel, "20");
    EXPECT_EQ(back.MasterRel, "55");
    EXPECT_EQ(back.SameWord, "12");
    EXPECT_EQ(back.RelVar9, "3");
    EXPECT_EQ(back.RelatedWord, "9");
    EXPECT_EQ(back.QuestFreq, "33");
    EXPECT_EQ(back.TrivCat1, "4");
    EXPECT_EQ(back.DefaultReply[4], "Go on.");
    EXPECT_EQ(back.DefaultQReply[1], "Why?");
    EXPECT_EQ(back.DefaultVoice5, "2");
    EXPECT_TRUE(back.SoundOn);
    EXPECT_TRUE(back.WordWeightsOn);
    EXPECT_EQ(back.LastWW, "tree");
    EXPECT_EQ(back.MemoryPriority, "Long");
    EXPECT_EQ(back.Scope, "250");
    EXPECT_EQ(back.Recursion, 3);
    EXPECT_TRUE(back.ViriradEvivOn);
    EXPECT_TRUE(back.Suggestible);
    EXPECT_EQ(back.ECValue, 4);
    EXPECT_EQ(back.MessageDelay, 9);
    EXPECT_TRUE(back.ReturnImmediately);
    EXPECT_EQ(back.DreamFont.size, 24.5);
    EXPECT_EQ(back.DreamFont.colorG, 0.25);
    EXPECT_EQ(back.DreamImagePath, "/data/dream.jpg");
    EXPECT_EQ(back.DreamerType, "P");
    EXPECT_EQ(back.WordWeightValue, 6);
    EXPECT_EQ(back.SavePersonalityValue, 5);
    EXPECT_TRUE(back.DoNotShowFullscreenInfo);
    EXPECT_EQ(readRunNumber(text).text, "5");
    EXPECT_FALSE(isFirstRun(text));
}

TEST(SettingsFile, MissingFileReadsEmptyAndSavingCreatesTheDataFolder) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("zv-settings-" + std::to_string(::getpid()));
    fs::remove_all(root);
    std::string path = (root / "Data" / "Settings.dat").string();
    EXPECT_EQ(readSettingsFile(path), "");
    EXPECT_EQ(readSettingsFile(root.string()), "");  // a folder is unreadable as a file
    ASSERT_TRUE(writeSettingsFile(path, "A=1\r\n\r\n"));
    EXPECT_EQ(readSettingsFile(path), "A=1\r\n\r\n");
    fs::remove_all(root);
}

TEST(SettingsFile, FontSizesKeepAtMostFourDecimals) {
    struct Case {
        double size;
        const char* written;
    } cases[] = {{9.75, "9.75"}, {12, "12"}, {10.666666, "10.6667"}, {8.123449, "8.1234"}, {7.5, "7.5"}};
    for (const Case& c : cases) {
        SettingsWindowValues w;
        w.botFont.size = c.size;
        w.userFont.size = c.size;
        std::string text = buildSettingsText(SettingsVariables{}, w);
        EXPECT_NE(text.find(std::string("\r\nZuvaFontSize=") + c.written + "\r\n"), std::string::npos) << c.size;
        EXPECT_NE(text.find(std::string("\r\nUserFontSize=") + c.written + "\r\n"), std::string::npos) << c.size;
    }
}

TEST(SettingsFile, RunCounterKeyWithoutLineEndShowsAnEmptyCount) {
    // The start-up window shows "Run Number " for a counter line it cannot finish reading, and
    // counts that run as 0.
    struct Case {
        const char* text;
        bool found;
        const char* shown;
        std::optional<int16_t> number;
    } cases[] = {{"RunNum=7\r\n", true, "7", 7},
                 {"Intro=True\r\nRunNum=7", true, "", 0},
                 {"RunNum=", true, "", 0},
                 {"Intro=True\r\n", false, "", {}},
                 {"UsersName=RunNum=7\r\n", false, "", {}}};
    for (const Case& c : cases) {
        RunNumberValue run = readRunNumber(c.text);
        EXPECT_EQ(run.keyFound, c.found) << c.text;
        EXPECT_EQ(run.text, c.shown) << c.text;
        EXPECT_EQ(run.number, c.number) << c.text;
    }
}

TEST(SettingsFile, CheckedReadTellsAMissingFileFromAnUnreadableOne) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("zv-settings-read-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Data");
    std::string path = (root / "Data" / "Settings.dat").string();
    EXPECT_EQ(readSettingsFileChecked(path), std::optional<std::string>(""));  // missing: empty
    std::ofstream(path, std::ios::binary) << "A=1\r\n";
    EXPECT_EQ(readSettingsFileChecked(path), std::optional<std::string>("A=1\r\n"));
    fs::remove(path);
    fs::create_directories(path);  // there, but no file that can be read
    EXPECT_EQ(readSettingsFileChecked(path), std::nullopt);
    EXPECT_EQ(readSettingsFile(path), "");
    fs::remove_all(root);
}
