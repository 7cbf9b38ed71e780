// The talking head's window: one 3D picture filling the window, and a menu that opens the
// program's main dialogs so the user can work from the 3D view. Its close hands the chat back to
// the 2D windows and keeps the head's look as the profile "LastRun".
#pragma once

#include "platform/form.h"

class QMenuBar;
class QMenu;

namespace zv::three_d {
class OgreView;
}

class TalkingHeadWindow : public zv::Form {
    Q_OBJECT
public:
    TalkingHeadWindow();

    zv::three_d::OgreView* headView;  // the face viewport draws into it
    QMenuBar* menuBar;
    QMenu* viewMenu;  // "Menu"

    // The caption once the head is built.
    void showHeadLoaded();

    void onAvatarRoomChosen();
    void onMainOptionsChosen();
    void onAwarenessChosen();
    void onProChosen();
    void onWordRelationsChosen();
    void onChoosePersonalityChosen();
    void onNewPersonalityChosen();
    void onChatLogChosen();
    void onHelpChosen();

protected:
    void onLoad() override;
    void onUnload(bool& keepLoaded) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void standBesideEditor();
};

TalkingHeadWindow& talkingHeadWindow();
// Whether the window is shown; a window that is not loaded is not shown (asking never loads it).
bool talkingHeadWindowVisible();
