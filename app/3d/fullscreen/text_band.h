// The soft band behind each full-screen text: the user's fonts and colours stay as chosen, and the
// band under them, dark behind a light colour and light behind a dark one, keeps them legible over
// any scene picture (a bright sky, a busy room, an evening).
#pragma once

#include <QImage>
#include <array>

#include "3d/engine/engine3d.h"

namespace zv::fullscreen {

// Whether a text of this colour wants the dark band (else the light one).
bool darkBandBehind(const three_d::Rgba& textColor);

// The band's picture: the colour opposite to the text's, most opaque in the middle and fading to
// nothing at its edges.
QImage bandPicture(bool dark);

// The band round a text's box in nine pieces (corners, edges, middle): the picture's soft edges
// `pad` pixels wide outside the box, its solid middle stretched over the box itself.
struct BandPiece {
    three_d::PixelRect rect;
    three_d::TextureCorners corners;
};
std::array<BandPiece, 9> bandPieces(const three_d::PixelRect& box, float pad);

// How far the band reaches past a text of this line height.
float bandPad(float lineHeight);

}  // namespace zv::fullscreen
