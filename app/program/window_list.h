// The windows a part of the program may ask the shell to open, in one list: the popup menu, the
// options window and the program's menu services all name a window by this enum.
#pragma once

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
