// Drawing steps the controls share: three-dimensional edges and single-line captions with "&"
// access-key marks, painted on a control's retained surface.
#pragma once

#include <QColor>
#include <QRect>
#include <string_view>

#include "controls/slider_logic.h"

class QPainter;

namespace zv {

// Edge parts: raised or sunken outer and inner borders; the usual edges combine them.
inline constexpr int kBorderRaisedOuter = 1;
inline constexpr int kBorderSunkenOuter = 2;
inline constexpr int kBorderRaisedInner = 4;
inline constexpr int kBorderSunkenInner = 8;
inline constexpr int kEdgeRaised = kBorderRaisedOuter | kBorderRaisedInner;
inline constexpr int kEdgeSunken = kBorderSunkenOuter | kBorderSunkenInner;

// Edges all four sides of r (right and bottom exclusive), outer border outermost; a border part
// that is absent leaves its ring to the next part. Nothing inside the edge is filled.
void drawEdge(QPainter& painter, const PixelRect& r, int edge);

// A level or upright line from (x1, y1) towards (x2, y2) that stops one pixel short of its end, so
// four lines of a frame meet without overdrawing.
void drawLineToward(QPainter& painter, int x1, int y1, int x2, int y2);

// Caption layout flags: across (centre 1, right 2, else left) and down (centre 4, bottom 8,
// else top).
inline constexpr int kTextCenter = 1;
inline constexpr int kTextRight = 2;
inline constexpr int kTextVCenter = 4;
inline constexpr int kTextBottom = 8;

// Draws one line of text (Windows-1252) in r with the flags above, unclipped, with a transparent
// background; "&" underlines the character after it and "&&" shows one "&".
void drawCaption(QPainter& painter, const QRect& r, std::string_view text, int flags);

}  // namespace zv
