#include "shell/settings_store.h"

#include "shell/three_d_views_wiring.h"
#include "chat/last_replies.h"
#include "platform/guard.h"
#include "platform/output_gain.h"
#include "program/chat_fonts.h"
#include "program/data_files.h"
#include "program/program_state.h"
#include "program/settings_file.h"

namespace zv {
namespace {
SettingsFileWriter& settingsFileWriter() {
    static SettingsFileWriter writer;
    return writer;
}

void writeSettings() {
    auto& v = programState();
    SettingsWindowValues w;
    w.botFont = v.characterFont.value_or(defaultChatFont());
    w.userFont = v.userFont.value_or(defaultChatFont());
    w.masterVolumeLeft = outputGainLeft();
    w.multiThreadBoxTicked = v.multiThreadingTicked;
    w.sceneSizeSlider = v.mainWindowWidth;
    v.dreamerType = normalisedDreamerType(v.dreamerType);
    std::string path = dataPath("Data\\Settings.dat");
    if (v.settingsFileUnreadable)
        ZV_RAISE(kErrFileAccess, "Path/File access error: " + path + " could not be read at start, so it is kept as it is");
    // A run that had no personality in use leaves the next start one to begin on, never an empty name.
    SettingsValues values = v;
    if (values.personalityName.empty()) values.personalityName = storedOrBundledPersonality(v.settingsText);
    if (path.empty() || !settingsFileWriter().write(path, buildSettingsText(values, w)))
        ZV_RAISE(kErrPathNotFound, "Path not found: " + path);
}
}  // namespace

void saveSettings() {
    // A data folder that cannot be written was reported once, at start.
    if (programState().dataFolderUnwritable) return;
    // The head's look too, whichever windows are open: the exit ends the program before they close.
    guarded("SettingsStore", "saveThreeDLook", [] { three_d::saveThreeDLook(); });
    // Its own report: callers that skip failures silently (the exit script) must not hide this one.
    guarded("SettingsStore", "saveSettings", writeSettings);
    chat::saveLastEngineReplies();
}

void resetSettingsStoreForTests() { settingsFileWriter() = {}; }

}  // namespace zv
