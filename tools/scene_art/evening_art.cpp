/*
 * Paints the dusk picture back to front on one painter: sky, stars, moon, hills, railing,
 * fireflies and at last the character, so a later layer covers an earlier one. Each backdrop layer
 * sets the pen and brush it needs and takes nothing over from the layer before it. The pose is the
 * only input, and the backdrop does not depend on it, so it comes out the same for every pose.
 */
#include "evening_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdint>

#include "paint_helpers.h"

namespace zv::sceneart {

namespace {

void paintEveningSky(QPainter& p) {
    QLinearGradient sky(0, 0, 0, kEveningSize.height());
    sky.setColorAt(0, QColor(40, 56, 104));
    sky.setColorAt(0.5, QColor(128, 104, 160));
    sky.setColorAt(0.78, QColor(232, 160, 146));
    sky.setColorAt(1, QColor(248, 202, 146));
    p.fillRect(QRect(QPoint(0, 0), kEveningSize), sky);
}

void paintStars(QPainter& p) {
    // A fixed scatter, so every build draws the same sky.
    std::uint32_t seed = 20240611;
    // The unsigned product wraps at 32 bits. Dropping the low 8 bits, the least random ones,
    // leaves 24, so the result runs from 0 up to, but not including, 1.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1u << 24);
    };
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 70; ++i) {
        double x = next() * kEveningSize.width();
        double y = next() * 300;
        double r = 0.8 + next() * 1.5;
        // Stars fade towards the horizon: at y = 150 with a draw of 0.5 the alpha is 120 + 135 *
        // 0.5 * 0.5, cut to 153. Each star takes four draws in a fixed order, so one draw more or
        // less rearranges the later stars.
        p.setBrush(QColor(255, 250, 230, int(120 + 135 * (1 - y / 300) * next())));
        p.drawEllipse(QPointF(x, y), r, r);
    }
}

void paintMoon(QPainter& p) {
    QPointF centre(690, 112);
    QRadialGradient glow(centre, 80);
    glow.setColorAt(0, QColor(255, 244, 214, 90));
    glow.setColorAt(1, QColor(255, 244, 214, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, 80, 80);
    QPainterPath moon;
    moon.addEllipse(centre, 30, 30);
    QPainterPath bite;
    bite.addEllipse(centre + QPointF(13, -9), 27, 27);
    // The bite's centre lies up and to the right, which leaves a crescent thickest at the lower
    // left.
    p.fillPath(moon.subtracted(bite), QColor(255, 244, 214));
}

void paintHills(QPainter& p) {
    QPainterPath far(QPointF(0, 440));
    far.quadTo(160, 388, 330, 428);
    const double w = kEveningSize.width(), h = kEveningSize.height();
    far.quadTo(540, 470, w, 404);
    far.lineTo(w, h);
    far.lineTo(0, h);
    far.closeSubpath();
    p.fillPath(far, QColor(112, 92, 144));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 140));
    const QPointF lights[] = {{580, 452}, {594, 448}, {610, 455}, {632, 446}, {740, 432}, {756, 436}};
    // The lights lie just below the far hill's edge, so they must follow its fill.
    for (const QPointF& at : lights) p.drawEllipse(at, 2, 2);
    QPainterPath near(QPointF(0, 500));
    near.quadTo(260, 462, 520, 498);
    near.quadTo(700, 520, w, 486);
    near.lineTo(w, h);
    near.lineTo(0, h);
    near.closeSubpath();
    p.fillPath(near, QColor(80, 66, 112));
}

void paintRailing(QPainter& p) {
    const QColor iron(58, 46, 84);
    p.fillRect(QRectF(0, 520, kEveningSize.width(), 9), iron);
    p.fillRect(QRectF(0, 584, kEveningSize.width(), 8), iron);
    // Posts start where the top rail ends, 520 + 9, and run one pixel into the lower rail, so no
    // gap shows.
    for (double x = 12; x < kEveningSize.width(); x += 38) p.fillRect(QRectF(x, 529, 6, 56), iron);
}

void paintFireflies(QPainter& p) {
    const QPointF flies[] = {{90, 470}, {150, 420}, {650, 500}, {730, 470}, {790, 540}};
    for (const QPointF& at : flies) {
        QRadialGradient glow(at, 9);
        glow.setColorAt(0, QColor(255, 246, 170, 230));
        glow.setColorAt(1, QColor(255, 246, 170, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(at, 9, 9);
    }
}

}  // namespace

Placement eveningCharacter() { return {QPointF(350, 222), 1.2}; }

QImage paintEvening(const CharacterPose& pose) {
    QImage picture(kEveningSize, QImage::Format_RGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    paintEveningSky(p);
    paintStars(p);
    paintMoon(p);
    paintHills(p);
    paintRailing(p);
    paintFireflies(p);
    paintCharacter(p, eveningCharacter(), pose);
    return picture;
}

}  // namespace zv::sceneart
