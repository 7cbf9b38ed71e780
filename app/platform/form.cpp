#include "platform/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <utility>

#include "platform/guard.h"
#include "platform/timer.h"

namespace zv {
namespace {
std::vector<Form*>& loadOrder() {
    static std::vector<Form*> forms;
    return forms;
}

QPointer<QWidget>& openingAnchor() {
    static QPointer<QWidget> anchor;
    return anchor;
}

long long coveredArea(const QRect& a, const QRect& b) {
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : static_cast<long long>(both.width()) * both.height();
}

// The top-left nearest `spot` at which a window of `size` stands whole on `room` (at its top-left
// when it is larger).
QPoint wholeOn(const QRect& room, QPoint spot, const QSize& size) {
    return QPoint(std::clamp(spot.x(), room.left(), std::max(room.left(), room.right() - size.width() + 1)),
                  std::clamp(spot.y(), room.top(), std::max(room.top(), room.bottom() - size.height() + 1)));
}

// Left to itself, a window manager puts a dialog over the window that was active, where it hides
// that window's controls (the main window's Menu button among them): a window that does not place
// itself opens beside the main window and the windows already open.
void placeOpening(QWidget& window) {
    QWidget* anchor = openingAnchor();
    if (!anchor || anchor == &window || !anchor->isVisible() || !window.isWindow()) return;
    QScreen* screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    std::vector<QRect> open;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == &window || w == anchor || !w->isVisible()) continue;
        if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) continue;
        open.push_back(w->frameGeometry());
    }
    std::vector<QSize> decorations;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &window && w->isVisible()) decorations.push_back(w->frameGeometry().size() - w->size());
    const QSize frame = framedSize(window.size(), window.frameGeometry().size(), decorations);
    window.move(openingPlace(frame, anchor->frameGeometry(), open, screen->availableGeometry()));
}
}  // namespace

namespace detail {
void registerLoaded(Form* form) { loadOrder().push_back(form); }
}  // namespace detail

Form::Form(std::string reportName, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), reportName_(std::move(reportName)) {
    setObjectName(QString::fromStdString(reportName_));
}

Form::~Form() {
    auto& forms = loadOrder();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    if (forget_) forget_();
}

void Form::attachAccessor(std::function<void()> forget) { forget_ = std::move(forget); }

void Form::runLoad() {
    loaded_ = true;
    guarded(reportName_, "onLoad", [this] { onLoad(); });
}

bool Form::unload() {
    if (unloading_) return true;
    bool keepLoaded = false;
    guarded(reportName_, "onUnload", [&] { onUnload(keepLoaded); });
    if (keepLoaded) return false;
    release();
    return true;
}

void Form::release() {
    unloading_ = true;
    loaded_ = false;
    for (Timer* t : findChildren<Timer*>()) t->setEnabled(false);
    auto& forms = loadOrder();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    if (forget_) {
        forget_();
        forget_ = nullptr;
    }
    hide();
    deleteLater();
}

void Form::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shownBefore_) return;
    shownBefore_ = true;
    if (!opensCentred_) {
        // A window that was moved before it was first shown has its own place.
        if (!testAttribute(Qt::WA_Moved)) placeOpening(*this);
        return;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

namespace {

long long coveredArea(const QRect& a, const std::vector<QRect>& others) {
    long long sum = 0;
    for (const QRect& other : others) sum += coveredArea(a, other);
    return sum;
}

}  // namespace

QPoint placeBesideOnScreen(const QSize& size, const QRect& anchor, const QRect& screen, const std::vector<QRect>& never,
                           const std::vector<QRect>& keepClear) {
    const int w = size.width();
    const int h = size.height();
    // Every edge of the anchor, the screen and the others a window may stand against.
    std::vector<int> xs{anchor.right() + 1, anchor.left() - w, anchor.left(), screen.left(), screen.right() - w + 1};
    std::vector<int> ys{anchor.top(), anchor.bottom() + 1, anchor.top() - h, screen.top(), screen.bottom() - h + 1};
    for (const std::vector<QRect>* rects : {&never, &keepClear})
        for (const QRect& r : *rects) {
            xs.insert(xs.end(), {r.right() + 1, r.left() - w});
            ys.insert(ys.end(), {r.bottom() + 1, r.top() - h, r.top()});
        }
    const auto onScreen = [&](QPoint spot) { return wholeOn(screen, spot, size); };
    const QPoint first = onScreen({anchor.right() + 1, anchor.top()});
    struct Cost {
        long long never, keepClear, anchor, distance;
        auto operator<=>(const Cost&) const = default;
    };
    std::optional<Cost> best;
    QPoint chosen = first;
    for (int x : xs)
        for (int y : ys) {
            const QPoint spot = onScreen({x, y});
            const QRect place(spot, size);
            const Cost cost{coveredArea(place, never), coveredArea(place, keepClear), coveredArea(place, anchor),
                            (spot - first).manhattanLength()};
            if (!best || cost < *best) {
                best = cost;
                chosen = spot;
            }
        }
    return chosen;
}

void placeBeside(QWidget& window, const QWidget& other, const std::vector<QRect>& never, const std::vector<QRect>& keepClear) {
    QScreen* screen = other.screen() ? other.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // Its frame is known once the platform window is made, which showing it would do anyway.
    if (window.isWindow()) (void)window.winId();
    window.move(placeBesideOnScreen(window.frameGeometry().size(), other.frameGeometry(), screen->availableGeometry(), never,
                                    keepClear));
}

QRegion uncoveredRegion(const QWidget& widget) {
    constexpr int kCell = 16;
    const QWindow* own = widget.window()->windowHandle();
    const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
    const int columns = (widget.width() + kCell - 1) / kCell;
    const int rows = (widget.height() + kCell - 1) / kCell;
    std::vector<char> ownCorner(static_cast<std::size_t>((columns + 1) * (rows + 1)));
    const auto at = [&](int column, int row) { return static_cast<std::size_t>(row * (columns + 1) + column); };
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column <= columns; ++column) {
            const QPoint corner(std::min(column * kCell, widget.width() - 1), std::min(row * kCell, widget.height() - 1));
            ownCorner[at(column, row)] = own && QGuiApplication::topLevelAt(origin + corner) == own;
        }
    QRegion shown;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if (ownCorner[at(column, row)] && ownCorner[at(column + 1, row)] && ownCorner[at(column, row + 1)] &&
                ownCorner[at(column + 1, row + 1)])
                shown += QRect(column * kCell, row * kCell, kCell, kCell);
    return shown & QRect(QPoint(0, 0), widget.size());
}

QPoint openingPlace(QSize frame, const QRect& anchor, const std::vector<QRect>& open, const QRect& room) {
    const int w = frame.width(), h = frame.height();
    constexpr long long kTopRowWeight = 20;
    const QRect topRow(anchor.left(), anchor.top(), anchor.width(), std::min(anchor.height(), 48));
    std::vector<QPoint> places{{anchor.right() + 1, anchor.top()},
                               {anchor.left() - w, anchor.top()},
                               {anchor.left(), anchor.bottom() + 1},
                               {anchor.left(), anchor.top() - h}};
    for (const QRect& o : open) {
        places.emplace_back(o.right() + 1, o.top());
        places.emplace_back(o.left(), o.bottom() + 1);
        places.emplace_back(o.left() - w, o.top());
    }
    places.emplace_back(room.right() - w + 1, room.bottom() - h + 1);
    places.emplace_back(room.left(), room.bottom() - h + 1);
    places.emplace_back(room.right() - w + 1, room.top());
    places.emplace_back(room.left(), room.top());
    const auto onScreen = [&](QPoint p) { return wholeOn(room, p, frame); };
    QPoint best;
    long long bestCover = -1;
    for (const QPoint& wanted : places) {
        const QRect place(onScreen(wanted), frame);
        // The anchor's top row holds its title and its buttons (the main window's Menu): covering
        // them counts many times over.
        long long cover = coveredArea(place, anchor) + kTopRowWeight * coveredArea(place, topRow);
        for (const QRect& o : open) cover += coveredArea(place, o);
        if (bestCover < 0 || cover < bestCover) {
            best = place.topLeft();
            bestCover = cover;
        }
        if (cover == 0) break;
    }
    return best;
}

QSize framedSize(QSize client, QSize frame, const std::vector<QSize>& decorations) {
    if (frame != client) return frame;
    QSize largest(0, 0);
    for (const QSize& d : decorations) largest = largest.expandedTo(d);
    return client + largest;
}

void setOpeningAnchor(QWidget* anchor) { openingAnchor() = anchor; }

void Form::setDefaultAction(std::string handlerName, std::function<void()> action) {
    defaultActionName_ = std::move(handlerName);
    defaultAction_ = std::move(action);
}

void Form::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool presses = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    if (!presses || !defaultAction_ || event->isAutoRepeat()) {
        QWidget::keyPressEvent(event);
        return;
    }
    guarded(reportName_, defaultActionName_, defaultAction_);
}

void Form::closeEvent(QCloseEvent* event) {
    // The platform's close command unloads the window as the program's own unload does; the
    // window itself is released (or kept) by unload(), never by Qt.
    event->ignore();
    unload();
}

void bringForward(QWidget& window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

std::vector<Form*> loadedForms() { return loadOrder(); }

void unloadAllFormsExcept(const Form* keep) {
    for (Form* f : loadedForms()) {
        auto& now = loadOrder();
        if (std::find(now.begin(), now.end(), f) == now.end()) continue;  // gone meanwhile
        if (f != keep) f->unload();
    }
}

void unloadAllForms() { unloadAllFormsExcept(nullptr); }

void destroyAllFormsForTests() {
    std::vector<Form*> forms = loadOrder();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) delete *it;
    loadOrder().clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace zv
