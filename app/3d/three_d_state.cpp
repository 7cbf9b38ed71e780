#include "3d/three_d_state.h"

#include <QThread>

#include "3d/dream_view_window.h"
#include "3d/talking_head_window.h"
#include "platform/host_services.h"

ThreeDState& threeDState() {
    static ThreeDState v;
    return v;
}

void runRenderLoop() {
    // Until the 3D views draw, a pass only keeps the windows alive at about 60 passes a second.
    while (threeDState().renderLoopOn && (talkingHeadWindowVisible() || dreamViewWindowVisible())) {
        zv::processPendingEvents();
        QThread::msleep(16);
    }
}
