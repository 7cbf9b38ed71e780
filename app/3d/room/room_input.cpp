/*
 * Turns one frame's mouse input into camera motion. CameraControl::step() copies the engine's
 * mouse into the shared RoomState, corrects the pitch, turns wheel travel into an aim height, then
 * has retargetPollApply() aim the orbit, let RoomMousePoll turn it and update the camera. Edit
 * mode runs that last part a second time, after the wheel has moved the camera itself.
 */
#include "3d/room/room_input.h"

#include <cmath>

namespace zv::room {
namespace {

constexpr int kLeft = 0, kRight = 1, kMiddle = 2;
// The wheel counts as 120 a notch, as the aim-height step expects.
constexpr int32_t kWheelNotch = 120;

}  // namespace

// Until this has run both sensitivities are 0, so a drag turns nothing.
void RoomMousePoll::initialize() {
    yawSensitivity_ = -0.5f;
    pitchSensitivity_ = 0.5f;
    mouseActive_ = true;
    frameUpdate({}, 0, 0);
    isInit_ = true;
}

void RoomMousePoll::frameUpdate(const three_d::MouseState& relative, int cursorX, int cursorY) {
    if (mouseActive_) {
        if (relative.buttons[kMiddle]) {
            // With the starting sensitivities, a drag of dx 10 and dy 10 lowers theta by 5 and phi
            // by 5.
            camera_.setTheta(camera_.theta() + yawSensitivity_ * static_cast<float>(relative.dx));
            camera_.setPhi(camera_.phi() - pitchSensitivity_ * static_cast<float>(relative.dy));
        }
        if (relative.buttons[kLeft] || relative.buttons[kRight] || relative.buttons[kMiddle]) camera_.moveCamera({});
    }
    mouseX_ = cursorX;
    mouseY_ = cursorY;
}

int32_t CameraControl::wheelHeightOffset(int32_t offset, double delta) {
    // nearbyint rounds a half to the even neighbour, as the aim height wants.
    double value = std::nearbyint(delta + static_cast<double>(offset));
    // One notch is 120, which step() divides by 20: an offset of 198 becomes 204 and is held at
    // 200.
    if (value < 0) value = 0;
    if (value > 200) value = 200;
    return static_cast<int32_t>(value);
}

// The returned functions read the height offset or the selection when called, through the captured
// this, so this object must outlive a target given to the camera. The wheel's height is added for
// the companion alone.
OrbitCamera::TargetPoint CameraControl::currentTarget() const {
    const std::string& target = p_.state.cameraTarget;
    if (target == kTargetCompanion) {
        return [this]() -> std::optional<Vec3> {
            std::optional<Vec3> p = p_.companion ? p_.companion() : std::nullopt;
            if (p) p->y += static_cast<float>(p_.state.cameraHeightOffset);
            return p;
        };
    }
    if (target == kTargetPlacedObject) {
        // A selection without a mesh keeps the orbit on the point it aims at now.
        return [this]() -> std::optional<Vec3> {
            std::optional<Vec3> p = p_.placedObject ? p_.placedObject(p_.state.selectedObject) : std::nullopt;
            return p ? p : std::optional<Vec3>(p_.camera.target());
        };
    }
    return [] { return std::optional<Vec3>(Vec3{}); };
}

void CameraControl::retargetPollApply(const three_d::MouseState& relative) {
    // The companion's orbit may come no further out than 100; other targets keep the usual 3000.
    p_.camera.retarget(currentTarget(), p_.state.cameraTarget == kTargetCompanion ? 100.0f : 3000.0f);
    int x = 0, y = 0;
    if (p_.cursor) p_.cursor(x, y);
    p_.poll.frameUpdate(relative, x, y);
    p_.camera.frameUpdate();
}

void CameraControl::step() {
    RoomState& s = p_.state;
    const three_d::MouseState relative = p_.engine.mouseState();
    wheelPosition_ += relative.wheel * kWheelNotch;
    if (p_.cursor) p_.cursor(s.mouse.x, s.mouse.y);
    for (int b = 0; b < 3; ++b) s.mouse.buttons[b] = relative.buttons[b];
    s.mouse.wheel = wheelPosition_;

    three_d::Vec3 r = p_.engine.cameraRotation(p_.viewport);
    // Beyond 45 the pitch is set to 44, a degree inside the limit; exactly 45 is left alone.
    if (r.x < -45) p_.engine.setCameraRotation(p_.viewport, {-44, r.y, r.z});
    r = p_.engine.cameraRotation(p_.viewport);
    if (r.x > 45) p_.engine.setCameraRotation(p_.viewport, {44, r.y, r.z});

    if (s.mouse.buttons[kRight] && !s.editModeOn) p_.engine.moveCameraRelative(p_.viewport, -0.4f, 0, 0);

    double delta = 0;
    if (s.mouse.wheel != s.previousWheel) delta = static_cast<double>(s.mouse.wheel) - s.previousWheel;
    s.cameraHeightOffset = wheelHeightOffset(s.cameraHeightOffset, delta / 20);
    s.previousWheel = s.mouse.wheel;
    retargetPollApply(relative);
    if (!s.editModeOn) return;

    p_.engine.moveCameraRelative(p_.viewport, static_cast<float>(delta / 3), 0, 0);
    s.previousWheel = s.mouse.wheel;
    // The movement is zeroed so that the second pass does not turn the orbit twice for one drag;
    // the buttons stay as they were.
    three_d::MouseState still = relative;
    still.dx = still.dy = still.wheel = 0;
    retargetPollApply(still);
}

}  // namespace zv::room
