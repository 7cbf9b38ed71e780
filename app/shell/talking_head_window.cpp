#include "shell/talking_head_window.h"

#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShowEvent>

#include "3d/dream/dream_view_window.h"
#include "3d/engine/engine_start.h"
#include "3d/engine/ogre_view.h"
#include "3d/head/face_editor_window.h"
#include "shell/three_d_views_wiring.h"
#include "3d/shared/three_d_state.h"
#include "chat/chat_window.h"
#include "shell/main_window.h"
#include "shell/menu_services.h"
#include "platform/guard.h"
#include "platform/window_placement.h"
#include "scenes/scenes_panel.h"
#include "web/news_state.h"

TalkingHeadWindow& talkingHeadWindow() { return zv::form<TalkingHeadWindow>(); }

bool talkingHeadWindowVisible() { return zv::formShown<TalkingHeadWindow>(); }

namespace {

constexpr const char* kTalkingHeadWindowName = "TalkingHeadWindow";
constexpr const char* kLoadingCaption = "LOADING...";
constexpr const char* kLoadedCaption = "Zuva 3D Beta";
// 6975 x 4815 layout units at design size.
constexpr int kWidth = 465;
constexpr int kHeight = 321;

void restoreIfMinimised(QWidget* window) {
    if (window && window->isMinimized()) window->showNormal();
}

}  // namespace

TalkingHeadWindow::TalkingHeadWindow() : zv::Form(kTalkingHeadWindowName) {
    setWindowTitle(kLoadingCaption);
    resize(kWidth, kHeight);
    // Beside its editor while the editor shows (never over it where the screen leaves room), else
    // centred.
    zv::setPlacing(*this, [] {
        FaceEditorWindow* editor = zv::formIfLoaded<FaceEditorWindow>();
        if (!editor || !editor->isVisible()) return zv::Placing{.kind = zv::Placing::Kind::Centred};
        const QRect besideFrame = zv::frameOnScreen(*editor);
        return zv::Placing{.kind = zv::Placing::Kind::Beside, .beside = besideFrame, .besideWindow = editor, .keepClear = {besideFrame}};
    });
    // Her head stays in sight of the windows placed while it shows: the chat it detaches as it opens
    // and those its menu opens keep off it as far as the screen allows.
    zv::setKeptClear(*this, [this] { return std::vector<QRect>{zv::frameOnScreen(*this)}; });
    menuBar = new QMenuBar(this);
    viewMenu = menuBar->addMenu("Menu");
    // Its title bar's buttons and its Menu stay in reach of the chat it shows and the windows its
    // menu opens.
    zv::keepCommandsInReach(*this, *menuBar);
    struct Item {
        const char* caption;
        const char* handler;
        void (TalkingHeadWindow::*action)();
    };
    const Item items[] = {
        {"Avatar Room", "onAvatarRoomChosen", &TalkingHeadWindow::onAvatarRoomChosen},
        {"Main Options", "onMainOptionsChosen", &TalkingHeadWindow::onMainOptionsChosen},
        {"Awareness", "onAwarenessChosen", &TalkingHeadWindow::onAwarenessChosen},
        {"PRO", "onProChosen", &TalkingHeadWindow::onProChosen},
        {"Virirad Eviv", "onWordRelationsChosen", &TalkingHeadWindow::onWordRelationsChosen},
        {"Choose Personality", "onChoosePersonalityChosen", &TalkingHeadWindow::onChoosePersonalityChosen},
        {"New Personality", "onNewPersonalityChosen", &TalkingHeadWindow::onNewPersonalityChosen},
        {"Chat Log", "onChatLogChosen", &TalkingHeadWindow::onChatLogChosen},
        {"Help", "onHelpChosen", &TalkingHeadWindow::onHelpChosen},
    };
    for (const Item& item : items) {
        QAction* action = viewMenu->addAction(item.caption);
        auto handler = item.action;
        connect(action, &QAction::triggered, this, zv::guardedSlot(kTalkingHeadWindowName, item.handler, [this, handler] { (this->*handler)(); }));
    }
    headView = new zv::three_d::OgreView(zv::three_d::engine3D(), this);
    zv::three_d::registerFaceWindow();
}

void TalkingHeadWindow::onLoad() {
    // A window opened again after a close shows the head that is already built.
    if (threeDState().faceLoaded) showHeadLoaded();
}

// The face editor opens with the head: the head stands beside it rather than over it, whichever of
// the two shows first (the editor shows after the head when it is made or opened from the head's menu).
void TalkingHeadWindow::showEvent(QShowEvent* event) {
    zv::Form::showEvent(event);
    if (event->spontaneous()) return;
    if (FaceEditorWindow* editor = zv::formIfLoaded<FaceEditorWindow>()) editor->installEventFilter(this);
    standBesideEditor();
}

bool TalkingHeadWindow::eventFilter(QObject* watched, QEvent* event) {
    // Once the editor's frame is in place, after its show has run.
    if (event->type() == QEvent::Show && !event->spontaneous() && watched == zv::formIfLoaded<FaceEditorWindow>())
        QMetaObject::invokeMethod(this, [this] { standBesideEditor(); }, Qt::QueuedConnection);
    return zv::Form::eventFilter(watched, event);
}

void TalkingHeadWindow::standBesideEditor() {
    FaceEditorWindow* editor = zv::formIfLoaded<FaceEditorWindow>();
    // Frames with their title bars, also the one the window manager is still to put round a window.
    if (isVisible() && editor && editor->isVisible() && zv::frameOnScreen(*editor).intersects(zv::frameOnScreen(*this)))
        zv::placeOnScreen(*this);
}

void TalkingHeadWindow::showHeadLoaded() { setWindowTitle(kLoadedCaption); }

void TalkingHeadWindow::resizeEvent(QResizeEvent* event) {
    zv::Form::resizeEvent(event);
    const int menuHeight = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), menuHeight);
    headView->setGeometry(0, menuHeight, width(), std::max(1, height() - menuHeight));
}

void TalkingHeadWindow::onAvatarRoomChosen() {
    programMenuServices().show(MenuWindow::TalkingHeadOptions, MenuWindow::TalkingHead);
}
void TalkingHeadWindow::onMainOptionsChosen() { programMenuServices().show(MenuWindow::Options, MenuWindow::TalkingHead); }
void TalkingHeadWindow::onAwarenessChosen() {
    programMenuServices().show(MenuWindow::AwarenessEditor, MenuWindow::TalkingHead);
}
void TalkingHeadWindow::onProChosen() { programMenuServices().show(MenuWindow::MindTuning, MenuWindow::TalkingHead); }
void TalkingHeadWindow::onWordRelationsChosen() { programMenuServices().show(MenuWindow::AddOnData); }
void TalkingHeadWindow::onChoosePersonalityChosen() {
    programMenuServices().show(MenuWindow::PersonalityChooser, MenuWindow::TalkingHead);
}
void TalkingHeadWindow::onNewPersonalityChosen() {
    programMenuServices().show(MenuWindow::NewPersonality, MenuWindow::TalkingHead);
}
void TalkingHeadWindow::onChatLogChosen() { programMenuServices().show(MenuWindow::ChatLog); }
void TalkingHeadWindow::onHelpChosen() { programMenuServices().openBrowser("Docs\\Docs.html"); }

// Each step runs under its own report, so an Ignore still lets the others run and the window go.
void TalkingHeadWindow::onUnload(bool&) {
    auto step = [](const char* handler, auto f) { zv::guarded(kTalkingHeadWindowName, handler, f); };
    step("onUnload", [] {
        if (!zv::web::newsState().avatarPanelOpen)
            zv::three_d::stopRenderLoopUnlessAnotherViewShows(threeDState(), ViewRole::Face);
    });
    step("onUnload", [this] { hide(); });
    step("onUnload", [] {
        ChatWindow* chat = zv::formIfLoaded<ChatWindow>();
        if (chatStandsApartOnScreen(primaryScreenHeight())) {
            if (chat) chat->hide();
            chatWindow().show();
            return;
        }
        MainWindow& main = mainWindow();
        // The chat the head detached comes back with what was said and typed meanwhile.
        if (chat && chat->isVisible()) {
            chat->attachTo(main);
        } else {
            for (QWidget* control : main.chatPanelControls()) control->setVisible(true);
            if (main.isVisible()) main.inputBox->setFocus();
        }
        chatWindow().keepInSight(main);
    });
    step("onUnload", [] {
        restoreIfMinimised(zv::formIfLoaded<MainWindow>());
        restoreIfMinimised(zv::formIfLoaded<ScenesPanel>());
    });
    step("onUnload", [] { zv::three_d::saveThreeDLook(); });
    // The viewport goes before the picture it draws into.
    step("onUnload", [] {
        if (zv::three_d::engine3DStarted())
            zv::three_d::releaseViewport(zv::three_d::engine3D(), threeDState(), ViewRole::Face);
    });
}
