/*
 * Converts the awareness (trait values, idea texts and switches) to and from one-line profile
 * records, and edits the file text that holds them. Loading goes from a named record to
 * ProfileFields and from there into settings, engine and controls; storing builds a body from the
 * settings and the switch boxes. profileBody checks nothing for separators, so storeProblem has to
 * be asked first. Values and switches stand in different trait orders in the record, and value
 * fields are mapped through traitOfValueField. The functions work on strings passed in and leave
 * reading and writing the file to the caller.
 */
#include "awareness/awareness_profiles.h"

#include <algorithm>
#include <cmath>

#include "controls/storable_text.h"
#include "program/profile_records.h"
#include "program/settings_file.h"
#include "zv/text.h"

namespace zv::awareness {

namespace {
constexpr int kValueStride = 3;


// The fields after `from` up to the line end, comma to comma; missing ones are empty.
template <std::size_t N>
void commaFields(std::string_view text, std::size_t& at, std::size_t lineEnd, std::array<std::string, N>& out) {
    // `at` is the caller's cursor, so a second call goes on where the first stopped. "a,,c," gives
    // "a", an empty field and "c".
    for (std::string& field : out) {
        if (at >= lineEnd) return;
        std::size_t comma = text.find(',', at);
        // A comma beyond the line end belongs to a later record; the field then stops at the line
        // end, and the next round returns.
        if (comma == std::string_view::npos || comma > lineEnd) comma = lineEnd;
        field = std::string(text.substr(at, comma - at));
        at = comma + 1;
    }
}

// A stored value: the whole number a field reads as, rounded down.
std::optional<int32_t> storedValue(std::string_view field) {
    const std::optional<double> n = numberValue(field);
    if (!n) return std::nullopt;
    const double down = std::floor(*n);
    // Clamped before the cast, because converting a double outside the range of int32_t is
    // undefined. 7.9 is stored as 7, -0.5 as -1.
    return static_cast<int32_t>(std::clamp(down, -2147483648.0, 2147483647.0));
}

// The whole number 0 to 10 the record stores for a trait value (the sliders' range); a value that
// holds no number stores 0, so every value field keeps its two characters.
int32_t recordValue(const std::string& value) {
    int32_t n = 0;
    if (!sliderValueOf(value, n)) n = 0;
    return std::clamp(n, 0, 10);
}

// The order in which a loaded profile sets the switch boxes: Horny, Ego, Love, then the ideas.
constexpr int kSwitchOrder[kTraitCount] = {kHorny, kEgo, kLove, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
}  // namespace

std::vector<std::string> profileNames(std::string_view fileText) {
    return records::namesOnce(records::listedNames(fileText), kTemporaryProfile);
}

std::optional<std::string> profileNamed(std::string_view fileText, std::string_view name) {
    return records::findName(profileNames(fileText), name);
}

int traitOfValueField(int j) {
    if (j < kIdeaCount) return ideaTrait(j);
    // Fields 10 to 12 in the record's order, which differs from trait order: field 11 gives
    // kLast[1], Love. j must stay below 13.
    static constexpr int kLast[3] = {kEgo, kLove, kHorny};
    return kLast[j - kIdeaCount];
}

std::string valueForm(std::string_view value) {
    std::string form = "0" + std::string(value);
    return form == "010" ? "10" : form;
}

std::optional<ProfileFields> readProfile(std::string_view text, std::string_view name) {
    const std::optional<records::Record> record = records::recordNamed(text, name);
    if (!record) return std::nullopt;
    ProfileFields fields;
    const std::size_t first = record->fields;
    const std::size_t lineEnd = record->end;
    const std::size_t comma = text.find(',', first);
    if (comma == std::string_view::npos || comma > lineEnd) return fields;  // a record without fields
    // With "07,10,03," the width is 2 and the stride 3, so field 1 starts 3 characters in and
    // reads "10".
    const std::size_t width = comma - first;
    for (int j = 0; j < kTraitCount; ++j) {
        const std::size_t at = first + static_cast<std::size_t>(kValueStride * j);
        // The cut at the line end keeps a short record from taking characters of the next one.
        if (at < lineEnd) fields.values[j] = std::string(text.substr(at, std::min(width, lineEnd - at)));
    }
    // Skips the other twelve values by position, not by their commas: 36 characters after the
    // first comma, which is 39 from the start at width 2.
    std::size_t at = comma + 1 + static_cast<std::size_t>(kValueStride * (kTraitCount - 1));
    commaFields(text, at, lineEnd, fields.ideaTexts);
    commaFields(text, at, lineEnd, fields.switches);
    return fields;
}

std::string profileBody(std::string_view name, SettingsValues& v, TraitControls& controls) {
    std::string body = std::string(name) + ":";
    // recordValue keeps each number within 0 to 10, so valueForm gives two characters; a wider
    // field would shift those after it off the stride that readProfile uses.
    for (int j = 0; j < kTraitCount; ++j)
        body += valueForm(std::to_string(recordValue(traitValue(v, traitOfValueField(j))))) + ",";
    for (int i = 0; i < kIdeaCount; ++i) body += ideaText(v, i) + ",";
    // Switches go in trait order, as readProfile stores them, not in the order of the values
    // above.
    for (int t = 0; t < kTraitCount; ++t) body += controls.switchBox(t) ? "1," : "0,";
    return body;
}

std::string storeProblem(std::string_view name, SettingsValues& v) {
    std::string problem = recordBreakProblem(name, "profile name", records::kNameMarks, kProfileFile);
    // Stops at the first problem, with the name's coming before those of the ideas; ideas are
    // counted from 1 in the message.
    for (int i = 0; i < kIdeaCount && problem.empty(); ++i) {
        if (records::isStorableField(ideaText(v, i))) continue;
        problem = recordBreakProblem(ideaText(v, i), "text of idea " + std::to_string(i + 1), records::kFieldMarks,
                                     kProfileFile);
    }
    return problem;
}

void putProfile(const ProfileFields& fields, SettingsValues& v, const std::function<TraitControls&()>& controls,
                Engine* engine) {
    for (int j = 0; j < kTraitCount; ++j) {
        const int trait = traitOfValueField(j);
        // A field that holds no number leaves the trait's present value standing, and that value
        // is what the engine gets below.
        if (auto n = storedValue(fields.values[j])) traitValue(v, trait) = std::to_string(*n);
        if (engine) sendTraitValue(*engine, trait, engineValueOf(traitValue(v, trait)));
    }
    TraitControls& c = controls();
    for (int i = 0; i < kIdeaCount; ++i) {
        c.setIdeaBox(i, fields.ideaTexts[i]);
        // Stores what the box gives back, not the field itself, so that settings, box and engine
        // hold the same text.
        ideaText(v, i) = c.ideaBox(i);
        if (engine) sendIdeaText(*engine, i, ideaText(v, i));
    }
    // Only a field that reads as exactly 1 ticks the box. The fields are indexed by trait, so
    // kSwitchOrder changes just the order in which the boxes are set.
    for (int trait : kSwitchOrder) c.setSwitchBox(trait, int16Value(fields.switches[trait]) == int16_t{1});
    for (int j = 0; j < kTraitCount; ++j) {
        const int trait = j < kIdeaCount ? ideaTrait(j) : j - kIdeaCount;  // ideas, then Love, Ego, Horny
        int32_t value = 0;
        // Sliders follow the stored settings, not the raw fields; a value that yields no slider
        // position leaves its slider alone.
        if (sliderValueOf(traitValue(v, trait), value)) c.setSlider(trait, value);
    }
}

bool applyProfile(std::string_view fileText, std::string_view name, SettingsValues& v, Engine& engine,
                  const std::function<TraitControls&()>& controls) {
    const std::optional<ProfileFields> fields = readProfile(fileText, name);
    if (!fields) return false;
    putProfile(*fields, v, controls, &engine);
    return true;
}

namespace {
// The text without every record of the temporary profile after the first (a kill could leave
// more), each one's line taken whole.
std::string withOneTemporaryRecord(std::string text) {
    std::vector<records::Record> found;
    for (const records::Record& record : records::recordsIn(text))
        if (records::sameName(record.name, kTemporaryProfile)) found.push_back(record);
    // Goes from the last record back, so that erasing one doesn't move the positions of those
    // still to go. With three found, i is 2 and then 1; index 0 stays, and with none or one the
    // body doesn't run.
    for (std::size_t i = found.size(); i-- > 1;) {
        // The last line of the text may have no CR LF to take along, hence the limit.
        const std::size_t end = std::min(found[i].end + records::kCrLf.size(), text.size());
        text.erase(found[i].key, end - found[i].key);
    }
    return text;
}
}  // namespace

std::string withTemporaryProfile(std::string_view fileText, std::string_view body) {
    std::string text = withOneTemporaryRecord(std::string(fileText));
    if (std::optional<std::string> replaced = records::withBodyReplaced(text, kTemporaryProfile, body)) {
        text = std::move(*replaced);
    } else {
        // Without a line end here the new record would run on in the last line.
        if (!text.empty() && !text.ends_with(records::kCrLf)) text += records::kCrLf;
        text += records::kKey;
        text += body;
    }
    return records::withoutBlankLines(text);
}

std::optional<std::string> withoutTemporaryProfile(std::string_view fileText) {
    // At most one temporary record is left after this, so taking out a single line is enough.
    std::string text = withOneTemporaryRecord(std::string(fileText));
    std::optional<std::string> without = records::withoutLine(text, kTemporaryProfile);
    // Returned even if the text had blank lines to drop: nullopt speaks only of the temporary
    // record.
    if (!without) return std::nullopt;
    return records::withoutBlankLines(*without);
}

}  // namespace zv::awareness
