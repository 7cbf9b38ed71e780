/*
 * Holds the program's shared state and the helpers that work from its data folder: listing files,
 * opening pages and documents, and saving settings. File helpers build their paths through
 * dataPath, and an empty path is treated as not found. saveSettings gathers values from the state
 * and the open windows, writes them, and then stores the engine's last replies. Each of the two
 * saves reports its own failure, so one does not stop the other.
 */
#include "startup/module1.h"

#include <QDesktopServices>
#include <QUrl>
#include <sys/utsname.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "main_window/main_window.h"
#include "options/options_window.h"
#include "personality/personality_files.h"
#include "platform/browser_target.h"
#include "platform/datafolder.h"
#include "platform/engine.h"
#include "platform/form.h"
#include "platform/guard.h"
#include "platform/helper_rules.h"
#include "platform/messagebox.h"
#include "platform/output_gain.h"
#include "platform/qttext.h"
#include "skins/scene_manager.h"
#include "zv/cp1252.h"
#include "zv/files.h"
#include "zv/text.h"

namespace Module1 {

// Created on the first call and returned by reference, so a change made through one caller is seen
// by the rest.
ProgramState& programState() {
    static ProgramState v;
    return v;
}

// Assigns fresh values to the same object, so references taken earlier stay valid and read the
// defaults.
void resetProgramStateForTests() { programState() = ProgramState{}; }

std::string dataPath(std::string_view relativePath) {
    return zv::dataFilePath(programState().dataFolder, relativePath);
}

// Returns the matching names without their last four characters, so the extension should be a dot
// and three letters: with ".dat", "Scene.dat" becomes "Scene". A missing folder gives an empty
// list.
std::vector<std::string> listedNames(std::string_view folder, std::string_view extension) {
    std::vector<std::string> names;
    std::string path = dataPath(folder);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_directory(path, ec)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        // In this encoding a character is one byte, so the length test and the four-character cut
        // below count characters.
        std::string name = zv::utf8ToCp1252(entry.path().filename().string());
        if (zv::findNoCase(name, extension) == std::string::npos || name.size() < 4) continue;
        names.push_back(name);
    }
    // The order is by byte value, so capitals come before small letters: "Zuva" stands ahead of
    // "ada".
    std::sort(names.begin(), names.end());
    for (std::string& name : names) name.resize(name.size() - 4);
    return names;
}

namespace {
void browserUnavailable(const std::string& text) {
    zv::showMessage(text, zv::MessageButtons::Ok, "Browser Unavailable", zv::MessageIcon::Exclamation);
}

// The number tells a file that is not there (2) from a browser that would not start (0).
void browserFailed(int error) {
    browserUnavailable("Problem running your web browser. You should check that your browser is correctly "
                       "installed. (Error " + std::to_string(error) + ")");
}
}  // namespace

void openInBrowser(const std::string& addressOrPath) {
    // Classification comes before anything is opened; a refused target or a missing file ends here
    // with a message.
    zv::BrowserTarget target = zv::classifyBrowserTarget(addressOrPath, programState().dataFolder);
    switch (target.kind) {
        case zv::BrowserTargetKind::Refused:
            browserUnavailable("Only web pages (http and https) and files in the data folder are opened here; " +
                               addressOrPath + " is neither.");
            return;
        case zv::BrowserTargetKind::MissingFile: browserFailed(2); return;
        case zv::BrowserTargetKind::WebAddress:
        case zv::BrowserTargetKind::DataFile: break;
    }
    // Strict parsing makes a malformed web address invalid, so it is reported below. fromLocalFile
    // keeps characters such as # in a file name as part of the path, where a plain URL would cut
    // it there.
    QUrl url = target.kind == zv::BrowserTargetKind::WebAddress
                   ? QUrl(zv::toQt(target.location), QUrl::StrictMode)
                   : QUrl::fromLocalFile(QString::fromStdString(target.location));
    if (!url.isValid() || !QDesktopServices::openUrl(url)) browserFailed(0);
}

bool Byte2Bool(uint8_t value) { return zv::byteFlag(value); }

void saveLastEngineReplies() {
    // Its own report: callers that skip failures silently (the exit script) must not hide this one.
    zv::guarded("Module1", "SaveLastRawOutMessages", [] {
        int32_t length = zv::engine().GetLastRawOutMessagesLength();
        // A log of 100 or less is not worth a write, so the file from an earlier run stays; 101
        // goes on.
        if (length <= 100) return;
        std::string log = zv::engineTextByLength(&zv::Engine::GetLastRawOutMessagesLength,
                                                 &zv::Engine::GetLastRawOutMessages);
        std::optional<std::string> file = zv::lastRawOutFileText(log);
        if (!file) return;
        std::string path = dataPath("Data\\LastRawOutMsgs.dat");
        // Raised inside the guard, so an unusable path or a failed write is reported under this
        // step's name.
        if (path.empty() || !zv::writeFileAtomic(path, *file))
            ZV_RAISE(zv::kErrPathNotFound, "Path not found: " + path);
    });
}

// The library returns 0 when it cannot tell, and that 0 is passed on, so a caller must not divide
// by it unchecked.
int16_t countProcessors() {
    unsigned n = std::thread::hardware_concurrency();
    return static_cast<int16_t>(n > 32767 ? 32767 : n);
}

bool DirExists(const std::string& path) { return zv::folderExists(path); }


std::string systemVersion() {
    utsname info{};
    int major = 0, minor = 0;
    // Reads only the two leading numbers: a release of "5.15.0" gives 5 and 15. If the call fails
    // or the text does not start with a number, both stay 0.
    if (uname(&info) == 0) std::sscanf(info.release, "%d.%d", &major, &minor);
    return zv::versionText(major, minor);
}

namespace {
zv::FontSpec fontOf(const QPlainTextEdit* box) {
    zv::FontSpec f;
    QFont font = box->font();
    f.name = zv::fromQt(font.family());
    f.size = font.pointSizeF();
    f.bold = font.bold();
    f.italic = font.italic();
    QColor c = box->palette().color(QPalette::Text);
    // Packs the colour with red in the lowest byte: red 255, green 128, blue 0 gives 255 + 128 *
    // 256 = 33023.
    f.color = c.red() | (c.green() << 8) | (c.blue() << 16);
    return f;
}

void writeSettings() {
    auto& v = programState();
    MainWindow& main = mainWindow();
    zv::SettingsWindowValues w;
    w.botFont = fontOf(main.repliesBox);
    w.userFont = fontOf(main.inputBox);
    w.masterVolumeLeft = zv::outputGainLeft();
    // A window the user has closed is not brought back just to be read.
    OptionsWindow* options = zv::formIfLoaded<OptionsWindow>();
    w.multiThreadBoxTicked = options && options->multiThreadingCheck->isChecked();
    ScenesPanel* scenes = zv::formIfLoaded<ScenesPanel>();
    // With no scenes panel loaded, the stored window width stands in for the slider.
    w.sceneSizeSlider = scenes ? scenes->windowSizeSlider->value() : v.mainWindowWidth;
    // Normalised in the state itself, so the running program and the file hold the same value.
    v.dreamerType = zv::normalisedDreamerType(v.dreamerType);
    std::string path = dataPath("Data\\Settings.dat");
    // Checked before writing, because saving now would replace settings that were never read in.
    if (v.settingsFileUnreadable)
        ZV_RAISE(zv::kErrFileAccess, "Path/File access error: " + path +
                                         " could not be read at start, so it is kept as it is");
    if (path.empty() || !zv::writeSettingsFile(path, zv::buildSettingsText(v, w)))
        ZV_RAISE(zv::kErrPathNotFound, "Path not found: " + path);
}
}  // namespace

void saveSettings() {
    // Its own report: callers that skip failures silently (the exit script) must not hide this one.
    zv::guarded("Module1", "SaveSettings", writeSettings);
    // Runs even after the settings failed to save, since the guard above has already dealt with
    // that failure.
    saveLastEngineReplies();
}

}  // namespace Module1

namespace SpecialFolders {
std::string specialFolderPath(int32_t folderNumber) { return zv::specialFolder(folderNumber); }
}  // namespace SpecialFolders
