/*
 * Names the talking head's form and reads visibility only from a loaded one.
 */
#include "3d/talking_head_window.h"

TalkingHeadWindow::TalkingHeadWindow() : zv::Form("TalkingHeadWindow") {}

bool talkingHeadWindowVisible() {
    TalkingHeadWindow* w = zv::formIfLoaded<TalkingHeadWindow>();
    return w && w->isVisible();
}
