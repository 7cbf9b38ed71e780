// Writes models as text .X files: frames (bones) with their transforms, meshes with normals,
// texture coordinates, materials and skin weights, and key-framed animations. Coordinates are
// the program's world (left-handed, y up), as the format stores them. Numbers are written with a
// decimal point always, since some readers take "1,0" for 1.0.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zv::xfile {

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

// Row-major with the translation in the last row, as the format stores it.
using Matrix = std::array<float, 16>;
Matrix identity();
Matrix translation(float x, float y, float z);

struct Material {
    float red = 1, green = 1, blue = 1, alpha = 1;
    float power = 0;
    Vec3 specular;
    Vec3 emissive;
    std::string texture;  // a file name beside the model, or empty
};

struct SkinWeights {
    std::string bone;
    std::vector<uint32_t> vertices;
    std::vector<float> weights;
    Matrix offset = identity();  // model space to the bone's space in the bind pose
};

struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // one a position
    std::vector<std::array<float, 2>> uvs;  // one a position, or none
    std::vector<std::array<uint32_t, 3>> triangles;
    std::vector<Material> materials;  // at least one is written
    std::vector<uint32_t> triangleMaterials;  // one a triangle, or none (all the first material)
    std::vector<SkinWeights> skin;
};

struct Frame {
    std::string name;
    Matrix transform = identity();
    std::vector<Frame> children;
    std::vector<Mesh> meshes;
};

struct Key {
    uint32_t time = 0;
    std::array<float, 4> rotation{1, 0, 0, 0};  // w, x, y, z
    Vec3 scale{1, 1, 1};
    Vec3 position;
};

struct FrameAnimation {
    std::string frame;
    std::vector<Key> keys;
};

struct AnimationSet {
    std::string name;
    std::vector<FrameAnimation> frames;
};

struct Document {
    Frame root;
    uint32_t ticksPerSecond = 4800;
    std::vector<AnimationSet> animations;
};

std::string writeXFile(const Document& document);
// Whole-file and crash-safe; false when it cannot be written.
bool saveXFile(const std::string& path, const Document& document);

}  // namespace zv::xfile
