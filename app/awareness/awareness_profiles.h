// Awareness profiles, Data\Profile.dat: one record a line,
//
//   Profile=<name>:<13 values>,<10 idea texts>,<13 switches>,<CR LF>     (every field ends in ",")
//
// Values in the record's order Idea1..Idea10, Ego, Love, Horny, each two characters ("00" to
// "10"); the idea texts as typed; the switches Love, Ego, Horny, Idea1..Idea10 as "1" ticked or "0".
// The thirteen values are read at a fixed stride of three from the name's ":", the width being that
// of the first value; the texts and switches comma to comma. Plain C++ over file texts and the
// awareness controls (awareness_traits.h).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "awareness/awareness_traits.h"

namespace zv::awareness {

inline constexpr const char* kProfileFile = "Data\\Profile.dat";
// The record the Schitzo mode keeps the awareness in while it runs.
inline constexpr const char* kTemporaryProfile = "temp512";

// The profiles the file offers the user: each name once, in file order, without the working record.
std::vector<std::string> profileNames(std::string_view fileText);
// The offered profile that name is (letter case ignored), if any.
std::optional<std::string> profileNamed(std::string_view fileText, std::string_view name);

// The trait of the record's value field j (0..12).
int traitOfValueField(int j);

// A value as the record stores it: "0" and the value, "010" being "10" ("00", "07", "10").
std::string valueForm(std::string_view value);

// The fields of a record as they stand in the file.
struct ProfileFields {
    std::array<std::string, kTraitCount> values;  // record order
    std::array<std::string, kIdeaCount> ideaTexts;
    std::array<std::string, kTraitCount> switches;  // trait order
};
std::optional<ProfileFields> readProfile(std::string_view fileText, std::string_view name);

// name, ":" and the 36 fields of the awareness: values from the settings values, the switches from
// the switch boxes (as the window shows them).
std::string profileBody(std::string_view name, SettingsValues& v, TraitControls& controls);

// Why the current awareness cannot be stored under name (a ":" or "," in the name, a "," in an idea
// text); "" when it can.
std::string storeProblem(std::string_view name, SettingsValues& v);

// Puts a read profile into the controls, as the window's LOAD does: the values into the settings
// values at once, each idea text into its box and back, the switch boxes, then the sliders. Each
// control that changes runs its handler, which stores and sends what changed. With an engine the
// values and texts are also sent as they are stored (applying a profile by name does so).
// controls is asked for only once the values are stored.
void putProfile(const ProfileFields& fields, SettingsValues& v, const std::function<TraitControls&()>& controls,
                Engine* engine);

// Applies the named profile of fileText to the program, the engine and the controls; false (and
// nothing changed) when the text holds no such record.
bool applyProfile(std::string_view fileText, std::string_view name, SettingsValues& v, Engine& engine,
                  const std::function<TraitControls&()>& controls);

// The Schitzo mode's record: the file text with the temporary record set to body (its first record
// replaced and any other taken out, or the record appended), without blank lines.
std::string withTemporaryProfile(std::string_view fileText, std::string_view body);
// The file text without every record of the temporary profile, nor blank lines; nullopt without one.
std::optional<std::string> withoutTemporaryProfile(std::string_view fileText);

}  // namespace zv::awareness
