// The avatars' skeleton: one bone list for both (names, parents, pre-order = bone index), bind
// positions per avatar, and the .X frames and skin offsets made from them. In the bind pose every
// bone keeps the identity rotation, so a bone's offset matrix is a translation.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "geometry.h"
#include "3d/xfile/xfile_writer.h"

namespace avatar_art {

enum class Avatar { Girl, Boy };

// Bone indices the program relies on: the face follow turns bone 37, the look-at dummy starts
// above bone 64.
inline constexpr int kNeckBone = 37;
inline constexpr int kHeadTopBone = 64;

struct Bone {
    std::string name;
    int parent = -1;
    V3 position;  // bind pose, model space
    V3 tip;       // where the bone's segment ends, for skin weights
};

class Rig {
public:
    explicit Rig(Avatar avatar);
    Avatar avatar() const { return avatar_; }
    const std::vector<Bone>& bones() const { return bones_; }
    int index(const std::string& name) const;  // throws on an unknown name: a generator bug
    const Bone& bone(const std::string& name) const { return bones_[index(name)]; }
    V3 position(const std::string& name) const { return bone(name).position; }
    // The frame tree of the bind pose (a "Scene" root holding "Hips"), meshes not yet placed.
    zv::xfile::Frame frames() const;
    // Offset matrix of a bone: model space into the bone's bind space.
    zv::xfile::Matrix offset(int bone) const;

private:
    void add(const std::string& name, const std::string& parent, V3 position);
    Avatar avatar_;
    std::vector<Bone> bones_;
    std::map<std::string, int> byName_;
};

// A pose: local turns (degrees, see euler()) per bone, and a move of the hips.
struct Pose {
    std::map<int, V3> turns;
    V3 hipsShift;
};

// World (model-space) positions of every bone in a pose.
std::vector<V3> posedPositions(const Rig& rig, const Pose& pose);

}  // namespace avatar_art
