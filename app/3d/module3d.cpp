#include "3d/module3d.h"

#include "platform/host_services.h"

namespace Module3D {
Vars& vars() {
    static Vars v;
    return v;
}

void RenderLoop() {
    while (vars().RenderLoopOn && (main3dVisible() || subMindVisible())) zv::doEvents();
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
