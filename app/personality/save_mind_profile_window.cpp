#include "personality/save_mind_profile_window.h"

#include "controls/storable_text.h"
#include "personality/mind_profiles.h"
#include "personality/mind_tuning_window.h"
#include "personality/tuning_window_parts.h"
#include "platform/guard.h"
#include "platform/qttext.h"
#include "program/data_files.h"
#include "program/profile_records.h"

#include "zv/cp1252.h"
#include "zv/files.h"
#include "zv/paths.h"

namespace {
constexpr const char* kSaveMindProfileWindowName = "SaveMindProfileWindow";
constexpr const char* kExtension = ".mtd";

// A note box that holds only this explanation holds no note of the user's: the new profile gets a
// blank note instead.
const char* kSaveAsNote =
    "Current settings reflect the values that were present when the program was last shut down. To "
    "load a profile please click on it and hit LOAD.";

zv::SaveAsShape shape() {
    zv::SaveAsShape s;
    s.clientSize = {198, 99};
    s.caption = "Name your profile (no special characters):";
    s.captionPlace = {8, 4, 182, 40};
    s.captionWraps = true;
    s.nameBoxPlace = {30, 46, 142, 27};
    s.savePlace = {123, 75, 70, 19};
    return s;
}
}  // namespace

SaveMindProfileWindow& saveMindProfileWindow() { return zv::form<SaveMindProfileWindow>(); }

SaveMindProfileWindow::SaveMindProfileWindow() : zv::SaveAsWindow(kSaveMindProfileWindowName, shape()) {}

void SaveMindProfileWindow::onLoad() { nameBox->clear(); }

zv::SaveAsOutcome SaveMindProfileWindow::saveUnder(const std::string& typed) {
    // An empty box is a Save pressed too early; blanks alone look like a name to the one who typed them.
    if (typed.empty() && !nameBox->text().isEmpty())
        return {false, "The name holds only blanks. Please type a name for the profile."};
    // Save does nothing without a name and never over the program's own profile: the user is told why.
    if (typed.empty()) return {false, "Please type a name for the profile."};
    if (zv::isDefaultMindProfile(typed))
        return {false, "The profile \"" + typed + "\" is the program's own and cannot be saved over. Please choose another name."};
    // The name becomes a file name: a line break, or a mark that could reach outside the data
    // folder, is refused naming it.
    if (std::string problem = zv::fileNameProblem(typed, "profile name"); !problem.empty()) return {false, problem};
    if (!zv::isSafeFileName(typed)) return {false, "Please name the profile without special characters."};
    if (!zv::fileNameFitsAtomicWrite(zv::cp1252ToUtf8(typed) + kExtension)) {
        return {false, "The name is too long: a profile's name can have at most " +
                           std::to_string(zv::longestAtomicFileName(kExtension)) +
                           " letters (a letter beyond A to Z counts as two or three). Please choose a shorter name."};
    }
    if (std::string problem = zv::unstorableLetterProblem(mindTuningWindow().profileNoteBox->toPlainText(), "note");
        !problem.empty())
        return {false, std::move(problem)};
    // A profile of that name is one file: it is replaced only when the user says so, under its name.
    const std::optional<std::string> existing = zv::records::findName(zv::listedNames("Data", ".mtd"), typed);
    const std::string name = existing.value_or(typed);
    MindTuningWindow& tuning = mindTuningWindow();
    std::string note = zv::tuning::storedNote(tuning.profileNoteBox->toPlainText());
    if (note == kSaveAsNote) note = " ";
    if (std::string problem = zv::mindNoteProblem(note, name); !problem.empty()) return {false, std::move(problem)};
    if (existing && !zv::askToReplace("profile", *existing)) return {};
    const std::string file = "Data\\" + name + kExtension;
    bool written = false;
    zv::quietly([&] { written = zv::writeDataFile(file, zv::buildMindProfile(name, zv::tuning::currentMindValues(), note)); });
    // The window stays open with the name, so the user can free the disk or folder and save again.
    if (!written) {
        const std::string path = zv::dataPath(file);
        return {false, zv::fileNotWrittenMessage(path.empty() ? file : path) + " The profile was not saved."};
    }
    zv::quietly([&] { zv::addRowOnce(tuning.profileList, name); });
    return {true, {}};
}
