// The two avatars' bodies: lofted mannequins with a friendly, rounded head (big eyes, small nose,
// a mouth that opens), skinned to the rig, and their morph targets as moves of the base vertices.
#pragma once

#include <string>
#include <vector>

#include "rig.h"
#include "shape.h"

namespace avatar_art {

// Where the head's features lie, for the moves and for the painter of the face picture.
struct Head {
    V3 centre, radii;
    float mouthY = 0, noseY = 0;
    float mouthHalfAngle = 0;  // degrees either side of the front the lips part
    float mouthLatitude = 0;   // radians from the top, where the lips meet
    V3 leftEye, rightEye;
    float eyeRadius = 0;
    // The eyes are spheres pressed flat front to back, so they sit in the face as a drawn
    // eye does and never stand out of it in profile.
    float eyeDepth = 0.6f;
    V3 flat(V3 local) const { return {local.x, local.y, local.z * eyeDepth}; }
    V3 round(V3 local) const { return {local.x, local.y, local.z / eyeDepth}; }
    float lidOpen = 0, lidClosed = 0;  // radians from the eye's top the lid edge reaches
    V3 jawPivot;
    V3 leftBrow, rightBrow, leftEar, rightEar;
    UvRect skinRect, lidRect, irisRect, mouthRect, tongueRect, teethRect;
    // The head's texture coordinates of a point on or near the head (cylindrical about its axis).
    float u(V3 p) const;
    float v(V3 p) const;
};

struct Body {
    Avatar avatar;
    Rig rig;
    Shape shape;
    Head head;
    explicit Body(Avatar a) : avatar(a), rig(a) {}
};

// The girl's model keeps the twelve groups in the order the program addresses them; the boy's
// has four (head, torso and arms, hands and feet, hips and legs).
Body makeBody(Avatar avatar);

// 0..1: how much a vertex follows the jaw when the mouth opens.
float jawWeight(const Body& body, const Vertex& v);

struct Target {
    std::string name;
    std::string file;
    Move move;  // empty: the base shape itself
};
// The body's morph targets in the order the program adds them.
std::vector<Target> bodyTargets(const Body& body);

// The user's eyes, an actor of their own: both eyeballs, the iris picture over the front.
Shape makeBoyEyes(const Body& boy);

// Moves shared with the garments: the bust and hip targets of the girl's body.
V3 bustMove(const Body& body, V3 p);
V3 hipMove(const Body& body, V3 p);

}  // namespace avatar_art
