// The start-up window's pictures: its background, cut to the window's shape by the mask colour,
// with her, the title, the quit badge in the top left corner and the start button unlit; and the
// start picture, the same part of the background with the button lit, shown while the pointer is
// over it. The window lays its run counter and version text over the places kept free for them.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace zv::sceneart {

inline constexpr QSize kSplashSize{705, 404};
// The pixels of this colour lie outside the window.
inline constexpr QRgb kSplashMaskColour = 0xFF1EFF00;
inline constexpr QRect kSplashStartBox{12, 277, 226, 107};
inline constexpr QRect kSplashQuitBox{3, 12, 33, 29};

QImage splashBackground();
QImage splashStartPicture();

// Writes <folder>/SplashBackground.bmp and <folder>/SplashStart.bmp (24-bit, so the mask colour
// stays exact). Needs a platform for the painted title; offscreen serves.
void writeSplashPictures(const QString& folder);

}  // namespace zv::sceneart
