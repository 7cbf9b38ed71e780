// The main window and the 3D views as the news window sees them (web/news_window.h).
#include "3d/dream/dream_view_window.h"
#include "platform/form.h"
#include "shell/main_window.h"
#include "shell/talking_head_window.h"
#include "shell/three_d_views_wiring.h"
#include "web/news_window.h"

zv::PictureArea* mainWindowNewsPictureArea() {
    auto* main = zv::formIfLoaded<MainWindow>();
    return main ? main->newsPicture : nullptr;
}

bool headOrDreamViewShown() { return talkingHeadWindowVisible() || dreamViewWindowVisible(); }

void releaseNewsAvatarViewport() { zv::three_d::releaseNewsViewport(); }

void keepHeadLookForNextRun() { zv::three_d::saveThreeDLook(); }
