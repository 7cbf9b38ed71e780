// What the news reader shares with the speech and the chat turn: whether an article is being read
// (idle talk keeps quiet meanwhile, and the end of the speech puts the default picture back) and
// whether its 3D avatar panel is open.
#pragma once

namespace zv::web {

struct NewsState {
    bool readingNews = false;
    bool avatarPanelOpen = false;  // set and cleared by the news window only
};

NewsState& newsState();
// Back to the values at program start (tests).
void resetNewsStateForTests();

}  // namespace zv::web
