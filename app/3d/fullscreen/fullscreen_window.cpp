#include "3d/fullscreen/fullscreen_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QScreen>
#include <QSignalBlocker>

#include "3d/engine/ogre_view.h"
#include "3d/fullscreen/full_frame.h"
#include "3d/fullscreen/fullscreen_program.h"
#include "3d/fullscreen/fullscreen_state.h"
#include "controls/keys_pressed_here.h"
#include "controls/storable_text.h"
#include "platform/guard.h"
#include "platform/qttext.h"
#include "program/program_state.h"

namespace {

constexpr const char* kFullscreenWindowName = "FullscreenWindow";
constexpr const char* kInfoName = "FullscreenInfoWindow";

// The engine mouse's button numbers: 0 left, 1 right, 2 middle.
int mouseButtonIndex(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton: return 0;
        case Qt::RightButton: return 1;
        case Qt::MiddleButton: return 2;
        default: return -1;
    }
}

}  // namespace

FullscreenWindow::FullscreenWindow(zv::three_d::ViewContext views) : zv::Form(kFullscreenWindowName), views_(std::move(views)) {
    setWindowTitle("Zuva FullScreen");
    // No border, no minimize or maximize box, not in the task bar.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    resize(853, 426);

    view = new zv::three_d::OgreView(views_.engine(), this);
    // Typing belongs to the hidden text box; the view keeps the mouse.
    view->setFocusPolicy(Qt::NoFocus);
    view->installEventFilter(this);

    // Far outside every screen, so it takes the keys but is never seen.
    typedBox = new QPlainTextEdit(this);
    typedBox->setGeometry(6000, 144, 81, 33);
    typedBox->installEventFilter(this);
    connect(typedBox, &QPlainTextEdit::textChanged, this,
            zv::guardedSlot(kFullscreenWindowName, "onTypedBoxChanged", [this] { onTypedBoxChanged(); }));

    frameTimer = new zv::Timer(this, kFullscreenWindowName, "onFrameTick", 10, false);
    caretTimer = new zv::Timer(this, kFullscreenWindowName, "onCaretTick", 300, false);
    sendTimer = new zv::Timer(this, kFullscreenWindowName, "onSendTick", 1, false);
    frameTimer->setTickHandler([this] { onFrameTick(); });
    caretTimer->setTickHandler([this] { zv::fullscreen::fullscreenState().typed.onCaretTick(insertionPoint()); });
    sendTimer->setTickHandler([] { zv::fullscreen::sendTick(); });
}

void FullscreenWindow::placeOverScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    setGeometry(area);
    view->setGeometry(0, 0, area.width(), area.height());
}

// The frame reads its keys as held: a tap that comes and goes between two frames (a busy moment,
// a quick finger) still counts as held for the next frame.
void FullscreenWindow::frameKey(int scanCode, bool down) {
    auto& input = views_.engine().input();
    if (down) {
        input.key(scanCode, true);
        pressedSinceFrame_.insert(scanCode);
        releaseAfterFrame_.erase(scanCode);
    } else if (pressedSinceFrame_.count(scanCode)) {
        releaseAfterFrame_.insert(scanCode);
    } else {
        input.key(scanCode, false);
    }
}

void FullscreenWindow::onFrameTick() {
    zv::fullscreen::drawProgramFrame();
    for (int code : releaseAfterFrame_) views_.engine().input().key(code, false);
    releaseAfterFrame_.clear();
    pressedSinceFrame_.clear();
}

int FullscreenWindow::insertionPoint() const { return typedBox->textCursor().position(); }

void FullscreenWindow::onReturnPressed() {
    if (!zv::fullscreen::lineEntered(zv::fromQt(typedBox->toPlainText()))) return;
    // The line is on its way: the box is free for the next, the caret rests until the user types.
    typedBox->clear();
    caretTimer->setEnabled(false);
}

void FullscreenWindow::onTypedBoxChanged() {
    auto& typed = zv::fullscreen::fullscreenState().typed;
    // The line is learnt into the memory file, which has no place for some letters: the change
    // that brought one goes, unseen by the chat turn, and the words saying so stand where the line
    // is drawn (a message box would take the keys from the full screen).
    std::string problem;
    {
        const QSignalBlocker quiet(typedBox);
        problem = zv::takeBackUnstorableLetter(typedBox, zv::toQt(typed.text()), "line");
    }
    if (!problem.empty()) {
        typed.showNotice(problem);
        return;
    }
    const std::string text = zv::fromQt(typedBox->toPlainText());
    zv::fullscreen::typedBoxChanged(text.empty());
    if (typed.onBoxChanged(text)) caretTimer->setEnabled(true);
}

void FullscreenWindow::onMouseReleased() { zv::fullscreen::saveTextPositions(); }

void FullscreenWindow::onUnload(bool&) {
    // The engine draws into the view: its viewport goes before the view does.
    zv::three_d::releaseViewport(views_.engine(), views_.state(), ViewRole::Full);
}

bool FullscreenWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view && event->type() == QEvent::MouseButtonPress) {
        // The press reaches the engine's mouse here, so the view never takes the keyboard from the
        // typed box (a focus change would let go of the held buttons and end the drag).
        if (int button = mouseButtonIndex(static_cast<QMouseEvent*>(event)->button()); button >= 0)
            views_.engine().input().mouseButton(button, true);
        return true;
    }
    if (watched == view && event->type() == QEvent::MouseButtonRelease) {
        zv::guarded(kFullscreenWindowName, "onMouseReleased", [this] { onMouseReleased(); });
    }
    if (watched == typedBox && event->type() == QEvent::FocusOut) {
        // Keys let go elsewhere never reach the box: they are let go now. A key pressed since the
        // last frame is let go after the next one, as a tap is, so a press that the window manager
        // moved the keyboard away right after (Esc as the full screen comes up) still counts.
        for (int code : {zv::fullscreen::kEscapeKey, zv::fullscreen::kBlinkOnKey, zv::fullscreen::kBlinkOffKey,
                         zv::fullscreen::kPreviousSceneKey, zv::fullscreen::kNextSceneKey})
            if (pressedSinceFrame_.count(code)) releaseAfterFrame_.insert(code);
            else views_.engine().input().key(code, false);
    }
    if (watched == typedBox && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool down = event->type() == QEvent::KeyPress;
        // The frame reads its keys from the engine's keyboard, which this box feeds.
        if (!key->isAutoRepeat())
            if (int code = zv::fullscreen::scanCodeOfKey(key->key())) frameKey(code, down);
    }
    if (watched == typedBox) {
        if (zv::returnTakesLine(*event, [this] { zv::guarded(kFullscreenWindowName, "onReturnPressed", [this] { onReturnPressed(); }); }))
            return true;
    }
    return zv::Form::eventFilter(watched, event);
}

// ---- the information window

FullscreenInfoWindow::FullscreenInfoWindow() : zv::Form(kInfoName) {
    openCentred();
    setWindowTitle("Fullscreen Info");
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(497, 467);
    const auto label = [this](const QString& text, int x, int y, int w, int h, int points, bool bold) {
        auto* l = new QLabel(text, this);
        l->setGeometry(x, y, w, h);
        l->setWordWrap(true);
        QFont font = l->font();
        font.setPointSize(points);
        font.setBold(bold);
        l->setFont(font);
        return l;
    };
    label("Welcome to Fullscreen Chat", 30, 24, 440, 40, 16, true)->setAlignment(Qt::AlignCenter);
    label("Type as usual and press Enter: your words and the reply are written over the scene.", 40, 76, 420, 44,
          10, false);
    label("Controls", 40, 132, 420, 28, 13, true);
    label("Left mouse button: move the reply text", 56, 166, 410, 24, 10, false);
    label("Right mouse button: move the typed text", 56, 194, 410, 24, 10, false);
    label("Up and down arrows: load the next scene", 56, 222, 410, 24, 10, false);
    label("Esc: back to the desktop", 56, 250, 410, 24, 10, false);
    doNotShowCheck = new QCheckBox(this);
    doNotShowCheck->setGeometry(109, 321, 14, 14);
    label("Do not show this window again", 130, 314, 300, 28, 10, false);
    okButton = new QPushButton("OK", this);
    okButton->setGeometry(166, 378, 157, 75);
    connect(doNotShowCheck, &QCheckBox::toggled, this,
            zv::guardedSlot(kInfoName, "onDoNotShowToggled", [this] { onDoNotShowToggled(); }));
    connect(okButton, &QPushButton::clicked, this, zv::guardedSlot(kInfoName, "onOkClicked", [this] { onOkClicked(); }));
    // The box reads as a message: Enter closes it with OK, as a message box's Enter does.
    setDefaultAction("onOkClicked", [this] { onOkClicked(); });
}

void FullscreenInfoWindow::onDoNotShowToggled() { zv::programState().hideFullscreenInfo = doNotShowCheck->isChecked(); }

void FullscreenInfoWindow::onOkClicked() {
    if (zv::fullscreen::fullscreenReady()) zv::fullscreen::loadProgramFullScene();
    else zv::fullscreen::initFullscreen();
    // Hidden, not unloaded: the box keeps its tick.
    hide();
}

void FullscreenInfoWindow::onUnload(bool&) {
    // Unloaded by the program (at its exit) without starting: the mode the menu switched on does not run.
    zv::fullscreen::cancelStart();
}

// The window's one button is OK, and it reads as a message: Esc and its close button go on into
// the full screen as OK does, keeping the box's tick.
void FullscreenInfoWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) {
        zv::guarded(kInfoName, "onOkClicked", [this] { onOkClicked(); });
        return;
    }
    zv::Form::keyPressEvent(event);
}

void FullscreenInfoWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    zv::guarded(kInfoName, "onOkClicked", [this] { onOkClicked(); });
}
