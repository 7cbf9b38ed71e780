// A picture control that reports presses, releases, clicks and moves with the button state and
// the position in its own pixels: the frame's close, minimise and menu pictures, the chat panel,
// click areas over painted buttons.
#pragma once

#include <QLabel>
#include <functional>

namespace zv {

enum MouseButtonBits { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };

struct PointerEvent {
    int buttons = 0;  // MouseButtonBits: the button pressed, or those held while moving
    int x = 0;
    int y = 0;
};

class PictureArea : public QLabel {
    Q_OBJECT
public:
    explicit PictureArea(QWidget* parent = nullptr);

    std::function<void(const PointerEvent&)> onPressed;
    std::function<void(const PointerEvent&)> onReleased;
    std::function<void(const PointerEvent&)> onMoved;
    std::function<void()> onClicked;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool pressedInside_ = false;
};

// The button bits of a Qt button set.
int buttonBits(Qt::MouseButtons buttons);

}  // namespace zv
