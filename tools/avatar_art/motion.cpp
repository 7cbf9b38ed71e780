/*
 * Builds a skeleton's animation from tables of frame ranges and writes it out as a keyed skeleton
 * document. poseAt starts from restPose, finds the stretch that holds the frame and lets its
 * function add turns through a Builder. Turns are plain sums of degrees per bone, so motions such
 * as crouch and idle can be stacked in one stretch. Envelopes such as bell and plateau bring a
 * motion back to nothing at its ends, where it meets the rest pose. skeletonDocument gathers key
 * times from the same tables, samples poseAt at each and writes one track per moving bone.
 */
#include "motion.h"

#include <cmath>
#include <functional>
#include <set>

namespace avatar_art {

namespace {

constexpr float kTau = 2 * kPi;

// Adds turns to a pose (degrees about x, y, z of the bone's own axes).
struct Builder {
    const Rig& rig;
    Pose pose;
    void turn(const std::string& bone, V3 degrees) {
        // The lookup creates an entry for a bone not yet turned, even when the turn added is zero,
        // and skeletonDocument gives a track to each bone that has an entry.
        V3& t = pose.turns[rig.index(bone)];
        t = t + degrees;
    }
    // The same turn on the avatar's left side and mirrored on its right (y and z turns flip).
    void both(const std::string& bone, V3 left) {
        turn("Left" + bone, left);
        turn("Right" + bone, {left.x, -left.y, -left.z});
    }
    // A turn on one side (+1 left, -1 right), mirrored for the right.
    void side(int s, const std::string& bone, V3 left) {
        turn((s > 0 ? "Left" : "Right") + bone, s > 0 ? left : V3{left.x, -left.y, -left.z});
    }
};

// 0 at both ends of a range, 1 in its middle, with soft shoulders.
float bell(float t) {
    // Squaring the sine makes the slope zero at both ends too, so a motion eases in and out: t
    // 0.25 gives 0.5, t 0.5 gives 1.
    float s = std::sin(kPi * clamp01(t));
    return s * s;
}
// Rises over the first `in` of the range, falls over the last `out`.
float plateau(float t, float in, float out) { return smoothstep(0, in, t) * (1 - smoothstep(1 - out, 1, t)); }

// Breathing, a slow sway of the weight from foot to foot, and a gently moving head; `cycles`
// sways over the range, so it ends where it began.
void idle(Builder& b, float t, float span, float phase) {
    // Subtracting the starting value makes the sway zero at t 0 and t 1 whatever the phase, so
    // idle can follow the rest pose or a held crouch without a jump.
    float sway = std::sin(kTau * t + phase) - std::sin(phase);
    // Rounded to whole breaths so the chest is back at rest at the end: a span of 320 gives 4
    // breaths, 155 gives 2, and short spans still get one.
    float breathe = std::sin(kTau * t * std::max(1.0f, std::round(span / 80)));
    b.turn("Spine1", {1.0f * breathe, 0, 0});
    b.turn("Chest", {0.8f * breathe, 0, 0});
    float shift = 1.1f * sway;
    b.pose.hipsShift = b.pose.hipsShift + V3{shift, 0, 0};
    float roll = 1.8f * sway;
    b.turn("Hips", {0, 0, roll});
    float keep = -roll - std::asin(shift / 85) * 180 / kPi;  // the feet stay where they stand
    b.turn("LeftUpLeg", {0, 0, keep});
    b.turn("RightUpLeg", {0, 0, keep});
    b.turn("Spine", {0, 0, -1.2f * sway});
    b.turn("Spine2", {0, 0, -0.8f * sway});
    b.turn("Neck", {0, 0, -0.6f * sway});
    float look = std::sin(kTau * t + phase + 1.0f) - std::sin(phase + 1.0f);
    float nod = std::sin(kTau * 2 * t);
    b.turn("Head", {1.8f * nod, 4.0f * look, 2.2f * sway});
    b.both("Arm", {1.4f * std::sin(kTau * t + phase + 0.5f) - 1.4f * std::sin(phase + 0.5f), 0, 0});
    b.both("ForeArm", {2.0f * nod, 0, 0});
}

// One hand talks: the arm comes forward, the elbow bends, the hand turns with the words.
void gesture(Builder& b, int s, float e, float t, float beats) {
    b.side(s, "Arm", {22 * e, 0, 4 * e});
    b.side(s, "ForeArm", {55 * e + 8 * e * std::sin(kTau * beats * t), 0, 0});
    // The hand runs one radian ahead of the elbow. Its sine is not zero at t 0, so the callers' e
    // must be zero there for the gesture to start at rest.
    b.side(s, "Hand", {0, 25 * e, 12 * e * std::sin(kTau * beats * t + 1)});
    for (const char* f : {"Index1", "Middle1", "Ring1", "Pinky1"}) b.side(s, f, {0, 0, 12 * e});
}

void talkHead(Builder& b, float e, float t, float nods, float turn) {
    b.turn("Head", {4 * e * std::sin(kTau * nods * t), turn * e, 3 * e * std::sin(kTau * t)});
    // The upper spine turns against the head by 0.4 of its angle: a head turn of -6 gives +2.4
    // here.
    b.turn("Spine2", {0, -turn * 0.4f * e, 0});
}

void walk(Builder& b, float t) {
    float swing = std::sin(kTau * t);
    b.both("UpLeg", {0, 0, 0});
    b.turn("LeftUpLeg", {22 * swing, 0, 0});
    b.turn("RightUpLeg", {-22 * swing, 0, 0});
    // A knee bends only while its own thigh swings back, since max drops the other half of the
    // cycle; the forward leg stays straight.
    b.turn("LeftLeg", {-30 * std::max(0.0f, -swing), 0, 0});
    b.turn("RightLeg", {-30 * std::max(0.0f, swing), 0, 0});
    b.turn("LeftArm", {-14 * swing, 0, 0});
    b.turn("RightArm", {14 * swing, 0, 0});
    // The absolute value dips the hips twice a cycle, lowest when the legs are furthest apart.
    b.pose.hipsShift = b.pose.hipsShift + V3{0, -1.2f * std::fabs(std::sin(kTau * t)), 0};
}

void crouch(Builder& b, float e) {
    b.pose.hipsShift = b.pose.hipsShift + V3{0, -26 * e, 3 * e};
    // Thigh, knee and foot turns cancel, 62 - 80 + 18 = 0, so the soles stay level at any depth e.
    // Change one and the others must follow.
    b.both("UpLeg", {62 * e, 0, 0});
    b.both("Leg", {-80 * e, 0, 0});
    b.both("Foot", {18 * e, 0, 0});
    b.turn("Spine", {-12 * e, 0, 0});
    b.both("Arm", {30 * e, 0, 0});
    b.both("ForeArm", {30 * e, 0, 0});
}

void dance(Builder& b, float frame, float e) {
    // Timed by the absolute frame, not by t, so the beat keeps its 48-frame period if the
    // stretch's ends move. The 12-frame key step gives four keys a beat cycle.
    float beat = std::sin(kTau * frame / 48);
    b.pose.hipsShift = b.pose.hipsShift + V3{2.2f * beat * e, -1.5f * std::fabs(beat) * e, 0};
    b.turn("Hips", {0, 0, 4 * beat * e});
    b.turn("Spine1", {0, 0, -3 * beat * e});
    b.turn("Head", {0, 0, -4 * beat * e});
    float up = std::sin(kTau * frame / 192);
    // The arms take turns over 192 frames: the left lifts while up is positive, the right while it
    // is negative.
    b.turn("LeftArm", {25 * e, 0, 45 * e * std::max(0.0f, up)});
    b.turn("RightArm", {25 * e, 0, -45 * e * std::max(0.0f, -up)});
    b.both("ForeArm", {50 * e, 0, 0});
    float twist = 0;
    for (auto [a, z] : {std::pair{2329.0f, 2399.0f}, std::pair{2903.0f, 2959.0f}})
        if (frame >= a && frame <= z) twist = bell((frame - a) / (z - a));
    b.turn("Spine", {0, 20 * twist * std::sin(kTau * frame / 24), 0});
    b.both("Leg", {-12 * twist, 0, 0});
}

// What the animation holds in each stretch of frames: the rest pose plus a motion.
struct Stretch {
    // Both ends are inclusive, and last must be greater than first because poseAt divides by their
    // difference to get t.
    float first, last;
    std::function<void(Builder&, float t, float frame)> add;
    // Must be above zero, or the loop that collects key times would not end.
    float step;  // frames between keys
};

std::vector<Stretch> girlStretches() {
    return {
        {0, 150, [](Builder& b, float t, float) { float e = bell(t); gesture(b, -1, e, t, 3); talkHead(b, e, t, 3, -6); }, 5},
        {150, 225, [](Builder& b, float t, float) {
             float e = bell(t);
             b.both("Shoulder", {0, 0, 8 * e});
             b.both("Arm", {10 * e, 0, 10 * e});
             b.both("ForeArm", {40 * e, 0, 0});
             b.both("Hand", {0, 30 * e, 0});
             b.turn("Head", {0, 0, 7 * e});
         }, 3},
        {250, 400, [](Builder& b, float t, float) { float e = bell(t); gesture(b, 1, e, t, 3); talkHead(b, e, t, 2, 6);
             b.turn("Head", {0, 5 * e * std::sin(kTau * 2 * t), 0}); }, 4},
        {400, 700, [](Builder& b, float t, float) {
             // Full strength between t 0.2 and 0.8. The two hands' weights below always add up to
             // 1.2 e, one peaking at 1.0 while the other falls to 0.2.
             float e = plateau(t, 0.2f, 0.2f);
             gesture(b, 1, e * (0.6f + 0.4f * std::sin(kTau * 2 * t)), t, 5);
             gesture(b, -1, e * (0.6f - 0.4f * std::sin(kTau * 2 * t)), t, 4);
             talkHead(b, e, t, 5, 0);
         }, 5},
        {700, 1020, [](Builder& b, float t, float) { idle(b, t, 320, 0); }, 8},
        {1032, 1072, [](Builder& b, float t, float) { walk(b, t); }, 4},
        {1081, 1141, [](Builder& b, float t, float) { b.turn("Hips", {0, 35 * bell(t), 0}); }, 6},
        {1155, 1228, [](Builder& b, float t, float) { b.turn("Hips", {0, -35 * bell(t), 0}); }, 6},
        {1256, 1368, [](Builder& b, float t, float) { crouch(b, smoothstep(0, 1, t)); }, 8},
        {1369, 1534, [](Builder& b, float t, float) { crouch(b, 1); idle(b, t, 165, 0.5f); }, 8},
        {1535, 1556, [](Builder& b, float t, float) { crouch(b, 1 - smoothstep(0, 1, t)); }, 7},
        {1557, 1590, [](Builder& b, float t, float) { crouch(b, 0.7f * smoothstep(0, 1, t)); }, 6},
        {1591, 1724, [](Builder& b, float t, float) { crouch(b, 0.7f * (1 - smoothstep(0.85f, 1, t))); }, 8},
        {1725, 1804, [](Builder& b, float t, float) {
             float e = bell(t);
             b.both("Arm", {150 * e, 0, 20 * std::sin(kTau * t)});
             b.both("ForeArm", {20 * e, 0, 0});
             b.turn("Spine", {-15 * e, 0, 0});
         }, 4},
        {1848, 3656, [](Builder& b, float t, float frame) { dance(b, frame, plateau(t, 0.02f, 0.02f)); }, 12},
        {3656, 3810, [](Builder& b, float t, float) { idle(b, t, 155, 1.5f); }, 6},
        {3820, 3975, [](Builder& b, float t, float) { idle(b, t, 155, 3.0f); }, 6},
        {3983, 4012, [](Builder&, float, float) {}, 10},
        {4013, 4073, [](Builder& b, float t, float) {
             float e = plateau(t, 0.3f, 0.3f);
             b.turn("RightArm", {45 * e, 0, 0});
             b.turn("RightForeArm", {45 * e, 0, 0});
             b.turn("RightHand", {0, -80 * e, 0});
             b.turn("Head", {10 * e, -8 * e, 0});
         }, 6},
    };
}

std::vector<Stretch> boyStretches() {
    return {
        {31, 165, [](Builder& b, float t, float) { crouch(b, bell(t)); }, 6},
        {355, 705, [](Builder& b, float t, float) { idle(b, t, 350, 0.7f); }, 8},
        {700, 800, [](Builder& b, float t, float) { crouch(b, 0.8f * bell(t)); }, 6},
        {825, 1200, [](Builder& b, float t, float) {
             float e = plateau(t, 0.12f, 0.12f);
             gesture(b, -1, e * (0.7f + 0.3f * std::sin(kTau * 3 * t)), t, 6);
             // The left hand joins in twice, its weight rising from 0 to half of e and back each
             // time.
             gesture(b, 1, e * 0.5f * (1 - std::cos(kTau * 2 * t)) * 0.5f, t, 4);
             talkHead(b, e, t, 6, -5);
         }, 5},
    };
}

// Each table is built once, on the first call, and lives until the program ends, so the returned
// reference stays valid.
const std::vector<Stretch>& stretchesOf(const Rig& rig) {
    static const std::vector<Stretch> girl = girlStretches();
    static const std::vector<Stretch> boy = boyStretches();
    return rig.avatar() == Avatar::Girl ? girl : boy;
}

// The girl's last stretch ends at 4073, so her animation closes on a few frames of the rest pose.
float lastFrame(const Rig& rig) { return rig.avatar() == Avatar::Girl ? 4080 : 1200; }

}  // namespace

Pose restPose(const Rig& rig) {
    Builder b{rig, {}};
    b.both("Arm", {4, 0, -10});
    b.both("ForeArm", {12, 0, 0});
    b.both("Hand", {0, 0, 0});
    for (const char* f : {"Index", "Middle", "Ring", "Pinky"}) {
        b.both(std::string(f) + "1", {0, 0, -14});
        b.both(std::string(f) + "2", {0, 0, -18});
    }
    b.both("Thumb2", {0, 0, -8});
    return b.pose;
}

Pose poseAt(const Rig& rig, float frame) {
    Builder b{rig, restPose(rig)};
    for (const Stretch& s : stretchesOf(rig))
        if (frame >= s.first && frame <= s.last) {
            // The first match in the table wins. Frame 700 of the girl belongs to the talk ending
            // there, not to the idle starting there; both add nothing at that frame, so the order
            // does not show.
            s.add(b, (frame - s.first) / (s.last - s.first), frame);
            break;
        }
    return b.pose;
}

// Negating x, y and z gives the inverse of a unit quaternion: a quarter turn about x, (0.707,
// 0.707, 0, 0) with w first, is written (0.707, -0.707, 0, 0).
std::array<float, 4> keyRotation(Quat q) { return {q.w, -q.x, -q.y, -q.z}; }

zv::xfile::Document skeletonDocument(const Rig& rig) {
    zv::xfile::Document doc;
    doc.root = rig.frames();
    doc.ticksPerSecond = 4800;
    // A tiny triangle at every bone, weighted to it: the skeleton actor has every bone.
    zv::xfile::Mesh mesh;
    mesh.name = "Bones";
    const auto& bones = rig.bones();
    for (size_t i = 0; i < bones.size(); ++i) {
        V3 p = bones[i].position;
        // Taken before this bone's three vertices are added, so base to base + 2 are its own.
        uint32_t base = static_cast<uint32_t>(mesh.positions.size());
        for (V3 d : {V3{0, 0, 0}, V3{0.05f, 0, 0}, V3{0, 0.05f, 0}}) {
            mesh.positions.push_back({p.x + d.x, p.y + d.y, p.z + d.z});
            mesh.normals.push_back({0, 0, -1});
            mesh.uvs.push_back({0, 0});
        }
        // The order 0, 2, 1 makes the cross product of the edges point along -z, like the normals.
        mesh.triangles.push_back({base, base + 2, base + 1});
        zv::xfile::SkinWeights w;
        w.bone = bones[i].name;
        w.vertices = {base, base + 1, base + 2};
        w.weights = {1, 1, 1};
        w.offset = rig.offset(static_cast<int>(i));
        mesh.skin.push_back(w);
    }
    mesh.materials.push_back({});
    zv::xfile::Frame holder;
    holder.name = "Model";
    holder.meshes.push_back(mesh);
    doc.root.children.push_back(holder);

    // Key times: every stretch at its own step, both its ends, and the animation's two ends.
    std::set<uint32_t> times{0, static_cast<uint32_t>(lastFrame(rig))};
    for (const Stretch& s : stretchesOf(rig)) {
        // The end is added separately because a step need not divide the range: from 250 by 4 the
        // loop stops at 398, and 400 comes from the insert below.
        for (float f = s.first; f < s.last; f += s.step) times.insert(static_cast<uint32_t>(std::lround(f)));
        times.insert(static_cast<uint32_t>(s.first));
        times.insert(static_cast<uint32_t>(s.last));
        // The rest pose just outside a stretch, so the stretches do not bleed into the gaps.
        if (s.first >= 1) times.insert(static_cast<uint32_t>(s.first) - 1);
        // Only times are collected here. If a neighbouring stretch holds this frame, poseAt
        // returns that stretch's pose and not the rest pose.
        times.insert(static_cast<uint32_t>(s.last) + 1);
    }
    std::vector<Pose> poses;
    for (uint32_t t : times) poses.push_back(poseAt(rig, static_cast<float>(t)));
    // Bone 0 is in from the start because it carries hipsShift, which needs a track even without a
    // turn.
    std::set<int> moving{0};
    for (const Pose& p : poses)
        for (const auto& [bone, turn] : p.turns) moving.insert(bone);
    zv::xfile::AnimationSet set;
    set.name = "Motion";
    for (int bone : moving) {
        zv::xfile::FrameAnimation track;
        track.frame = bones[bone].name;
        // Key positions are relative to the parent bone; a bone without a parent keeps its own
        // position.
        V3 local = bones[bone].position - (bones[bone].parent >= 0 ? bones[bones[bone].parent].position : V3{});
        size_t k = 0;
        for (uint32_t t : times) {
            // The set iterates in ascending order and poses was filled in that order, so k pairs
            // each pose with its time.
            const Pose& p = poses[k++];
            auto it = p.turns.find(bone);
            zv::xfile::Key key;
            key.time = t;
            key.rotation = keyRotation(it != p.turns.end() ? euler(it->second) : Quat{});
            // Only bone 0 shifts. The others keep a fixed offset from their parent, so bone
            // lengths do not change.
            V3 at = bone == 0 ? local + p.hipsShift : local;
            key.position = {at.x, at.y, at.z};
            track.keys.push_back(key);
        }
        set.frames.push_back(track);
    }
    doc.animations.push_back(set);
    return doc;
}

}  // namespace avatar_art
