// The grass scatter's maths and the landscape's placement, without a renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "3d/world/grass_scatter.h"
#include "3d/world/landscape_layout.h"

using namespace zv::world;

namespace {

// A seeded uniform source, so runs repeat.
UniformSource seeded(unsigned seed) {
    // The lambda holds the engine by shared pointer, so copies of the source continue one sequence
    // instead of each replaying it from the seed.
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return std::uniform_real_distribution<double>(0, 1)(*engine); };
}

// The tests below read this area as 2048 units wide from -1024 and sampled by 1024 by 1024 picture
// points, so 256 columns cover a quarter, up to x = -512.
const GrassArea kArea{-1024, -1024, 1024};

}  // namespace

// The levels sit on both sides of a step: 4 and 5, 24 and 25, 99 and 100, 224 and 225. From 225 up
// to 255 the low end stays at 10.
TEST(GrassScatter, BandsAndColourBytes) {
    struct Case {
        int level;
        int low;
    } cases[] = {{0, 0}, {4, 0}, {5, 1}, {24, 1}, {25, 2}, {99, 4}, {100, 5}, {224, 9}, {225, 10}, {255, 10}};
    for (const Case& c : cases) EXPECT_EQ(candidateBandLow(c.level), c.low) << c.level;
    // 513 is 0x201: the lowest byte, 1, is red, the next, 2, is green, and blue is 0. In -1 every
    // bit is set, so each colour is 255.
    const auto b = colorBytes(513);
    EXPECT_EQ(b.red, 1);
    EXPECT_EQ(b.green, 2);
    EXPECT_EQ(b.blue, 0);
    const auto white = colorBytes(-1);
    EXPECT_EQ(white.red + white.green + white.blue, 3 * 255);
    EXPECT_EQ(placementLevel(0x00FFFF03), 3);  // only the lowest byte counts
}

TEST(GrassScatter, ADarkPictureGrowsNothingAndOnlyTheLowestByteCounts) {
    // Level 4 is the last one with a band low of 0, so no point may grow even though the two bytes
    // above it are full.
    auto dark = [](int, int) { return placementLevel(0x00FFFF04); };
    EXPECT_TRUE(scatterGrass(5000, kArea, dark, seeded(1)).empty());
    EXPECT_TRUE(scatterGrass(0, kArea, [](int, int) { return 255; }, seeded(1)).empty());  // no slots
}

TEST(GrassScatter, AWhitePictureIsThinnedToAboutAThirdOfTheSlotsInThrees) {
    // At level 255 about half of the million points are candidates, far more than 5000 slots hold,
    // so this run exercises the thinning.
    std::vector<GrassBlade> blades = scatterGrass(5000, kArea, [](int, int) { return 255; }, seeded(7));
    EXPECT_GT(blades.size(), 4500u);
    EXPECT_LE(blades.size(), 5000u);
    // Candidates everywhere: the blades spread over the whole area, in scan order (x first).
    EXPECT_LT(blades.front().x, -900);
    EXPECT_GT(blades[blades.size() - 3].x, 800);
    // The bound skips an incomplete last group: with 5000 blades the last group checked starts at
    // 4995, and blades 4998 and 4999 are left out.
    for (size_t i = 0; i + 2 < blades.size(); i += 3) {
        EXPECT_EQ(blades[i].x, blades[i + 2].x);
        EXPECT_EQ(blades[i].z, blades[i + 1].z);
        EXPECT_EQ(blades[i].turn, 0);
        EXPECT_EQ(blades[i + 1].turn, 120);
        EXPECT_EQ(blades[i + 2].turn, 240);
        for (int t = 0; t < 3; ++t) {
            EXPECT_GE(blades[i + t].heightScale, 0.75f);
            EXPECT_LE(blades[i + t].heightScale, 1.25f);
        }
    }
}

TEST(GrassScatter, GrassGrowsOnlyWhereThePictureIsBrightAndSparsePointsAllGetThree) {
    // A bright square in the first quarter of columns and rows, black elsewhere.
    auto square = [](int column, int row) { return column < 256 && row < 256 ? 230 : 0; };
    // About 32,768 points need some 98,300 blades, well under 600,000 slots, so the thinning stays
    // out of the count. Level 230 shares the band of 255 and so its chance of one half.
    std::vector<GrassBlade> blades = scatterGrass(600000, kArea, square, seeded(3));
    ASSERT_FALSE(blades.empty());
    EXPECT_EQ(blades.size() % 3, 0u);  // nothing thinned: three each
    // About half of the 65,536 bright pixels become points.
    EXPECT_NEAR(blades.size() / 3.0, 32768, 1500);
    for (const GrassBlade& b : blades) {
        EXPECT_LT(b.x, -1024 + 2048 / 4.0f);
        EXPECT_LT(b.z, -1024 + 2048 / 4.0f);
    }
}

TEST(GrassScatter, ChanceFollowsTheBand) {
    // Each chance is 1 / (12 - low), with low from candidateBandLow: level 5 has low 1 and gives
    // 1/11, level 100 has low 5 and gives 1/7, level 255 has low 10 and gives 1/2.
    struct Case {
        int level;
        double chance;
    } cases[] = {{5, 1 / 11.0}, {100, 1 / 7.0}, {255, 1 / 2.0}};
    for (const Case& c : cases) {
        // Even three blades on every point make 3,145,728, fewer than the 4,000,000 slots, so
        // dividing the blade count by three gives the true number of points.
        std::vector<GrassBlade> blades =
            scatterGrass(4000000, kArea, [&](int, int) { return c.level; }, seeded(static_cast<unsigned>(c.level)));
        double points = blades.size() / 3.0;
        EXPECT_NEAR(points / (1024.0 * 1024.0), c.chance, 0.01) << c.level;
    }
}

TEST(LandscapeLayout, FirstBuildAndEditsPlaceTheLandscape) {
    LandscapeLayout first = landscapeLayout(LandscapeBuild::First, 1, 2, 16);
    EXPECT_FLOAT_EQ(first.scale.x, 0.5f);
    EXPECT_FLOAT_EQ(first.scale.y, 2);
    EXPECT_FLOAT_EQ(first.corner.x, -1024);
    EXPECT_FLOAT_EQ(first.corner.z, -1024);
    EXPECT_FLOAT_EQ(landscapeLayout(LandscapeBuild::First, 3, 1, 16).scale.x, 1.5f);  // not rounded
    // The same numbers as the first build give the same scale but a corner twice as far out, so
    // the kind of build must match the action. The size edit below also keeps the whole scale, 1
    // instead of 0.5.
    LandscapeLayout set = landscapeLayout(LandscapeBuild::ScaleEdit, 1, 2, 16);
    EXPECT_FLOAT_EQ(set.scale.x, 0.5f);
    EXPECT_FLOAT_EQ(set.corner.x, -2048);
    LandscapeLayout sized = landscapeLayout(LandscapeBuild::SizeOrHeightMapEdit, 1, 2, 8);
    EXPECT_FLOAT_EQ(sized.scale.x, 1);
    EXPECT_FLOAT_EQ(sized.corner.z, -1024);
}
