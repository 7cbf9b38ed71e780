// Every picture the avatars wear, drawn with QPainter: skin sets (face and body), irises, hair
// colours and style maps, and the fixed garment pictures. Deterministic: no clock, no random
// source but a fixed hash.
#pragma once

#include <QColor>
#include <QImage>
#include <string>

#include "bodies.h"

namespace avatar_art {

struct SkinTone {
    QColor skin, blush, lips, brows;
};

QImage girlFacePicture(const Body& girl, const SkinTone& tone, const QColor& iris);
QImage girlBodyPicture(const SkinTone& tone);
QImage boyBodyPicture(const Body& boy, const SkinTone& tone);
QImage irisPicture(const QColor& iris);
QImage hairColourPicture(const QColor& colour, int strandWidth);
// The style's transparency: strands opaque, their tips fraying out toward v = 1.
QImage hairStyleMap(float shortest, float holes, int strandWidth, uint32_t seed);

// The fixed garment pictures, by file name (JeansA1.jpg ... shoes1.jpg).
QImage garmentPicture(const std::string& file);

}  // namespace avatar_art
