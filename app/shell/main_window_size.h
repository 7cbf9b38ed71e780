// The main window's size and the scene picture's place in it: the window is w / 1.325 high for an
// outer width of w pixels, and the scene picture stands at w / 15, h / 12, as wide as the inner
// width less two fifteenths of it and 1.4 times less high. Places are rounded, halves to even.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace zv {

QSize mainWindowSizeFor(int width);

// The width a first start opens the main window at, for which the skins place the chat panel (the
// console) in pixels.
constexpr int kUsualMainWindowWidth = 700;
// How far the chat panel stands from the skin's place in a window of `size`: in a window larger
// than the usual one it keeps its distance from the window's foot and middle, below the scene's
// figure as the skin draws it, rather than stay where the skin puts it in the usual window (over
// her chest in a large one). None in a window no larger.
QPoint consoleShiftFor(QSize size);
QRect scenePicturePlace(double outerWidth, double outerHeight, double innerWidth);

// The main window at an outer width, no wider than the screen takes it whole, moved back onto the
// screen where its new size reaches past an edge; the chat stands as its own window where the
// window has no room for its panel, and goes back in where a smaller window made it stand out.
void sizeMainWindowOnScreen(int width);

// The windows that stand beside the main window (the scenes panel, the detached chat) stay in front
// of it where it covers them: the main window grown over them, or brought in front by a click into
// it, never hides the slider that sizes it nor the chat's box. Asked after each change of size and
// whenever the main window becomes the active one.
void keepBesideWindowsInFront();

}  // namespace zv
