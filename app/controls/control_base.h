// What the program's own controls share: their place and size in the host window's units, kept
// exactly as given (a ball's hostLeft may be 12.4 pixels, a slider's hostWidth 1755 layout units) and
// rounded to whole pixels only when applied; a layout entry that runs at once whenever the pixel
// size changes, also while the control is hidden; the pointer-shape numbers; the shift-state
// numbers.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <cstdint>

class QMouseEvent;
class QInputEvent;

namespace zv {

// Layout units are twentieths of a point: the unit skins and the built-in layouts give places in.
inline constexpr double kLayoutUnitsPerPixel = 15.0;

class ControlBase : public QWidget {
    Q_OBJECT
public:
    explicit ControlBase(QWidget* parent = nullptr);

    // Units of the host's scale per pixel: 15 for layout units (the default), 1 for pixels.
    void setHostUnitsPerPixel(double unitsPerPixel);
    double hostUnitsPerPixel() const { return unitsPerPixel_; }

    double hostLeft() const;
    double hostTop() const;
    double hostWidth() const;
    double hostHeight() const;
    void setHostLeft(double v);
    void setHostTop(double v);
    void setHostWidth(double v);
    void setHostHeight(double v);
    // All four at once; the control lays out once.
    void placeAt(double left, double top, double width, double height);

    int16_t mousePointer() const { return mousePointer_; }
    void setMousePointer(int16_t shape);
    QPixmap mouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const QPixmap& icon);

protected:
    // The control's pixel size changed (by the host or by the control): lay out.
    virtual void controlResized() = 0;
    // The control gives itself a size in pixels; the host's units follow exactly.
    void resizeSelf(int width, int height);

    void resizeEvent(QResizeEvent* event) override;

private:
    int toPixels(double v) const;
    void applyPosition();
    void applySize();
    void applyPointer();

    double unitsPerPixel_ = kLayoutUnitsPerPixel;
    // The exact values while they still round to the widget's geometry; re-derived from it when
    // something else moved or sized the widget.
    mutable double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    QSize laidOutSize_{-1, -1};
    int16_t mousePointer_ = 0;
    QPixmap mouseIcon_;
};

// The pointer-shape number that shows the custom mouseIcon().
inline constexpr int16_t kCustomPointer = 99;
Qt::CursorShape pointerShape(int16_t number);

// Mouse button and shift-state numbers of the control events: left 1, right 2, middle 4;
// Shift 1, Ctrl 2, Alt 4.
int16_t buttonNumber(Qt::MouseButton button);
int16_t shiftState(Qt::KeyboardModifiers modifiers);

}  // namespace zv
