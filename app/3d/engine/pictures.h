// Pictures for the 3D engine, drawn and measured with Qt: textures read from files, a colour
// picture combined with an alpha picture, and text with its metrics, so that wrapping and
// centring use the metrics of the very drawing that is shown.
#pragma once

#include <QFont>
#include <QImage>
#include <optional>
#include <string>
#include <string_view>

#include "3d/engine/engine3d.h"

namespace zv::three_d {

// A picture file as 32-bit ARGB; nothing when it is no plain file, cannot be read, holds no
// picture or ends before its picture does (zv::wholePicture).
std::optional<QImage> readPicture(const std::string& path);
// Why readPicture gives nothing for the file, in plain words.
std::string pictureProblem(const std::string& path);
// Width and height from a DDS file's header, for engines that cannot decode it; nothing when the
// file is no DDS.
std::optional<PixelSize> ddsPictureSize(const std::string& path);
bool isDdsFile(const std::string& path);

// The colour picture with the brightness of the alpha picture (stretched to its size) as opacity.
QImage combineColorAndAlpha(const QImage& color, const QImage& alpha);

// Text is Windows-1252; lines break at CR LF or LF. Sizes are in pixels at 96 dots per inch.
QFont qtFont(const FontStyle& font);
PixelSize measureText(const FontStyle& font, std::string_view text);
// The text on a transparent picture of exactly the measured size (at least 1 x 1).
QImage drawTextPicture(const FontStyle& font, std::string_view text, const Rgba& color);

}  // namespace zv::three_d
