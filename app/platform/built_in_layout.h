// What the tool windows' built-in layouts share: places given in layout units, and raised click areas
// that serve as buttons where a window has no background picture to paint them on.
#pragma once

#include <QRect>
#include <QString>

#include "platform/picture_area.h"

namespace zv {

// A place in layout units (twentieths of a point, 15 a pixel; the unit skin and scene files store
// sizes in) as whole pixels, cut towards zero.
inline QRect layoutRect(int left, int top, int width, int height) {
    return {left / 15, top / 15, width / 15, height / 15};
}

// A centred caption on a raised panel, with the pointing hand over it.
inline PictureArea* raisedButton(QWidget* parent, const QString& text, const QRect& place) {
    auto* area = new PictureArea(parent);
    area->setText(text);
    area->setAlignment(Qt::AlignCenter);
    area->setFrameShape(QFrame::Panel);
    area->setFrameShadow(QFrame::Raised);
    area->setCursor(Qt::PointingHandCursor);
    area->setGeometry(place);
    return area;
}

}  // namespace zv
