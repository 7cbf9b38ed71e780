// Mouse presses and releases sent straight to a widget, for windows the tests never show. Qt's test
// mouse helpers take the window system's path in this binary (grabs and window shapes apply), and
// that path needs a shown window.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

namespace zvtest {

inline void sendMouse(QEvent::Type type, QWidget* widget, Qt::MouseButton button, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void pressOn(QWidget* widget, Qt::MouseButton button, QPoint at) {
    sendMouse(QEvent::MouseButtonPress, widget, button, at, button);
}
inline void pressOn(QWidget* widget, Qt::MouseButton button = Qt::LeftButton) {
    pressOn(widget, button, widget->rect().center());
}

inline void releaseOn(QWidget* widget, Qt::MouseButton button, QPoint at) {
    sendMouse(QEvent::MouseButtonRelease, widget, button, at, Qt::NoButton);
}
inline void releaseOn(QWidget* widget, Qt::MouseButton button = Qt::LeftButton) {
    releaseOn(widget, button, widget->rect().center());
}

inline void clickOn(QWidget* widget, Qt::MouseButton button = Qt::LeftButton) {
    pressOn(widget, button);
    releaseOn(widget, button);
}

}  // namespace zvtest
