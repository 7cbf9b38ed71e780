// How long one hue change takes to recolour every skinned window at the default sizes (main
// window 700 x 528 with its console, the detached chat window, the scenes panel), with the bundled
// default skin, on Qt's offscreen platform; run by hand, bench/README.md records the figure.
// Each run turns the hue to the next value and repaints the three windows at once; events that
// are waiting (the program's own timers) are handled before the clock starts, so they do not count.
// A first run, not counted, warms the caches and the paint engine.
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_args.h"
#include "chat/chat_window.h"
#include "shell/main_window.h"
#include "program/program_state.h"
#include "scenes/scenes_panel.h"
#include "shell/skin_engine.h"

namespace {

const char* const kUsage =
    "Usage: bench_skin_hue\n"
    "How long one hue change takes to recolour every skinned window at the default sizes (the main\n"
    "window at 700 x 528 with its console, the detached chat window, the scenes panel) with the bundled\n"
    "skin, on Qt's offscreen platform: 100 runs, each turning the hue to the next value and repainting\n"
    "the three windows, after one run not counted. Prints the median and the worst run.\n"
    "Environment: ZV_BENCH_EACH=1 also prints every run.\n";

}  // namespace

int main(int argc, char** argv) {
    zvbench::answerHelp(argc, argv, kUsage);
    if (argc > 1) {
        std::fprintf(stderr, "bench_skin_hue takes no arguments, not \"%s\" (--help says what it measures)\n", argv[1]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zv::programState().dataFolder = std::string(ZV_GENERATED_DATA_DIR) + "/Zuva4Std/";
    MainWindow& main = mainWindow();
    main.resize(700, 528);
    scenesPanel().applySkin("Zuva");
    if (zv::skinEngine().mainWindowImageFile.empty()) {
        std::fprintf(stderr, "the bundled skin did not load from %s\n", zv::programState().dataFolder.c_str());
        return 1;
    }
    main.show();
    chatWindow().show();
    scenesPanel().show();
    QApplication::processEvents();

    std::vector<double> ms;
    for (int run = 0; run <= 100; ++run) {
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        zv::skinEngine().changeHue(run % 100);
        for (QWidget* w : {static_cast<QWidget*>(&main), static_cast<QWidget*>(&chatWindow()), static_cast<QWidget*>(&scenesPanel())})
            w->repaint();
        if (run > 0) ms.push_back(clock.nsecsElapsed() / 1e6);
        if (getenv("ZV_BENCH_EACH")) std::printf("%d %.1f\n", run, clock.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("hue change, every skinned window (100 runs): median %.1f ms, worst %.1f ms\n", ms[ms.size() / 2], ms.back());
    return 0;
}
