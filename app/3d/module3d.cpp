#include "3d/module3d.h"

#include <QThread>

#include "platform/host_services.h"

namespace Module3D {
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
}  // namespace Module3D

bool talkingHeadWindowVisible() {
    TalkingHeadWindow* w = zv::formIfLoaded<TalkingHeadWindow>();
    return w && w->isVisible();
}

bool dreamViewWindowVisible() {
    DreamViewWindow* w = zv::formIfLoaded<DreamViewWindow>();
    return w && w->isVisible();
}
