// The room's mouse and keys turned into camera motion: a drag with the middle button orbits the
// camera, the right button backs it off, the wheel raises or lowers the point it aims at (and in
// edit mode steps the camera towards it), and the pitch stays within about 45 degrees.
#pragma once

#include "3d/engine/engine3d.h"
#include "3d/room/orbit_camera.h"
#include "3d/room/room_state.h"

namespace zv::room {

// One poll of the relative mouse: a middle-button drag turns the orbit.
class RoomMousePoll {
public:
    RoomMousePoll(three_d::Engine3D& engine, OrbitCamera& camera) : engine_(engine), camera_(camera) {}
    void initialize();
    // `relative` is the mouse since the previous poll; `cursor` the pointer's position on the
    // screen, recorded whatever the poll does.
    void frameUpdate(const three_d::MouseState& relative, int cursorX, int cursorY);

    bool isInit() const { return isInit_; }
    bool mouseActive() const { return mouseActive_; }
    void setMouseActive(bool on) { mouseActive_ = on; }
    int mouseX() const { return isInit_ ? mouseX_ : 0; }
    int mouseY() const { return isInit_ ? mouseY_ : 0; }
    float yawSensitivity() const { return yawSensitivity_; }
    float pitchSensitivity() const { return pitchSensitivity_; }

private:
    three_d::Engine3D& engine_;
    OrbitCamera& camera_;
    float yawSensitivity_ = 0;
    float pitchSensitivity_ = 0;
    bool isInit_ = false;
    bool mouseActive_ = false;
    int mouseX_ = 0, mouseY_ = 0;
};

// The camera's step of one room frame.
class CameraControl {
public:
    struct Parts {
        three_d::Engine3D& engine;
        const three_d::ViewportId& viewport;
        RoomState& state;
        OrbitCamera& camera;
        RoomMousePoll& poll;
        // Where the orbit aims for "CharA" (the companion's skeleton) and for a placed object.
        OrbitCamera::TargetPoint companion;
        std::function<std::optional<Vec3>(int index)> placedObject;
        std::function<void(int& x, int& y)> cursor;
    };
    explicit CameraControl(Parts parts) : p_(std::move(parts)) {}

    // Reads the absolute mouse, clamps the pitch, backs off on the right button, moves the aim
    // height by the wheel and re-targets, polls and applies the orbit (twice in edit mode).
    void step();
    // Re-target, poll, apply: also what a click in the level editor's object list runs.
    void retargetPollApply(const three_d::MouseState& relative = {});

    // Rounds half to even, then keeps the offset within 0 to 200.
    static int32_t wheelHeightOffset(int32_t offset, double delta);

private:
    OrbitCamera::TargetPoint currentTarget() const;
    Parts p_;
    int32_t wheelPosition_ = 0;  // the wheel's accumulated position, 120 a notch
};

}  // namespace zv::room
