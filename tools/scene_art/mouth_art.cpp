/*
 * Keeps the mouth shapes as plain numbers and turns any one of them into curves. The two tables
 * are filled once by small builder functions. paintMouth asks closed() whether to draw a single
 * lip line or an opening with tongue and teeth, then adds the creases. Outline, clip and teeth of
 * an open mouth all come from addUpperEdge and addLowerEdge, so a change to either curve moves
 * them together.
 */
#include "mouth_art.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "paint_helpers.h"

namespace zv::sceneart {

namespace {

// Leaves both opening heights at their default of 0, which is what makes closed() true.
MouthShape closedMouth(double halfWidth, double lift, double creases) {
    MouthShape m;
    m.halfWidth = halfWidth;
    m.cornerLift = lift;
    m.creases = creases;
    return m;
}

// up and down must add up to at least 0.5, or closed() still holds and the teeth and tongue are
// not drawn.
MouthShape openMouth(double halfWidth, double lift, double up, double down, double upperTeeth,
                     double lowerTeeth, double tongue, double creases = 0) {
    MouthShape m = closedMouth(halfWidth, lift, creases);
    m.upperOpen = up;
    m.lowerOpen = down;
    m.upperTeeth = upperTeeth;
    m.lowerTeeth = lowerTeeth;
    m.tongue = tongue;
    return m;
}

// The raised tongue takes precedence over the tongue height in paintInside, so the tables pass 0
// for that.
MouthShape withRaisedTongue(MouthShape m) {
    m.tongueRaised = true;
    return m;
}

MouthShape rounded(double halfWidth, double lift, double up, double down, double roundness, double creases) {
    MouthShape m = openMouth(halfWidth, lift, up, down, 0, 0, 0, creases);
    m.roundness = roundness;
    return m;
}

QPointF leftCorner(const MouthShape& m) { return {-m.halfWidth, -m.cornerLift}; }
QPointF rightCorner(const MouthShape& m) { return {m.halfWidth, -m.cornerLift}; }

// The control height that puts the middle of a symmetric cubic between the corners at mid.
double controlForMiddle(const MouthShape& m, double mid) { return (mid + 0.25 * m.cornerLift) / 0.75; }

// Continues a path that already stands at the left corner, moved down by shift. Roundness pushes
// the control points outwards; at 1 they stand right above the corners, which gives the fullest
// arch.
void addUpperEdge(QPainterPath& path, const MouthShape& m, double shift = 0) {
    double spread = m.halfWidth * (0.55 + 0.45 * m.roundness);
    // For talking frame 02 (lift 2, upperOpen 3.5) the middle should lie at -4.4, so the control
    // height is (-4.4 + 0.5) / 0.75 = -5.2.
    double c = controlForMiddle(m, -m.upperOpen - 0.45 * m.cornerLift) + shift;
    path.cubicTo(-spread, c, spread, c, m.halfWidth, -m.cornerLift + shift);
}

// Runs from right to left, so it picks up where the upper edge ends and the two form one loop.
void addLowerEdge(QPainterPath& path, const MouthShape& m, double shift = 0) {
    double spread = m.halfWidth * (0.6 + 0.4 * m.roundness);
    double c = controlForMiddle(m, m.lowerOpen) + shift;
    path.cubicTo(spread, c, -spread, c, -m.halfWidth, -m.cornerLift + shift);
}

QPainterPath opening(const MouthShape& m) {
    QPainterPath path(leftCorner(m));
    addUpperEdge(path, m);
    addLowerEdge(path, m);
    path.closeSubpath();
    return path;
}

void paintCreases(QPainter& p, const MouthShape& m, const MouthColours& colours) {
    if (m.creases <= 0) return;
    QColor c = colours.shadow;
    // The crease strength doubles as opacity, and is clamped because setAlphaF takes only 0 to 1.
    c.setAlphaF(std::clamp(m.creases, 0.0, 1.0));
    p.setPen(roundPen(c, 2.2));
    p.setBrush(Qt::NoBrush);
    for (double side : {-1.0, 1.0}) {
        double x = side * m.halfWidth;
        double y = -m.cornerLift;
        // side mirrors the curve, so both creases bulge away from the mouth.
        QPainterPath crease(QPointF(x + side * 1.5, y - 5));
        crease.quadTo(x + side * 6, y, x + side * 2.5, y + 4.5);
        p.drawPath(crease);
    }
}

void paintClosed(QPainter& p, const MouthShape& m, const MouthColours& colours) {
    // The middle sinks as the corners rise: at lift 2 it lies at 1 with corners at -2, at lift 10
    // it lies at 3 with corners at -10.
    double mid = 0.5 + 0.25 * m.cornerLift;
    double c = controlForMiddle(m, mid);
    QPainterPath line(leftCorner(m));
    line.cubicTo(-m.halfWidth * 0.45, c, m.halfWidth * 0.45, c, m.halfWidth, -m.cornerLift);
    p.setPen(roundPen(colours.line, 3.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
    QPainterPath lowerLip(QPointF(-7, mid + 7.5));
    lowerLip.quadTo(0, mid + 10.5, 7, mid + 7.5);
    p.setPen(roundPen(colours.shadow, 2.6));
    p.drawPath(lowerLip);
}

void paintInside(QPainter& p, const MouthShape& m, const MouthColours& colours, const QPainterPath& hole) {
    p.save();
    // Tongue and teeth are drawn larger than the opening and rely on this clip to trim them to the
    // lips. The restore at the end lifts it again before the outline is drawn.
    p.setClipPath(hole);
    p.fillPath(hole, colours.inside);
    p.setPen(Qt::NoPen);
    p.setBrush(colours.tongue);
    double w = m.halfWidth;
    if (m.tongueRaised) {
        double height = m.upperOpen + m.lowerOpen;
        // Fills nearly the whole height: with 6 above and 18 below, the centre is at 8 and the
        // half height 13, so the tongue spans -5 to 21 before clipping.
        p.drawEllipse(QPointF(0, (m.lowerOpen - m.upperOpen) / 2 + 2), w * 0.45, height / 2 + 1);
    } else if (m.tongue > 0) {
        // Only the top of this ellipse is meant to show. In talking frame 05 it starts at 27 - 8 =
        // 19 and reaches 43, well below the opening's bottom at 27.
        p.drawEllipse(QRectF(-w * 0.72, m.lowerOpen - m.tongue, w * 1.44, m.tongue * 2 + 8));
    }
    if (m.upperTeeth > 0) {
        // The band starts far above the lip, and its lower edge is the lip's own curve moved down
        // by the tooth depth, so the teeth show equally deep all along. It follows the tongue and
        // so covers it.
        QPainterPath band(QPointF(-w - 6, -m.cornerLift - 60));
        band.lineTo(-w - 6, -m.cornerLift + m.upperTeeth);
        band.lineTo(leftCorner(m) + QPointF(0, m.upperTeeth));
        addUpperEdge(band, m, m.upperTeeth);
        band.lineTo(w + 6, -m.cornerLift + m.upperTeeth);
        band.lineTo(w + 6, -m.cornerLift - 60);
        band.closeSubpath();
        p.fillPath(band, colours.teeth);
    }
    if (m.lowerTeeth > 0) {
        // The same band upside down. It starts on the right because addLowerEdge runs leftwards.
        QPainterPath band(QPointF(w + 6, -m.cornerLift + 60));
        band.lineTo(w + 6, -m.cornerLift - m.lowerTeeth);
        band.lineTo(rightCorner(m) - QPointF(0, m.lowerTeeth));
        addLowerEdge(band, m, -m.lowerTeeth);
        band.lineTo(-w - 6, -m.cornerLift - m.lowerTeeth);
        band.lineTo(-w - 6, -m.cornerLift + 60);
        band.closeSubpath();
        p.fillPath(band, colours.teeth);
    }
    p.restore();
}

void paintOpen(QPainter& p, const MouthShape& m, const MouthColours& colours) {
    QPainterPath hole = opening(m);
    if (m.roundness > 0) {
        // Lips pushed forward: a soft ring around the opening.
        QTransform grow;
        grow.translate(0, m.lowerOpen * 0.1);
        // The scaling applies before the shift. Talking frame 07 has roundness 1, so its half
        // width of 11 becomes 16.5 + 0.55 = 17.05 and its bottom moves from 10 to 15 + 1 = 16. The
        // inside is painted over the ring's middle afterwards.
        grow.scale(1.0 + 0.55 * m.roundness, 1.0 + 0.5 * m.roundness);
        QPainterPath lips = grow.map(hole);
        p.setPen(roundPen(colours.line, 1.6));
        p.setBrush(colours.lips);
        p.drawPath(lips);
    }
    paintInside(p, m, colours, hole);
    p.setPen(roundPen(colours.line, m.roundness > 0 ? 2.0 : 2.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hole);
    // Uses the ring's growth in height, so the shade stays clear of pushed-out lips: 10 * 1.5 + 6
    // = 21 in frame 07, where the ring ends at 16.
    double below = m.lowerOpen * (1.0 + 0.5 * m.roundness) + 6;
    QPainterPath lowerLip(QPointF(-m.halfWidth * 0.35, below));
    lowerLip.quadTo(0, below + 3, m.halfWidth * 0.35, below);
    p.setPen(roundPen(colours.shadow, 2.6));
    p.drawPath(lowerLip);
}

}  // namespace

const std::array<MouthShape, 7>& talkingMouths() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const std::array<MouthShape, 7> shapes = {
        closedMouth(22, 2, 0),                               // 01 rest; p b m
        openMouth(23, 2, 3.5, 6, 4, 3, 0),                   // 02 teeth together: s z f v d t n
        openMouth(25, 3, 4, 9, 4, 0, 2.5),                   // 03 spread, a little open: ee er th k g
        openMouth(22, 1.5, 6, 16, 4.5, 0, 5),                // 04 half open: eh ay ao h
        openMouth(21, 0.5, 8, 27, 4.5, 0, 8),                // 05 wide open: ah aa aw
        withRaisedTongue(openMouth(21, 1, 6, 18, 4.5, 0, 0)),  // 06 tongue up: l
        rounded(11, 0, 8, 10, 1, 0),                         // 07 rounded: oo w ow oy r sh ch
    };
    return shapes;
}

const std::array<MouthShape, 14>& smilingMouths() {
    static const std::array<MouthShape, 14> shapes = [] {
        std::array<MouthShape, 14> s{};
        // 01 .. 08: the rest mouth widening into a closed smile.
        for (int i = 0; i < 8; ++i) {
            double k = i / 7.0;
            // k runs from 0 to 1. Frame 01 thus equals the talking rest mouth, and frame 08 has
            // half width 31 and lift 10. Creases stay 0 until k passes 0.4, first showing faintly
            // in frame 04.
            s[i] = closedMouth(22 + 9 * k, 2 + 8 * k, std::max(0.0, (k - 0.4) / 0.6));
        }
        s[8] = openMouth(29, 10, 2, 8, 5.5, 2.5, 0, 1);                       // 09 grin: s z f v d t n
        s[9] = openMouth(29, 10, 3, 11, 5, 0, 3, 1);                          // 10 ee er th k g
        s[10] = openMouth(27, 9, 4, 19, 5, 0, 7, 1);                          // 11 eh ay h
        s[11] = openMouth(26, 8, 5, 28, 5, 0, 10, 1);                         // 12 ah aa
        s[12] = withRaisedTongue(openMouth(25, 8, 5, 21, 5, 0, 0, 1));        // 13 ao l
        s[13] = rounded(14, 4, 8, 11, 0.8, 0.8);                              // 14 oo w ow aw r sh
        return s;
    }();
    return shapes;
}

void paintMouth(QPainter& p, const MouthShape& shape, const MouthColours& colours) {
    // Keeps the caller's pen and brush unchanged, whichever branch paints.
    p.save();
    if (shape.closed())
        paintClosed(p, shape, colours);
    else
        paintOpen(p, shape, colours);
    paintCreases(p, shape, colours);
    p.restore();
}

}  // namespace zv::sceneart
