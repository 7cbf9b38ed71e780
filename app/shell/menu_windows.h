// The windows the menus can open, in one list: the popup menu, the options window and the
// program's menu services all name a window by this enum.
#pragma once

namespace zv {
class Form;
}

enum class MenuWindow {
    Options,
    MindTuning,
    AddOnData,
    PersonalityChooser,
    NewPersonality,
    MagicBall,
    ReplyRules,
    SpellingCorrections,
    ChatLog,
    Scenes,
    Chat,
    AwarenessEditor,
    News,
    ReadTextFile,
    FullscreenInfo,
    Room3d,
    TalkingHead,
    TalkingHeadOptions,
    DreamView,
};
inline constexpr int kMenuWindowCount = static_cast<int>(MenuWindow::DreamView) + 1;

// The enumerator's own name ("Options"), for traces and tests.
const char* menuWindowName(MenuWindow window);
// The window, loaded first if need be.
zv::Form& menuWindow(MenuWindow window);
