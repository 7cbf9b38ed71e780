#include "hair_models.h"

#include <algorithm>
#include <cmath>

namespace zv::head_art {

namespace {

// The parting, on the character's left of the middle (as an angle round the head), and the hair's
// strands: ridges four columns apart (kColumns - 1 = 72 steps, so 18 round the head), which the
// colour picture's grooves line up with.
constexpr float kParting = 4 * 2 * kPi / 72;
constexpr float kStrandsRound = 18;

// 1 on a strand's ridge, -1 in the groove between two.
float ridge(float phi) { return std::cos(phi * kStrandsRound); }

// How much a column lies in the parting (1 on it, 0 away from it).
float parted(float phi) { return gaussian(phi - kParting, 0.1f); }

struct Style {
    float fringe;       // where the fringe ends, as an angle from the crown
    float fringeSlope;  // how much longer it is on the character's left (a side sweep)
    float volume;       // height over the skull at the crown
    float sideVolume;   // ... at the sides, where the strands start to hang
    float drop;         // how far the side strands hang below the skull
    float backDrop;     // ... at the back
    float flare;        // outwards as they hang (negative: the ends turn in)
    float curls;        // bumps of curly hair
};

Style styleOf(int model) {
    switch (model) {
    case 2: return {1.36f, 0.0f, 1.1f, 0.75f, 8.2f, 7.4f, -0.05f, 0};
    case 3: return {1.22f, 0.04f, 2.0f, 1.6f, 9.0f, 9.5f, 0.12f, 0.38f};
    default: return {1.34f, 0.1f, 1.7f, 1.5f, 13.5f, 15.0f, 0.1f, 0};
    }
}

// Where the strands of one column leave the skull: at the fringe in front, below the skull's
// widest line at the sides and back, with a soft change at the temples.
float leaveAngle(const Style& s, float phi) {
    float front = smoothstep(1.05f, 0.72f, std::abs(phi));
    float fringe = s.fringe + s.fringeSlope * std::clamp(phi / 0.9f, -1.0f, 1.0f);
    // An uneven fringe: locks of different lengths, shorter where it falls open from the parting.
    fringe += 0.05f * std::sin(phi * 23 + 1.3f) + 0.035f * std::sin(phi * 41) - 0.1f * parted(phi);
    return fringe + (1 - front) * (1.78f - fringe);
}

// A smooth, uneven value in -1..1 round the head that groups the strands into locks.
float clump(float phi) { return 0.55f * std::sin(phi * 9 + 0.7f) + 0.3f * std::sin(phi * 17 + 2.1f) + 0.15f * std::sin(phi * 31); }

// Points along one strand, from the crown to the tip, evenly spaced along its length.
std::vector<Vec3> strand(const FaceLayout& l, const Style& s, float phi, int points) {
    float front = smoothstep(1.05f, 0.72f, std::abs(phi));
    float back = smoothstep(1.2f, 2.6f, std::abs(phi));
    float leave = leaveAngle(s, phi);
    std::vector<Vec3> path;
    constexpr int kArc = 60;
    for (int i = 0; i <= kArc; ++i) {
        float theta = leave * i / kArc;
        Vec3 skull = skinPoint(l, theta, phi);
        Vec3 out = normalized(skull - l.centre);
        float lift = s.volume + (s.sideVolume - s.volume) * smoothstep(0.2f, 1.6f, theta);
        lift *= 1 + 0.22f * clump(phi) * smoothstep(0.3f, 1.2f, theta);  // locks, not one smooth shell
        lift -= 0.35f * front * smoothstep(0.8f, leave, theta);  // the fringe lies close to the brow
        // Strands: ridges and grooves, deepest on the top where the light falls.
        // Over the crown only: further down, where the hair is seen edge on at the cheeks, each
        // ridge would fold the sheet over itself and its inside would show in flecks along the fold.
        lift += 0.22f * ridge(phi) * smoothstep(0.05f, 0.5f, theta) * smoothstep(1.3f, 0.9f, theta);
        // The parting: the hair lies flat to the scalp along it, rising on both sides.
        lift -= 0.85f * lift * parted(phi) * smoothstep(0.0f, 0.25f, theta) * front;
        // Tucked behind the ears: close to the head there and a little back, so the ears show.
        float tuck = gaussian(std::abs(phi) - 1.6f, 0.35f) * smoothstep(1.0f, 1.6f, theta);
        lift *= 1 - 0.75f * tuck;
        path.push_back(skull + out * lift + Vec3{0, 0, 1.4f * tuck});
    }
    float drop = (s.drop + (s.backDrop - s.drop) * back) * (1 - front) * (1 + 0.06f * clump(phi * 1.7f + 0.4f));
    Vec3 start = path.back();
    Vec3 away = normalized(Vec3{start.x, 0, start.z - l.centre.z});
    constexpr int kDrop = 40;
    for (int i = 1; i <= kDrop && drop > 0; ++i) {
        float t = i / float(kDrop);
        float flare = s.flare * drop * t * t;
        if (s.flare < 0) flare = -0.9f * smoothstep(0.7f, 1.0f, t);  // a bob turns its ends in
        path.push_back(start + Vec3{0, -drop * t, 0} + away * flare);
    }
    // Even steps along the path.
    std::vector<float> along{0};
    for (size_t i = 1; i < path.size(); ++i) along.push_back(along.back() + length(path[i] - path[i - 1]));
    std::vector<Vec3> out;
    size_t k = 0;
    for (int i = 0; i < points; ++i) {
        float goal = along.back() * i / (points - 1);
        while (k + 2 < path.size() && along[k + 1] < goal) ++k;
        float span = along[k + 1] - along[k];
        float t = span > 0 ? std::clamp((goal - along[k]) / span, 0.0f, 1.0f) : 0;
        out.push_back(path[k] + (path[k + 1] - path[k]) * t);
    }
    return out;
}

}  // namespace

const std::vector<HairModel>& hairModels() {
    static const std::vector<HairModel> models{{1, "BH1.tvm"}, {2, "BH2.tvm"}, {3, "BH3.tvm"}};
    return models;
}

zv::xfile::Document hairDocument(const FaceLayout& l, int model) {
    Style s = styleOf(model);
    constexpr int kColumns = 73, kRows = 22;
    std::vector<std::vector<Vec3>> columns;
    for (int c = 0; c < kColumns; ++c) {
        float phi = -kPi + 2 * kPi * c / (kColumns - 1);
        columns.push_back(strand(l, s, phi, kRows));
        if (s.curls > 0)
            for (int r = 1; r < kRows; ++r) {
                Vec3& p = columns.back()[r];
                Vec3 out = normalized(Vec3{p.x, (p.y - l.centre.y) * 0.3f, p.z - l.centre.z});
                float bump = std::sin(phi * 11 + r * 0.9f) * std::sin(r * 1.7f + phi * 3);
                p = p + out * (s.curls * bump * smoothstep(0, 4, float(r)));
            }
    }
    Group hair;
    hair.name = "Hair";
    GridSpec spec;
    spec.rows = kRows;
    spec.columns = kColumns;
    spec.at = [&](int r, int c) { return columns[c][r]; };
    // v stays off the picture's edges, so filtering never wraps the crown's opaque rows onto the tips.
    spec.uv = [&](int r, int c) { return std::array<float, 2>{c / float(kColumns - 1), 0.01f + 0.98f * r / (kRows - 1)}; };
    spec.outward = [&](Vec3 p) { return Vec3{p.x, (p.y - l.centre.y) * 0.5f, p.z - l.centre.z}; };
    spec.doubleSided = true;  // the inside shows where the hair hangs free
    addGrid(hair, spec);
    // Blended without depth writes, so the far side must be drawn first (the camera looks along +z).
    std::stable_sort(hair.triangles.begin(), hair.triangles.end(), [&](const Triangle& a, const Triangle& b) {
        auto depth = [&](const Triangle& t) { return hair.positions[t[0]].z + hair.positions[t[1]].z + hair.positions[t[2]].z; };
        return depth(a) > depth(b);
    });
    zv::xfile::Document doc;
    doc.root.name = "Scene";
    zv::xfile::Frame frame;
    frame.name = "Hair";
    // The hair's material is the view's (no light of its own), so its normals lean far towards the
    // light: otherwise the sides turn black and the hair reads as a dark helmet.
    frame.meshes.push_back(toMesh(hair, hair.positions, {0.25f, 18, 0.2f, 1, 2.0f}));
    doc.root.children.push_back(frame);
    return doc;
}

}  // namespace zv::head_art
