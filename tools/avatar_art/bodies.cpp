/*
 * Builds the meshes of two avatars from keypoint tables and rig joint positions, and describes how
 * their vertices shift for expressions and body variants. The head's measurements are fixed first,
 * because the face, eyes, mouth and neck are all placed from them. Tubes, ellipsoids and grids
 * then fill named groups, with vertices tagged by part, side and grid parameters s and t.
 * Weighting to bones comes last, when the geometry exists. The target functions later read those
 * same tags and parameters to recompute or displace a vertex, so the formulas that build a surface
 * and those that move it must agree. Forward is -z, up is +y, and the left side has positive x.
 */
#include "bodies.h"

#include <cmath>

namespace avatar_art {

namespace {

// Keypoints of the torso drawn in the girl's space: height, half-width, half-depth, centre depth.
struct Section {
    float y, across, depth, z;
};

// Rows must stay in rising order of height: torsoTube walks neighbouring pairs and takes the first
// and last rows as the ends of the body.
const std::vector<Section> kGirlTorso = {
    {78, 6.0f, 4.8f, 0.3f},    {80, 11.5f, 7.5f, 0.4f},  {83, 14.6f, 8.8f, 0.6f},  {88, 16.2f, 9.4f, 0.8f},
    {94, 15.0f, 8.8f, 0.6f},   {100, 12.4f, 7.8f, 0.4f}, {106, 12.2f, 7.9f, 0.2f}, {112, 13.4f, 8.3f, 0.0f},
    {118, 14.6f, 8.4f, -0.2f}, {123, 15.4f, 7.9f, 0.0f}, {127, 16.4f, 6.8f, 0.4f}, {130, 14.0f, 5.8f, 0.5f},
    {132.5f, 8.5f, 4.8f, 0.5f}, {134, 5.0f, 4.2f, 0.5f}};
// The boy's in the same girl space (his rig stretches it): narrower hips, broader chest.
const std::vector<Section> kBoyTorso = {
    {78, 6.2f, 5.0f, 0.3f},    {80, 11.0f, 7.6f, 0.4f},  {83, 13.0f, 8.6f, 0.5f},  {88, 13.6f, 8.8f, 0.6f},
    {94, 13.0f, 8.4f, 0.5f},   {100, 12.6f, 8.2f, 0.4f}, {106, 13.2f, 8.4f, 0.2f}, {112, 14.2f, 8.8f, 0.0f},
    {118, 14.9f, 8.9f, -0.2f}, {123, 15.6f, 8.4f, 0.0f}, {127, 16.6f, 7.2f, 0.4f}, {130, 14.2f, 6.2f, 0.5f},
    {132.5f, 8.9f, 5.2f, 0.5f}, {134, 5.4f, 4.6f, 0.5f}};

// Carries a point from the girl's space to the boy's. The offset of -7 puts his ground at y = -7,
// the same value addLimbs uses for his feet; his torso's lowest row, 78, lands at 78 * 1.075 - 7 =
// 76.85.
V3 space(Avatar a, V3 p) { return a == Avatar::Girl ? p : V3{p.x * 1.12f, p.y * 1.075f - 7.0f, p.z * 1.05f}; }

// The torso between two heights of the keypoints, as one tube (rings every 2 units or so).
Tube torsoTube(Avatar a, const std::vector<Section>& sections, float from, float to) {
    // The limits from and to are heights in the girl's space for both avatars, since they are
    // compared with y before space() is applied.
    Tube tube;
    tube.segments = 28;
    tube.squareness = 2.3f;
    tube.side = {1, 0, 0};
    for (size_t i = 0; i + 1 < sections.size(); ++i) {
        const Section& s0 = sections[i];
        const Section& s1 = sections[i + 1];
        // A gap of 6 gives lround(2.86) = 3 pieces and a gap of 2 gives 1. The minimum of 1 keeps
        // a very small gap from leading to a division by zero below.
        int pieces = std::max(1, static_cast<int>(std::lround((s1.y - s0.y) / 2.1f)));
        for (int k = 0; k < pieces; ++k) {
            // t stops short of 1, so a keypoint's ring comes from the segment that starts there
            // and is not made twice.
            float t = static_cast<float>(k) / pieces;
            float y = s0.y + (s1.y - s0.y) * t;
            // The tolerance makes both limits inclusive. When the boy's torso is cut at 100, each
            // half gets the ring at 100 and the two edges coincide.
            if (y < from - 1e-3f || y > to + 1e-3f) continue;
            // Smooth steps between keypoints keep the outline soft.
            float e = t * t * (3 - 2 * t);
            // Size and centre depth follow the eased e while the height follows the plain t, so
            // rings stay evenly spaced although the outline flattens at each keypoint.
            float across = s0.across + (s1.across - s0.across) * e;
            float depth = s0.depth + (s1.depth - s0.depth) * e;
            float z = s0.z + (s1.z - s0.z) * e;
            V3 c = space(a, {0, y, z});
            tube.centres.push_back(c);
            // Widths and depths are lengths, not points, so they take the scale factors of space()
            // without its offset. The 1.12 here and the 1.05 below must match the ones there.
            tube.across.push_back(across * (a == Avatar::Girl ? 1.0f : 1.12f));
            tube.depth.push_back(depth * (a == Avatar::Girl ? 1.0f : 1.05f));
        }
    }
    // The loop emits the start of each segment, which leaves the topmost keypoint to be added here
    // if the range reaches it.
    const Section& last = sections.back();
    if (last.y <= to + 1e-3f) {
        tube.centres.push_back(space(a, {0, last.y, last.z}));
        tube.across.push_back(last.across * (a == Avatar::Girl ? 1.0f : 1.12f));
        tube.depth.push_back(last.depth * (a == Avatar::Girl ? 1.0f : 1.05f));
    }
    // An end is closed where the range covers the end of the table. The boy's lower half, 0 to
    // 100, is capped at the bottom and open at the cut, where the upper half continues.
    tube.capStart = from <= sections.front().y;
    tube.capEnd = to >= sections.back().y;
    // The tube runs upward, so its rings' third direction (tangent x side) is the depth.
    return tube;
}

// Gives the weight of a point near either breast joint, fading out towards the back, as z goes
// from -4 to 1. The larger of the two sides is taken rather than their sum, so the midline is not
// counted twice. The same value is returned and written to falling.
float bustAmount(const Body& b, V3 p, float& falling) {
    float best = 0;
    for (const char* name : {"LeftBreast", "RightBreast"}) {
        V3 c = b.rig.position(name);
        float d2 = (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) * 0.8f;
        best = std::max(best, gaussian(d2, 4.3f) * smoothstep(1.0f, -4.0f, p.z));
    }
    falling = best;
    return best;
}

}  // namespace

// Pushes a point away from a centre lying behind the surface, then lowers it a little, both in
// proportion to the weight from bustAmount. The boy's points come back unchanged.
V3 bustMove(const Body& b, V3 p) {
    if (b.avatar != Avatar::Girl) return p;
    float g = 0;
    bustAmount(b, p, g);
    // Points with next to no weight are returned exactly as they came, which keeps distant
    // vertices free of tiny shifts.
    if (g < 1e-4f) return p;
    // The centre sits 7 units behind the joint and 1 above it, so the push fans out forwards. A
    // point at x = 0 counts as left.
    V3 c = b.rig.position(p.x >= 0 ? "LeftBreast" : "RightBreast") + V3{0, 1, 7};
    return p + normalized(p - c) * (2.8f * g) + V3{0, -0.8f * g, 0};
}

// Adds two rounded pushes at the back, one per side, and a sideways widening. Every term is
// computed from the incoming p rather than from out, so the order of the sides does not matter.
V3 hipMove(const Body& b, V3 p) {
    if (b.avatar != Avatar::Girl) return p;
    V3 out = p;
    for (float side : {1.0f, -1.0f}) {
        V3 c{6.0f * side, 85, 0};
        float d2 = (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) * 0.7f;
        // The depth factor rises from z = -1 to z = 5, which confines this push to the back of the
        // body.
        float g = gaussian(d2, 5.5f) * smoothstep(-1.0f, 5.0f, p.z);
        out += normalized(p - V3{c.x * 0.6f, c.y + 2, -2}) * (2.6f * g);
    }
    // The widening peaks at height 87 and starts beyond 4 units from the midline, reaching full
    // strength at 13, so the middle of the body keeps its shape.
    float h = gaussian((p.y - 87) * (p.y - 87), 7.5f) * smoothstep(4.0f, 13.0f, std::fabs(p.x));
    out.x += (p.x >= 0 ? 1.0f : -1.0f) * 1.9f * h;
    return out;
}

// Turns the direction round the vertical axis into a picture column. Straight ahead gives atan2(0,
// positive) = 0 and so 0.5, the middle; the +x side gives 0.75, and the seam falls at the back.
float Head::u(V3 p) const {
    return skinRect.u(0.5f + std::atan2((p.x - centre.x) / radii.x, -(p.z - centre.z) / radii.z) / (2 * kPi));
}
// The picture starts 1 unit above the crown and spans 2 * radii.y + 8 units. For the girl that is
// 29.2, so her crown at 159.6 lies at 1 / 29.2 = 0.034. Points beyond the span are clamped to its
// edge.
float Head::v(V3 p) const {
    return skinRect.v(clamp01((centre.y + radii.y + 1 - p.y) / (2 * radii.y + 8)));
}

namespace {

// Computes points of the head's surface from two angles. It holds references to the body and its
// head, so it must not outlive them; chinNarrow is the share of side width lost at the bottom of
// the head.
struct HeadMaker {
    const Body& body;
    const Head& h;
    float chinNarrow;

    // theta is 0 at the front and grows towards +x; phi runs from 0 at the crown to pi under the
    // chin.
    V3 unitAt(float theta, float phi) const {
        return {std::sin(phi) * std::sin(theta), std::cos(phi), -std::sin(phi) * std::cos(theta)};
    }
    // The skin of the head: an ellipsoid narrowing to a soft chin, with cheeks, a small nose and
    // lips that meet at the mouth latitude.
    V3 point(float theta, float phi, V3& outward) const {
        // The ellipsoid is first shaped by per-axis factors, then raised or dented along its
        // normal by the sum of the small features in bump.
        V3 u = unitAt(theta, phi);
        float below = smoothstep(0.0f, -0.95f, u.y);
        float kx = 1 - chinNarrow * below;
        // The back narrows more than the front, which leaves a chin. The two cases meet without a
        // step because at u.z = 0 the depth is zero under either factor.
        float kz = u.z < 0 ? 1 - 0.12f * below : 1 - 0.45f * below;
        float ky = 1 - 0.14f * below;  // a short, soft chin
        V3 p{u.x * h.radii.x * kx, u.y * h.radii.y * ky, u.z * h.radii.z * kz};
        // This is the normal of the plain ellipsoid, u divided by the radii; chin narrowing and
        // bumps are not taken into account.
        V3 n = normalized(V3{u.x / h.radii.x, u.y / h.radii.y, u.z / h.radii.z});
        float bump = 0;
        // Converts the nose's height to an angle from the crown. For the girl acos(-2 / 10.6) is
        // about 1.76 radians, just below the equator. The clamp keeps acos within its domain.
        float noseLat = std::acos(std::clamp((h.noseY - h.centre.y) / h.radii.y, -1.0f, 1.0f));
        bump += 0.9f * gaussian(theta * theta * 1.1f + (phi - noseLat) * (phi - noseLat) * 1.6f, 0.1f);
        // Lip fullness holds to 0.55 of the mouth's half-angle and is gone at 1.05 of it: for 26
        // degrees, from 14.3 to 27.3 degrees off the middle.
        float mouthSide = 1 - smoothstep(0.55f, 1.05f, std::fabs(theta) / radians(h.mouthHalfAngle));
        bump += 0.26f * mouthSide * gaussian((phi - h.mouthLatitude) * (phi - h.mouthLatitude), 0.055f);
        // One cheek on each side, 48 degrees from the front and slightly below the equator.
        for (float side : {1.0f, -1.0f}) {
            float dt = theta - side * radians(48);
            float dy = u.y + 0.28f;
            bump += 0.3f * gaussian(dt * dt + dy * dy * 2.5f, 0.28f);
        }
        // Soft sockets round the eyes, so more of each eye shows without its standing out.
        for (V3 eye : {h.leftEye, h.rightEye}) {
            // The dent is centred on the foremost point of the eyeball, not its middle, so it is
            // deepest where the eye breaks the surface.
            V3 front = eye + V3{0, 0, -h.eyeRadius * h.eyeDepth};
            V3 d = h.centre + p - front;
            bump -= 1.4f * gaussian(dot(d, d), 2.0f);
        }
        outward = n;
        return h.centre + p + n * bump;
    }
};

Head makeHead(const Body& b) {
    Head h;
    bool girl = b.avatar == Avatar::Girl;
    h.centre = girl ? V3{0, 149, 0.5f} : V3{0, 152.5f, 0.5f};
    h.radii = girl ? V3{9.0f, 10.6f, 9.8f} : V3{9.2f, 11.2f, 10.1f};
    h.mouthY = h.centre.y - (girl ? 5.6f : 6.2f);
    h.noseY = h.centre.y - (girl ? 2.0f : 2.2f);
    h.mouthHalfAngle = girl ? 26 : 27;
    // The lips meet where the (shortened) chin part of the skin reaches the mouth's height.
    h.mouthLatitude = kPi / 2;
    // Solves for the angle at which the shaped skin reaches mouthY. If y is still above the target
    // the angle grows, by half the error each pass, and for the girl it settles near 2.19 radians.
    // The shortening factor repeats ky from HeadMaker::point, so the two must be changed together.
    for (int i = 0; i < 60; ++i) {
        float y = std::cos(h.mouthLatitude) * h.radii.y * (1 - 0.14f * smoothstep(0.0f, -0.95f, std::cos(h.mouthLatitude)));
        h.mouthLatitude += (y - (h.mouthY - h.centre.y)) / h.radii.y * 0.5f;
    }
    h.leftEye = b.rig.position("LeftEye");
    h.rightEye = b.rig.position("RightEye");
    h.eyeRadius = girl ? 2.7f : 2.5f;
    // Lid angles are measured from the top of the eyeball down to the lid's lower edge, so a
    // larger angle covers more of the eye.
    h.lidOpen = radians(girl ? 50 : 56);
    h.lidClosed = radians(142);
    // The jaw turns about a point below and behind the head's centre, which makes the lower lip
    // swing down and back rather than slide straight down.
    h.jawPivot = {0, h.centre.y - 4.5f, h.centre.z + 2.0f};
    h.leftBrow = b.rig.position("LeftBrow");
    h.rightBrow = b.rig.position("RightBrow");
    h.leftEar = b.rig.position("LeftEar");
    h.rightEar = b.rig.position("RightEar");
    if (girl) {
        h.skinRect = {0, 0, 1, 0.75f};
        h.lidRect = {0, 0.75f, 0.25f, 1};
        h.irisRect = {0.25f, 0.75f, 0.5f, 1};
        h.mouthRect = {0.5f, 0.75f, 0.75f, 1};
        h.tongueRect = {0.75f, 0.75f, 1, 1};
        // Her teeth and tongue share one cell of the picture.
        h.teethRect = {0.75f, 0.75f, 1, 1};
    } else {
        // His face and small parts stop at 0.625 down the picture, because his torso, limbs and
        // neck take the strip from there to the bottom.
        h.skinRect = {0, 0, 1, 0.5f};
        h.lidRect = {0, 0.5f, 0.25f, 0.625f};
        h.irisRect = {0.25f, 0.5f, 0.5f, 0.625f};  // unused: his eyes are their own model
        h.mouthRect = {0.25f, 0.5f, 0.5f, 0.625f};
        h.tongueRect = {0.5f, 0.5f, 0.75f, 0.625f};
        h.teethRect = {0.75f, 0.5f, 1, 0.625f};
    }
    return h;
}

// Makes the skin as two grids that meet at the mouth. Both evaluate the same points along that
// line, so the closed lips coincide, yet the differing part tags let the jaw carry the lower one
// away.
void addHeadSkin(Body& b, const std::string& group) {
    const Head& h = b.head;
    HeadMaker maker{b, h, b.avatar == Avatar::Girl ? 0.32f : 0.24f};
    GridSpec upper;
    upper.rows = 24;
    upper.columns = 40;
    upper.wrap = true;
    upper.part = Part::Head;
    // s = 0.5 is the front of the face and s = 0 or 1 the back; t runs from the crown to the mouth
    // line. faceTheta and faceLatitude invert this mapping.
    b.shape.grid(group, upper, [&](float s, float t, V3& p, V3& n) {
        p = maker.point(2 * kPi * s - kPi, t * h.mouthLatitude, n);
    });
    // Copying the upper grid keeps the column count equal, so vertices on the two sides of the
    // mouth line stay paired.
    GridSpec lower = upper;
    lower.rows = 12;
    lower.part = Part::LowerLip;
    b.shape.grid(group, lower, [&](float s, float t, V3& p, V3& n) {
        // Here t starts again at 0 on the mouth line and reaches 1 under the chin.
        p = maker.point(2 * kPi * s - kPi, h.mouthLatitude + t * (kPi - h.mouthLatitude), n);
    });
    // The group may hold other parts already, such as the boy's neck, so vertices are picked by
    // tag.
    for (Vertex& v : b.shape.group(group).vertices)
        if (v.part == Part::Head || v.part == Part::LowerLip) {
            // The column comes from s and not from Head::u, whose angle is undefined at the crown
            // and jumps from one edge of the picture to the other at the back.
            v.u = h.skinRect.u(v.s);
            v.v = h.v(v.position);
        }
}

void addEars(Body& b, const std::string& group) {
    const Head& h = b.head;
    for (int side : {1, -1}) {
        V3 c = side > 0 ? h.leftEar : h.rightEar;
        GridSpec spec;
        spec.rows = 7;
        spec.columns = 10;
        spec.part = Part::Ear;
        spec.side = side;
        float r = b.avatar == Avatar::Girl ? 1.0f : 1.1f;
        // The tilt changes sign with the side, so the ears mirror each other.
        addEllipsoid(b.shape, group, c, {1.1f * r, 2.8f * r, 1.9f * r}, axisAngle({0, 1, 0}, side * 18.0f), spec);
    }
    for (Vertex& v : b.shape.group(group).vertices)
        if (v.part == Part::Ear) {
            // Ears are coloured by projecting them onto the head's picture, which makes them take
            // the skin tone next to them.
            v.u = h.u(v.position);
            v.v = h.v(v.position);
        }
}

// Each lid is a piece of a shell 7 percent larger than the eyeball, clearing both the white and
// the iris, which is raised by 1.2 percent. It spans 100 degrees to either side and hangs from the
// top down to lidOpen.
void addLids(Body& b, const std::string& group) {
    const Head& h = b.head;
    for (int side : {1, -1}) {
        V3 e = side > 0 ? h.leftEye : h.rightEye;
        GridSpec spec;
        spec.rows = 6;
        spec.columns = 14;
        spec.part = Part::Lid;
        spec.side = side;
        spec.rect = h.lidRect;
        float r = h.eyeRadius * 1.07f;
        b.shape.grid(group, spec, [&](float s, float t, V3& p, V3& n) {
            float lon = (s - 0.5f) * radians(200);
            float lat = t * h.lidOpen;
            // lidAt repeats this formula to move the lid. Any change here must be made there too,
            // or the lid will jump as soon as a target touches it.
            V3 unit{std::sin(lat) * std::sin(lon), std::cos(lat), -std::sin(lat) * std::cos(lon)};
            n = normalized(h.round(unit));
            p = e + h.flat(unit * r);
        });
    }
}

void addEyes(Body& b, const std::string& leftWhite, const std::string& rightWhite, const std::string& irises) {
    const Head& h = b.head;
    for (int side : {1, -1}) {
        V3 e = side > 0 ? h.leftEye : h.rightEye;
        GridSpec white;
        white.rows = 10;
        white.columns = 14;
        white.part = Part::Eye;
        white.side = side;
        addEllipsoid(b.shape, side > 0 ? leftWhite : rightWhite, e, h.flat(V3{1, 1, 1} * h.eyeRadius), {}, white);
        GridSpec iris;
        iris.rows = 5;
        iris.columns = 16;
        iris.part = Part::Iris;
        iris.side = side;
        iris.rect = h.irisRect;
        float r = h.eyeRadius * 1.012f;
        // The turn of -90 degrees points the ellipsoid's pole forwards, which is why the
        // flattening goes into the y radius. Stopping at 34 / 180 of the way from the pole leaves
        // a cap over the front of the eye.
        addEllipsoid(b.shape, irises, e, {r, r * h.eyeDepth, r}, axisAngle({1, 0, 0}, -90), iris, 0, 34.0f / 180);
    }
}

void addMouth(Body& b, const std::string& inside, const std::string& teeth) {
    const Head& h = b.head;
    V3 n;
    // A chinNarrow of 0 does no harm here: at theta = 0 the point has x = 0, so side narrowing
    // cannot affect it, and front is the real depth of the lips.
    HeadMaker maker{b, h, 0};
    float front = maker.point(0, h.mouthLatitude, n).z;
    GridSpec hollow;
    hollow.rows = 8;
    hollow.columns = 12;
    hollow.part = Part::MouthInside;
    hollow.inward = true;
    hollow.rect = h.mouthRect;
    // The hollow is centred 3.3 behind the lips with a half-depth of 2.4, so its front wall starts
    // 0.9 behind them and does not poke through. Its faces look inwards, as it is seen from
    // inside.
    addEllipsoid(b.shape, inside, {0, h.mouthY - 0.1f, front + 3.3f}, {2.6f, 1.6f, 2.4f}, {}, hollow);
    GridSpec tongue;
    tongue.rows = 6;
    tongue.columns = 10;
    tongue.part = Part::MouthInside;
    tongue.rect = h.tongueRect;
    addEllipsoid(b.shape, inside, {0, h.mouthY - 1.1f, front + 3.5f}, {1.5f, 0.45f, 1.7f}, {}, tongue);
    float radius = 3.0f;
    // Adding the radius puts the front of the tooth arch 1.9 behind the lips.
    V3 centre{0, h.mouthY, front + 1.9f + radius};
    for (int row = 0; row < 2; ++row) {
        GridSpec spec;
        spec.rows = 3;
        spec.columns = 16;
        spec.part = row == 0 ? Part::TeethUpper : Part::TeethLower;
        spec.rect = h.teethRect;
        b.shape.grid(teeth, spec, [&](float s, float t, V3& p, V3& out) {
            float a = (s - 0.5f) * radians(76);
            // The upper row grows upwards from 0.12 and the lower one downwards from -0.12,
            // leaving a gap of 0.24 between them at rest.
            float y = row == 0 ? 0.12f + t * 0.85f : -0.12f - t * 0.75f;
            out = {std::sin(a), 0, -std::cos(a)};
            p = centre + V3{radius * std::sin(a), y, -radius * std::cos(a)};
        });
    }
}

void addNeck(Body& b, const std::string& group) {
    bool girl = b.avatar == Avatar::Girl;
    Tube neck;
    neck.segments = 16;
    neck.side = {1, 0, 0};
    V3 base = b.rig.position("Neck") + V3{0, -4, 0};
    // The top ring lies inside the head, whose underside is about 9.1 below the centre for the
    // girl, so the open join is hidden.
    V3 top = b.head.centre + V3{0, -5.5f, 0.8f};
    float r = girl ? 4.5f : 5.4f;
    for (int i = 0; i <= 6; ++i) {
        float t = i / 6.0f;
        neck.centres.push_back(lerp(base, top, t));
        // The base is 1.35 times as wide and the flare ends at t = 0.35, so it shapes the first
        // three of the seven rings.
        float flare = 1 + 0.35f * (1 - smoothstep(0, 0.35f, t));
        neck.across.push_back(r * flare);
        neck.depth.push_back(r * 0.95f * flare);
    }
    GridSpec spec;
    spec.part = Part::Neck;
    spec.rect = girl ? UvRect{0, 0, 0.2f, 0.2f} : UvRect{0.8f, 0.625f, 1, 0.75f};
    addTube(b.shape, group, neck, spec);
}

// Takes the lists by value because resample works on them in place. Points and radii must have
// equal lengths. depthRatio sets the thickness of the cross-section against its width.
Tube limb(std::vector<V3> points, std::vector<float> radii, int pieces, V3 side, int segments, float depthRatio) {
    resample(points, radii, pieces);
    Tube t;
    t.centres = points;
    t.across = radii;
    for (float r : radii) t.depth.push_back(r * depthRatio);
    t.side = side;
    t.segments = segments;
    return t;
}

void addLimbs(Body& b, const std::string& armGroup, const std::string& handGroup, const std::string& nailGroup,
              const std::string& legGroup, const std::string& footGroup, const std::string& toeGroup,
              const UvRect& skinRect) {
    const Rig& r = b.rig;
    bool girl = b.avatar == Avatar::Girl;
    // k thickens the boy's arms, hands, lower legs and feet by 18 percent; joint positions come
    // from the rig and are not scaled.
    float k = girl ? 1.0f : 1.18f;
    for (int side : {1, -1}) {
        std::string n = side > 0 ? "Left" : "Right";
        V3 arm = r.position(n + "Arm"), fore = r.position(n + "ForeArm"), hand = r.position(n + "Hand");
        V3 down = normalized(hand - fore);
        GridSpec spec;
        spec.side = side;
        spec.rect = skinRect;
        spec.part = Part::Arm;
        // The first point lies inwards of the shoulder joint and a little below it, so that the
        // sleeve of the tube starts within the torso and shows no gap.
        addTube(b.shape, armGroup,
                limb({arm + V3{-2.5f * side, -1.0f, 0}, arm, lerp(arm, fore, 0.5f),
                      lerp(arm, fore, 0.85f), fore, lerp(fore, hand, 0.3f), lerp(fore, hand, 0.75f), hand},
                     {3.6f * k, 3.8f * k, 3.5f * k, 3.0f * k, 2.9f * k, 3.0f * k, 2.5f * k, 2.1f * k}, 3, {0, 0, 1}, 12,
                     0.95f),
                spec);
        // The hand: a soft palm, four fingers and a thumb, the nails on the back of each tip.
        spec.part = Part::Hand;
        // Width runs along z and the ratio of 0.42 thins the palm crosswise, so it faces the body
        // when the arm hangs.
        Tube palm = limb({hand, hand + down * 3.0f, hand + down * 6.0f, hand + down * 7.6f},
                         {2.2f * k, 3.2f * k, 3.4f * k, 3.0f * k}, 2, {0, 0, 1}, 12, 0.42f);
        addTube(b.shape, handGroup, palm, spec);
        V3 back{static_cast<float>(side), 0, 0};
        // Removing the part along down leaves a direction square to the hand. This requires a hand
        // that does not point straight along x, or nothing would be left to normalize.
        back = normalized(back - down * dot(back, down));
        auto finger = [&](std::vector<V3> joints, float radius) {
            // The last two joints give the direction of the fingertip, so a finger needs at least
            // two.
            V3 along = normalized(joints.back() - joints[joints.size() - 2]);
            V3 tip = joints.back() + along * (radius * 2.4f);
            joints.push_back(tip);
            std::vector<float> radii;
            // With three joints and the tip, the radii are 1, 0.95, 0.9 and 0.85 times the base
            // radius.
            for (size_t i = 0; i < joints.size(); ++i) radii.push_back(radius * (1 - 0.2f * i / joints.size()));
            Tube t = limb(joints, radii, 1, {0, 0, 1}, 6, 1.0f);
            // The base of a finger is sunk in the palm, so it needs no cap.
            t.capStart = false;
            addTube(b.shape, handGroup, t, spec);
            GridSpec nail;
            nail.rows = 3;
            nail.columns = 6;
            nail.part = Part::Nail;
            nail.side = side;
            V3 at = tip - along * (radius * 0.9f) + back * (radius * 0.62f);
            // The nail's longest radius is on y, and this turn lays it along the finger.
            Quat turn = turnFromTo({0, 1, 0}, along);
            addEllipsoid(b.shape, nailGroup, at, {radius * 0.42f, radius * 0.75f, radius * 0.62f}, turn, nail);
        };
        for (const char* f : {"Index", "Middle", "Ring", "Pinky"}) {
            std::string fn = n + f;
            V3 k1 = r.position(fn + "1"), k2 = r.position(fn + "2");
            float radius = (std::string(f) == "Pinky" ? 0.62f : 0.75f) * k;
            // Starting 1.2 units before the first knuckle buries the root of the finger in the
            // palm.
            finger({k1 - down * 1.2f, k1, k2}, radius);
        }
        finger({r.position(n + "Thumb1") - down * 0.5f, r.position(n + "Thumb1"), r.position(n + "Thumb2"),
                r.position(n + "Thumb3")},
               0.85f * k);

        V3 up = r.position(n + "UpLeg"), knee = r.position(n + "Leg"), ankle = r.position(n + "Foot");
        spec.part = Part::Leg;
        // This slims the boy's first three leg radii only. Together with k his widest thigh ring
        // is 7.8 * 0.82 * 1.18 = 7.55 against her 7.8, while his knee is thicker than hers.
        float thigh = girl ? 1.0f : 0.82f;
        // The leg starts 5 units above the hip joint to overlap the torso, and the two rise and
        // fall together because both can follow the hips.
        addTube(b.shape, legGroup,
                limb({up + V3{0, 5, 0}, up, lerp(up, knee, 0.35f), lerp(up, knee, 0.7f), lerp(up, knee, 0.9f), knee,
                      lerp(knee, ankle, 0.12f), lerp(knee, ankle, 0.3f), lerp(knee, ankle, 0.6f),
                      lerp(knee, ankle, 0.85f), ankle + V3{0, 1.5f, 0}},
                     {7.2f * thigh * k, 7.8f * thigh * k, 6.9f * thigh * k, 5.6f * k, 4.8f * k, 4.5f * k, 4.7f * k,
                      5.0f * k, 3.9f * k, 3.1f * k, 2.9f * k},
                     2, {1, 0, 0}, 14, 0.95f),
                spec);
        // The foot: heel to toes along -z, its sole on the ground.
        spec.part = Part::Foot;
        float ground = girl ? 0.0f : -7.0f;
        V3 f0{ankle.x, ground + 3.5f * k, ankle.z + 2.5f * k};
        Tube foot = limb({f0, {ankle.x, ground + 4.3f * k, ankle.z - 1.0f * k},
                          {ankle.x + 0.2f * side, ground + 3.1f * k, ankle.z - 6.5f * k},
                          {ankle.x + 0.4f * side, ground + 2.2f * k, ankle.z - 11.0f * k}},
                         {3.0f * k, 3.3f * k, 3.7f * k, 3.2f * k}, 3, {1, 0, 0}, 12, 1.0f);
        // Replaces the round depths from limb with half-heights falling from 3.5 to 1.8, times k.
        // At the heel the centre is 3.5 * k above the ground, so the sole just touches it.
        for (size_t i = 0; i < foot.depth.size(); ++i) {
            float t = static_cast<float>(i) / (foot.depth.size() - 1);
            foot.depth[i] = (3.5f - 1.7f * t) * k;
        }
        addTube(b.shape, footGroup, foot, spec);
        for (int toe = 0; toe < 3; ++toe) {
            GridSpec nail;
            nail.rows = 3;
            nail.columns = 6;
            nail.part = Part::ToeNail;
            nail.side = side;
            // Multiplying by side mirrors the feet. On the girl's left foot the three nails sit at
            // -1.2, 0.4 and 2.0 from the ankle.
            float dx = (toe - 1) * 1.6f * k * side + 0.4f * side;
            float outer = static_cast<float>(std::abs(toe - 1));
            // The outer two nails sit a little lower and further back than the middle one,
            // following the rounded front of the foot.
            V3 at{ankle.x + dx, ground + 3.55f * k - outer * 0.25f, ankle.z - 12.0f * k + outer * 0.8f};
            addEllipsoid(b.shape, toeGroup, at, {0.55f, 0.18f, 0.5f}, axisAngle({1, 0, 0}, -18), nail);
        }
    }
}

// Bakes milder forms of bustMove and hipMove into the resting mesh; the targets then add to this
// shape. It must run before the linings are copied from the torso, or they would keep the unshaped
// surface.
void shapeGirlTorso(Body& b, Group& g) {
    for (Vertex& v : g.vertices) {
        if (v.part != Part::Torso) continue;
        float bust = 0;
        bustAmount(b, v.position, bust);
        V3 c = b.rig.position(v.position.x >= 0 ? "LeftBreast" : "RightBreast") + V3{0, 1, 7};
        v.position += normalized(v.position - c) * (2.4f * bust);
        for (float side : {1.0f, -1.0f}) {
            V3 cb{6.0f * side, 85, 0};
            float d2 = (v.position.x - cb.x) * (v.position.x - cb.x) + (v.position.y - cb.y) * (v.position.y - cb.y) * 0.7f;
            float gb = gaussian(d2, 5.5f) * smoothstep(-1.0f, 5.0f, v.position.z);
            // Unlike hipMove, this moves the vertex at once, so the second side measures from the
            // position the first one left.
            v.position += normalized(v.position - V3{cb.x * 0.6f, cb.y + 2, -2}) * (1.2f * gb);
        }
    }
}

// Goes through every group because one group can hold several parts. Each call picks vertices by
// tag and names the bones they may follow.
void skinBody(Body& b) {
    const Rig& r = b.rig;
    const std::vector<std::string> torso = {"Hips",        "Spine",      "Spine1",   "Spine2",   "Chest",
                                            "LeftShoulder", "RightShoulder", "LeftArm", "RightArm", "Neck",
                                            "LeftUpLeg",   "RightUpLeg"};
    for (Group& g : b.shape.groups()) {
        auto side = [](const Vertex& v, int s) { return v.side == s; };
        skinWhere(g, r, [](const Vertex& v) { return v.part == Part::Torso || v.part == Part::Lining; }, torso);
        skinWhere(g, r, [](const Vertex& v) { return v.part == Part::Neck; }, {"Chest", "Neck", "Head"});
        // Face parts follow the head bone alone. Blinking, speech and her gaze are done by targets
        // instead of bones.
        skinWhere(g, r, [](const Vertex& v) {
            switch (v.part) {
                case Part::Head: case Part::LowerLip: case Part::Ear: case Part::Eye: case Part::Iris: case Part::Lid:
                case Part::MouthInside: case Part::TeethUpper: case Part::TeethLower: return true;
                default: return false;
            }
        }, {"Head"});
        // Limb vertices are offered bones of their own side, plus the hips for the legs, so one
        // leg cannot drag the other although they are close together.
        for (int s : {1, -1}) {
            std::string n = s > 0 ? "Left" : "Right";
            skinWhere(g, r, [&](const Vertex& v) { return v.part == Part::Arm && side(v, s); },
                      {n + "Shoulder", n + "Arm", n + "ForeArm", n + "Hand"});
            skinWhere(g, r, [&](const Vertex& v) { return (v.part == Part::Hand || v.part == Part::Nail) && side(v, s); },
                      {n + "ForeArm", n + "Hand", n + "Thumb1", n + "Thumb2", n + "Thumb3", n + "Index1", n + "Index2",
                       n + "Middle1", n + "Middle2", n + "Ring1", n + "Ring2", n + "Pinky1", n + "Pinky2"},
                      6.0f);
            skinWhere(g, r, [&](const Vertex& v) { return v.part == Part::Leg && side(v, s); },
                      {"Hips", n + "UpLeg", n + "Leg", n + "Foot"});
            skinWhere(g, r, [&](const Vertex& v) { return (v.part == Part::Foot || v.part == Part::ToeNail) && side(v, s); },
                      {n + "Leg", n + "Foot", n + "ToeBase"});
        }
    }
}

}  // namespace

Body makeBody(Avatar avatar) {
    Body b(avatar);
    // Must precede every add below that reads b.head, such as the neck and the face.
    b.head = makeHead(b);
    bool girl = avatar == Avatar::Girl;
    if (girl) {
        for (const char* g : {"Body", "FingerNails", "ToeNails", "MouthInside", "Face", "Irises", "PantiesFront",
                              "PantiesBack", "LeftEyeWhite", "RightEyeWhite", "BraLining", "Teeth"})
            b.shape.group(g);
        GridSpec spec;
        spec.part = Part::Torso;
        spec.rect = {0, 0, 1, 0.5f};
        addTube(b.shape, "Body", torsoTube(avatar, kGirlTorso, 0, 1000), spec);
        shapeGirlTorso(b, b.shape.group("Body"));
        addNeck(b, "Body");
        addLimbs(b, "Body", "Body", "FingerNails", "Body", "Body", "ToeNails", {0, 0.5f, 1, 1});
        addHeadSkin(b, "Face");
        addEars(b, "Face");
        addLids(b, "Face");
        addEyes(b, "LeftEyeWhite", "RightEyeWhite", "Irises");
        addMouth(b, "MouthInside", "Teeth");
        // The body's own lining under the panties and the bra: thin layers on the skin.
        auto panties = [](const Vertex& v) { return v.part == Part::Torso && v.position.y < 91.5f - 0.02f * v.position.x * v.position.x; };
        // The upper edge dips with distance from the midline: 91.5 at x = 0, 89.5 at x = 10. Front
        // and back both accept normals with z within 0.05 of zero, so they overlap at the sides
        // and leave no gap. Requiring Part::Torso keeps the second layer from being laid on the
        // first.
        addShell(b.shape, "PantiesFront", b.shape, 0, [&](const Vertex& v) { return panties(v) && v.outward.z <= 0.05f; },
                 [](const Vertex&) { return 0.06f; }, Part::Lining, {0, 0, 1, 1});
        addShell(b.shape, "PantiesBack", b.shape, 0, [&](const Vertex& v) { return panties(v) && v.outward.z >= -0.05f; },
                 [](const Vertex&) { return 0.06f; }, Part::Lining, {0, 0, 1, 1});
        addShell(b.shape, "BraLining", b.shape, 0,
                 [&](const Vertex& v) { return v.part == Part::Torso && v.position.y > 111.5f && v.position.y < 121.0f; },
                 [](const Vertex&) { return 0.06f; }, Part::Lining, {0, 0, 1, 1});
    } else {
        for (const char* g : {"Head", "TorsoArms", "HandsFeet", "HipsLegs"}) b.shape.group(g);
        GridSpec spec;
        spec.part = Part::Torso;
        spec.rect = {0, 0.625f, 1, 1};
        // The torso is cut at 100, where both calls produce the same ring, so the two groups meet
        // edge to edge.
        addTube(b.shape, "HipsLegs", torsoTube(avatar, kBoyTorso, 0, 100), spec);
        addTube(b.shape, "TorsoArms", torsoTube(avatar, kBoyTorso, 100, 1000), spec);
        addNeck(b, "Head");
        addLimbs(b, "TorsoArms", "HandsFeet", "HandsFeet", "HipsLegs", "HandsFeet", "HandsFeet", {0, 0.625f, 1, 1});
        addHeadSkin(b, "Head");
        addEars(b, "Head");
        addLids(b, "Head");
        // No eyeballs are added for him; makeBoyEyes produces them as a shape of their own.
        addMouth(b, "Head", "Head");
    }
    // Weighting comes after every add, so that linings and nails receive bones as well.
    skinBody(b);
    return b;
}

// Says how much a vertex follows the jaw, from 0 to 1. Parts not named here, the upper lip among
// them, stay still.
float jawWeight(const Body& b, const Vertex& v) {
    const Head& h = b.head;
    switch (v.part) {
        case Part::LowerLip: {
            float theta = std::fabs(2 * kPi * v.s - kPi);
            float half = radians(h.mouthHalfAngle) + v.t * radians(35);
            // At the lip line, t = 0, the girl's weight is full within 14.3 degrees of the middle
            // and 0 from 26 degrees, so the mouth corners stay joined. The moving area widens
            // downwards, then fades between t = 0.5 and 0.85 to keep the skin near the neck still.
            return (1 - smoothstep(half * 0.55f, half, theta)) * (1 - smoothstep(0.5f, 0.85f, v.t));
        }
        case Part::TeethLower: return 1;
        // The floor of the mouth and the tongue go down with the jaw while the roof stays, with a
        // gradual change between.
        case Part::MouthInside: return smoothstep(h.mouthY + 0.3f, h.mouthY - 1.5f, v.position.y);
        default: return 0;
    }
}

namespace {

bool onFace(const Vertex& v) { return v.part == Part::Head || v.part == Part::LowerLip; }
float faceTheta(const Vertex& v) { return 2 * kPi * v.s - kPi; }
float faceLatitude(const Body& b, const Vertex& v) {
    return v.part == Part::Head ? v.t * b.head.mouthLatitude : b.head.mouthLatitude + v.t * (kPi - b.head.mouthLatitude);
}

V3 turnAbout(V3 p, V3 pivot, V3 axis, float degrees) { return pivot + rotate(axisAngle(axis, degrees), p - pivot); }

V3 openMouth(const Body& b, const Vertex& v, float degrees) {
    float w = jawWeight(b, v);
    V3 p = v.position;
    // The weight scales the angle, not the distance, so partly weighted skin moves along an arc.
    // The negative turn about +x takes points in front of the pivot downwards.
    if (w > 0) p = turnAbout(p, b.head.jawPivot, {1, 0, 0}, -degrees * w);
    return p;
}

// Rebuilds a lid vertex from its s and t. A scale of 1 gives the modelled lid, a larger one lowers
// its edge and a smaller one raises it; the upper end at t = 0 stays put.
V3 lidAt(const Body& b, const Vertex& v, float latitudeScale) {
    const Head& h = b.head;
    V3 e = v.side > 0 ? h.leftEye : h.rightEye;
    float lon = (v.s - 0.5f) * radians(200);
    float lat = v.t * h.lidOpen * latitudeScale;
    V3 n{std::sin(lat) * std::sin(lon), std::cos(lat), -std::sin(lat) * std::cos(lon)};
    return e + h.flat(n * (h.eyeRadius * 1.07f));
}

}  // namespace

// The returned functions keep a reference to b, so the body must outlive them. Each one starts
// from the resting v.position, which makes the targets independent of each other.
std::vector<Target> bodyTargets(const Body& b) {
    const Head& h = b.head;
    const float mouthHalf = radians(h.mouthHalfAngle);
    Move ahh = [&b, mouthHalf](const Vertex& v) {
        V3 p = openMouth(b, v, 13);
        if (v.part == Part::Head) {
            float m = (1 - smoothstep(0.6f * mouthHalf, 1.1f * mouthHalf, std::fabs(faceTheta(v)))) *
                      gaussian(std::pow(faceLatitude(b, v) - b.head.mouthLatitude, 2.0f), 0.1f);
            // The upper lip has no jaw weight, so it is raised slightly here to open the mouth
            // both ways.
            p.y += 0.35f * m;
        }
        return p;
    };
    Move ooh = [&b, mouthHalf](const Vertex& v) {
        V3 p = openMouth(b, v, 5);
        if (onFace(v)) {
            float m = (1 - smoothstep(0, 1.6f * mouthHalf, std::fabs(faceTheta(v)))) *
                      gaussian(std::pow(faceLatitude(b, v) - b.head.mouthLatitude, 2.0f), 0.17f);
            // Draws the mouth towards the midline by up to 40 percent and pushes it forwards,
            // acting on both lips so they stay together.
            p.x = b.head.centre.x + (p.x - b.head.centre.x) * (1 - 0.4f * m);
            p.z -= 1.2f * m;
        }
        return p;
    };
    Move blink = [&b](const Vertex& v) {
        // For the girl the scale is 142 / 50 = 2.84, which takes the lid's edge from 50 to 142
        // degrees.
        return v.part == Part::Lid ? lidAt(b, v, b.head.lidClosed / b.head.lidOpen) : v.position;
    };
    Move smile = [&b, mouthHalf](const Vertex& v) {
        V3 p = v.position;
        if (onFace(v)) {
            // c is the share of the way to the mouth corner, held at 1 beyond it. Squaring it
            // lifts the corners by 1.15 but a point halfway by only a quarter of that, which
            // curves the lips.
            float c = std::min(std::fabs(faceTheta(v)) / mouthHalf, 1.0f);
            float m = (1 - smoothstep(1.1f * mouthHalf, 1.9f * mouthHalf, std::fabs(faceTheta(v)))) *
                      gaussian(std::pow(faceLatitude(b, v) - b.head.mouthLatitude, 2.0f), 0.2f);
            p.y += 1.15f * c * c * m;
            p.z += 0.35f * c * c * m;
            for (const char* cheek : {"LeftCheek", "RightCheek"}) {
                V3 cc = b.rig.position(cheek);
                float g = falloff(length(v.position - cc), 0.5f, 3.5f);
                p.y += 0.55f * g;
                p.z -= 0.25f * g;
            }
        }
        if (v.part == Part::Lid) p = lidAt(b, v, 1.08f);  // smiling eyes
        return p;
    };
    Move softer = [&b](const Vertex& v) {
        V3 p = v.position;
        // Ears are included so that they stay attached to the skin as the lower face widens.
        if (onFace(v) || v.part == Part::Ear) {
            V3 d = v.position - b.head.centre;
            float below = smoothstep(0.0f, -9.0f, d.y);
            p.x += d.x * 0.11f * below;
            p.y += 0.7f * below * smoothstep(0, -6, d.z);
            p.z -= 0.3f * below * smoothstep(4, 8, std::fabs(d.x));
        }
        return p;
    };
    Move brow = [&b](const Vertex& v) {
        V3 p = v.position;
        if (onFace(v)) {
            float m = falloff(length(v.position - b.head.rightBrow), 1.0f, 3.6f);
            p.y += 1.4f * m;
            p.z -= 0.2f * m;
        }
        // The lid on the same side opens with the brow: its edge goes from 50 up to 40 degrees.
        if (v.part == Part::Lid && v.side < 0) p = lidAt(b, v, 0.8f);
        return p;
    };
    Move bust = [&b](const Vertex& v) {
        // The lining moves with the torso, as otherwise the skin would come through it.
        return v.part == Part::Torso || v.part == Part::Lining ? bustMove(b, v.position) : v.position;
    };
    Move hips = [&b](const Vertex& v) {
        // Legs are included because their upper ends overlap the torso.
        return v.part == Part::Torso || v.part == Part::Lining || v.part == Part::Leg ? hipMove(b, v.position) : v.position;
    };
    Move elf = [&b](const Vertex& v) {
        V3 p = v.position;
        if (v.part == Part::Ear) {
            V3 c = v.side > 0 ? b.head.leftEar : b.head.rightEar;
            // t is 0 up to the ear's centre and 1 at 2.8 above it. The square keeps the root
            // steady and stretches the tip: a point 1.4 above the centre rises 0.975, the tip 3.9.
            float t = clamp01((v.position.y - c.y) / 2.8f);
            float t2 = t * t;
            p += V3{v.side * 1.7f * t2, 3.9f * t2, 1.5f * t2};
        }
        return p;
    };
    auto look = [&b](float degrees) {
        return Move([&b, degrees](const Vertex& v) {
            if (v.part != Part::Iris) return v.position;
            V3 e = v.side > 0 ? b.head.leftEye : b.head.rightEye;
            // The offset is made round, turned and flattened again, so the iris slides over the
            // flattened eyeball instead of cutting into it. Positive degrees turn it towards -x,
            // the avatar's right.
            return e + b.head.flat(rotate(axisAngle({0, 1, 0}, degrees), b.head.round(v.position - e)));
        });
    };
    if (b.avatar == Avatar::Girl)
        return {{"CharARef", "VoviRudi-Def1B.X", {}},       {"CharAAhh", "VoviRudi-Ahh1B.X", ahh},
                {"CharAOoh", "VoviRudi-Ooh1B.X", ooh},      {"CharABlink", "VoviRudi-Blink1B.X", blink},
                {"CharASorvela", "CharASorvela.X", softer}, {"CharASmile", "VoviRudi-Smile1B.X", smile},
                {"CharARightBrow", "CharARightBrow.X", brow}, {"CharABigTits", "VoviRudi-BigTits.X", bust},
                {"CharABigButt", "CharA-BigButt1.X", hips}, {"CharAElfEars", "CharA-Elf1.X", elf},
                {"CharALookRight", "CharA-LookRight.X", look(22)}, {"CharALookLeft", "CharA-LookLeft.X", look(-22)}};
    // His list has no look targets, since his body holds no iris vertices; blink still works
    // because addLids runs for him too.
    return {{"CharBRef", "Kestrum1.X", {}},
            {"CharBAhh", "Kestrum1-Ahh.X", ahh},
            {"CharBOoh", "Kestrum1-Ooh.X", ooh},
            {"CharBBigPenis", "Kestrum-BigPenis.x", {}},
            {"CharBBlink", "Kestrum1-Blink.X", blink},
            {"CharBSmile", "Kestrum-Smile1.X", smile}};
}

Shape makeBoyEyes(const Body& boy) {
    Shape eyes;
    const Head& h = boy.head;
    for (int side : {1, -1}) {
        GridSpec spec;
        spec.rows = 12;
        spec.columns = 16;
        spec.part = Part::Eye;
        spec.side = side;
        V3 e = side > 0 ? h.leftEye : h.rightEye;
        // The pole looks forward, so the picture's middle (the iris) is the eye's front.
        addEllipsoid(eyes, "Eyes", e, {h.eyeRadius, h.eyeRadius * h.eyeDepth, h.eyeRadius}, axisAngle({1, 0, 0}, -90), spec);
    }
    // Replaces the coordinates from addEllipsoid with a flat projection from the front.
    for (Vertex& v : eyes.group("Eyes").vertices) {
        V3 e = v.side > 0 ? h.leftEye : h.rightEye;
        // Undoing the flattening first gives a true direction, so the picture is not squeezed by
        // the eye's depth.
        V3 d = normalized(h.round(v.position - e));
        // Seen from the front the picture lies flat on the eye: its middle at the front.
        v.u = 0.5f + d.x * 0.5f;
        // The sign is reversed because v grows downwards. Straight ahead, d = (0, 0, -1), gives
        // (0.5, 0.5).
        v.v = 0.5f - d.y * 0.5f;
        if (d.z > 0) {  // the back of the eye takes the picture's white rim
            v.u = 0.5f + (d.x >= 0 ? 0.49f : -0.49f);
            v.v = 0.5f;
        }
    }
    Group& g = eyes.group("Eyes");
    // Each eye follows its own bone, so the rig can turn them, unlike the girl's, which are tied
    // to the head.
    skinWhere(g, boy.rig, [](const Vertex& v) { return v.side > 0; }, {"LeftEye"});
    skinWhere(g, boy.rig, [](const Vertex& v) { return v.side < 0; }, {"RightEye"});
    return eyes;
}

}  // namespace avatar_art
