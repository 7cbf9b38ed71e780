// A user at the X server the program shows on: hands that press the pointer's buttons and the keys
// through the server's test extension (XTest), so each press reaches the window manager and the
// program as a person's does (the window manager raises and focuses the window clicked, a drag of
// a frameless window moves it), and eyes that see what the server shows: where each window stands,
// how the windows are stacked and what part of a widget is in sight, asked point by point of the
// server (the deepest window shown at each point), never taken from where the program put them.
// It speaks on the program's own connection to the server, so it sees every request the program
// made before it looked; off an X server (Qt's offscreen platform) it is not there.
#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace zv::xuser {

// An X server with the test extension answers on the program's display.
bool available();

// The screen's rectangle, as the server has it.
QRect screenRect();
// A window manager runs on the screen (it says so on the root window, as the desktop standards ask).
bool windowManagerRuns();

// The hands. Each request is carried out by the server before the call returns; what the window
// manager and the program make of it comes after, in their own time.
void moveTo(QPoint onScreen);
void press(int button = 1);
void release(int button = 1);
// Moved to the point, pressed and let go there.
void click(QPoint onScreen, int button = 1);
// Keys by their X key symbols (the letters and digits as themselves, XK_Return 0xff0d, XK_Escape
// 0xff1b, ...): pressed with the modifiers held, then let go.
void key(uint32_t keysym, bool down);
void tap(uint32_t keysym, std::initializer_list<uint32_t> modifiers = {});
// Each letter as its key, Shift held for the letters on a key's second level.
void typeText(const std::string& text);
// A mark sent after what the hands did: once the program has read it off its connection it has read
// every event the server sent it before, the clicks and keys among them (the server sends a client
// its events in order). On a busy machine those may wait a while to be read, and a judge that looked
// before would see the program as it was before the click. `inputRead(mark)` says whether it has;
// true off an X server.
uint32_t markInput();
bool inputRead(uint32_t mark);
// Asks the window manager to close the window as its close button does.
void askToClose(const QWidget& window);

inline constexpr uint32_t kReturn = 0xff0d;
inline constexpr uint32_t kEscape = 0xff1b;
inline constexpr uint32_t kShift = 0xffe1;
inline constexpr uint32_t kControl = 0xffe3;
inline constexpr uint32_t kAlt = 0xffe9;
inline constexpr uint32_t kF1 = 0xffbe;  // F5 is kF1 + 4
inline constexpr uint32_t kF5 = kF1 + 4, kF6 = kF1 + 5, kF12 = kF1 + 11;

// The eyes. Where the server shows a widget's top left corner on the screen (through its window's
// place, wherever the program thinks the window stands); none when it is not shown.
std::optional<QPoint> originOnScreen(const QWidget& widget);
// The point `local` of the widget (its own coordinates) on the screen.
std::optional<QPoint> onScreen(const QWidget& widget, QPoint local);
// The frame the window manager stands the window in (the window itself when it has none), as the
// server places it; none when the window is not shown.
std::optional<QRect> frameOf(const QWidget& window);
// The windows the server shows on the screen, top first (the window manager's frames, the menus
// popped up), each by its rectangle; `window`'s own frame is marked.
struct Stacked {
    uint32_t id = 0;
    QRect rect;
};
std::vector<Stacked> stackedTopFirst();
// The frame id of the window's frame; 0 when it is not shown.
uint32_t frameIdOf(const QWidget& window);
// Where the widget is in sight, in its own coordinates: the cells of a `cell`-pixel grid over it
// whose corners all show the widget (the deepest window the server shows there is the widget's own
// window, or a native window of the widget's own children), not another window of any program nor
// a native child window of the widget's window standing over it.
QRegion inSight(const QWidget& widget, int cell = 8);
// The program's window the server shows at the point (its deepest window there is one of the
// program's, or a native child of one); nullptr where none of the program's shows (another
// program's window, a window manager's frame, the bare screen).
QWidget* windowShownAt(QPoint onScreen);
// The same for many points at once.
std::vector<QWidget*> windowsShownAt(const std::vector<QPoint>& onScreen);
// The frame (the child of the screen's root) the server shows uppermost at the point; 0 for none.
uint32_t frameShownAt(QPoint onScreen);
// The same for many points at once.
std::vector<uint32_t> framesShownAt(const std::vector<QPoint>& onScreen);
// A point of the window's title bar (its frame above its client area) in sight, on the screen;
// none when the window has no frame with a title bar or none of it is in sight.
std::optional<QPoint> titleBarPoint(const QWidget& window);
// The widget's point nearest its middle that is in sight, on the screen; none when no part is.
std::optional<QPoint> reachablePoint(const QWidget& widget);
// The middle of the close button the window manager draws at the right end of the window's title
// bar, on the screen; none when the window has no frame with a title bar or that end is covered.
std::optional<QPoint> closeButtonPoint(const QWidget& window);
// The program's window the server sends the keys to now (the one with the input focus); nullptr
// when none of the program's has it.
QWidget* keyboardWindow();

}  // namespace zv::xuser
