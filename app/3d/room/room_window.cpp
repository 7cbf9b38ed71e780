#include "3d/room/room_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "3d/engine/ogre_view.h"
#include "3d/room/room.h"
#include "3d/room/room_program.h"
#include "3d/shared/typed_box_keys.h"
#include "3d/shared/view_hooks.h"
#include "controls/storable_text.h"
#include "platform/guard.h"
#include "platform/qttext.h"
#include "platform/window_placement.h"

namespace {

constexpr const char* kRoomWindowName = "RoomWindow";
// The level editor's strip at its own size, which every page's controls fit.
constexpr QSize kLevelEditorSize(362, 678);
}  // namespace

RoomWindow::RoomWindow(zv::three_d::ViewContext views) : zv::Form(kRoomWindowName), views_(std::move(views)) {
    zv::room::registerRoomView();
    setWindowTitle("Zuva 3D");
    resize(966, 731);
    // Beside the main window; its view scales, so on a screen with no room for it off the main
    // window's Menu row it opens smaller rather than over the Menu button.
    zv::setPlacing(*this, [] { return zv::Placing{.scales = true}; });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* menuBar = new QMenuBar(this);
    QMenu* menu = menuBar->addMenu("Menu");
    companionDressingRoomItem = menu->addAction("Dressing Room Zuva");
    userDressingRoomItem = menu->addAction("Dressing Room User");
    companionDressingRoomItem->setEnabled(false);
    userDressingRoomItem->setEnabled(false);
    connect(companionDressingRoomItem, &QAction::triggered, this, zv::guardedSlot(kRoomWindowName, "onCompanionDressingRoomChosen", [this] {
                if (openCompanionDressingRoom_) openCompanionDressingRoom_();
            }));
    connect(userDressingRoomItem, &QAction::triggered, this, zv::guardedSlot(kRoomWindowName, "onUserDressingRoomChosen", [this] {
                if (openUserDressingRoom_) openUserDressingRoom_();
            }));
    layout->setMenuBar(menuBar);

    view = new zv::three_d::OgreView(views_.engine(), this);
    // Typing belongs to the hidden text box; the view keeps the mouse.
    view->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(view);

    levelEditor = new QTabWidget(this);
    levelEditor->setGeometry(0, menuBar->sizeHint().height(), kLevelEditorSize.width(), kLevelEditorSize.height());
    // Over the engine's native view only a native window of its own shows.
    levelEditor->setAttribute(Qt::WA_NativeWindow);
    levelEditorPages = zv::room::makeLevelEditorPages(*levelEditor);
    levelEditor->raise();
    // A mouse button released over the 3D view records the selected object's line.
    view->installEventFilter(this);

    // Far to the right of the window's edge, so it takes the keys but is never seen.
    typedBox = new QPlainTextEdit(this);
    typedBox->setGeometry(3333, 317, 179, 33);
    typedBox->installEventFilter(this);
    connect(typedBox, &QPlainTextEdit::textChanged, this, zv::guardedSlot(kRoomWindowName, "onTypedBoxChanged", [this] { onTypedBoxChanged(); }));

    activityTimer = new zv::Timer(this, kRoomWindowName, "onActivityTick", 1000, false);
    expressionTimer = new zv::Timer(this, kRoomWindowName, "onExpressionTick", 100, false);
    blinkTimer = new zv::Timer(this, kRoomWindowName, "onBlinkTick", 20, false);
    sendTimer = new zv::Timer(this, kRoomWindowName, "onSendTick", 1, false);
    fadeTimer = new zv::Timer(this, kRoomWindowName, "onFadeTick", 75, false);
    caretTimer = new zv::Timer(this, kRoomWindowName, "onCaretTick", 500, false);
    const auto withRoom = [](auto step) {
        return [step] {
            if (zv::room::Room* room = zv::room::programRoom()) step(*room);
        };
    };
    activityTimer->setTickHandler(withRoom([](zv::room::Room& r) { r.behaviour().onActivityTick(); }));
    expressionTimer->setTickHandler(withRoom([](zv::room::Room& r) { r.behaviour().onExpressionTick(); }));
    blinkTimer->setTickHandler(withRoom([](zv::room::Room& r) { r.behaviour().onBlinkTick(); }));
    fadeTimer->setTickHandler(withRoom([](zv::room::Room& r) { r.chatInput().onFadeTick(); }));
    caretTimer->setTickHandler(withRoom([](zv::room::Room& r) { r.chatInput().onCaretTick(); }));
    sendTimer->setTickHandler([] { zv::room::sendTick(); });
}

// The engine draws into the view: its viewport goes before the view does.
RoomWindow::~RoomWindow() {
    if (views_.engineRunning()) zv::three_d::releaseViewport(views_.engine(), views_.state(), ViewRole::Room);
}

void RoomWindow::onLoad() { zv::room::roomState().blinkDirection = 1; }

// The window stays loaded, hidden: the built room and its level editor work on its controls, and
// opening the room again shows this window with the room as it was. Its avatars rest meanwhile.
void RoomWindow::onUnload(bool& keepLoaded) {
    keepLoaded = true;
    for (zv::Timer* timer : {activityTimer, expressionTimer, blinkTimer, caretTimer}) timer->setEnabled(false);
    zv::three_d::stopRenderLoopUnlessAnotherViewShows(views_.state(), ViewRole::Room);
    hide();
}

bool RoomWindow::event(QEvent* event) {
    // The window hands the keyboard to its text box whenever it becomes active.
    if (event->type() == QEvent::WindowActivate) typedBox->setFocus();
    // Shown again after a close: a room built before lives on (the first show comes before the build).
    if (event->type() == QEvent::Show && !event->spontaneous())
        if (zv::room::Room* room = zv::room::programRoom()) room->resume();
    return zv::Form::event(event);
}

bool RoomWindow::eventFilter(QObject* watched, QEvent* event) {
    // A click into the 3D view gives the keyboard back to the typed box: a box of the level
    // editor clicked before would otherwise take what the user types for the room.
    if (watched == view && event->type() == QEvent::MouseButtonPress) typedBox->setFocus(Qt::MouseFocusReason);
    if (watched == view && event->type() == QEvent::MouseButtonRelease)
        zv::guarded(kRoomWindowName, "onMouseReleasedOverView", [] { zv::room::viewMouseReleased(); });
    if (watched == typedBox && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool down = event->type() == QEvent::KeyPress;
        // The room's edit-mode keys are read from the engine's keyboard, which the box feeds.
        if (!key->isAutoRepeat())
            if (int code = zv::three_d::scanCodeOf(key->nativeScanCode(), QGuiApplication::platformName()))
                typedBoxPresses_.key(views_.engine().input(), code, down);
    }
    // Keys let go elsewhere never reach the box.
    if (watched == typedBox && event->type() == QEvent::FocusOut) typedBoxPresses_.letGo(views_.engine().input());
    if (watched == typedBox) {
        zv::three_d::afterTypedKeyReleased(this, kRoomWindowName, typedKeys_, *event, [this](int code) { onTypedBoxKeyReleased(code); });
        if (zv::returnTakesLine(*event, [] {
                zv::guarded(kRoomWindowName, "onReturnPressed", [] {
                    if (zv::room::Room* room = zv::room::roomForALine()) room->chatInput().onReturnPressed();
                });
            }))
            return true;
    }
    return zv::Form::eventFilter(watched, event);
}

void RoomWindow::onTypedBoxChanged() {
    if (const std::string problem = takeBackUnstorableLetter(); !problem.empty()) {
        if (zv::room::Room* room = zv::room::programRoom()) room->chatInput().showNotice(problem);
        else zv::room::roomState().typedTextShown = problem;
        return;
    }
    if (zv::room::Room* room = zv::room::programRoom()) room->chatInput().onTextChanged();
    else zv::room::roomState().typedText = typedBoxText();
}

std::string RoomWindow::takeBackUnstorableLetter() {
    // The line is learnt into the memory file, which has no place for some letters: the change
    // that brought one goes, unseen by the room, and the view says why where the line is drawn.
    const QSignalBlocker quiet(typedBox);
    return zv::takeBackUnstorableLetter(typedBox, zv::toQt(zv::room::roomState().typedText).replace("\r\n", "\n"), "line");
}

void RoomWindow::onTypedBoxKeyReleased(int keyCode) {
    if (zv::room::Room* room = zv::room::programRoom()) room->chatInput().onKeyReleased(keyCode);
}

void RoomWindow::setDressingRoomOpeners(std::function<void()> companion, std::function<void()> user) {
    openCompanionDressingRoom_ = std::move(companion);
    openUserDressingRoom_ = std::move(user);
    companionDressingRoomItem->setEnabled(static_cast<bool>(openCompanionDressingRoom_));
    userDressingRoomItem->setEnabled(static_cast<bool>(openUserDressingRoom_));
}

float RoomWindow::innerWidth() { return static_cast<float>(view->width()); }

void RoomWindow::resizeEvent(QResizeEvent* event) {
    zv::Form::resizeEvent(event);
    if (!levelEditor) return;  // sized in the making, before the editor is there
    // The editor keeps its own size where the room is tall enough; in a room opened smaller it ends
    // at the room's foot and its pages scroll, widened by the scroll bar so none of them is cut.
    const int top = levelEditor->y();
    const int height = std::clamp(this->height() - top, 1, kLevelEditorSize.height());
    const int scrollBar = height < kLevelEditorSize.height() ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0;
    levelEditor->setGeometry(0, top, kLevelEditorSize.width() + scrollBar, height);
}

void RoomWindow::showLevelEditor(bool shown) {
    levelEditor->setVisible(shown);
    if (shown) levelEditor->raise();
}

float RoomWindow::coveredLeft() {
    if (!levelEditor->isVisible()) return 0;
    const int editorRight = levelEditor->mapTo(this, QPoint(levelEditor->width(), 0)).x();
    const int viewLeft = view->mapTo(this, QPoint(0, 0)).x();
    return static_cast<float>(std::clamp(editorRight - viewLeft, 0, view->width()));
}

std::string RoomWindow::typedBoxText() {
    // The box breaks lines with LF; the room's texts break them with CR LF.
    return zv::fromQt(typedBox->toPlainText().replace("\n", "\r\n"));
}

void RoomWindow::clearTypedBox() { typedBox->clear(); }

int RoomWindow::caretPosition() {
    // Characters as the room counts them: a line break is CR LF, two.
    const QString before = typedBox->toPlainText().left(typedBox->textCursor().position());
    return static_cast<int>(before.size() + before.count('\n'));
}

void RoomWindow::setCaretPosition(int position) {
    QTextCursor cursor = typedBox->textCursor();
    cursor.setPosition(std::clamp(position, 0, static_cast<int>(typedBox->toPlainText().size())));
    typedBox->setTextCursor(cursor);
}

zv::Timer* RoomWindow::timerOf(Timer timer) {
    switch (timer) {
        case Timer::Activity: return activityTimer;
        case Timer::Expression: return expressionTimer;
        case Timer::Blink: return blinkTimer;
        case Timer::Send: return sendTimer;
        case Timer::Fade: return fadeTimer;
        case Timer::Caret: return caretTimer;
    }
    return nullptr;
}

void RoomWindow::setTimer(Timer timer, bool on) { timerOf(timer)->setEnabled(on); }

bool RoomWindow::timerOn(Timer timer) { return timerOf(timer)->enabled(); }
