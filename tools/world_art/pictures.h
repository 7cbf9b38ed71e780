// The level's other pictures: the sky, the grass blade with its alpha, and the placed objects'
// pictures. Drawn from formulas and the layout's fixed hash, so the same bytes every run.
#pragma once

#include <QImage>
#include <string>

namespace world_art {

// Round the horizon from left to right (wrapping without a seam), zenith at the top row, nadir
// at the bottom; 2048 x 1024.
QImage skyPicture();
// Blades and a few small flowers on a clear ground, rooted at the bottom row; 128 x 128 with alpha.
QImage bladePicture();
// 256 x 256 each. The tree's left half is bark, its right half leaves; the bench's top half is
// wood, its bottom half painted iron.
QImage rockPicture();
QImage treePicture();
QImage benchPicture();

// The picture as an uncompressed 32-bit DDS file (A8R8G8B8, top row first, no mipmaps).
std::string ddsBytes(const QImage& picture);

}  // namespace world_art
