#include "shell/settings_store.h"

#include <functional>

#include "shell/three_d_views_wiring.h"
#include "chat/last_replies.h"
#include "platform/guard.h"
#include "platform/owed_save.h"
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

const char* const kSettingsNotSaved = "The settings of this run (your name and the run count among them) are not saved.";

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
    if (v.settingsFileUnreadable) {
        tellKeptUnread(path, kSettingsNotSaved);
        return;
    }
    // A run that had no personality in use leaves the next start one to begin on, never an empty name.
    SettingsValues values = v;
    if (values.personalityName.empty()) values.personalityName = storedOrBundledPersonality(v.settingsText);
    if (path.empty()) ZV_RAISE(kErrPathNotFound, "Path not found: Data\\Settings.dat");
    const std::string text = buildSettingsText(values, w);
    writeOrAskAgain(path, text, kSettingsNotSaved, [&] { return settingsFileWriter().write(path, text); });
}
}  // namespace

void saveSettings() {
    // Abort in the report of a part makes the exit's saves before the program ends, this one among
    // them: the part that raised it is passed over there, the others are made.
    static OwedSave headLook, settings, lastReplies;
    // Also when the data folder could not be written at start: the user may have mended it since,
    // and is told what is not saved. The head's look too, whichever windows are open: the exit
    // ends the program before they close.
    headLook.make([] { guarded("SettingsStore", "saveThreeDLook", [] { three_d::saveThreeDLook(); }); });
    // Its own report: callers that skip failures silently (the exit script) must not hide this one.
    settings.make([] { guarded("SettingsStore", "saveSettings", writeSettings); });
    lastReplies.make([] { chat::saveLastEngineReplies(); });
}

void resetSettingsStoreForTests() {
    settingsFileWriter() = {};
    forgetSavesWentOnWithoutForTests();
}

}  // namespace zv
