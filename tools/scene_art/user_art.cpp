/*
 * Paints a framed card with a head-and-shoulders figure inside, and reports the scene rectangles
 * around its mouth and its eyes. The frame is drawn in scene pixels; then the painter's origin
 * moves to the head's centre, and body, head, eyes and mouth are drawn from there, back to front.
 * Only the eyelids and the mouth follow the pose. The boxes use the same head centre and the same
 * eye and mouth heights as the painting, so they move along with the features.
 */
#include "user_art.h"

#include <QPainter>
#include <QPainterPath>

#include "paint_helpers.h"

namespace zv::sceneart {

namespace {

const QColor kCardEdge(255, 252, 246);
const QColor kCardShadow(120, 90, 70, 60);
const QColor kCardInside(204, 232, 222);
const QColor kCardLamp(226, 243, 236);
const QColor kUserSkin(236, 190, 156);
const QColor kUserSkinShade(222, 168, 134);
const QColor kUserSkinLine(206, 146, 112);
const QColor kUserHair(66, 54, 78);
const QColor kEye(46, 40, 56);
const QColor kHoodie(98, 128, 178);
const QColor kHoodieShade(78, 106, 156);

const MouthColours kUserMouthColours{
    QColor(150, 72, 74), QColor(214, 140, 138), QColor(104, 40, 52),
    QColor(255, 250, 243), QColor(222, 126, 136), QColor(214, 156, 126)};

// Applies to the mouth drawing alone; kUserMouthY and the eye offsets are in unscaled figure
// units.
constexpr double kMouthScale = 0.46;
constexpr double kUserMouthY = 22;
constexpr double kUserEyeX = 15;
constexpr double kUserEyeY = 2;

// The figure's head centre sits at a fixed place in the card.
QPointF headCentre(const QRect& card) { return QPointF(card.center().x() + 0.5, card.top() + 86); }

// The shadow reaches 4 pixels right of the card and 5 below it. The inner inset of 7 and radius of
// 11 must match the clip in paintUserCard.
void paintCard(QPainter& p, const QRect& card) {
    QRectF outer(card);
    p.setPen(Qt::NoPen);
    p.setBrush(kCardShadow);
    p.drawRoundedRect(outer.translated(4, 5), 16, 16);
    p.setBrush(kCardEdge);
    p.drawRoundedRect(outer, 16, 16);
    p.setBrush(kCardInside);
    p.drawRoundedRect(outer.adjusted(7, 7, -7, -7), 11, 11);
    p.setBrush(kCardLamp);
    // No clip is set yet, so the circle has to fit by itself: it spans 16 to 76 across and 14 to
    // 74 down, inside the frame's inset of 7.
    p.drawEllipse(QPointF(outer.left() + 46, outer.top() + 44), 30, 30);
}

void paintUserBody(QPainter& p) {
    // The neck comes first, so the hoodie and later the face cover its ends.
    p.fillRect(QRectF(-12, 28, 24, 30), kUserSkinShade);
    QPainterPath hoodie(QPointF(-80, 110));
    hoodie.lineTo(-76, 78);
    hoodie.cubicTo(-72, 58, -46, 52, -20, 48);
    hoodie.cubicTo(-10, 62, 10, 62, 20, 48);
    hoodie.cubicTo(46, 52, 72, 58, 76, 78);
    hoodie.lineTo(80, 110);
    hoodie.closeSubpath();
    p.fillPath(hoodie, kHoodie);
    QPainterPath hood(QPointF(-30, 50));
    hood.cubicTo(-22, 72, 22, 72, 30, 50);
    p.strokePath(hood, roundPen(kHoodieShade, 5));
    for (double side : {-1.0, 1.0}) {
        QPainterPath cord(QPointF(side * 8, 64));
        cord.lineTo(side * 9, 82);
        p.strokePath(cord, roundPen(QColor(238, 238, 246), 2.2));
    }
}

void paintHead(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kUserSkin);
    // The ears go under the face, which hides their inner halves.
    for (double side : {-1.0, 1.0}) p.drawEllipse(QPointF(side * 40, 6), 8, 10);
    p.drawEllipse(QPointF(0, 2), 40, 43);
    p.setBrush(QColor(236, 140, 130, 50));
    for (double side : {-1.0, 1.0}) p.drawEllipse(QPointF(side * 25, 14), 8, 5);
    QPainterPath nose(QPointF(-1, 6));
    nose.quadTo(3, 11, -1, 13);
    p.strokePath(nose, roundPen(kUserSkinLine, 1.8));
    // The outline runs from the left temple over the crown to the right one, then back in zigzags
    // that form the fringe.
    QPainterPath hair(QPointF(-43, 4));
    hair.cubicTo(-50, -40, -20, -50, 0, -49);
    hair.cubicTo(24, -50, 50, -38, 43, 2);
    hair.cubicTo(40, -10, 36, -18, 32, -20);
    hair.lineTo(24, -14);
    hair.lineTo(18, -24);
    hair.lineTo(8, -17);
    hair.lineTo(0, -26);
    hair.lineTo(-9, -18);
    hair.lineTo(-19, -25);
    hair.lineTo(-27, -17);
    hair.cubicTo(-34, -14, -40, -6, -43, 4);
    hair.closeSubpath();
    p.fillPath(hair, kUserHair);
    for (double side : {-1.0, 1.0}) {
        QPainterPath brow(QPointF(side * 9, -10));
        brow.quadTo(side * 15, -13, side * 21, -10);
        p.strokePath(brow, roundPen(kUserHair, 2.6));
    }
}

void paintUserEye(QPainter& p, double side, double closure) {
    p.save();
    p.translate(side * kUserEyeX, kUserEyeY);
    const double top = -6.5;
    const double height = 13;
    // closure runs from 0, open, to 1, shut, and moves the lid from -6.5 to 6.5. At 0.5 the lid is
    // at 0 and the clip below leaves the eye's lower half.
    double lid = top + closure * height;
    // The small margins here and below absorb rounding: a shut eye shows no sliver of pupil, and
    // an open one has no lid line.
    if (closure < 0.999) {
        p.save();
        p.setClipRect(QRectF(-8, lid, 16, 12));
        p.setPen(Qt::NoPen);
        p.setBrush(kEye);
        p.drawEllipse(QPointF(0, 0), 5, 6.5);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(-1.6, -2.4), 1.8, 1.8);
        p.restore();
    }
    if (closure > 0.001) {
        // The lid's edge: a short line at the lid, bowing down once the eye is shut.
        QPainterPath edge(QPointF(-5.5, lid - 0.5));
        edge.quadTo(0, lid + closure * 4, 5.5, lid - 0.5);
        p.strokePath(edge, roundPen(kEye, 2.2));
    }
    p.restore();
}

}  // namespace

void paintUserCard(QPainter& p, const QRect& card, const UserPose& pose) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    paintCard(p, card);
    QRectF inside = QRectF(card).adjusted(7, 7, -7, -7);
    QPainterPath window;
    window.addRoundedRect(inside, 11, 11);
    // Set after the card, whose frame and shadow lie outside this shape, and before the
    // translation, as it is in scene pixels. It cuts the shoulders off at the frame.
    p.setClipPath(window);
    p.translate(headCentre(card));
    paintUserBody(p);
    paintHead(p);
    for (double side : {-1.0, 1.0}) paintUserEye(p, side, pose.lidClosure);
    // The mouth comes last because it shifts and scales the painter; the restore undoes that
    // together with the clip.
    p.translate(0, kUserMouthY);
    p.scale(kMouthScale, kMouthScale);
    paintMouth(p, pose.mouth, kUserMouthColours);
    p.restore();
}

// The two boxes meet without overlapping, so neither hides a part of the other's frames.
QRect callerMouthBox(const QRect& card) {
    // From the head's centre the mouth's box starts at 22 - 8 = 14, just where the eyes' box ends,
    // 2 - 11 + 23 = 14. Changing one height alone opens a gap or an overlap.
    return sceneBox(headCentre(card), 1, QRectF(-24, kUserMouthY - 8, 48, 28));
}

QRect callerEyesBox(const QRect& card) { return sceneBox(headCentre(card), 1, QRectF(-24, kUserEyeY - 11, 48, 23)); }

}  // namespace zv::sceneart
