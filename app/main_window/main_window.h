// The main window: the scene picture, the chat panel with the reply and input boxes, the close,
// minimise and menu pictures the skin places, and the timers that run the character.
#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <cstdint>
#include <vector>

#include "controls/picture_button.h"
#include "platform/form.h"
#include "platform/picture_area.h"
#include "platform/timer.h"

// The pause button's caption while no skin paints the button.
inline constexpr const char* kPauseCaption = "||";

class MainWindow : public zv::Form {
    Q_OBJECT
public:
    MainWindow();

    // Controls.
    QLabel* scenePicture;
    zv::PictureArea* chatPanel;  // chat panel
    QPlainTextEdit* repliesBox;      // the character's replies
    QPlainTextEdit* inputBox;      // the user's input
    QPlainTextEdit* hiddenLogBox;     // hidden log box
    zv::PictureArea* closePicture;    // close
    zv::PictureArea* minimisePicture;    // minimise
    zv::PictureArea* menuPicture;    // menu
    zv::PictureArea* replaceReplyPicture;    // message replace
    zv::PictureArea* thinkingPicture;    // thinking indicator
    zv::PictureArea* idleTalkPausePicture;    // auto-talk toggle
    zv::PictureButton* ballButtons[6];  // 1 to 5: the magic balls (0 unused)
    zv::Timer* idleTalkTimer;          // idle talk, 1000 ms
    zv::Timer* exitScriptTimer;          // exit script, 600 ms
    zv::Timer* greetingTimer;         // start-up greeting, 100 ms

    // Where the pointer pressed the chat panel.
    int16_t chatPanelGrabX = 0;
    int16_t chatPanelGrabY = 0;

    // Ball 1's spiral as seeded by the load.
    struct BallSpiral {
        int16_t centreX = 0, centreY = 0, radius = 0;
        double angle = 0, x = 0, y = 0;
    } leadBallSpiral;
    int ballSpiralSteps[6] = {};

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
    void TurnOnVagina() {}

    // Shows OutMessage in the reply boxes (speaking it is the speech layer's).
    void showReply();
    // Prepares both speakers' voices.
    void prepareVoices();

    // The chat runs full screen: the 3D views stay still under the menu.
    bool fullscreenOn() const { return fullscreenOn_; }
    void setFullscreenOn(bool on) { fullscreenOn_ = on; }

    // The layout used until a skin places the controls.
    void applyBuiltInLayout();
    // The chat panel and its controls, in the order detaching and re-attaching show and hide them.
    std::vector<QWidget*> chatPanelControls() const { return {chatPanel, thinkingPicture, idleTalkPausePicture, replaceReplyPicture, repliesBox, inputBox}; }

    void onUnload(int16_t& cancel) override;

protected:
    void onLoad() override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool shownBefore_ = false;  // the first showing centres the window on the screen
    bool fullscreenOn_ = false;
    int exitScriptTicks_ = 0;  // ticks of the exit script so far
};

MainWindow& mainWindow();
