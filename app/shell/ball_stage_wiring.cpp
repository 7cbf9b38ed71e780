// The main window as the magic balls see it (balls/ball_stage.h).
#include "balls/ball_stage.h"
#include "platform/form.h"
#include "shell/main_window.h"

namespace zv {

// Balls count from 1, so ball 1 is ballButtons[0]; the caller must keep the number within the
// array.
[[maybe_unused]] const bool mainWindowBallButtonHandedIn = mainWindowBallButton.handIn([](int ball) -> PictureButton* {
    MainWindow* main = formIfLoaded<MainWindow>();
    return main ? main->ballButtons[static_cast<std::size_t>(ball - 1)] : nullptr;
});

// The rectangle is in the coordinates of the picture's parent widget, not the screen's.
[[maybe_unused]] const bool mainWindowScenePicturePlaceHandedIn = mainWindowScenePicturePlace.handIn([]() -> std::optional<QRect> {
    MainWindow* main = formIfLoaded<MainWindow>();
    if (!main) return std::nullopt;
    return main->scenePicture->geometry();
});

// QWidget::size() leaves out the window frame; 0 by 0 stands for no loaded window.
[[maybe_unused]] const bool mainWindowSizeHandedIn = mainWindowSize.handIn([]() -> QSize {
    MainWindow* main = formIfLoaded<MainWindow>();
    return main ? main->size() : QSize(0, 0);
});

}  // namespace zv
