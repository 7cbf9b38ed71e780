// What the 3D frame-rate benches share: the OGRE engine with animations stepped by the bench
// rather than by the clock, a shown window to draw into, and the line that reports the rate.
// Each bench sets QT_QPA_PLATFORM to xcb and makes its QApplication before calling these.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "3d/engine/ogre_engine.h"
#include "3d/engine/ogre_view.h"
#include "platform/host_services.h"

namespace zvbench {

// The window size a bench draws at: ZV_BENCH_SIZE=WIDTHxHEIGHT in the environment, else the
// bench's own (each 3D view is asked to keep its rate at 800 x 600 and at 1280 x 1024).
struct BenchSize {
    int width;
    int height;
};

// One side of a size: a whole number of pixels from 1 to 16384, read from `text` up to `end`.
inline bool sizeSide(const char* text, const char* end, int& side) {
    if (text == end || *text < '0' || *text > '9' || end - text > 5) return false;
    side = 0;
    for (const char* c = text; c != end; ++c) {
        if (*c < '0' || *c > '9') return false;
        side = side * 10 + (*c - '0');
    }
    return side >= 1 && side <= 16384;
}

inline bool parseBenchSize(const char* text, BenchSize& size) {
    const char* cross = std::strchr(text, 'x');
    return cross && sizeSide(text, cross, size.width) && sizeSide(cross + 1, cross + std::strlen(cross), size.height);
}

// A mistyped size would otherwise be timed at the bench's own size and read as the one asked for.
inline void refuseMistypedBenchSize() {
    const char* asked = std::getenv("ZV_BENCH_SIZE");
    BenchSize size{};
    if (!asked || parseBenchSize(asked, size)) return;
    std::fprintf(stderr, "ZV_BENCH_SIZE=\"%s\" is not a window size: WIDTHxHEIGHT in pixels is expected, "
                 "each side from 1 to 16384, as in 800x600\n", asked);
    std::exit(2);
}

inline BenchSize benchSize(int width, int height) {
    refuseMistypedBenchSize();
    BenchSize size{width, height};
    if (const char* asked = std::getenv("ZV_BENCH_SIZE")) parseBenchSize(asked, size);
    return size;
}

// The engine, or null after saying why on standard error (no X server, no GL renderer).
inline std::unique_ptr<zv::three_d::OgreEngine3D> startEngine() {
    refuseMistypedBenchSize();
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


// Wall time and processor time (every thread of the process, the renderer's included) from the
// start to the report: the rate a view reaches, and what each frame costs the machine.
class FrameClock {
public:
    FrameClock() { restart(); }
    void restart() {
        wall_ = std::chrono::steady_clock::now();
        cpu_ = std::clock();
        thread_ = threadSeconds();
    }
    double seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count(); }
    double cpuSeconds() const { return double(std::clock() - cpu_) / CLOCKS_PER_SEC; }
    // The drawing thread's own share: its work cannot spread over the renderer's threads, so on a
    // busy machine it sets how fast frames can come.
    double drawingThreadSeconds() const { return threadSeconds() - thread_; }

private:
    std::chrono::steady_clock::time_point wall_;
    std::clock_t cpu_;
    double thread_ = 0;

    static double threadSeconds() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
    }
};

inline void printFrameRate(const char* what, BenchSize size, int frames, const FrameClock& clock) {
    const double seconds = clock.seconds();
    std::printf("%s %dx%d: %d frames in %.2f s, %.1f fps, %.1f ms of processor time a frame (%.1f ms on the drawing "
                "thread)\n",
                what, size.width, size.height, frames, seconds, frames / seconds, clock.cpuSeconds() * 1000 / frames,
                clock.drawingThreadSeconds() * 1000 / frames);
}

}  // namespace zvbench
