#include "shell/main_window_size.h"

#include <QGuiApplication>
#include <QScreen>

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

[[maybe_unused]] const bool sizeMainWindowHandedIn = sizeMainWindow.handIn([](int width) { mainWindow().resize(mainWindowSizeFor(width)); });

[[maybe_unused]] const bool placeScenePictureHandedIn = placeScenePicture.handIn([]() -> bool {
    MainWindow& main = mainWindow();
    const QRect before = main.scenePicture->geometry();
    main.scenePicture->setGeometry(scenePicturePlace(main.width(), main.height(), main.contentsRect().width()));
    return main.scenePicture->geometry() != before;
});

[[maybe_unused]] const bool cutMainWindowToScreenHandedIn = cutMainWindowToScreen.handIn([]() -> bool {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return false;
    const int screenHeight = screen->geometry().height();
    MainWindow& main = mainWindow();
    if (screenHeight <= 0 || main.frameGeometry().height() <= screenHeight) return false;
    main.resize(main.width(), screenHeight - 1);
    return true;
});

}  // namespace zv
