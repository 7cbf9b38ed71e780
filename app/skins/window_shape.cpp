#include "skins/window_shape.h"

#include <QBitmap>
#include <QColor>
#include <QWidget>

namespace zv {

void shapeWindow(QWidget* window, const QImage& picture) {
    // The mask's set bits are the pixels that stay: those whose colour is not the mask colour.
    window->setMask(QBitmap::fromImage(picture.createMaskFromColor(QColor::fromRgb(kMaskColor).rgb(), Qt::MaskInColor)));
}

}  // namespace zv
