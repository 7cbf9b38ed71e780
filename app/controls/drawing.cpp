/*
 * Paints edges, frame lines and captions with the caller's painter. An edge is up to two one-pixel
 * rings, the second drawn inside the first if there was an outer one. drawEdge restores the
 * painter's state afterwards, while the line and caption helpers use the pen the caller has set.
 */
#include "controls/drawing.h"

#include <QPainter>

#include "platform/colors.h"
#include "platform/qttext.h"

namespace zv {

namespace {

struct BorderColors {
    uint32_t topLeft;
    uint32_t bottomRight;
};

void drawRing(QPainter& painter, const PixelRect& r, const BorderColors& colors) {
    // An empty or inverted rectangle draws nothing, which also covers a ring shrunk away by the
    // outer one.
    if (r.right - r.left <= 0 || r.bottom - r.top <= 0) return;
    painter.setPen(storedColor(colors.topLeft));
    painter.drawLine(r.left, r.top, r.right - 1, r.top);
    painter.drawLine(r.left, r.top, r.left, r.bottom - 1);
    // Drawn second, so this colour takes the top right and bottom left corners.
    painter.setPen(storedColor(colors.bottomRight));
    painter.drawLine(r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
    painter.drawLine(r.right - 1, r.top, r.right - 1, r.bottom - 1);
}

}  // namespace

void drawEdge(QPainter& painter, const PixelRect& r, int edge) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    PixelRect ring = r;
    // Steps one pixel in on each side: 0 to 10 becomes 1 to 9.
    auto next = [&ring] { ring = {ring.left + 1, ring.top + 1, ring.right - 1, ring.bottom - 1}; };
    if (edge & kBorderRaisedOuter) {
        drawRing(painter, ring, {kSys3DLight, kSys3DDarkShadow});
        next();
    } else if (edge & kBorderSunkenOuter) {
        drawRing(painter, ring, {kSysButtonShadow, kSys3DHighlight});
        next();
    }
    if (edge & kBorderRaisedInner)
        drawRing(painter, ring, {kSys3DHighlight, kSysButtonShadow});
    else if (edge & kBorderSunkenInner)
        drawRing(painter, ring, {kSys3DDarkShadow, kSys3DLight});
    painter.restore();
}

void drawLineToward(QPainter& painter, int x1, int y1, int x2, int y2) {
    // The sign of the direction, -1, 0 or 1: a line from x 10 to 0 has dx -1 and ends at 1.
    const int dx = (x2 > x1) - (x2 < x1);
    const int dy = (y2 > y1) - (y2 < y1);
    if (dx == 0 && dy == 0) return;
    painter.drawLine(x1, y1, x2 - dx, y2 - dy);
}

void drawCaption(QPainter& painter, const QRect& r, std::string_view text, int flags) {
    int align = Qt::AlignLeft;
    if (flags & kTextCenter)
        align = Qt::AlignHCenter;
    else if (flags & kTextRight)
        align = Qt::AlignRight;
    // Down is chosen apart from across, so flags 10 give right and bottom.
    if (flags & kTextVCenter)
        align |= Qt::AlignVCenter;
    else if (flags & kTextBottom)
        align |= Qt::AlignBottom;
    else
        align |= Qt::AlignTop;
    painter.drawText(r, align | Qt::TextSingleLine | Qt::TextDontClip | Qt::TextShowMnemonic,
                     toQt(text));
}

}  // namespace zv
