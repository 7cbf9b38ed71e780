/*
 * Turns a picture into a square grid of grey levels and answers heights from it. fromPicture picks
 * the grid size, resamples and hands the result to fromGreys, which checks the count and finds the
 * lowest and highest level once. Greys stay unscaled until groundHeight and landscapeBox apply a
 * placement's corner and scale. A field is either empty or at least 2 samples a side, which the
 * interpolation in greyAt relies on.
 */
#include "3d/engine/height_field.h"

#include <algorithm>
#include <cmath>

namespace zv::three_d {

int terrainSamplesFor(int side, int largest) {
    // The sizes run 17, 33, 65 and so on: a side of 100 gives 129, and one of 1000 stops at the
    // default 513.
    int samples = 17;
    while (samples < side && samples < largest) samples = (samples - 1) * 2 + 1;
    return std::min(samples, largest);
}

HeightField HeightField::fromGreys(int samples, std::vector<float> greys) {
    HeightField f;
    if (samples < 2 || greys.size() != static_cast<size_t>(samples) * samples) return f;
    f.samples_ = samples;
    f.greys_ = std::move(greys);
    auto [low, high] = std::minmax_element(f.greys_.begin(), f.greys_.end());
    f.lowest_ = *low;
    f.highest_ = *high;
    return f;
}

HeightField HeightField::fromPicture(const QImage& picture, int largest) {
    if (picture.isNull()) return {};
    QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    int n = terrainSamplesFor(std::max(grey.width(), grey.height()), largest);
    auto level = [&](int x, int y) { return static_cast<float>(grey.constScanLine(y)[x]); };
    std::vector<float> greys(static_cast<size_t>(n) * n);
    float maxX = static_cast<float>(grey.width() - 1), maxY = static_cast<float>(grey.height() - 1);
    for (int row = 0; row < n; ++row) {
        float py = maxY * static_cast<float>(row) / static_cast<float>(n - 1);
        int y0 = static_cast<int>(py), y1 = std::min(y0 + 1, grey.height() - 1);
        float fy = py - static_cast<float>(y0);
        for (int column = 0; column < n; ++column) {
            // The first and last samples fall on the first and last pixels. A row of 100 pixels on
            // 129 samples puts column 64 at 99 * 64 / 128 = 49.5, halfway between pixels 49 and
            // 50.
            float px = maxX * static_cast<float>(column) / static_cast<float>(n - 1);
            int x0 = static_cast<int>(px), x1 = std::min(x0 + 1, grey.width() - 1);
            float fx = px - static_cast<float>(x0);
            float top = level(x0, y0) + (level(x1, y0) - level(x0, y0)) * fx;
            float bottom = level(x0, y1) + (level(x1, y1) - level(x0, y1)) * fx;
            greys[static_cast<size_t>(row) * n + column] = top + (bottom - top) * fy;
        }
    }
    return fromGreys(n, std::move(greys));
}

float HeightField::greyAt(float u, float v) const {
    if (empty()) return 0;
    float last = static_cast<float>(samples_ - 1);
    float px = std::clamp(u, 0.0f, 1.0f) * last, pz = std::clamp(v, 0.0f, 1.0f) * last;
    // At u = 1 the position is the last sample, which starts no cell; held to samples_ - 2, it is
    // read as the far end of the last cell, with fx = 1.
    int x0 = std::min(static_cast<int>(px), samples_ - 2), z0 = std::min(static_cast<int>(pz), samples_ - 2);
    float fx = px - static_cast<float>(x0), fz = pz - static_cast<float>(z0);
    float near = grey(x0, z0) + (grey(x0 + 1, z0) - grey(x0, z0)) * fx;
    float far = grey(x0, z0 + 1) + (grey(x0 + 1, z0 + 1) - grey(x0, z0 + 1)) * fx;
    return near + (far - near) * fz;
}

float groundHeight(const HeightField& field, const LandscapePlacement& place, float x, float z) {
    if (field.empty() || place.width() == 0 || place.depth() == 0) return 0;
    float u = (x - place.corner.x) / place.width();
    float v = (z - place.corner.z) / place.depth();
    return place.corner.y + field.greyAt(u, v) * place.scale.y;
}

Box landscapeBox(const HeightField& field, const LandscapePlacement& place) {
    if (field.empty()) return {};
    float a = place.corner.x, b = place.corner.x + place.width();
    float c = place.corner.z, d = place.corner.z + place.depth();
    float low = place.corner.y + field.lowest() * place.scale.y;
    float high = place.corner.y + field.highest() * place.scale.y;
    // A negative scale swaps the ends, so each axis is put in order again.
    return {{std::min(a, b), std::min(low, high), std::min(c, d)}, {std::max(a, b), std::max(low, high), std::max(c, d)}};
}

}  // namespace zv::three_d
