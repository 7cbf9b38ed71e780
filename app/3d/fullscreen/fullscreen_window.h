// The full-screen chat's windows: "Zuva FullScreen", borderless over the whole screen, the engine
// drawing into all of it, with a text box the user types into that lies far outside the screen
// (the frame draws the typed line) and its three timers; and "Fullscreen Info", which explains
// the controls before the first start. Thin windows: fullscreen_program.h does the work.
#pragma once

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <set>

#include "controls/keys_pressed_here.h"
#include "3d/shared/view_context.h"
#include "controls/keys_pressed_here.h"
#include "platform/form.h"
#include "platform/timer.h"

namespace zv::three_d {
class OgreView;
}

class FullscreenWindow : public zv::Form {
    Q_OBJECT
public:
    explicit FullscreenWindow(zv::three_d::ViewContext views);

    zv::three_d::OgreView* view;
    QPlainTextEdit* typedBox;  // takes every key; never on screen
    zv::Timer* frameTimer;     // 10 ms: one frame
    zv::Timer* caretTimer;     // 300 ms: the caret blinks
    zv::Timer* sendTimer;      // 1 ms: the chat turn's send step

    // Covers the whole screen.
    void placeOverScreen();
    // Characters before the box's insertion point.
    int insertionPoint() const;

    // One frame; then the keys let go before any frame saw them held are let go.
    void onFrameTick();

    void onTypedBoxChanged();
    // Return went down: the line goes to its send step and the box is emptied for the next, unless
    // the line may not go yet (the Options window is open).
    void onReturnPressed();
    void onMouseReleased();

protected:
    void onUnload(bool& keepLoaded) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void frameKey(int scanCode, bool down);
    std::set<int> pressedSinceFrame_;
    std::set<int> releaseAfterFrame_;
    zv::three_d::ViewContext views_;
};

class FullscreenInfoWindow : public zv::Form {
    Q_OBJECT
public:
    FullscreenInfoWindow();

    QCheckBox* doNotShowCheck;  // "do not show this window again"
    QPushButton* okButton;      // starts the mode

    void onDoNotShowToggled();
    void onOkClicked();

protected:
    void onUnload(bool& keepLoaded) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
