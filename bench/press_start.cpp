// Loaded into the unchanged program with LD_PRELOAD by bench_speech's idle measurement: the splash
// window waits for a click on its Start area and the intro for one on Continue, and nobody sits at
// an offscreen program. This presses them as a user would, through Qt's test input (the road real
// input takes to the widgets), says on standard error when the main window shows, and then stops:
// nothing of it runs while the program idles.
//
// ZV_BENCH_BALLS=bounce (or swarm) then sets the five magic balls going as a user would: it opens
// the Magic Ball window, clicks its switch on and the count of five (and, for the swarm, the MOOSHOO
// box), and says so on standard error.
//
// ZV_BENCH_STALLS=MS watches the interface thread from the main window's showing on: every stretch
// of more than MS milliseconds in which it ran no 10-ms timer (no window could redraw) is written at
// once, with the wall-clock time it ended (milliseconds since 1970, to match against a script's own
// clock), and the longest when the program ends.
//
// ZV_BENCH_COUNT_TIMERS=N also counts the timer events every object receives for N seconds, from
// ZV_BENCH_COUNT_TIMERS_AFTER seconds after the main window shows, and writes them out, to tell
// which timer keeps an idle program awake.
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Where a user clicks: the middle of the splash window's Start picture and of the intro's Continue
// area, in each window's own pixels (startup/splash_window.cpp, startup/intro_window.cpp).
constexpr QPoint kSplashStart{125, 330};
constexpr QPoint kIntroContinue{285, 287};
// In the Magic Ball window (balls/magic_ball_window.cpp, layout units / 15): the switch, the count of five,
// the MOOSHOO box.
constexpr QPoint kBallSwitch{339, 32};
constexpr QPoint kFiveBalls{527, 34};
constexpr QPoint kSwarmBox{11, 170};

QWidget* shownWindow(const char* name) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(name) && window->isVisible()) return window;
    return nullptr;
}

void clickAt(QWidget* window, QPoint point) {
    QWidget* target = window->childAt(point);
    if (!target) target = window;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, point));
}

class TimerCount : public QObject {
public:
    TimerCount(int afterSeconds, int seconds) : QObject(qApp) {
        QTimer::singleShot(afterSeconds * 1000, this, [this, seconds] {
            qApp->installEventFilter(this);
            QTimer::singleShot(seconds * 1000, this, [this, seconds] { report(seconds); });
        });
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::Timer) ++ticks_[receiver];
        return false;
    }

private:
    static QString describe(QObject* object) {
        QString text = QString::fromLatin1(object->metaObject()->className());
        if (auto* timer = qobject_cast<QTimer*>(object)) text += QStringLiteral(" every %1 ms").arg(timer->interval());
        for (QObject* up = object->parent(); up; up = up->parent())
            text += QStringLiteral(" in %1 \"%2\"").arg(up->metaObject()->className(), up->objectName());
        return text;
    }
    void report(int seconds) {
        qApp->removeEventFilter(this);
        std::fprintf(stderr, "[bench] timer events in %d s:\n", seconds);
        for (auto it = ticks_.cbegin(); it != ticks_.cend(); ++it)
            if (it.key()) std::fprintf(stderr, "[bench] %8lld  %s\n", it.value(), qPrintable(describe(it.key())));
        std::fflush(stderr);
    }
    QHash<QObject*, long long> ticks_;
};

class StallWatch : public QObject {
public:
    explicit StallWatch(int limitMs) : QObject(qApp), limitMs_(limitMs) {
        clock_.start();
        connect(&tick_, &QTimer::timeout, this, [this] { onTick(); });
        // The program may end through exit() after its goodbye, past the event loop's end.
        static StallWatch* watch = this;
        std::atexit([] { watch->report(); });
        tick_.start(10);
    }

private:
    void onTick() {
        const qint64 now = clock_.elapsed();
        const qint64 gap = now - last_;
        last_ = now;
        longest_ = std::max(longest_, gap);
        if (gap <= limitMs_) return;
        ++stalls_;
        std::fprintf(stderr, "[bench] stall of %lld ms ending %.1f s after the main window showed (at %lld)\n", gap,
                     now / 1000.0, QDateTime::currentMSecsSinceEpoch());
        std::fflush(stderr);
    }
    void report() {
        std::fprintf(stderr, "[bench] longest stall %lld ms; %d over %d ms in %.0f s\n", longest_, stalls_, limitMs_,
                     clock_.elapsed() / 1000.0);
        std::fflush(stderr);
    }
    QElapsedTimer clock_;
    QTimer tick_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
    int stalls_ = 0;
    int limitMs_;
};

QWidget* loadedWindow(const char* name) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(name)) return window;
    return nullptr;
}

void setBallsGoing(const QByteArray& mode) {
    QWidget* balls = loadedWindow("MagicBallWindow");
    if (!balls) {
        std::fprintf(stderr, "[bench] no Magic Ball window\n");
        return;
    }
    balls->show();
    clickAt(balls, kBallSwitch);
    clickAt(balls, kFiveBalls);
    if (mode == "swarm") clickAt(balls, kSwarmBox);
    std::fprintf(stderr, "[bench] balls on: %s\n", mode.constData());
    std::fflush(stderr);
}

void pressThroughToTheMainWindow() {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        if (shownWindow("MainWindow")) {
            std::fprintf(stderr, "[bench] main window shown\n");
            std::fflush(stderr);
            poll->stop();
            poll->deleteLater();
            if (const char* mode = std::getenv("ZV_BENCH_BALLS")) {
                const QByteArray wanted(mode);
                QTimer::singleShot(500, qApp, [wanted] { setBallsGoing(wanted); });
            }
            if (const char* limit = std::getenv("ZV_BENCH_STALLS")) new StallWatch(std::atoi(limit));
            if (const char* seconds = std::getenv("ZV_BENCH_COUNT_TIMERS")) {
                const char* after = std::getenv("ZV_BENCH_COUNT_TIMERS_AFTER");
                new TimerCount(after ? std::atoi(after) : 0, std::atoi(seconds));
            }
            return;
        }
        if (QWidget* intro = shownWindow("IntroWindow")) {
            clickAt(intro, kIntroContinue);
            return;
        }
        if (QWidget* splash = shownWindow("SplashWindow")) clickAt(splash, kSplashStart);
    });
    poll->start(200);
}

// Runs while the application object is being made; the presses wait for its event loop.
void installPresses() { QTimer::singleShot(0, qApp, pressThroughToTheMainWindow); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installPresses)
