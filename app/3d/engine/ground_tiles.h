// How the OGRE back-end cuts a landscape's grid into square tiles, each drawn at a coarser step
// the farther it lies, with a skirt hanging from its edges so a tile beside a coarser one shows no
// gap. Plain numbers, so they can be checked without a renderer.
#pragma once

#include <cstdint>
#include <vector>

#include "3d/engine/height_field.h"

namespace zv::three_d {

// Quads a tile side at most; a smaller grid is one tile.
inline constexpr int kGroundTileQuads = 32;

struct GroundTileSpan {
    int column = 0;  // of the tile's first sample
    int row = 0;
    int quads = 0;  // a side
};

// The tiles of a grid of `samples` a side (2^n + 1), row by row.
std::vector<GroundTileSpan> groundTiles(int samples, int tileQuads = kGroundTileQuads);

// A tile's vertices: its (quads + 1)^2 grid samples row by row, then one skirt vertex under each
// edge sample, edge by edge (first row, last row, first column, last column).
int groundTileVertexCount(int quads);
int groundGridVertex(int quads, int column, int row);
int groundSkirtVertex(int quads, int edge, int along);

// Triangles of a tile drawn every `step` samples (a power of 2 up to quads), its skirt included.
// Grid triangles turn counter-clockwise seen from above in the renderer's frame (z negated).
std::vector<uint32_t> groundTileIndices(int quads, int step);

// How far, in grey levels, the tile's surface drawn every 1, 2, 4 ... quads samples strays at most
// from the samples it skips; never less for a coarser step than for a finer one.
std::vector<float> groundStepErrors(const HeightField& field, const GroundTileSpan& tile);

// The step a tile is drawn at: the coarsest whose stray (`errors` in world units, one a step as
// above) shows within `pixelError` pixels at `distance`, given the pixels one world unit covers at
// distance 1. Never coarser than the last step given, never finer than 1.
int groundTileStep(float distance, const std::vector<float>& errors, float pixelsPerUnit, float pixelError = 4);

// The ground's normal at a sample in the program's world (y up), from its neighbours' heights.
Vec3 groundNormal(const HeightField& field, const LandscapePlacement& place, int column, int row);

}  // namespace zv::three_d
