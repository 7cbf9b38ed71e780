#include "platform/window_placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <initializer_list>
#include <tuple>
#include <memory>
#include <utility>

#include "platform/window_stacking.h"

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

QSize sizeWithRoom(QSize frame, const QRect& screen, const std::vector<QRect>& never) {
    if (frame.isEmpty() || screenHasRoomFor(frame, screen, never)) return frame;
    const auto ofHeight = [&frame](int height) {
        return QSize(std::max(1, static_cast<int>(static_cast<long long>(frame.width()) * height / frame.height())), height);
    };
    // Found by halving the heights between one that has room and one that has none.
    int fits = (frame.height() + 1) / 2, tooBig = frame.height();
    if (!screenHasRoomFor(ofHeight(fits), screen, never)) return frame;
    while (tooBig - fits > 1) {
        const int height = (fits + tooBig) / 2;
        (screenHasRoomFor(ofHeight(height), screen, never) ? fits : tooBig) = height;
    }
    return ofHeight(fits);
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
    // A window whose top edge stands by another's, across it, hides that one's title bar. A window
    // with a place of its own steps off the title bars of the windows open too (two centred windows
    // of about one size would otherwise stand exactly over each other).
    constexpr int kStep = 32;
    const std::vector<QRect>& titled = beside ? covered : rules.open;
    const auto onAnothersTitle = [&titled, w](QPoint at) {
        return std::any_of(titled.begin(), titled.end(), [&at, w](const QRect& r) {
            return std::abs(r.top() - at.y()) < kStep && overlap(r.left(), r.right(), at.x(), at.x() + w - 1);
        });
    };
    struct Cost {
        long long never, keepClear, covered;
        int side;
        int distance;
        auto operator<=>(const Cost&) const = default;
    };
    Cost best{}, bestOffTitles{};
    QPoint chosen = first, chosenOffTitles = first;
    bool any = false, anyOffTitles = false;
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
            if (beside && !onAnothersTitle(place.topLeft()) && (!anyOffTitles || cost < bestOffTitles)) {
                anyOffTitles = true;
                bestOffTitles = cost;
                chosenOffTitles = place.topLeft();
            }
        }
    const auto asFarOff = [&](const QRect& place, const Cost& than) {
        return coveredArea(place, rules.never) == than.never && coveredArea(place, rules.keepClear) == than.keepClear;
    };
    // The first place off the others' title bars and as far off what it may not cover as the best,
    // stepping from `from` by `step` (a cascade) until the screen's edge holds it.
    const auto cascade = [&](QPoint from, QPoint step) -> std::optional<QPoint> {
        QPoint previous = wholeOn(rules.screen, from, size) - QPoint(1, 1);
        for (QPoint at = from;; at += step) {
            const QRect place(wholeOn(rules.screen, at, size), size);
            if (place.topLeft() == previous) return std::nullopt;  // held in the screen's corner
            previous = place.topLeft();
            if (asFarOff(place, best) && !onAnothersTitle(place.topLeft())) return place.topLeft();
        }
    };
    if (!beside) {
        // At its own place, unless another window's title bar is there: then down and right from
        // it, else up and left where the screen's corner holds it.
        if (!onAnothersTitle(chosen)) return chosen;
        if (const auto down = cascade(chosen, QPoint(kStep, kStep))) return *down;
        if (const auto up = cascade(chosen, QPoint(-kStep, -kStep))) return *up;
        return chosen;
    }
    if (best.covered == 0) return chosen;
    // No place leaves the windows open uncovered: the one covering least of them is often a corner of
    // the screen, far from the window it was opened beside. It stands at its first place instead,
    // stepped down and right past the windows whose title bar is there already (a cascade), as far
    // off what it may not cover as the best place; where the cascade runs into the screen's corner,
    // where it covers least off the others' title bars.
    if (const auto stepped = cascade(first, QPoint(kStep, kStep))) return *stepped;
    if (anyOffTitles && asFarOff(QRect(chosenOffTitles, size), best)) return chosenOffTitles;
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

std::optional<PlacementRules> rulesFor(const Placing& placing, QSize frame, const ScreenNow& now) {
    using Kind = Placing::Kind;
    if (placing.kind == Kind::Stays || now.screen.isEmpty()) return std::nullopt;
    const bool besideAWindow = placing.kind == Kind::Beside && placing.beside.isValid();
    if (placing.kind == Kind::BesideTheMain && !now.main.isValid()) return std::nullopt;
    PlacementRules rules{.frame = frame, .screen = now.screen, .never = placing.never, .keepClear = placing.keepClear, .open = placing.open};
    if (now.main.isValid()) rules.never.insert(rules.never.end(), now.mainKeepsFree.begin(), now.mainKeepsFree.end());
    rules.never.insert(rules.never.end(), now.othersNeverCovered.begin(), now.othersNeverCovered.end());
    rules.keepClear.insert(rules.keepClear.end(), now.othersKeepClear.begin(), now.othersKeepClear.end());
    if (placing.clearOfTheMain && now.main.isValid()) rules.keepClear.push_back(now.main);
    if (placing.clearOfTheMain) rules.keepClear.insert(rules.keepClear.end(), now.besideTheMain.begin(), now.besideTheMain.end());
    switch (placing.kind) {
        case Kind::Beside:
            if (besideAWindow) {
                rules.anchor = placing.beside;
                for (const QRect& other : now.others)
                    if (other != placing.beside) rules.open.push_back(other);
                if (now.main.isValid()) rules.open.push_back(now.main);
                break;
            }
            if (!now.main.isValid()) return std::nullopt;
            [[fallthrough]];
        case Kind::BesideTheMain:
            rules.anchor = now.main;
            rules.open.insert(rules.open.end(), now.others.begin(), now.others.end());
            break;
        case Kind::Centred: {
            QRect centred(QPoint(0, 0), frame);
            centred.moveCenter(now.screen.center());
            rules.wanted = centred.topLeft();
            // Every centred window wants the same middle: one opening there keeps off the title bars
            // of the centred windows already open.
            rules.open.insert(rules.open.end(), now.centred.begin(), now.centred.end());
            break;
        }
        case Kind::Wanted:
            rules.wanted = placing.wanted;
            if (placing.followsTheMain && now.main.isValid()) {
                QRect centred(QPoint(0, 0), now.main.size());
                centred.moveCenter(now.screen.center());
                *rules.wanted += now.main.topLeft() - centred.topLeft();
            }
            break;
        case Kind::Stays: break;
    }
    return rules;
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

// How long the placing of a window not framed yet waits for the window manager to say what frame it
// will put round it. It answers at once unless it is stopped or starved; then the window is measured
// by the frames of the others, as where no window manager answers.
constexpr int kFrameAnswerWaitMs = 1000;
constexpr const char* kFrameTold = "zv-frame-told";

bool resizable(const QWidget& window) { return window.minimumSize() != window.maximumSize(); }

// What the window manager said it will put round the window, asked before it framed the window, for
// the window's kind then: one the user may resize has a grip at its foot that a fixed one has not.
class FrameTold : public QObject {
public:
    explicit FrameTold(QWidget& window) : QObject(&window), resizable(zv::resizable(window)) { setObjectName(kFrameTold); }
    bool resizable;
    std::optional<QMargins> margins;  // none: no answer came
};

FrameTold* frameToldOf(const QWidget& window) { return window.findChild<FrameTold*>(kFrameTold, Qt::FindDirectChildrenOnly); }

// The answer still holds for the window as it is now.
std::optional<QMargins> frameToldFor(const QWidget& window) {
    const FrameTold* told = frameToldOf(window);
    return told && told->resizable == resizable(window) ? told->margins : std::nullopt;
}

// Not framed yet, the window's frame is asked of the window manager: measured by the frames of the
// windows framed before it, a window shown first would miss its title bar, and a resizable one shown
// after fixed ones its grip, and stand that much past the screen's edge once framed where it was
// put (the program busy meanwhile, as when a 3D view starts, nothing places it again). Asked once
// for each kind the window takes while unframed, so a window manager that does not answer costs one
// wait, not one at each placing.
void askFrameOf(QWidget& window) {
    if (!framedByTheWindowManager(window) || framed(window)) return;
    FrameTold* told = frameToldOf(window);
    if (told && told->resizable == resizable(window)) return;
    delete told;
    told = new FrameTold(window);
    told->margins = frameMarginsToCome(window, kFrameAnswerWaitMs);
}

// The window's frame covers one of `never` though the screen has room for it off them all.
bool coversWhatItNeedNot(const QWidget& window, const std::vector<QRect>& never, const QRect& screen) {
    const QRect frame = window.frameGeometry();
    const bool covers = std::any_of(never.begin(), never.end(), [&](const QRect& r) { return r.intersects(frame); });
    return covers && screenHasRoomFor(frame.size(), screen, never);
}

}  // namespace

bool stillPlacing(const QWidget& window) {
    const auto* watch = window.findChild<QTimer*>(kPlacingWatch, Qt::FindDirectChildrenOnly);
    return watch && watch->isActive();
}

QRect frameOnScreen(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    if (!framedByTheWindowManager(window)) return frame;
    if (const std::optional<QMargins> told = frameToldFor(window); told && frame == window.geometry())
        return window.geometry().marginsAdded(*told);
    std::vector<QMargins> decorations{lastDecoration()};
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &window && w->isVisible() && framedByTheWindowManager(*w) && framed(*w)) decorations.push_back(decorationOf(*w));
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

constexpr const char* kPlacingRules = "zv-placing-rules";
constexpr const char* kPlaceOwed = "zv-place-owed";
constexpr const char* kKeptOffScreen = "zv-kept-off-screen";
// The order the windows came to owe their places in: they are placed in it once the main window shows.
constexpr const char* kOwedSince = "zv-owed-since";

int& owedCount() {
    static int count = 0;
    return count;
}

class PlacingRules : public QObject {
public:
    PlacingRules(QWidget& window, std::function<Placing()> placing) : QObject(&window), placing(std::move(placing)) {
        setObjectName(kPlacingRules);
    }
    std::function<Placing()> placing;
};

PlacingRules* placingRulesOf(const QWidget& window) {
    return window.findChild<PlacingRules*>(kPlacingRules, Qt::FindDirectChildrenOnly);
}

// The areas of a window the others keep off: as far as the screen allows (kKeptClear), or never where
// the screen has room (kNeverCovered).
constexpr const char* kKeptClear = "zv-kept-clear";
constexpr const char* kNeverCovered = "zv-never-covered";

class KeptClear : public QObject {
public:
    KeptClear(QWidget& window, const char* kind, std::function<std::vector<QRect>()> areas) : QObject(&window), areas(std::move(areas)) {
        setObjectName(kind);
    }
    std::function<std::vector<QRect>()> areas;
};

KeptClear* keptClearOf(const QWidget& window, const char* kind = kKeptClear) {
    return window.findChild<KeptClear*>(kind, Qt::FindDirectChildrenOnly);
}

void setAreas(QWidget& window, const char* kind, std::function<std::vector<QRect>()> areas) {
    if (KeptClear* kept = keptClearOf(window, kind)) kept->areas = std::move(areas);
    else new KeptClear(window, kind, std::move(areas));
}

std::vector<QRect> areasOf(const QWidget& window, const char* kind) {
    KeptClear* kept = keptClearOf(window, kind);
    return kept && kept->areas ? kept->areas() : std::vector<QRect>{};
}

Placing placingOf(const QWidget& window) {
    if (PlacingRules* rules = placingRulesOf(window); rules && rules->placing) return rules->placing();
    return {};
}

bool countsAsOpen(const QWidget& w) {
    return w.isVisible() && w.windowType() != Qt::Popup && w.windowType() != Qt::ToolTip;
}

// Whether `upper` stands over `lower` as the X server stacks them (`order`, stackedWindows); false
// where either is not stacked yet (a window being shown is raised as it shows) or none is known.
bool standsOver(const QWidget& upper, const QWidget& lower, const std::optional<std::vector<QWidget*>>& order) {
    if (!order) return false;
    const auto at = [&order](const QWidget& w) { return std::find(order->begin(), order->end(), &w); };
    const auto u = at(upper), l = at(lower);
    return u != order->end() && l != order->end() && u > l;
}

bool keepsCommandsInReach(const QWidget& w) { return keptClearOf(w, kNeverCovered) != nullptr; }

ScreenNow screenNow(const QWidget& window) {
    const OpeningAnchor& anchor = openingAnchor();
    // Asked of the X server only where some window keeps its commands in reach.
    const QWidgetList tops = QApplication::topLevelWidgets();
    const std::optional<std::vector<QWidget*>> order =
        std::any_of(tops.begin(), tops.end(), [&window](const QWidget* w) { return w != &window && countsAsOpen(*w) && keepsCommandsInReach(*w); })
            ? stackedWindows()
            : std::nullopt;
    const bool mainShows = anchor.window && anchor.window != &window && anchor.window->isVisible();
    ScreenNow now;
    now.screen = freeScreenArea(mainShows ? *anchor.window : window);
    if (mainShows) {
        now.main = anchor.window->frameGeometry();
        if (anchor.neverCovered) now.mainKeepsFree = anchor.neverCovered();
    }
    for (QWidget* w : tops) {
        // A window that still owes its place does not stand where it will: it keeps clear of this one
        // once placed.
        if (w == &window || !countsAsOpen(*w) || w->property(kPlaceOwed).toBool()) continue;
        const std::vector<QRect> keptClear = areasOf(*w, kKeptClear);
        now.othersKeepClear.insert(now.othersKeepClear.end(), keptClear.begin(), keptClear.end());
        // A window standing over this one has its commands in reach whatever place this one takes.
        if (!standsOver(*w, window, order)) {
            const std::vector<QRect> commands = areasOf(*w, kNeverCovered);
            now.othersNeverCovered.insert(now.othersNeverCovered.end(), commands.begin(), commands.end());
        }
        if (w == anchor.window) continue;
        now.others.push_back(frameOnScreen(*w));
        if (!placingRulesOf(*w)) continue;
        const Placing placing = placingOf(*w);
        if (placing.kind == Placing::Kind::Centred) now.centred.push_back(now.others.back());
        if (placing.clearOfTheMain) now.besideTheMain.push_back(now.others.back());
    }
    // The toolkit lists its windows in no fixed order; where the rules find places equally good, the
    // one taken must not follow that order, so each start places a window alike.
    const auto inOrder = [](std::vector<QRect>& rects) {
        std::sort(rects.begin(), rects.end(), [](const QRect& a, const QRect& b) {
            return std::tuple(a.y(), a.x(), a.height(), a.width()) < std::tuple(b.y(), b.x(), b.height(), b.width());
        });
    };
    for (std::vector<QRect>* rects : {&now.others, &now.centred, &now.besideTheMain, &now.othersKeepClear, &now.othersNeverCovered})
        inOrder(*rects);
    return now;
}

// The window stands partly off the screen though it fits there, or covers one of what it may never
// cover though the screen has room for it off them all. The first happens when the platform takes a
// move made while the window manager is still framing the window for the client's place rather than
// the frame's: the window lands a frame's width and a title bar's height from where it was put.
bool standsWrong(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const std::optional<PlacementRules> rules = rulesFor(placingOf(window), frame.size(), screenNow(window));
    if (!rules) return false;
    const bool fits = frame.width() <= rules->screen.width() && frame.height() <= rules->screen.height();
    return (fits && !rules->screen.contains(frame)) || coversWhatItNeedNot(window, rules->never, rules->screen);
}

// The decoration of a window framed now is kept for the windows framed once it is gone.
void rememberDecorations() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && framedByTheWindowManager(*w) && framed(*w)) lastDecoration() = decorationOf(*w);
}

// Set while the placing moves or resizes a window: its own changes of size are not the program's.
bool& placingNow() {
    static bool now = false;
    return now;
}

// A window larger than the screen is made as small as the screen: what stands at its right and
// foot is cut rather than the window reaching past the screen's edge. True when it was made smaller
// (a window may refuse: its layout's least size).
bool fitWithin(QWidget& window, QSize frame, const QRect& screen) {
    const QSize over = (frame - screen.size()).expandedTo(QSize(0, 0));
    if (over == QSize(0, 0)) return false;
    const QSize before = window.size(), client = (before - over).expandedTo(QSize(1, 1));
    window.setMinimumSize(window.minimumSize().boundedTo(client));
    window.resize(client);
    return window.size() != before;
}

// Moves the window to its place by its rules; true when it moved.
bool placeByRules(QWidget& window) {
    const bool wasPlacing = std::exchange(placingNow(), true);
    const auto done = qScopeGuard([wasPlacing] { placingNow() = wasPlacing; });
    rememberDecorations();
    askFrameOf(window);
    const QRect frame = frameOnScreen(window);
    const ScreenNow now = screenNow(window);
    const Placing placing = placingOf(window);
    const std::optional<PlacementRules> rules = rulesFor(placing, frame.size(), now);
    // Shown before the main window, the window owes its place until that window shows: what of the
    // main window it may not cover is not known before. One that has no place at all before (its
    // rules say it stays) stays off the screen meanwhile, counted as shown, rather than show where
    // it does not stand.
    const bool owed = !now.main.isValid() && openingAnchor().window && openingAnchor().window != &window;
    window.setProperty(kPlaceOwed, owed);
    if (owed && !window.property(kOwedSince).isValid()) window.setProperty(kOwedSince, ++owedCount());
    if (owed && placing.kind == Placing::Kind::Stays && !(window.windowHandle() && window.windowHandle()->isVisible())) {
        window.setAttribute(Qt::WA_DontShowOnScreen, true);
        window.setProperty(kKeptOffScreen, true);
    }
    if (rules && placing.scales) {
        const QSize fitted = sizeWithRoom(rules->frame, rules->screen, rules->never);
        const QSize before = window.size();
        if (fitted != rules->frame) window.resize(before - (rules->frame - fitted));
        // Placed afresh at the size it took (a window may refuse to be as small as asked).
        if (window.size() != before) {
            placeByRules(window);
            return true;
        }
    }
    // Also where it has no place yet (shown before the main window): whole on the screen it stands on.
    // The main window sizes itself, keeping its shape (sizeMainWindowOnScreen), as does a window
    // whose view scales, by its rules.
    if (!now.screen.isEmpty() && &window != openingAnchor().window.data() && !placing.scales &&
        fitWithin(window, frame.size(), now.screen)) {
        if (rules) placeByRules(window);
        else if (const QRect fitted = frameOnScreen(window); !now.screen.contains(fitted))
            moveFrameTo(window, wholeOn(now.screen, fitted.topLeft(), fitted.size()));
        return true;
    }
    if (!rules) return false;
    const QPoint place = placeWindow(*rules);
    if (place == frame.topLeft()) return false;
    moveFrameTo(window, place);
    return true;
}

// The windows stacked over `window` that stand on what of it it keeps in reach (keepCommandsInReach)
// are placed again, off it where the screen has room: `window` was placed again under them. Those
// under it cover nothing of it, and a window being shown stands over all the others once shown.
void placeOffItsCommands(const QWidget& window) {
    const std::vector<QRect> commands = areasOf(window, kNeverCovered);
    if (commands.empty()) return;
    const std::optional<std::vector<QWidget*>> order = stackedWindows();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == &window || !countsAsOpen(*w) || w == openingAnchor().window.data() || !standsOver(*w, window, order)) continue;
        const QRect frame = frameOnScreen(*w);
        if (std::any_of(commands.begin(), commands.end(), [&frame](const QRect& r) { return r.intersects(frame); })) placeByRules(*w);
    }
}

// The windows standing beside `window` that it now stands over are placed beside it again, and
// those over what it keeps in reach off that.
void takeAlongThoseBeside(const QWidget& window) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == &window || !countsAsOpen(*w) || !placingRulesOf(*w)) continue;
        const Placing placing = placingOf(*w);
        if (placing.kind == Placing::Kind::Beside && placing.besideWindow == &window &&
            frameOnScreen(*w).intersects(frameOnScreen(window)))
            placeByRules(*w);
    }
    placeOffItsCommands(window);
}

// Whether the window manager manages the window (frames it, or stands it in a frame of no border
// when it asks for none): a pop-up or a tip stands where the program puts it.
bool managedByTheWindowManager(const QWidget& window) {
    const Qt::WindowType type = window.windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

// A window that asks for no frame (a skinned one) still stands in one the window manager makes, of
// no border. As it is mapped, the platform can take the client's place in that frame for its place on
// the screen when it looks before the frame is moved where the window was put: the window shows where
// it was put while the program sees it at the screen's corner (a drag would then start from there,
// and the windows placed after it keep clear of the wrong place). Its frame being its own, no move of
// the platform's is wanted while its placing is watched: one the program did not make is undone.
class PlatformMoves : public QObject {
public:
    PlatformMoves(QWidget& window, QObject* owner) : QObject(owner), putAt(window.pos()), window_(window) {
        window.installEventFilter(this);
    }
    QPoint putAt;  // where the program last put it
    bool movedElsewhere = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Move) {
            if (!event->spontaneous()) putAt = window_.pos();
            movedElsewhere = event->spontaneous() && window_.pos() != putAt;
        }
        return false;
    }

private:
    QWidget& window_;
};

constexpr const char* kKeptWhole = "zv-kept-whole";

void stopTimerNamed(QWidget& window, const char* name) {
    if (auto* old = window.findChild<QTimer*>(name, Qt::FindDirectChildrenOnly)) {
        old->stop();
        old->deleteLater();
        old->setObjectName(QString());
    }
}

// Once its placing is done the window's frame can still change with no change of its own size, of
// which the platform tells nothing: framed late (after its watch gave up), or framed anew (the window
// manager adds the grip at the foot of a window the program lets be resized, as it makes a window
// larger than the screen as small as the screen). Each such change is treated as a resize.
void keepWholeWhileShown(QWidget& window) {
    stopTimerNamed(window, kKeptWhole);
    auto* look = new QTimer(&window);
    look->setObjectName(kKeptWhole);
    QObject::connect(look, &QTimer::timeout, &window, [&window, seen = frameOnScreen(window).size()]() mutable {
        if (!window.isVisible() || stillPlacing(window)) return;
        const QSize now = frameOnScreen(window).size();
        if (now == seen) return;
        seen = now;
        keepWholeAsResized(window);
    });
    look->start(250);
}

// The one watch of a window's placing: placing the window again starts it afresh.
void watchWhileFramed(QWidget& window) {
    if (!managedByTheWindowManager(window)) return;
    stopTimerNamed(window, kPlacingWatch);
    stopTimerNamed(window, kKeptWhole);
    auto* poll = new QTimer(&window);
    poll->setObjectName(kPlacingWatch);
    struct Watch {
        int ticks = 0, framedTicks = 0;
        QSize placedSize;
        QPoint placedAt;
        QSize estimate;
    };
    // A window that asks for no frame has its frame at once: it is the window.
    const bool frameless = !framedByTheWindowManager(window);
    const auto settled = [&window, frameless] {
        return frameless ? window.windowHandle() && window.windowHandle()->isExposed() : framed(window);
    };
    auto* platformMoves = frameless ? new PlatformMoves(window, poll) : nullptr;
    auto watch = std::make_shared<Watch>();
    watch->estimate = frameOnScreen(window).size();
    if (framed(window) || frameless) {
        watch->placedSize = window.frameGeometry().size();
        watch->placedAt = window.frameGeometry().topLeft();
    }
    QObject::connect(poll, &QTimer::timeout, &window, [poll, watch, &window, settled, platformMoves] {
        ++watch->ticks;
        if (settled()) ++watch->framedTicks;
        // Not framed yet (or its frame never told), it is measured by the frames of the others: once
        // one of them is framed, it is placed again with the frame that one shows it will have.
        if (!settled() && window.isVisible() && frameOnScreen(window).size() != watch->estimate) {
            if (placeByRules(window)) takeAlongThoseBeside(window);
            watch->estimate = frameOnScreen(window).size();
        }
        // Spread over the screen, it stands where the window manager spreads it.
        const bool spread = window.windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized);
        if (platformMoves && platformMoves->movedElsewhere && window.isVisible() && !spread) {
            platformMoves->movedElsewhere = false;
            window.move(platformMoves->putAt);
        }
        if (settled() && window.isVisible() && !spread) {
            if (!platformMoves) lastDecoration() = decorationOf(window);
            const QRect frame = window.frameGeometry();
            const bool resized = frame.size() != watch->placedSize;
            // Standing where it must not, moved there or not: what it keeps clear of may have come to it
            // (the main window changing its size), or its place was taken before the window manager framed
            // it afresh. Placing it again moves nothing where its rules give the place it has.
            const bool movedWrong = !resized && standsWrong(window);
            // The platform took the frame's place for the client's (the move came while the frame was
            // still being put round the window): the frame stands a border and a title bar off its
            // place, over whatever that place kept clear of.
            const bool movedAsClient =
                !resized && frame.topLeft() != watch->placedAt && window.geometry().topLeft() == watch->placedAt;
            if (resized || movedWrong || movedAsClient) {
                if (placeByRules(window)) takeAlongThoseBeside(window);
                watch->placedSize = window.frameGeometry().size();
                watch->placedAt = window.frameGeometry().topLeft();
            }
        }
        // A window never framed (no window manager) is given up after twenty seconds. The last tick
        // looks at the window as every other did: a change that came just before it is not lost.
        if (watch->framedTicks < 80 && watch->ticks < 800) return;
        poll->stop();
        poll->deleteLater();
        keepWholeWhileShown(window);
    });
    poll->start(25);
}

}  // namespace

void setPlacing(QWidget& window, std::function<Placing()> placing) {
    if (PlacingRules* rules = placingRulesOf(window)) rules->placing = std::move(placing);
    else new PlacingRules(window, std::move(placing));
}

void setKeptClear(QWidget& window, std::function<std::vector<QRect>()> areas) { setAreas(window, kKeptClear, std::move(areas)); }

std::vector<QRect> keptClearAreas(const QWidget& window) { return areasOf(window, kKeptClear); }

QRect commandsBand(const QWidget& window, const QWidget& lowest) {
    const QRect frame = frameOnScreen(window);
    const int foot = lowest.mapToGlobal(QPoint(0, lowest.height() - 1)).y();
    return QRect(frame.left(), frame.top(), frame.width(), std::max(1, foot - frame.top() + 1));
}

void keepCommandsInReach(QWidget& window, const QWidget& lowest) {
    setAreas(window, kNeverCovered, [&window, &lowest] { return std::vector<QRect>{commandsBand(window, lowest)}; });
}

void keepWholeAsResized(QWidget& window) {
    if (placingNow() || !window.isWindow() || !window.isVisible() || &window == openingAnchor().window.data() ||
        stillPlacing(window))
        return;
    const bool wasPlacing = std::exchange(placingNow(), true);
    const auto done = qScopeGuard([wasPlacing] { placingNow() = wasPlacing; });
    const ScreenNow now = screenNow(window);
    if (now.screen.isEmpty()) return;
    // Grown larger than the screen, it is made as small as the screen, as it is where placed.
    fitWithin(window, frameOnScreen(window).size(), now.screen);
    const QRect frame = frameOnScreen(window);
    const std::optional<PlacementRules> rules =
        rulesFor(Placing{.kind = Placing::Kind::Wanted, .wanted = frame.topLeft()}, frame.size(), now);
    if (!rules) return;
    const bool covers = std::any_of(rules->never.begin(), rules->never.end(), [&](const QRect& r) { return r.intersects(frame); });
    if (rules->screen.contains(frame) && !(covers && screenHasRoomFor(frame.size(), rules->screen, rules->never))) return;
    if (const QPoint at = placeWindow(*rules); at != frame.topLeft()) moveFrameTo(window, at);
}

void placeThoseOwed() {
    // In the order they were shown, whatever the order the toolkit lists them in: the one shown first
    // takes its place first, and the next keeps clear of it.
    std::vector<QWidget*> owed;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->property(kPlaceOwed).toBool()) owed.push_back(w);
    std::sort(owed.begin(), owed.end(),
              [](const QWidget* a, const QWidget* b) { return a->property(kOwedSince).toInt() < b->property(kOwedSince).toInt(); });
    for (QWidget* w : owed) {
        placeOnScreen(*w);
        if (w->property(kPlaceOwed).toBool()) continue;
        w->setProperty(kOwedSince, QVariant());
        if (w->property(kKeptOffScreen).toBool()) {
            w->setProperty(kKeptOffScreen, false);
            w->setAttribute(Qt::WA_DontShowOnScreen, false);
            // Shown afresh, it reaches the screen now, at its place.
            w->hide();
            w->show();
        }
        // In front of the main window that showed after it: where the screen has no room beside
        // that window, the main window covers none of its buttons. Not over a window the user
        // opened meanwhile, which stands in front of the main window.
        if (!openingAnchor().window || standsInFront(*openingAnchor().window, {owed.begin(), owed.end()})) w->raise();
    }
    // One placed before another that now stands over it did not know that one's place: it is placed
    // again, keeping clear of it where the screen has room (the detached chat beside the scenes
    // panel on a portrait screen).
    for (auto placed = owed.begin(); placed != owed.end(); ++placed)
        if (std::any_of(placed + 1, owed.end(), [&placed](const QWidget* later) {
                return later->isVisible() && frameOnScreen(**placed).intersects(frameOnScreen(*later));
            }))
            placeOnScreen(**placed);
}

bool hasPlacing(const QWidget& window) { return placingRulesOf(window) != nullptr; }

// Left to itself, a window manager puts a dialog over the window that was active, where it hides
// that window's controls (the main window's Menu button among them); a centred window or one with a
// place of its own may stand there too.
void placeOnScreen(QWidget& window) {
    if (!window.isWindow()) return;
    // Its frame is known once the platform window is made, which showing it does anyway.
    (void)window.winId();
    // Shown afresh, it is framed afresh: what the window manager said before may no longer hold.
    delete frameToldOf(window);
    if (placeByRules(window)) takeAlongThoseBeside(window);
    else placeOffItsCommands(window);
    watchWhileFramed(window);
}

}  // namespace zv
