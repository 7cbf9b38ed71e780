#include "platform/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QShowEvent>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "platform/guard.h"
#include "platform/timer.h"
#include "platform/window_placement.h"

namespace zv {
namespace {
// Set on a window the user made give way, until it shows again (passKeysOnFrom).
constexpr const char* kPassesKeysOn = "zvPassesKeysOn";

std::vector<Form*>& loadOrder() {
    static std::vector<Form*> forms;
    return forms;
}

// The windows in the order they last had the keyboard, the latest last.
std::vector<QPointer<Form>>& keyboardOrder() {
    static std::vector<QPointer<Form>> forms;
    return forms;
}

void noteKeyboardIn(Form* form) {
    auto& order = keyboardOrder();
    order.erase(std::remove_if(order.begin(), order.end(), [form](const QPointer<Form>& f) { return !f || f == form; }), order.end());
    order.emplace_back(form);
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
    setProperty(kPassesKeysOn, QVariant());
    if (placedAtShow_) return;
    placedAtShow_ = true;
    const std::optional<QPoint> hiddenAt = std::exchange(hiddenAt_, std::nullopt);
    if (hiddenAt && *hiddenAt != pos()) return;
    // A window without rules of its own opens centred, at the place it was moved to before it was
    // first shown (a place of its own, kept as far off the main window as it is off a main window
    // centred on the screen), or beside the main window.
    if (!hasPlacing(*this)) {
        Placing placing;
        if (opensCentred_) placing.kind = Placing::Kind::Centred;
        else if (testAttribute(Qt::WA_Moved))
            placing = {.kind = Placing::Kind::Wanted, .wanted = frameOnScreen(*this).topLeft(), .followsTheMain = true};
        setPlacing(*this, [placing] { return placing; });
    }
    placeOnScreen(*this);
}

void Form::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A hide of the window manager's (minimised to the taskbar) is no close.
    if (event->spontaneous() || !isWindow() || !placedAtShow_) return;
    placedAtShow_ = false;
    hiddenAt_ = pos();
}

bool keysReach(const QWidget& box) {
    const QWidget* window = box.window();
    return box.isVisible() && window->windowHandle() && QGuiApplication::focusWindow() == window->windowHandle() &&
           window->focusWidget() == &box;
}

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

bool Form::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // Grown while it shows (a panel of its own uncovered), it stays whole on the screen.
    if (event->type() == QEvent::Resize && isWindow() && placedAtShow_) keepWholeAsResized(*this);
    if (event->type() == QEvent::ActivationChange && isWindow() && isActiveWindow()) noteKeyboardIn(this);
    if (event->type() == QEvent::ZOrderChange && isWindow())
        for (QWidget* owned : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (owned->isWindow() && owned->isVisible()) owned->raise();
    return handled;
}

Form* windowKeyboardWasInBefore(const QWidget& leaving) {
    const QWidget* left = leaving.window();
    const auto& order = keyboardOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Form* form = *it;
        if (form && form != left && form->isVisible() && !form->isMinimized()) return form;
    }
    return nullptr;
}

void bringForward(QWidget& window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

namespace {

constexpr const char* kKeysPassedOnName = "KeysOfHiddenWindows";

// The top-level widget a window of the window system shows.
QWidget* widgetOf(const QWindow& window) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == &window) return top;
    return nullptr;
}

class KeysOfHiddenWindows final : public QObject {
public:
    explicit KeysOfHiddenWindows(QObject* parent) : QObject(parent) { setObjectName(kKeysPassedOnName); }
    std::function<QWidget*(const QWidget&)> next;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        // Only keys as the window system hands them over, to the window itself: a key the program
        // or a window sends to one of its own widgets goes where it was sent.
        auto* window = qobject_cast<QWindow*>(receiver);
        if (!window || !next) return false;
        const QWidget* hidden = widgetOf(*window);
        if (!hidden || (window->isVisible() && !hidden->property(kPassesKeysOn).toBool())) return false;
        // A menu or tip that closes hands the keys to no one: its item opens what takes them.
        if (hidden->windowType() == Qt::Popup || hidden->windowType() == Qt::ToolTip) return false;
        QWidget* box = next(*hidden);
        if (!box || box->window() == hidden) return false;
        passKeyOn(*box, static_cast<const QKeyEvent&>(*event));
        return true;
    }
};

}  // namespace

void passKeysOnFrom(QWidget& window) { window.setProperty(kPassesKeysOn, true); }

void passKeyOn(QWidget& box, const QKeyEvent& key) {
    // The key as it came, its time included, by which a held key's repeats are told.
    QKeyEvent passed(key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(), key.nativeModifiers(), key.text(),
                     key.isAutoRepeat(), key.count(), key.device());
    passed.setTimestamp(key.timestamp());
    if (!box.hasFocus()) box.setFocus(Qt::OtherFocusReason);
    QCoreApplication::sendEvent(&box, &passed);
}

void passOnKeysOfHiddenWindows(QCoreApplication& app, std::function<QWidget*(const QWidget& hidden)> next) {
    auto* watch = app.findChild<KeysOfHiddenWindows*>(kKeysPassedOnName, Qt::FindDirectChildrenOnly);
    if (!watch) {
        watch = new KeysOfHiddenWindows(&app);
        app.installEventFilter(watch);
    }
    watch->next = std::move(next);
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
    // Last loaded first; a window owned by another (a dialog over its owner) goes with its owner, and
    // each deleted window leaves the list itself.
    while (!loadOrder().empty()) delete loadOrder().back();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace zv
