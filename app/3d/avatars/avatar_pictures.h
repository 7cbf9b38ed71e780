// The pictures the avatars write for the engine: a one-colour garment bitmap and the skirt's
// picture turned round the colour wheel, saved as BMP through a temporary file renamed over the
// old one (so the engine never loads half a picture).
#pragma once

#include <QImage>
#include <cstdint>
#include <string>

namespace zv::avatars {

// A width x height picture, 24 bits a pixel, all of the colour number's low 24 bits (red in the
// lowest byte).
QImage oneColourPicture(int width, int height, int32_t colourNumber);
// The picture file turned by hue hundredths of a turn (0 and 100 give it back); a null picture
// when the file cannot be read.
QImage hueTurnedPictureFile(const std::string& path, int hue);
// Writes the picture as a BMP file, whole or not at all. False when it cannot be encoded or written.
bool saveBitmapAtomic(const QImage& picture, const std::string& path);

}  // namespace zv::avatars
