// The main window's size and the scene picture's place in it: the window is w / 1.325 high for an
// outer width of w pixels, and the scene picture stands at w / 15, h / 12, as wide as the inner
// width less two fifteenths of it and 1.4 times less high. Places are rounded, halves to even.
#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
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

// What holds a dragged chat panel in the main window, in the window's coordinates but for `box` (the
// box the user types into, in the panel's).
struct ChatPanelLimits {
    QSize panel;
    QRect box;
    QRegion shape;  // the window's shape (the skin's picture, where it cuts the window)
    QRect menuRow;  // the row of the Menu, minimise and close buttons
};
// Where a drag of the chat panel from `from` towards `wanted` takes it: as far as the panel and its
// box keep as much of themselves inside the window's shape as they have at `from` and the panel
// covers no more of the Menu row than it does there, sliding along the edge it meets. So neither the
// box nor the panel is dragged out of sight, nor the panel over the window's own buttons.
QPoint chatPanelDragPlace(QPoint from, QPoint wanted, const ChatPanelLimits& limits);

// The main window at an outer width, no wider than the screen takes it whole, moved back onto the
// screen where its new size reaches past an edge; the chat stands as its own window where the
// window has no room for its panel, and goes back in where a smaller window made it stand out.
void sizeMainWindowOnScreen(int width);

// The windows that stand beside the main window (the scenes panel, the detached chat) come in front
// of it while it stands in front of the program's other windows (clicked into, grown, moved, or
// reaching the screen): it never hides the slider that sizes it nor the chat's box. One that would
// cover its Menu, minimise or close button (dragged over them) stays behind it, and while another
// window stands in front (the one the user opened or clicked last) nothing is raised over that.
void keepBesideWindowsInFront();

}  // namespace zv
