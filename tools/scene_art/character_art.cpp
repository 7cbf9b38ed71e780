/*
 * Paints a character's head and shoulders in flat vector shapes, and gives the scene rectangles
 * that hold her changing mouth, eyes and brows. The shapes use head-relative units with the origin
 * at the head's centre and y pointing down; paintCharacter moves and scales the painter once, and
 * the helpers draw in that frame from back to front. The lid closure bends one curve that both
 * cuts off the eyeball and carries the lashes. The overlay boxes start from the same Placement and
 * the same eye and mouth heights, so they follow her when she is moved or resized.
 */
#include "character_art.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "paint_helpers.h"

namespace zv::sceneart {

namespace {

const QColor kSkin(250, 220, 200);
const QColor kSkinShade(240, 196, 172);
const QColor kSkinLine(226, 160, 138);
// The fourth number is the alpha, 70 of 255, so the cheeks tint the skin beneath instead of
// covering it.
const QColor kBlush(244, 140, 140, 70);
const QColor kHair(124, 72, 56);
const QColor kHairShade(106, 60, 47);
const QColor kHairShine(156, 99, 78);
const QColor kBrow(92, 52, 42);
const QColor kLash(58, 38, 42);
const QColor kEyeWhite(255, 253, 250);
const QColor kIris(98, 150, 190);
const QColor kIrisRim(62, 103, 142);
const QColor kIrisLight(152, 197, 222);
const QColor kPupil(40, 34, 52);
const QColor kSweater(172, 158, 214);
const QColor kSweaterShade(146, 131, 192);

const MouthColours kMouthColours{
    QColor(184, 82, 98), QColor(228, 142, 154), QColor(112, 38, 54),
    QColor(255, 250, 243), QColor(232, 124, 140), QColor(234, 180, 160)};

// Head-relative places of the face parts, at scale 1.
constexpr double kEyeX = 56;
constexpr double kEyeY = 8;
// The eye and mouth heights place both the painted parts and their overlay boxes, so changing one
// here moves the part and its box together.
constexpr double kMouthY = 95;

// Has to come first, since neck, sweater and face lie over it. The tips are hidden behind the
// shoulders: at x 182 the hair ends at y 246, where the sweater already begins near y 222.
void paintBackHair(QPainter& p) {
    QPainterPath hair(QPointF(-150, -20));
    hair.cubicTo(-160, -196, 160, -196, 150, -20);
    hair.cubicTo(162, 70, 150, 160, 182, 246);
    hair.quadTo(160, 268, 138, 250);
    hair.quadTo(118, 266, 96, 244);
    hair.lineTo(-96, 244);
    hair.quadTo(-118, 266, -138, 250);
    hair.quadTo(-160, 268, -182, 246);
    hair.cubicTo(-150, 160, -162, 70, -150, -20);
    hair.closeSubpath();
    p.fillPath(hair, kHairShade);
}

void paintBody(QPainter& p) {
    // The neck runs down to y 240, past the lowest point of the neckline at 216 (226 less the
    // shift of 10), so no gap opens above the sweater.
    p.fillRect(QRectF(-30, 90, 60, 150), kSkinShade);
    p.save();
    p.translate(0, -10);
    QPainterPath sweater(QPointF(-240, 440));
    sweater.lineTo(-230, 310);
    sweater.cubicTo(-220, 240, -162, 208, -96, 200);
    sweater.lineTo(-56, 196);
    sweater.cubicTo(-44, 236, 44, 236, 56, 196);
    sweater.lineTo(96, 200);
    sweater.cubicTo(162, 208, 220, 240, 230, 310);
    sweater.lineTo(240, 440);
    sweater.closeSubpath();
    p.fillPath(sweater, kSweater);
    QPainterPath collar(QPointF(-56, 196));
    // The same curve as the neckline in the sweater's outline; change both together, or the collar
    // leaves the edge.
    collar.cubicTo(-44, 236, 44, 236, 56, 196);
    p.strokePath(collar, roundPen(kSweaterShade, 9));
    // Folds where the arms meet the body.
    for (double side : {-1.0, 1.0}) {
        QPainterPath fold(QPointF(side * 160, 300));
        fold.quadTo(side * 168, 350, side * 164, 420);
        p.strokePath(fold, roundPen(kSweaterShade, 5));
    }
    p.restore();
}

QPainterPath facePath() {
    QPainterPath face(QPointF(-122, -20));
    face.cubicTo(-124, 66, -76, 142, 0, 145);
    face.cubicTo(76, 142, 124, 66, 122, -20);
    face.cubicTo(122, -150, -122, -150, -122, -20);
    face.closeSubpath();
    return face;
}

void paintFace(QPainter& p) {
    p.setPen(Qt::NoPen);
    for (double side : {-1.0, 1.0}) {
        p.setBrush(kSkin);
        // The ears go in before the face, which then covers their inner parts. No outline appears
        // because the pen is off; strokePath brings its own pen and leaves that setting alone.
        p.drawEllipse(QPointF(side * 118, 24), 14, 21);
        QPainterPath inner(QPointF(side * 116, 12));
        inner.quadTo(side * 126, 24, side * 117, 36);
        p.strokePath(inner, roundPen(kSkinLine, 2.4));
    }
    // A soft shade on the neck under the chin.
    QPainterPath chinShade(QPointF(-40, 112));
    chinShade.quadTo(0, 172, 40, 112);
    chinShade.closeSubpath();
    p.fillPath(chinShade, kSkinLine);
    p.fillPath(facePath(), kSkin);
    p.setBrush(kBlush);
    for (double side : {-1.0, 1.0}) p.drawEllipse(QPointF(side * 76, 64), 21, 12);
    QPainterPath nose(QPointF(-1, 44));
    nose.quadTo(6, 52, -2, 58);
    p.strokePath(nose, roundPen(kSkinLine, 2.4));
}

// Eye geometry with the outer corner at +x; the left eye is painted mirrored.
const QPointF kInnerCorner(-30, 5);
const QPointF kOuterCorner(31, 1);
const QPointF kUpperOpen1(-29, -30), kUpperOpen2(27, -34);
const QPointF kUpperShut1(-22, 17), kUpperShut2(22, 15);
const QPointF kLower1(29, 28), kLower2(-27, 30);

// Straight-line blend: t 0 gives a, t 1 gives b.
QPointF mix(const QPointF& a, const QPointF& b, double t) { return a + (b - a) * t; }

// The upper lid's edge from inner to outer corner. The corners stay fixed and the two control
// points slide from their open to their shut places. At closure 0.5 they are (-25.5, -6.5) and
// (24.5, -9.5). The curve's middle goes from y -23.25 when open to 12.75 when shut, so a closed
// lid sags below the corners.
QPainterPath lidEdge(double closure) {
    QPainterPath edge(kInnerCorner);
    edge.cubicTo(mix(kUpperOpen1, kUpperShut1, closure), mix(kUpperOpen2, kUpperShut2, closure), kOuterCorner);
    return edge;
}

QPainterPath eyeShape() {
    // The lid's edge ends at the outer corner, so the lower curve can run straight on from there
    // back to the inner one.
    QPainterPath shape = lidEdge(0);
    shape.cubicTo(kLower1, kLower2, kInnerCorner);
    shape.closeSubpath();
    return shape;
}

void paintEyeball(QPainter& p, double closure) {
    QPainterPath visible = lidEdge(closure);
    // Closes the region below the lid well under the eye: the lower lid's middle is at y 22.5, so
    // a bottom at 44 cuts nothing off.
    visible.lineTo(kOuterCorner.x() + 6, 44);
    visible.lineTo(kInnerCorner.x() - 6, 44);
    visible.closeSubpath();
    p.save();
    p.setClipPath(eyeShape());
    // Intersecting leaves the part of the open eye below the current lid. Above the lid nothing is
    // painted and the face's skin shows through as the eyelid, so the face must already be there.
    p.setClipPath(visible, Qt::IntersectClip);
    p.fillPath(eyeShape(), kEyeWhite);
    p.setPen(QPen(kIrisRim, 2.2));
    p.setBrush(kIris);
    p.drawEllipse(QPointF(-1, 3), 19, 23);
    p.setPen(Qt::NoPen);
    p.setBrush(kIrisLight);
    p.drawEllipse(QPointF(-1, 15), 12, 7.5);
    p.setBrush(kPupil);
    p.drawEllipse(QPointF(-1, 3), 9, 11.5);
    p.setBrush(kEyeWhite);
    p.drawEllipse(QPointF(-8, -7), 6, 6);
    p.drawEllipse(QPointF(7, 11), 2.6, 2.6);
    p.restore();
}

void paintEye(QPainter& p, double side, double closure) {
    p.save();
    p.translate(side * kEyeX, kEyeY);
    // A side of -1 mirrors x, so the outer corner at 31 lands at -56 - 31 = -87 on the left and at
    // 87 on the right.
    p.scale(side, 1);
    // A shut eye has no eyeball or lower rim; the lash line alone remains.
    if (closure < 0.999) {
        paintEyeball(p, closure);
        QPainterPath lower(kOuterCorner);
        lower.cubicTo(kLower1, kLower2, kInnerCorner);
        p.strokePath(lower, roundPen(QColor(168, 110, 100), 1.6));
    }
    p.strokePath(lidEdge(closure), roundPen(kLash, 4.6));
    // The lashes' outer wing, running on from the lid's edge.
    QPainterPath flick(kOuterCorner + QPointF(-5, -13));
    // These points hang on the outer corner, which the closure does not move, so the wing stays
    // still through a blink.
    flick.quadTo(kOuterCorner + QPointF(4, -9), kOuterCorner + QPointF(9, -10));
    flick.quadTo(kOuterCorner + QPointF(5, -4), kOuterCorner + QPointF(0.5, 1.5));
    flick.closeSubpath();
    p.fillPath(flick, kLash);
    p.restore();
}

void paintBrow(QPainter& p, double side, double raise) {
    p.save();
    p.translate(side * kEyeX, kEyeY);
    p.scale(side, 1);
    // Raising lifts the middle more than the ends and so arches the brow: its midpoint goes from y
    // -50 to -66.25, while the outer end rises by 11. With the eye height and half the pen width,
    // a fully raised brow tops out near y -61 in head units, just below the fringe's lowest lock
    // tip at -66.
    QPainterPath brow(QPointF(-24, -42 - 16 * raise));
    brow.quadTo(4, -56 - 19 * raise, 33, -46 - 11 * raise);
    p.strokePath(brow, roundPen(kBrow, 5.5));
    p.restore();
}

// A lock of the fringe from one rounded notch down to its pointed tip and up into the next notch.
void addLock(QPainterPath& edge, const QPointF& tip, const QPointF& nextNotch) {
    // The path must already stand at the notch where the lock begins. Level handles on both sides
    // of a notch join neighbouring locks smoothly, while the handles at the tip both come from
    // above and make it sharp.
    QPointF from = edge.currentPosition();
    edge.cubicTo(from + QPointF(10, 0), tip + QPointF(-7, -12), tip);
    edge.cubicTo(tip + QPointF(4, -10), nextNotch + QPointF(-10, 0), nextNotch);
}

void paintFringe(QPainter& p) {
    QPainterPath fringe(QPointF(128, 22));
    fringe.cubicTo(152, -60, 122, -162, 0, -164);
    fringe.cubicTo(-122, -162, -154, -60, -132, 44);
    // The lower edge, left to right: a side lock, then locks swept to the right.
    fringe.cubicTo(-126, 0, -122, -60, -108, -88);
    addLock(fringe, {-84, -66}, {-60, -100});
    addLock(fringe, {-32, -72}, {-6, -104});
    addLock(fringe, {24, -76}, {50, -102});
    addLock(fringe, {80, -72}, {102, -92});
    fringe.cubicTo(114, -70, 124, -30, 128, 22);
    fringe.closeSubpath();
    p.fillPath(fringe, kHair);
    QPainterPath shine(QPointF(-84, -128));
    shine.quadTo(-30, -152, 30, -146);
    p.strokePath(shine, roundPen(kHairShine, 7));
}

// A small flower clip on the right of the fringe.
void paintHairClip(QPainter& p) {
    const QPointF centre(92, -108);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(248, 168, 186));
    for (int i = 0; i < 5; ++i) {
        // Five petals 72 degrees apart, with the ring turned by -1.2 radians. Petals of radius 7
        // set 9 from the centre leave a hole of radius 2, which the yellow disc of radius 5
        // covers.
        double a = i * 2 * 3.14159265358979 / 5 - 1.2;
        p.drawEllipse(centre + QPointF(std::cos(a), std::sin(a)) * 9, 7, 7);
    }
    p.setBrush(QColor(255, 226, 140));
    p.drawEllipse(centre, 5, 5);
}

}  // namespace

// The outer save and restore hand the painter back with its transform, pen, brush and render hints
// as they were. The fringe and clip come last so that the hair falls over the forehead.
void paintCharacter(QPainter& p, const Placement& at, const CharacterPose& pose) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(at.headCentre);
    p.scale(at.scale, at.scale);
    paintBackHair(p);
    paintBody(p);
    paintFace(p);
    for (double side : {-1.0, 1.0}) {
        paintBrow(p, side, pose.browRaise);
        paintEye(p, side, pose.lidClosure);
    }
    p.save();
    p.translate(0, kMouthY);
    paintMouth(p, pose.mouth, kMouthColours);
    p.restore();
    paintFringe(p);
    paintHairClip(p);
    p.restore();
}

QRect characterMouthBox(const Placement& at) {
    // Reaches 28 above the mouth's centre and 48 below it, more room downwards for an opening
    // mouth. A mouth shape that goes past this would be cut off in its overlay frames.
    return sceneBox(at.headCentre, at.scale, QRectF(-50, kMouthY - 28, 100, 76));
}

QRect characterEyesBox(const Placement& at) {
    // One box serves both eyes and both brows. Sideways it reaches 104, past the lash wing's tip
    // at 56 + 31 + 9 = 96; upwards it reaches 86 above the eye line, past a raised brow's top at
    // about 69. Check these margins when changing eye or brow shapes.
    return sceneBox(at.headCentre, at.scale, QRectF(-104, kEyeY - 86, 208, 124));
}

}  // namespace zv::sceneart
