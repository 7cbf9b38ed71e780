// What the tool windows' built-in layouts share: places given in twips, and raised click areas
// that serve as buttons where a window has no background picture to paint them on.
#pragma once

#include <QRect>
#include <QString>

#include "platform/picture_area.h"

namespace zv {

// A place in twips (15 a pixel) in whole pixels, cut towards zero.
inline QRect twips(int left, int top, int width, int height) {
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
