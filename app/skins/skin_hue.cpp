#include "skins/skin_hue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "skins/window_shape.h"

namespace zv {

namespace {

// A turn round the grey axis as a 3 x 3 matrix in fixed point (12 fraction bits): one pass of
// integer sums per pixel keeps a hue change of every open window well inside its time budget.
using HueMatrix = std::array<int, 9>;
constexpr int kFractionBits = 12;
constexpr int kOne = 1 << kFractionBits;

HueMatrix hueMatrix(double turns) {
    const double angle = turns * 2 * std::numbers::pi;
    const double c = std::cos(angle), s = std::sin(angle);
    const double third = 1.0 / 3.0, root = std::sqrt(third);
    const double a = c + (1 - c) * third;
    const double b = third * (1 - c) - root * s;
    const double d = third * (1 - c) + root * s;
    const double m[9] = {a, b, d, d, a, b, b, d, a};
    HueMatrix fixed{};
    for (int i = 0; i < 9; ++i) fixed[i] = static_cast<int>(std::lround(m[i] * kOne));
    return fixed;
}

int channel(int sum) { return std::clamp((sum + kOne / 2) >> kFractionBits, 0, 255); }

}  // namespace

QImage huedPicture(const QImage& picture, int hue) {
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    const int turnPart = ((hue % 100) + 100) % 100;
    if (turnPart == 0 || out.isNull()) return out;
    const HueMatrix m = hueMatrix(turnPart / 100.0);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            if ((p & 0xFFFFFF) == kMaskColor) continue;
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            QRgb turned = qRgb(channel(m[0] * r + m[1] * g + m[2] * b), channel(m[3] * r + m[4] * g + m[5] * b),
                               channel(m[6] * r + m[7] * g + m[8] * b));
            // A colour of the window that turns into the mask colour would cut a hole in it.
            if ((turned & 0xFFFFFF) == kMaskColor) turned -= 1;
            line[x] = turned;
        }
    }
    return out;
}

}  // namespace zv
