/*
 * Paints the room back to front on one painter: wall, painting, shelf and candle, then window and
 * curtains, and over them the character and the user card. The RoomMoment supplies what varies:
 * the flame's shape, the curtains' sway, the character and the user; the rest stands at fixed
 * scene pixels. Window and curtains are painted under a shifted painter, so their numbers are 40
 * less than where they land. flameBase is shared by the candle and roomFlameBox, which keeps the
 * flame and its box together.
 */
#include "room_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "paint_helpers.h"

namespace zv::sceneart {

namespace {

const QColor kWall(246, 233, 216);
const QColor kWallStripe(241, 224, 204);
const QColor kPanel(228, 206, 184);
const QColor kPanelRail(214, 188, 162);
const QColor kWood(200, 156, 116);
const QColor kWoodShade(170, 126, 90);
const QColor kFrame(255, 250, 243);
const QColor kFrameShade(232, 222, 210);
const QColor kCurtain(244, 205, 122);
const QColor kCurtainFold(228, 182, 96);
const QColor kLeaf(120, 180, 120);
const QColor kLeafDark(92, 150, 98);

constexpr double kRodY = 68;
// The window and its curtains stand this far right of where their coordinates say, leaving her
// room in the middle of the wider picture.
constexpr double kWindowShift = 40;
// Where the hem hangs at sway 0; swaying lifts it from here.
constexpr double kHemY = 480;

void paintWall(QPainter& p) {
    p.fillRect(QRect(QPoint(0, 0), kRoomSize), kWall);
    for (int x = 18; x < kRoomSize.width(); x += 64) p.fillRect(QRect(x, 0, 26, 600), kWallStripe);
    p.fillRect(QRect(0, 600, kRoomSize.width(), 150), kPanel);
    // Comes after the panel, so that the rail, from 594 to 606, covers the seam at 600 where the
    // stripes stop.
    p.fillRect(QRect(0, 594, kRoomSize.width(), 12), kPanelRail);
    for (int x = 40; x < kRoomSize.width(); x += 180) {
        QPainterPath panel;
        panel.addRoundedRect(QRectF(x, 632, 140, 150), 8, 8);
        p.strokePath(panel, roundPen(kPanelRail, 3));
    }
}

void paintPainting(QPainter& p) {
    QRectF frame(64, 92, 164, 122);
    p.setPen(Qt::NoPen);
    p.setBrush(kWood);
    p.drawRoundedRect(frame, 4, 4);
    // Sun and hills are placed from the edges of this inner area, so moving the frame moves the
    // whole painting.
    QRectF art = frame.adjusted(10, 10, -10, -10);
    p.fillRect(art, QColor(255, 238, 214));
    p.save();
    p.setClipRect(art);
    p.setBrush(QColor(255, 200, 120));
    p.drawEllipse(QPointF(art.right() - 34, art.top() + 30), 16, 16);
    QPainterPath hill(QPointF(art.left(), art.bottom() - 30));
    hill.quadTo(art.left() + 50, art.bottom() - 62, art.left() + 100, art.bottom() - 34);
    hill.quadTo(art.left() + 130, art.bottom() - 20, art.right(), art.bottom() - 40);
    hill.lineTo(art.bottomRight());
    hill.lineTo(art.bottomLeft());
    hill.closeSubpath();
    p.fillPath(hill, QColor(150, 200, 160));
    QPainterPath nearHill(QPointF(art.left(), art.bottom() - 12));
    nearHill.quadTo(art.left() + 80, art.bottom() - 34, art.right(), art.bottom() - 10);
    nearHill.lineTo(art.bottomRight());
    nearHill.lineTo(art.bottomLeft());
    nearHill.closeSubpath();
    p.fillPath(nearHill, QColor(118, 176, 138));
    p.restore();
}

void paintShelf(QPainter& p) {
    p.fillRect(QRectF(36, 330, 200, 14), kWood);
    p.fillRect(QRectF(36, 342, 200, 4), kWoodShade);
    for (double x : {60.0, 206.0}) {
        // Starts at 346, the lower edge of the shelf's shaded strip.
        QPainterPath bracket(QPointF(x, 346));
        bracket.lineTo(x + 10, 346);
        bracket.quadTo(x + 10, 372, x, 380);
        bracket.closeSubpath();
        p.fillPath(bracket, kWoodShade);
    }
    // A little plant.
    QPainterPath pot(QPointF(132, 300));
    pot.lineTo(164, 300);
    pot.lineTo(160, 330);
    pot.lineTo(136, 330);
    pot.closeSubpath();
    p.fillPath(pot, QColor(218, 140, 106));
    p.fillRect(QRectF(130, 296, 36, 7), QColor(200, 120, 90));
    p.setPen(Qt::NoPen);
    const struct { double x, y, rx, ry, turn; QColor colour; } leaves[] = {
        {140, 284, 8, 16, -30, kLeaf}, {156, 282, 8, 17, 28, kLeaf}, {148, 276, 7, 18, 0, kLeafDark},
        {134, 292, 6, 12, -62, kLeafDark}, {163, 292, 6, 12, 62, kLeafDark}};
    for (const auto& leaf : leaves) {
        // drawEllipse cannot tilt an ellipse, so the painter is moved and turned instead. Saving
        // and restoring for each leaf keeps the turns from adding up.
        p.save();
        p.translate(leaf.x, leaf.y);
        p.rotate(leaf.turn);
        p.setBrush(leaf.colour);
        p.drawEllipse(QPointF(0, 0), leaf.rx, leaf.ry);
        p.restore();
    }
    // Books leaning together.
    const struct { double x, w, h; QColor colour; } books[] = {
        {180, 12, 40, QColor(140, 170, 210)}, {193, 10, 36, QColor(236, 150, 150)},
        {204, 13, 42, QColor(170, 200, 150)}, {218, 9, 34, QColor(230, 196, 120)}};
    // Books are measured up from the shelf's top at 330, so a height of 40 starts at 290.
    for (const auto& book : books) p.fillRect(QRectF(book.x, 330 - book.h, book.w, book.h), book.colour);
}

// The foot of the flame, from which its curves, its glow and its box are all measured.
QPointF flameBase() { return {100, 283}; }

// flame indexes the shapes below directly, so it must lie from 0 to kFlameFrames - 1.
void paintCandle(QPainter& p, int flame) {
    QPointF base = flameBase();
    // The glow is the same for every flame shape. It reaches far beyond roomFlameBox, so letting
    // it flicker would change pixels outside that box.
    QRadialGradient glow(base + QPointF(0, -12), 60);
    glow.setColorAt(0, QColor(255, 214, 140, 110));
    glow.setColorAt(1, QColor(255, 214, 140, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(base + QPointF(0, -12), 60, 60);
    p.fillRect(QRectF(86, 326, 28, 6), QColor(196, 170, 130));
    p.fillRect(QRectF(91, 288, 18, 40), QColor(255, 246, 226));
    p.fillRect(QRectF(91, 288, 5, 40), QColor(246, 232, 206));
    QPainterPath wick(QPointF(100, 289));
    wick.lineTo(100, 284);
    p.strokePath(wick, roundPen(QColor(70, 56, 50), 2));
    // Height and lean of the flame in each frame.
    const struct { double height, lean; } shapes[kFlameFrames] = {{25, 0}, {29, 2.5}, {22, -2}, {27, -1}};
    const auto& s = shapes[flame];
    // Draws one drop shape from just below the base up to the leaning tip and back. Scaling
    // shrinks it towards the base: for the second shape the outer tip is at (102.5, 254), the
    // inner one, at 0.62, near (101.6, 265).
    auto tongue = [&](double scale, const QColor& colour) {
        double h = s.height * scale;
        double w = 7.0 * scale;
        QPointF tip = base + QPointF(s.lean * scale, -h);
        QPainterPath path(base + QPointF(0, 2 * scale));
        path.cubicTo(base + QPointF(-w * 1.3, 0), base + QPointF(-w + s.lean * 0.3, -h * 0.55), tip);
        path.cubicTo(base + QPointF(w + s.lean * 0.3, -h * 0.55), base + QPointF(w * 1.3, 0),
                     base + QPointF(0, 2 * scale));
        p.fillPath(path, colour);
    };
    // The large orange drop goes first, so the small pale one shows as its core.
    tongue(1.0, QColor(255, 170, 70));
    tongue(0.62, QColor(255, 236, 160));
}

void paintSky(QPainter& p, const QRectF& glass) {
    QLinearGradient sky(glass.topLeft(), glass.bottomLeft());
    sky.setColorAt(0, QColor(136, 198, 238));
    sky.setColorAt(1, QColor(222, 241, 252));
    p.fillRect(glass, sky);
    p.save();
    p.setClipRect(glass);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 244, 196));
    // Sun, clouds and tree stand at fixed coordinates, while the hills end at the edges of glass;
    // moving the window means moving those by hand.
    p.drawEllipse(QPointF(868, 150), 26, 26);
    p.setBrush(QColor(255, 255, 255, 235));
    const QPointF cloudParts[] = {{730, 170}, {756, 158}, {786, 168}, {760, 178},
                                  {840, 250}, {862, 240}, {884, 252}};
    const double radii[] = {18, 24, 18, 20, 15, 19, 14};
    // Centres and radii are paired by index, so a new cloud part needs an entry in both lists and
    // a higher loop bound. The first four parts form one cloud, the last three another.
    for (int i = 0; i < 7; ++i) p.drawEllipse(cloudParts[i], radii[i] * 1.4, radii[i]);
    QPainterPath farHill(QPointF(glass.left(), 360));
    farHill.quadTo(760, 318, 830, 344);
    farHill.quadTo(890, 362, glass.right(), 336);
    farHill.lineTo(glass.bottomRight());
    farHill.lineTo(glass.bottomLeft());
    farHill.closeSubpath();
    p.fillPath(farHill, QColor(164, 212, 160));
    QPainterPath nearHill(QPointF(glass.left(), 392));
    nearHill.quadTo(800, 364, glass.right(), 384);
    nearHill.lineTo(glass.bottomRight());
    nearHill.lineTo(glass.bottomLeft());
    nearHill.closeSubpath();
    p.fillPath(nearHill, QColor(128, 190, 132));
    // A small tree on the far hill.
    p.fillRect(QRectF(818, 318, 5, 24), QColor(140, 110, 90));
    p.setBrush(QColor(104, 166, 112));
    p.drawEllipse(QPointF(820, 310), 15, 17);
    p.restore();
}

void paintWindow(QPainter& p) {
    QRectF frame(650, 84, 300, 348);
    QRectF glass = frame.adjusted(16, 16, -16, -16);
    p.setPen(Qt::NoPen);
    p.setBrush(kFrameShade);
    // The frame's shadow, offset and painted first so that only a strip at the right and bottom
    // stays visible.
    p.drawRect(frame.translated(3, 4));
    p.setBrush(kFrame);
    p.drawRect(frame);
    paintSky(p, glass);
    // The bars follow the sky and divide the glass into four panes.
    p.fillRect(QRectF(glass.center().x() - 5, glass.top(), 10, glass.height()), kFrame);
    p.fillRect(QRectF(glass.left(), glass.top() + 150, glass.width(), 10), kFrame);
    // The sill overlaps the frame's last 4 pixels and juts out 16 on either side.
    p.fillRect(QRectF(634, 428, 332, 16), kFrame);
    p.fillRect(QRectF(634, 444, 332, 5), kFrameShade);
}

// One curtain hanging from the rod between outer and inner; sway moves its lower part sideways
// by drift pixels (the sign of drift points into the window).
void paintCurtain(QPainter& p, double outer, double inner, double drift, double sway) {
    // At sway 0.5 the left curtain, with drift 34, has d = 17 and lift = 7: the inner end of its
    // hem moves from 706 to 723 and rises by 7, while the outer end moves less than half as far.
    double d = drift * sway;
    double lift = 14 * sway;
    QPainterPath cloth(QPointF(outer, kRodY));
    cloth.lineTo(inner, kRodY);
    // The upper control point stays straight below the rod, so the cloth hangs still at the top
    // and bends only lower down.
    cloth.cubicTo(inner, 220, inner + d * 0.8, 360, inner + d, kHemY - lift);
    double hemOuter = outer + d * 0.45;
    // The hem's control points lie 0.3 and 0.7 of the way across, one pulled down and one up,
    // which gives it a slight wave even at sway 0.
    cloth.cubicTo(inner + d + (hemOuter - inner - d) * 0.3, kHemY + 10 - lift,
                  inner + d + (hemOuter - inner - d) * 0.7, kHemY - 8 - lift * 0.5, hemOuter, kHemY - lift * 0.4);
    cloth.cubicTo(outer + d * 0.3, 360, outer, 220, outer, kRodY);
    cloth.closeSubpath();
    p.fillPath(cloth, kCurtain);
    for (double t : {0.25, 0.5, 0.75}) {
        double x = outer + (inner - outer) * t;
        QPainterPath fold(QPointF(x, kRodY + 6));
        // A fold's foot moves by a share between the outer hem's 0.45 and the inner hem's full d;
        // at t = 0.5 the share is 0.725. Each fold follows the cloth this way and ends 14 above
        // the lifted hem height.
        fold.cubicTo(x, 220, x + d * 0.7 * (0.45 + 0.55 * t), 360, x + d * (0.45 + 0.55 * t), kHemY - 14 - lift);
        p.strokePath(fold, roundPen(kCurtainFold, 5));
    }
}

void paintCurtains(QPainter& p, double sway) {
    // The curtains mirror each other about x = 800, and their drifts have opposite signs, so one
    // sway value moves both towards the middle of the window.
    paintCurtain(p, 612, 706, 34, sway);
    paintCurtain(p, 988, 894, -26, sway);
    // Rod and rings come after the cloth, so they cover its straight top edge.
    p.fillRect(QRectF(596, kRodY - 8, 408, 9), kWoodShade);
    p.setPen(Qt::NoPen);
    p.setBrush(kWoodShade);
    p.drawEllipse(QPointF(596, kRodY - 3.5), 9, 9);
    for (double x = 620; x < 990; x += 26) p.drawEllipse(QPointF(x, kRodY), 4, 4);
}

}  // namespace

Placement roomCharacter() { return {QPointF(440, 292), 1.15}; }

// Its shadow ends 25 pixels above the picture's lower edge.
QRect roomUserCard() { return QRect(822, 544, 204, 176); }

// Covers x 86 to 113 and y 245 to 288. The tallest flame has its tip at 254 and the foot ends at
// 285, which leaves more room than the 2 pixels a masked frame set keeps free inside its box. A
// taller or more slanted shape may need a larger box.
QRect roomFlameBox() {
    QPointF base = flameBase();
    return QRect(int(base.x()) - 14, int(base.y()) - 38, 28, 44);
}

QImage paintRoom(const RoomMoment& moment) {
    // Needs no clearing, since paintWall first fills the whole picture.
    QImage picture(kRoomSize, QImage::Format_RGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    paintWall(p);
    paintPainting(p);
    paintShelf(p);
    paintCandle(p, moment.flame);
    p.save();
    // Moves the window frame's left edge from 650 to 690, for example. The restore below ends the
    // shift, so the character and the card stand at their own coordinates.
    p.translate(kWindowShift, 0);
    paintWindow(p);
    paintCurtains(p, moment.curtainSway);
    p.restore();
    paintCharacter(p, roomCharacter(), moment.character);
    // Painted last, so the card stays on top wherever it meets the character or the curtains.
    paintUserCard(p, roomUserCard(), moment.user);
    return picture;
}

}  // namespace zv::sceneart
