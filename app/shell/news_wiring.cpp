// The main window and the 3D views as the news window sees them (web/news_window.h).
#include "3d/dream/dream_view_window.h"
#include "platform/form.h"
#include "shell/main_window.h"
#include "shell/talking_head_window.h"
#include "shell/three_d_views_wiring.h"
#include "web/news_window.h"

// The lambda looks the main window up at each call and does not load it, so a news window asking
// before the main window exists gets null and must cope with that.
[[maybe_unused]] const bool mainWindowNewsPictureAreaHandedIn = mainWindowNewsPictureArea.handIn([]() -> zv::PictureArea* {
    auto* main = zv::formIfLoaded<MainWindow>();
    return main ? main->newsPicture : nullptr;
});

// The dream view is asked about when the talking head's window is not visible; one of the two is
// enough.
[[maybe_unused]] const bool headOrDreamViewShownHandedIn = headOrDreamViewShown.handIn([]() -> bool { return talkingHeadWindowVisible() || dreamViewWindowVisible(); });

[[maybe_unused]] const bool releaseNewsAvatarViewportHandedIn = releaseNewsAvatarViewport.handIn([]() { zv::three_d::releaseNewsViewport(); });

[[maybe_unused]] const bool keepHeadLookForNextRunHandedIn = keepHeadLookForNextRun.handIn([]() { zv::three_d::saveThreeDLook(); });
