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
    QSize frame;   // the window's frame, title bar included
    QRect screen;  // the screen's free area: the window stands whole on it
    // The window it opens beside (none: a null rectangle). Among places equally good it stands at
    // the anchor's right at its top, else at its left at its top, else below it, else above it,
    // else as near that first place as it can.
    QRect anchor;
    // Where the window would stand of itself (centred, or a place of its own): it stands as near
    // there as the rectangles below allow, and the anchor and `open` do not count.
    std::optional<QPoint> wanted;
    // Covered only as far as the screen leaves no room: the main window's Menu row, another window
    // of the same kind, the avatar a dressing room dresses.
    std::vector<QRect> never;
    // Then covered as little as the screen allows: controls that must stay readable.
    std::vector<QRect> keepClear;
    // Then, with the anchor, covered as little as the screen allows: the other windows open.
    std::vector<QRect> open;
};

// The top-left of the window's frame by the rules.
QPoint placeWindow(const PlacementRules& rules);

// Whether some place of the screen (tried on a 4-pixel grid) takes a window of `size` over none of
// `avoid`: where there is none, no placing can keep a window off them all.
bool screenHasRoomFor(QSize size, const QRect& screen, const std::vector<QRect>& avoid);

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

// How a window stands at its first show (Form::showEvent, before the window manager maps it).
enum class FirstPlace { BesideTheAnchor, Centred, ItsOwn };
// Beside the anchor and the windows open; centred on the screen; or where it was moved to: in each
// case off what the anchor keeps free, whole on the screen, with the frame it will have.
void placeAtFirstShow(QWidget& window, FirstPlace how);

// Whether the window's first placing still watches it (two seconds after its framing), ready to
// place it again should the window manager frame, resize or move it.
bool stillPlacing(const QWidget& window);

// Moves the window beside `other` by placeWindow, with the frames of both, never over `never` where
// the screen leaves room, as little over `keepClear` as it allows, then as little over `open` and
// `other` (screen coordinates).
void placeBeside(QWidget& window, const QWidget& other, const std::vector<QRect>& never = {},
                 const std::vector<QRect>& keepClear = {}, const std::vector<QRect>& open = {});

}  // namespace zv
