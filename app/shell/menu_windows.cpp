/*
 * Turns a MenuWindow value into its window or its name through one constant table. The
 * enumerator's number is the table index, and a compile-time check keeps the two in step, so no
 * search is needed. Rows hold functions rather than windows, so an accessor runs only when
 * menuWindow asks for that row.
 */
#include "shell/menu_windows.h"

#include <iterator>

#include "3d/dream/dream_view_window.h"
#include "3d/head/face_editor_window.h"
#include "3d/fullscreen/fullscreen_program.h"
#include "3d/fullscreen/fullscreen_window.h"
#include "3d/room/room_program.h"
#include "3d/room/room_window.h"
#include "shell/fullscreen_wiring.h"
#include "shell/main_window.h"
#include "shell/room_wiring.h"
#include "shell/talking_head_window.h"
#include "awareness/awareness_window.h"
#include "balls/magic_ball_window.h"
#include "chat/chat_log_window.h"
#include "chat/chat_window.h"
#include "chat/reply_rules_window.h"
#include "chat/spelling_corrections_window.h"
#include "options/options_window.h"
#include "personality/add_on_data_window.h"
#include "personality/mind_tuning_window.h"
#include "personality/new_personality_window.h"
#include "personality/personality_chooser.h"
#include "scenes/scenes_panel.h"
#include "web/news_window.h"
#include "web/read_text_window.h"

namespace {

struct Entry {
    MenuWindow window;
    const char* name;
    // A plain function pointer takes a lambda only if it captures nothing.
    zv::Form& (*open)();
};

// A pointer to a function returning a derived window does not convert to one returning zv::Form&,
// so each accessor gets a wrapper that converts its result.
template <auto accessor>
zv::Form& openWindow() {
    return accessor();
}

constexpr Entry kEntries[] = {
    {MenuWindow::Options, "Options", openWindow<optionsWindow>},
    {MenuWindow::MindTuning, "MindTuning", openWindow<mindTuningWindow>},
    {MenuWindow::AddOnData, "AddOnData", openWindow<addOnDataWindow>},
    {MenuWindow::PersonalityChooser, "PersonalityChooser", openWindow<personalityChooser>},
    {MenuWindow::NewPersonality, "NewPersonality", openWindow<newPersonalityWindow>},
    {MenuWindow::MagicBall, "MagicBall", openWindow<magicBallWindow>},
    {MenuWindow::ReplyRules, "ReplyRules", openWindow<replyRulesWindow>},
    {MenuWindow::SpellingCorrections, "SpellingCorrections", openWindow<spellingCorrectionsWindow>},
    {MenuWindow::ChatLog, "ChatLog", openWindow<chatLogWindow>},
    {MenuWindow::Scenes, "Scenes", openWindow<scenesPanel>},
    // Shown, the chat is detached, so the texts go with it: her last reply stays in sight.
    {MenuWindow::Chat, "Chat", []() -> zv::Form& {
         ChatWindow& chat = chatWindow();
         // A chat already visible is not detached again. This runs during the lookup, so calling
         // menuWindow for the chat has this effect even if the caller never shows the result.
         if (!chat.isVisible()) chat.detachFrom(mainWindow());
         return chat;
     }},
    {MenuWindow::AwarenessEditor, "AwarenessEditor", openWindow<awarenessWindow>},
    {MenuWindow::News, "News", openWindow<newsWindow>},
    {MenuWindow::ReadTextFile, "ReadTextFile", openWindow<readTextWindow>},
    {MenuWindow::FullscreenInfo, "FullscreenInfo", openWindow<zv::fullscreen::fullscreenInfoWindow>},
    {MenuWindow::Room3d, "Room3d", openWindow<zv::room::roomWindow>},
    {MenuWindow::TalkingHead, "TalkingHead", openWindow<talkingHeadWindow>},
    {MenuWindow::TalkingHeadOptions, "TalkingHeadOptions", openWindow<faceEditorWindow>},
    {MenuWindow::DreamView, "DreamView", []() -> zv::Form& { return dreamViewWindow(); }},
};

// Each enumerator has its entry, found at its own index.
constexpr bool inEnumOrder() {
    for (int i = 0; i < kMenuWindowCount; ++i)
        if (static_cast<int>(kEntries[i].window) != i) return false;
    return true;
}
// The size is compared first, so with a row missing the && stops before inEnumOrder reads past the
// end. With the first two rows swapped, index 0 would hold MindTuning, whose value is 1, and the
// build would fail.
static_assert(std::size(kEntries) == kMenuWindowCount && inEnumOrder());

// There is no range check: a number cast to MenuWindow must lie from 0 to kMenuWindowCount - 1.
const Entry& entry(MenuWindow window) { return kEntries[static_cast<int>(window)]; }

}  // namespace

const char* menuWindowName(MenuWindow window) { return entry(window).name; }

zv::Form& menuWindow(MenuWindow window) { return entry(window).open(); }
