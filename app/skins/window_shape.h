// Shaped windows: a window cut to the pixels of its picture that are not the mask colour, so that
// clicks outside the cut reach what lies beneath.
#pragma once

#include <QImage>

class QWidget;

namespace zv {

// The colour of the pixels a shaped window leaves out (pure magenta).
inline constexpr unsigned kMaskColor = 0xFF00FF;

// The start-up window has a mask colour of its own.
void shapeWindow(QWidget* window, const QImage& picture, QRgb maskColour = 0xFF000000 | kMaskColor);
// The picture at that size: smooth inside, while the outline stays pixel-exact, so the mask colour
// never blends into the window's edge.
QImage resizedKeepingMask(const QImage& picture, const QSize& size);

}  // namespace zv
