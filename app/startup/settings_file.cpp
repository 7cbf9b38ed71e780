/*
 * Turns the program's settings into text made of "Key=value" lines and reads such text back into
 * the variables. For saving, buildSettingsText puts the whole text together in memory and
 * writeSettingsFile puts it on disk. For loading, the file is read whole and readSettingsInto
 * looks up each key in that text; the run counter, the intro switch and the first-run mark have
 * readers of their own. Numbers pass through numberValue, so malformed text yields no value
 * instead of a wrong one. The functions share no state beyond what they are given.
 */
#include "startup/settings_file.h"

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
    // 9.75004 becomes 97500.4, is rounded to 97500 and gives "9.75". Infinite or undefined sizes
    // skip the rounding, and fractionText writes them as "0".
    return fractionText(std::isfinite(points) ? std::round(points * 10000) / 10000 : points);
}

// Collects the text line by line. The other writing methods all end in line(), so the replacement
// of line breaks and the CR LF ending hold for everything written.
class SettingsWriter {
public:
    // One line; a line break inside a value would start a line that the reader takes as a key.
    void line(std::string_view key, std::string_view value) {
        // Keys are added as they are, so they must bring their own "=" and contain no line break.
        // In a value each break character becomes one space: "a", CR, LF, "b" is written as "a"
        // and "b" with two spaces between.
        text_.append(key);
        for (char c : value) text_.push_back(c == '\r' || c == '\n' ? ' ' : c);
        text_ += "\r\n";
    }
    // For a line whose value never varies: the whole line is passed as the key, with nothing after
    // it.
    void fixed(std::string_view wholeLine) { line(wholeLine, {}); }
    void number(std::string_view key, long long value) { line(key, std::to_string(value)); }
    void truth(std::string_view key, bool on) { line(key, on ? "True" : "False"); }
    void pair(std::string_view key, bool on) { truth(key, on); }
    // Writes nothing when the switch is off. The reader takes a missing line as no statement and
    // leaves such a variable at the value it had, so that value must be off before loading.
    void flag(std::string_view key, bool on) {
        if (on) truth(key, true);
    }
    // The prefix alone is the key of the font's name: "UserFont" gives "UserFont=", then
    // "UserFontSize=", "UserFontBold=" and so on.
    void font(std::string_view prefix, const FontSpec& f) {
        std::string p(prefix);
        line(p + "=", f.name);
        line(p + "Size=", fontSizeText(f.size));
        truth(p + "Bold=", f.bold);
        truth(p + "Italic=", f.italic);
        number(p + "Color=", f.color);
    }
    // Adds an empty line after the last setting. The collected text itself is not changed.
    std::string finish() { return text_ + "\r\n"; }

private:
    std::string text_;
};

// A plain range test that does not depend on the locale and also works for bytes above 127, which
// std::isdigit must not be given as negative chars.
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The comparison is exact: "P" stays, while "p" and an empty text become "O".
std::string normalisedDreamerType(const std::string& dreamerType) {
    return dreamerType == "O" || dreamerType == "P" ? dreamerType : "O";
}

int16_t nextRunNumber(const RunNumberValue& run) {
    // 41 gives 42. At 32767, the largest 16-bit value, the count stands still instead of wrapping
    // to a negative number.
    if (run.number) return *run.number >= 32767 ? int16_t{32767} : static_cast<int16_t>(*run.number + 1);
    // An empty counter (no settings file) or one that is not a number starts the count anew.
    return 1;
}

// Builds the complete file text and changes nothing in v or w. Some values are written under two
// keys or twice under one; the reader uses particular ones among them, so check readSettingsInto
// before removing a line that looks redundant.
std::string buildSettingsText(const SettingsVariables& v, const SettingsWindowValues& w) {
    SettingsWriter out;
    out.line("SceneUI=", v.CurrentSceneName);
    out.line("Personality=", v.PersonalityName);
    out.line("Skin=", v.CurrentSkinName);
    out.line("Learning=", v.SelfTalkMode ? std::string("1") : v.LearningSetting);
    out.pair("Teaching=", v.TeachingOn);
    out.line("UsersName=", v.UserName);
    out.line("BotsName=", v.BotName);
    out.flag("OrthrusOn=", v.OrthrusOn);
    out.flag("ChimeraOn=", v.ChimeraOn);
    out.flag("OuroborusOn=", v.OuroborusOn);
    out.flag("Talkative=", v.AutoTalkMode);
    out.line("SecsBtwnComments=", v.SecsBetweenComments);
    out.line("AutoTrig=", v.AutoTrig ? "on" : "off");
    out.number("ZSapi4Voice=", v.ZSapi4Voice);
    out.number("ZSapi5Voice=", v.ZSapi5Voice);
    out.number("ZSapiVers=", v.ZSapiVers);
    out.number("USapi4Voice=", v.USapi4Voice);
    out.number("USapi5Voice=", v.USapi5Voice);
    out.number("USapiVers=", v.USapiVers);
    out.line("Elaborate=", v.ReplyMode);
    // With idle talk on, the text holds "Talkative=True" twice; with it off, this False line is
    // the only one. The reader looks only for the True line.
    out.pair("Talkative=", v.AutoTalkMode);
    out.pair("ChatWithUserVoice=", v.ChatWithUserVoice);
    out.flag("LibidoBehave=", v.LibidoBehave);
    out.flag("EgoBehave=", v.EgoBehave);
    out.flag("LoveBehave=", v.LoveBehave);
    // The keys count from 1 and the arrays from 0: Idea1 is entry 0 and Idea10 is entry 9.
    for (int i = 0; i < 10; ++i) out.flag("Idea" + std::to_string(i + 1) + "Behave=", v.IdeaBehave[i]);
    out.line("Ego=", v.EgoValue);
    out.line("Horny=", v.HornyValue);
    out.line("Love=", v.LoveValue);
    for (int i = 0; i < 10; ++i) out.line("Idea" + std::to_string(i + 1) + "Value=", v.IdeaValue[i]);
    for (int i = 0; i < 10; ++i) out.line("Idea" + std::to_string(i + 1) + "Text=", v.IdeaText[i]);
    // Four of the numbered keys carry values that also have named lines further down: RelVar is
    // MinimumRel, RelVar2 MasterRel, RelVar3 SameWord and RelVar10 RelatedWord. Loading uses the
    // numbered lines, so the two sides must keep this same assignment.
    out.line("RelVar=", v.MinimumRel);
    out.line("RelVar2=", v.MasterRel);
    out.line("RelVar3=", v.SameWord);
    out.line("RelVar4=", v.RelVar4);
    out.line("RelVar5=", v.RelVar5);
    out.line("RelVar6=", v.RelVar6);
    out.line("RelVar7=", v.RelVar7);
    out.line("RelVar8=", v.RelVar8);
    out.line("RelVar9=", v.RelVar9);
    out.line("RelVar10=", v.RelatedWord);
    out.line("QuestFreq=", v.QuestFreq);
    out.line("Independence=", v.Independence);
    out.line("MasterRel=", v.MasterRel);
    out.line("MinimumRel=", v.MinimumRel);
    out.line("SameWord=", v.SameWord);
    out.line("RelatedWord=", v.RelatedWord);
    out.line("TrivCat1=", v.TrivCat1);
    out.line("TrivCat2=", v.TrivCat2);
    out.line("TrivCat3=", v.TrivCat3);
    // The same three texts as the TrivCat lines; these are the ones the reader takes them from.
    out.line("MVCat1=", v.TrivCat1);
    out.line("MVCat2=", v.TrivCat2);
    out.line("MVCat3=", v.TrivCat3);
    // The engine's spellings, written only for the two known priorities. The line further down
    // stores the program's own word, and "Long" there is what the reader looks for.
    if (v.MemoryPriority == "Short") out.fixed("MemoryPriority=shrt");
    else if (v.MemoryPriority == "Long") out.fixed("MemoryPriority=long");
    out.font("ZuvaFont", w.botFont);
    out.font("UserFont", w.userFont);
    for (int i = 0; i < 10; ++i) out.line("DefaultReply" + std::to_string(i + 1) + "=", v.DefaultReply[i]);
    for (int i = 0; i < 5; ++i) out.line("DefaultQReply" + std::to_string(i + 1) + "=", v.DefaultQReply[i]);
    out.line("DefaultQReplyB1=", v.DefaultQReplyB1);
    out.line("DefaultVoice4=", v.DefaultVoice4);
    out.line("DefaultVoice5=", v.DefaultVoice5);
    // Keeps the low 16 bits, so the number written lies between 0 and 65535; 65537 would be
    // written as 1.
    out.number("MasterVolume=", w.masterVolumeLeft & 0xFFFFu);
    out.pair("SoundOn=", v.SoundOn);
    // The count goes up in the text only; v.RunNumber keeps what was read at start. Saving several
    // times in one run therefore writes the same number: after reading 41, each save writes 42.
    out.number("RunNum=", nextRunNumber(v.RunNumber));
    out.pair("Intro=", v.IntroOn);
    out.pair("VistaPain=", v.VistaPain);
    out.pair("UseCPPEngine=", v.UseCPPEngine);
    out.flag("WordWeights=", v.WordWeightsOn);
    if (!v.LastWW.empty()) out.line("LastWW=", v.LastWW);
    out.line("MemoryPriority=", v.MemoryPriority);
    // Written at every save. isFirstRun looks for it, so a start that finds saved settings no
    // longer counts as the first.
    out.fixed("38FirstOver=True");
    out.line("Scope=", v.Scope);
    out.number("Recursion=", v.Recursion);
    out.number("CurrentFractal=", v.CurrentFractal);
    // Only the unticked state is written; a ticked box leaves no line.
    if (!w.multiThreadBoxTicked) out.fixed("MultiThreaded=False");
    out.pair("ViriradEvivOn=", v.ViriradEvivOn);
    out.flag("Suggestible=", v.Suggestible);
    out.number("ECValue=", v.ECValue);
    out.flag("FotoliaFirst=", v.FotoliaFirst);
    out.number("MessageDelay=", v.MessageDelay);
    out.flag("ReturnImmediately=", v.ReturnImmediately);
    out.line("BotFontDreamName=", v.DreamFont.name);
    out.line("BotFontDreamSize=", fractionText(v.DreamFont.size));
    out.truth("BotFontDreamBold=", v.DreamFont.bold);
    out.truth("BotFontDreamItalic=", v.DreamFont.italic);
    out.truth("BotFontDreamUnderline=", v.DreamFont.underline);
    out.line("BotFontDreamColorR=", fractionText(v.DreamFont.colorR));
    out.line("BotFontDreamColorG=", fractionText(v.DreamFont.colorG));
    out.line("BotFontDreamColorB=", fractionText(v.DreamFont.colorB));
    out.line("DreamLandImagePath=", v.DreamImagePath);
    // Loading keeps whatever text the file holds, so this is the point where an unknown type is
    // turned into "O".
    out.line("DreamerType=", normalisedDreamerType(v.DreamerType));
    out.number("Weight=", v.WordWeightValue);
    out.number("SavePersonalityValue=", v.SavePersonalityValue);
    out.pair("DoNotShowFullscreenInfo=", v.DoNotShowFullscreenInfo);
    // Taken from the window's slider, not from v.SceneSize, which holds the value read at load.
    out.number("SceneSize=", w.sceneSizeSlider);
    return out.finish();
}

std::optional<std::string> settingsValue(std::string_view text, std::string_view key) {
    return findKeyValue(text, key, kProgramKeys);
}

bool settingsHasLine(std::string_view text, std::string_view line) {
    return hasWholeLine(text, line, false);
}

// Checks the whole shape before converting, so a number followed by other text is refused, not cut
// short. "-1.5e2" gives -150; "12x", "1,5" and an empty text give nullopt.
std::optional<double> numberValue(std::string_view value) {
    std::string t = trimSpaces(value);
    // Only sign, digits, one point and an exponent: the form the file stores.
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    // One flag serves both sides of the point: "5." and ".5" are accepted, a lone "." or "+" is
    // not.
    bool digits = false;
    while (i < t.size() && isAsciiDigit(t[i])) ++i, digits = true;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isAsciiDigit(t[i])) ++i, digits = true;
    }
    if (!digits) return std::nullopt;
    // An exponent letter needs at least one digit after it, so "1e" and "1e+" are refused.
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
    // A well-formed number can still be too large for a double, as "1e999" is; it gives no value.
    if (!std::isfinite(x)) return std::nullopt;
    return x;
}

namespace {
// Rounds first, then checks the range, and converts last, since converting an out-of-range double
// is undefined. For 16 bits 32767.4 gives 32767, but 32767.5 rounds to 32768 and gives nullopt.
// The limits compare exactly because a double holds every 16-bit and 32-bit integer; a 64-bit type
// would need another test.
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

// Three outcomes, shown for a fallback of 8. "12" gives 12 and leaves the box alone, as "2.6" does
// with 3. An empty box gives 8 but stays empty. Anything else, including "40000", which does not
// fit, gives 8 and asks for the box to be rewritten as "8".
NumberBoxEntry numberBoxEntry(std::string_view text, int16_t fallback) {
    if (auto n = int16Value(text)) return {*n, std::nullopt};
    if (text.empty()) return {fallback, std::nullopt};
    return {fallback, std::to_string(fallback)};
}

// Seven significant digits: a third becomes "0.3333333", and 12345678 becomes "1.234568e+07", a
// form numberValue can read. Infinite or undefined values become "0" because their usual spellings
// could not be read back, and a negative zero loses its sign.
std::string fractionText(double value) {
    if (!std::isfinite(value)) return "0";
    std::string t = formatText("%.7g", value);
    return t == "-0" ? "0" : t;
}

// Gives empty text for an unreadable file too. A caller that must tell that apart from empty
// settings needs readSettingsFileChecked.
std::string readSettingsFile(const std::string& path) {
    return readSettingsFileChecked(path).value_or(std::string());
}

// nullopt means the file could not be read, while an empty path simply gives empty text. Treating
// the two alike could lead a later save to replace settings that are still on disk.
std::optional<std::string> readSettingsFileChecked(const std::string& path) {
    std::string text;
    if (path.empty()) return text;
    if (readWholeFileChecked(path, text) == FileRead::Unreadable) return std::nullopt;
    return text;
}

bool writeSettingsFile(const std::string& path, std::string_view text) {
    if (path.empty()) return false;
    std::error_code ec;
    // The error is ignored on purpose: for a bare file name there is no folder to create, and if a
    // needed folder is lacking, the write that follows reports the failure.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return writeFileAtomic(path, text);
}

// Values are treated in three ways when their line is missing: some are reset, some get a default
// set just before the lookup, and the rest keep what the caller had in v. So v must hold its
// starting values beforehand. dataRoot must end in "/", since a path is appended to it directly.
void readSettingsInto(std::string_view text, SettingsVariables& v, const std::string& dataRoot) {
    auto value = [&](std::string_view key) { return settingsValue(text, key); };
    auto has = [&](std::string_view line) { return settingsHasLine(text, line); };
    // Changes the target only for a number that fits 16 bits. With a missing line, "abc" or
    // "40000" the value already there stays, which is why defaults are assigned before the call.
    auto text16 = [&](std::string_view key, int16_t& target) {
        if (auto s = value(key))
            if (auto n = int16Value(*s)) target = *n;
    };
    auto textInto = [&](std::string_view key, std::string& target) {
        if (auto s = value(key)) target = *s;
    };

    // Assigned straight from the test, so a missing line switches it off. The switches tested with
    // an if further down can only be turned on here.
    v.SoundOn = has("SoundOn=True");
    v.VistaPain = has("VistaPain=True");
    v.CurrentSceneName = "Zuva-Universe";
    textInto("SceneUI=", v.CurrentSceneName);
    textInto("Learning=", v.LearningSetting);
    if (has("Teaching=True")) v.TeachingOn = true;
    if (has("OrthrusOn=True")) v.OrthrusOn = true;
    if (has("ChimeraOn=True")) v.ChimeraOn = true;
    if (has("OuroborusOn=True")) v.OuroborusOn = true;
    textInto("UsersName=", v.UserName);
    textInto("BotsName=", v.BotName);
    textInto("SecsBtwnComments=", v.SecsBetweenComments);
    // With neither line the earlier value stays; if both are there, the second test makes off win.
    if (has("AutoTrig=on")) v.AutoTrig = true;
    if (has("AutoTrig=off")) v.AutoTrig = false;
    text16("ZSapi4Voice=", v.ZSapi4Voice);
    text16("ZSapi5Voice=", v.ZSapi5Voice);
    text16("ZSapiVers=", v.ZSapiVers);
    text16("USapi4Voice=", v.USapi4Voice);
    text16("USapi5Voice=", v.USapi5Voice);
    text16("USapiVers=", v.USapiVers);
    // Without a stored mode the first mode applies, as with any value that is not "2" or "R".
    std::optional<std::string> mode = value("Elaborate=");
    // Compared as a number, so "2.0" counts as mode 2 as well. "R" must match exactly; a small "r"
    // gives mode "1".
    std::optional<double> modeNumber = mode ? numberValue(*mode) : std::nullopt;
    if (mode && *mode == "R") v.ReplyMode = "R";
    else if (modeNumber && *modeNumber == 2) v.ReplyMode = "2";
    else v.ReplyMode = "1";
    v.ChatWithUserVoice = has("ChatWithUserVoice=True");
    if (has("Talkative=True")) v.AutoTalkMode = true;
    if (has("LibidoBehave=True")) v.LibidoBehave = true;
    if (has("EgoBehave=True")) v.EgoBehave = true;
    if (has("LoveBehave=True")) v.LoveBehave = true;
    for (int i = 0; i < 10; ++i)
        if (has("Idea" + std::to_string(i + 1) + "Behave=True")) v.IdeaBehave[i] = true;
    textInto("RelVar=", v.MinimumRel);
    textInto("RelVar2=", v.MasterRel);
    textInto("RelVar3=", v.SameWord);
    textInto("RelVar4=", v.RelVar4);
    textInto("RelVar5=", v.RelVar5);
    textInto("RelVar6=", v.RelVar6);
    textInto("RelVar7=", v.RelVar7);
    textInto("RelVar8=", v.RelVar8);
    textInto("RelVar9=", v.RelVar9);
    textInto("RelVar10=", v.RelatedWord);
    textInto("Independence=", v.Independence);
    textInto("QuestFreq=", v.QuestFreq);
    textInto("Ego=", v.EgoValue);
    textInto("Horny=", v.HornyValue);
    textInto("Love=", v.LoveValue);
    for (int i = 0; i < 10; ++i) textInto("Idea" + std::to_string(i + 1) + "Text=", v.IdeaText[i]);
    for (int i = 0; i < 10; ++i) textInto("Idea" + std::to_string(i + 1) + "Value=", v.IdeaValue[i]);
    textInto("MVCat1=", v.TrivCat1);
    textInto("MVCat2=", v.TrivCat2);
    textInto("MVCat3=", v.TrivCat3);
    for (int i = 0; i < 10; ++i) textInto("DefaultReply" + std::to_string(i + 1) + "=", v.DefaultReply[i]);
    for (int i = 0; i < 5; ++i) textInto("DefaultQReply" + std::to_string(i + 1) + "=", v.DefaultQReply[i]);
    textInto("DefaultQReplyB1=", v.DefaultQReplyB1);
    textInto("DefaultVoice4=", v.DefaultVoice4);
    textInto("DefaultVoice5=", v.DefaultVoice5);
    textInto("LastWW=", v.LastWW);
    if (has("FotoliaFirst=True")) v.FotoliaFirst = true;
    v.MessageDelay = 5;
    text16("MessageDelay=", v.MessageDelay);
    v.ReturnImmediately = has("ReturnImmediately=True");
    if (has("Suggestible=True")) v.Suggestible = true;
    v.MemoryPriority = "Short";
    if (has("MemoryPriority=Long")) v.MemoryPriority = "Long";
    v.Scope = "333";
    textInto("Scope=", v.Scope);
    v.Recursion = 1;
    text16("Recursion=", v.Recursion);
    // A stored 0, or a fraction that rounds to it such as 0.4, becomes 1. Negative numbers are
    // kept.
    if (v.Recursion == 0) v.Recursion = 1;
    v.ECValue = 1;
    text16("ECValue=", v.ECValue);
    if (v.ECValue == 0) v.ECValue = 1;
    v.WordWeightsOn = has("WordWeights=True");
    // Starts from a fresh font so that keys missing from this text get the defaults and not values
    // left from an earlier load.
    v.DreamFont = DreamFontSpec{};
    textInto("BotFontDreamName=", v.DreamFont.name);
    auto fraction = [&](std::string_view key, double& target) {
        if (auto s = value(key))
            if (auto x = numberValue(*s)) target = *x;
    };
    fraction("BotFontDreamSize=", v.DreamFont.size);
    v.DreamFont.bold = has("BotFontDreamBold=True");
    v.DreamFont.italic = has("BotFontDreamItalic=True");
    v.DreamFont.underline = has("BotFontDreamUnderline=True");
    fraction("BotFontDreamColorR=", v.DreamFont.colorR);
    fraction("BotFontDreamColorG=", v.DreamFont.colorG);
    fraction("BotFontDreamColorB=", v.DreamFont.colorB);
    v.DreamImagePath = dataRoot + "3DMedia/Textures/ZuvaLand/DreamBackground7.jpg";
    textInto("DreamLandImagePath=", v.DreamImagePath);
    v.DreamerType = "O";
    textInto("DreamerType=", v.DreamerType);
    v.SavePersonalityValue = 2;
    if (auto s = value("SavePersonalityValue="))
        if (auto n = int32Value(*s)) v.SavePersonalityValue = *n;
    v.WordWeightValue = 1;
    text16("Weight=", v.WordWeightValue);
    v.SceneSize = 700;
    if (auto s = value("SceneSize="))
        if (auto n = int32Value(*s)) v.SceneSize = *n;
    if (has("DoNotShowFullscreenInfo=True")) v.DoNotShowFullscreenInfo = true;
    if (has("ViriradEvivOn=True")) v.ViriradEvivOn = true;
    if (auto skin = value("Skin=")) {
        // Cuts the name at its first dot: "Blue.v2.skn" gives "Blue". Only a name with a dot also
        // sets ChosenSkinName; "Blue" alone changes just the current skin.
        std::size_t dot = skin->find('.');
        v.CurrentSkinName = dot == std::string::npos ? *skin : skin->substr(0, dot);
        if (dot != std::string::npos) v.ChosenSkinName = v.CurrentSkinName;
    }
}

// Tells four cases apart for nextRunNumber. A complete line with 41 gives number 41, so 42 is
// saved. A complete line with "abc" is present but has no number, an unended line counts as 0, and
// a missing key leaves everything empty; these three lead to a saved 1.
RunNumberValue readRunNumber(std::string_view settingsText) {
    RunNumberValue run;
    // A second, looser lookup that accepts the key even if its line does not end, which is how a
    // broken-off counter is told from a missing one.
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

// Leaves the caller's value alone when neither line is there. If both are, the later test makes
// False win.
void applyIntroSwitch(std::string_view settingsText, bool& introOn) {
    if (settingsHasLine(settingsText, "Intro=True")) introOn = true;
    if (settingsHasLine(settingsText, "Intro=False")) introOn = false;
}

// Empty text counts as a first run, and so does a file that readSettingsFile could not read,
// because it too arrives here as empty text.
bool isFirstRun(std::string_view settingsText) {
    return !settingsHasLine(settingsText, "38FirstOver=True");
}

}  // namespace zv
