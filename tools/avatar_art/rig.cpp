/*
 * Builds the bind skeleton of either avatar, exports it as .X frames and offset matrices, and
 * works out where its bones stand in a pose. The constructor feeds add() one bone at a time,
 * parents first, and the order of that list carries meaning: it fixes the bone indices, and it
 * lets frames() and posedPositions() each get by with one pass over the list. The segment tips are
 * set in a second loop, once the list is complete, because a tip may lie at a bone added later.
 */
#include "rig.h"

#include <functional>
#include <stdexcept>

namespace avatar_art {

namespace {

// Bind positions are drawn for the girl (about 160 tall, soles at 0); the boy is the same frame,
// broader and taller, standing 7 lower (the room raises his skeleton by 7 above the land).
V3 shaped(Avatar avatar, V3 p) {
    if (avatar == Avatar::Girl) return p;
    // The 7 comes off after the stretch: a sole at y = 0 lands at -7, and the head joint at 139.5
    // becomes 139.5 * 1.075 - 7, about 142.96. Scaling x about 0 keeps mirrored bones mirrored.
    return {p.x * 1.12f, p.y * 1.075f - 7.0f, p.z * 1.05f};
}

}  // namespace

void Rig::add(const std::string& name, const std::string& parent, V3 position) {
    Bone b;
    b.name = name;
    // index() throws for a parent not yet added, so a parent's index is lower than its child's;
    // frames() and posedPositions() depend on that.
    b.parent = parent.empty() ? -1 : index(parent);
    b.position = shaped(avatar_, position);
    b.tip = b.position;
    // The size before the push is the new bone's index, so this must run ahead of push_back.
    byName_[name] = static_cast<int>(bones_.size());
    bones_.push_back(b);
}

int Rig::index(const std::string& name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) throw std::logic_error("no bone " + name);
    return it->second;
}

// The order of the add() calls is part of the contract. Trunk bones take 0 to 4, the arms 15 each
// up to 34 and the breasts 35 and 36, so Neck gets 37 (kNeckBone), and HeadTop later gets 64
// (kHeadTopBone). A bone inserted before HeadTop would leave at least one constant pointing at the
// wrong bone.
Rig::Rig(Avatar avatar) : avatar_(avatar) {
    const float s = std::sin(radians(20)), c = std::cos(radians(20));
    add("Hips", "", {0, 88, 0});
    add("Spine", "Hips", {0, 95, 0.5f});
    add("Spine1", "Spine", {0, 103, 0.5f});
    add("Spine2", "Spine1", {0, 111, 0});
    add("Chest", "Spine2", {0, 119, 0});
    for (int side = 0; side < 2; ++side) {
        const std::string n = side == 0 ? "Left" : "Right";
        auto m = [side](V3 p) { return side == 0 ? p : mirrorX(p); };
        // A unit vector, so its multipliers are true lengths: the elbow is 26 from the shoulder,
        // at about (24.9, 103.6, 0.5) on the left before shaped() runs.
        V3 down{s, -c, 0};  // the arm hangs 20 degrees out from the body
        V3 shoulder{16, 128, 0.5f};
        V3 elbow = shoulder + down * 26;
        V3 wrist = elbow + down * 23;
        add(n + "Shoulder", "Chest", m({3.5f, 129, -0.5f}));
        add(n + "Arm", n + "Shoulder", m(shoulder));
        add(n + "ForeArm", n + "Arm", m(elbow));
        add(n + "Hand", n + "ForeArm", m(wrist));
        // The palm faces the body, the thumb points forward (-z).
        V3 thumb1 = wrist + down * 1.5f + V3{-0.9f, 0, -1.8f};
        V3 thumb2 = thumb1 + down * 2.4f + V3{0, 0, -1.4f};
        V3 thumb3 = thumb2 + down * 2.0f + V3{0, 0, -0.8f};
        add(n + "Thumb1", n + "Hand", m(thumb1));
        add(n + "Thumb2", n + "Thumb1", m(thumb2));
        add(n + "Thumb3", n + "Thumb2", m(thumb3));
        const char* fingers[] = {"Index", "Middle", "Ring", "Pinky"};
        const float across[] = {-1.9f, -0.6f, 0.7f, 1.9f};
        const float reach[] = {7.8f, 8.1f, 7.8f, 7.3f};
        for (int f = 0; f < 4; ++f) {
            // The offset across the palm runs along z, so the index finger (-1.9) lies on the
            // thumb's side, toward the front.
            V3 knuckle = wrist + down * reach[f] + V3{0, 0, across[f]};
            add(n + fingers[f] + "1", n + "Hand", m(knuckle));
            add(n + fingers[f] + "2", n + fingers[f] + "1", m(knuckle + down * 3.0f));
        }
    }
    add("LeftBreast", "Chest", {6.5f, 117, -7});
    add("RightBreast", "Chest", {-6.5f, 117, -7});
    add("Neck", "Chest", {0, 132, 0.5f});
    add("Head", "Neck", {0, 139.5f, 0});
    add("Jaw", "Head", {0, 143.5f, 1});
    add("Tongue", "Jaw", {0, 141, -4});
    add("LeftEye", "Head", {3.3f, 149.5f, -6.6f});
    add("RightEye", "Head", {-3.3f, 149.5f, -6.6f});
    // The lids share the eyes' positions, so a lid turns about the eye's own centre.
    add("LeftEyelid", "Head", {3.3f, 149.5f, -6.6f});
    add("RightEyelid", "Head", {-3.3f, 149.5f, -6.6f});
    add("LeftBrow", "Head", {3.6f, 153.2f, -8.3f});
    add("RightBrow", "Head", {-3.6f, 153.2f, -8.3f});
    add("LeftCheek", "Head", {5, 145, -7.2f});
    add("RightCheek", "Head", {-5, 145, -7.2f});
    add("Nose", "Head", {0, 147, -9.4f});
    add("LeftEar", "Head", {8.8f, 148.5f, 0.5f});
    add("RightEar", "Head", {-8.8f, 148.5f, 0.5f});
    add("HairBack1", "Head", {0, 154, 7});
    add("HairBack2", "HairBack1", {0, 143, 9});
    add("HairBack3", "HairBack2", {0, 130, 9.5f});
    add("HairBack4", "HairBack3", {0, 117, 9});
    add("HairLeft1", "Head", {8, 151, 2});
    add("HairLeft2", "HairLeft1", {9.5f, 140, 3});
    add("HairLeft3", "HairLeft2", {10, 128, 3.5f});
    add("HairRight1", "Head", {-8, 151, 2});
    add("HairRight2", "HairRight1", {-9.5f, 140, 3});
    add("HairRight3", "HairRight2", {-10, 128, 3.5f});
    add("HairFront1", "Head", {0, 158, -7});
    add("HairFront2", "HairFront1", {0, 154, -10});
    add("HeadTop", "Head", {0, 160.5f, 0});
    for (int side = 0; side < 2; ++side) {
        const std::string n = side == 0 ? "Left" : "Right";
        auto m = [side](V3 p) { return side == 0 ? p : mirrorX(p); };
        add(n + "UpLeg", "Hips", m({8.5f, 85, 0}));
        add(n + "Leg", n + "UpLeg", m({8.8f, 47, -0.5f}));
        add(n + "Foot", n + "Leg", m({9, 8, 1.5f}));
        add(n + "ToeBase", n + "Foot", m({9.2f, 2, -7}));
    }
    // Segment ends for the skin weights: the next bone of each chain, or a short step on.
    std::map<std::string, std::string> next = {{"Hips", "Spine"},     {"Spine", "Spine1"}, {"Spine1", "Spine2"},
                                               {"Spine2", "Chest"},   {"Chest", "Neck"},   {"Neck", "Head"},
                                               {"Head", "HeadTop"},   {"Jaw", "Tongue"}};
    for (const char* n : {"Left", "Right"}) {
        std::string side = n;
        next[side + "Shoulder"] = side + "Arm";
        next[side + "Arm"] = side + "ForeArm";
        next[side + "ForeArm"] = side + "Hand";
        next[side + "Hand"] = side + "Middle1";
        next[side + "Thumb1"] = side + "Thumb2";
        next[side + "Thumb2"] = side + "Thumb3";
        // The second finger joints get no entry here, so their tips come from the short step
        // below.
        for (const char* f : {"Index", "Middle", "Ring", "Pinky"}) next[side + f + "1"] = side + f + "2";
        next[side + "UpLeg"] = side + "Leg";
        next[side + "Leg"] = side + "Foot";
        next[side + "Foot"] = side + "ToeBase";
    }
    for (Bone& b : bones_) {
        auto it = next.find(b.name);
        if (it != next.end()) {
            b.tip = bones_[index(it->second)].position;
        } else if (b.parent >= 0) {
            // Carries on in the direction from the parent: the girl's HeadTop at y = 160.5, above
            // Head at 139.5, gets its tip at y = 163.
            V3 along = b.position - bones_[b.parent].position;
            b.tip = b.position + normalized(along) * 2.5f;
        }
    }
    bone("LeftToeBase");  // the tips of the toes lie forward
    // Replaces the short step, which would have run on down the slope from the ankle; this one is
    // nearly level. It is added to the shaped position, so its length is the same for both
    // avatars.
    bones_[index("LeftToeBase")].tip = bones_[index("LeftToeBase")].position + V3{0, -0.5f, -4.5f};
    bones_[index("RightToeBase")].tip = bones_[index("RightToeBase")].position + V3{0, -0.5f, -4.5f};
}

zv::xfile::Frame Rig::frames() const {
    std::vector<zv::xfile::Frame> made(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        made[i].name = bones_[i].name;
        // With no bind rotations, the difference of two model-space positions is already the local
        // offset; the root is measured from the origin.
        V3 local = bones_[i].position - (bones_[i].parent >= 0 ? bones_[bones_[i].parent].position : V3{});
        made[i].transform = zv::xfile::translation(local.x, local.y, local.z);
    }
    // Children are attached from the last bone back, so each subtree is complete when it moves.
    for (size_t i = bones_.size(); i-- > 1;) {
        int parent = bones_[i].parent;
        // The child is copied by value, so anything attached to it later would be lost. Inserting
        // at the front undoes the backward walk: Hips ends with Spine, LeftUpLeg, RightUpLeg, in
        // index order.
        made[parent].children.insert(made[parent].children.begin(), made[i]);
    }
    zv::xfile::Frame scene;
    scene.name = "Scene";
    scene.children.push_back(made[0]);
    return scene;
}

zv::xfile::Matrix Rig::offset(int bone) const {
    V3 p = bones_[bone].position;
    return zv::xfile::translation(-p.x, -p.y, -p.z);
}

std::vector<V3> posedPositions(const Rig& rig, const Pose& pose) {
    const auto& bones = rig.bones();
    std::vector<V3> world(bones.size());
    std::vector<Quat> turn(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        auto it = pose.turns.find(static_cast<int>(i));
        Quat local = it != pose.turns.end() ? euler(it->second) : Quat{};
        if (bones[i].parent < 0) {
            // The shift enters at the root alone; the others inherit it through their parent's
            // world position.
            world[i] = bones[i].position + pose.hipsShift;
            turn[i] = local;
        } else {
            int p = bones[i].parent;
            // The parent's accumulated turn swings the bone, not the bone's own: turning Neck
            // leaves Neck in place and moves Head and what hangs from it.
            world[i] = world[p] + rotate(turn[p], bones[i].position - bones[p].position);
            // Parent on the left: the local turn is applied first, within the parent's turned
            // frame.
            turn[i] = turn[p] * local;
        }
    }
    return world;
}

}  // namespace avatar_art
