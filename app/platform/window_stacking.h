// How the windowing system stacks the program's windows: which stands in front of which. A window
// manager raises the window a user clicks or opens; the program only asks, so that what it raises
// of itself never covers the window the user chose last.
#pragma once

#include <QMargins>
#include <QRect>
#include <optional>
#include <vector>

class QWidget;

namespace zv {

// The program's windows that show (mapped, not minimised; pop-ups and tips aside), from the bottom
// up as the X server stacks them; none where the platform does not tell (no X server).
std::optional<std::vector<QWidget*>> stackedWindows();

// Whether `window` stands in front of every other window of the program that shows, those in
// `notCounted` aside; true where the platform does not tell. A window shown that the window manager
// has not mapped yet will stand in front once mapped: only it counts there (of several, none).
bool standsInFront(const QWidget& window, const std::vector<const QWidget*>& notCounted = {});

// Raises `window` unless it would then cover one of `keepUncovered` (screen coordinates): the
// buttons of the window under it that the user must reach. True when it was raised.
bool raiseUnlessItCovers(QWidget& window, const std::vector<QRect>& keepUncovered);

// Asks the windowing system to give `window` the keyboard, the request sent at once rather than
// when the event loop next runs: keys the user types meanwhile go where the windowing system has
// the keyboard then.
void handKeyboardTo(QWidget& window);

// Makes `window` one that never takes the keyboard: a click on it leaves the keyboard where it is,
// and the windowing system never hands the keyboard to it (as it hands it on from a window that
// goes). It is used with the pointer alone. Called before the window first shows.
void neverTakeKeyboard(QWidget& window);

// The margins the window manager will put round `window`, not framed yet (its borders and title bar
// as it frames a window of its kind now: one the user may resize has a grip at its foot), as the
// window manager answers when asked. None where no window manager runs that answers such a
// question, or where it has not answered within `waitMs` (stopped, or starved on a busy machine).
std::optional<QMargins> frameMarginsToCome(const QWidget& window, int waitMs);

}  // namespace zv
