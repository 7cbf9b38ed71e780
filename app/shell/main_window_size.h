// The main window's size and the scene picture's place in it: the window is w / 1.325 high for an
// outer width of w pixels, and the scene picture stands at w / 15, h / 12, as wide as the inner
// width less two fifteenths of it and 1.4 times less high. Places are rounded, halves to even.
#pragma once

#include <QRect>
#include <QSize>

namespace zv {

QSize mainWindowSizeFor(int width);
QRect scenePicturePlace(double outerWidth, double outerHeight, double innerWidth);

}  // namespace zv
