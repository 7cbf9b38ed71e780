#include "personality/save_mind_profile_window.h"

#include <QFont>

#include "personality/mind_profiles.h"
#include "personality/mind_tuning_window.h"
#include "personality/tuning_window_parts.h"
#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "program/data_files.h"

#include "zv/files.h"
#include "zv/paths.h"

namespace {
constexpr const char* kName = "SaveMindProfileWindow";
using zv::tuning::caption;

// A note box that holds only this explanation holds no note of the user's: the new profile gets a
// blank note instead.
const char* kSaveAsNote =
    "Current settings reflect the values that were present when the program was last shut down. To "
    "load a profile please click on it and hit LOAD.";
}  // namespace

SaveMindProfileWindow& saveMindProfileWindow() { return zv::form<SaveMindProfileWindow>(); }

SaveMindProfileWindow::SaveMindProfileWindow() : zv::Form(kName, nullptr, Qt::Dialog | Qt::WindowCloseButtonHint) {
    setWindowTitle("Save Profile");
    setFixedSize(198, 99);
    caption(this, "Name your profile (no special characters):", {8, 4, 182, 40});
    profileNameBox = new QLineEdit(this);
    profileNameBox->setGeometry(30, 46, 142, 27);
    QFont bold = profileNameBox->font();
    bold.setBold(true);
    profileNameBox->setFont(bold);
    saveButton = zv::raisedButton(this, "Save", {123, 75, 70, 19});
    saveButton->onClicked = zv::guardedSlot(kName, "onSaveClicked", [this] { onSaveClicked(); });
}

void SaveMindProfileWindow::onLoad() { profileNameBox->clear(); }

void SaveMindProfileWindow::onSaveClicked() {
    const std::string name = zv::fromQt(profileNameBox->text());
    if (name.empty() || zv::isDefaultMindProfile(name)) return;
    // The name becomes a file name: one that could reach outside the data folder is refused.
    if (!zv::isSafeFileName(name)) {
        zv::showMessage("Please name the profile without special characters.");
        return;
    }
    MindTuningWindow& tuning = mindTuningWindow();
    std::string note = zv::fromQt(tuning.profileNoteBox->toPlainText());
    if (note == kSaveAsNote) note = " ";
    zv::quietly([&] {
        zv::writeFileAtomic(zv::dataPath("Data\\" + name + ".mtd"),
                            zv::buildMindProfile(name, zv::tuning::currentMindValues(), note));
    });
    zv::quietly([&] { tuning.profileList->addItem(zv::toQt(name)); });
    hide();
}
