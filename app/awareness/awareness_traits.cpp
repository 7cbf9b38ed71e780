/*
 * Maps a trait number (0 to 12) or an idea number (0 to 9) to its settings field, its label and
 * its engine setter, so that callers can loop over the traits. The change handlers write the
 * program's value first and then, except for a behave switch, tell the engine. The two number
 * readers turn the stored text back into a slider setting or an engine value. Callers must keep
 * the numbers within these ranges.
 */
#include "awareness/awareness_traits.h"

#include "platform/engine.h"
#include "program/settings_file.h"
#include "zv/numbers.h"

namespace zv::awareness {

// A number from 3 up is an idea's trait: trait 7 gives ideaValues[4], the fifth idea. The returned
// reference is the settings field itself, so assigning to it changes the setting.
std::string& traitValue(SettingsValues& v, int trait) {
    switch (trait) {
    case kLove: return v.loveValue;
    case kEgo: return v.egoValue;
    case kHorny: return v.libidoValue;
    default: return v.ideaValues[trait - kIdea1];
    }
}

bool& behaveSwitch(SettingsValues& v, int trait) {
    switch (trait) {
    case kLove: return v.loveBehaviourOn;
    case kEgo: return v.egoBehaviourOn;
    case kHorny: return v.libidoBehaviourOn;
    default: return v.ideaBehaviourOn[trait - kIdea1];
    }
}

std::string& ideaText(SettingsValues& v, int idea) { return v.ideaTexts[idea]; }

// Labels count ideas from 1, so trait 5 gives 5 - 3 + 1, "Idea 3".
std::string traitName(int trait) {
    switch (trait) {
    case kLove: return "Love";
    case kEgo: return "Ego";
    case kHorny: return "Horny";
    default: return "Idea " + std::to_string(trait - kIdea1 + 1);
    }
}

void sendTraitValue(Engine& engine, int trait, int16_t value) {
    using Setter = void (Engine::*)(const int16_t*);
    // The trait number indexes this table directly, so its order must follow Trait: Love, Ego,
    // Horny, then ideas 1 to 10.
    static constexpr Setter kSetters[kTraitCount] = {
        &Engine::SetLoveValue,  &Engine::SetEgoValue,   &Engine::SetHornyValue, &Engine::SetIdea1Value,
        &Engine::SetIdea2Value, &Engine::SetIdea3Value, &Engine::SetIdea4Value, &Engine::SetIdea5Value,
        &Engine::SetIdea6Value, &Engine::SetIdea7Value, &Engine::SetIdea8Value, &Engine::SetIdea9Value,
        &Engine::SetIdea10Value};
    (engine.*kSetters[trait])(numberRef(value));
}

void sendIdeaText(Engine& engine, int idea, const std::string& text) {
    using Setter = void (Engine::*)(const char*);
    // Indexed by the idea number, not the trait number: idea 2 goes to SetIdea3Text.
    static constexpr Setter kSetters[kIdeaCount] = {
        &Engine::SetIdea1Text, &Engine::SetIdea2Text, &Engine::SetIdea3Text, &Engine::SetIdea4Text,
        &Engine::SetIdea5Text, &Engine::SetIdea6Text, &Engine::SetIdea7Text, &Engine::SetIdea8Text,
        &Engine::SetIdea9Text, &Engine::SetIdea10Text};
    (engine.*kSetters[idea])(text.c_str());
}

AwarenessState& awarenessState() {
    static AwarenessState state;
    return state;
}

void onSliderChanged(SettingsValues& v, Engine& engine, int trait, int32_t value) {
    traitValue(v, trait) = std::to_string(value);
    // The cast loses nothing for the slider's range of 0 to 10.
    sendTraitValue(engine, trait, static_cast<int16_t>(value));
}

void onIdeaTextChanged(SettingsValues& v, Engine& engine, int idea, const std::string& text) {
    ideaText(v, idea) = text;
    sendIdeaText(engine, idea, text);
}

void onSwitchToggled(SettingsValues& v, int trait, bool ticked) { behaveSwitch(v, trait) = ticked; }

void onIdeasOnlyToggled(AwarenessState& state, Engine& engine, bool ticked) {
    state.ideasOnly = ticked;
    if (ticked) engine.IdeasOnlyEnable();
    else engine.IdeasOnlyDisable();
}

// A false result leaves out as it was; onLoad and drawTraits then leave that slider alone.
bool sliderValueOf(const std::string& value, int32_t& out) {
    if (value.empty()) {
        out = 0;  // a value never set reads as 0
        return true;
    }
    const std::optional<int32_t> n = int32Value(value);
    if (!n) return false;
    out = *n;
    return true;
}

int16_t engineValueOf(const std::string& value) {
    const std::optional<double> n = numberValue(value);
    return n ? low16(*n) : int16_t{0};
}

}  // namespace zv::awareness
