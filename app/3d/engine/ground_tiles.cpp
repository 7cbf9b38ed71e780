/*
 * Cuts a square height grid into tiles and works out which triangles of a tile to draw and how
 * coarse they may be. groundStepErrors measures how far each step strays on a span from
 * groundTiles; groundTileStep takes these errors, scaled to world units, and a distance, and gives
 * the step for groundTileIndices. A tile's vertices stay the same at each step and only the
 * indices change, so whoever fills the vertices must follow the numbering of groundGridVertex and
 * groundSkirtVertex.
 */
#include "3d/engine/ground_tiles.h"

#include <algorithm>
#include <cmath>

namespace zv::three_d {

std::vector<GroundTileSpan> groundTiles(int samples, int tileQuads) {
    std::vector<GroundTileSpan> tiles;
    if (samples < 2 || tileQuads < 1) return tiles;
    const int quads = std::min(tileQuads, samples - 1);
    // Neighbouring tiles share their border samples, so the loops advance by quads, not quads + 1:
    // 65 samples with 32 quads start at 0 and 32 and give four tiles.
    for (int row = 0; row + 1 < samples; row += quads)
        for (int column = 0; column + 1 < samples; column += quads)
            tiles.push_back({column, row, std::min(quads, samples - 1 - column)});
    return tiles;
}

int groundTileVertexCount(int quads) { return (quads + 1) * (quads + 1) + 4 * (quads + 1); }

int groundGridVertex(int quads, int column, int row) { return row * (quads + 1) + column; }

int groundSkirtVertex(int quads, int edge, int along) { return (quads + 1) * (quads + 1) + edge * (quads + 1) + along; }

namespace {

// The grid sample an edge's `along`-th sample is: first row, last row, first column, last column.
int edgeSample(int quads, int edge, int along) {
    switch (edge) {
        case 0: return groundGridVertex(quads, along, 0);
        case 1: return groundGridVertex(quads, along, quads);
        case 2: return groundGridVertex(quads, 0, along);
        default: return groundGridVertex(quads, quads, along);
    }
}

}  // namespace

std::vector<uint32_t> groundTileIndices(int quads, int step) {
    std::vector<uint32_t> out;
    if (quads < 1 || step < 1) return out;
    // The step must divide quads, or column + step would run past the tile's last sample. A step
    // above quads becomes quads, which draws the grid part as two triangles.
    step = std::min(step, quads);
    auto add = [&out](int a, int b, int c) {
        out.push_back(static_cast<uint32_t>(a));
        out.push_back(static_cast<uint32_t>(b));
        out.push_back(static_cast<uint32_t>(c));
    };
    for (int row = 0; row < quads; row += step)
        for (int column = 0; column < quads; column += step) {
            // With 2 quads and step 2, the corners a, b, d, e are 0, 2, 6, 8. Both triangles share
            // the diagonal b-d; cellHeight splits its cell the same way, so the two must change
            // together.
            const int a = groundGridVertex(quads, column, row);
            const int b = groundGridVertex(quads, column + step, row);
            const int d = groundGridVertex(quads, column, row + step);
            const int e = groundGridVertex(quads, column + step, row + step);
            add(a, b, d);
            add(b, e, d);
        }
    // The skirt is drawn from both sides, so its turn does not matter.
    for (int edge = 0; edge < 4; ++edge)
        for (int along = 0; along < quads; along += step) {
            const int top = edgeSample(quads, edge, along), nextTop = edgeSample(quads, edge, along + step);
            const int low = groundSkirtVertex(quads, edge, along), nextLow = groundSkirtVertex(quads, edge, along + step);
            add(top, nextTop, low);
            add(nextTop, nextLow, low);
        }
    return out;
}

namespace {

// The height the triangles of one cell (corners every `step` samples from `column`, `row`) give
// at the sample `x`, `z` samples into it.
float cellHeight(const HeightField& field, int column, int row, int step, int x, int z) {
    const float fx = static_cast<float>(x) / static_cast<float>(step);
    const float fz = static_cast<float>(z) / static_cast<float>(step);
    const float a = field.grey(column, row), b = field.grey(column + step, row);
    const float d = field.grey(column, row + step), e = field.grey(column + step, row + step);
    // The cell's triangles meet on the diagonal from its (step, 0) corner to its (0, step) corner.
    if (fx + fz <= 1) return a + (b - a) * fx + (d - a) * fz;
    return e + (d - e) * (1 - fx) + (b - e) * (1 - fz);
}

}  // namespace

std::vector<float> groundStepErrors(const HeightField& field, const GroundTileSpan& tile) {
    std::vector<float> errors;
    for (int step = 1; step <= std::max(tile.quads, 1); step *= 2) {
        // Starting from the finer step's error keeps the list from falling, which lets
        // groundTileStep stop at the first step that strays too far. At step 1 the cell corners
        // are the samples themselves, so no error is left but rounding.
        float most = errors.empty() ? 0 : errors.back();
        for (int row = 0; row < tile.quads; row += step)
            for (int column = 0; column < tile.quads; column += step)
                for (int z = 0; z <= step; ++z)
                    for (int x = 0; x <= step; ++x) {
                        const int c = tile.column + column, r = tile.row + row;
                        const float drawn = cellHeight(field, c, r, step, x, z);
                        most = std::max(most, std::abs(drawn - field.grey(c + x, r + z)));
                    }
        errors.push_back(most);
    }
    return errors;
}

int groundTileStep(float distance, const std::vector<float>& errors, float pixelsPerUnit, float pixelError) {
    int step = 1;
    if (errors.empty() || !(pixelsPerUnit > 0)) return step;
    // A stray of s units covers s * pixelsPerUnit / distance pixels, so reach is the largest stray
    // allowed. At distance 500, with 800 pixels per unit and 4 pixels of error, reach is 2.5, and
    // errors of 0, 1, 2, 5 give step 4.
    const float reach = distance > 0 ? distance * pixelError / pixelsPerUnit : 0;
    for (size_t level = 1; level < errors.size() && errors[level] <= reach; ++level) step *= 2;
    return step;
}

Vec3 groundNormal(const HeightField& field, const LandscapePlacement& place, int column, int row) {
    const int n = field.samples();
    if (n < 2) return {0, 1, 0};
    const float dx = place.width() / static_cast<float>(n - 1);
    const float dz = place.depth() / static_cast<float>(n - 1);
    // At a border the sample stands in for its missing neighbour, so the slope spans one cell
    // there and two inside; dividing by right - left allows for both.
    const int left = std::max(column - 1, 0), right = std::min(column + 1, n - 1);
    const int near = std::max(row - 1, 0), far = std::min(row + 1, n - 1);
    const float slopeX = dx == 0 ? 0
                                 : (field.grey(right, row) - field.grey(left, row)) * place.scale.y /
                                       (dx * static_cast<float>(right - left));
    const float slopeZ = dz == 0 ? 0
                                 : (field.grey(column, far) - field.grey(column, near)) * place.scale.y /
                                       (dz * static_cast<float>(far - near));
    // The upward normal of a height h(x, z) is (-dh/dx, 1, -dh/dz) brought to length 1; the 1
    // keeps the length above zero on flat ground.
    const float length = std::sqrt(slopeX * slopeX + 1 + slopeZ * slopeZ);
    return {-slopeX / length, 1 / length, -slopeZ / length};
}

}  // namespace zv::three_d
