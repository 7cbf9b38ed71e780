// The main window: the scene picture, the chat panel with the reply and input boxes, the close,
// minimise and menu pictures the skin places, and the timers that run the character.
#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <cstdint>
#include <vector>

#include "controls/easy_button.h"
#include "platform/form.h"
#include "platform/picture_area.h"
#include "platform/timer.h"

// The pause button's caption while no skin paints the button.
inline constexpr const char* kPauseCaption = "||";

class MainInterface : public zv::Form {
    Q_OBJECT
public:
    MainInterface();

    // Controls.
    QLabel* MainPic;
    zv::PictureArea* Picture2;  // chat panel
    QPlainTextEdit* Text1;      // the character's replies
    QPlainTextEdit* Text2;      // the user's input
    QPlainTextEdit* Text11;     // hidden log box
    zv::PictureArea* Image1;    // close
    zv::PictureArea* Image2;    // minimise
    zv::PictureArea* Image3;    // menu
    zv::PictureArea* Image5;    // message replace
    zv::PictureArea* Image6;    // thinking indicator
    zv::PictureArea* Image7;    // auto-talk toggle
    zv::EasyButton* EasyButton[6];  // 1 to 5: the magic balls (0 unused)
    zv::Timer* Timer3;          // idle talk, 1000 ms
    zv::Timer* Timer9;          // exit script, 600 ms
    zv::Timer* Timer11;         // start-up greeting, 100 ms

    // Where the pointer pressed the chat panel.
    int16_t ChatPanelGrabX = 0;
    int16_t ChatPanelGrabY = 0;

    // Ball 1's spiral as seeded by the load.
    struct Spiral {
        int16_t centreX = 0, centreY = 0, radius = 0;
        double angle = 0, x = 0, y = 0;
    } Spiral1;
    int SpiralCounter[6] = {};

    // Handlers.
    void Form_MouseDown(const zv::PointerEvent& e);
    void Image1_Click();
    void Image2_Click();
    void Image3_MouseDown();
    void Image3_MouseUp();
    void Picture2_MouseDown(const zv::PointerEvent& e);
    void Picture2_MouseMove(const zv::PointerEvent& e);
    void Timer9_Timer();
    void Timer11_Timer();
    void Timer3_Timer();
    void TurnOnVagina() {}

    // Shows OutMessage in the reply boxes (speaking it is the speech layer's).
    void SpeakOutMessage();
    // Prepares both speakers' voices.
    void SpeakLoad();

    // The layout used until a skin places the controls.
    void applyBuiltInLayout();
    // The chat panel and its controls, in the order detaching and re-attaching show and hide them.
    std::vector<QWidget*> chatPanelControls() const { return {Picture2, Image6, Image7, Image5, Text1, Text2}; }

    void Form_Unload(int16_t& cancel) override;

protected:
    void Form_Load() override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool shownBefore_ = false;  // the first showing centres the window on the screen
};

MainInterface& mainInterface();
