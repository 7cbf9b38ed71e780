// The windows the menus can open, in one list: the popup menu, the options window and the
// program's menu services all name a window by this enum. The windows this version does not have
// stay listed, so that asking for one can say so.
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
// Whether this version has the window.
bool isBuilt(MenuWindow window);
// The window, loaded first if need be; nullptr for a window this version does not have.
zv::Form* builtWindow(MenuWindow window);
// The caption that tells the user a missing window is not available; nullptr for the windows
// whose absence is told elsewhere (the 3D views when they start, full-screen chat by its own
// message).
const char* notAvailableCaption(MenuWindow window);
