#include "maps.h"

#include <algorithm>
#include <cmath>

#include "layout.h"

namespace world_art {

namespace {

struct Colour {
    float r, g, b;
};

Colour mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

QRgb rgb(Colour c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
    return qRgb(byte(c.r), byte(c.g), byte(c.b));
}

// Which world point a pixel stands for: the height field puts the first and last pixels on the
// landscape's edges, a texture spreads pixels over it, and the grass build samples pixel i at
// i 1024ths of the width.
enum class Sampling { Edges, Centres, Starts };

float fraction(int pixel, int side, Sampling sampling) {
    switch (sampling) {
        case Sampling::Edges: return static_cast<float>(pixel) / static_cast<float>(side - 1);
        case Sampling::Centres: return (static_cast<float>(pixel) + 0.5f) / static_cast<float>(side);
        case Sampling::Starts: break;
    }
    return static_cast<float>(pixel) / static_cast<float>(side);
}

// Calls paint(x, z) for the world point of every pixel of a side x side map over the landscape.
template <typename Paint>
QImage paintMap(int side, Sampling sampling, Paint paint) {
    QImage picture(side, side, QImage::Format_RGB32);
    for (int row = 0; row < side; ++row) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(row));
        for (int column = 0; column < side; ++column) {
            line[column] = paint(mapToWorld(fraction(column, side, sampling)), mapToWorld(fraction(row, side, sampling)));
        }
    }
    return picture;
}

float shadeUnderTrees(float x, float z) {
    float shade = 0;
    for (const Placement& p : placements()) {
        if (p.model != "tree1") continue;
        float d = std::hypot(x - p.x, z - p.z);
        shade = std::max(shade, 1 - smoothStep(60 * p.scale, 230 * p.scale, d));
    }
    return shade;
}

}  // namespace

QImage heightMap() {
    return paintMap(kHeightMapSide, Sampling::Edges, [](float x, float z) {
        int g = static_cast<int>(std::lround(groundGrey(x, z)));
        return qRgb(g, g, g);
    });
}

QImage colourMap() {
    const Colour meadowDark{70, 104, 46}, meadowLight{104, 134, 60}, dry{136, 140, 74};
    const Colour lawn{92, 132, 60}, earth{138, 114, 82}, earthDark{112, 92, 66};
    return paintMap(kMapSide, Sampling::Centres, [&](float x, float z) {
        float n = layeredNoise(x / 300, z / 300, 17, 4);
        Colour c = mix(meadowDark, meadowLight, n);
        // Dry, yellower patches on the heights; deeper green in the hollows.
        float height = (groundGrey(x, z) - kFlatGrey) / 150;
        float patches = smoothStep(0.55f, 0.8f, layeredNoise(x / 900, z / 900, 23, 3));
        c = mix(c, dry, std::clamp(0.35f * patches + 0.25f * height, 0.0f, 0.55f));
        float lawnShare = 0.7f * (1 - smoothStep(kClearingRadius - 120, kClearingRadius + 120, distanceToClearing(x, z)));
        c = mix(c, mix(lawn, meadowLight, 0.6f * n), lawnShare);
        c = mix(c, Colour{c.r * 0.78f, c.g * 0.84f, c.b * 0.8f}, 0.8f * shadeUnderTrees(x, z));
        float grain = layeredNoise(x / 40, z / 40, 31, 2);
        Colour soil = mix(earthDark, earth, grain);
        c = mix(c, soil, 1 - smoothStep(kPathHalfWidth - 8, kPathHalfWidth + 22, distanceToPath(x, z)));
        return rgb(c);
    });
}

float grassFreedom(float x, float z) {
    float fromClearing = distanceToClearing(x, z);
    // Thick round the clearing, where the camera looks, and gone on the far hills: the grass
    // build spreads its slots over every candidate, so far grass would thin the near meadow.
    float density = 1 - smoothStep(1000, 2300, fromClearing);
    density *= smoothStep(kClearingRadius + 30, kClearingRadius + 150, fromClearing);
    density *= smoothStep(kPathHalfWidth + 25, kPathHalfWidth + 75, distanceToPath(x, z));
    for (const Placement& p : placements())
        density *= smoothStep(p.footprint, p.footprint + 40, std::hypot(x - p.x, z - p.z));
    return density;
}

QImage grassPlacementMap() {
    return paintMap(kMapSide, Sampling::Starts, [](float x, float z) {
        // No steps from black to grey: the loader saves its work copy as a JPEG again, and a
        // step would ring into the black where nothing may grow.
        // The first few per cent stay black too, a margin for that ringing.
        int g = static_cast<int>(std::lround(std::max(0.0f, 270 * grassFreedom(x, z) - 15)));
        return qRgb(g, g, g);
    });
}

}  // namespace world_art
