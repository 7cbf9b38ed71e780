#include "shell/main_window_size.h"

#include "controls/slider_logic.h"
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

void sizeMainWindow(int width) { mainWindow().resize(mainWindowSizeFor(width)); }

void placeScenePicture() {
    MainWindow& main = mainWindow();
    main.scenePicture->setGeometry(scenePicturePlace(main.width(), main.height(), main.contentsRect().width()));
}

}  // namespace zv
