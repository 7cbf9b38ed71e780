/*
 * Turns a widget into a skinned window: it loses its frame, can be dragged by its surface, paints
 * the picture behind its controls and is cut to that picture. The steps can be repeated, as the
 * first two check for earlier work and the last two replace what was set. An event filter holds
 * the grab point between mouse events.
 */
#include "skins/skinned_window.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

#include "skins/window_shape.h"

namespace zv {

namespace {

// Follows a left-button drag that starts on the window's own surface.
class WindowDrag final : public QObject {
public:
    explicit WindowDrag(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        switch (event->type()) {
            case QEvent::MouseButtonPress: {
                auto* e = static_cast<QMouseEvent*>(event);
                if (e->button() == Qt::LeftButton) {
                    // The pointer's offset from the window's corner: a press at (130, 90) on a
                    // window at (100, 50) keeps (30, 40), so a move to (200, 100) puts the window
                    // at (170, 60).
                    grab_ = e->globalPosition().toPoint() - window_->frameGeometry().topLeft();
                    dragging_ = true;
                }
                break;
            }
            case QEvent::MouseMove: {
                auto* e = static_cast<QMouseEvent*>(event);
                if (dragging_ && (e->buttons() & Qt::LeftButton)) window_->move(e->globalPosition().toPoint() - grab_);
                break;
            }
            case QEvent::MouseButtonRelease: dragging_ = false; break;
            default: break;
        }
        return false;  // the window's own handlers still see every press
    }

private:
    QWidget* window_;
    QPoint grab_;
    bool dragging_ = false;
};

void makeFrameless(QWidget* window) {
    // Without this return each new picture would hide and show the window again.
    if (window->windowFlags() & Qt::FramelessWindowHint) return;
    const bool shown = window->isVisible();
    const QPoint place = window->pos();
    // Changing the flags hides a shown window; it comes back where it stood.
    window->setWindowFlags(window->windowFlags() | Qt::FramelessWindowHint);
    window->move(place);
    if (shown) window->show();
}

}  // namespace

void makeDraggable(QWidget* window) {
    constexpr const char* kDraggable = "zvDraggable";
    // The property marks a window that has its filter, so a repeated call adds no second one.
    if (window->property(kDraggable).toBool()) return;
    window->setProperty(kDraggable, true);
    window->installEventFilter(new WindowDrag(window));
}

void setSkinBackground(QWidget* window, const QImage& picture) {
    QPalette p = window->palette();
    // A pixmap brush tiles, so a window larger than the picture repeats it.
    p.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(picture)));
    window->setPalette(p);
    window->setAutoFillBackground(true);
}

void showSkinPicture(QWidget* window, const QImage& picture) {
    makeFrameless(window);
    makeDraggable(window);
    setSkinBackground(window, picture);
    shapeWindow(window, picture);
}

}  // namespace zv
