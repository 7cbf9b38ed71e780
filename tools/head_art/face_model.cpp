#include "face_model.h"

#include <algorithm>
#include <cmath>

namespace zv::head_art {

namespace {

constexpr float kDegree = kPi / 180;

// The jaw turns about a line through this point, across the head behind the mouth.
constexpr Vec3 kJawPivot{0, -1.8f, 1.6f};
constexpr float kJawOpenDegrees = 13;
constexpr float kLookDegrees = 14;
constexpr float kShutEyeSink = 0.9f;  // how far the eyeball goes back when the skin closes over it
constexpr Vec3 kNeckAxis{0, 0, 1.3f};

float sign(float v) { return v < 0 ? -1.0f : 1.0f; }

// The plain egg of the head before any feature: narrower and shallower towards the chin.
Vec3 eggPoint(const FaceLayout& l, float theta, float phi) {
    float dx = std::sin(theta) * std::sin(phi), dy = std::cos(theta), dz = -std::sin(theta) * std::cos(phi);
    float lower = smoothstep(0.05f, -0.95f, dy);
    Vec3 q{l.width * dx * (1 - 0.17f * lower), (dy > 0 ? l.heightUp : l.heightDown) * dy,
           dz < 0 ? l.depthFront * (1 - 0.08f * lower) * dz : l.depthBack * dz};
    return l.centre + q;
}

Vec3 eggNormal(const FaceLayout& l, Vec3 p) {
    Vec3 q = p - l.centre;
    float h = q.y > 0 ? l.heightUp : l.heightDown;
    float d = q.z < 0 ? l.depthFront : l.depthBack;
    return normalized({q.x / (l.width * l.width), q.y / (h * h), q.z / (d * d)});
}

// The angles of the egg's point in front at (x, y).
void eggAngles(const FaceLayout& l, float x, float y, float& theta, float& phi) {
    float dy = std::clamp((y - l.centre.y) / (y > l.centre.y ? l.heightUp : l.heightDown), -1.0f, 1.0f);
    theta = std::acos(dy);
    float lower = smoothstep(0.05f, -0.95f, dy);
    float across = l.width * std::sin(theta) * (1 - 0.17f * lower);
    phi = std::asin(std::clamp(x / across, -1.0f, 1.0f));
}

float eyeOpening(const FaceLayout& l, Vec3 p, int side) {
    float dx = (p.x - side * l.eyeX) / l.eyeHalfWidth, dy = (p.y - l.eyeY) / l.eyeHalfHeight;
    return std::sqrt(dx * dx + dy * dy);
}

float lipWidth(const FaceLayout& l, float x) {
    return 1 - smoothstep(0.55f * l.mouthHalfWidth, 1.15f * l.mouthHalfWidth, std::abs(x));
}

// The sockets the eyeballs sit in (negative: sunk in).
float socketRelief(const FaceLayout& l, Vec3 p) {
    float relief = 0;
    for (int side : {-1, 1}) relief -= 1.0f * (1 - smoothstep(0.8f, 1.0f, eyeOpening(l, p, side)));
    return relief;
}

// A shut eye is the skin itself, filled out over the socket into a gently rounded lid: no second
// surface over the eyeball whose edge or shading could show.
float shutLidRelief(const FaceLayout& l, Vec3 p) {
    float relief = -socketRelief(l, p);
    for (int side : {-1, 1}) relief += 0.14f * (1 - smoothstep(0.2f, 1.0f, eyeOpening(l, p, side)));
    return relief;
}

// How far the features stand out of the egg (negative: sunk in).
float featureRelief(const FaceLayout& l, Vec3 p) {
    float relief = socketRelief(l, p);
    for (int side : {-1, 1}) relief += 0.16f * gaussian(eyeOpening(l, p, side) - 1.32f, 0.28f);  // a soft rim
    float ax = std::abs(p.x);
    relief += 0.2f * gaussian(p.y - (l.browY - 0.3f), 0.9f) * gaussian(ax - 2.8f, 2.0f);
    // A small, round nose with a soft bridge.
    relief += 0.78f * std::exp(-std::pow(p.x / 0.78f, 2) - std::pow((p.y - l.noseY) / 0.68f, 2));
    relief += 0.25f * gaussian(p.x, 0.42f) * smoothstep(l.noseY - 0.3f, l.noseY + 0.6f, p.y) *
              smoothstep(l.eyeY + 1.2f, l.eyeY - 0.2f, p.y);
    // Full, round cheeks.
    relief += 0.55f * std::exp(-std::pow((ax - 3.9f) / 2.0f, 2) - std::pow((p.y + 3.2f) / 1.9f, 2));
    // Lips, with a crease where they meet.
    float width = lipWidth(l, p.x);
    relief += 0.3f * gaussian(p.y - (l.mouthY + 0.32f), 0.34f) * width;
    relief += 0.36f * gaussian(p.y - (l.mouthY - 0.42f), 0.42f) * width;
    relief -= 0.2f * gaussian(p.y - l.mouthY, 0.13f) * (1 - smoothstep(0.8f * l.mouthHalfWidth, 1.2f * l.mouthHalfWidth, ax));
    // A soft, round chin.
    relief += 0.35f * std::exp(-std::pow(p.x / 1.8f, 2) - std::pow((p.y - l.chinY - 1.5f) / 1.3f, 2));
    return relief;
}

Vec3 rotateAbout(Vec3 v, Vec3 axis, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return v * c + cross(axis, v) * s + axis * (dot(axis, v) * (1 - c));
}

// The upper lid of one eye: rooted above the opening, its edge coming down over the eyeball as it
// closes. Each point keeps far enough out that the straight way to its closed place (the engine
// moves targets in straight lines) stays in front of the eyeball.
struct LidFrame {
    Vec3 centre, forward, up;
    float radius, halfWidth, halfHeight;  // the opening, in degrees as seen from the eye's centre
};

float lidHalfHeightAt(const LidFrame& f, float across) {
    float t = across / (1.3f * f.halfWidth);  // wider than the opening, to close it at the corners
    return f.halfHeight * std::sqrt(std::max(0.0f, 1 - t * t));
}

constexpr float kLidAcrossLimit = 1.75f;  // times the opening's half width

Vec3 lidPoint(const LidFrame& f, float across, float down, float closed) {
    float h = lidHalfHeightAt(f, across);
    float top = 90 - f.halfHeight - 16;
    // Open, the lid's lashes meet the line painted on the skin, over the top of the iris only.
    float openEdge = 90 - h + 8, closedEdge = 90 + h + 6;
    float edge = openEdge + closed * (closedEdge - openEdge);
    float angle = top + down * (edge - top);
    float travel = down * std::max(0.0f, closedEdge - openEdge);
    float clear = (f.radius + 0.08f) / std::cos(travel * 0.5f * kDegree);
    float inside = smoothstep(f.halfWidth * 1.6f, f.halfWidth * 1.25f, std::abs(across));
    // The root starts under the skin, so only the lid's lower part shows. It comes clear of the
    // eyeball before the row that reaches the opening's upper edge when the lid is shut: a row
    // still rising out of the eyeball there lets a sliver of the iris show above the shut lid.
    float shutAtOpening = (90 - h - top) / (closedEdge - top);
    float buried = f.radius - 0.3f;
    float radius = buried + inside * smoothstep(0.0f, 0.8f * shutAtOpening, down) * (clear - buried);
    Vec3 direction = f.up * std::cos(angle * kDegree) + f.forward * std::sin(angle * kDegree);
    direction = rotateAbout(direction, f.up, -across * kDegree);
    return f.centre + direction * radius;
}

LidFrame lidFrame(const FaceModel& face, int eye) {
    const FaceLayout& l = face.layout;
    Vec3 forward = face.eyeForward[eye];
    Vec3 up = normalized(Vec3{0, 1, 0} - forward * forward.y);
    return {face.eyeCentres[eye], forward, up, l.eyeRadius, std::asin(l.eyeHalfWidth / l.eyeRadius) / kDegree,
            std::asin(l.eyeHalfHeight / l.eyeRadius) / kDegree};
}

int eyeIndex(int side) { return side < 0 ? 0 : 1; }

// ---- the groups

void buildSkin(FaceModel& face) {
    FaceLayout& l = face.layout;
    Group& g = face.groups[kSkin];
    auto& roles = face.roles[kSkin];
    g.name = "Skin";
    float cutTheta = std::acos((l.mouthY - l.centre.y) / l.heightDown);
    std::vector<float> thetas = warpedSamples(44, 0, kPi, [&](float t) { return 1 + 3.4f * gaussian(t - 1.85f, 0.5f); });
    size_t cutRow = 0;
    for (size_t i = 0; i < thetas.size(); ++i)
        if (std::abs(thetas[i] - cutTheta) < std::abs(thetas[cutRow] - cutTheta)) cutRow = i;
    thetas[cutRow] = cutTheta;
    // Columns from the back round the front and back again, mirrored so both halves match.
    float cutPhi;
    {
        float theta, phi;
        eggAngles(l, l.mouthHalfWidth, l.mouthY, theta, phi);
        cutPhi = phi;
    }
    std::vector<float> half = warpedSamples(27, 0, kPi, [&](float p) { return 1 + 4.0f * gaussian(p, 0.7f); });
    size_t cutColumn = 1;
    for (size_t i = 1; i < half.size(); ++i)
        if (std::abs(half[i] - cutPhi) < std::abs(half[cutColumn] - cutPhi)) cutColumn = i;
    half[cutColumn] = cutPhi;
    std::vector<float> phis;
    for (size_t i = half.size() - 1; i > 0; --i) phis.push_back(-half[i]);
    for (float p : half) phis.push_back(p);

    GridSpec spec;
    spec.rows = static_cast<int>(thetas.size());
    spec.columns = static_cast<int>(phis.size());
    spec.at = [&](int r, int c) { return skinPoint(l, thetas[r], phis[c]); };
    spec.uv = [&](int r, int c) { return std::array<float, 2>{0.5f + phis[c] / (2 * kPi), thetas[r] / kPi}; };
    spec.outward = [&](Vec3 p) { return p - l.centre; };
    uint32_t first = addGrid(g, spec);
    roles.assign(g.positions.size(), VertexRole{});
    for (int r = 0; r < spec.rows; ++r)
        for (int c = 0; c < spec.columns; ++c) {
            uint32_t v = first + r * spec.columns + c;
            roles[v].shutLid = shutSkinPoint(l, thetas[r], phis[c]) - g.positions[v];
        }

    // The mouth: the vertices of the cut's row strictly between its ends get a twin for the lower
    // lip, which the triangles below the row use.
    std::vector<uint32_t> twin(g.positions.size(), 0);
    for (int c = 0; c < spec.columns; ++c) {
        if (std::abs(phis[c]) >= cutPhi - 1e-6f) continue;
        uint32_t v = first + static_cast<uint32_t>(cutRow) * spec.columns + c;
        roles[v].onCut = true;
        twin[v] = static_cast<uint32_t>(g.positions.size());
        g.positions.push_back(g.positions[v]);
        // A hair lower in the picture, so the importer does not weld the twins back together.
        g.uvs.push_back({g.uvs[v][0], g.uvs[v][1] + 0.0005f});
        VertexRole lower;
        lower.lowerLip = true;
        roles.push_back(lower);
    }
    auto rowOf = [&](uint32_t v) { return v < first + spec.rows * spec.columns ? static_cast<int>((v - first) / spec.columns) : -1; };
    for (Triangle& t : g.triangles) {
        bool below = false;
        for (uint32_t v : t) below = below || rowOf(v) == static_cast<int>(cutRow) + 1;
        if (!below) continue;
        for (uint32_t& v : t)
            if (v < twin.size() && twin[v]) v = twin[v];
    }

    // The neck, a soft cylinder whose top hides inside the head.
    GridSpec neck;
    neck.rows = 12;
    neck.columns = 17;
    auto neckPoint = [&](int r, int c) {
        float t = r / float(neck.rows - 1);
        float phi = -kPi + 2 * kPi * c / (neck.columns - 1);
        // Down into the start of the shoulders, wider than deep, so the head stands on a bust.
        float shoulders = smoothstep(0.45f, 0.9f, t);
        float y = -3.5f - 17.0f * t;
        return Vec3{3.6f * (1 + 1.9f * shoulders) * std::sin(phi), y,
                    kNeckAxis.z - 3.4f * (1 + 0.45f * shoulders) * std::cos(phi)};
    };
    neck.at = neckPoint;
    neck.uv = [&](int r, int c) { return std::array<float, 2>{c / float(neck.columns - 1), 0.92f + 0.07f * r / (neck.rows - 1)}; };
    neck.outward = [&](Vec3 p) { return Vec3{p.x, 0, p.z - kNeckAxis.z}; };
    addGrid(g, neck);
    VertexRole neckRole;
    neckRole.kind = VertexRole::Neck;
    roles.resize(g.positions.size(), neckRole);
}

void placeEyes(FaceModel& face) {
    const FaceLayout& l = face.layout;
    for (int side : {-1, 1}) {
        float theta, phi;
        eggAngles(l, side * l.eyeX, l.eyeY, theta, phi);
        Vec3 surface = eggPoint(l, theta, phi);
        Vec3 forward = normalized(eggNormal(l, surface) + Vec3{0, 0, -0.6f});
        int e = eyeIndex(side);
        face.eyeForward[e] = forward;
        face.eyeCentres[e] = surface + forward * (0.05f - l.eyeRadius);  // flush with the skin
    }
}

void buildEye(FaceModel& face, int side) {
    const FaceLayout& l = face.layout;
    int e = eyeIndex(side);
    Group& g = face.groups[side < 0 ? kRightEye : kLeftEye];
    g.name = side < 0 ? "RightEye" : "LeftEye";
    Vec3 centre = face.eyeCentres[e], forward = face.eyeForward[e];
    Vec3 up = normalized(Vec3{0, 1, 0} - forward * forward.y);
    Vec3 right = normalized(cross(forward, up));
    constexpr float kCap = 50 * kDegree;
    GridSpec spec;
    spec.rows = 9;
    spec.columns = 25;
    spec.at = [&](int r, int c) {
        float a = kCap * r / (spec.rows - 1), b = 2 * kPi * c / (spec.columns - 1);
        return centre + (forward * std::cos(a) + (right * std::cos(b) + up * std::sin(b)) * std::sin(a)) * l.eyeRadius;
    };
    spec.uv = [&](int r, int c) {
        float a = kCap * r / (spec.rows - 1), b = 2 * kPi * c / (spec.columns - 1);
        float s = std::sin(a) / std::sin(kCap);
        return std::array<float, 2>{0.5f + 0.5f * s * std::cos(b), 0.5f - 0.5f * s * std::sin(b)};
    };
    spec.outward = [&](Vec3 p) { return p - centre; };
    addGrid(g, spec);
    VertexRole role;
    role.kind = VertexRole::EyeBall;
    role.side = side;
    face.roles[side < 0 ? kRightEye : kLeftEye].assign(g.positions.size(), role);
}

void buildLid(FaceModel& face, int side) {
    Group& g = face.groups[kSkin];
    auto& roles = face.roles[kSkin];
    LidFrame frame = lidFrame(face, eyeIndex(side));
    float limit = frame.halfWidth * kLidAcrossLimit;
    GridSpec spec;
    spec.rows = 7;
    spec.columns = 13;
    auto across = [&](int c) { return -limit + 2 * limit * c / (spec.columns - 1); };
    auto down = [&](int r) { return r / float(spec.rows - 1); };
    spec.at = [&](int r, int c) { return lidPoint(frame, across(c), down(r), 0); };
    // The lids' picture is a strip of the skin's picture under the hair: outer corner to the right.
    spec.uv = [&](int r, int c) {
        float outer = side * across(c) / limit;
        return std::array<float, 2>{0.02f + 0.16f * (0.5f + 0.5f * outer), 0.03f + 0.16f * down(r)};
    };
    spec.outward = [&](Vec3 p) { return p - frame.centre; };
    addGrid(g, spec);
    for (int r = 0; r < spec.rows; ++r)
        for (int c = 0; c < spec.columns; ++c) {
            VertexRole role;
            role.kind = VertexRole::Lid;
            role.side = side;
            role.lidAcross = across(c);
            role.lidDown = down(r);
            roles.push_back(role);
        }
}

// An ear on each side, between the brow and the nose as the 2D character's are: a shell whose
// front edge goes in under the hair over the side of the head and whose back leans out onto the
// hair tucked behind it (never standing off in the air), with a raised rim round a hollow.
// Two-sided, so it shows from in front and from behind. Its picture is a strip of the skin's
// picture under the hair, painted with the hollow's shade.
void buildEar(FaceModel& face, int side) {
    const FaceLayout& l = face.layout;
    Group& g = face.groups[kSkin];
    auto& roles = face.roles[kSkin];
    constexpr float kEarY = -0.9f, kEarZ = 1.2f, kHalfHeight = 2.1f, kHalfWidth = 1.3f;
    constexpr float kEarRoot = 1.0f, kEarLean = 0.35f;
    // The point of the head's side at the ear's height and depth.
    float dy = (kEarY - l.centre.y) / l.heightDown;
    float theta = std::acos(dy);
    float lower = smoothstep(0.05f, -0.95f, dy);
    float across = l.width * std::sin(theta) * (1 - 0.17f * lower);
    float depth = std::clamp((kEarZ - l.centre.z) / l.depthBack, -1.0f, 1.0f);
    float sd = static_cast<float>(side);
    Vec3 root{sd * across * std::sqrt(1 - depth * depth), kEarY, kEarZ};
    Vec3 back = normalized(Vec3{sd * 0.75f, 0, 1});
    Vec3 out = normalized(Vec3{sd, 0, -0.75f});
    Vec3 up{0, 1, 0};
    Vec3 centre = root + back * (0.3f * kHalfWidth) + out * kEarRoot;
    GridSpec spec;
    spec.rows = 7;
    spec.columns = 21;
    auto at = [&](int r, int c, float& s, float& a) {
        s = r / float(spec.rows - 1);
        a = 2 * kPi * c / (spec.columns - 1);
    };
    spec.at = [&](int r, int c) {
        float s, a;
        at(r, c, s, a);
        // Wider at the top than at the lobe.
        float width = kHalfWidth * (1 + 0.18f * std::sin(a));
        float rim = 0.32f * gaussian(s - 0.86f, 0.13f) - 0.28f * (1 - s * s);
        float lean = kEarLean * (0.5f + 0.5f * s * std::cos(a));
        return centre + back * (width * s * std::cos(a)) + up * (kHalfHeight * s * std::sin(a)) + out * (rim + lean);
    };
    spec.uv = [&](int r, int c) {
        float s, a;
        at(r, c, s, a);
        return std::array<float, 2>{0.9f + 0.085f * s * std::cos(a), 0.11f - 0.085f * s * std::sin(a)};
    };
    spec.outward = [out](Vec3) { return out; };
    spec.doubleSided = true;
    addGrid(g, spec);
    roles.resize(g.positions.size(), VertexRole{});
}

float lipFront(const FaceModel& face) {
    float theta, phi;
    eggAngles(face.layout, 0, face.layout.mouthY, theta, phi);
    return skinPoint(face.layout, theta, phi).z;
}

void buildInnerMouth(FaceModel& face) {
    const FaceLayout& l = face.layout;
    Group& g = face.groups[kInnerMouth];
    g.name = "InnerMouth";
    Vec3 rim{0, l.mouthY + 0.1f, lipFront(face) + 0.75f};
    float across = l.mouthHalfWidth + 0.75f, depth = 2.3f;
    GridSpec spec;
    spec.rows = 7;
    spec.columns = 25;
    spec.at = [&](int r, int c) {
        float eta = 0.5f * kPi * r / (spec.rows - 1), psi = 2 * kPi * c / (spec.columns - 1);
        float x = across * std::cos(psi) * std::cos(eta);
        float y = (std::sin(psi) > 0 ? 1.2f : 1.25f) * std::sin(psi) * std::cos(eta);
        float follow = x * x / 8.0f;  // the rim keeps behind the curve of the face
        return rim + Vec3{x, y, follow + depth * std::sin(eta)};
    };
    spec.uv = [&](int r, int c) { return std::array<float, 2>{c / float(spec.columns - 1), r / float(spec.rows - 1)}; };
    spec.outward = [&](Vec3 p) { return rim - p; };  // seen from inside
    addGrid(g, spec);
    VertexRole role;
    role.kind = VertexRole::InnerMouth;
    face.roles[kInnerMouth].assign(g.positions.size(), role);
}

void buildTeeth(FaceModel& face, bool upper) {
    const FaceLayout& l = face.layout;
    Group& g = face.groups[upper ? kUpperTeeth : kLowerTeeth];
    g.name = upper ? "UpperTeeth" : "LowerTeeth";
    float front = lipFront(face) + (upper ? 0.55f : 0.7f);
    float radius = upper ? 2.0f : 1.85f;
    float top = upper ? l.mouthY + 0.85f : l.mouthY + 0.1f;
    float bottom = upper ? l.mouthY - 0.3f : l.mouthY - 0.95f;
    constexpr float kSpread = 62 * kDegree;
    GridSpec spec;
    spec.rows = 4;
    spec.columns = 15;
    spec.at = [&](int r, int c) {
        float psi = -kSpread + 2 * kSpread * c / (spec.columns - 1);
        float y = top + (bottom - top) * r / (spec.rows - 1);
        return Vec3{radius * std::sin(psi), y, front + radius * (1 - std::cos(psi))};
    };
    spec.uv = [&](int r, int c) { return std::array<float, 2>{c / float(spec.columns - 1), r / float(spec.rows - 1)}; };
    spec.outward = [&](Vec3 p) { return Vec3{p.x, 0, p.z - (front + radius)}; };
    spec.doubleSided = true;
    addGrid(g, spec);
    VertexRole role;
    role.kind = VertexRole::Teeth;
    role.jaw = !upper;
    face.roles[upper ? kUpperTeeth : kLowerTeeth].assign(g.positions.size(), role);
}

void buildTongue(FaceModel& face) {
    const FaceLayout& l = face.layout;
    Group& g = face.groups[kTongue];
    g.name = "Tongue";
    Vec3 centre{0, l.mouthY - 1.05f, lipFront(face) + 1.95f};
    GridSpec spec;
    spec.rows = 6;
    spec.columns = 17;
    spec.at = [&](int r, int c) {
        float eta = 0.5f * kPi * r / (spec.rows - 1), psi = 2 * kPi * c / (spec.columns - 1);
        return centre + Vec3{1.45f * std::cos(psi) * std::cos(eta), 0.55f * std::sin(eta), 1.3f * std::sin(psi) * std::cos(eta)};
    };
    spec.uv = [&](int r, int c) {
        float eta = 0.5f * kPi * r / (spec.rows - 1), psi = 2 * kPi * c / (spec.columns - 1);
        return std::array<float, 2>{0.5f + 0.5f * std::cos(psi) * std::cos(eta), 0.5f + 0.5f * std::sin(psi) * std::cos(eta)};
    };
    spec.outward = [&](Vec3 p) { return Vec3{p.x, (p.y - centre.y) * 4, p.z - centre.z}; };
    addGrid(g, spec);
    VertexRole role;
    role.kind = VertexRole::Tongue;
    role.jaw = true;
    face.roles[kTongue].assign(g.positions.size(), role);
}

// ---- the changes

float jawWeight(const FaceLayout& l, const VertexRole& role, Vec3 p) {
    if (role.jaw || role.lowerLip) return 1;
    switch (role.kind) {
    case VertexRole::InnerMouth: return smoothstep(l.mouthY + 0.2f, l.mouthY - 0.7f, p.y);
    case VertexRole::Skin: {
        if (role.onCut) return 0;
        float beyond = std::max(0.0f, std::abs(p.x) - l.mouthHalfWidth);
        float band = std::min(1.3f * beyond + 0.02f, 1.6f);
        // Nothing higher than the upper lip moves, nor the back of the head.
        return smoothstep(-band, band, l.mouthY - p.y) * smoothstep(l.mouthY + 2.2f, l.mouthY + 0.6f, p.y) *
               smoothstep(3.5f, -1.5f, p.z);
    }
    default: return 0;
    }
}

Vec3 turnJaw(Vec3 p, float degrees) {
    float a = degrees * kDegree;
    Vec3 q = p - kJawPivot;
    float forward = -q.z;
    float y = q.y * std::cos(a) - forward * std::sin(a);
    float f = q.y * std::sin(a) + forward * std::cos(a);
    return kJawPivot + Vec3{q.x, y, -f};
}

// The soft changes of the skin and everything near it, at a point of the face at rest.
Vec3 softChange(const FaceModel& face, const Expression& e, Vec3 p, bool neck) {
    const FaceLayout& l = face.layout;
    float ax = std::abs(p.x), sx = sign(p.x);
    float front = frontness(l, p);
    float sides = smoothstep(4.0f, -3.0f, p.z);  // the front and the sides, not the back
    float corner = gaussian(ax - l.mouthHalfWidth, 1.0f) * gaussian(p.y - l.mouthY, 0.9f) * front;
    float cheek = gaussian(ax - 3.7f, 1.5f) * gaussian(p.y - (l.mouthY + 2.4f), 1.3f) * front;
    float innerBrow = gaussian(ax - 1.6f, 0.95f) * gaussian(p.y - l.browY, 0.85f) * front;
    float outerBrow = gaussian(ax - 4.2f, 0.95f) * gaussian(p.y - l.browY, 0.85f) * front;
    float lips = gaussian(p.x, 2.2f) * gaussian(p.y - l.mouthY, 1.0f) * front;
    float upperLip = gaussian(p.y - (l.mouthY + 0.32f), 0.4f) * lipWidth(l, p.x) * front;
    float nose = gaussian(p.x, 1.1f) * gaussian(p.y - l.noseY, 0.8f) * front;
    float bridge = gaussian(p.x, 0.6f) * gaussian(p.y - (l.eyeY - 0.5f), 1.2f) * front;
    float chin = smoothstep(l.mouthY + 1.0f, l.chinY + 0.5f, p.y) * sides;
    float lowerFace = smoothstep(l.eyeY, l.mouthY - 1.0f, p.y) * sides;
    float jowl = gaussian(ax - 3.4f, 1.6f) * gaussian(p.y - (l.mouthY - 1.8f), 1.8f) * sides;
    float midCheek = gaussian(ax - 3.8f, 1.8f) * gaussian(p.y + 2.5f, 2.2f) * front;
    float cheekBone = gaussian(ax - 4.0f, 1.3f) * gaussian(p.y + 1.3f, 1.1f) * sides;
    float hollow = gaussian(ax - 3.6f, 1.2f) * gaussian(p.y + 2.8f, 1.0f) * front;
    float browRidge = gaussian(p.y - l.browY + 0.2f, 0.7f) * gaussian(ax - 2.8f, 1.8f) * front;

    Vec3 d;
    d = d + Vec3{sx * 0.35f, 0.62f, 0.2f} * (corner * e.smile) + Vec3{0, 0.3f, -0.3f} * (cheek * e.smile);
    d = d + Vec3{0, -0.45f, 0} * (corner * e.sad) + Vec3{0, 0.45f, 0} * (innerBrow * e.sad) +
        Vec3{0, -0.2f, 0} * (outerBrow * e.sad);
    d = d + Vec3{-sx * 0.2f, -0.5f, 0} * (innerBrow * e.mad) + Vec3{0, 0.1f, 0} * (outerBrow * e.mad) +
        Vec3{0, -0.2f, 0} * (corner * e.mad) + Vec3{0, -0.12f, 0} * (upperLip * e.mad);
    d = d + Vec3{-p.x * 0.48f, 0, -0.8f} * (lips * e.pucker) + Vec3{0, 0.15f, 0} * (upperLip * e.pucker) +
        Vec3{-sx * 0.45f, 0, -0.2f} * (corner * e.pucker);
    d = d + Vec3{sx * 0.3f, 0, -0.2f} * (midCheek * e.asian) + Vec3{0, 0, 0.25f} * (bridge * e.asian);
    d = d + Vec3{0, (p.y - l.mouthY) * 0.25f, -0.3f} * (lips * e.african) + Vec3{p.x * 0.3f, 0, 0.1f} * (nose * e.african);
    d = d + Vec3{0, -0.2f, -0.35f} * (nose * e.indian) + Vec3{0, 0, -0.25f} * (bridge * e.indian) +
        Vec3{0, -0.4f, 0} * (chin * front * e.indian) + Vec3{0, 0, -0.2f} * (browRidge * e.indian);
    d = d + Vec3{sx * 0.3f, -0.5f, 0} * (jowl * e.old) + Vec3{0, -0.3f, 0} * (corner * e.old) +
        Vec3{0, 0, 0.12f} * (lips * e.old) + Vec3{0, 0, 0.22f} * (hollow * e.old) +
        Vec3{0, -0.2f, 0} * ((innerBrow + outerBrow) * e.old) + Vec3{0, -0.2f, 0} * (nose * e.old);
    float thinFat = e.fat - e.thin * 0.9f;
    d = d + Vec3{p.x * 0.14f * lowerFace * thinFat, 0, -0.35f * cheek * e.fat + 0.25f * cheek * e.thin};
    d = d + Vec3{0, -0.3f, 0} * (chin * e.fat);
    if (neck) d = d + Vec3{p.x, 0, p.z - kNeckAxis.z} * (0.12f * e.fat - 0.08f * e.thin);
    for (int side : {-1, 1}) {
        // Bigger eyes: the skin round each opening widens with the eyeball.
        float r = eyeOpening(l, p, side);
        float near = smoothstep(2.0f, 1.1f, r) * front;
        d = d + Vec3{p.x - side * l.eyeX, p.y - l.eyeY, 0} * (0.07f * near * e.pellira);
    }
    d = d + Vec3{-p.x * 0.06f * lowerFace, 0.5f * chin * front, 0} * e.pellira;
    d = d + Vec3{-p.x * 0.1f * chin, -0.7f * chin * front, 0} * e.tesmo +
        Vec3{sx * 0.2f, 0.15f, -0.3f} * (cheekBone * e.tesmo);
    return d;
}

float lidClosing(const Expression& e) { return e.lids + 0.3f * e.mad + 0.12f * e.asian + 0.22f * e.old + 0.1f * e.smile; }

}  // namespace

float frontness(const FaceLayout& l, Vec3 p) { return smoothstep(l.centre.z - 2.0f, l.centre.z - 5.5f, p.z); }

Vec3 skinPoint(const FaceLayout& layout, float theta, float phi) {
    Vec3 egg = eggPoint(layout, theta, phi);
    return egg + eggNormal(layout, egg) * (featureRelief(layout, egg) * frontness(layout, egg));
}

Vec3 shutSkinPoint(const FaceLayout& layout, float theta, float phi) {
    Vec3 egg = eggPoint(layout, theta, phi);
    return skinPoint(layout, theta, phi) + eggNormal(layout, egg) * (shutLidRelief(layout, egg) * frontness(layout, egg));
}

FaceModel buildFace() {
    FaceModel face;
    buildSkin(face);
    placeEyes(face);
    buildLid(face, -1);
    buildLid(face, 1);
    buildEar(face, -1);
    buildEar(face, 1);
    buildEye(face, -1);
    buildEye(face, 1);
    buildInnerMouth(face);
    buildTeeth(face, true);
    buildTeeth(face, false);
    buildTongue(face);
    return face;
}

GroupPositions shapeFace(const FaceModel& face, const Expression& e) {
    const FaceLayout& l = face.layout;
    GroupPositions out;
    for (int g = 0; g < kFaceGroupCount; ++g) {
        const Group& group = face.groups[g];
        out[g].reserve(group.positions.size());
        for (size_t i = 0; i < group.positions.size(); ++i) {
            const VertexRole& role = face.roles[g][i];
            Vec3 p = group.positions[i];
            if (role.kind == VertexRole::EyeBall || role.kind == VertexRole::Lid) {
                int eye = eyeIndex(role.side);
                LidFrame frame = lidFrame(face, eye);
                if (role.kind == VertexRole::EyeBall)
                    p = frame.centre + rotateAbout(p - frame.centre, frame.up, -e.look * kLookDegrees * kDegree);
                else
                    p = lidPoint(frame, role.lidAcross, role.lidDown, std::min(1.0f, lidClosing(e)));
                // Shut, the skin closes over the eye; the eyeball and the lid go back under it
                // together, so the lid stays in front of the eyeball all the way.
                p = p - frame.forward * (kShutEyeSink * e.lids);
                // The eye goes with the skin round it, and grows with it.
                // Bigger eyes widen across the face only, so the eyeball does not come out of the skin.
                Vec3 opening = frame.centre + frame.forward * l.eyeRadius;
                Vec3 fromOpening = p - opening;
                Vec3 across = fromOpening - frame.forward * dot(fromOpening, frame.forward);
                p = p + softChange(face, e, opening, false) + across * (0.07f * e.pellira);
            } else {
                float jaw = (e.jaw + 0.3f * e.pucker) * kJawOpenDegrees * jawWeight(l, role, p);
                Vec3 rest = p;
                if (jaw != 0) p = turnJaw(p, jaw);
                p = p + softChange(face, e, rest, role.kind == VertexRole::Neck) + role.shutLid * e.lids;
            }
            out[g].push_back(p);
        }
    }
    return out;
}

const std::vector<MorphTarget>& morphTargets() {
    static const std::vector<MorphTarget> targets = [] {
        auto with = [](auto set) {
            Expression e;
            set(e);
            return e;
        };
        return std::vector<MorphTarget>{
            {"Face1Ref", "B1.tvm", {}},
            {"Face1Ahh", "BA.tvm", with([](Expression& e) { e.jaw = 1; })},
            {"Face1Ooh", "BO.tvm", with([](Expression& e) { e.pucker = 1; })},
            {"Face1Smile", "BSm.tvm", with([](Expression& e) { e.smile = 1; })},
            {"Face1Sad", "BSd.tvm", with([](Expression& e) { e.sad = 1; })},
            {"Face1Mad", "BMd.tvm", with([](Expression& e) { e.mad = 1; })},
            {"Face1Blink", "BBl.tvm", with([](Expression& e) { e.lids = 1; })},
            {"Face1LookRight", "BLr.tvm", with([](Expression& e) { e.look = -1; })},
            {"Face1LookLeft", "BLl.tvm", with([](Expression& e) { e.look = 1; })},
            {"Face1Asian", "BAs.tvm", with([](Expression& e) { e.asian = 1; })},
            {"Face1African", "BAf.tvm", with([](Expression& e) { e.african = 1; })},
            {"Face1Indian", "BIn.tvm", with([](Expression& e) { e.indian = 1; })},
            {"Face1Old", "BOl.tvm", with([](Expression& e) { e.old = 1; })},
            {"Face1Thin", "BTh.tvm", with([](Expression& e) { e.thin = 1; })},
            {"Face1Fat", "BFt.tvm", with([](Expression& e) { e.fat = 1; })},
            {"Face1Pellira", "BPe.tvm", with([](Expression& e) { e.pellira = 1; })},
            {"Face1Tesmo", "BTe.tvm", with([](Expression& e) { e.tesmo = 1; })},
        };
    }();
    return targets;
}

zv::xfile::Document faceDocument(const FaceModel& face, const GroupPositions& positions) {
    static const std::array<Look, kFaceGroupCount> looks{{
        // Half of the light is the parts' own, the other half comes from the view's light over softened
        // normals: lit evenly from brow to chin, like the flat-painted 2D character, yet still round.
        {0.35f, 30, 0.45f, 0.6f, 0.5f},   // lower teeth
        {0.1f, 12, 0.55f, 0.45f, 1.0f},   // skin
        {0.7f, 40, 0.55f, 0.5f, 0.5f},    // right eye
        {0.7f, 40, 0.55f, 0.5f, 0.5f},    // left eye
        {0, 0, 0},                        // inner mouth
        {0.25f, 20, 0.35f, 0.7f, 0.5f},   // tongue
        {0.35f, 30, 0.45f, 0.6f, 0.5f},   // upper teeth
    }};
    zv::xfile::Document doc;
    doc.root.name = "Scene";
    zv::xfile::Frame head;
    head.name = "Face";
    // The morph targets move positions only, so the skin over the sockets is lit as the shut lid it
    // becomes; open, the eyeballs hide it.
    std::vector<Vec3> shut = positions[kSkin];
    for (size_t i = 0; i < shut.size(); ++i) shut[i] = shut[i] + face.roles[kSkin][i].shutLid;
    for (int g = 0; g < kFaceGroupCount; ++g)
        head.meshes.push_back(toMesh(face.groups[g], positions[g], looks[g], g == kSkin ? &shut : nullptr));
    doc.root.children.push_back(head);
    return doc;
}

}  // namespace zv::head_art
