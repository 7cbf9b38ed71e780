#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "program/settings_file.h"
#include "support/crlf_lines.h"
#include "zv/files.h"

using namespace zv;

namespace {

using zvtest::crlfLines;

std::string keyOf(const std::string& line) { return line.substr(0, line.find('=') + 1); }

SettingsValues sampleValues() {
    SettingsValues v;
    v.currentSceneName = "Garden";
    v.personalityName = "Ada";
    v.currentSkinName = "Blue";
    v.learningSetting = "0";
    v.askAboutUnknownWordsOn = true;
    v.userName = "Sam";
    v.characterName = "Zuva";
    v.secondsBetweenComments = "45";
    v.triggerWordsOn = true;
    v.characterVoice.mouthShapeMode = 3;
    v.userVoice.speechInterface = 5;
    v.replyMode = ReplyMode::Random;
    v.userVoiceOn = true;
    v.egoBehaviourOn = true;
    v.ideaBehaviourOn[6] = true;
    v.egoValue = "7";
    v.ideaTexts[2] = "music";
    v.ideaValues[9] = "4";
    v.minimumRelevance = "20";
    v.maximumRelevance = "55";
    v.sameWordValue = "12";
    v.keptTuningValues[4] = "3";
    v.relatedWordValue = "9";
    v.questionFrequency = "33";
    v.independence = "2";
    v.trivialCategoryWeights[0] = "4";
    v.trivialCategoryWeights[1] = "2";
    v.trivialCategoryWeights[2] = "1";
    v.defaultReplies[4] = "Go on.";
    v.defaultQuestionReplies[1] = "Why?";
    v.defaultCharacterVoicePositionV5 = "2";
    v.sceneSoundsOn = true;
    v.introOn = false;
    v.wordWeightsOn = true;
    v.keptLastWordWeights = "tree";
    v.memoryPriority = "Long";
    v.searchScope = "250";
    v.recursionLevel = 3;
    v.addOnWordDataOn = true;
    v.suggestibleOn = true;
    v.addOnWordDataWeight = 4;
    v.addOnVersionAddress = "https://example.test/addon";
    v.addOnDownloadAddress = "http://127.0.0.1:8080";
    v.replyTimeLimitSeconds = 9;
    v.replyAsSoonAsReady = true;
    v.dreamViewFont.size = 24.5;
    v.dreamViewFont.colorG = 0.25;
    v.dreamBackgroundPath = "/data/dream.jpg";
    v.dreamerType = "P";
    v.wordWeightMultiplier = 6;
    v.autosaveMinutes = 5;
    v.hideFullscreenInfo = true;
    return v;
}

// Every value set, every line that is written only on a condition present, and nothing set that
// the start-up takes from elsewhere than the settings text (the learning switch, the relation
// type), so the file reads back into the values it was written from.
SettingsValues everyLineValues() {
    SettingsValues v = sampleValues();
    v.talkativeOn = true;
    for (bool& unused : v.keptUnusedSwitches) unused = true;
    v.libidoBehaviourOn = v.loveBehaviourOn = true;
    for (int i = 0; i < 10; ++i) {
        v.ideaBehaviourOn[i] = i % 3 != 1;
        v.ideaValues[i] = std::to_string(i);
        v.ideaTexts[i] = "idea " + std::to_string(i + 1);
        v.defaultReplies[i] = "Reply " + std::to_string(i + 1) + ".";
    }
    for (int i = 0; i < 5; ++i) v.defaultQuestionReplies[i] = "Question reply " + std::to_string(i + 1) + "?";
    v.libidoValue = "3";
    v.loveValue = "8";
    v.keptTuningValue4 = "41";
    for (int i = 0; i < 4; ++i) v.keptTuningValues[i] = std::to_string(50 + i);
    v.characterVoice = {5, 2, 7};
    v.userVoice = {4, 3, 1};
    v.keptDefaultQuestionReplyB1 = "Really?";
    v.defaultCharacterVoiceModeV4 = "6";
    v.runNumber = readRunNumber("RunNum=41\r\n");
    v.introOn = true;
    v.keptVistaPainSwitch = true;
    v.engineInUse = true;
    v.stockPhotosFirst = true;
    v.stockPhotoSearchAddress = "https://photos.example.test/search";
    v.stockPhotoSiteAddress = "https://photos.example.test/";
    v.stockPhotoPartnerAddress = "https://partner.example.test/";
    v.dreamViewFont = {"Serif", 28.25, true, false, true, 0.5, 0.125, 1};
    v.hideFullscreenInfo = true;
    v.newsFeedHost = "http://127.0.0.1:8081";
    v.newsArticleHosts = "pics.example.net, news.example.net";
    v.userName = "S\xE9" "bastien";  // Windows-1252, as the file holds it
    return v;
}

SettingsWindowValues everyLineWindowValues() {
    SettingsWindowValues w;
    w.botFont = {"DejaVu Serif", 11.5, true, false, 0x00336699};
    w.userFont = {"DejaVu Sans Mono", 9, false, true, static_cast<int32_t>(0x80000008)};
    w.masterVolumeLeft = 0x12345678;
    w.multiThreadBoxTicked = false;
    w.sceneSizeSlider = 880;
    return w;
}

std::string fixtureText(const char* name) {
    std::string text;
    EXPECT_TRUE(readWholeFile(std::string(ZV_FIXTURES) + "/settings/" + name, text)) << name;
    return text;
}

}  // namespace

TEST(SettingsFile, BundledFileHoldsEveryKeyInWriteOrder) {
    std::string bundled;
    ASSERT_TRUE(readWholeFile(std::string(ZV_FIXTURES) + "/../../data/Zuva4Std/Data/Settings.dat", bundled));
    ASSERT_GE(bundled.size(), 4u);
    EXPECT_EQ(bundled.substr(bundled.size() - 4), "\r\n\r\n");
    EXPECT_EQ(bundled.find('\n'), bundled.find("\r\n") + 1);
    // The writer's keys for a state where every conditional line is present.
    SettingsValues all = sampleValues();
    all.talkativeOn = true;
    for (bool& unused : all.keptUnusedSwitches) unused = true;
    all.libidoBehaviourOn = all.loveBehaviourOn = true;
    all.stockPhotosFirst = true;
    std::vector<std::string> written;
    for (const std::string& line : crlfLines(buildSettingsText(all, {}))) written.push_back(keyOf(line));
    std::size_t next = 0;
    for (const std::string& line : crlfLines(bundled)) {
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

// The bytes written for a state are the ones the file has always held for it: a changed key, key
// order, value form or line end shows here.
TEST(SettingsFile, TheWholeFileIsWrittenByteForByte) {
    EXPECT_EQ(buildSettingsText(everyLineValues(), everyLineWindowValues()), fixtureText("every-line.dat"));
    // Named rather than a temporary: GCC 12 at -O3 takes a temporary's strings for uninitialised.
    const SettingsValues fresh;
    EXPECT_EQ(buildSettingsText(fresh, SettingsWindowValues{}), fixtureText("fresh-values.dat"));
}

// A start that reads a written file (the values, and what the start-up reads from the same text on
// its own) writes the same bytes again, the run counter one further.
TEST(SettingsFile, AWrittenFileReadBackWritesTheSameBytes) {
    const std::string stored = fixtureText("every-line.dat");
    const std::string counted = "\r\nRunNum=42\r\n";
    ASSERT_NE(stored.find(counted), std::string::npos);
    SettingsValues back;
    readSettingsInto(stored, back, "/d/");
    back.personalityName = settingsValue(stored, kPersonalityKey).value_or("");
    back.runNumber = readRunNumber(stored);
    applyIntroSwitch(stored, back.introOn);
    back.engineInUse = true;  // set by the start-up once the engine has the settings
    SettingsWindowValues window = everyLineWindowValues();
    window.sceneSizeSlider = back.mainWindowWidth;
    std::string expected = stored;
    expected.replace(expected.find(counted), counted.size(), "\r\nRunNum=43\r\n");
    EXPECT_EQ(buildSettingsText(back, window), expected);
}

TEST(SettingsFile, ConditionalLinesAndSwitchPairs) {
    SettingsValues v;
    v.talkativeOn = true;
    v.memoryPriority = "Short";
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

    v.talkativeOn = false;
    v.memoryPriority = "Medium";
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
    SettingsValues back;
    readSettingsInto(off, back, "/d/");
    EXPECT_EQ(back.memoryPriority, "Short");
}

TEST(SettingsFile, WritingTwiceGivesTheSameBytesEndingInAnEmptyLine) {
    SettingsValues v = sampleValues();
    v.dreamerType = "p";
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
    SettingsValues v;
    v.userName = "Sam\r\nLove=10";
    v.ideaTexts[0] = "a\nScope=1";
    std::string text = buildSettingsText(v, {});
    EXPECT_NE(text.find("\r\nUsersName=Sam  Love=10\r\n"), std::string::npos);
    SettingsValues back;
    readSettingsInto(text, back, "/d/");
    EXPECT_EQ(back.loveValue, "");
    EXPECT_EQ(back.searchScope, "");  // written empty, read as written
}

// A lone CR inside a stored value (an old file, a hand edit) does not cut the value: the next save
// keeps all of it, the CR as a blank.
TEST(SettingsFile, ALoneCrInsideAValueKeepsTheRestOfTheValue) {
    SettingsValues v;
    v.defaultReplies[1] = "I see.";
    std::string text = buildSettingsText(v, {});
    const std::size_t at = text.find("DefaultReply2=I see.\r\n");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string("DefaultReply2=I see.").size(), "DefaultReply2=I\r see.");
    SettingsValues back;
    readSettingsInto(text, back, "/d/");
    EXPECT_EQ(back.defaultReplies[1], "I\r see.");
    EXPECT_NE(buildSettingsText(back, {}).find("\r\nDefaultReply2=I  see.\r\n"), std::string::npos);
}

// A count that cannot be read (no line, no number, cut short, no count a run can have) is lost with
// the file, but the run after it is never counted the first: 1 marks the first run, whose voices
// would be given again over the user's.
TEST(SettingsFile, RunCounterCountsUpAndStops) {
    struct Case {
        const char* stored;  // nullptr: no "RunNum=" line
        int16_t next;
    } cases[] = {{nullptr, 2}, {"1", 2}, {"7", 8}, {"32766", 32767}, {"32767", 32767},
                 {"abc", 2},   {"-3", 2}, {"0", 2},  {"2.5", 3}};
    for (const Case& c : cases) {
        std::string text = c.stored ? std::string("RunNum=") + c.stored + "\r\n" : "Intro=True\r\n";
        RunNumberValue run = readRunNumber(text);
        EXPECT_EQ(run.present, c.stored != nullptr);
        EXPECT_EQ(nextRunNumber(run), c.next) << (c.stored ? c.stored : "(none)");
    }
    EXPECT_EQ(nextRunNumber(readRunNumber("Intro=True\r\nRunNum=7")), 2);  // cut short: read as 0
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

TEST(SettingsFile, AStoredWindowSizeIsKeptWithinTheSizesTheSliderOffers) {
    const std::pair<const char*, int32_t> cases[] = {
        {"SceneSize=99999\r\n", 1920}, {"SceneSize=-5\r\n", 200}, {"SceneSize=900\r\n", 900},
        {"SceneSize=wide\r\n", 700},
    };
    for (const auto& [text, width] : cases) {
        SettingsValues v;
        readSettingsInto(text, v, "/home/u/Documents/Zuva4Std/");
        EXPECT_EQ(v.mainWindowWidth, width) << text;
    }
}

TEST(SettingsFile, MissingKeysTakeTheirDefaults) {
    SettingsValues v;
    readSettingsInto("", v, "/home/u/Documents/Zuva4Std/");
    EXPECT_EQ(v.currentSceneName, "Zuva-Universe");
    EXPECT_EQ(v.replyTimeLimitSeconds, 5);
    EXPECT_EQ(v.addOnWordDataWeight, 1);
    EXPECT_EQ(v.recursionLevel, 1);
    EXPECT_EQ(v.mainWindowWidth, 700);
    EXPECT_EQ(v.searchScope, "333");
    EXPECT_EQ(v.replyMode, ReplyMode::One);
    EXPECT_EQ(v.memoryPriority, "Short");
    EXPECT_EQ(v.autosaveMinutes, 2);
    EXPECT_EQ(v.wordWeightMultiplier, 1);
    EXPECT_EQ(v.dreamerType, "O");
    EXPECT_EQ(v.dreamViewFont.name, "Arial");
    EXPECT_EQ(v.dreamViewFont.size, 36);
    EXPECT_EQ(v.dreamViewFont.colorB, 1);
    EXPECT_EQ(v.dreamBackgroundPath, "/home/u/Documents/Zuva4Std/3DMedia/Textures/ZuvaLand/DreamBackground7.jpg");
    EXPECT_EQ(v.learningSetting, "");
    EXPECT_TRUE(isFirstRun(""));
}

TEST(SettingsFile, ValueRulesOfTheLoader) {
    struct Case {
        const char* text;
        ReplyMode replyMode;
    } modes[] = {{"Elaborate=R\r\n", ReplyMode::Random}, {"Elaborate=2\r\n", ReplyMode::Two},
                 {"Elaborate=2.0\r\n", ReplyMode::Two},  {"Elaborate=1\r\n", ReplyMode::One},
                 {"Elaborate=r\r\n", ReplyMode::One},    {"Elaborate=7\r\n", ReplyMode::One},
                 {"Elaborate=\r\n", ReplyMode::One},     {"Scope=1\r\n", ReplyMode::One}};
    for (const Case& c : modes) {
        SettingsValues v;
        readSettingsInto(c.text, v, "/d/");
        EXPECT_EQ(v.replyMode, c.replyMode) << c.text;
    }
    SettingsValues v;
    readSettingsInto("ECValue=0\r\nRecursion=0\r\nLearning=0\r\nSkin=Blue.skn\r\nQuestFreq=150\r\n"
                     "MemoryPriority=long\r\nMessageDelay=x\r\n",
                     v, "/d/");
    EXPECT_EQ(v.addOnWordDataWeight, 1);
    EXPECT_EQ(v.recursionLevel, 1);
    EXPECT_EQ(v.learningSetting, "0");
    EXPECT_EQ(v.currentSkinName, "Blue");
    EXPECT_EQ(v.chosenSkinName, "Blue");
    EXPECT_EQ(v.questionFrequency, "150");
    EXPECT_EQ(v.memoryPriority, "Long");
    EXPECT_EQ(v.replyTimeLimitSeconds, 5);
    SettingsValues plain;
    readSettingsInto("Skin=Blue\r\n", plain, "/d/");
    EXPECT_EQ(plain.currentSkinName, "Blue");
    EXPECT_EQ(plain.chosenSkinName, "Blue");  // the skin the panel shows chosen until another is
    EXPECT_FALSE(isFirstRun("x=1\r\n38firstover=true\r\n"));
}

// Each reply mode is written as the one text the file has always held for it and reads back as
// itself; the mode before any settings were read writes an empty value, which reads as one reply.
TEST(SettingsFile, EachReplyModeIsWrittenAsItsTextAndReadsBack) {
    const struct {
        ReplyMode mode;
        const char* line;
        ReplyMode readBack;
    } cases[] = {{ReplyMode::One, "Elaborate=1", ReplyMode::One},
                 {ReplyMode::Two, "Elaborate=2", ReplyMode::Two},
                 {ReplyMode::Random, "Elaborate=R", ReplyMode::Random},
                 {ReplyMode::Unset, "Elaborate=", ReplyMode::One}};
    for (const auto& c : cases) {
        SettingsValues v = sampleValues();
        v.replyMode = c.mode;
        const std::string text = buildSettingsText(v, {});
        std::vector<std::string> lines = crlfLines(text);
        EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(c.line)), lines.end()) << c.line;
        SettingsValues back;
        back.replyMode = ReplyMode::Unset;
        readSettingsInto(text, back, "/d/");
        EXPECT_EQ(back.replyMode, c.readBack) << c.line;
    }
}

TEST(SettingsFile, WrittenValuesReadBack) {
    SettingsValues v = sampleValues();
    v.runNumber.number = 4;
    SettingsValues back;
    std::string text = buildSettingsText(v, {});
    readSettingsInto(text, back, "/d/");
    EXPECT_EQ(back.currentSceneName, v.currentSceneName);
    EXPECT_EQ(back.currentSkinName, v.currentSkinName);
    EXPECT_EQ(back.learningSetting, "0");
    EXPECT_EQ(back.askAboutUnknownWordsOn, true);
    EXPECT_EQ(back.userName, "Sam");
    EXPECT_EQ(back.secondsBetweenComments, "45");
    EXPECT_EQ(back.triggerWordsOn, true);
    EXPECT_EQ(back.characterVoice.mouthShapeMode, 3);
    EXPECT_EQ(back.userVoice.speechInterface, 5);
    EXPECT_EQ(back.replyMode, ReplyMode::Random);
    EXPECT_TRUE(back.userVoiceOn);
    EXPECT_TRUE(back.egoBehaviourOn);
    EXPECT_TRUE(back.ideaBehaviourOn[6]);
    EXPECT_FALSE(back.ideaBehaviourOn[5]);
    EXPECT_EQ(back.egoValue, "7");
    EXPECT_EQ(back.ideaTexts[2], "music");
    EXPECT_EQ(back.ideaValues[9], "4");
    EXPECT_EQ(back.minimumRelevance, "20");
    EXPECT_EQ(back.maximumRelevance, "55");
    EXPECT_EQ(back.sameWordValue, "12");
    EXPECT_EQ(back.keptTuningValues[4], "3");
    EXPECT_EQ(back.relatedWordValue, "9");
    EXPECT_EQ(back.questionFrequency, "33");
    EXPECT_EQ(back.trivialCategoryWeights[0], "4");
    EXPECT_EQ(back.defaultReplies[4], "Go on.");
    EXPECT_EQ(back.defaultQuestionReplies[1], "Why?");
    EXPECT_EQ(back.defaultCharacterVoicePositionV5, "2");
    EXPECT_TRUE(back.sceneSoundsOn);
    EXPECT_TRUE(back.wordWeightsOn);
    EXPECT_EQ(back.keptLastWordWeights, "tree");
    EXPECT_EQ(back.memoryPriority, "Long");
    EXPECT_EQ(back.searchScope, "250");
    EXPECT_EQ(back.recursionLevel, 3);
    EXPECT_TRUE(back.addOnWordDataOn);
    EXPECT_TRUE(back.suggestibleOn);
    EXPECT_EQ(back.addOnWordDataWeight, 4);
    EXPECT_EQ(back.addOnVersionAddress, "https://example.test/addon");
    EXPECT_EQ(back.addOnDownloadAddress, "http://127.0.0.1:8080");
    EXPECT_EQ(back.replyTimeLimitSeconds, 9);
    EXPECT_TRUE(back.replyAsSoonAsReady);
    EXPECT_EQ(back.dreamViewFont.size, 24.5);
    EXPECT_EQ(back.dreamViewFont.colorG, 0.25);
    EXPECT_EQ(back.dreamBackgroundPath, "/data/dream.jpg");
    EXPECT_EQ(back.dreamerType, "P");
    EXPECT_EQ(back.wordWeightMultiplier, 6);
    EXPECT_EQ(back.autosaveMinutes, 5);
    EXPECT_TRUE(back.hideFullscreenInfo);
    EXPECT_EQ(readRunNumber(text).text, "5");
    EXPECT_FALSE(isFirstRun(text));
}

TEST(SettingsFile, NewsAddressesAreKeptWhenSetAndAbsentOtherwise) {
    SettingsValues v;
    const std::string unset = buildSettingsText(v, {});
    EXPECT_EQ(unset.find("NewsFeedHost="), std::string::npos);
    EXPECT_EQ(unset.find("NewsArticleHosts="), std::string::npos);
    SettingsValues none;
    readSettingsInto(unset, none, "/d/");
    EXPECT_TRUE(none.newsFeedHost.empty());
    EXPECT_TRUE(none.newsArticleHosts.empty());

    v.newsFeedHost = "http://127.0.0.1:8080";
    v.newsArticleHosts = "pics.example.net, news.example.net";
    SettingsValues back;
    readSettingsInto(buildSettingsText(v, {}), back, "/d/");
    EXPECT_EQ(back.newsFeedHost, v.newsFeedHost);
    EXPECT_EQ(back.newsArticleHosts, v.newsArticleHosts);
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
    const SettingsValues values;
    for (const Case& c : cases) {
        SettingsWindowValues w;
        w.botFont.size = c.size;
        w.userFont.size = c.size;
        std::string text = buildSettingsText(values, w);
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

// The exit saves the settings three times: a text already written to a path is not written there
// again, so a file changed from outside meanwhile keeps the change; a new text, or a text written
// to another path, is written; a failed write leaves nothing remembered.
TEST(SettingsFile, AWriterLeavesAFileAloneForTheTextItLastWroteThere) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("zv-settings-writer-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const std::string here = (root / "Data" / "Settings.dat").string();
    const std::string there = (root / "Other" / "Settings.dat").string();
    const std::string kMark = "changed from outside";
    const struct {
        const std::string& path;
        const char* text;
        bool fails;
        bool written;
    } steps[] = {
        {here, "A=1\r\n", false, true},   {here, "A=1\r\n", false, false}, {here, "A=2\r\n", false, true},
        {here, "A=1\r\n", false, true},   {there, "A=1\r\n", false, true}, {here, "A=1\r\n", false, false},
        {here, "A=3\r\n", true, false},   {here, "A=3\r\n", false, true},  {here, "A=3\r\n", false, false},
    };
    SettingsFileWriter writer;
    int index = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(index++);
        if (step.fails) setAtomicWriteFaultForTests([](std::size_t, std::size_t) -> std::size_t { return 0; });
        EXPECT_EQ(writer.write(step.path, step.text), !step.fails);
        setAtomicWriteFaultForTests(nullptr);
        EXPECT_EQ(readSettingsFile(step.path), step.written ? step.text : kMark);
        ASSERT_TRUE(writeFileAtomic(step.path, kMark));
    }
    fs::remove_all(root);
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

// A stored text that lacks keys takes the bundled value of each, so that nothing read from it (and
// nothing written back) is blank where the bundled settings give a value; what it holds stays.
TEST(SettingsFile, MissingKeysAreCompletedFromTheBundledSettings) {
    std::string bundled;
    ASSERT_TRUE(readWholeFile(std::string(ZV_FIXTURES) + "/../../data/Zuva4Std/Data/Settings.dat", bundled));
    const std::string everyKey = buildSettingsText(sampleValues(), {});
    // The text with each key's value blanked, as a start that had no settings to read wrote it.
    auto blanked = [](std::string text, std::initializer_list<const char*> keys) {
        for (const std::string key : keys) {
            const std::size_t at = text.find("\r\n" + key);
            if (at == std::string::npos) continue;
            const std::size_t value = at + 2 + key.size();
            text.erase(value, text.find("\r\n", value) - value);
        }
        return text;
    };
    const std::string withoutSettings = blanked(everyKey, {"Learning=", "Ego=", "Love=", "Horny=", "SecsBtwnComments=",
                                                           "DefaultReply1=", "BotsName="});
    struct Case {
        const char* name;
        std::string stored;
        bool nothingUsable;
        std::vector<std::string> someTaken;  // keys the result takes from the bundled settings
        std::vector<std::pair<std::string, std::string>> read;  // key, value read from the result
    } const cases[] = {
        {"empty", "", true, {"BotsName", "UsersName", "Learning"}, {{"BotsName=", "Zuva"}, {"Learning=", "1"}, {"UsersName=", "User"}}},
        {"junk bytes", std::string("\x01\xff\x7fjunk\r\n=\r\nno key here", 25), true, {"BotsName"}, {{"BotsName=", "Zuva"}}},
        {"no line ends", "UsersName=Sam", true, {"UsersName"}, {{"UsersName=", "User"}}},
        {"some keys", "UsersName=Sam\r\nbotsname=Ada\r\n", false, {"Learning", "SceneUI", "DefaultReply1"},
         {{"UsersName=", "Sam"}, {"BotsName=", "Ada"}, {"Learning=", "1"}, {"DefaultReply1=", "Tell me more."}}},
        {"last line cut short", "UsersName=Sam\r\nBotsName=Ad", false, {"BotsName"}, {{"UsersName=", "Sam"}, {"BotsName=", "Zuva"}}},
        {"every key", everyKey, false, {}, {{"UsersName=", "Sam"}, {"Learning=", "0"}, {"SceneUI=", "Garden"}}},
        // Written by a start that had no settings (an older program's, on an install without them):
        // its blanks hold nothing and take the bundled values; what it holds stays.
        {"written without settings", withoutSettings, false, {"Learning", "Ego", "SecsBtwnComments", "DefaultReply1", "BotsName"},
         {{"UsersName=", "Sam"}, {"SceneUI=", "Garden"}, {"Learning=", "1"}, {"Ego=", "10"}, {"BotsName=", "Zuva"},
          {"DefaultReply1=", "Tell me more."}}},
        // A user's own blank values in a file the program wrote with its settings stay blank.
        {"blanks of the user's", blanked(everyKey, {"DefaultReply1=", "Ego=", "Learning="}), false, {},
         {{"DefaultReply1=", ""}, {"Ego=", ""}, {"Learning=", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CompletedSettings done = completeFromBundled(c.stored, bundled);
        EXPECT_EQ(done.nothingUsable, c.nothingUsable);
        for (const std::string& key : c.someTaken)
            EXPECT_NE(std::find(done.keysTaken.begin(), done.keysTaken.end(), key), done.keysTaken.end()) << key;
        if (c.someTaken.empty()) {
            EXPECT_TRUE(done.keysTaken.empty());
            EXPECT_EQ(done.text, c.stored);
        }
        for (const auto& [key, value] : c.read) EXPECT_EQ(settingsValue(done.text, key), value) << key;
        // Read and written back, no key the bundled settings filled is blank.
        SettingsValues v;
        readSettingsInto(done.text, v, "/data/");
        const std::string written = buildSettingsText(v, {});
        for (const std::string& name : done.keysTaken) {
            const std::string key = name + "=";
            const auto fromBundled = settingsValue(bundled, key);
            // The fonts are the boxes' (the start applies them), the personality the loader's.
            if (!fromBundled || fromBundled->empty() || key == "Personality=" || key.rfind("ZuvaFont", 0) == 0 ||
                key.rfind("UserFont", 0) == 0)
                continue;
            EXPECT_NE(settingsValue(written, key).value_or(""), "") << key;
        }
    }
}

// The keys every write holds are those of a file written with no switch on; switches written only
// while on, and values written only when set, are not among them.
TEST(SettingsFile, KeysAlwaysWrittenAreTheLinesOfEveryWrite) {
    SettingsWindowValues ticked;
    ticked.multiThreadBoxTicked = true;
    std::vector<std::string> written;
    for (const std::string& line : crlfLines(buildSettingsText(SettingsValues{}, ticked)))
        if (!line.empty() && std::find(written.begin(), written.end(), keyOf(line)) == written.end()) written.push_back(keyOf(line));
    EXPECT_EQ(keysAlwaysWritten(), written);
    for (const char* never : {"LibidoBehave=", "LastWW=", "NewsFeedHost=", "MultiThreaded=", "Suggestible="})
        EXPECT_EQ(std::find(keysAlwaysWritten().begin(), keysAlwaysWritten().end(), never), keysAlwaysWritten().end()) << never;
}
