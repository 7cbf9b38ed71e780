// The talking head: a stylised, rounded face built from parametric surfaces, in the seven groups
// the face's texture set dresses (lower teeth, skin, right eye, left eye, inner mouth, tongue, upper
// teeth), and its morph targets as analytic changes of the same vertices.
//
// The face looks along -z with its middle at the origin; "right" is the character's own (x < 0).
// The skin is one closed surface over angles from the crown; the mouth is a cut along one row of it
// whose lower edge has vertices of its own, so the jaw can open it onto the inner mouth behind.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "mesh_build.h"

namespace zv::head_art {

enum FaceGroup { kLowerTeeth, kSkin, kRightEye, kLeftEye, kInnerMouth, kTongue, kUpperTeeth, kFaceGroupCount };

// Where the features sit (the skin's picture is painted to match).
struct FaceLayout {
    Vec3 centre{0, 1.0f, 0.5f};
    float width = 7.8f, heightUp = 10.6f, heightDown = 9.6f, depthFront = 8.4f, depthBack = 9.2f;
    float eyeX = 2.75f, eyeY = -0.4f;       // middle of each eye opening (x mirrored for the right eye)
    float eyeHalfWidth = 1.6f, eyeHalfHeight = 1.4f;  // the opening: wider than high, like the 2D art's eyes
    float eyeRadius = 4.0f;                // of the eyeball's sphere
    float noseY = -2.7f;
    float mouthY = -4.6f;
    float mouthHalfWidth = 1.65f;          // the cut's half length
    float browY = 2.1f;
    float chinY = -8.4f;
};

// How a vertex takes part in the morph targets.
struct VertexRole {
    enum Kind { Skin, Neck, EyeBall, Lid, InnerMouth, Teeth, Tongue } kind = Skin;
    int side = 0;            // eyes and lids: -1 right, +1 left
    bool lowerLip = false;   // the lower edge of the mouth's cut
    bool onCut = false;      // the upper edge of the mouth's cut
    bool jaw = false;        // follows the jaw wholly (lower teeth, tongue)
    float lidAcross = 0;     // lids: the angle across the eye (degrees) and the part from the lid's
    float lidDown = 0;       // root (0) to its edge (1)
    Vec3 shutLid{};          // skin: how far it moves to close over the eye
};

struct FaceModel {
    FaceLayout layout;
    std::array<Group, kFaceGroupCount> groups;
    std::array<std::vector<VertexRole>, kFaceGroupCount> roles;
    std::array<Vec3, 2> eyeCentres;   // right, left
    std::array<Vec3, 2> eyeForward;   // where each eye looks at rest
};

FaceModel buildFace();

// The skin's surface at rest at the angles of its texture (theta from the crown, phi from the
// front), so the pictures can be painted where the features are.
Vec3 skinPoint(const FaceLayout& layout, float theta, float phi);
// The same with the eyes shut (the skin closed over the sockets).
Vec3 shutSkinPoint(const FaceLayout& layout, float theta, float phi);
// 1 on the front of the face, 0 at the sides and back.
float frontness(const FaceLayout& layout, Vec3 p);

// The amounts of the changes a morph target makes (all 0: the face at rest).
struct Expression {
    float jaw = 0;       // 1: the mouth wide open
    float pucker = 0;    // lips rounded and forward
    float smile = 0, sad = 0, mad = 0;
    float lids = 0;      // 1: upper lids closed
    float look = 0;      // eyes turned: -1 to the character's right, +1 to the left
    float asian = 0, african = 0, indian = 0, old = 0, thin = 0, fat = 0, pellira = 0, tesmo = 0;
};

using GroupPositions = std::array<std::vector<Vec3>, kFaceGroupCount>;
GroupPositions shapeFace(const FaceModel& face, const Expression& expression);

struct MorphTarget {
    std::string targetName;
    std::string fileName;
    Expression expression;
};
// The seventeen targets in the order the face adds them; the first is the reference.
const std::vector<MorphTarget>& morphTargets();

// The face as a model file with these positions (the base or a target: same layout always).
zv::xfile::Document faceDocument(const FaceModel& face, const GroupPositions& positions);

}  // namespace zv::head_art
