#include "shell/main_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "3d/dream/dream_view_window.h"
#include "awareness/awareness_window.h"
#include "shell/talking_head_window.h"
#include "3d/shared/three_d_state.h"
#include "balls/magic_ball_window.h"
#include "balls/magic_balls.h"
#include "chat/chat_window.h"
#include "shell/chat_wiring.h"
#include "shell/main_menu.h"
#include "personality/personality_files.h"
#include "platform/abort_saves.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/program.h"
#include "platform/qttext.h"
#include "platform/system_info.h"
#include "platform/window_placement.h"
#include "program/program_state.h"
#include "shell/settings_store.h"
#include "shell/three_d_views_wiring.h"
#include "scenes/frame_sets.h"
#include "shell/scene_animation_wiring.h"
#include "scenes/scenes_panel.h"
#include "speech/sound_channels.h"
#include "shell/exit_script.h"
#include "shell/intro_window.h"
#include "shell/splash_window.h"
#include "shell/main_window_size.h"
#include "zv/numbers.h"
#include "zv/random.h"

MainWindow& mainWindow() { return zv::form<MainWindow>(); }

namespace zv::chat {
[[maybe_unused]] const bool mainChatPanelHandedIn = mainChatPanel.handIn([]() -> MainChatPanel& { return mainWindow(); });
[[maybe_unused]] const bool loadedMainChatPanelHandedIn = loadedMainChatPanel.handIn([]() -> MainChatPanel* { return zv::formIfLoaded<MainWindow>(); });
}  // namespace zv::chat

void MainWindow::showChatPanel(bool shown) {
    for (QWidget* control : chatPanelControls()) control->setVisible(shown);
}

void MainWindow::setIdleTalkRunning(bool on) { idleTalkTimer->setEnabled(on); }

namespace {
constexpr const char* kMainWindowName = "MainWindow";
void watchCompanionRestores(MainWindow& main);

// A magic ball as it starts: hidden, silent, no caption, 46 pixels square until the start-up
// gives it its picture. The main window measures in pixels, so the balls' host places
// (hostLeft, hostTop) are pixels too.
zv::PictureButton* ballButton(QWidget* parent) {
    auto* ball = new zv::PictureButton(parent);
    ball->hide();
    ball->readProperties({{"Caption", ""}, {"UseSound", 0}, {"Align", 0}, {"BackColor", 0xC0C0C0u},
                          {"ForeColor", 0x80000012u}});
    ball->setHostUnitsPerPixel(1);
    ball->placeAt(0, 0, 46, 46);
    return ball;
}

// A box over the scene picture: borderless, hidden, its picture at the top left and never scaled;
// clicks go through it to the window, as they go through the scene picture.
template <class Label = QLabel>
Label* sceneOverlay(QWidget* parent, bool takesClicks = false) {
    auto* box = new Label(parent);
    box->setFrameShape(QFrame::NoFrame);
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    box->setScaledContents(false);
    box->setAttribute(Qt::WA_TransparentForMouseEvents, !takesClicks);
    box->hide();
    return box;
}

// The main window's boxes for whoever draws the scene; a main window that is not loaded shows
// nothing and keeps nothing.
class MainWindowSceneBoxes final : public zv::SceneBoxes {
public:
    QImage picture(zv::SceneBox box) override {
        MainWindow* main = zv::formIfLoaded<MainWindow>();
        return main ? main->scenePictureOf(box) : QImage();
    }
    void setPicture(zv::SceneBox box, const QImage& picture) override {
        if (MainWindow* main = zv::formIfLoaded<MainWindow>()) main->showScenePicture(box, picture);
    }
    QRect place(zv::SceneBox box) override {
        MainWindow* main = zv::formIfLoaded<MainWindow>();
        return main ? main->sceneBoxLabel(box)->geometry() : QRect();
    }
    void setPlace(zv::SceneBox box, const QRect& place) override {
        if (MainWindow* main = zv::formIfLoaded<MainWindow>()) main->sceneBoxLabel(box)->setGeometry(place);
    }
    // The box's own switch, as set; a box is not counted hidden because the window is.
    bool visible(zv::SceneBox box) override {
        MainWindow* main = zv::formIfLoaded<MainWindow>();
        return main && !main->sceneBoxLabel(box)->isHidden();
    }
    void setVisible(zv::SceneBox box, bool visible) override {
        if (MainWindow* main = zv::formIfLoaded<MainWindow>()) main->sceneBoxLabel(box)->setVisible(visible);
    }
};

zv::PictureArea* clickArea(QWidget* parent, const char* caption) {
    auto* area = new zv::PictureArea(parent);
    area->setText(caption);
    area->setAlignment(Qt::AlignCenter);
    return area;
}
}  // namespace

MainWindow::MainWindow() : zv::Form(kMainWindowName) {
    setWindowTitle(zv::kProgramTitle);
    // Shown once the start-up load has sized it: centred, and clear of the scenes panel shown before
    // it where the screen has room for both side by side (1024 x 768), so neither covers the other's
    // buttons.
    zv::setPlacing(*this, [] {
        zv::Placing placing{.kind = zv::Placing::Kind::Centred};
        if (const ScenesPanel* panel = zv::formIfLoaded<ScenesPanel>(); panel && panel->isVisible())
            placing.keepClear.push_back(zv::frameOnScreen(*panel));
        return placing;
    });
    scenePicture = new QLabel(this);
    // A scene's background fills the picture's width from its top left, where its boxes are placed.
    scenePicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scenePicture->setAttribute(Qt::WA_TransparentForMouseEvents);
    characterMouthBox = sceneOverlay(this);
    userMouthBox = sceneOverlay(this);
    characterBlinkBox = sceneOverlay(this);
    userBlinkBox = sceneOverlay(this);
    triggerBox = sceneOverlay(this);
    miscBox = sceneOverlay(this);
    newsPicture = sceneOverlay<zv::PictureArea>(this, true);
    chatPanel = new zv::PictureArea(this);
    chatPanel->setFrameShape(QFrame::NoFrame);
    repliesBox = new QPlainTextEdit(chatPanel);
    repliesBox->setReadOnly(true);
    inputBox = new QPlainTextEdit(chatPanel);
    replaceReplyPicture = clickArea(chatPanel, "R");
    thinkingPicture = new zv::PictureArea(chatPanel);
    thinkingPicture->setAlignment(Qt::AlignCenter);
    idleTalkPausePicture = clickArea(chatPanel, kPauseCaption);
    closePicture = clickArea(this, "X");
    minimisePicture = clickArea(this, "_");
    menuPicture = clickArea(this, "Menu");
    for (zv::PictureButton*& ball : ballButtons) ball = ballButton(this);

    idleTalkTimer = new zv::Timer(this, kMainWindowName, "onIdleTalkTick", 1000, false);
    idleTalkTimer->setTickHandler([this] { onIdleTalkTick(); });
    exitScriptTimer = new zv::Timer(this, kMainWindowName, "onExitScriptTick", 600, false);
    exitScriptTimer->setTickHandler([this] { onExitScriptTick(); });
    greetingTimer = new zv::Timer(this, kMainWindowName, "onGreetingTick", 100, true);
    greetingTimer->setTickHandler([this] { onGreetingTick(); });

    closePicture->onClicked = zv::guardedSlot(kMainWindowName, "onCloseClicked", [this] { onCloseClicked(); });
    minimisePicture->onClicked = zv::guardedSlot(kMainWindowName, "onMinimiseClicked", [this] { onMinimiseClicked(); });
    menuPicture->onPressed = zv::guardedSlot(kMainWindowName, "onMenuPressed", [this] { onMenuPressed(); });
    menuPicture->onReleased = zv::guardedSlot(kMainWindowName, "onMenuReleased", [this] { onMenuReleased(); });
    chatPanel->onPressed = zv::guardedSlot(
        kMainWindowName, "onChatPanelPressed", [this](const zv::PointerEvent& e) { onChatPanelPressed(e); });
    chatPanel->onMoved = zv::guardedSlot(
        kMainWindowName, "onChatPanelDragged", [this](const zv::PointerEvent& e) { onChatPanelDragged(e); });
    // The windows the user opens stand beside this one and never over its Menu row where the screen
    // has room.
    zv::setOpeningAnchor(this, [this] { return std::vector<QRect>{menuRowOnScreen()}; });
    resize(800, 500);
    applyBuiltInLayout();
    zv::chat::attachToMainWindow(*this);
    zv::attachSceneAnimation(*this);
    watchCompanionRestores(*this);
}

namespace {
QWidget* keyboardAfter(const QWidget& hidden);
}  // namespace

void MainWindow::onLoad() {
    zv::passOnKeysOfHiddenWindows(*QCoreApplication::instance(), keyboardAfter);
    // The inner height is 500 pixels until the start-up load sizes the window.
    zv::quietly([this] { resize(width(), 500); });
}

QRect MainWindow::menuRowOnScreen() const { return zv::commandsBand(*this, *menuPicture); }

QRect MainWindow::buttonsRow() const {
    QRect spanned;
    for (const QWidget* button : {static_cast<const QWidget*>(menuPicture), static_cast<const QWidget*>(minimisePicture),
                                  static_cast<const QWidget*>(closePicture)})
        spanned |= button->geometry();
    return QRect(0, spanned.top(), width(), spanned.height());
}

std::vector<QRect> MainWindow::buttonsOnScreen() const {
    std::vector<QRect> buttons;
    for (const QWidget* button : {static_cast<const QWidget*>(menuPicture), static_cast<const QWidget*>(minimisePicture),
                                  static_cast<const QWidget*>(closePicture)})
        buttons.emplace_back(button->mapToGlobal(QPoint(0, 0)), button->size());
    return buttons;
}

QLabel* MainWindow::sceneBoxLabel(zv::SceneBox box) const {
    switch (box) {
        case zv::SceneBox::Scene: return scenePicture;
        case zv::SceneBox::CharacterMouth: return characterMouthBox;
        case zv::SceneBox::UserMouth: return userMouthBox;
        case zv::SceneBox::CharacterBlink: return characterBlinkBox;
        case zv::SceneBox::UserBlink: return userBlinkBox;
        case zv::SceneBox::Trigger: return triggerBox;
        case zv::SceneBox::Misc: return miscBox;
        case zv::SceneBox::News: return newsPicture;
    }
    return scenePicture;
}

QImage MainWindow::scenePictureOf(zv::SceneBox box) const { return scenePictures_[static_cast<std::size_t>(box)]; }

void MainWindow::showScenePicture(zv::SceneBox box, const QImage& picture) {
    scenePictures_[static_cast<std::size_t>(box)] = picture;
    QLabel* label = sceneBoxLabel(box);
    if (picture.isNull()) label->clear();
    else label->setPixmap(QPixmap::fromImage(picture));
}

[[maybe_unused]] const bool programSceneBoxesHandedIn = zv::programSceneBoxes.handIn([]() -> zv::SceneBoxes& {
    static MainWindowSceneBoxes boxes;
    return boxes;
});

void MainWindow::applyBuiltInLayout() {
    chatPanelInUsualWindow_.reset();
    const int w = width();
    closePicture->setGeometry(w - 40, 8, 30, 28);
    minimisePicture->setGeometry(w - 76, 8, 30, 28);
    menuPicture->setGeometry(w - 180, 6, 96, 32);
    // Without a skin there is no console window below: the chat panel sits under the scene picture,
    // and the window is made tall enough to hold both. The picture's top is a twelfth of the
    // window's height wherever it is placed, so the height is solved for that top: the picture
    // then keeps its place when start-up or a resize places it again.
    const QRect picture = zv::scenePicturePlace(w, height(), contentsRect().width());
    const int panelHeight = std::max(120, w / 5), gap = 8, bottomMargin = 10;
    const int h = static_cast<int>(std::ceil(12.0 / 11.0 * (picture.height() + gap + panelHeight + bottomMargin))) + 1;
    resize(w, h);
    scenePicture->setGeometry(zv::scenePicturePlace(w, h, contentsRect().width()));
    const QRect placed = scenePicture->geometry();
    chatPanel->setGeometry(placed.x(), placed.bottom() + gap, placed.width(), panelHeight);
    const int pw = chatPanel->width(), ph = chatPanel->height();
    repliesBox->setGeometry(4, 4, pw - 8, ph * 3 / 5 - 6);
    // The R button, the thinking indicator and the pause button stand left of the input box, as
    // in the detached chat window.
    const int inputTop = ph * 3 / 5;
    replaceReplyPicture->setGeometry(4, inputTop, 28, 24);
    thinkingPicture->setGeometry(36, inputTop, 44, 24);
    idleTalkPausePicture->setGeometry(84, inputTop, 28, 24);
    inputBox->setGeometry(116, inputTop, pw - 120, ph * 2 / 5 - 4);
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    QPoint p = event->position().toPoint();
    zv::PointerEvent e{zv::buttonBits(event->button()), p.x(), p.y()};
    zv::guarded(kMainWindowName, "onBackgroundPressed", [&] { onBackgroundPressed(e); });
}

void MainWindow::onBackgroundPressed(const zv::PointerEvent& e) {
    zv::MagicBalls& balls = zv::magicBalls();
    balls.swarmMembers[0].goalX = zv::nearest16(e.x);
    balls.swarmMembers[0].goalY = zv::nearest16(e.y);
    zv::chat::chatTurn().conversation().userInterrupted = true;
}

void MainWindow::onCloseClicked() {
    bool keepLoaded = true;
    onUnload(keepLoaded);
}

void MainWindow::onMinimiseClicked() {
    showMinimized();
    if (ChatWindow* chat = zv::formIfLoaded<ChatWindow>(); chat && chat->isVisible() && !talkingHeadWindowVisible())
        chat->showMinimized();
    if (ScenesPanel* scenes = zv::formIfLoaded<ScenesPanel>(); scenes && scenes->isVisible())
        scenes->showMinimized();
    if (MagicBallWindow* balls = zv::formIfLoaded<MagicBallWindow>(); balls && balls->isVisible())
        balls->showMinimized();
}

namespace {

// The windows shown beside the main window, which its minimise button minimises with it.
std::vector<QWidget*> shownCompanions() {
    std::vector<QWidget*> shown;
    for (QWidget* w : {static_cast<QWidget*>(zv::formIfLoaded<ChatWindow>()), static_cast<QWidget*>(zv::formIfLoaded<ScenesPanel>()),
                       static_cast<QWidget*>(zv::formIfLoaded<MagicBallWindow>())})
        if (w && w->isVisible()) shown.push_back(w);
    return shown;
}

// Back from the taskbar in the state it had before (a maximised window stays maximised), on top.
void restoreOnTop(QWidget* window) {
    if (window->windowState() & Qt::WindowMinimized) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
}

}  // namespace

namespace {

// Above zero while the program brings its windows back along with the one the user restored: those
// restores are not the user's choice.
int bringingBack = 0;
struct BringingBack {
    BringingBack() { ++bringingBack; }
    ~BringingBack() { --bringingBack; }
    BringingBack(const BringingBack&) = delete;
    BringingBack& operator=(const BringingBack&) = delete;
};

// The one box the user types her lines into: the main window's while the chat is part of it, the
// detached chat's while that shows.
QWidget* programTypedBox() {
    if (MainWindow* main = zv::formIfLoaded<MainWindow>(); main && main->isVisible() && main->inputBox->isVisibleTo(main))
        return main->inputBox;
    if (ChatWindow* chat = zv::formIfLoaded<ChatWindow>(); chat && chat->isVisible()) return chat->inputBox;
    return nullptr;
}

// Where the keyboard goes as `hidden` closes: back to the window it was in before, into the box she
// types her lines into when that is the chat's window, or when no window is left before it (the
// start-up windows giving way to the chat).
QWidget* keyboardAfter(const QWidget& hidden) {
    zv::Form* before = zv::windowKeyboardWasInBefore(hidden);
    if (before && !qobject_cast<MainWindow*>(before) && !qobject_cast<ChatWindow*>(before))
        return before->focusWidget() ? before->focusWidget() : before;
    if (QWidget* box = programTypedBox()) return box;
    // The chat is still to show (the program sets up after Start): the box it will show in.
    if (ChatWindow* chat = zv::formIfLoaded<ChatWindow>(); chat && chat->isVisible()) return chat->inputBox;
    if (MainWindow* main = zv::formIfLoaded<MainWindow>()) return main->inputBox;
    return nullptr;
}

// The window the user chose stands in front; the keyboard goes where she types, whichever of the
// program's windows holds that box (a window without a box of its own, such as the main window
// beside the detached chat, would take keys that go nowhere).
void giveKeyboard(QWidget* chosen) {
    chosen->raise();
    QWidget* box = nullptr;
    if (auto* chat = qobject_cast<ChatWindow*>(chosen)) box = chat->inputBox;
    else box = programTypedBox();
    QWidget* typing = box ? box->window() : chosen;
    typing->activateWindow();
    if (box) box->setFocus(Qt::ActiveWindowFocusReason);
    // The window manager raises the window it gives the keyboard to: where that is the detached chat
    // standing over the chosen main window's buttons, the main window goes over it again (the window
    // manager takes the two requests in the order they were sent).
    if (auto* main = qobject_cast<MainWindow*>(chosen); main && typing != chosen) {
        const QRect typingFrame = zv::frameOnScreen(*typing);
        const std::vector<QRect> buttons = main->buttonsOnScreen();
        if (std::any_of(buttons.begin(), buttons.end(), [&](const QRect& b) { return typingFrame.intersects(b); })) main->raise();
    }
}

// Every window of the program that shows is back on the screen.
bool allBackOnScreen() {
    std::vector<QWidget*> windows = shownCompanions();
    if (MainWindow* main = zv::formIfLoaded<MainWindow>(); main && main->isVisible()) windows.push_back(main);
    return std::all_of(windows.begin(), windows.end(), [](QWidget* w) {
        return !(w->windowState() & Qt::WindowMinimized) && w->windowHandle() && w->windowHandle()->isExposed();
    });
}

// The window the user brought back from the taskbar comes to the front and the keyboard goes into the
// typed box. The window manager hands the keyboard to each window it maps, and the windows brought
// back with the chosen one reach the screen after it: the keyboard is asked for again once they all
// show (within half a second).
constexpr int kKeyboardWaitStepMs = 20;
constexpr int kKeyboardWaitSteps = 25;
struct KeyboardHandOver {
    QPointer<QWidget> target;
    int steps = 0;
    QPointer<QTimer> wait;
};
KeyboardHandOver& keyboardHandOver() {
    static KeyboardHandOver handOver;
    return handOver;
}

void giveKeyboardOnceAllAreBack(QWidget* chosen) {
    KeyboardHandOver& handOver = keyboardHandOver();
    handOver.target = chosen;
    handOver.steps = 0;
    giveKeyboard(chosen);
    if (!handOver.wait) {
        handOver.wait = new QTimer(qApp);
        handOver.wait->setInterval(kKeyboardWaitStepMs);
        QObject::connect(handOver.wait, &QTimer::timeout, handOver.wait, [] {
            KeyboardHandOver& h = keyboardHandOver();
            if (!allBackOnScreen() && ++h.steps < kKeyboardWaitSteps) return;
            h.wait->stop();
            if (h.target && h.target->isVisible())
                zv::guarded(kMainWindowName, "onRestoredWindowsBack", [&h] { giveKeyboard(h.target); });
        });
    }
    handOver.wait->start();
}

}  // namespace

void MainWindow::changeEvent(QEvent* event) {
    zv::Form::changeEvent(event);
    // Brought in front (a click into it), it leaves the windows beside it that it covers in front.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        zv::keepBesideWindowsInFront();
        // A window manager may raise the window it gives the keyboard to a moment after.
        QTimer::singleShot(100, this, [] { zv::guarded(kMainWindowName, "onActivated", [] { zv::keepBesideWindowsInFront(); }); });
    }
    if (event->type() != QEvent::WindowStateChange) return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized) && isVisible())
        zv::guarded(kMainWindowName, "onRestored", [this] {
            const bool chosen = bringingBack == 0;
            {
                BringingBack others;
                onRestored();
            }
            if (chosen) giveKeyboardOnceAllAreBack(this);
        });
}

void MainWindow::onRestored() {
    for (QWidget* companion : shownCompanions()) restoreOnTop(companion);
}

namespace {
// The window manager stacks a window it maps over the others: the main window, shown after the
// scenes panel at the start, would cover the panel's slider where the screen has no room for the
// two side by side. Each time the main window reaches the screen (its platform window is made anew
// when a skin takes its frame off), the windows beside it come in front again; so they do when the
// user clicks into it, which the window manager raises (the keyboard may be in it already, so no
// change of the active window tells of it), once it has.
class MainWindowFrontWatcher : public QObject {
public:
    static constexpr const char* kObjectName = "zv-main-window-front-watcher";
    explicit MainWindowFrontWatcher(MainWindow* main) : QObject(main), main_(main) {
        setObjectName(kObjectName);
        afterClick_.setSingleShot(true);
        afterClick_.setInterval(100);
        connect(&afterClick_, &QTimer::timeout, this, [] { zv::guarded(kMainWindowName, "onClickedInto", [] { zv::keepBesideWindowsInFront(); }); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched == main_->windowHandle() && main_->windowHandle()->isExposed())
            zv::guarded(kMainWindowName, "onExposed", [] { zv::keepBesideWindowsInFront(); });
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == main_)
            afterClick_.start();
        return false;
    }

private:
    MainWindow* main_;
    QTimer afterClick_;
};
}  // namespace

// Moved (dragged by the user, who clicked it forward first), it leaves the windows beside it that
// it now stands over in front.
void MainWindow::moveEvent(QMoveEvent* event) {
    zv::Form::moveEvent(event);
    if (isVisible()) zv::keepBesideWindowsInFront();
}

// The chat panel keeps its place from the window's foot and middle in a window larger than the one
// the skins place it in.
void MainWindow::resizeEvent(QResizeEvent* event) {
    zv::Form::resizeEvent(event);
    if (chatPanelInUsualWindow_) chatPanel->move(*chatPanelInUsualWindow_ + zv::consoleShiftFor(size()));
}

void MainWindow::placeChatPanelAt(QPoint inUsualWindow) {
    chatPanelInUsualWindow_ = inUsualWindow;
    chatPanel->move(inUsualWindow + zv::consoleShiftFor(size()));
}

void MainWindow::showEvent(QShowEvent* event) {
    zv::Form::showEvent(event);
    if (!findChild<QObject*>(MainWindowFrontWatcher::kObjectName, Qt::FindDirectChildrenOnly))
        qApp->installEventFilter(new MainWindowFrontWatcher(this));
    // Every window shown before this one (the scenes panel, the detached chat) owes its place beside
    // it until it shows here, placed.
    QTimer::singleShot(0, this, [] { zv::placeThoseOwed(); });
}

namespace {
// Any of the program's windows restored from the taskbar brings the others back with it: the main
// window, and through it every window shown beside it.
class CompanionRestoreWatcher : public QObject {
public:
    explicit CompanionRestoreWatcher(MainWindow* main) : QObject(main), main_(main) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::WindowStateChange || watched == main_ || !watched->isWidgetType()) return false;
        auto* window = static_cast<QWidget*>(watched);
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        const bool restored = (change->oldState() & Qt::WindowMinimized) && !(window->windowState() & Qt::WindowMinimized);
        const std::vector<QWidget*> companions = shownCompanions();
        if (!restored || bringingBack > 0 || std::find(companions.begin(), companions.end(), window) == companions.end())
            return false;
        zv::guarded(kMainWindowName, "onCompanionRestored", [this, window] {
            // Brought back, the main window brings back the others itself; the one the user chose
            // then stands in front of them all, with the keyboard.
            {
                BringingBack others;
                if (main_->windowState() & Qt::WindowMinimized) restoreOnTop(main_);
                else main_->onRestored();
            }
            giveKeyboardOnceAllAreBack(window);
        });
        return false;
    }

private:
    MainWindow* main_;
};

void watchCompanionRestores(MainWindow& main) { qApp->installEventFilter(new CompanionRestoreWatcher(&main)); }
}  // namespace

void bringProgramForward() {
    MainWindow* main = zv::formIfLoaded<MainWindow>();
    QWidget* front = nullptr;
    for (QWidget* window : {static_cast<QWidget*>(main), static_cast<QWidget*>(zv::formIfLoaded<IntroWindow>()),
                            static_cast<QWidget*>(zv::formIfLoaded<SplashWindow>())})
        if (!front && window && window->isVisible()) front = window;
    if (!front) return;
    // Every window the user has open comes back, also one minimised by its own button (the Chat
    // Log, a tool window); the front one last, so that it stands over them.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != front && window->isVisible() && (window->windowState() & Qt::WindowMinimized)) restoreOnTop(window);
    restoreOnTop(front);
    QWidget* keys = front;
    if (front == main) {
        main->onRestored();
        if (ChatWindow* chat = zv::formIfLoaded<ChatWindow>(); chat && chat->isVisible()) keys = chat;
    }
    keys->activateWindow();
}

void MainWindow::onMenuPressed() {
    if (talkingHeadWindowVisible()) threeDState().renderLoopOn = false;
    if (dreamViewWindowVisible()) threeDState().renderLoopOn = false;
}

void MainWindow::onMenuReleased() {
    mainMenu().popUp();
    if (!fullscreenOn_) resumeRenderLoopForShownViews();
}

void MainWindow::onChatPanelPressed(const zv::PointerEvent& e) {
    if (e.buttons != zv::kLeftButton) return;
    chatPanelGrabX = zv::nearest16(e.x);
    chatPanelGrabY = zv::nearest16(e.y);
    chatPanel->raise();
}

void MainWindow::onChatPanelDragged(const zv::PointerEvent& e) {
    if (e.buttons != zv::kLeftButton) return;
    const QPoint wanted(e.x + chatPanel->x() - chatPanelGrabX, e.y + chatPanel->y() - chatPanelGrabY);
    // The panel and the box she is typed to stay in the window's shape (the skin's picture, where it
    // cuts the window), and off the window's own buttons.
    const zv::ChatPanelLimits limits{.panel = chatPanel->size(),
                                     .box = inputBox->geometry(),
                                     .shape = mask().isEmpty() ? QRegion(rect()) : mask(),
                                     .menuRow = buttonsRow()};
    chatPanel->move(zv::chatPanelDragPlace(chatPanel->pos(), wanted, limits));
    if (chatPanelInUsualWindow_) chatPanelInUsualWindow_ = chatPanel->pos() - zv::consoleShiftFor(size());
}

void MainWindow::onGreetingTick() { zv::chat::chatTurn().onGreetingTick(); }

void MainWindow::onIdleTalkTick() { zv::chat::chatTurn().onIdleTalkTick(); }

void MainWindow::onUnload(bool& keepLoaded) {
    auto& v = zv::programState();
    zv::chat::Conversation& talk = zv::chat::chatTurn().conversation();
    if (exitScriptTimer->enabled()) {
        keepLoaded = false;
        // Ending now must not lose what the script was still to save.
        endAfterTheExitSaves();
        return;
    }
    // Each step has its own report: continuing past a failure goes on with the next step, so the
    // exit script always starts.
    auto step = [](const std::function<void()>& statement) { zv::guarded(kMainWindowName, "onUnload", statement); };
    v.shuttingDown = true;
    keepLoaded = true;
    // Her awareness of before the random draws is what the settings keep.
    step([] { endSchitzoMode(); });
    step([] { zv::engine().StopDT3Parse(); });
    talk.userInterrupted = true;
    step([this] { idleTalkTimer->setEnabled(false); });
    step([] { zv::engine().ForceReturn(); });
    step([] { zv::stopSound(-1); });
    step([&] { talk.currentReply = zv::farewellLine(zv::farewellRow(zv::randomUnit()), v.userName); });
    step([this, &talk] { repliesBox->setPlainText(zv::toQt(talk.currentReply)); });
    step([&talk] { chatWindow().repliesBox->setPlainText(zv::toQt(talk.currentReply)); });
    talk.currentSpeaker = v.talkativeOn ? zv::Speaker::User : zv::Speaker::Character;
    // The script runs from here whatever the farewell's length: its ticks come while the farewell
    // is spoken, and a close request during it ends the program after the saves.
    exitScriptTimer->setEnabled(true);
    step([] { zv::chat::chatTurn().speakReply(); });
}

void MainWindow::endAfterTheExitSaves() {
    if (zv::programState().startupLoaded && !exitScriptTimer->enabled()) {
        // What a close does before the script saves: her awareness of before the random draws is
        // what is kept, and the engine stops what it is at.
        zv::quietly([] { endSchitzoMode(); });
        zv::quietly([] { zv::engine().StopDT3Parse(); });
        zv::quietly([] { zv::engine().ForceReturn(); });
    }
    if (zv::programState().startupLoaded) makePendingExitSaves();
    zv::endProgram(0);
}

void MainWindow::onExitScriptTick() {
    // A tick that waits on the user (a save's message) or on the engine lets the timer tick again
    // meanwhile: those ticks pass, so the script never saves twice at once, asks twice, or ends the
    // program under an open message.
    if (exitTickRunning_) return;
    exitTickRunning_ = true;
    ++exitScriptTicks_;
    for (const zv::ExitStep& step : zv::exitScriptTick(exitScriptTicks_)) {
        takeExitStep(step);
        // Each save the script has made is not made again by what Abort saves. A save broken off by
        // Abort in its own report is not listed here yet: its OwedSave passes it over while it runs.
        if (step.action == zv::ExitAction::SavePersonality || step.action == zv::ExitAction::SaveAvatars ||
            step.action == zv::ExitAction::SaveSettings)
            exitSavesMade_.push_back(step.action);
    }
    exitTickRunning_ = false;
}

void MainWindow::makePendingExitSaves() {
    for (zv::ExitAction save : zv::savesStillPending(exitSavesMade_)) takeExitStep({save, {}});
}

// Abort in an error report saves as the exit does. Before the start-up load is through nothing
// of this run is there to keep, and a save would write over the user's files with what is not
// loaded yet.
[[maybe_unused]] const bool savesBeforeAbortHandedIn = zv::savesBeforeAbort.handIn([] {
    if (!zv::programState().startupLoaded) return;
    if (MainWindow* main = zv::formIfLoaded<MainWindow>()) main->makePendingExitSaves();
});

void MainWindow::takeExitStep(const zv::ExitStep& step) {
    zv::quietly([&] {
        switch (step.action) {
            case zv::ExitAction::MainStatus: inputBox->setPlainText(zv::toQt(step.text)); break;
            case zv::ExitAction::ChatStatus: chatWindow().inputBox->setPlainText(zv::toQt(step.text)); break;
            case zv::ExitAction::SavePersonality: zv::savePersonalityAtExit(); break;
            case zv::ExitAction::SaveAvatars: zv::three_d::saveAvatarsLook(); break;
            case zv::ExitAction::SaveSettings: zv::saveSettings(); break;
            case zv::ExitAction::StopSounds: zv::stopSound(-1); break;
            case zv::ExitAction::UnloadAllWindows: zv::unloadAllForms(); break;
        }
    });
}