#include "3d/fullscreen/text_band.h"

#include <algorithm>
#include <cmath>

namespace zv::fullscreen {

namespace {

constexpr int kBandSize = 32;
constexpr float kBandOpacity = 0.62f;  // in the middle: a white picture under it ends about as dark as mid grey

float fade(float t) {  // 0 at an edge of the picture, 1 from its middle on
    float s = std::clamp(std::min(t, 1 - t) * 2, 0.0f, 1.0f);
    return s * s * (3 - 2 * s);
}

}  // namespace

bool darkBandBehind(const three_d::Rgba& c) { return 0.299f * c.red + 0.587f * c.green + 0.114f * c.blue >= 0.5f; }

QImage bandPicture(bool dark) {
    QImage picture(kBandSize, kBandSize, QImage::Format_ARGB32);
    const int shade = dark ? 0 : 255;
    for (int y = 0; y < kBandSize; ++y)
        for (int x = 0; x < kBandSize; ++x) {
            float alpha = kBandOpacity * fade((x + 0.5f) / kBandSize) * fade((y + 0.5f) / kBandSize);
            picture.setPixel(x, y, qRgba(shade, shade, shade, static_cast<int>(std::lround(255 * alpha))));
        }
    return picture;
}

std::array<BandPiece, 9> bandPieces(const three_d::PixelRect& box, float pad) {
    const float xs[] = {box.left - pad, box.left, box.right, box.right + pad};
    const float ys[] = {box.top - pad, box.top, box.bottom, box.bottom + pad};
    const float uv[] = {0, 0.5f, 0.5f, 1};  // the middle pieces stretch the picture's middle line
    std::array<BandPiece, 9> pieces;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            pieces[row * 3 + column] = {{xs[column], ys[row], xs[column + 1], ys[row + 1]},
                                        {uv[column], uv[row], uv[column + 1], uv[row + 1]}};
    return pieces;
}

float bandPad(float lineHeight) { return std::max(6.0f, 0.45f * lineHeight); }

}  // namespace zv::fullscreen
