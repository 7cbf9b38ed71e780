// What the 3D frame-rate benches share: the OGRE engine with animations stepped by the bench
// rather than by the clock, a shown window to draw into, and the line that reports the rate.
// Each bench sets QT_QPA_PLATFORM to xcb and makes its QApplication before calling these.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "3d/engine/ogre_engine.h"
#include "3d/engine/ogre_view.h"
#include "platform/host_services.h"

namespace zvbench {

// The engine, or null after saying why on standard error (no X server, no GL renderer).
inline std::unique_ptr<zv::three_d::OgreEngine3D> startEngine() {
    std::string why;
    std::unique_ptr<zv::three_d::OgreEngine3D> engine = zv::three_d::OgreEngine3D::create(why);
    if (!engine) {
        std::fprintf(stderr, "no GL renderer: %s\n", why.c_str());
        return nullptr;
    }
    engine->setAnimationsFollowClock(false);
    return engine;
}

// Shows the view at its bench size and lets the window system map it before the first frame.
inline void showView(zv::three_d::OgreView& view, int width, int height) {
    view.resize(width, height);
    view.show();
    for (int i = 0; i < 20; ++i) zv::waitForEvents(10);
}

inline void printFrameRate(const char* what, int frames, double seconds) {
    std::printf("%s: %d frames in %.2f s, %.1f fps\n", what, frames, seconds, frames / seconds);
}

}  // namespace zvbench
