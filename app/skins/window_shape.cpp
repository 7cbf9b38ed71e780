#include "skins/window_shape.h"

#include <QBitmap>
#include <QColor>
#include <QWidget>

namespace zv {

void shapeWindow(QWidget* window, const QImage& picture, QRgb maskColour) {
    // The mask's set bits are the pixels that stay: those whose colour is not the mask colour.
    window->setMask(QBitmap::fromImage(picture.createMaskFromColor(QColor::fromRgb(maskColour).rgb(), Qt::MaskInColor)));
}

QImage resizedKeepingMask(const QImage& picture, const QSize& size) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const QImage exact = rgb.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage smooth = rgb.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    auto masked = [&exact](int x, int y) {
        if (x < 0 || y < 0 || x >= exact.width() || y >= exact.height()) return false;
        return (exact.pixel(x, y) & 0xFFFFFF) == kMaskColor;
    };
    // Near the outline the nearest pixel is taken: a smoothed edge pixel would be half magenta.
    for (int y = 0; y < smooth.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(smooth.scanLine(y));
        const auto* exactLine = reinterpret_cast<const QRgb*>(exact.constScanLine(y));
        for (int x = 0; x < smooth.width(); ++x)
            if (masked(x, y) || masked(x - 1, y) || masked(x + 1, y) || masked(x, y - 1) || masked(x, y + 1))
                line[x] = exactLine[x];
    }
    return smooth;
}

}  // namespace zv
