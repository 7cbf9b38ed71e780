// Shaped windows: a window cut to the pixels of its picture that are not the mask colour, so that
// clicks outside the cut reach what lies beneath.
#pragma once

#include <QImage>

class QWidget;

namespace zv {

// The colour of the pixels a shaped window leaves out (pure magenta).
inline constexpr unsigned kMaskColor = 0xFF00FF;

void shapeWindow(QWidget* window, const QImage& picture);

}  // namespace zv
