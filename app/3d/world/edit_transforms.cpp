/*
 * Turns mouse movement and typed numbers into a new position, rotation or scale for the selected
 * object. Each frame in edit mode, frameStep outlines the object and then lets drag apply the
 * mouse movement read from the engine; setTypedValue is the other way in, from a text box. Both
 * routes pick the triple by the shared mode_ and end in the engine's setters, while the axis flags
 * steer rotation and scale drags alone. The free functions hold the arithmetic and the limits,
 * apart from any engine state.
 */
#include "3d/world/edit_transforms.h"

#include <cmath>

#include "3d/world/level_text.h"
#include "platform/messagebox.h"

namespace zv::world {

using three_d::Vec3;

// Each edge joins two corners that differ in one coordinate, four edges along each axis, so the
// box stays aligned with the world axes however the object is turned.
std::array<Edge, 12> selectionBoxEdges(const three_d::Box& box) {
    const float x0 = box.minimum.x, y0 = box.minimum.y, z0 = box.minimum.z;
    const float x1 = box.maximum.x, y1 = box.maximum.y, z1 = box.maximum.z;
    return {{{{x0, y0, z0}, {x0, y0, z1}},
             {{x0, y0, z0}, {x1, y0, z0}},
             {{x0, y0, z0}, {x0, y1, z0}},
             {{x0, y1, z0}, {x1, y1, z0}},
             {{x1, y1, z0}, {x1, y0, z0}},
             {{x0, y0, z1}, {x0, y1, z1}},
             {{x0, y1, z0}, {x0, y1, z1}},
             {{x1, y1, z0}, {x1, y1, z1}},
             {{x1, y1, z1}, {x0, y1, z1}},
             {{x1, y1, z1}, {x1, y0, z1}},
             {{x1, y0, z1}, {x1, y0, z0}},
             {{x1, y0, z1}, {x0, y0, z1}}}};
}

// A camera yaw of -90 becomes 270 and so falls in the last quarter that groundPlaneMove tests, 225
// to 315.
float dragHeading(float cameraYaw) { return cameraYaw < 0 ? cameraYaw + 360 : cameraYaw; }

Vec3 groundPlaneMove(const Vec3& position, float h, int dx, int dy) {
    const auto fx = static_cast<float>(dx), fy = static_cast<float>(dy);
    Vec3 p = position;
    // The quarter limits themselves belong to no quarter.
    if (h > 315 || h < 45) {
        p.x += fx;
        p.z -= fy;
    } else if (h > 45 && h < 135) {
        // At heading 90, a dx of 10 and a dy of 4 take (100, 5, 100) to (96, 5, 90): one count of
        // mouse movement is one world unit.
        p.x -= fy;
        p.z -= fx;
    } else if (h > 135 && h < 225) {
        p.x -= fx;
        p.z += fy;
    } else if (h > 225 && h < 315) {
        p.x += fy;
        p.z += fx;
    }
    return p;
}

TransformLabels transformLabels(TransformMode mode, const Vec3& v) {
    const char* what = mode == TransformMode::Rotation ? "Rotation" : mode == TransformMode::Scale ? "Scale" : "Position";
    const std::string w(what);
    return {w + "X: " + singleText(v.x), w + "Y: " + singleText(v.y), w + "Z: " + singleText(v.z)};
}

float mostTypedValue(TransformMode mode) {
    switch (mode) {
        case TransformMode::Rotation: return kMostTypedRotation;
        case TransformMode::Scale: return kMostTypedScale;
        // None shares the position limit, but setTypedValue turns None away before it asks.
        default: return kMostTypedPosition;
    }
}

NumberBox typedValueBox(TransformMode mode) {
    const char* what = mode == TransformMode::Rotation ? "rotation" : mode == TransformMode::Scale ? "scale" : "position";
    const double most = mostTypedValue(mode);
    return {what, false, -most, most};
}

Vec3 EditTransforms::read(three_d::ObjectId o) const {
    switch (mode_) {
        case TransformMode::Rotation: return p_.engine.rotation(o);
        case TransformMode::Scale: return p_.engine.scale(o);
        default: return p_.engine.position(o);
    }
}

void EditTransforms::write(three_d::ObjectId o, const Vec3& v) {
    switch (mode_) {
        case TransformMode::Rotation: p_.engine.setRotation(o, v); break;
        case TransformMode::Scale: p_.engine.setScale(o, v); break;
        case TransformMode::Position: p_.engine.setPosition(o, v); break;
        case TransformMode::None: break;
    }
}

void EditTransforms::showLabels(three_d::ObjectId o) {
    // Reading back after the write makes the labels show what the engine now holds rather than the
    // number just computed.
    if (p_.showLabels) p_.showLabels(transformLabels(mode_, read(o)));
}

void EditTransforms::frameStep(bool editModeOn) {
    if (!editModeOn) return;
    // The box is drawn before the drag, so it outlines the object as it stood at the start of this
    // step.
    drawSelectionBox(editModeOn);
    drag();
}

void EditTransforms::drawSelectionBox(bool editModeOn) {
    // An unset callback and an id of 0 both mean that nothing is selected.
    const three_d::ObjectId o = p_.selected ? p_.selected() : 0;
    if (!o || !editModeOn) return;
    for (const Edge& edge : selectionBoxEdges(p_.engine.boundingBox(o)))
        p_.engine.drawLine(edge.first, edge.second, kBoxFromColor, kBoxToColor);
}

void EditTransforms::drag() {
    const three_d::ObjectId o = p_.selected ? p_.selected() : 0;
    if (!o) return;
    const auto [b1, b2] = p_.buttons ? p_.buttons() : std::pair<bool, bool>{false, false};
    // The movement is read only while a drag button is held: the room's camera step reads the
    // same movement after this step, and a middle-button orbit must keep it.
    if (!b1 && !b2) return;
    const float h = dragHeading(p_.engine.cameraRotation(p_.viewport ? p_.viewport() : 0).y);
    const three_d::MouseState mouse = p_.engine.mouseState();
    // The wheel belongs to the camera's aim height: it goes back for the camera step.
    if (mouse.wheel) p_.engine.input().wheelTurned(mouse.wheel);
    const int dx = mouse.dx, dy = mouse.dy;
    const bool actor = p_.selectedIsActor && p_.selectedIsActor();

    switch (mode_) {
        case TransformMode::Position:
            if (b1) {
                p_.engine.setPosition(o, groundPlaneMove(p_.engine.position(o), h, dx, dy));
                showLabels(o);
            }
            // With both buttons held the two blocks run in turn; this one reads the position
            // again, so the height change adds to the ground move instead of overwriting it.
            if (b2) {
                Vec3 p = p_.engine.position(o);
                p.y -= static_cast<float>(dy);
                p_.engine.setPosition(o, p);
                showLabels(o);
            }
            break;
        case TransformMode::Rotation:
        case TransformMode::Scale: {
            if (!b1) break;
            // A placed actor does not scale while the second button is held too.
            if (mode_ == TransformMode::Scale && actor && b2) break;
            // dx is made a float before dividing, since whole-number division would lose movements
            // under 50: a dx of 25 adds 0.5 to a scale, but 25 to a rotation.
            const float step = mode_ == TransformMode::Rotation ? static_cast<float>(dx) : static_cast<float>(dx) / 50;
            Vec3 v = read(o);
            // Each ticked axis gets the same step; with none ticked the triple is written back
            // unchanged.
            if (axes_[0]) v.x += step;
            if (axes_[1]) v.y += step;
            if (axes_[2]) v.z += step;
            write(o, v);
            showLabels(o);
            break;
        }
        case TransformMode::None: break;
    }
}

void EditTransforms::setAxisBox(Axis axis, int value) {
    if (value == 1) axes_[static_cast<int>(axis)] = true;
    else if (value == 0) axes_[static_cast<int>(axis)] = false;
}

bool EditTransforms::setTypedValue(Axis axis, std::string_view text) {
    const three_d::ObjectId o = p_.selected ? p_.selected() : 0;
    // Set cannot act on nothing: the user is told what is missing.
    if (!o) {
        showMessage(kSetWithoutObjectMessage);
        return false;
    }
    if (mode_ == TransformMode::None) {
        showMessage(kSetWithoutModeMessage);
        return false;
    }
    // Selection and mode are checked first, as the box's range depends on the mode: 500 is taken
    // as a position and refused as a rotation.
    const std::optional<double> typed = takeNumberBox(text, typedValueBox(mode_));
    if (!typed) return false;
    const auto v = static_cast<float>(*typed);
    Vec3 value = read(o);
    switch (axis) {
        case Axis::X: value.x = v; break;
        case Axis::Y: value.y = v; break;
        case Axis::Z: value.z = v; break;
    }
    write(o, value);
    return true;
}

}  // namespace zv::world
