/*
 * Passes one widget's mouse, wheel and key events to the engine's shared input and tells the
 * engine how large the drawing area is. Presses and releases go through presses_, so that losing
 * the focus can let go what was pressed here; moves and wheel turns go to the input directly. Keys
 * travel as scan codes worked out from the window system's native codes.
 */
#include "3d/engine/ogre_view.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

namespace zv::three_d {

namespace {

int buttonIndex(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton: return 0;
        case Qt::RightButton: return 1;
        case Qt::MiddleButton: return 2;
        case Qt::XButton1: return 3;
        default: return -1;
    }
}

}  // namespace

OgreView::OgreView(Engine3D& engine, QWidget* parent) : QWidget(parent), engine_(engine) {
    // The widget gets a window of its own for winId() to name. With the attributes below and the
    // null paint engine, Qt neither buffers nor fills this area over the engine's frame.
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking Qt reports moves only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

uint64_t OgreView::nativeWindow() { return static_cast<uint64_t>(winId()); }

void OgreView::framePresented() {
    ++framesPresented_;
    emit frameShown();
}

PixelSize OgreView::pixelSize() {
    qreal ratio = devicePixelRatioF();
    // Qt counts in logical pixels: a width of 801 at ratio 1.5 is 1201.5, rounded to 1202.
    return {static_cast<float>(std::round(width() * ratio)), static_cast<float>(std::round(height() * ratio))};
}

void OgreView::mouseMoveEvent(QMouseEvent* event) {
    QPoint p = event->position().toPoint();
    engine_.input().mouseMovedTo(p.x(), p.y());
}

void OgreView::mousePressEvent(QMouseEvent* event) {
    // A view that leaves the keyboard to a typed box of its window (the room's) keeps it there.
    if (focusPolicy() & Qt::ClickFocus) setFocus(Qt::MouseFocusReason);
    presses_.mouseButton(engine_.input(), buttonIndex(event->button()), true);
}

void OgreView::mouseReleaseEvent(QMouseEvent* event) {
    presses_.mouseButton(engine_.input(), buttonIndex(event->button()), false);
}

// One usual wheel notch is 120, so a delta of -240 turns by -2.
void OgreView::wheelEvent(QWheelEvent* event) { engine_.input().wheelTurned(event->angleDelta().y() / 120); }

void OgreView::keyPressEvent(QKeyEvent* event) {
    // A held key repeats as press and release pairs, which would look like new presses.
    if (event->isAutoRepeat()) return;
    if (int code = scanCodeOf(event->nativeScanCode(), QGuiApplication::platformName())) presses_.key(engine_.input(), code, true);
}

void OgreView::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) return;
    if (int code = scanCodeOf(event->nativeScanCode(), QGuiApplication::platformName())) presses_.key(engine_.input(), code, false);
}

void OgreView::focusOutEvent(QFocusEvent*) {
    presses_.letGo(engine_.input());
    engine_.input().forgetPosition();
}

// X11 key codes are the kernel's key numbers plus 8, and for the keys of a PC keyboard's main
// block those numbers are its set-1 scan codes.
int scanCodeOf(quint32 nativeScanCode, const QString& platform) {
    // Key code 9 (Escape) gives 1; a result of 0 makes both key handlers pass over the event.
    if (platform != "xcb" || nativeScanCode < 8) return 0;
    return static_cast<int>(nativeScanCode - 8);
}

}  // namespace zv::three_d
