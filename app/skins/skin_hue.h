// The skin's hue: every skin picture on screen is its file's picture turned round the colour wheel
// by the hue slider's value (0 to 100 is one full turn). The pixels of the mask colour are left
// exactly as they are, so a hued window keeps the outline its file gives it.
#pragma once

#include <QImage>

namespace zv {

// The picture with its hue turned by `hue` hundredths of a turn (0 and 100 give the picture back
// unchanged); brightness stays, and mask-colour pixels are kept bit for bit.
QImage huedPicture(const QImage& picture, int hue);

}  // namespace zv
