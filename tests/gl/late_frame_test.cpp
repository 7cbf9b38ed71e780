// A window framed late, where nothing places it again: its frame changes after its placing is done,
// with no change of its own size (the window manager frames it anew as the program lets it be
// resized: a fixed window widened past the screen is made as narrow as the screen, and so resizable,
// and the window manager adds the grip a resizable window has at its foot), or the program is busy
// right after showing it while the window manager frames it. Judged by where the X server shows the
// frame, under openbox.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QScreen>
#include <QThread>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/window_placement.h"
#include "unattended/x_user.h"
#include "window_manager.h"
#include "wait_until.h"

namespace {

class FixedTool : public zv::Form {
public:
    FixedTool() : zv::Form("FixedTool") { setFixedSize(300, 200); }
};

class ResizableTool : public zv::Form {
public:
    ResizableTool() : zv::Form("ResizableTool") {
        setMinimumSize(100, 100);
        resize(300, 200);
    }
};

std::string text(const std::optional<QRect>& r) {
    if (!r) return "nowhere";
    return std::to_string(r->x()) + "," + std::to_string(r->y()) + " " + std::to_string(r->width()) + "x" + std::to_string(r->height());
}

// Runs events until `holds` or `ms` have passed; whether it holds.
bool runEventsUntil(const std::function<bool()>& holds, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!holds()) {
        if (clock.elapsed() >= ms) return false;
        zvtest::nextEvents();
        QThread::msleep(5);
    }
    return true;
}

}  // namespace

// Standing at the screen's foot, or just above the main window's Menu row, the window is widened
// past the screen's width long after it was placed: made as narrow as the screen, it becomes
// resizable and its frame grows at the foot. It ends whole on the screen and off the Menu row.
TEST(LateFrames, AWindowWhoseFrameGrowsAfterItWasPlacedEndsWholeOnTheScreenAndOffTheMenuRow) {
    if (QGuiApplication::platformName() != "xcb") GTEST_FAIL() << "needs an X server";
    const zvtest::WindowManager manager(QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(manager.ready()) << manager.why();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

    // The main window, skinned (no frame), at the middle of the screen's lower half.
    QWidget main(nullptr, Qt::Window | Qt::FramelessWindowHint);
    main.setGeometry(QRect(screen.left() + 100, screen.top() + screen.height() / 2, 700, 300));
    main.show();
    ASSERT_TRUE(runEventsUntil([&] { return zv::xuser::frameOf(main) == main.frameGeometry(); }, 30000));
    const QRect menuRow(main.frameGeometry().topLeft(), QSize(main.frameGeometry().width(), 35));
    zv::setOpeningAnchor(&main, [&menuRow] { return std::vector<QRect>{menuRow}; });

    struct Place {
        const char* where;
        std::function<QPoint(QSize frame)> wanted;  // where it is placed: the frame's top-left
    };
    const Place places[] = {
        {"at the screen's foot", [&](QSize frame) { return QPoint(screen.left() + 40, screen.bottom() - frame.height() + 1); }},
        {"just above the Menu row", [&](QSize frame) { return QPoint(menuRow.left() + 20, menuRow.top() - frame.height()); }},
    };
    struct Change {
        const char* what;
        std::function<void(QWidget&)> make;
    };
    const Change changes[] = {
        // Made as narrow as the screen as it is widened (and so resizable), while the window manager
        // is held back: the frame grows once the program has placed the window whole.
        {"widened past the screen's width",
         [&](QWidget& w) {
             manager.holdBack();
             w.setFixedSize(screen.width() + 100, w.height());
             runEventsUntil([] { return false; }, 300);
             manager.letGo();
         }},
    };
    for (const Change& change : changes)
        for (const Place& c : places) {
            FixedTool& tool = zv::form<FixedTool>();
            zv::setPlacing(tool, [&c, &tool] {
                return zv::Placing{.kind = zv::Placing::Kind::Wanted, .wanted = c.wanted(zv::frameOnScreen(tool).size())};
            });
            tool.show();
            std::optional<QRect> placed;
            ASSERT_TRUE(runEventsUntil(
                [&] {
                    placed = zv::xuser::frameOf(tool);
                    return !zv::stillPlacing(tool) && placed && placed->topLeft() == c.wanted(placed->size());
                },
                60000))
                << c.where << ": placed at " << text(placed);

            change.make(tool);
            const auto whole = [&] {
                const std::optional<QRect> frame = zv::xuser::frameOf(tool);
                return frame && frame->height() > placed->height() && screen.contains(*frame) && !frame->intersects(menuRow);
            };
            EXPECT_TRUE(runEventsUntil(whole, 20000))
                << c.where << ", " << change.what << ": the frame stands at " << text(zv::xuser::frameOf(tool)) << " (placed at "
                << text(placed) << ") on the screen " << text(screen) << ", the Menu row at " << text(menuRow);
            zv::destroyAllFormsForTests();
        }
    zv::setOpeningAnchor(nullptr);
}

// Shown at the screen's foot, the window is framed while the program is busy right after the show
// (as a 3D view starting holds it for seconds), so that nothing places it again before: where it was
// put must be right for the frame the window manager gives it, title bar and foot. It stands whole
// on the screen as the first window framed (no other frame to go by), as a fixed window, and as a
// resizable window after a fixed one (whose foot has no grip).
TEST(LateFrames, AWindowFramedWhileTheProgramIsBusyAfterItsShowStandsWholeAtTheScreensFoot) {
    if (QGuiApplication::platformName() != "xcb") GTEST_FAIL() << "needs an X server";
    const zvtest::WindowManager manager(QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(manager.ready()) << manager.why();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        std::function<QWidget&()> window;
    };
    const Case cases[] = {
        {"a resizable window, the first framed", []() -> QWidget& { return zv::form<ResizableTool>(); }},
        {"a fixed window", []() -> QWidget& { return zv::form<FixedTool>(); }},
        {"a resizable window after a fixed one", []() -> QWidget& { return zv::form<ResizableTool>(); }},
    };
    for (const Case& c : cases) {
        QWidget& window = c.window();
        zv::setPlacing(window, [&window, &screen] {
            const QSize frame = zv::frameOnScreen(window).size();
            return zv::Placing{.kind = zv::Placing::Kind::Wanted, .wanted = QPoint(screen.left() + 40, screen.bottom() - frame.height() + 1)};
        });
        window.show();
        // Busy: no event of the program's runs until the window manager has framed the window.
        std::optional<QRect> frame;
        const QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            frame = zv::xuser::frameOf(window);
            if (frame && frame->height() > window.height()) break;
            QThread::msleep(20);
        }
        ASSERT_TRUE(frame && frame->height() > window.height()) << c.what << ": never framed";
        EXPECT_TRUE(screen.contains(*frame)) << c.what << ": the frame stands at " << text(frame) << " on the screen " << text(screen);
        // The program free again, its placing done (what it learnt of this frame counts for the next).
        ASSERT_TRUE(runEventsUntil([&window] { return !zv::stillPlacing(window); }, 60000)) << c.what;
        zv::destroyAllFormsForTests();
    }
}
