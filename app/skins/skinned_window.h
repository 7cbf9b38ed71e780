// A skinned window: frameless, its skin picture behind its controls, cut to the picture's
// non-mask pixels, and moved by dragging its picture (it has no title bar to drag).
#pragma once

#include <QImage>

class QWidget;

namespace zv {

// Shows the picture as the window's background (at its top left, unscaled), cuts the window to
// it and makes the window frameless and draggable. A window already skinned keeps its place.
void showSkinPicture(QWidget* window, const QImage& picture);
// Only the background: for a new hue of the same picture, whose outline stays.
void setSkinBackground(QWidget* window, const QImage& picture);
// Lets the pointer drag the window by any press on the window itself (not on its controls).
void makeDraggable(QWidget* window);

}  // namespace zv
