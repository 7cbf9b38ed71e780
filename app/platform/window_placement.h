// Where a window opens on the screen: one search over plain rectangles (screen coordinates, frames
// with their title bars), used by every window that opens beside another or places itself.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace zv {

struct PlacementRules {
    QSize frame{};   // the window's frame, title bar included
    QRect screen{};  // the screen's free area: the window stands whole on it
    // The window it opens beside (none: a null rectangle). Among places equally good it stands at
    // the anchor's right at its top, else at its left at its top, else below it, else above it,
    // else as near that first place as it can.
    QRect anchor{};
    // Where the window would stand of itself (centred, or a place of its own): it stands as near
    // there as the rectangles below allow, and the anchor does not count; of `open` only their title
    // bars count: a window whose place is on one steps down and right off it (a cascade) where the
    // screen has room (a centred window counts the other centred windows shown).
    std::optional<QPoint> wanted{};
    // Covered only as far as the screen leaves no room: the main window's Menu row, another window
    // of the same kind, the avatar a dressing room dresses.
    std::vector<QRect> never{};
    // Then covered as little as the screen allows: controls that must stay readable.
    std::vector<QRect> keepClear{};
    // Then, with the anchor, covered as little as the screen allows: the other windows open.
    std::vector<QRect> open{};
};

// The top-left of the window's frame by the rules.
QPoint placeWindow(const PlacementRules& rules);

// Whether some place of the screen (tried on a 4-pixel grid) takes a window of `size` over none of
// `avoid`: where there is none, no placing can keep a window off them all.
bool screenHasRoomFor(QSize size, const QRect& screen, const std::vector<QRect>& avoid);

// The size a window whose view scales takes where the screen has no room for `frame` off `never`:
// the largest of the same shape, down to half of it, that has room; `frame` where it has room, or
// where even half of it has none (then it covers what it must at its own size).
QSize sizeWithRoom(QSize frame, const QRect& screen, const std::vector<QRect>& never);

// The frame a window will have: its frame once the window manager has framed it; before that only
// its client area is known, and it will be framed as the windows already framed are: the largest of
// their decorations (the frame's margins round the client: its title bar above) is put round the
// client where it stands.
QRect framedRect(const QRect& client, const QRect& frame, const std::vector<QMargins>& decorations);

// ---- on the screen

// The window the others open beside (the main window) and what of it no window opening beside it
// may cover where the screen leaves room (its Menu row), in screen coordinates; nullptr: none, and
// windows open where they would. Forgotten when that window goes.
void setOpeningAnchor(QWidget* anchor, std::function<std::vector<QRect>()> neverCovered = {});

// Where the window's frame stands, or will stand once the window manager has framed it (framedRect),
// in screen coordinates.
QRect frameOnScreen(const QWidget& window);
// Moves the window so that its frame, or the one the window manager will put round it, stands at
// `topLeft` (a window not framed yet is moved by its client area, which the frame then surrounds).
void moveFrameTo(QWidget& window, QPoint topLeft);

// How a window stands when the program places it: at its first show, at a show after
// Form::placeAtNextShow, and again while the window manager frames it. What every window keeps to
// (whole on the screen, off the main window's Menu row where the screen leaves room) is added by the
// placing itself (rulesFor), never left to the window.
struct Placing {
    enum class Kind {
        Stays,          // where it stands (no rule can be known yet)
        BesideTheMain,  // beside the main window and the windows open
        Centred,        // in the middle of the screen
        Wanted,         // as near `wanted` as the rules allow (a place of its own)
        Beside,         // beside `beside` (the frame of another window), then off the windows open
    };
    Kind kind = Kind::BesideTheMain;
    QRect beside{};
    // The window stood beside: placed again, it takes along this one where it then stands over it.
    const QWidget* besideWindow = nullptr;
    QPoint wanted{};
    // The window's own rules, added to those every window keeps to (PlacementRules).
    std::vector<QRect> never{}, keepClear{}, open{};
    // It belongs beside the main window (the scenes panel, the detached chat): clear of that window
    // and of the others that belong beside it too, as far as the screen allows, wherever it would
    // stand of itself (the chat, detached as the main window is made smaller, leaves the slider
    // that sizes it in sight).
    bool clearOfTheMain = false;
    // Its place of its own (`wanted`) is one on a screen where the main window stands centred, as
    // it opens: the window stands as far off wherever the main window stands now.
    bool followsTheMain = false;
    // Its view scales (the room): where the screen has no room for it off what it may never cover,
    // it is made smaller, keeping its shape (sizeWithRoom), rather than stand over that.
    bool scales = false;
};

// What the screen holds as a window is placed, in screen coordinates.
struct ScreenNow {
    QRect screen{};                      // the free area
    QRect main{};                        // the main window's frame; null while it does not show
    std::vector<QRect> mainKeepsFree{};  // what of the main window no window covers: its Menu row
    std::vector<QRect> others{};         // the frames of the other windows shown
    std::vector<QRect> centred{};        // those of them that opened centred
    std::vector<QRect> besideTheMain{};  // those of them that belong beside the main window
    // What of the other windows shown no window covers where the screen leaves room: the buttons a
    // window opens the others with (setKeptClear).
    std::vector<QRect> othersKeepClear{};
    // What of the other windows shown no window covers where the screen has room off it: their title
    // bars and menus (keepCommandsInReach), counted as the main window's Menu row is.
    std::vector<QRect> othersNeverCovered{};
};

// The one set of rules a window is placed by: its own and what every window keeps to. None: the
// window stays where it stands (Stays, or beside a main window that does not show).
std::optional<PlacementRules> rulesFor(const Placing& placing, QSize frame, const ScreenNow& now);

// The window's rules, asked afresh each time it is placed. A window without them stands beside the
// main window.
void setPlacing(QWidget& window, std::function<Placing()> placing);
bool hasPlacing(const QWidget& window);
// What of the window no window placed while it shows covers, as far as the screen allows (its
// buttons that open the others), in screen coordinates, asked afresh at each placing.
void setKeptClear(QWidget& window, std::function<std::vector<QRect>()> areas);
std::vector<QRect> keptClearAreas(const QWidget& window);

// The band at the top of the window through which the user reaches its own commands: its title bar
// (the window manager's buttons, the one still to be put round it counted) down to the foot of
// `lowest` (its menu bar, its row of buttons), across the window's frame, in screen coordinates.
QRect commandsBand(const QWidget& window, const QWidget& lowest);
// While the window shows, no window the program places covers its commandsBand down to `lowest`
// where the screen has room off it (as the main window's Menu row), and a window standing there as
// the program places this one is placed again.
void keepCommandsInReach(QWidget& window, const QWidget& lowest);

// Places the window now by its rules (a window larger than the screen's free area made as small as
// that area first, its right and lower parts cut, so it stands whole on the screen) and watches it while the window manager frames it (two seconds
// after its framing): framed or resized, it is placed again with the frame it has; moved by someone
// else onto what it may not cover (the window manager placing it of itself, late), it is placed
// again; any other move (the user's, the program's) stays. A window standing beside this one that
// its new place covers is placed again too.
void placeOnScreen(QWidget& window);

// A window the program resizes while it shows (the news reader widened for its 3D panel) that then
// reaches past the screen's edge moves the least it takes to stand whole on the screen, off what no
// window covers where the screen has room; grown larger than the screen, it is first made as small
// as the screen (its right and lower parts cut), as where placed. Otherwise its size is left as the
// program made it. The window base asks it at each change of size; the main window sizes itself.
// Once a window's placing is done, a change of its frame's size with no change of its own (framed
// late, or framed anew: the grip the window manager adds to a window it may resize) is one too.
void keepWholeAsResized(QWidget& window);

// Places the windows shown before the main window, whose place beside it was not known then; the
// main window calls it once it shows, placed.
void placeThoseOwed();

// Whether the window's placing still watches it, ready to place it again should the window manager
// frame, resize or move it.
bool stillPlacing(const QWidget& window);

}  // namespace zv
