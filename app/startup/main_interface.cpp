/*
 * Builds the program's main window and turns clicks, drags and timer ticks into changes of the
 * shared state in Module1::vars(). The constructor creates the controls and timers, binds them to
 * the handlers and then hands the window to the chat code, which does the work behind
 * SpeakOutMessage, Timer3 and Timer11. Closing takes two stages. Form_Unload refuses the first
 * request, shows a farewell and starts Timer9, whose ticks run the exit script; a second request
 * while Timer9 runs does the outstanding saves and ends the program.
 */
#include "startup/main_interface.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <cmath>
#include <functional>

#include "3d/module3d.h"
#include "balls/ball_props.h"
#include "chat/chat_road.h"
#include "personality/personality_files.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/program.h"
#include "platform/qttext.h"
#include "skins/chat_window.h"
#include "skins/scene_manager.h"
#include "speech/sound_channels.h"
#include "startup/exit_script.h"
#include "startup/main_menus.h"
#include "startup/module1.h"
#include "zv/random.h"

MainInterface& mainInterface() { return zv::form<MainInterface>(); }

namespace {
constexpr const char* kName = "MainInterface";

// Rounds to a whole number and holds the result to the 16-bit range, so 40000 gives 32767 instead
// of wrapping. In the default rounding mode a half goes to the even neighbour: 400.5 gives 400 and
// 401.5 gives 402.
int16_t nearest16(double x) {
    double r = std::nearbyint(x);
    if (r < -32768) return -32768;
    if (r > 32767) return 32767;
    return static_cast<int16_t>(r);
}

// A magic ball as the design places it: hidden, silent, no caption, 46 pixels square until the
// start-up gives it its picture. The main window measures in pixels, so the balls' Left and Top
// are pixels too.
zv::EasyButton* ballButton(QWidget* parent) {
    auto* ball = new zv::EasyButton(parent);
    ball->hide();
    ball->readProperties({{"Caption", ""}, {"UseSound", 0}, {"Align", 0}, {"BackColor", 0xC0C0C0u},
                          {"ForeColor", 0x80000012u}});
    ball->setHostUnitsPerPixel(1);
    ball->placeAt(0, 0, 46, 46);
    return ball;
}

zv::PictureArea* clickArea(QWidget* parent, const char* caption) {
    auto* area = new zv::PictureArea(parent);
    area->setText(caption);
    area->setAlignment(Qt::AlignCenter);
    return area;
}
}  // namespace

MainInterface::MainInterface() : zv::Form(kName) {
    setWindowTitle("QUELLISA");
    MainPic = new QLabel(this);
    MainPic->setAlignment(Qt::AlignCenter);
    // Lets a press on the picture fall through to the window, so mousePressEvent still receives it
    // and can send ball 1 there.
    MainPic->setAttribute(Qt::WA_TransparentForMouseEvents);
    Picture2 = new zv::PictureArea(this);
    Picture2->setFrameShape(QFrame::NoFrame);
    // The two text boxes and Image5 to Image7 are children of Picture2, so their coordinates are
    // relative to the panel and they travel with it when it is dragged.
    Text1 = new QPlainTextEdit(Picture2);
    Text1->setReadOnly(true);
    Text2 = new QPlainTextEdit(Picture2);
    Image5 = clickArea(Picture2, "R");
    Image6 = new zv::PictureArea(Picture2);
    Image6->setAlignment(Qt::AlignCenter);
    Image7 = clickArea(Picture2, kPauseCaption);
    Text11 = new QPlainTextEdit(this);
    Text11->hide();
    Image1 = clickArea(this, "X");
    Image2 = clickArea(this, "_");
    Image3 = clickArea(this, "Menu");
    // Slot 0 holds no button, so loops over the balls must run from 1 to 5.
    EasyButton[0] = nullptr;
    for (int i = 1; i <= 5; ++i) EasyButton[i] = ballButton(this);

    Timer3 = new zv::Timer(this, kName, "Timer3", 1000, false);
    Timer3->onTimer([this] { Timer3_Timer(); });
    Timer9 = new zv::Timer(this, kName, "Timer9", 600, false);
    Timer9->onTimer([this] { Timer9_Timer(); });
    Timer11 = new zv::Timer(this, kName, "Timer11", 100, true);
    Timer11->onTimer([this] { Timer11_Timer(); });

    Image1->onClick = zv::guardedSlot(kName, "Image1_Click", [this] { Image1_Click(); });
    Image2->onClick = zv::guardedSlot(kName, "Image2_Click", [this] { Image2_Click(); });
    Image3->onMouseDown = zv::guardedSlot(kName, "Image3_MouseDown", [this] { Image3_MouseDown(); });
    Image3->onMouseUp = zv::guardedSlot(kName, "Image3_MouseUp", [this] { Image3_MouseUp(); });
    Picture2->onMouseDown = zv::guardedSlot(
        kName, "Picture2_MouseDown", [this](const zv::PointerEvent& e) { Picture2_MouseDown(e); });
    Picture2->onMouseMove = zv::guardedSlot(
        kName, "Picture2_MouseMove", [this](const zv::PointerEvent& e) { Picture2_MouseMove(e); });
    // The size comes first because applyBuiltInLayout works from width() and height(). The chat
    // code is attached last, when the control and timer pointers are all filled.
    resize(800, 500);
    applyBuiltInLayout();
    zv::chat::attachChatRoad(*this);
}

void MainInterface::Form_Load() {
    auto& v = Module1::vars();
    QRect inner = contentsRect();
    Spiral1.centreX = nearest16(inner.width() / 2.0);
    Spiral1.centreY = nearest16(inner.height() / 2.0);
    Spiral1.radius = 5;
    Spiral1.angle = 30;
    // The angle is kept in degrees and converted for cos and sin. Radius 5 at 30 degrees puts the
    // point about 4.33 right of the centre and 2.5 below it, since y grows downward.
    const double radians = Spiral1.angle * M_PI / 180.0;
    Spiral1.x = Spiral1.centreX + Spiral1.radius * std::cos(radians);
    Spiral1.y = Spiral1.centreY + Spiral1.radius * std::sin(radians);
    for (int i = 1; i <= 5; ++i) SpiralCounter[i] = 1;
    v.BallSpeedX = 1;
    v.BallSpeedY = 1;
    // The inner height is 500 pixels until the start-up load sizes the window.
    zv::quietly([this] { resize(width(), 500); });
}

// Works in whole pixels from the current window size. At 800 by 500 the picture is 694 by 250 at
// (53, 41), and the panel is 534 by 166 at (133, 324), which leaves 10 pixels under it.
void MainInterface::applyBuiltInLayout() {
    const int w = width(), h = height();
    Image1->setGeometry(w - 40, 8, 30, 28);
    Image2->setGeometry(w - 76, 8, 30, 28);
    Image3->setGeometry(w - 180, 6, 96, 32);
    MainPic->setGeometry(w / 15, h / 12, w - 2 * (w / 15), h / 2);
    // The floor of 90 takes over once the window is less than 270 high. At 90 the reply box is
    // still 48 pixels high and the input box 32.
    const int panelHeight = std::max(90, h / 3);
    Picture2->setGeometry(w / 6, h - panelHeight - 10, w - w / 3, panelHeight);
    const int pw = Picture2->width(), ph = Picture2->height();
    Text1->setGeometry(4, 4, pw - 8, ph * 3 / 5 - 6);
    // The R button, the thinking indicator and the pause button stand left of the input box, as
    // in the detached chat window.
    const int inputTop = ph * 3 / 5;
    // The row runs left to right with 4-pixel gaps: 4 to 32, 36 to 80, 84 to 112, then the input
    // box from 116. In a panel 166 high it starts at 99, just under the reply box, which ends at
    // 97.
    Image5->setGeometry(4, inputTop, 28, 24);
    Image6->setGeometry(36, inputTop, 44, 24);
    Image7->setGeometry(84, inputTop, 28, 24);
    Text2->setGeometry(116, inputTop, pw - 120, ph * 2 / 5 - 4);
}

void MainInterface::mousePressEvent(QMouseEvent* event) {
    QPoint p = event->position().toPoint();
    zv::PointerEvent e{zv::buttonBits(event->button()), p.x(), p.y()};
    zv::guarded(kName, "Form_MouseDown", [&] { Form_MouseDown(e); });
}

void MainInterface::showEvent(QShowEvent* event) {
    zv::Form::showEvent(event);
    if (shownBefore_) return;
    // Set on the first showing whether or not a screen is found, so a later showing leaves the
    // window where the user put it.
    shownBefore_ = true;
    // The start-up load has given the window its size by now; it opens in the screen's middle.
    zv::quietly([this] {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) return;
        // frameGeometry includes the title bar and borders, and move() places that same outer
        // frame, so the window is centred as a whole.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    });
}

void MainInterface::Form_MouseDown(const zv::PointerEvent& e) {
    auto& v = Module1::vars();
    v.SwarmBalls[1].targetX = nearest16(e.x);
    v.SwarmBalls[1].targetY = nearest16(e.y);
    v.UserInterrupted = true;
}

// The cancel result is dropped because Form_Unload does the closing itself: one click starts the
// farewell, and another while it runs ends the program.
void MainInterface::Image1_Click() {
    int16_t cancel = 1;
    Form_Unload(cancel);
}

void MainInterface::Image2_Click() {
    showMinimized();
    // formIfLoaded finds a window without creating it, so minimising brings up nothing new. The
    // chat window stays up while the main 3D view is visible.
    if (ChatWindow* chat = zv::formIfLoaded<ChatWindow>(); chat && chat->isVisible() && !main3dVisible())
        chat->showMinimized();
    if (SceneManager* scenes = zv::formIfLoaded<SceneManager>(); scenes && scenes->isVisible())
        scenes->showMinimized();
    if (BallProps* balls = zv::formIfLoaded<BallProps>(); balls && balls->isVisible())
        balls->showMinimized();
}

// Holds the render loop while the menu is open; Image3_MouseUp starts it again.
void MainInterface::Image3_MouseDown() {
    if (main3dVisible()) Module3D::vars().RenderLoopOn = false;
    if (subMindVisible()) Module3D::vars().RenderLoopOn = false;
}

void MainInterface::Image3_MouseUp() {
    mainMenus().popupMenu1();
    auto& v = Module1::vars();
    // The chosen command has already run when popupMenu1 returns, so this test sees the
    // FullscreenOn it left behind.
    if (main3dVisible() && !v.FullscreenOn) {
        Module3D::vars().RenderLoopOn = true;
        Module3D::RenderLoop();
    }
    if (subMindVisible() && !v.FullscreenOn) {
        Module3D::vars().RenderLoopOn = true;
        Module3D::RenderLoop();
    }
}

void MainInterface::Picture2_MouseDown(const zv::PointerEvent& e) {
    if (e.buttons != zv::kLeftButton) return;
    ChatPanelGrabX = nearest16(e.x);
    ChatPanelGrabY = nearest16(e.y);
    Picture2->raise();
}

void MainInterface::Picture2_MouseMove(const zv::PointerEvent& e) {
    if (e.buttons != zv::kLeftButton) return;
    // The pointer position is relative to the panel, so its distance from the grab point is how
    // far the panel must move. Grabbed at 10 with the pointer now at 25, a panel at 133 goes to
    // 148, which brings the grab point back under the pointer.
    Picture2->move(e.x + Picture2->x() - ChatPanelGrabX, Picture2->y());
    Picture2->move(Picture2->x(), e.y + Picture2->y() - ChatPanelGrabY);
}

void MainInterface::SpeakOutMessage() { zv::chat::chatTurn().SpeakOutMessage(); }

void MainInterface::SpeakLoad() {
    auto& v = Module1::vars();
    // Run number 1 alone sets these versions; on other runs, or with no number, they keep the
    // values they have.
    if (v.RunNumber.number && *v.RunNumber.number == 1) {
        bool five = Module1::WindowsVersion().find("6.") != std::string::npos;
        v.ZSapiVers = v.USapiVers = five ? 5 : 4;
    }
    v.CurrentSpeaker = v.BotName;
}

void MainInterface::Timer11_Timer() { zv::chat::chatTurn().Timer11_Timer(); }

void MainInterface::Timer3_Timer() { zv::chat::chatTurn().Timer3_Timer(); }

void MainInterface::Form_Unload(int16_t& cancel) {
    auto& v = Module1::vars();
    // Timer9 is turned on at the end of the first request, so finding it running means the
    // farewell is already under way and the user wants out now.
    if (Timer9->enabled()) {
        cancel = 0;
        // Ending now must not lose what the script was still to save.
        for (zv::ExitAction save : zv::savesStillPending(v.ExitTick)) {
            // Each save is tried by itself, so a failed one stops neither the other save nor the
            // end of the program.
            if (save == zv::ExitAction::SavePersonality) zv::quietly([] { Module1::SavePersonality(); });
            if (save == zv::ExitAction::SaveSettings) zv::quietly([] { Module1::SaveSettings(); });
        }
        zv::endProgram(0);
        return;
    }
    // Each step has its own report: continuing past a failure goes on with the next step, so the
    // exit script always starts.
    auto step = [](const std::function<void()>& statement) { zv::guarded(kName, "Form_Unload", statement); };
    v.ShuttingDown = true;
    // Keeps the window open so that the exit script has time to run.
    cancel = 1;
    step([] { zv::engine().StopDT3Parse(); });
    v.UserInterrupted = true;
    step([this] { Timer3->setEnabled(false); });
    step([] { zv::engine().ForceReturn(); });
    step([] { Module1::StopSound(-1); });
    step([&v] { v.OutMessage = zv::farewellLine(zv::farewellRow(zv::randomUnit()), v.UserName); });
    step([this, &v] { Text1->setPlainText(zv::toQt(v.OutMessage)); });
    step([&v] { chatWindow().Text1->setPlainText(zv::toQt(v.OutMessage)); });
    // The speaker and OutMessage must both be set before SpeakOutMessage hands over to the chat
    // code.
    v.CurrentSpeaker = v.AutoTalkMode ? "User" : "Zuva";
    step([this] { SpeakOutMessage(); });
    // Turned on last, so the script's first tick comes 600 ms after the farewell steps.
    Timer9->setEnabled(true);
}

void MainInterface::Timer9_Timer() {
    auto& v = Module1::vars();
    // Counted up before the lookup, so the script is asked for the tick now starting. Form_Unload
    // reads the same counter to learn which saves are still to come.
    ++v.ExitTick;
    for (const zv::ExitStep& step : zv::exitScriptTick(v.ExitTick)) {
        // The guard is around each step, not the loop, so a failing step does not keep the later
        // ones of the same tick from running.
        zv::quietly([&] {
            switch (step.action) {
                case zv::ExitAction::MainStatus: Text2->setPlainText(zv::toQt(step.text)); break;
                case zv::ExitAction::ChatStatus: chatWindow().Text2->setPlainText(zv::toQt(step.text)); break;
                case zv::ExitAction::SavePersonality: Module1::SavePersonality(); break;
                case zv::ExitAction::SaveSettings: Module1::SaveSettings(); break;
                case zv::ExitAction::StopSounds: Module1::StopSound(-1); break;
                case zv::ExitAction::UnloadAllForms: Module1::UnloadAllForms(""); break;
            }
        });
    }
}
