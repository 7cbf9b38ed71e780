// The room's orbit camera: a target point, a distance and three angles (degrees) that give the
// camera's place on a sphere round the target, with the three camera axes, handed to the engine
// camera of the room's viewport. Re-targeting turns the engine camera's actual pose back into
// distance and angles, so other code may step or turn that camera between frames.
#pragma once

#include <functional>
#include <optional>

#include "3d/engine/engine3d.h"

namespace zv::room {

using three_d::Vec3;

// How far the lens sees.
inline constexpr float kCameraFarDistance = 100000;
// The widest orbit a re-target keeps: the room's sky is a sphere of this radius, and a camera
// farther than this from what it orbits has left the sky, where the view shows nothing behind.
inline constexpr float kWidestOrbit = 7500;

class OrbitCamera {
public:
    // Where a re-target aims: none gives the origin.
    using TargetPoint = std::function<std::optional<Vec3>()>;

    // The camera of `viewport`; its view frustum is set here (field of view 30, far 100000, near 1).
    // The viewport is read at each use: a window made again brings a new one.
    OrbitCamera(three_d::Engine3D& engine, const three_d::ViewportId& viewport);

    // Defaults and the first pose (target (0, 103, -800), distance 500, angles 90 / -19 / 0).
    void initialize();
    // Re-targets on `target` (with the upper distance limit `distanceMax`) keeping the camera's place,
    // unless that place is farther from the target than kWidestOrbit: then the camera comes in to
    // `distanceMax` along its line of sight.
    void retarget(const TargetPoint& target, float distanceMax);
    // The pose goes to the engine camera: position, then look-at point.
    void frameUpdate();
    // Moves the target along the forward, vertical and lateral axes.
    void moveCamera(const Vec3& move);
    void resetCamera();
    void resetTarget();
    // The camera's lens: field of view 30, far 100000, near 1.
    void applyLens();

    bool isInit() const { return isInit_; }
    // Getters answer zero until initialize().
    float distance() const { return isInit_ ? distance_ : 0; }
    void setDistance(float distance);
    Vec3 target() const { return isInit_ ? target_ : Vec3{}; }
    void setTarget(const Vec3& target);
    Vec3 position() const { return isInit_ ? position_ : Vec3{}; }
    Vec3 angles() const { return isInit_ ? Vec3{theta_, phi_, rho_} : Vec3{}; }
    void setAngles(const Vec3& angles);
    float theta() const { return isInit_ ? theta_ : 0; }
    void setTheta(float degrees);
    float phi() const { return isInit_ ? phi_ : 0; }
    void setPhi(float degrees);
    float rho() const { return isInit_ ? rho_ : 0; }
    void setRho(float degrees);
    Vec3 forwardAxis() const { return isInit_ ? forward_ : Vec3{}; }
    Vec3 lateralAxis() const { return isInit_ ? lateral_ : Vec3{}; }
    Vec3 verticalAxis() const { return isInit_ ? vertical_ : Vec3{}; }
    bool drawOn() const { return isInit_ && draw_; }
    void setDrawOn(bool on);
    float length() const { return isInit_ ? length_ : 0; }
    void setLength(float length);
    float lengthMin() const { return isInit_ ? lengthMin_ : 0; }
    float lengthMax() const { return isInit_ ? lengthMax_ : 0; }
    float distanceMax() const { return distanceMax_; }

private:
    void computePosition();

    three_d::Engine3D& engine_;
    const three_d::ViewportId& viewport_;
    float distanceMin_ = 0, distanceMax_ = 0, defaultLength_ = 0, lengthMin_ = 0, lengthMax_ = 0;
    bool isInit_ = false;
    float distance_ = 0;
    Vec3 position_, target_;
    float theta_ = 0, phi_ = 0, rho_ = 0;
    bool draw_ = false;
    float length_ = 0;
    // The reset pose that initialize() and retarget() write.
    float defaultDistance_ = 0;
    Vec3 defaultTarget_;
    Vec3 defaultAngles_;
    Vec3 forward_, vertical_, lateral_;
};

}  // namespace zv::room
