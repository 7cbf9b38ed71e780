#include "shell/settings_store.h"

#include <QPlainTextEdit>

#include "3d/avatars/appearance.h"
#include "chat/last_replies.h"
#include "shell/main_window.h"
#include "options/options_window.h"
#include "platform/form.h"
#include "platform/guard.h"
#include "platform/output_gain.h"
#include "platform/qttext.h"
#include "program/data_files.h"
#include "program/program_state.h"
#include "program/settings_file.h"
#include "scenes/scenes_panel.h"

namespace zv {
namespace {
FontSpec fontOf(const QPlainTextEdit* box) {
    FontSpec f;
    QFont font = box->font();
    f.name = fromQt(font.family());
    f.size = font.pointSizeF();
    f.bold = font.bold();
    f.italic = font.italic();
    QColor c = box->palette().color(QPalette::Text);
    f.color = c.red() | (c.green() << 8) | (c.blue() << 16);
    return f;
}

void writeSettings() {
    auto& v = programState();
    MainWindow& main = mainWindow();
    SettingsWindowValues w;
    w.botFont = fontOf(main.repliesBox);
    w.userFont = fontOf(main.inputBox);
    w.masterVolumeLeft = outputGainLeft();
    // A window the user has closed is not brought back just to be read.
    OptionsWindow* options = formIfLoaded<OptionsWindow>();
    w.multiThreadBoxTicked = options && options->multiThreadingCheck->isChecked();
    ScenesPanel* scenes = formIfLoaded<ScenesPanel>();
    w.sceneSizeSlider = scenes ? scenes->windowSizeSlider->value() : v.mainWindowWidth;
    v.dreamerType = normalisedDreamerType(v.dreamerType);
    std::string path = dataPath("Data\\Settings.dat");
    if (v.settingsFileUnreadable)
        ZV_RAISE(kErrFileAccess, "Path/File access error: " + path + " could not be read at start, so it is kept as it is");
    // A run that had no personality in use leaves the next start one to begin on, never an empty name.
    SettingsValues values = v;
    if (values.personalityName.empty()) values.personalityName = storedOrBundledPersonality(v.settingsText);
    if (path.empty() || !writeSettingsFile(path, buildSettingsText(values, w)))
        ZV_RAISE(kErrPathNotFound, "Path not found: " + path);
}
}  // namespace

void saveSettings() {
    // The avatars' look first, whatever becomes of the settings file (only once the room was built).
    avatars::saveAppearanceAtExit();
    // A data folder that cannot be written was reported once, at start.
    if (programState().dataFolderUnwritable) return;
    // Its own report: callers that skip failures silently (the exit script) must not hide this one.
    guarded("SettingsStore", "saveSettings", writeSettings);
    chat::saveLastEngineReplies();
}

}  // namespace zv
