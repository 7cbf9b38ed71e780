// How a landscape's grid is cut into tiles, which triangles a tile draws at each step, which step
// a tile takes with distance, and the ground's normals.
#include "3d/engine/ground_tiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>

using namespace zv::three_d;

namespace {

HeightField fieldOf(int samples, float (*grey)(int column, int row)) {
    std::vector<float> greys(static_cast<size_t>(samples) * samples);
    for (int row = 0; row < samples; ++row)
        for (int column = 0; column < samples; ++column) greys[static_cast<size_t>(row) * samples + column] = grey(column, row);
    return HeightField::fromGreys(samples, greys);
}

// A grid vertex's column and row, or nothing for a skirt vertex.
std::optional<std::pair<int, int>> gridPlace(int quads, uint32_t vertex) {
    const int side = quads + 1;
    if (vertex >= static_cast<uint32_t>(side * side)) return std::nullopt;
    return std::make_pair(static_cast<int>(vertex) % side, static_cast<int>(vertex) / side);
}

}  // namespace

TEST(GroundTiles, EveryQuadOfTheGridLiesInExactlyOneTile) {
    for (int samples : {2, 17, 33, 65, 129, 257, 513}) {
        std::map<std::pair<int, int>, int> covered;
        for (const GroundTileSpan& tile : groundTiles(samples)) {
            EXPECT_GE(tile.quads, 1) << samples;
            EXPECT_LE(tile.quads, kGroundTileQuads) << samples;
            EXPECT_LE(tile.column + tile.quads, samples - 1) << samples;
            EXPECT_LE(tile.row + tile.quads, samples - 1) << samples;
            for (int row = 0; row < tile.quads; ++row)
                for (int column = 0; column < tile.quads; ++column) ++covered[{tile.column + column, tile.row + row}];
        }
        EXPECT_EQ(covered.size(), static_cast<size_t>(samples - 1) * (samples - 1)) << samples;
        for (const auto& [quad, times] : covered) EXPECT_EQ(times, 1) << samples << ": " << quad.first << "," << quad.second;
    }
    EXPECT_TRUE(groundTiles(1).empty());
    EXPECT_TRUE(groundTiles(0).empty());
}

TEST(GroundTiles, EachStepDrawsTheWholeTileFacingUpWithASkirtUnderEveryEdge) {
    for (int quads : {1, 2, 16, 32}) {
        for (int step = 1; step <= quads; step *= 2) {
            const std::vector<uint32_t> indices = groundTileIndices(quads, step);
            ASSERT_EQ(indices.size() % 3, 0u);
            const int cells = quads / step;
            size_t gridTriangles = 0, skirtTriangles = 0;
            double area = 0;
            std::set<std::pair<int, int>> skirtEdges;  // grid samples a skirt triangle hangs from
            for (size_t i = 0; i < indices.size(); i += 3) {
                for (size_t k = 0; k < 3; ++k)
                    ASSERT_LT(indices[i + k], static_cast<uint32_t>(groundTileVertexCount(quads))) << quads << "/" << step;
                auto a = gridPlace(quads, indices[i]), b = gridPlace(quads, indices[i + 1]), c = gridPlace(quads, indices[i + 2]);
                if (a && b && c) {
                    ++gridTriangles;
                    for (auto p : {*a, *b, *c}) {
                        EXPECT_EQ(p.first % step, 0) << "a sample finer than the step";
                        EXPECT_EQ(p.second % step, 0) << "a sample finer than the step";
                    }
                    // In the renderer's frame x stays and z is the row negated; up is +y.
                    const double ux = b->first - a->first, uz = -(b->second - a->second);
                    const double vx = c->first - a->first, vz = -(c->second - a->second);
                    const double up = uz * vx - ux * vz;
                    EXPECT_GT(up, 0) << "grid triangle facing down at step " << step;
                    area += up / 2;
                } else {
                    ++skirtTriangles;
                    for (auto p : {a, b, c})
                        if (p) skirtEdges.insert(*p);
                }
            }
            EXPECT_EQ(gridTriangles, static_cast<size_t>(2 * cells * cells)) << quads << "/" << step;
            EXPECT_DOUBLE_EQ(area, static_cast<double>(quads) * quads) << quads << "/" << step;
            EXPECT_EQ(skirtTriangles, static_cast<size_t>(8 * cells)) << quads << "/" << step;
            // Every edge sample the step draws has skirt under it: 4 edges of cells + 1 samples.
            EXPECT_EQ(skirtEdges.size(), static_cast<size_t>(4 * cells)) << quads << "/" << step;
            for (const auto& [column, row] : skirtEdges)
                EXPECT_TRUE(column == 0 || row == 0 || column == quads || row == quads) << "skirt inside the tile";
        }
    }
    EXPECT_TRUE(groundTileIndices(0, 1).empty());
    EXPECT_EQ(groundTileIndices(4, 64), groundTileIndices(4, 4)) << "a step beyond the tile draws it whole";
}

TEST(GroundTiles, SkirtVerticesFollowTheGridAndDoNotOverlapIt) {
    const int quads = 8;
    std::set<int> seen;
    for (int row = 0; row <= quads; ++row)
        for (int column = 0; column <= quads; ++column) EXPECT_TRUE(seen.insert(groundGridVertex(quads, column, row)).second);
    for (int edge = 0; edge < 4; ++edge)
        for (int along = 0; along <= quads; ++along) EXPECT_TRUE(seen.insert(groundSkirtVertex(quads, edge, along)).second);
    EXPECT_EQ(seen.size(), static_cast<size_t>(groundTileVertexCount(quads)));
    EXPECT_EQ(*seen.rbegin(), groundTileVertexCount(quads) - 1);
}

TEST(GroundTiles, AStepStraysAsFarAsTheSamplesItSkips) {
    const GroundTileSpan whole{0, 0, 16};
    struct Case {
        const char* what;
        float (*grey)(int column, int row);
        std::vector<float> errors;  // steps 1, 2, 4, 8, 16
    } cases[] = {
        {"flat", [](int, int) { return 90.0f; }, {0, 0, 0, 0, 0}},
        // Any plane is drawn exactly by the coarsest step.
        {"plane", [](int c, int r) { return 3.0f * static_cast<float>(c) - 2.0f * static_cast<float>(r) + 60; },
         {0, 0, 0, 0, 0}},
        // One raised sample at an odd place is skipped by every step but the finest.
        {"one bump", [](int c, int r) { return c == 5 && r == 7 ? 40.0f : 0.0f; }, {0, 40, 40, 40, 40}},
        // A raised sample at (4, 4) is a corner for steps 2 and 4, whose cells lean from it to
        // their next corners (halfway and a quarter of the way down at its neighbours), and is
        // skipped by the coarser steps.
        {"bump on the fourth", [](int c, int r) { return c == 4 && r == 4 ? 40.0f : 0.0f; }, {0, 20, 30, 40, 40}},
        // A ridge along the middle column: each step's cells lean from it to their next corner; the
        // whole tile's one cell skips it.
        {"ridge", [](int c, int) { return c == 8 ? 80.0f : 0.0f; }, {0, 40, 60, 70, 80}},
    };
    for (const Case& c : cases) {
        const HeightField field = fieldOf(17, c.grey);
        const std::vector<float> errors = groundStepErrors(field, whole);
        ASSERT_EQ(errors.size(), c.errors.size()) << c.what;
        for (size_t i = 0; i < errors.size(); ++i) EXPECT_NEAR(errors[i], c.errors[i], 1e-3) << c.what << " step " << (1 << i);
    }
    // A tile elsewhere in a larger field looks at its own samples only.
    const HeightField field = fieldOf(33, [](int c, int r) { return c == 5 && r == 7 ? 40.0f : 0.0f; });
    EXPECT_EQ(groundStepErrors(field, {16, 16, 16}), (std::vector<float>{0, 0, 0, 0, 0}));
    EXPECT_EQ(groundStepErrors(field, {0, 0, 16})[1], 40);
}

TEST(GroundTiles, TheStepCoarsensAsTheStrayShrinksOnScreen) {
    // Strays of 0, 1, 2, 8 and 32 units for steps 1 to 16; 500 pixels for a unit at distance 1, 4
    // pixels allowed: a stray of e units may show from 125 e on.
    const std::vector<float> errors{0, 1, 2, 8, 32};
    struct Case {
        float distance;
        int step;
    } cases[] = {{0, 1},     {100, 1},    {125, 2},  {249, 2},  {250, 4},  {999, 4},
                 {1000, 8},  {3999, 8},   {4000, 16}, {1e9f, 16}, {-5, 1},   {NAN, 1}};
    for (const Case& c : cases) EXPECT_EQ(groundTileStep(c.distance, errors, 500), c.step) << c.distance;
    EXPECT_EQ(groundTileStep(0, {0, 0, 0}, 500), 4) << "a flat tile takes its coarsest step even close by";
    EXPECT_EQ(groundTileStep(1e9f, {}, 500), 1) << "no steps";
    EXPECT_EQ(groundTileStep(1e9f, errors, 0), 1) << "no lens";
    EXPECT_EQ(groundTileStep(2000, errors, 500), 8);
    EXPECT_EQ(groundTileStep(2000, errors, 500, 8), 16) << "twice the pixels allowed";
}

TEST(GroundTiles, NormalsLeanAwayFromTheRisingSide) {
    const LandscapePlacement place{{0, 0, 0}, {1, 1, 1}, 1};  // 256 units a side
    const HeightField flat = fieldOf(17, [](int, int) { return 40.0f; });
    const HeightField risingX = fieldOf(17, [](int column, int) { return static_cast<float>(column) * 16; });
    const HeightField risingZ = fieldOf(17, [](int, int row) { return static_cast<float>(row) * 16; });
    struct Case {
        const char* what;
        const HeightField& field;
        LandscapePlacement place;
        int column, row;
        Vec3 normal;
    } cases[] = {
        {"flat", flat, place, 8, 8, {0, 1, 0}},
        {"flat corner", flat, place, 0, 16, {0, 1, 0}},
        // 16 units up for 16 units along: 45 degrees.
        {"rising in x", risingX, place, 8, 8, {-0.70710678f, 0.70710678f, 0}},
        {"rising in x, first column", risingX, place, 0, 3, {-0.70710678f, 0.70710678f, 0}},
        {"rising in x, last column", risingX, place, 16, 3, {-0.70710678f, 0.70710678f, 0}},
        {"rising in z", risingZ, place, 5, 8, {0, 0.70710678f, -0.70710678f}},
        // Heights scaled by 2 on the same ground: steeper.
        {"rising in x, taller", risingX, {{0, 0, 0}, {1, 2, 1}, 1}, 8, 8, {-0.89442719f, 0.44721360f, 0}},
        // Twice as wide: gentler.
        {"rising in x, wider", risingX, {{0, 0, 0}, {2, 1, 2}, 1}, 8, 8, {-0.44721360f, 0.89442719f, 0}},
    };
    for (const Case& c : cases) {
        const Vec3 n = groundNormal(c.field, c.place, c.column, c.row);
        EXPECT_NEAR(n.x, c.normal.x, 1e-5) << c.what;
        EXPECT_NEAR(n.y, c.normal.y, 1e-5) << c.what;
        EXPECT_NEAR(n.z, c.normal.z, 1e-5) << c.what;
    }
}
