// What a 3D window draws with: the program's engine and the state the 3D views share. The shell's
// wiring makes each 3D window with them, so a window never reaches for the program's own. The
// engine starts at its first use and is shut down as the program quits, which may be before a
// window goes: a window going asks whether it still runs.
#pragma once

#include <functional>

#include "3d/engine/engine3d.h"
#include "3d/shared/three_d_state.h"

namespace zv::three_d {

class ViewContext {
public:
    ViewContext(std::function<Engine3D&()> engine, std::function<bool()> engineRunning, ThreeDState& state)
        : engine_(std::move(engine)), engineRunning_(std::move(engineRunning)), state_(&state) {}

    Engine3D& engine() const { return engine_(); }
    bool engineRunning() const { return engineRunning_(); }
    ThreeDState& state() const { return *state_; }

private:
    std::function<Engine3D&()> engine_;
    std::function<bool()> engineRunning_;
    ThreeDState* state_;
};

}  // namespace zv::three_d
