#include "program/settings_file.h"

#include <algorithm>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

#include "zv/files.h"
#include "zv/keyvalue.h"
#include "zv/numbers.h"
#include "zv/text.h"

namespace zv {
namespace {

// Text box font sizes are kept to four decimals, the precision font sizes are stored with.
std::string fontSizeText(double points) {
    return fractionText(std::isfinite(points) ? std::round(points * 10000) / 10000 : points);
}

class SettingsWriter {
public:
    // One line; a line break inside a value would start a line that the reader takes as a key.
    void line(std::string_view key, std::string_view value) {
        text_.append(key);
        for (char c : value) text_.push_back(c == '\r' || c == '\n' ? ' ' : c);
        text_ += "\r\n";
    }
    void fixed(std::string_view wholeLine) { line(wholeLine, {}); }
    void number(std::string_view key, long long value) { line(key, std::to_string(value)); }
    void truth(std::string_view key, bool on) { line(key, on ? "True" : "False"); }
    void pair(std::string_view key, bool on) { truth(key, on); }
    void flag(std::string_view key, bool on) {
        if (on) truth(key, true);
    }
    void font(std::string_view prefix, const FontSpec& f) {
        std::string p(prefix);
        line(p + "=", f.name);
        line(p + "Size=", fontSizeText(f.size));
        truth(p + "Bold=", f.bold);
        truth(p + "Italic=", f.italic);
        number(p + "Color=", f.color);
    }
    std::string finish() { return text_ + "\r\n"; }

private:
    std::string text_;
};

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string normalisedDreamerType(const std::string& dreamerType) {
    return dreamerType == "O" || dreamerType == "P" ? dreamerType : "O";
}

std::string_view replyModeText(ReplyMode mode) {
    switch (mode) {
        case ReplyMode::One: return "1";
        case ReplyMode::Two: return "2";
        case ReplyMode::Random: return "R";
        case ReplyMode::Unset: break;
    }
    return "";
}

int16_t nextRunNumber(const RunNumberValue& run) {
    if (run.number) return *run.number >= 32767 ? int16_t{32767} : static_cast<int16_t>(*run.number + 1);
    // An empty counter (no settings file) or one that is not a number starts the count anew.
    return 1;
}

std::string buildSettingsText(const SettingsValues& v, const SettingsWindowValues& w) {
    SettingsWriter out;
    out.line("SceneUI=", v.currentSceneName);
    out.line("Personality=", v.personalityName);
    out.line("Skin=", v.currentSkinName);
    out.line("Learning=", v.selfTalkOn ? std::string("1") : v.learningSetting);
    out.pair("Teaching=", v.askAboutUnknownWordsOn);
    out.line("UsersName=", v.userName);
    out.line("BotsName=", v.characterName);
    out.flag("OrthrusOn=", v.keptUnusedSwitches[0]);
    out.flag("ChimeraOn=", v.keptUnusedSwitches[1]);
    out.flag("OuroborusOn=", v.keptUnusedSwitches[2]);
    out.flag("Talkative=", v.talkativeOn);
    out.line("SecsBtwnComments=", v.secondsBetweenComments);
    out.line("AutoTrig=", v.triggerWordsOn ? "on" : "off");
    out.number("ZSapi4Voice=", v.characterVoice.mouthShapeMode);
    out.number("ZSapi5Voice=", v.characterVoice.visemeVoicePosition);
    out.number("ZSapiVers=", v.characterVoice.speechInterface);
    out.number("USapi4Voice=", v.userVoice.mouthShapeMode);
    out.number("USapi5Voice=", v.userVoice.visemeVoicePosition);
    out.number("USapiVers=", v.userVoice.speechInterface);
    out.line("Elaborate=", replyModeText(v.replyMode));
    out.pair("Talkative=", v.talkativeOn);
    out.pair("ChatWithUserVoice=", v.userVoiceOn);
    out.flag("LibidoBehave=", v.libidoBehaviourOn);
    out.flag("EgoBehave=", v.egoBehaviourOn);
    out.flag("LoveBehave=", v.loveBehaviourOn);
    for (int i = 0; i < 10; ++i) out.flag("Idea" + std::to_string(i + 1) + "Behave=", v.ideaBehaviourOn[i]);
    out.line("Ego=", v.egoValue);
    out.line("Horny=", v.libidoValue);
    out.line("Love=", v.loveValue);
    for (int i = 0; i < 10; ++i) out.line("Idea" + std::to_string(i + 1) + "Value=", v.ideaValues[i]);
    for (int i = 0; i < 10; ++i) out.line("Idea" + std::to_string(i + 1) + "Text=", v.ideaTexts[i]);
    out.line("RelVar=", v.minimumRelevance);
    out.line("RelVar2=", v.maximumRelevance);
    out.line("RelVar3=", v.sameWordValue);
    out.line("RelVar4=", v.keptTuningValue4);
    for (int i = 0; i < 5; ++i) out.line("RelVar" + std::to_string(i + 5) + "=", v.keptTuningValues[i]);
    out.line("RelVar10=", v.relatedWordValue);
    out.line("QuestFreq=", v.questionFrequency);
    out.line("Independence=", v.independence);
    out.line("MasterRel=", v.maximumRelevance);
    out.line("MinimumRel=", v.minimumRelevance);
    out.line("SameWord=", v.sameWordValue);
    out.line("RelatedWord=", v.relatedWordValue);
    for (int i = 0; i < 3; ++i) out.line("TrivCat" + std::to_string(i + 1) + "=", v.trivialCategoryWeights[i]);
    for (int i = 0; i < 3; ++i) out.line("MVCat" + std::to_string(i + 1) + "=", v.trivialCategoryWeights[i]);
    if (v.memoryPriority == "Short") out.fixed("MemoryPriority=shrt");
    else if (v.memoryPriority == "Long") out.fixed("MemoryPriority=long");
    out.font("ZuvaFont", w.botFont);
    out.font("UserFont", w.userFont);
    for (int i = 0; i < 10; ++i) out.line("DefaultReply" + std::to_string(i + 1) + "=", v.defaultReplies[i]);
    for (int i = 0; i < 5; ++i) out.line("DefaultQReply" + std::to_string(i + 1) + "=", v.defaultQuestionReplies[i]);
    out.line("DefaultQReplyB1=", v.keptDefaultQuestionReplyB1);
    out.line("DefaultVoice4=", v.defaultCharacterVoiceModeV4);
    out.line("DefaultVoice5=", v.defaultCharacterVoicePositionV5);
    out.number("MasterVolume=", w.masterVolumeLeft & 0xFFFFu);
    out.pair("SoundOn=", v.sceneSoundsOn);
    out.number("RunNum=", nextRunNumber(v.runNumber));
    out.pair("Intro=", v.introOn);
    out.pair("VistaPain=", v.keptVistaPainSwitch);
    out.pair("UseCPPEngine=", v.engineInUse);
    out.flag("WordWeights=", v.wordWeightsOn);
    if (!v.keptLastWordWeights.empty()) out.line("LastWW=", v.keptLastWordWeights);
    out.line("MemoryPriority=", v.memoryPriority);
    out.fixed("38FirstOver=True");
    out.line("Scope=", v.searchScope);
    out.number("Recursion=", v.recursionLevel);
    out.number("CurrentFractal=", v.keptCurrentFractal);
    if (!w.multiThreadBoxTicked) out.fixed("MultiThreaded=False");
    out.pair("ViriradEvivOn=", v.addOnWordDataOn);
    out.flag("Suggestible=", v.suggestibleOn);
    out.number("ECValue=", v.addOnWordDataWeight);
    out.line("AddOnVersionAddress=", v.addOnVersionAddress);
    out.line("AddOnDownloadAddress=", v.addOnDownloadAddress);
    out.flag("FotoliaFirst=", v.stockPhotosFirst);
    out.line("StockPhotoSearchAddress=", v.stockPhotoSearchAddress);
    out.line("StockPhotoSiteAddress=", v.stockPhotoSiteAddress);
    out.line("StockPhotoPartnerAddress=", v.stockPhotoPartnerAddress);
    out.number("MessageDelay=", v.replyTimeLimitSeconds);
    out.flag("ReturnImmediately=", v.replyAsSoonAsReady);
    out.line("BotFontDreamName=", v.dreamViewFont.name);
    out.line("BotFontDreamSize=", fractionText(v.dreamViewFont.size));
    out.truth("BotFontDreamBold=", v.dreamViewFont.bold);
    out.truth("BotFontDreamItalic=", v.dreamViewFont.italic);
    out.truth("BotFontDreamUnderline=", v.dreamViewFont.underline);
    out.line("BotFontDreamColorR=", fractionText(v.dreamViewFont.colorR));
    out.line("BotFontDreamColorG=", fractionText(v.dreamViewFont.colorG));
    out.line("BotFontDreamColorB=", fractionText(v.dreamViewFont.colorB));
    out.line("DreamLandImagePath=", v.dreamBackgroundPath);
    out.line("DreamerType=", normalisedDreamerType(v.dreamerType));
    out.number("Weight=", v.wordWeightMultiplier);
    out.number("SavePersonalityValue=", v.autosaveMinutes);
    out.pair("DoNotShowFullscreenInfo=", v.hideFullscreenInfo);
    out.number("SceneSize=", w.sceneSizeSlider);
    if (!v.newsFeedHost.empty()) out.line("NewsFeedHost=", v.newsFeedHost);
    if (!v.newsArticleHosts.empty()) out.line("NewsArticleHosts=", v.newsArticleHosts);
    return out.finish();
}

std::optional<std::string> settingsValue(std::string_view text, std::string_view key) {
    return findKeyValue(text, key, kProgramKeys);
}

bool settingsHasLine(std::string_view text, std::string_view line) {
    return hasWholeLine(text, line, false);
}

std::optional<double> numberValue(std::string_view value) {
    std::string t = trimSpaces(value);
    // Only sign, digits, one point and an exponent: the form the file stores.
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    bool digits = false;
    while (i < t.size() && isAsciiDigit(t[i])) ++i, digits = true;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isAsciiDigit(t[i])) ++i, digits = true;
    }
    if (!digits) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        std::size_t e = i + 1;
        if (e < t.size() && (t[e] == '+' || t[e] == '-')) ++e;
        bool expDigits = false;
        while (e < t.size() && isAsciiDigit(t[e])) ++e, expDigits = true;
        if (!expDigits) return std::nullopt;
        i = e;
    }
    if (i != t.size()) return std::nullopt;
    double x = parseNumber(t);
    if (!std::isfinite(x)) return std::nullopt;
    return x;
}

namespace {
template <class Int>
std::optional<Int> integerValue(std::string_view value) {
    std::optional<double> x = numberValue(value);
    if (!x) return std::nullopt;
    double r = std::nearbyint(*x);  // the default rounding: halves to the even neighbour
    if (r < static_cast<double>(std::numeric_limits<Int>::min()) ||
        r > static_cast<double>(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(r);
}
}  // namespace

std::optional<int16_t> int16Value(std::string_view value) { return integerValue<int16_t>(value); }
std::optional<int32_t> int32Value(std::string_view value) { return integerValue<int32_t>(value); }

NumberBoxEntry numberBoxEntry(std::string_view text, int16_t fallback) {
    if (auto n = int16Value(text)) return {*n, std::nullopt};
    if (text.empty()) return {fallback, std::nullopt};
    return {fallback, std::to_string(fallback)};
}

std::string fractionText(double value) {
    if (!std::isfinite(value)) return "0";
    std::string t = formatText("%.7g", value);
    return t == "-0" ? "0" : t;
}

std::string readSettingsFile(const std::string& path) {
    return readSettingsFileChecked(path).value_or(std::string());
}

std::optional<std::string> readSettingsFileChecked(const std::string& path) {
    std::string text;
    if (path.empty()) return text;
    if (readTextFileChecked(path, text) == FileRead::Unreadable) return std::nullopt;
    return text;
}

bool writeSettingsFile(const std::string& path, std::string_view text) {
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return writeFileAtomic(path, text);
}

void readSettingsInto(std::string_view text, SettingsValues& v, const std::string& dataRoot) {
    auto value = [&](std::string_view key) { return settingsValue(text, key); };
    auto has = [&](std::string_view line) { return settingsHasLine(text, line); };
    auto text16 = [&](std::string_view key, int16_t& target) {
        if (auto s = value(key))
            if (auto n = int16Value(*s)) target = *n;
    };
    auto textInto = [&](std::string_view key, std::string& target) {
        if (auto s = value(key)) target = *s;
    };

    v.sceneSoundsOn = has("SoundOn=True");
    v.keptVistaPainSwitch = has("VistaPain=True");
    v.currentSceneName = "Zuva-Universe";
    textInto("SceneUI=", v.currentSceneName);
    textInto("Learning=", v.learningSetting);
    if (has("Teaching=True")) v.askAboutUnknownWordsOn = true;
    if (has("OrthrusOn=True")) v.keptUnusedSwitches[0] = true;
    if (has("ChimeraOn=True")) v.keptUnusedSwitches[1] = true;
    if (has("OuroborusOn=True")) v.keptUnusedSwitches[2] = true;
    textInto("UsersName=", v.userName);
    textInto("BotsName=", v.characterName);
    textInto("SecsBtwnComments=", v.secondsBetweenComments);
    if (has("AutoTrig=on")) v.triggerWordsOn = true;
    if (has("AutoTrig=off")) v.triggerWordsOn = false;
    text16("ZSapi4Voice=", v.characterVoice.mouthShapeMode);
    text16("ZSapi5Voice=", v.characterVoice.visemeVoicePosition);
    text16("ZSapiVers=", v.characterVoice.speechInterface);
    text16("USapi4Voice=", v.userVoice.mouthShapeMode);
    text16("USapi5Voice=", v.userVoice.visemeVoicePosition);
    text16("USapiVers=", v.userVoice.speechInterface);
    // Without a stored mode the first mode applies, as with any value that is not "2" or "R".
    std::optional<std::string> mode = value("Elaborate=");
    std::optional<double> modeNumber = mode ? numberValue(*mode) : std::nullopt;
    if (mode && *mode == "R") v.replyMode = ReplyMode::Random;
    else if (modeNumber && *modeNumber == 2) v.replyMode = ReplyMode::Two;
    else v.replyMode = ReplyMode::One;
    v.userVoiceOn = has("ChatWithUserVoice=True");
    if (has("Talkative=True")) v.talkativeOn = true;
    if (has("LibidoBehave=True")) v.libidoBehaviourOn = true;
    if (has("EgoBehave=True")) v.egoBehaviourOn = true;
    if (has("LoveBehave=True")) v.loveBehaviourOn = true;
    for (int i = 0; i < 10; ++i)
        if (has("Idea" + std::to_string(i + 1) + "Behave=True")) v.ideaBehaviourOn[i] = true;
    textInto("RelVar=", v.minimumRelevance);
    textInto("RelVar2=", v.maximumRelevance);
    textInto("RelVar3=", v.sameWordValue);
    textInto("RelVar4=", v.keptTuningValue4);
    for (int i = 0; i < 5; ++i) textInto("RelVar" + std::to_string(i + 5) + "=", v.keptTuningValues[i]);
    textInto("RelVar10=", v.relatedWordValue);
    textInto("Independence=", v.independence);
    textInto("QuestFreq=", v.questionFrequency);
    textInto("Ego=", v.egoValue);
    textInto("Horny=", v.libidoValue);
    textInto("Love=", v.loveValue);
    for (int i = 0; i < 10; ++i) textInto("Idea" + std::to_string(i + 1) + "Text=", v.ideaTexts[i]);
    for (int i = 0; i < 10; ++i) textInto("Idea" + std::to_string(i + 1) + "Value=", v.ideaValues[i]);
    for (int i = 0; i < 3; ++i) textInto("MVCat" + std::to_string(i + 1) + "=", v.trivialCategoryWeights[i]);
    for (int i = 0; i < 10; ++i) textInto("DefaultReply" + std::to_string(i + 1) + "=", v.defaultReplies[i]);
    for (int i = 0; i < 5; ++i) textInto("DefaultQReply" + std::to_string(i + 1) + "=", v.defaultQuestionReplies[i]);
    textInto("DefaultQReplyB1=", v.keptDefaultQuestionReplyB1);
    textInto("DefaultVoice4=", v.defaultCharacterVoiceModeV4);
    textInto("DefaultVoice5=", v.defaultCharacterVoicePositionV5);
    textInto("LastWW=", v.keptLastWordWeights);
    if (has("FotoliaFirst=True")) v.stockPhotosFirst = true;
    textInto("StockPhotoSearchAddress=", v.stockPhotoSearchAddress);
    textInto("StockPhotoSiteAddress=", v.stockPhotoSiteAddress);
    textInto("StockPhotoPartnerAddress=", v.stockPhotoPartnerAddress);
    v.replyTimeLimitSeconds = 5;
    text16("MessageDelay=", v.replyTimeLimitSeconds);
    v.replyAsSoonAsReady = has("ReturnImmediately=True");
    if (has("Suggestible=True")) v.suggestibleOn = true;
    v.memoryPriority = "Short";
    if (has("MemoryPriority=Long")) v.memoryPriority = "Long";
    v.searchScope = "333";
    textInto("Scope=", v.searchScope);
    v.recursionLevel = 1;
    text16("Recursion=", v.recursionLevel);
    if (v.recursionLevel == 0) v.recursionLevel = 1;
    v.addOnWordDataWeight = 1;
    text16("ECValue=", v.addOnWordDataWeight);
    if (v.addOnWordDataWeight == 0) v.addOnWordDataWeight = 1;
    textInto("AddOnVersionAddress=", v.addOnVersionAddress);
    textInto("AddOnDownloadAddress=", v.addOnDownloadAddress);
    v.wordWeightsOn = has("WordWeights=True");
    v.dreamViewFont = DreamFontSpec{};
    textInto("BotFontDreamName=", v.dreamViewFont.name);
    auto fraction = [&](std::string_view key, double& target) {
        if (auto s = value(key))
            if (auto x = numberValue(*s)) target = *x;
    };
    fraction("BotFontDreamSize=", v.dreamViewFont.size);
    v.dreamViewFont.bold = has("BotFontDreamBold=True");
    v.dreamViewFont.italic = has("BotFontDreamItalic=True");
    v.dreamViewFont.underline = has("BotFontDreamUnderline=True");
    fraction("BotFontDreamColorR=", v.dreamViewFont.colorR);
    fraction("BotFontDreamColorG=", v.dreamViewFont.colorG);
    fraction("BotFontDreamColorB=", v.dreamViewFont.colorB);
    v.dreamBackgroundPath = dataRoot + "3DMedia/Textures/ZuvaLand/DreamBackground7.jpg";
    textInto("DreamLandImagePath=", v.dreamBackgroundPath);
    v.dreamerType = "O";
    textInto("DreamerType=", v.dreamerType);
    v.autosaveMinutes = 2;
    if (auto s = value("SavePersonalityValue="))
        if (auto n = int32Value(*s)) v.autosaveMinutes = *n;
    v.wordWeightMultiplier = 1;
    text16("Weight=", v.wordWeightMultiplier);
    v.mainWindowWidth = 700;
    // A stored size outside what the window-size slider offers is taken as its nearest end.
    if (auto s = value("SceneSize="))
        if (auto n = int32Value(*s)) v.mainWindowWidth = std::clamp(*n, kMainWindowWidthMin, kMainWindowWidthMax);
    if (has("DoNotShowFullscreenInfo=True")) v.hideFullscreenInfo = true;
    if (has("ViriradEvivOn=True")) v.addOnWordDataOn = true;
    textInto("NewsFeedHost=", v.newsFeedHost);
    textInto("NewsArticleHosts=", v.newsArticleHosts);
    if (auto skin = value("Skin=")) {
        std::size_t dot = skin->find('.');
        v.currentSkinName = dot == std::string::npos ? *skin : skin->substr(0, dot);
        if (dot != std::string::npos) v.chosenSkinName = v.currentSkinName;
    }
}

RunNumberValue readRunNumber(std::string_view settingsText) {
    RunNumberValue run;
    constexpr KeyLookup kFoundEvenUnended{false, "\r\n", UnendedValue::Empty};
    run.keyFound = findKeyValue(settingsText, "RunNum=", kFoundEvenUnended).has_value();
    if (auto value = settingsValue(settingsText, "RunNum=")) {
        run.present = true;
        run.text = *value;
        run.number = int16Value(*value);
    } else if (run.keyFound) {
        // A counter line that does not end is not read: this run counts as 0.
        run.number = 0;
    }
    return run;
}

void applyIntroSwitch(std::string_view settingsText, bool& introOn) {
    if (settingsHasLine(settingsText, "Intro=True")) introOn = true;
    if (settingsHasLine(settingsText, "Intro=False")) introOn = false;
}

bool isFirstRun(std::string_view settingsText) {
    return !settingsHasLine(settingsText, "38FirstOver=True");
}

}  // namespace zv
