// A landscape's ground as plain numbers: the grey levels of a height-map picture resampled to a
// square grid of 2^n + 1 samples a side (the size the terrain renderer takes), and where such a
// grid lies in the world. Both back-ends answer heights and boxes from here, so they agree.
#pragma once

#include <QImage>
#include <vector>

#include "3d/engine/engine3d.h"

namespace zv::three_d {

// One chunk of a landscape at scale 1, in world units.
inline constexpr float kLandscapeChunkUnits = 256;

// The smallest 2^n + 1 that holds `side` samples, kept within 17 and `largest` (a 2^n + 1 too).
int terrainSamplesFor(int side, int largest = 513);

class HeightField {
public:
    HeightField() = default;
    // Grey levels (0..255) of the picture, bilinearly resampled; empty for an empty picture.
    static HeightField fromPicture(const QImage& picture, int largest = 513);
    static HeightField fromGreys(int samples, std::vector<float> greys);

    bool empty() const { return samples_ == 0; }
    int samples() const { return samples_; }
    // Row by row; row 0 and column 0 at the landscape's least z and x.
    const std::vector<float>& greys() const { return greys_; }
    float grey(int column, int row) const { return greys_[static_cast<size_t>(row) * samples_ + column]; }
    // Bilinear between samples; u and v from 0 (least x, z) to 1, clamped.
    float greyAt(float u, float v) const;
    float lowest() const { return lowest_; }
    float highest() const { return highest_; }

private:
    int samples_ = 0;
    std::vector<float> greys_;
    float lowest_ = 0;
    float highest_ = 0;
};

// Where a landscape lies: its corner of least x and z, its scale, its chunks a side.
struct LandscapePlacement {
    Vec3 corner;
    Vec3 scale{1, 1, 1};
    int chunks = 0;
    float width() const { return kLandscapeChunkUnits * static_cast<float>(chunks) * scale.x; }
    float depth() const { return kLandscapeChunkUnits * static_cast<float>(chunks) * scale.z; }
};

// The ground's height at (x, z); outside, that of the nearest edge; 0 without ground.
float groundHeight(const HeightField& field, const LandscapePlacement& place, float x, float z);
Box landscapeBox(const HeightField& field, const LandscapePlacement& place);

}  // namespace zv::three_d
