#include "platform/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <algorithm>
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
    window.move(openingPlace(window.frameGeometry().size(), anchor->frameGeometry(), open, screen->availableGeometry()));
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

void placeBeside(QWidget& window, const QWidget& other) {
    QScreen* screen = other.screen() ? other.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    const QRect anchor = other.frameGeometry();
    QRect place = window.frameGeometry();
    const int rightRoom = room.right() - anchor.right();
    const int leftRoom = anchor.left() - room.left();
    if (rightRoom >= place.width() || rightRoom >= leftRoom) place.moveLeft(anchor.right() + 1);
    else place.moveRight(anchor.left() - 1);
    place.moveTop(anchor.top());
    place.moveLeft(std::clamp(place.left(), room.left(), std::max(room.left(), room.right() - place.width() + 1)));
    place.moveTop(std::clamp(place.top(), room.top(), std::max(room.top(), room.bottom() - place.height() + 1)));
    window.move(place.topLeft());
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
    const auto onScreen = [&](QPoint p) {
        p.setX(std::clamp(p.x(), room.left(), std::max(room.left(), room.right() - w + 1)));
        p.setY(std::clamp(p.y(), room.top(), std::max(room.top(), room.bottom() - h + 1)));
        return p;
    };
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
