// Traits by chance: the randomize button draws all thirteen at once; with the Universe Code box
// ticked it starts a run of draws, one a tick, while a brain picture steps through its four frames;
// the Schitzo mode keeps the awareness in the temporary profile and draws on every tick until it is
// switched off, which brings the kept awareness back. Drawn values reach the engine only through
// the sliders' change handlers. Plain C++ over the window (RandomizerHost) and the profile file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "awareness/awareness_traits.h"
#include "program/profile_records.h"

namespace zv::awareness {

inline constexpr int kBrainFrames = 4;

class RandomizerHost {
public:
    virtual ~RandomizerHost() = default;
    virtual bool universeCodeTicked() = 0;
    // The count box's text as a refusal quotes it (see zv::numberBoxText).
    virtual std::string countBoxText() = 0;
    virtual void setTimerOn(bool on) = 0;
    virtual void showBrainFrame(int frame) = 0;  // 0..3
    virtual void message(const std::string& text) = 0;
    virtual TraitControls& controls() = 0;
};

// A draw: each trait gets the integer part of r x 11 for the next random r in [0, 1), in the order
// Idea1..Idea10, Ego, Horny, Love; then the sliders Love, Ego, Horny, Idea1..Idea10 are set.
void drawTraits(SettingsValues& v, TraitControls& controls, const std::function<double()>& random);

class Randomizer {
public:
    int32_t universeTimes = 3;  // the count box's number at the click that began the run
    int32_t nextFrame = 0;      // the brain frame the next tick shows
    int32_t ticksCounted = 0;   // ticks since the last reset

    // With the Universe Code box ticked the count box is read at the click: a whole number (halves
    // to even) in the 16-bit range is the run's count; an empty box, or a text that is no such
    // number, is refused in plain words quoting it, and no run starts.
    void onRandomizeClicked(RandomizerHost& host, SettingsValues& v, const std::function<double()>& random);
    void onTick(RandomizerHost& host, SettingsValues& v, const std::function<double()>& random, bool schitzoOn);
};

// The Schitzo mode's file steps on the profile file at path. Keeping writes the current awareness
// (values, idea texts, switch boxes) as the temporary profile; restoring puts it back into the
// controls and removes it. A file that cannot be read is left alone (Unreadable); restoring without
// a temporary profile changes nothing (NotFound).
records::FileOutcome keepAwareness(const std::string& path, SettingsValues& v, TraitControls& controls);
records::FileOutcome restoreAwareness(const std::string& path, SettingsValues& v, TraitControls& controls);
// At a start: a temporary profile is only there when the program was killed during the Schitzo
// mode, and the awareness it held was never the user's; it is removed (NotFound without one).
records::FileOutcome dropLeftTemporaryProfile(const std::string& path);

}  // namespace zv::awareness
