// The level editor's work on the selected placed object while edit mode is on: a wire box around
// it every frame, and mouse drags that move, rotate or scale it; the "Transforms" options, the
// X/Y/Z boxes and the three "Set" buttons that steer it. The engine object holds the truth: every
// change reads the triple back from it first and writes the whole triple again. Recording the
// change in the level file is the object panel's (object_panel.h).
#pragma once

#include <array>
#include <optional>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "3d/engine/engine3d.h"
#include "controls/number_box.h"

namespace zv::world {

// What a drag does; None only before the room was first built.
enum class TransformMode { None, Position, Rotation, Scale };
enum class Axis { X = 0, Y = 1, Z = 2 };

// The twelve edges of the box, in the order they are drawn.
using Edge = std::pair<three_d::Vec3, three_d::Vec3>;
std::array<Edge, 12> selectionBoxEdges(const three_d::Box& box);
// The box's two line colours: opaque white fading to nearly white.
inline constexpr three_d::PackedColor kBoxFromColor = -1;
inline constexpr three_d::PackedColor kBoxToColor = -2;
inline constexpr const char* kSetWithoutObjectMessage =
    "No object is chosen, so Set has nothing to change. Please choose an object in the list first.";
inline constexpr const char* kSetWithoutModeMessage =
    "Please choose Position, Rotation or Scale first: Set changes that value of the chosen object.";

// The camera's heading as the drag uses it: one turn added to a negative heading, no more.
float dragHeading(float cameraYaw);
// A drag with the first button in the ground plane: one mouse axis moves the object along the
// world axis nearest the viewing direction, the other across it. Exactly at 45, 135, 225 or 315
// degrees nothing moves. y never changes.
three_d::Vec3 groundPlaneMove(const three_d::Vec3& position, float heading, int dx, int dy);

// The three labels after a drag: "PositionX: 12.5" and so on.
struct TransformLabels {
    std::string x, y, z;
    bool operator==(const TransformLabels&) const = default;
};
TransformLabels transformLabels(TransformMode mode, const three_d::Vec3& value);

// The values "Set" gives a component, either way from 0: a position inside the sky (a sphere of
// radius 7500 round (0, 200, 0): a place within 4000 on every axis lies inside it), a rotation
// within one turn, a scale up to a thousand times. Beyond them the object, and the camera that
// orbits it, leave what the view can show.
inline constexpr float kMostTypedPosition = 4000;
inline constexpr float kMostTypedRotation = 360;
inline constexpr float kMostTypedScale = 1000;
float mostTypedValue(TransformMode mode);
// What the X, Y and Z boxes take in a mode: numbers within the mode's values.
NumberBox typedValueBox(TransformMode mode);

class EditTransforms {
public:
    struct Parts {
        three_d::Engine3D& engine;
        std::function<three_d::ViewportId()> viewport;   // the room's, whose camera gives the heading
        std::function<three_d::ObjectId()> selected;     // engine object of the selection, 0: none
        std::function<bool()> selectedIsActor;
        // The first and second mouse buttons as the room's camera step read them last frame.
        std::function<std::pair<bool, bool>()> buttons;
        std::function<void(const TransformLabels&)> showLabels;
    };
    explicit EditTransforms(Parts parts) : p_(std::move(parts)) {}

    // The frame's step, after the placed objects were drawn: the box, then the drag.
    void frameStep(bool editModeOn);
    void drawSelectionBox(bool editModeOn);
    void drag();

    // The "Transforms" options.
    void setMode(TransformMode mode) { mode_ = mode; }
    TransformMode mode() const { return mode_; }
    // An axis box's value: 1 ticked, 0 not; any other value changes nothing.
    void setAxisBox(Axis axis, int value);
    bool axisOn(Axis axis) const { return axes_[static_cast<int>(axis)]; }
    // A "Set" button: the box's number replaces one component of the current mode's triple. No
    // selection changes nothing; a box the number-box rule refuses changes nothing and says why.
    // True when the value was applied.
    bool setTypedValue(Axis axis, std::string_view text);

private:
    three_d::Vec3 read(three_d::ObjectId object) const;
    void write(three_d::ObjectId object, const three_d::Vec3& value);
    void showLabels(three_d::ObjectId object);

    Parts p_;
    TransformMode mode_ = TransformMode::None;
    std::array<bool, 3> axes_{false, false, false};
};

}  // namespace zv::world
