/*
 * Makes round-ended pens and rounds scaled areas outwards to whole pixels.
 */
#include "paint_helpers.h"

#include <cmath>

namespace zv::sceneart {

QPen roundPen(const QColor& colour, double width) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QRect sceneBox(const QPointF& origin, double scale, const QRectF& local) {
    QRectF r(origin + local.topLeft() * scale, local.size() * scale);
    // QRect's second point is its last pixel, hence the - 1: a right edge at 20.3 gives 20.
    return QRect(QPoint(int(std::floor(r.left())), int(std::floor(r.top()))),
                 QPoint(int(std::ceil(r.right())) - 1, int(std::ceil(r.bottom())) - 1));
}

}  // namespace zv::sceneart
