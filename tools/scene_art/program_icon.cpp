/*
 * Makes a square icon with transparent corners: a purple disc and, clipped to it, the character in
 * her default pose, painted at a fixed size and then resized.
 */
#include "program_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "character_art.h"

namespace zv::sceneart {

QImage programIcon(int size) {
    // The character is painted at her scene size into a 512 square, then scaled down smoothly.
    constexpr int kCanvas = 512;
    QImage canvas(kCanvas, kCanvas, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the corners must be cleared.
    canvas.fill(Qt::transparent);
    {
        // This painter's block ends before the scaling, so painting is finished by then.
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath disc;
        disc.addEllipse(QRectF(8, 8, kCanvas - 16, kCanvas - 16));
        QRadialGradient sky(QPointF(kCanvas / 2.0, kCanvas / 3.0), kCanvas * 0.7);
        sky.setColorAt(0, QColor(92, 70, 160));
        sky.setColorAt(1, QColor(28, 20, 64));
        p.fillPath(disc, sky);
        p.setClipPath(disc);
        paintCharacter(p, Placement{QPointF(kCanvas / 2.0, kCanvas * 0.5), 1.0}, CharacterPose{});
    }
    return canvas.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

}  // namespace zv::sceneart
