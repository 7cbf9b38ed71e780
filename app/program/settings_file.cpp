#include "program/settings_file.h"

#include <algorithm>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>
#include <type_traits>

#include "zv/files.h"
#include "zv/keyvalue.h"
#include "zv/numbers.h"
#include "zv/text.h"

namespace zv {
namespace {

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
    if (run.number && *run.number >= 1)
        return *run.number >= 32767 ? int16_t{32767} : static_cast<int16_t>(*run.number + 1);
    // A counter lost with a damaged file (none, no number, cut short, no count a run can have) starts
    // anew, but never at 1: that marks the first run, which this was not, and the first run's voices
    // would be given again over the ones the user chose.
    return 2;
}

std::optional<std::string> settingsValue(std::string_view text, std::string_view key) {
    return findKeyValue(text, key, kProgramKeys);
}

bool settingsHasLine(std::string_view text, std::string_view line) {
    return hasWholeLine(text, line, false);
}

bool settingsSwitchOn(std::string_view text, std::string_view key) {
    return settingsHasLine(text, std::string(key) + "True");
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

namespace {

// Written twice: a fixed line for the engine first, then the value.
constexpr std::string_view kMemoryPriorityKey = "MemoryPriority=";

// Text box font sizes are kept to four decimals, the precision font sizes are stored with.
std::string fontSizeText(double points) {
    return fractionText(std::isfinite(points) ? std::round(points * 10000) / 10000 : points);
}

// How a switch is written: "True" or "False" always, or a "True" line only while it is on.
enum class Written { Always, WhenOn };
// How a start reads a switch back: a "True" line turns it on and no such line leaves it as it was;
// it follows the file, off without the line; or another line or part of the program reads it.
enum class ReadBack { TurnsOn, Follows, Elsewhere };

// One key of the settings text as a reading rule sees it.
class StoredKey {
public:
    StoredKey(std::string_view text, std::string_view key) : text_(text), key_(key) {}
    std::optional<std::string> value() const { return settingsValue(text_, key_); }
    // A whole line of the key and this value, ignoring letter case.
    bool holds(std::string_view value) const { return settingsHasLine(text_, std::string(key_).append(value)); }

private:
    std::string_view text_;
    std::string_view key_;
};

// settingsLines' writing side: each call is one line, or none for a switch written only when on
// and a value written only when set. The start values are the reader's.
class SettingsWriter {
public:
    void text(std::string_view key, const std::string& value) { line(key, value); }
    void text(std::string_view key, const std::string& value, std::string_view /*startValue*/) { line(key, value); }
    void textWhenSet(std::string_view key, const std::string& value) {
        if (!value.empty()) line(key, value);
    }
    template <class Int>
    void whole(std::string_view key, Int value, Int /*startValue*/ = 0) {
        line(key, std::to_string(value));
    }
    void wholeNotZero(std::string_view key, int16_t value, int16_t startValue) { whole(key, value, startValue); }
    void fraction(std::string_view key, double value, double /*startValue*/) { line(key, fractionText(value)); }
    void onOff(std::string_view key, bool on, Written written, ReadBack /*readBack*/) {
        if (on || written == Written::Always) line(key, on ? "True" : "False");
    }
    template <class ReadRule>
    void ruled(std::string_view key, std::string_view written, ReadRule /*read*/) {
        line(key, written);
    }
    void writtenOnly(std::string_view key, std::string_view value) { line(key, value); }
    void font(const FontKeys& keys, const FontSpec& f) {
        line(keys.name, f.name);
        line(keys.size, fontSizeText(f.size));
        onOff(keys.bold, f.bold, Written::Always, ReadBack::Elsewhere);
        onOff(keys.italic, f.italic, Written::Always, ReadBack::Elsewhere);
        whole(keys.color, f.color);
    }
    std::string finish() { return text_ + "\r\n"; }

private:
    // A line break inside a value would start a line that the reader takes as a key.
    void line(std::string_view key, std::string_view value) {
        text_.append(key);
        for (char c : value) text_.push_back(c == '\r' || c == '\n' ? ' ' : c);
        text_ += "\r\n";
    }
    std::string text_;
};

// settingsLines' reading side: a value with a start value takes it first, then the stored one
// when there is one of the line's form.
class SettingsReader {
public:
    SettingsReader(std::string_view text, SettingsValues& values) : text_(text), values_(values) {}
    void text(std::string_view key, std::string& field) {
        if (auto s = settingsValue(text_, key)) field = *s;
    }
    void text(std::string_view key, std::string& field, std::string_view startValue) {
        field = startValue;
        text(key, field);
    }
    void textWhenSet(std::string_view key, std::string& field) { text(key, field); }
    template <class Int>
    void whole(std::string_view key, Int& field) {
        if (auto s = settingsValue(text_, key))
            if (auto n = integer<Int>(*s)) field = *n;
    }
    template <class Int>
    void whole(std::string_view key, Int& field, Int startValue) {
        field = startValue;
        whole(key, field);
    }
    // A stored 0 counts as no value.
    void wholeNotZero(std::string_view key, int16_t& field, int16_t startValue) {
        whole(key, field, startValue);
        if (field == 0) field = startValue;
    }
    void fraction(std::string_view key, double& field, double startValue) {
        field = startValue;
        if (auto s = settingsValue(text_, key))
            if (auto x = numberValue(*s)) field = *x;
    }
    void onOff(std::string_view key, bool& on, Written /*written*/, ReadBack readBack) {
        if (readBack == ReadBack::Elsewhere) return;
        const bool stored = settingsSwitchOn(text_, key);
        if (readBack == ReadBack::Follows) on = stored;
        else if (stored) on = true;
    }
    template <class ReadRule>
    void ruled(std::string_view key, std::string_view /*written*/, ReadRule read) {
        read(StoredKey(text_, key), values_);
    }
    void writtenOnly(std::string_view, std::string_view) {}
    void font(const FontKeys&, const FontSpec&) {}

private:
    template <class Int>
    static std::optional<Int> integer(std::string_view value) {
        if constexpr (std::is_same_v<Int, int16_t>) return int16Value(value);
        else return int32Value(value);
    }
    std::string_view text_;
    SettingsValues& values_;
};

// The reading rules of the lines whose value is no plain text, number or switch.

void readLearning(const StoredKey& stored, SettingsValues& v) {
    if (auto s = stored.value()) v.learningSetting = *s;
}

// The stored skin, cut before its first "." ("Blue.skn" is Blue), is the one in use and the one
// chosen in the scenes panel, until the user chooses another.
void readSkin(const StoredKey& stored, SettingsValues& v) {
    std::optional<std::string> skin = stored.value();
    if (!skin) return;
    const std::size_t dot = skin->find('.');
    v.currentSkinName = dot == std::string::npos ? *skin : skin->substr(0, dot);
    v.chosenSkinName = v.currentSkinName;
}

void readTriggerWords(const StoredKey& stored, SettingsValues& v) {
    if (stored.holds("on")) v.triggerWordsOn = true;
    if (stored.holds("off")) v.triggerWordsOn = false;
}

// Without a stored mode the first mode applies, as with any value that is not "2" or "R".
void readReplyMode(const StoredKey& stored, SettingsValues& v) {
    const std::optional<std::string> mode = stored.value();
    const std::optional<double> modeNumber = mode ? numberValue(*mode) : std::nullopt;
    if (mode && *mode == "R") v.replyMode = ReplyMode::Random;
    else if (modeNumber && *modeNumber == 2) v.replyMode = ReplyMode::Two;
    else v.replyMode = ReplyMode::One;
}

void readMemoryPriority(const StoredKey& stored, SettingsValues& v) {
    v.memoryPriority = stored.holds("Long") ? "Long" : "Short";
}

void readDreamerType(const StoredKey& stored, SettingsValues& v) {
    v.dreamerType = "O";
    if (auto s = stored.value()) v.dreamerType = *s;
}

// A stored size outside what the window-size slider offers is taken as its nearest end.
void readMainWindowWidth(const StoredKey& stored, SettingsValues& v) {
    v.mainWindowWidth = 700;
    if (auto s = stored.value())
        if (auto n = int32Value(*s)) v.mainWindowWidth = std::clamp(*n, kMainWindowWidthMin, kMainWindowWidthMax);
}

// settingsLines' listing side: the keys whose line every write holds.
class KeyLister {
public:
    explicit KeyLister(std::vector<std::string>& keys) : keys_(keys) {}
    template <class Value>
    void text(std::string_view key, const Value&, std::string_view = {}) { add(key); }
    template <class Value>
    void textWhenSet(std::string_view, const Value&) {}
    template <class Int>
    void whole(std::string_view key, Int, Int = 0) { add(key); }
    void wholeNotZero(std::string_view key, int16_t, int16_t) { add(key); }
    void fraction(std::string_view key, double, double) { add(key); }
    void onOff(std::string_view key, bool, Written written, ReadBack) {
        if (written == Written::Always) add(key);
    }
    template <class ReadRule>
    void ruled(std::string_view key, std::string_view, ReadRule) { add(key); }
    void writtenOnly(std::string_view key, std::string_view) { add(key); }
    void font(const FontKeys& keys, const FontSpec&) {
        for (const std::string* key : {&keys.name, &keys.size, &keys.bold, &keys.italic, &keys.color}) add(*key);
    }

private:
    void add(std::string_view key) {
        if (std::find(keys_.begin(), keys_.end(), key) == keys_.end()) keys_.emplace_back(key);
    }
    std::vector<std::string>& keys_;
};

std::string numbered(std::string_view before, int number, std::string_view after) {
    return std::string(before).append(std::to_string(number)).append(after);
}

// Every line of the file in its order, each key named once: the writer stores the values, the
// reader takes them back by each line's rule. Values is const for the writer; the reader reads no
// window value. dataRoot places the dream picture a file without one starts with.
template <class Io, class Values>
void settingsLines(Io& io, Values& v, const SettingsWindowValues& w, const std::string& dataRoot) {
    using R = ReadBack;
    using W = Written;
    io.text(kSceneKey, v.currentSceneName, "Zuva-Universe");
    io.writtenOnly(kPersonalityKey, v.personalityName);  // storedOrBundledPersonality reads it
    io.ruled("Skin=", v.currentSkinName, readSkin);
    io.ruled(kLearningKey, v.selfTalkOn ? std::string_view("1") : std::string_view(v.learningSetting), readLearning);
    io.onOff("Teaching=", v.askAboutUnknownWordsOn, W::Always, R::TurnsOn);
    io.text("UsersName=", v.userName);
    io.text("BotsName=", v.characterName);
    io.onOff("OrthrusOn=", v.keptUnusedSwitches[0], W::WhenOn, R::TurnsOn);
    io.onOff("ChimeraOn=", v.keptUnusedSwitches[1], W::WhenOn, R::TurnsOn);
    io.onOff("OuroborusOn=", v.keptUnusedSwitches[2], W::WhenOn, R::TurnsOn);
    io.onOff(kTalkativeKey, v.talkativeOn, W::WhenOn, R::TurnsOn);
    io.text("SecsBtwnComments=", v.secondsBetweenComments);
    io.ruled("AutoTrig=", v.triggerWordsOn ? "on" : "off", readTriggerWords);
    io.whole("ZSapi4Voice=", v.characterVoice.mouthShapeMode);
    io.whole("ZSapi5Voice=", v.characterVoice.visemeVoicePosition);
    io.whole("ZSapiVers=", v.characterVoice.speechInterface);
    io.whole("USapi4Voice=", v.userVoice.mouthShapeMode);
    io.whole("USapi5Voice=", v.userVoice.visemeVoicePosition);
    io.whole("USapiVers=", v.userVoice.speechInterface);
    io.ruled("Elaborate=", replyModeText(v.replyMode), readReplyMode);
    io.onOff(kTalkativeKey, v.talkativeOn, W::Always, R::Elsewhere);
    io.onOff("ChatWithUserVoice=", v.userVoiceOn, W::Always, R::Follows);
    io.onOff("LibidoBehave=", v.libidoBehaviourOn, W::WhenOn, R::TurnsOn);
    io.onOff("EgoBehave=", v.egoBehaviourOn, W::WhenOn, R::TurnsOn);
    io.onOff("LoveBehave=", v.loveBehaviourOn, W::WhenOn, R::TurnsOn);
    for (int i = 0; i < 10; ++i) io.onOff(numbered("Idea", i + 1, "Behave="), v.ideaBehaviourOn[i], W::WhenOn, R::TurnsOn);
    io.text("Ego=", v.egoValue);
    io.text("Horny=", v.libidoValue);
    io.text("Love=", v.loveValue);
    for (int i = 0; i < 10; ++i) io.text(numbered("Idea", i + 1, "Value="), v.ideaValues[i]);
    for (int i = 0; i < 10; ++i) io.text(numbered("Idea", i + 1, "Text="), v.ideaTexts[i]);
    io.text("RelVar=", v.minimumRelevance);
    io.text("RelVar2=", v.maximumRelevance);
    io.text("RelVar3=", v.sameWordValue);
    io.text("RelVar4=", v.keptTuningValue4);
    for (int i = 0; i < 5; ++i) io.text(numbered("RelVar", i + 5, "="), v.keptTuningValues[i]);
    io.text("RelVar10=", v.relatedWordValue);
    io.text("QuestFreq=", v.questionFrequency);
    io.text("Independence=", v.independence);
    // The engine's own names for the tuning values and trivial-word weights (LoadZuvaSettings).
    io.writtenOnly("MasterRel=", v.maximumRelevance);
    io.writtenOnly("MinimumRel=", v.minimumRelevance);
    io.writtenOnly("SameWord=", v.sameWordValue);
    io.writtenOnly("RelatedWord=", v.relatedWordValue);
    for (int i = 0; i < 3; ++i) io.writtenOnly(numbered("TrivCat", i + 1, "="), v.trivialCategoryWeights[i]);
    for (int i = 0; i < 3; ++i) io.text(numbered("MVCat", i + 1, "="), v.trivialCategoryWeights[i]);
    if (v.memoryPriority == "Short") io.writtenOnly(kMemoryPriorityKey, "shrt");
    else if (v.memoryPriority == "Long") io.writtenOnly(kMemoryPriorityKey, "long");
    // The start-up applies the fonts to the boxes itself.
    io.font(fontKeys(ChatFontBox::Character), w.botFont);
    io.font(fontKeys(ChatFontBox::User), w.userFont);
    for (int i = 0; i < 10; ++i) io.text(numbered("DefaultReply", i + 1, "="), v.defaultReplies[i]);
    for (int i = 0; i < 5; ++i) io.text(numbered("DefaultQReply", i + 1, "="), v.defaultQuestionReplies[i]);
    io.text("DefaultQReplyB1=", v.keptDefaultQuestionReplyB1);
    io.text("DefaultVoice4=", v.defaultCharacterVoiceModeV4);
    io.text("DefaultVoice5=", v.defaultCharacterVoicePositionV5);
    io.writtenOnly("MasterVolume=", std::to_string(w.masterVolumeLeft & 0xFFFFu));
    io.onOff("SoundOn=", v.sceneSoundsOn, W::Always, R::Follows);
    io.writtenOnly(kRunNumberKey, std::to_string(nextRunNumber(v.runNumber)));  // readRunNumber
    io.onOff(kIntroKey, v.introOn, W::Always, R::Elsewhere);                  // applyIntroSwitch
    io.onOff("VistaPain=", v.keptVistaPainSwitch, W::Always, R::Follows);
    io.onOff("UseCPPEngine=", v.engineInUse, W::Always, R::Elsewhere);
    io.onOff("WordWeights=", v.wordWeightsOn, W::WhenOn, R::Follows);
    io.textWhenSet("LastWW=", v.keptLastWordWeights);
    io.ruled(kMemoryPriorityKey, v.memoryPriority, readMemoryPriority);
    io.writtenOnly(kFirstRunOverKey, "True");  // isFirstRun
    io.text("Scope=", v.searchScope, "333");
    io.wholeNotZero("Recursion=", v.recursionLevel, int16_t{1});
    io.writtenOnly("CurrentFractal=", std::to_string(v.keptCurrentFractal));
    if (!w.multiThreadBoxTicked) io.writtenOnly("MultiThreaded=", "False");
    io.onOff("ViriradEvivOn=", v.addOnWordDataOn, W::Always, R::TurnsOn);
    io.onOff("Suggestible=", v.suggestibleOn, W::WhenOn, R::TurnsOn);
    io.wholeNotZero("ECValue=", v.addOnWordDataWeight, int16_t{1});
    io.text("AddOnVersionAddress=", v.addOnVersionAddress);
    io.text("AddOnDownloadAddress=", v.addOnDownloadAddress);
    io.onOff("FotoliaFirst=", v.stockPhotosFirst, W::WhenOn, R::TurnsOn);
    io.text("StockPhotoSearchAddress=", v.stockPhotoSearchAddress);
    io.text("StockPhotoSiteAddress=", v.stockPhotoSiteAddress);
    io.text("StockPhotoPartnerAddress=", v.stockPhotoPartnerAddress);
    io.whole("MessageDelay=", v.replyTimeLimitSeconds, int16_t{5});
    io.onOff("ReturnImmediately=", v.replyAsSoonAsReady, W::WhenOn, R::Follows);
    const DreamFontSpec dreamStart;
    io.text("BotFontDreamName=", v.dreamViewFont.name, dreamStart.name);
    io.fraction("BotFontDreamSize=", v.dreamViewFont.size, dreamStart.size);
    io.onOff("BotFontDreamBold=", v.dreamViewFont.bold, W::Always, R::Follows);
    io.onOff("BotFontDreamItalic=", v.dreamViewFont.italic, W::Always, R::Follows);
    io.onOff("BotFontDreamUnderline=", v.dreamViewFont.underline, W::Always, R::Follows);
    io.fraction("BotFontDreamColorR=", v.dreamViewFont.colorR, dreamStart.colorR);
    io.fraction("BotFontDreamColorG=", v.dreamViewFont.colorG, dreamStart.colorG);
    io.fraction("BotFontDreamColorB=", v.dreamViewFont.colorB, dreamStart.colorB);
    io.text("DreamLandImagePath=", v.dreamBackgroundPath, dataRoot + "3DMedia/Textures/ZuvaLand/DreamBackground7.jpg");
    io.ruled("DreamerType=", normalisedDreamerType(v.dreamerType), readDreamerType);
    io.whole("Weight=", v.wordWeightMultiplier, int16_t{1});
    io.whole("SavePersonalityValue=", v.autosaveMinutes, int32_t{2});
    io.onOff("DoNotShowFullscreenInfo=", v.hideFullscreenInfo, W::Always, R::TurnsOn);
    io.ruled("SceneSize=", std::to_string(w.sceneSizeSlider), readMainWindowWidth);
    io.textWhenSet("NewsFeedHost=", v.newsFeedHost);
    io.textWhenSet("NewsArticleHosts=", v.newsArticleHosts);
}

}  // namespace

FontKeys fontKeys(ChatFontBox box) {
    const std::string prefix = box == ChatFontBox::Character ? "ZuvaFont" : "UserFont";
    return {prefix + "=", prefix + "Size=", prefix + "Bold=", prefix + "Italic=", prefix + "Color="};
}

std::string buildSettingsText(const SettingsValues& v, const SettingsWindowValues& w) {
    SettingsWriter writer;
    settingsLines(writer, v, w, std::string());
    return writer.finish();
}

bool SettingsFileWriter::write(const std::string& path, std::string_view text) {
    const auto last = lastWritten_.find(path);
    if (last != lastWritten_.end() && last->second == text) return true;
    if (!writeSettingsFile(path, text)) return false;
    lastWritten_[path] = std::string(text);
    return true;
}

const std::vector<std::string>& keysAlwaysWritten() {
    // Built once and never destroyed: nothing at the program's end may find it gone.
    static const auto* const keys = [] {
        auto* listed = new std::vector<std::string>;
        KeyLister lister(*listed);
        const SettingsValues values;  // no memory priority: its conditional first line is left out
        SettingsWindowValues w;
        w.multiThreadBoxTicked = true;  // the line written only while the box is unticked is left out
        settingsLines(lister, values, w, std::string());
        return listed;
    }();
    return *keys;
}

bool writtenWithoutSettings(std::string_view settingsText) {
    static constexpr std::string_view kNumbersAlwaysHeld[] = {"Learning=", "Ego=", "Love=", "Horny=",
                                                              "SecsBtwnComments="};
    return std::all_of(std::begin(kNumbersAlwaysHeld), std::end(kNumbersAlwaysHeld), [&](std::string_view key) {
        const std::optional<std::string> value = settingsValue(settingsText, key);
        return value && value->empty();
    });
}

CompletedSettings completeFromBundled(std::string_view stored, std::string_view bundled) {
    CompletedSettings done;
    const std::vector<std::string>& keys = keysAlwaysWritten();
    done.nothingUsable = std::none_of(keys.begin(), keys.end(), [&](const std::string& key) { return settingsValue(stored, key).has_value(); });
    if (done.nothingUsable) {
        done.text = bundled;
        for (const std::string& key : keys)
            if (settingsValue(bundled, key)) done.keysTaken.push_back(key.substr(0, key.size() - 1));
        return done;
    }
    const bool blanksHoldNothing = writtenWithoutSettings(stored);
    std::string taken;
    for (const std::string& key : keys) {
        const std::optional<std::string> own = settingsValue(stored, key);
        if (own && !(blanksHoldNothing && own->empty())) continue;
        const std::optional<std::string> value = settingsValue(bundled, key);
        if (!value || (own && value->empty())) continue;
        taken += key + *value + "\r\n";
        done.keysTaken.push_back(key.substr(0, key.size() - 1));
    }
    done.text = taken + std::string(stored);
    return done;
}

void readSettingsInto(std::string_view text, SettingsValues& v, const std::string& dataRoot) {
    SettingsReader reader(text, v);
    settingsLines(reader, v, SettingsWindowValues{}, dataRoot);
}

RunNumberValue readRunNumber(std::string_view settingsText) {
    RunNumberValue run;
    constexpr KeyLookup kFoundEvenUnended{false, "\r\n", UnendedValue::Empty};
    run.keyFound = findKeyValue(settingsText, kRunNumberKey, kFoundEvenUnended).has_value();
    if (auto value = settingsValue(settingsText, kRunNumberKey)) {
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
    if (settingsSwitchOn(settingsText, kIntroKey)) introOn = true;
    if (settingsHasLine(settingsText, std::string(kIntroKey) + "False")) introOn = false;
}

bool isFirstRun(std::string_view settingsText) {
    return !settingsSwitchOn(settingsText, kFirstRunOverKey);
}

}  // namespace zv
