// Small painting helpers shared by the scene pictures.
#pragma once

#include <QColor>
#include <QPen>
#include <QPointF>
#include <QRect>

namespace zv::sceneart {

QPen roundPen(const QColor& colour, double width);

// The whole-pixel box in scene pixels that covers local, a rectangle drawn around origin at scale.
QRect sceneBox(const QPointF& origin, double scale, const QRectF& local);

}  // namespace zv::sceneart
