/*
 * Turns Qt mouse events into optional callbacks with button bits and widget coordinates. A press
 * sets a flag, which the next release reads and clears to tell a click.
 */
#include "platform/picture_area.h"

#include <QMouseEvent>

namespace zv {

int buttonBits(Qt::MouseButtons buttons) {
    int bits = 0;
    if (buttons & Qt::LeftButton) bits |= kLeftButton;
    if (buttons & Qt::RightButton) bits |= kRightButton;
    if (buttons & Qt::MiddleButton) bits |= kMiddleButton;
    return bits;
}

// Without tracking, Qt sends moves only while a button is held.
PictureArea::PictureArea(QWidget* parent) : QLabel(parent) { setMouseTracking(true); }

void PictureArea::mousePressEvent(QMouseEvent* event) {
    pressedInside_ = true;
    QPoint p = event->position().toPoint();
    if (onPressed) onPressed({buttonBits(event->button()), p.x(), p.y()});
    event->accept();
}

void PictureArea::mouseReleaseEvent(QMouseEvent* event) {
    QPoint p = event->position().toPoint();
    // A left press inside that is let go outside the rectangle calls onReleased but not onClicked.
    bool click = pressedInside_ && rect().contains(p) && event->button() == Qt::LeftButton;
    pressedInside_ = false;
    if (onReleased) onReleased({buttonBits(event->button()), p.x(), p.y()});
    if (click && onClicked) onClicked();
    event->accept();
}

void PictureArea::mouseMoveEvent(QMouseEvent* event) {
    QPoint p = event->position().toPoint();
    if (onMoved) onMoved({buttonBits(event->buttons()), p.x(), p.y()});
    event->accept();
}

}  // namespace zv
