/*
 * Connects the slider's rules to a Qt widget. Mouse events, sizes and properties go into the logic
 * object, which calls back through the sink methods to resize, paint, show the tip or emit
 * signals. Painting goes to a retained image that paintEvent merely copies, so a change becomes
 * visible only after the logic has asked for a draw. The value tip is one window shared by the
 * sliders, created on demand during a drag and closed at release or when a slider is destroyed.
 * Pictures are kept here while the logic knows only their presence and size, so both must be
 * updated together.
 */
#include "controls/slider.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "controls/drawing.h"
#include "platform/colors.h"
#include "platform/guard.h"

namespace zv {

namespace {

constexpr int kErrInvalidPropertyValue = 380;
constexpr uint32_t kTipBackColor = 0xFFC0C0;

// One tip window for all sliders: only one drag can run at a time.
QPointer<SliderValueTip>& sharedTip() {
    // The guarded pointer becomes null by itself should the tip be deleted elsewhere.
    static QPointer<SliderValueTip> tip;
    return tip;
}

void closeSharedTip() {
    if (SliderValueTip* tip = sharedTip().data()) {
        // Cleared before the deferred deletion, so that a drag starting in between creates a new
        // tip instead of reusing one about to go.
        sharedTip() = nullptr;
        tip->hide();
        tip->deleteLater();
    }
}

// Styles 0 to 3 each have their own edge; any other number gives 0, which carries no edge flags.
int edgeOfRailStyle(int32_t style) {
    switch (style) {
        case 0: return kEdgeSunken;
        case 1: return kEdgeRaised;
        case 2: return kBorderSunkenOuter;
        case 3: return kBorderRaisedInner;
        default: return 0;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------

SliderValueTip::SliderValueTip()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    // The tip appears in the middle of a drag, so showing it must not take activation from the
    // window being used.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("SliderValueTip"));
    QFont tipFont(QStringLiteral("Tahoma"));
    tipFont.setPointSizeF(8.25);
    setFont(tipFont);
    valueLabel = new QLabel(this);
    valueLabel->setObjectName(QStringLiteral("valueLabel"));
    valueLabel->setAttribute(Qt::WA_TranslucentBackground);
    valueLabel->setAutoFillBackground(false);
    QFont labelFont(QStringLiteral("Arial"), 9, QFont::Bold, true);
    valueLabel->setFont(labelFont);
    QPalette p = valueLabel->palette();
    p.setColor(QPalette::WindowText, storedColor(kSysWindowText));
    valueLabel->setPalette(p);
    // This offset belongs with the margins in tipPlacement: the tip is 4 wider and 3 higher than
    // the label, leaving 2 pixels at each side, 1 above and 2 below.
    valueLabel->move(2, 1);
}

void SliderValueTip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    // A QImage with a zero side is null and cannot be painted on, hence at least one pixel each
    // way.
    surface_ = QImage(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    surface_.fill(storedColor(kTipBackColor));
    QPainter painter(&surface_);
    painter.setPen(storedColor(kSys3DHighlight));
    drawLineToward(painter, 0, 0, w, 0);
    drawLineToward(painter, 0, 0, 0, h);
    painter.setPen(storedColor(kSys3DDarkShadow));
    // Pixels count from 0, so in a tip 30 wide the right edge is column 29.
    drawLineToward(painter, w - 1, 0, w - 1, h);
    drawLineToward(painter, 0, h - 1, w, h - 1);
    update();
}

void SliderValueTip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, surface_);
}

// ---------------------------------------------------------------------------------------------

Slider::Slider(QWidget* parent)
    : ControlBase(parent), logic_(*this), backColor_(kSysButtonFace) {
    // Positions are worked out from the surface size, so the logic gets it before anything is
    // placed. No drawing happens yet.
    logic_.setSurfaceSize(width(), height());
}

// The tip has no parent widget, so it would outlive a slider destroyed in mid-drag.
Slider::~Slider() { closeSharedTip(); }

SliderValueTip* Slider::tipWindow() { return sharedTip().data(); }

void Slider::setBackColor(uint32_t color) {
    // The colour is part of the retained image, so the image has to be drawn again, not just
    // copied to the screen.
    backColor_ = color;
    logic_.draw();
}

void Slider::setMaximum(int32_t v) {
    // The report's Retry asks again; Ignore stores the value all the same.
    guarded("Slider", "setMaximum", [&] {
        if (!logic_.maxAcceptable(v)) ZV_RAISE(kErrInvalidPropertyValue, "Invalid property value");
    });
    logic_.storeMax(v);
}

void Slider::setMinimum(int32_t v) {
    guarded("Slider", "setMinimum", [&] {
        if (!logic_.minAcceptable(v)) ZV_RAISE(kErrInvalidPropertyValue, "Invalid property value");
    });
    logic_.storeMin(v);
}

void Slider::setValue(int32_t v) { logic_.setValue(v); }

void Slider::setThumbImage(const QImage& picture) {
    // The picture is stored first because the logic lays out and paints with it before
    // setThumbPicture returns. A null picture brings back the drawn thumb, which keeps the last
    // picture's size.
    thumbImage_ = picture;
    logic_.setThumbPicture(!picture.isNull(), picture.width(), picture.height());
}

void Slider::setRailImage(const QImage& picture) {
    railImage_ = picture;
    logic_.setRailPicture(!picture.isNull(), picture.width(), picture.height());
}

void Slider::readProperties(const PropertyBag& stored) {
    // The fallbacks must agree with the defaults writeProperties compares against, since it leaves
    // out values equal to them.
    backColor_ = stored.read<uint32_t>(QStringLiteral("BackColor"), kSysButtonFace);
    setMousePointer(stored.read<int16_t>(QStringLiteral("MousePointer"), 0));
    setMouseIcon(stored.read<QPixmap>(QStringLiteral("MouseIcon"), QPixmap()));
    SliderStored s;
    s.enabled = stored.read<bool>(QStringLiteral("Enabled"), true);
    s.orientation = stored.read<int32_t>(QStringLiteral("Orientation"), 1);
    s.railStyle = stored.read<int32_t>(QStringLiteral("RailStyle"), 0);
    s.showValueTip = stored.read<bool>(QStringLiteral("ShowValueTip"), true);
    s.min = stored.read<int32_t>(QStringLiteral("Min"), 0);
    s.max = stored.read<int32_t>(QStringLiteral("Max"), 10);
    s.value = stored.read<int32_t>(QStringLiteral("Value"), 0);
    thumbImage_ = stored.read<QImage>(QStringLiteral("SliderImage"), QImage());
    railImage_ = stored.read<QImage>(QStringLiteral("RailImage"), QImage());
    // The picture sizes go in before the other properties: placing the thumb for the stored value
    // needs the thumb's size. These calls neither lay out nor paint.
    logic_.loadThumbHolder(!thumbImage_.isNull(), thumbImage_.width(), thumbImage_.height());
    logic_.loadRailHolder(!railImage_.isNull(), railImage_.width(), railImage_.height());
    logic_.readProperties(s);
}

PropertyBag Slider::writeProperties() const {
    PropertyBag bag;
    const SliderStored s = logic_.storedProperties();
    // A default-constructed record serves as the yardstick: only values that differ are written,
    // and a missing name means the default when read back.
    const SliderStored d;
    if (backColor_ != kSysButtonFace) bag.set(QStringLiteral("BackColor"), backColor_);
    if (s.enabled != d.enabled) bag.set(QStringLiteral("Enabled"), s.enabled);
    if (!mouseIcon().isNull()) bag.set(QStringLiteral("MouseIcon"), mouseIcon());
    if (mousePointer() != 0) bag.set(QStringLiteral("MousePointer"), mousePointer());
    if (!thumbImage_.isNull()) bag.set(QStringLiteral("SliderImage"), thumbImage_);
    if (s.orientation != d.orientation) bag.set(QStringLiteral("Orientation"), s.orientation);
    if (!railImage_.isNull()) bag.set(QStringLiteral("RailImage"), railImage_);
    if (s.railStyle != d.railStyle) bag.set(QStringLiteral("RailStyle"), s.railStyle);
    if (s.showValueTip != d.showValueTip) bag.set(QStringLiteral("ShowValueTip"), s.showValueTip);
    if (s.min != d.min) bag.set(QStringLiteral("Min"), s.min);
    if (s.max != d.max) bag.set(QStringLiteral("Max"), s.max);
    if (s.value != d.value) bag.set(QStringLiteral("Value"), s.value);
    return bag;
}

void Slider::controlResized() {
    // Must come before layout, which compares the size it wants with the stored one and asks for a
    // resize only when they differ.
    logic_.setSurfaceSize(width(), height());
    logic_.layout();
}

void Slider::sliderResize(int width, int height) { resizeSelf(width, height); }

void Slider::sliderPaint() {
    const int w = logic_.surfaceWidth();
    const int h = logic_.surfaceHeight();
    if (w <= 0 || h <= 0) {
        surface_ = QImage();
        update();
        return;
    }
    // The image is reused while the size stays the same, so each drag step repaints without a new
    // allocation. The fill wipes the old thumb.
    if (surface_.size() != QSize(w, h)) surface_ = QImage(w, h, QImage::Format_RGB32);
    surface_.fill(storedColor(backColor_));
    QPainter painter(&surface_);
    if (logic_.railStyle() == kRailFromPicture) {
        if (logic_.hasRailPicture())
            painter.drawImage(logic_.railPictureX(), logic_.railPictureY(), railImage_);
    } else if (logic_.railStyle() >= 0 && logic_.railStyle() <= 4) {
        drawEdge(painter, logic_.railRect(), edgeOfRailStyle(logic_.railStyle()));
    }
    // The thumb is painted after the rail so that it covers it.
    const PixelRect box = logic_.thumbBox();
    if (logic_.hasThumbPicture()) {
        painter.drawImage(box.left, box.top, thumbImage_);
    } else {
        // QRect built from two points includes both, while the box's right and bottom lie just
        // outside it: a box from 30 to 41 fills columns 30 to 40.
        painter.fillRect(QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1)),
                         storedColor(kSysButtonFace));
        drawEdge(painter, box, kEdgeRaised);
    }
    painter.end();
    update();
}

void Slider::sliderShowTip() {
    // A tip already open is reused, so repeated calls during a drag update its text and move it.
    SliderValueTip* tip = sharedTip().data();
    if (!tip) {
        tip = new SliderValueTip();
        sharedTip() = tip;
    }
    tip->valueLabel->setText(QString::number(logic_.value()));
    // The label must have its new size before tipPlacement reads it; "100" needs a wider tip than
    // "9".
    tip->valueLabel->adjustSize();
    const QPoint screen = mapToGlobal(QPoint(0, 0));
    const TipPlacement at =
        logic_.tipPlacement(screen.x(), screen.y(), tip->valueLabel->width(), tip->valueLabel->height());
    tip->setGeometry(at.x, at.y, at.width, at.height);
    tip->valueLabel->update();
    tip->show();
    tip->raise();
}

void Slider::sliderCloseTip() { closeSharedTip(); }

void Slider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!surface_.isNull()) painter.drawImage(0, 0, surface_);
}

void Slider::showEvent(QShowEvent* event) {
    ControlBase::showEvent(event);
    // Loading properties paints nothing, so the image is brought up to date when the control is
    // shown.
    logic_.draw();
}

void Slider::mousePressEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    logic_.press(buttonNumber(event->button()), shiftState(event->modifiers()), float(p.x()),
                 float(p.y()));
}

void Slider::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    // Moves are passed on whether or not a button is held; the logic ignores them outside a drag.
    logic_.move(float(p.x()), float(p.y()));
}

void Slider::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    logic_.release(buttonNumber(event->button()), shiftState(event->modifiers()), float(p.x()),
                   float(p.y()));
}

void Slider::mouseDoubleClickEvent(QMouseEvent*) {
    // The second press of a double click has already come as a press; it is not a second one.
}

}  // namespace zv
