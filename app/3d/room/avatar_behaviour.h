// The avatars between and during replies: idle animations that alternate, a talk animation when
// a reply (or the user's own line) is spoken, the companion's blinks, smiles and the eyebrow she
// raises after a quiet while (the timers here start them; face_follow.h moves the weights).
#pragma once

#include <functional>

#include "3d/engine/engine3d.h"
#include "3d/room/room_scene.h"
#include "3d/room/room_state.h"

namespace zv::room {

class AvatarBehaviour {
public:
    struct Parts {
        three_d::Engine3D& engine;
        RoomState& state;
        RoomControls& controls;
        std::function<double()> random;  // uniform, 0 <= x < 1
        std::function<RoomSkeletons()> skeletons;
        std::function<three_d::ObjectId()> companionBody;
    };
    explicit AvatarBehaviour(Parts parts) : p_(std::move(parts)) {}

    // Every frame, in this order.
    void checkAnimations();
    void talkAnimate();
    // The room window's timers.
    void onExpressionTick();      // 100 ms: starts blinks and smiles
    void onBlinkTick();     // 20 ms while a blink runs
    void onActivityTick();  // 1 s: the quiet count of the eyebrow

    // Within the last 12 frames of the range the skeleton plays.
    bool nearTheEnd(three_d::ObjectId skeleton);

private:
    void alternateIdle(three_d::ObjectId skeleton);
    Parts p_;
};

}  // namespace zv::room
