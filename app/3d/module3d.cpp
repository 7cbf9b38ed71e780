#include "3d/module3d.h"

#include <QThread>

#include "platform/host_services.h"

namespace Module3D {
Vars& vars() {
    static Vars v;
    return v;
}

void RenderLoop() {
    // Until the 3D views draw, a pass only keeps the windows alive at about 60 passes a second.
    while (vars().RenderLoopOn && (main3dVisible() || subMindVisible())) {
        zv::doEvents();
        QThread::msleep(16);
    }
}
}  // namespace Module3D

bool main3dVisible() {
    Main3d* w = zv::formIfLoaded<Main3d>();
    return w && w->isVisible();
}

bool subMindVisible() {
    SubMind* w = zv::formIfLoaded<SubMind>();
    return w && w->isVisible();
}
