// The character's awareness: thirteen traits (Love, Ego, Horny, ideas 1 to 10), each a whole number
// 0 to 10 with a behave switch, ten idea texts and the ideas-only switch. The traits, texts and
// switches are settings values (zv::SettingsValues, saved at exit); the ideas-only switch and the
// randomizers' program-wide values live here and are never saved.
//
// Every change of a trait, an idea text or the ideas-only switch reaches the engine at once, through
// the change handlers of the awareness controls below; a behave switch stays in the program (the
// engine reads the switches from the settings text at start). Code that sets a control runs its
// handler only when the control's state changes, so the profile loader and the randomizers leave
// the engine's updates to the handlers. Plain C++: the Awareness window implements TraitControls.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zv {
class Engine;
struct SettingsValues;
}

namespace zv::awareness {

inline constexpr int kTraitCount = 13;
inline constexpr int kIdeaCount = 10;
// Traits in the window's order: the three sliders at the top, then the idea rows.
enum Trait : int { kLove = 0, kEgo = 1, kHorny = 2, kIdea1 = 3 };
inline constexpr int ideaTrait(int idea) { return kIdea1 + idea; }  // idea 0..9

// The trait's value as the program holds it: the settings text until a control stores a number.
std::string& traitValue(SettingsValues& v, int trait);
bool& behaveSwitch(SettingsValues& v, int trait);
std::string& ideaText(SettingsValues& v, int idea);

// The trait's name as the window labels it ("Love", "Idea 3").
std::string traitName(int trait);

void sendTraitValue(Engine& engine, int trait, int16_t value);
void sendIdeaText(Engine& engine, int idea, const std::string& text);

// The awareness values that are no settings.
struct AwarenessState {
    bool ideasOnly = false;  // off at every start, never saved
    bool schitzoOn = false;
    int16_t schitzoInterval = 100;
};
AwarenessState& awarenessState();

// The controls that show the awareness. A setter runs the control's change handler (below) only
// when it changes the control's state; a slider keeps its value within 0 to 10.
class TraitControls {
public:
    virtual ~TraitControls() = default;
    virtual void setSlider(int trait, int32_t value) = 0;
    virtual int32_t slider(int trait) = 0;
    virtual void setIdeaBox(int idea, const std::string& text) = 0;
    virtual std::string ideaBox(int idea) = 0;
    virtual void setSwitchBox(int trait, bool ticked) = 0;
    virtual bool switchBox(int trait) = 0;
};

// The change handlers of the controls: the variable first, then the engine.
void onSliderChanged(SettingsValues& v, Engine& engine, int trait, int32_t value);
void onIdeaTextChanged(SettingsValues& v, Engine& engine, int idea, const std::string& text);
void onSwitchToggled(SettingsValues& v, int trait, bool ticked);
void onIdeasOnlyToggled(AwarenessState& state, Engine& engine, bool ticked);

// The slider setting of a trait value: the whole number it holds, or nothing when it holds none.
bool sliderValueOf(const std::string& value, int32_t& out);
// The engine's 16-bit copy of a trait value (0 when it holds no number).
int16_t engineValueOf(const std::string& value);

}  // namespace zv::awareness
