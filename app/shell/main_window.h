// The main window: the scene picture, the chat panel with the reply and input boxes, the close,
// minimise and menu pictures the skin places, and the timers that run the character.
#pragma once

#include <optional>

#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <array>
#include <cstdint>
#include <vector>

#include "chat/chat_window.h"
#include "controls/picture_button.h"
#include "platform/form.h"
#include "platform/picture_area.h"
#include "platform/timer.h"
#include "scenes/scene_boxes.h"
#include "shell/exit_script.h"

class MainWindow : public zv::Form, public zv::chat::MainChatPanel {
    Q_OBJECT
public:
    MainWindow();

    QLabel* scenePicture;
    // Laid over the scene picture, hidden until a scene shows them; each shows its picture unscaled,
    // cut to the box.
    QLabel* characterMouthBox;
    QLabel* userMouthBox;
    QLabel* characterBlinkBox;
    QLabel* userBlinkBox;
    QLabel* triggerBox;
    QLabel* miscBox;
    zv::PictureArea* newsPicture;  // the news article's picture, which the user may drag
    zv::PictureArea* chatPanel;
    QPlainTextEdit* repliesBox;  // the character's replies
    QPlainTextEdit* inputBox;    // the user's lines
    zv::PictureArea* closePicture;
    zv::PictureArea* minimisePicture;
    zv::PictureArea* menuPicture;
    zv::PictureArea* replaceReplyPicture;
    zv::PictureArea* thinkingPicture;
    zv::PictureArea* idleTalkPausePicture;
    std::array<zv::PictureButton*, 5> ballButtons;  // the five magic balls
    zv::Timer* idleTalkTimer;
    zv::Timer* exitScriptTimer;
    zv::Timer* greetingTimer;

    // Where the pointer pressed the chat panel.
    int16_t chatPanelGrabX = 0;
    int16_t chatPanelGrabY = 0;

    // Handlers.
    void onBackgroundPressed(const zv::PointerEvent& e);
    void onCloseClicked();
    void onMinimiseClicked();
    void onMenuPressed();
    void onMenuReleased();
    void onChatPanelPressed(const zv::PointerEvent& e);
    void onChatPanelDragged(const zv::PointerEvent& e);
    void onExitScriptTick();
    void onGreetingTick();
    void onIdleTalkTick();

    // The chat runs full screen: the 3D views stay still under the menu.
    bool fullscreenOn() const { return fullscreenOn_; }
    void setFullscreenOn(bool on) { fullscreenOn_ = on; }

    // Its frame from the top down to the Menu button's foot (the close and minimise buttons stand
    // beside it), on the screen: no window the user opens stands there where the screen has room.
    QRect menuRowOnScreen() const;
    // The band across the window that the Menu, minimise and close buttons stand in, in its
    // coordinates: the chat panel is never dragged over it.
    QRect buttonsRow() const;
    // The Menu, minimise and close buttons, in screen coordinates.
    std::vector<QRect> buttonsOnScreen() const;

    // The scene picture and the boxes over it, by the box.
    QLabel* sceneBoxLabel(zv::SceneBox box) const;
    QImage scenePictureOf(zv::SceneBox box) const;
    void showScenePicture(zv::SceneBox box, const QImage& picture);

    // The layout used until a skin places the controls.
    void applyBuiltInLayout();
    // The chat panel at a skin's place, given in pixels of the usual window (kUsualMainWindowWidth):
    // in a larger window it stands as far from the window's foot and middle, now and at every change
    // of size.
    void placeChatPanelAt(QPoint inUsualWindow);
    // Where a skin placed the chat panel, in the usual window's pixels; none under the own layout.
    std::optional<QPoint> chatPanelInUsualWindow() const { return chatPanelInUsualWindow_; }
    // The chat panel and its controls, in the order detaching and re-attaching show and hide them.
    std::vector<QWidget*> chatPanelControls() const { return {chatPanel, thinkingPicture, idleTalkPausePicture, replaceReplyPicture, repliesBox, inputBox}; }

    // The chat panel as the detached chat window sees it.
    QPlainTextEdit& chatRepliesBox() override { return *repliesBox; }
    QPlainTextEdit& chatInputBox() override { return *inputBox; }
    void showChatPanel(bool shown) override;
    QRect windowFrame() const override { return frameGeometry(); }
    bool chatPanelFits() const override { return rect().contains(chatPanel->geometry()); }
    bool windowShown() const override { return isVisible(); }
    void setIdleTalkRunning(bool on) override;

    void onUnload(bool& keepLoaded) override;
    // The saves the exit script has still to make, made now: the program is about to end.
    void makePendingExitSaves();
    // Ends the program after the saves a close makes, without the farewell: a request from outside
    // (a logout, a signal). Before the start-up load is through there is nothing of this run to save.
    void endAfterTheExitSaves();
    // The window comes back from the taskbar: the windows its minimise button took down with it
    // come back too.
    void onRestored();

protected:
    void onLoad() override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::optional<QPoint> chatPanelInUsualWindow_;
    // One step of the exit script, or one of the saves a close during the script still owes; a
    // failure is passed over so the script goes on.
    void takeExitStep(const zv::ExitStep& step);
    bool fullscreenOn_ = false;
    int exitScriptTicks_ = 0;  // ticks of the exit script so far
    std::vector<zv::ExitAction> exitSavesMade_;  // by the script, first first
    bool exitTickRunning_ = false;
    static constexpr int kSceneBoxCount = 8;
    std::array<QImage, kSceneBoxCount> scenePictures_;  // as given, so a box hands back what it was given
};

MainWindow& mainWindow();

// A second start asks the running program to come forward: the window the user is at (the main
// window, else the intro, else the start-up window) and every window shown beside the main window
// (the detached chat window, the scenes panel, the magic-ball window) come back from the taskbar as
// they were before, on top; the chat's input box takes the keys.
void bringProgramForward();
