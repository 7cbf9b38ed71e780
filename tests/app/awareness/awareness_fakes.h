// Controls that behave like the Awareness window's without a window: a slider keeps 0 to 10 and,
// like every control here, runs its change handler only when its state changes. The handlers are
// the program's own, over the given settings values and engine.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "awareness/awareness_traits.h"
#include "program/settings_file.h"
#include "../support/recorders.h"

namespace awtest {

namespace aw = zv::awareness;

class FakeTraitControls : public aw::TraitControls {
public:
    FakeTraitControls(zv::SettingsValues& values, zv::Engine& engine) : v_(values), engine_(engine) {}

    std::array<int32_t, aw::kTraitCount> sliders{};
    std::array<std::string, aw::kIdeaCount> boxes;
    std::array<bool, aw::kTraitCount> ticks{};
    std::vector<std::string> handlerRuns;  // "slider Love=5", "idea 1=abc", "switch Ego=1"

    void setSlider(int trait, int32_t value) override {
        value = std::clamp(value, 0, 10);
        if (sliders[trait] == value) return;
        sliders[trait] = value;
        handlerRuns.push_back("slider " + aw::traitName(trait) + "=" + std::to_string(value));
        aw::onSliderChanged(v_, engine_, trait, value);
    }
    int32_t slider(int trait) override { return sliders[trait]; }
    void setIdeaBox(int idea, const std::string& text) override {
        if (boxes[idea] == text) return;
        boxes[idea] = text;
        handlerRuns.push_back("idea " + std::to_string(idea + 1) + "=" + text);
        aw::onIdeaTextChanged(v_, engine_, idea, text);
    }
    std::string ideaBox(int idea) override { return boxes[idea]; }
    void setSwitchBox(int trait, bool ticked) override {
        if (ticks[trait] == ticked) return;
        ticks[trait] = ticked;
        handlerRuns.push_back("switch " + aw::traitName(trait) + "=" + (ticked ? "1" : "0"));
        aw::onSwitchToggled(v_, trait, ticked);
    }
    bool switchBox(int trait) override { return ticks[trait]; }

private:
    zv::SettingsValues& v_;
    zv::Engine& engine_;
};

// The engine calls of the traits and ideas, as "SetEgoValue 7" and "SetIdea1Text \"sea\"".
inline std::vector<std::string> awarenessCalls(const zvtest::RecordingEngine& engine) {
    std::vector<std::string> out;
    for (const auto& call : engine.calls) out.push_back(call.name + " " + call.args);
    return out;
}

}  // namespace awtest
