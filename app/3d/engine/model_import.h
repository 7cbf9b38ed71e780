// Models read with assimp into plain data the renderer is built from: groups (one a material) with
// their vertices, materials, a skeleton and animations whose keys are deltas from the bind pose.
// Coordinates are the renderer's (right-handed): the .X reader mirrors z on its own.
//
// The import never merges vertices itself: morph targets come as separate files with the base's
// vertex layout, so the base's merge map (built after reading) is applied to every target too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "3d/engine/coordinates.h"
#include "3d/engine/engine3d.h"

namespace zv::three_d {

// A skeleton holds at most this many bones; a model with more is not loaded.
inline constexpr int kMaxBones = 256;

struct BoneWeight {
    int bone = 0;
    float weight = 0;
};

struct ImportedVertex {
    Vec3 position;
    Vec3 normal;
    float u = 0;
    float v = 0;
    std::vector<BoneWeight> weights;
};

struct ImportedGroup {
    int material = 0;
    std::vector<ImportedVertex> vertices;  // merged
    std::vector<uint32_t> indices;         // triangles, into vertices
    // For each merged vertex, the vertex of the file it came from.
    std::vector<uint32_t> fileVertex;
    uint32_t fileVertexCount = 0;
};

struct ImportedMaterial {
    Rgba ambient{0.2f, 0.2f, 0.2f, 1};
    Rgba diffuse{1, 1, 1, 1};
    Rgba specular{0, 0, 0, 1};
    Rgba emissive{0, 0, 0, 1};
    float power = 0;
    std::string texture;  // as the file names it
};

// A bone's transform relative to its parent bone.
struct Transform {
    Vec3 position;
    Quaternion rotation;
    Vec3 scale{1, 1, 1};
};

struct ImportedBone {
    std::string name;
    int parent = -1;  // -1: a root
    Transform bind;
};

// A key of one bone at a time in ticks: the change from the bind pose (position added, rotation
// applied after the bind rotation, scale multiplied).
struct BoneKey {
    double time = 0;
    Transform delta;
};

struct BoneTrack {
    int bone = 0;
    std::vector<BoneKey> keys;
};

struct ImportedAnimation {
    std::string name;
    double ticksPerSecond = 25;
    double lengthTicks = 0;
    std::vector<BoneTrack> tracks;
};

struct ImportedModel {
    std::vector<ImportedGroup> groups;
    std::vector<ImportedMaterial> materials;
    std::vector<ImportedBone> bones;  // in pre-order: the order gives the bone index
    std::vector<ImportedAnimation> animations;
    Box bounds;  // of the bind pose
    // What was left out while reading (an animation that moves no bone), one sentence each.
    std::vector<std::string> notes;
    int boneIndex(const std::string& name) const;
};

// Reads a model file. On failure: nothing, and `error` says why in a sentence.
std::optional<ImportedModel> importModel(const std::string& path, std::string& error);

// The picture file a material of the model at `modelFile` names: the bare name found beside the
// model (any letter case), as the renderer loads it; "" when the material names none.
std::string modelPictureFile(const std::string& modelFile, std::string named);

// The same file vertex positions (before merging) of every group, for morph targets.
struct FilePositions {
    std::vector<std::vector<Vec3>> groups;
};
std::optional<FilePositions> importPositions(const std::string& path, std::string& error);

// Offsets target - reference per merged vertex of the base, group by group. Nothing (with
// `error`) when the target's layout (groups, vertex counts) differs from the base's.
std::optional<std::vector<std::vector<Vec3>>> morphOffsets(const ImportedModel& base, const FilePositions& reference,
                                                            const FilePositions& target, std::string& error);

// A bone's transform in model space in the bind pose.
Transform boneModelTransform(const ImportedModel& model, int bone);
Transform combine(const Transform& parent, const Transform& child);

}  // namespace zv::three_d
