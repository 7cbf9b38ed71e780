#include "shell/main_window_size.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "chat/chat_window.h"
#include "controls/slider_logic.h"
#include "scenes/scenes_panel.h"
#include "shell/main_window.h"
#include "skins/skin_file.h"

namespace zv {

namespace {
int pixels(double v) { return static_cast<int>(roundHalfEven(v)); }
}  // namespace

QSize mainWindowSizeFor(int width) { return {width, pixels(mainWindowHeightFor(width))}; }

QRect scenePicturePlace(double outerWidth, double outerHeight, double innerWidth) {
    const double pictureWidth = innerWidth - 2 * (innerWidth / 15);
    return {pixels(outerWidth / 15), pixels(outerHeight / 12), pixels(pictureWidth), pixels(scenePictureHeightFor(pictureWidth))};
}

void sizeMainWindowOnScreen(int width) {
    MainWindow& main = mainWindow();
    const QScreen* screen = main.screen() ? main.screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    // A window framed by the window manager (no skin's picture cuts it) keeps room for its frame.
    const QSize frame = main.frameGeometry().size() - main.size();
    if (room.isValid()) width = std::max(1, widestMainWindowIn(room.width() - frame.width(), room.height() - frame.height(), width));
    main.resize(mainWindowSizeFor(width));
    // Grown from where it stands, it may reach past the screen's right or bottom edge.
    if (main.isVisible() && room.isValid() && !room.contains(main.frameGeometry())) {
        const QRect frame = main.frameGeometry();
        const QPoint at(std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() - frame.width() + 1)),
                        std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() - frame.height() + 1)));
        main.move(main.pos() + (at - frame.topLeft()));
    }
    chatWindow().keepInSight(main);
    // Grown over the windows that stand beside it, it leaves them in front, their buttons (the
    // slider that sizes it among them) in reach.
    for (QWidget* beside : {static_cast<QWidget*>(formIfLoaded<ScenesPanel>()), static_cast<QWidget*>(formIfLoaded<ChatWindow>())})
        if (beside && beside->isVisible() && beside->frameGeometry().intersects(main.frameGeometry())) beside->raise();
}

[[maybe_unused]] const bool sizeMainWindowHandedIn = sizeMainWindow.handIn([](int width) { sizeMainWindowOnScreen(width); });

[[maybe_unused]] const bool placeScenePictureHandedIn = placeScenePicture.handIn([]() -> bool {
    MainWindow& main = mainWindow();
    const QRect before = main.scenePicture->geometry();
    main.scenePicture->setGeometry(scenePicturePlace(main.width(), main.height(), main.contentsRect().width()));
    return main.scenePicture->geometry() != before;
});

}  // namespace zv
