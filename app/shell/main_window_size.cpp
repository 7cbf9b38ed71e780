#include "shell/main_window_size.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "chat/chat_window.h"
#include "controls/slider_logic.h"
#include "platform/window_placement.h"
#include "platform/window_stacking.h"
#include "scenes/scenes_panel.h"
#include "shell/main_window.h"
#include "skins/skin_file.h"

namespace zv {

namespace {
int pixels(double v) { return static_cast<int>(roundHalfEven(v)); }
}  // namespace

QSize mainWindowSizeFor(int width) { return {width, pixels(mainWindowHeightFor(width))}; }

QPoint consoleShiftFor(QSize size) {
    const QSize usual = mainWindowSizeFor(kUsualMainWindowWidth);
    return {std::max(0, size.width() - usual.width()) / 2, std::max(0, size.height() - usual.height())};
}

QRect scenePicturePlace(double outerWidth, double outerHeight, double innerWidth) {
    const double pictureWidth = innerWidth - 2 * (innerWidth / 15);
    return {pixels(outerWidth / 15), pixels(outerHeight / 12), pixels(pictureWidth), pixels(scenePictureHeightFor(pictureWidth))};
}

namespace {
long long areaOf(const QRegion& region) {
    long long area = 0;
    for (const QRect& r : region) area += static_cast<long long>(r.width()) * r.height();
    return area;
}
}  // namespace

QPoint chatPanelDragPlace(QPoint from, QPoint wanted, const ChatPanelLimits& limits) {
    const QRect panel(QPoint(0, 0), limits.panel);
    const auto shown = [&](const QRect& r) { return areaOf(limits.shape.intersected(r)); };
    const auto overRow = [&](const QRect& r) { return areaOf(QRegion(limits.menuRow).intersected(r)); };
    const auto whole = [](const QRect& r) { return static_cast<long long>(r.width()) * r.height(); };
    const long long leastBox = std::min(shown(limits.box.translated(from)), whole(limits.box));
    const long long leastPanel = std::min(shown(panel.translated(from)), whole(panel));
    const long long mostOverRow = overRow(panel.translated(from));
    const auto allowed = [&](QPoint at) {
        return shown(limits.box.translated(at)) >= leastBox && shown(panel.translated(at)) >= leastPanel &&
               overRow(panel.translated(at)) <= mostOverRow;
    };
    if (allowed(wanted)) return wanted;
    // Blocked: it goes as far as it may along one axis, then along the other, whichever order ends
    // nearer the pointer.
    const auto walk = [&](QPoint at, bool xFirst) {
        for (const bool alongX : {xFirst, !xFirst}) {
            const int target = alongX ? wanted.x() : wanted.y();
            int& moving = alongX ? at.rx() : at.ry();
            const int step = target > moving ? 1 : -1;
            while (moving != target) {
                QPoint next = at;
                (alongX ? next.rx() : next.ry()) += step;
                if (!allowed(next)) break;
                at = next;
            }
        }
        return at;
    };
    const QPoint xFirst = walk(from, true), yFirst = walk(from, false);
    return (xFirst - wanted).manhattanLength() <= (yFirst - wanted).manhattanLength() ? xFirst : yFirst;
}

void sizeMainWindowOnScreen(int width) {
    MainWindow& main = mainWindow();
    const QScreen* screen = main.screen() ? main.screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    // A window framed by the window manager (no skin's picture cuts it) keeps room for its frame.
    const QSize frame = main.frameGeometry().size() - main.size();
    if (room.isValid()) width = std::max(1, widestMainWindowIn(room.width() - frame.width(), room.height() - frame.height(), width));
    main.resize(mainWindowSizeFor(width));
    // Also while the window is hidden (the start-up sizes it before it shows), when it has no resize
    // event of its own yet.
    if (const std::optional<QPoint> console = main.chatPanelInUsualWindow()) main.placeChatPanelAt(*console);
    // Grown from where it stands, it may reach past the screen's edges or over the scenes panel: it
    // moves the least it takes to stand whole on the screen and, where the screen has room, off the
    // panel, so the slider that sizes it stays uncovered.
    if (main.isVisible() && room.isValid()) {
        const QRect frame = main.frameGeometry();
        PlacementRules rules{.frame = frame.size(), .screen = room, .wanted = frame.topLeft()};
        const ScenesPanel* panel = formIfLoaded<ScenesPanel>();
        if (panel && panel->isVisible() && !panel->isMinimized() && screenHasRoomFor(frame.size(), room, {frameOnScreen(*panel)}))
            rules.never.push_back(frameOnScreen(*panel));
        if (const QPoint at = placeWindow(rules); at != frame.topLeft()) main.move(main.pos() + (at - frame.topLeft()));
    }
    chatWindow().keepInSight(main);
    keepBesideWindowsInFront();
}

void keepBesideWindowsInFront() {
    MainWindow* main = formIfLoaded<MainWindow>();
    if (!main || !main->isVisible() || main->isMinimized()) return;
    std::vector<QWidget*> beside;
    for (QWidget* w : {static_cast<QWidget*>(formIfLoaded<ScenesPanel>()), static_cast<QWidget*>(formIfLoaded<ChatWindow>())})
        if (w && w->isVisible() && !w->isMinimized()) beside.push_back(w);
    // Another window in front is the one the user opened or clicked last: nothing goes over it.
    if (!standsInFront(*main, {beside.begin(), beside.end()})) return;
    const std::optional<std::vector<QWidget*>> stacked = stackedWindows();
    const std::vector<QRect> buttons = main->buttonsOnScreen();
    const auto standsUnderMain = [&](QWidget* w) {
        return stacked ? std::find(stacked->begin(), stacked->end(), w) <
                             std::find(stacked->begin(), stacked->end(), static_cast<QWidget*>(main))
                       : frameOnScreen(*w).intersects(main->frameGeometry());
    };
    const auto coversAButton = [&](QWidget* w) {
        const QRect frame = frameOnScreen(*w);
        return std::any_of(buttons.begin(), buttons.end(), [&frame](const QRect& b) { return frame.intersects(b); });
    };
    // The user's own window (it holds the keyboard: clicked or dragged last) whose buttons have come
    // under one of them, as when it is dragged under the panel raised over it by the click that
    // began the drag, comes in front of it again.
    if (main->isActiveWindow() &&
        std::any_of(beside.begin(), beside.end(), [&](QWidget* w) { return !standsUnderMain(w) && coversAButton(w); })) {
        main->raise();
        return;
    }
    // One already over it stays where the user put it among the others; where the platform does not
    // tell the stacking, those it covers are taken to be under it.
    for (QWidget* w : beside)
        if (standsUnderMain(w)) raiseUnlessItCovers(*w, buttons);
}

[[maybe_unused]] const bool sizeMainWindowHandedIn = sizeMainWindow.handIn([](int width) { sizeMainWindowOnScreen(width); });

[[maybe_unused]] const bool placeScenePictureHandedIn = placeScenePicture.handIn([]() -> bool {
    MainWindow& main = mainWindow();
    const QRect before = main.scenePicture->geometry();
    main.scenePicture->setGeometry(scenePicturePlace(main.width(), main.height(), main.contentsRect().width()));
    return main.scenePicture->geometry() != before;
});

}  // namespace zv
