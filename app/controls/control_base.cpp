/*
 * Keeps a control's place and size as exact host units and derives whole pixels from them. Getters
 * first check the stored value against the widget's real geometry, and setters store a value and
 * then apply it. Layout has two entries, applySize and resizeEvent, which share laidOutSize_ so
 * that one size is not laid out twice. The pointer shape and the event numbers are plain mappings
 * beside this.
 */
#include "controls/control_base.h"

#include <QResizeEvent>
#include <cmath>

namespace zv {

ControlBase::ControlBase(QWidget* parent) : QWidget(parent) {}

void ControlBase::setHostUnitsPerPixel(double unitsPerPixel) {
    // Written as a negated test so that NaN is refused along with zero and negative scales.
    if (!(unitsPerPixel > 0)) return;
    // The getters divide by the old scale, so unitsPerPixel_ changes last. A left of 186 at 15
    // units per pixel becomes 12.4 at 1, and the widget itself does not move.
    left_ = hostLeft() / unitsPerPixel_ * unitsPerPixel;
    top_ = hostTop() / unitsPerPixel_ * unitsPerPixel;
    width_ = hostWidth() / unitsPerPixel_ * unitsPerPixel;
    height_ = hostHeight() / unitsPerPixel_ * unitsPerPixel;
    unitsPerPixel_ = unitsPerPixel;
}

int ControlBase::toPixels(double v) const { return int(std::nearbyint(v / unitsPerPixel_)); }

double ControlBase::hostLeft() const {
    // 186 units round to pixel 12 and are returned unchanged while x() is 12; if something else
    // moves the widget to 20, the value becomes 300.
    if (toPixels(left_) != x()) left_ = x() * unitsPerPixel_;
    return left_;
}
double ControlBase::hostTop() const {
    if (toPixels(top_) != y()) top_ = y() * unitsPerPixel_;
    return top_;
}
double ControlBase::hostWidth() const {
    if (toPixels(width_) != width()) width_ = width() * unitsPerPixel_;
    return width_;
}
double ControlBase::hostHeight() const {
    if (toPixels(height_) != height()) height_ = height() * unitsPerPixel_;
    return height_;
}

void ControlBase::setHostLeft(double v) {
    // Called for its side effect: applyPosition moves both coordinates, and a stale top_ would
    // undo a move made from outside. The other three setters refresh their partner for the same
    // reason.
    hostTop();
    left_ = v;
    applyPosition();
}
void ControlBase::setHostTop(double v) {
    hostLeft();
    top_ = v;
    applyPosition();
}
void ControlBase::setHostWidth(double v) {
    hostHeight();
    width_ = v;
    applySize();
}
void ControlBase::setHostHeight(double v) {
    hostWidth();
    height_ = v;
    applySize();
}

void ControlBase::placeAt(double left, double top, double width, double height) {
    // All four values are replaced before anything is applied, so no refresh is needed and
    // controlResized already sees the new position.
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    applyPosition();
    applySize();
}

void ControlBase::applyPosition() { move(toPixels(left_), toPixels(top_)); }

void ControlBase::applySize() {
    const QSize size(std::max(0, toPixels(width_)), std::max(0, toPixels(height_)));
    resize(size);
    // Qt holds the resize event of a hidden widget back until it is shown; the layout runs now.
    if (this->size() != laidOutSize_) {
        // Recorded before the layout runs, so a resize event for the same size does not start it
        // again. On a visible widget resize() has usually delivered that event already, and this
        // branch is skipped.
        laidOutSize_ = this->size();
        controlResized();
    }
}

void ControlBase::resizeSelf(int width, int height) {
    const QSize size(std::max(0, width), std::max(0, height));
    width_ = size.width() * unitsPerPixel_;
    height_ = size.height() * unitsPerPixel_;
    // Set ahead of resize() so that the event finds nothing new: a control can size itself from
    // within its own layout without re-entering it.
    laidOutSize_ = size;
    resize(size);
}

void ControlBase::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (size() != laidOutSize_) {
        laidOutSize_ = size();
        controlResized();
    }
}

void ControlBase::setMousePointer(int16_t shape) {
    mousePointer_ = shape;
    applyPointer();
}

void ControlBase::setMouseIcon(const QPixmap& icon) {
    mouseIcon_ = icon;
    applyPointer();
}

void ControlBase::applyPointer() {
    // Shape 99 without an icon falls through to pointerShape, which gives the arrow. Shape 0 drops
    // the control's own cursor, and Qt then shows the parent's.
    if (mousePointer_ == kCustomPointer && !mouseIcon_.isNull())
        setCursor(QCursor(mouseIcon_));
    else if (mousePointer_ == 0)
        unsetCursor();
    else
        setCursor(pointerShape(mousePointer_));
}

Qt::CursorShape pointerShape(int16_t number) {
    switch (number) {
        case 2: return Qt::CrossCursor;
        case 3: return Qt::IBeamCursor;
        case 4: return Qt::PointingHandCursor;
        case 5: return Qt::SizeAllCursor;
        case 6: return Qt::SizeBDiagCursor;
        case 7: return Qt::SizeVerCursor;
        case 8: return Qt::SizeFDiagCursor;
        case 9: return Qt::SizeHorCursor;
        case 10: return Qt::UpArrowCursor;
        case 11: return Qt::WaitCursor;
        case 12: return Qt::ForbiddenCursor;
        case 13: return Qt::BusyCursor;
        case 14: return Qt::WhatsThisCursor;
        case 15: return Qt::SizeAllCursor;
        default: return Qt::ArrowCursor;
    }
}

int16_t buttonNumber(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        default: return 0;
    }
}

int16_t shiftState(Qt::KeyboardModifiers modifiers) {
    // The values are bits and add up: Shift with Alt gives 5.
    int16_t s = 0;
    if (modifiers & Qt::ShiftModifier) s |= 1;
    if (modifiers & Qt::ControlModifier) s |= 2;
    if (modifiers & Qt::AltModifier) s |= 4;
    return s;
}

}  // namespace zv
