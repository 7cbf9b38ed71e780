// The main window as the magic balls see it (balls/ball_stage.h).
#include "balls/ball_stage.h"
#include "platform/form.h"
#include "shell/main_window.h"

namespace zv {

PictureButton* mainWindowBallButton(int ball) {
    MainWindow* main = formIfLoaded<MainWindow>();
    return main ? main->ballButtons[static_cast<std::size_t>(ball - 1)] : nullptr;
}

std::optional<QRect> mainWindowScenePicturePlace() {
    MainWindow* main = formIfLoaded<MainWindow>();
    if (!main) return std::nullopt;
    return main->scenePicture->geometry();
}

QSize mainWindowSize() {
    MainWindow* main = formIfLoaded<MainWindow>();
    return main ? main->size() : QSize(0, 0);
}

}  // namespace zv
