/*
 * Moves the engine's values between the settings text and the stored EngineValues, and keeps the
 * bot's and the user's name. Reading looks up each key separately, so the order of lines in the
 * text does not matter, and for most keys a missing line leaves the stored value alone. Writing
 * builds the whole text in memory before saveEngineSettings() passes it on to be stored. Memory
 * type and independence live behind memory() and setIndependence() instead of being plain fields
 * set here.
 */
#include "engine_settings.h"

#include <array>
#include <optional>
#include <unordered_set>

#include "core.h"
#include "engine_values.h"
#include "memory.h"
#include "zv/files.h"
#include "zv/keyvalue.h"
#include "zv/numbers.h"

namespace zv {
namespace {

// Every user name ever handed out stays here, so an address a caller still holds never dangles.
struct NameStore {
    std::unordered_set<std::string> usersNames;  // nodes never move
};

NameStore& nameStore() {
    static NameStore& store = lasting<NameStore>();
    return store;
}

// Destroys the stored strings, so an address handed out earlier must not be read after this.
void resetNameStore() { nameStore() = NameStore{}; }
ZV_REGISTER_RESET(resetNameStore);

// An empty optional means the key is absent; a key with nothing after it gives an empty text,
// which readText() stores over the old one.
std::optional<std::string> engineKey(std::string_view text, std::string_view key) {
    return findKeyValue(text, key, kEngineKeys);
}

bool hasEngineKey(std::string_view text, std::string_view key) { return engineKey(text, key).has_value(); }

void readNumber(std::string_view text, std::string_view key, int16_t& target) {
    if (const auto value = engineKey(text, key)) target = low16(parseNumber(*value));
}

// Double values take the same 16-bit reading as the others.
void readNumber(std::string_view text, std::string_view key, double& target) {
    if (const auto value = engineKey(text, key)) target = low16(parseNumber(*value));
}

void readText(std::string_view text, std::string_view key, std::string& target) {
    if (auto value = engineKey(text, key)) target = std::move(*value);
}

// keyLine is key and value in one, such as "EgoBehave=True", so any other value counts as absent.
void readBehaveFlag(std::string_view text, std::string_view keyLine, bool& flag) {
    if (hasEngineKey(text, keyLine)) flag = true;  // the text never turns a behave switch off
}

// The tail closes the number: "DefaultReply1=" cannot match the line of "DefaultReply10=". With a
// tail of its own, stem "Idea" and 3 give "Idea3Text=".
std::string numbered(std::string_view stem, int n, std::string_view tail = "=") {
    return std::string(stem) + std::to_string(n) + std::string(tail);
}

// A value written to the settings file stays on its own line, so the file reads back the same way.
std::string oneLine(std::string_view value) {
    // "a\r\nb" becomes "a b", while "a\n\rb" becomes "a" and "b" with two blanks between them,
    // since only a CR directly before an LF is dropped.
    std::string line;
    line.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') continue;  // CR LF: one blank
        line += (c == '\r' || c == '\n') ? ' ' : c;
    }
    return line;
}

void writeLine(std::string& out, std::string_view key, std::string_view value) {
    out += key;
    out += oneLine(value);
    out += "\r\n";
}

// Fractions are lost on saving: a stored 2.4 is written as "2".
std::string wholeNumber(double value) { return formatText("%d", roundToInt(value)); }
std::string wholeNumber(int16_t value) { return formatText("%d", static_cast<int>(value)); }

}  // namespace

void readSettingsKeys(std::string_view text) {
    EngineValues& v = engineValues();
    // These two have no key; each parse sets them to the same values whatever the text holds.
    v.defaultRepliesBlocked = false;
    v.relaxedRetry = true;

    readNumber(text, "MinimumRel=", v.minimumRelevance);
    readNumber(text, "MasterRel=", v.maximumRelevance);
    readNumber(text, "SameWord=", v.sameWordValue);
    readNumber(text, "RelatedWord=", v.relatedWordValue);
    readNumber(text, "QuestFreq=", v.questionFrequencyValue);
    for (int i = 0; i < kTrivialCategoryCount; ++i) readNumber(text, numbered("TrivCat", i + 1), v.trivialValues[i]);
    for (int i = 0; i < kDefaultReplyCount; ++i) readText(text, numbered("DefaultReply", i + 1), v.defaultReplies[i]);
    for (int i = 0; i < kDefaultQuestionReplyCount; ++i) {
        readText(text, numbered("DefaultQReply", i + 1), v.defaultQuestionReplies[i]);
    }
    readText(text, "DefaultQReplyB1=", v.defaultQuestionReplyB1);
    readNumber(text, "Scope=", v.scopeValue);

    // "long" wins over "shrt"; any other or no memory line means short memory.
    memory().type = hasEngineKey(text, "MemoryPriority=long") ? "Long" : "Short";

    // Assigned either way, so a text without this line switches word weights off, unlike the
    // behave flags below.
    v.wordWeightsOn = hasEngineKey(text, "WordWeights=True");

    readBehaveFlag(text, "LibidoBehave=True", v.libidoBehave);
    readBehaveFlag(text, "EgoBehave=True", v.egoBehave);
    readBehaveFlag(text, "LoveBehave=True", v.loveBehave);
    for (int i = 0; i < kIdeaCount; ++i) readBehaveFlag(text, numbered("Idea", i + 1, "Behave=True"), v.ideaBehave[i]);

    readNumber(text, "Ego=", v.ego);
    readNumber(text, "Horny=", v.horny);
    readNumber(text, "Love=", v.love);
    for (int i = 0; i < kIdeaCount; ++i) readText(text, numbered("Idea", i + 1, "Text="), v.ideaTexts[i]);
    for (int i = 0; i < kIdeaCount; ++i) readNumber(text, numbered("Idea", i + 1, "Value="), v.ideaValues[i]);

    // Independence is stored as two factors, so the number goes through setIndependence(); without
    // the line both factors stay as they are.
    if (const auto value = engineKey(text, "Independence=")) setIndependence(low16(parseNumber(*value)));
}

// Writes fewer keys than readSettingsKeys() reads: traits, behave switches, DefaultQReplyB1 and
// Independence are left out, so a saved file does not bring them back.
std::string engineSettingsFileText() {
    const EngineValues& v = engineValues();
    std::string out;
    writeLine(out, "MasterRel=", wholeNumber(v.maximumRelevance));
    writeLine(out, "MinimumRel=", wholeNumber(v.minimumRelevance));
    writeLine(out, "SameWord=", wholeNumber(v.sameWordValue));
    writeLine(out, "RelatedWord=", wholeNumber(v.relatedWordValue));
    for (int i = 0; i < kTrivialCategoryCount; ++i) writeLine(out, numbered("TrivCat", i + 1), wholeNumber(v.trivialValues[i]));
    writeLine(out, "Scope=", wholeNumber(v.scopeValue));
    writeLine(out, "QuestFreq=", wholeNumber(v.questionFrequencyValue));
    const std::string& type = memory().type;
    // The value is part of the key here, hence the empty third argument. A type other than these
    // two writes no line, and reading such a file back selects "Short".
    if (type == "Short") writeLine(out, "MemoryPriority=shrt", "");
    if (type == "Long") writeLine(out, "MemoryPriority=long", "");
    writeLine(out, "WordWeights=", v.wordWeightsOn ? "True" : "False");
    for (int i = 0; i < kDefaultReplyCount; ++i) writeLine(out, numbered("DefaultReply", i + 1), v.defaultReplies[i]);
    for (int i = 0; i < kDefaultQuestionReplyCount; ++i) {
        writeLine(out, numbered("DefaultQReply", i + 1), v.defaultQuestionReplies[i]);
    }
    for (int i = 0; i < kIdeaCount; ++i) writeLine(out, numbered("Idea", i + 1, "Text="), v.ideaTexts[i]);
    for (int i = 0; i < kIdeaCount; ++i) writeLine(out, numbered("Idea", i + 1, "Value="), wholeNumber(v.ideaValues[i]));
    out += "\r\n";
    return out;
}

bool saveEngineSettings(const std::string& path) {
    if (writeFileAtomic(path, engineSettingsFileText())) return true;
    showMessageBox("Settings file could not be written: " + path, "Error", ZV_MB_ICONERROR);
    return false;
}

void setBotsName(std::string_view name) { engineValues().botsName.assign(name); }

void setUsersName(std::string_view name) { engineValues().usersName.assign(name); }

// The set returns the existing entry for a name it already holds, so the same name gives the same
// address again. After setUsersName() an older address still shows the old name; the caller has to
// ask again for the new one.
const char* usersNameAddress() {
    return nameStore().usersNames.emplace(engineValues().usersName).first->c_str();
}

}  // namespace zv
