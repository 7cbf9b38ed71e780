// The program's slider control: a thumb dragged along a rail picks a whole number between the
// minimum and the maximum; while it is dragged the shared value tip shows the number beside the
// thumb. The rules live in SliderLogic; this class paints its retained surface and emits the
// events as Qt signals.
//
// Signals are emitted synchronously, so a handler of valueChanged may set the value again.
#pragma once

#include <QImage>
#include <cstdint>

#include "controls/control_base.h"
#include "controls/property_bag.h"
#include "controls/slider_logic.h"

class QLabel;

namespace zv {

// The borderless window shared by every slider that shows the value while a thumb is dragged.
class SliderValueTip : public QWidget {
    Q_OBJECT
public:
    SliderValueTip();
    QLabel* valueLabel;
    const QImage& surface() const { return surface_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage surface_;
};

class Slider : public ControlBase, private SliderSink {
    Q_OBJECT
public:
    explicit Slider(QWidget* parent = nullptr);
    ~Slider() override;

    // False ignores presses only: nothing is greyed and a release inside still emits clicked.
    // (It deliberately hides QWidget::setEnabled, which would also swallow that release.)
    bool enabled() const { return logic_.enabled(); }
    void setEnabled(bool on) { logic_.setEnabled(on); }
    uint32_t backColor() const { return backColor_; }
    void setBackColor(uint32_t color);
    int32_t maximum() const { return logic_.max(); }
    void setMaximum(int32_t v);
    int32_t minimum() const { return logic_.min(); }
    void setMinimum(int32_t v);
    int32_t value() const { return logic_.value(); }
    void setValue(int32_t v);
    int32_t orientation() const { return logic_.orientation(); }
    void setOrientation(int32_t o) { logic_.setOrientation(o); }
    int32_t railStyle() const { return logic_.railStyle(); }
    void setRailStyle(int32_t s) { logic_.setRailStyle(s); }
    QImage thumbImage() const { return thumbImage_; }
    void setThumbImage(const QImage& picture);
    QImage railImage() const { return railImage_; }
    void setRailImage(const QImage& picture);
    bool showValueTip() const { return logic_.showValueTip(); }
    void setShowValueTip(bool on) { logic_.setShowValueTip(on); }

    // The window definition's values for this placement (names without regard to case).
    void readProperties(const PropertyBag& stored);
    PropertyBag writeProperties() const;

    // What the control shows, as last drawn.
    const QImage& surface() const { return surface_; }
    const SliderLogic& logic() const { return logic_; }
    // The value tip while it exists.
    static SliderValueTip* tipWindow();

signals:
    void clicked();
    void reachedMinimum();
    void reachedMaximum();
    void valueChanged();
    void pressed(short shift);
    void released(short shift);

protected:
    void controlResized() override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void sliderResize(int width, int height) override;
    void sliderPaint() override;
    void sliderShowTip() override;
    void sliderCloseTip() override;
    void raiseClicked() override { emit clicked(); }
    void raiseReachedMinimum() override { emit reachedMinimum(); }
    void raiseReachedMaximum() override { emit reachedMaximum(); }
    void raiseValueChanged() override { emit valueChanged(); }
    void raisePressed(int16_t shift) override { emit pressed(shift); }
    void raiseReleased(int16_t shift) override { emit released(shift); }

    SliderLogic logic_;
    uint32_t backColor_;
    QImage thumbImage_;
    QImage railImage_;
    QImage surface_;
};

}  // namespace zv
