// The six Qt timers of the face animation and the program's one animation they drive.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "platform/timer.h"
#include "speech/face_animation.h"

namespace zv::speech {

class FaceTimerSet final : public FaceTimers {
public:
    // All six are created off. Each tick goes to the animation `target` returns at that moment,
    // so the timers can exist before the animation that switches them does.
    explicit FaceTimerSet(std::function<FaceAnimation&()> target);
    ~FaceTimerSet() override;
    FaceTimerSet(const FaceTimerSet&) = delete;
    FaceTimerSet& operator=(const FaceTimerSet&) = delete;

    bool enabled(FaceTimer timer) override;
    void setEnabled(FaceTimer timer, bool on) override;
    Timer& timer(FaceTimer timer);

private:
    static constexpr int kTimerCount = 6;
    std::array<std::unique_ptr<Timer>, kTimerCount> timers_;
};

// The program's face timers, with the program's state, face pictures and 3D views.
FaceTimerSet& faceTimers();
FaceAnimation& faceAnimation();

}  // namespace zv::speech
