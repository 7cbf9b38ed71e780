#include "platform/window_placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>

namespace zv {
namespace {

long long coveredArea(const QRect& place, const std::vector<QRect>& others) {
    long long sum = 0;
    for (const QRect& other : others) {
        const QRect both = place.intersected(other);
        if (!both.isEmpty()) sum += static_cast<long long>(both.width()) * both.height();
    }
    return sum;
}

// The top-left nearest `spot` at which a window of `size` stands whole on `screen` (at its top-left
// when it is larger).
QPoint wholeOn(const QRect& screen, QPoint spot, const QSize& size) {
    return QPoint(std::clamp(spot.x(), screen.left(), std::max(screen.left(), screen.right() - size.width() + 1)),
                  std::clamp(spot.y(), screen.top(), std::max(screen.top(), screen.bottom() - size.height() + 1)));
}

bool overlap(int firstFrom, int firstTo, int secondFrom, int secondTo) {
    return firstFrom <= secondTo && secondFrom <= firstTo;
}

// 0 at the anchor's right at its top, 1 at its left at its top, 2 below it, 3 above it, 4 elsewhere.
int sideRank(const QRect& place, const QRect& anchor) {
    if (place.topLeft() == QPoint(anchor.right() + 1, anchor.top())) return 0;
    if (place.topRight() == QPoint(anchor.left() - 1, anchor.top())) return 1;
    const bool under = overlap(place.left(), place.right(), anchor.left(), anchor.right());
    if (under && place.top() == anchor.bottom() + 1) return 2;
    if (under && place.bottom() == anchor.top() - 1) return 3;
    return 4;
}

}  // namespace

bool screenHasRoomFor(QSize size, const QRect& screen, const std::vector<QRect>& avoid) {
    for (int y = screen.top(); y + size.height() - 1 <= screen.bottom(); y += 4)
        for (int x = screen.left(); x + size.width() - 1 <= screen.right(); x += 4) {
            const QRect place(QPoint(x, y), size);
            if (std::none_of(avoid.begin(), avoid.end(), [&](const QRect& r) { return r.intersects(place); })) return true;
        }
    return false;
}

QPoint placeWindow(const PlacementRules& rules) {
    const QSize size = rules.frame;
    const int w = size.width(), h = size.height();
    const QRect& anchor = rules.anchor;
    const bool beside = anchor.isValid() && !rules.wanted;
    const QPoint first =
        wholeOn(rules.screen, rules.wanted ? *rules.wanted : beside ? QPoint(anchor.right() + 1, anchor.top()) : rules.screen.topLeft(), size);

    // Every edge a window may stand against: the screen's, the anchor's and each rectangle's.
    std::vector<int> xs{first.x(), rules.screen.left(), rules.screen.right() - w + 1};
    std::vector<int> ys{first.y(), rules.screen.top(), rules.screen.bottom() - h + 1};
    const auto edgesOf = [&](const QRect& r) {
        xs.insert(xs.end(), {r.right() + 1, r.left() - w, r.left(), r.right() - w + 1});
        ys.insert(ys.end(), {r.bottom() + 1, r.top() - h, r.top(), r.bottom() - h + 1});
    };
    if (anchor.isValid()) edgesOf(anchor);
    for (const std::vector<QRect>* rects : {&rules.never, &rules.keepClear, &rules.open})
        for (const QRect& r : *rects) edgesOf(r);

    std::vector<QRect> covered;
    if (beside) {
        covered = rules.open;
        covered.push_back(anchor);
    }
    struct Cost {
        long long never, keepClear, covered;
        int side;
        int distance;
        auto operator<=>(const Cost&) const = default;
    };
    Cost best{};
    QPoint chosen = first;
    bool any = false;
    for (int x : xs)
        for (int y : ys) {
            const QRect place(wholeOn(rules.screen, {x, y}, size), size);
            const Cost cost{coveredArea(place, rules.never), coveredArea(place, rules.keepClear), coveredArea(place, covered),
                            beside ? sideRank(place, anchor) : 0, (place.topLeft() - first).manhattanLength()};
            if (!any || cost < best) {
                any = true;
                best = cost;
                chosen = place.topLeft();
            }
        }
    return chosen;
}

QRect framedRect(const QRect& client, const QRect& frame, const std::vector<QMargins>& decorations) {
    if (frame != client) return frame;
    QMargins largest;
    for (const QMargins& d : decorations)
        largest = QMargins(std::max(largest.left(), d.left()), std::max(largest.top(), d.top()), std::max(largest.right(), d.right()),
                           std::max(largest.bottom(), d.bottom()));
    return client.marginsAdded(largest);
}

// ---- on the screen

namespace {

struct OpeningAnchor {
    QPointer<QWidget> window;
    std::function<std::vector<QRect>()> neverCovered;
};

OpeningAnchor& openingAnchor() {
    static OpeningAnchor anchor;
    return anchor;
}

bool framedByTheWindowManager(const QWidget& window) {
    const Qt::WindowType type = window.windowType();
    return !(window.windowFlags() & Qt::FramelessWindowHint) && type != Qt::Popup && type != Qt::ToolTip &&
           type != Qt::SplashScreen;
}

bool framed(const QWidget& window) { return window.frameGeometry() != window.geometry(); }

// The decoration of the last window seen framed: the window manager frames the next ones alike.
QMargins& lastDecoration() {
    static QMargins decoration;
    return decoration;
}

QMargins decorationOf(const QWidget& window) {
    const QRect f = window.frameGeometry(), g = window.geometry();
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

QRect freeScreenArea(const QWidget& window) {
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

constexpr const char* kPlacingWatch = "zv-placing";

// The window's frame covers one of `never` though the screen has room for it off them all.
bool coversWhatItNeedNot(const QWidget& window, const std::vector<QRect>& never, const QRect& screen) {
    const QRect frame = window.frameGeometry();
    const bool covers = std::any_of(never.begin(), never.end(), [&](const QRect& r) { return r.intersects(frame); });
    return covers && screenHasRoomFor(frame.size(), screen, never);
}

// A window placed before the window manager framed it (and no window framed before to tell how
// large its frame would be), or before it took its final size, is placed again once its frame is
// known, and for two seconds after its framing: the time counts from the framing, not the show, as
// on a busy machine the window manager may frame a window seconds later. In that time a move this
// placing did not make that leaves the window where it `standsWrong` (the window manager placing
// it of itself, late) is undone; any other move is the user's or the program's and stays.
void placeAgainOnceFramed(QWidget& window, std::function<void()> place, std::function<bool()> standsWrong) {
    if (!framedByTheWindowManager(window)) return;
    auto* poll = new QTimer(&window);
    poll->setObjectName(kPlacingWatch);
    struct Watch {
        int ticks = 0, framedTicks = 0;
        QSize placedSize;
        QPoint placedAt;
    };
    auto watch = std::make_shared<Watch>();
    if (framed(window)) {
        watch->placedSize = window.frameGeometry().size();
        watch->placedAt = window.frameGeometry().topLeft();
    }
    QObject::connect(poll, &QTimer::timeout, &window,
                     [poll, watch, &window, place = std::move(place), standsWrong = std::move(standsWrong)] {
        ++watch->ticks;
        if (framed(window)) ++watch->framedTicks;
        // A window never framed (no window manager) is given up after twenty seconds.
        const bool done = watch->framedTicks >= 80 || watch->ticks >= 800;
        if (!done && framed(window)) {
            lastDecoration() = decorationOf(window);
            const QRect frame = window.frameGeometry();
            const bool resized = frame.size() != watch->placedSize;
            const bool movedWrong = !resized && frame.topLeft() != watch->placedAt && standsWrong();
            if (resized || movedWrong) {
                place();
                watch->placedSize = window.frameGeometry().size();
                watch->placedAt = window.frameGeometry().topLeft();
            }
        }
        if (!done) return;
        poll->stop();
        poll->deleteLater();
    });
    poll->start(25);
}

}  // namespace

bool stillPlacing(const QWidget& window) {
    const auto* watch = window.findChild<QTimer*>(kPlacingWatch, Qt::FindDirectChildrenOnly);
    return watch && watch->isActive();
}

QRect frameOnScreen(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    if (!framedByTheWindowManager(window)) return frame;
    std::vector<QMargins> decorations{lastDecoration()};
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &window && w->isVisible() && framedByTheWindowManager(*w) && framed(*w)) {
            decorations.push_back(decorationOf(*w));
            lastDecoration() = decorations.back();
        }
    return framedRect(window.geometry(), frame, decorations);
}

void moveFrameTo(QWidget& window, QPoint topLeft) {
    if (framed(window) || !framedByTheWindowManager(window)) {
        window.move(topLeft);
        return;
    }
    // Not framed yet: the frame will surround the client where it stands.
    window.move(topLeft + (window.geometry().topLeft() - frameOnScreen(window).topLeft()));
}

void setOpeningAnchor(QWidget* anchor, std::function<std::vector<QRect>()> neverCovered) {
    openingAnchor() = {anchor, anchor ? std::move(neverCovered) : nullptr};
}

namespace {

void placeFirst(QWidget& window, FirstPlace how) {
    const OpeningAnchor& anchor = openingAnchor();
    const bool anchored = anchor.window && anchor.window != &window && anchor.window->isVisible();
    if (how != FirstPlace::Centred && !anchored) return;
    const QRect screen = freeScreenArea(anchored ? *anchor.window : window);
    if (screen.isEmpty()) return;
    const QRect frame = frameOnScreen(window);
    PlacementRules rules{frame.size(), screen, {}, {}, {}, {}, {}};
    if (anchored && anchor.neverCovered) rules.never = anchor.neverCovered();
    switch (how) {
        case FirstPlace::BesideTheAnchor:
            rules.anchor = anchor.window->frameGeometry();
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w == &window || w == anchor.window || !w->isVisible()) continue;
                if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) continue;
                rules.open.push_back(frameOnScreen(*w));
            }
            break;
        case FirstPlace::Centred: {
            QRect centred(QPoint(0, 0), frame.size());
            centred.moveCenter(screen.center());
            rules.wanted = centred.topLeft();
            break;
        }
        case FirstPlace::ItsOwn: rules.wanted = frame.topLeft(); break;
    }
    const QPoint place = placeWindow(rules);
    if (how != FirstPlace::ItsOwn || place != frame.topLeft()) moveFrameTo(window, place);
}

}  // namespace

// Left to itself, a window manager puts a dialog over the window that was active, where it hides
// that window's controls (the main window's Menu button among them); a centred window or one with a
// place of its own may stand there too.
void placeAtFirstShow(QWidget& window, FirstPlace how) {
    if (!window.isWindow()) return;
    placeFirst(window, how);
    placeAgainOnceFramed(window, [&window, how] { placeFirst(window, how); }, [&window] {
        const OpeningAnchor& anchor = openingAnchor();
        if (!anchor.window || anchor.window == &window || !anchor.neverCovered) return false;
        return coversWhatItNeedNot(window, anchor.neverCovered(), freeScreenArea(*anchor.window));
    });
}

namespace {

void placeBesideNow(QWidget& window, const QWidget& other, const std::vector<QRect>& never, const std::vector<QRect>& keepClear,
                    const std::vector<QRect>& open) {
    const QRect screen = freeScreenArea(other);
    if (screen.isEmpty()) return;
    // Its frame is known once the platform window is made, which showing it would do anyway.
    if (window.isWindow()) (void)window.winId();
    PlacementRules rules{frameOnScreen(window).size(), screen, frameOnScreen(other), {}, never, keepClear, open};
    moveFrameTo(window, placeWindow(rules));
}

}  // namespace

void placeBeside(QWidget& window, const QWidget& other, const std::vector<QRect>& never, const std::vector<QRect>& keepClear,
                 const std::vector<QRect>& open) {
    placeBesideNow(window, other, never, keepClear, open);
    QPointer<const QWidget> anchor(&other);
    placeAgainOnceFramed(
        window, [&window, anchor, never, keepClear, open] { if (anchor) placeBesideNow(window, *anchor, never, keepClear, open); },
        [&window, anchor, never] { return anchor && coversWhatItNeedNot(window, never, freeScreenArea(*anchor)); });
}

}  // namespace zv
