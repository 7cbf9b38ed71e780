// The companion's face in the room: her head turns towards the camera within limits and her eyes
// look aside when it cannot follow; her smile and raised eyebrow ramp by the frame time.
#pragma once

#include <functional>
#include <optional>

#include "3d/engine/engine3d.h"
#include "3d/room/room_state.h"

namespace zv::room {
using three_d::Vec3;
}

namespace zv::room {

// The neck bone of the companion's skeleton.
inline constexpr int kNeckBone = 37;

// What the head and eyes do for a camera bearing d (degrees, 0 in front, 180 behind) and pitch.
struct NeckTurn {
    std::optional<std::pair<const char*, float>> eyeMorph;  // name and weight; none: left as it is
    Vec3 neckDegrees;
};
NeckTurn neckTurnFor(float bearing, float pitch);
// Adds 360 below 0, then takes 360 above 360 (once each).
float normalisedDegrees(float degrees);

class FaceFollow {
public:
    // frameMilliseconds: the last frame's time; the engine's own when not given.
    FaceFollow(three_d::Engine3D& engine, const three_d::ViewportId& viewport, RoomState& state,
               std::function<float()> frameMilliseconds = {})
        : engine_(engine), viewport_(viewport), state_(state), frameMilliseconds_(std::move(frameMilliseconds)) {}
    void setRotateNeck(three_d::ObjectId skeleton, three_d::ObjectId body);
    void setSmile(three_d::ObjectId body);
    void setRightBrow(three_d::ObjectId body);

private:
    three_d::Engine3D& engine_;
    const three_d::ViewportId& viewport_;
    RoomState& state_;
    std::function<float()> frameMilliseconds_;
    float frameTime() { return frameMilliseconds_ ? frameMilliseconds_() : engine_.lastFrameMilliseconds(); }
};

}  // namespace zv::room
