#include "awareness/save_awareness_profile_window.h"

#include <QFont>
#include <QLabel>

#include "awareness/awareness_profiles.h"
#include "awareness/awareness_window.h"
#include "program/profile_records.h"
#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "program/data_files.h"
#include "program/program_state.h"

namespace {
constexpr const char* kName = "SaveAwarenessProfileWindow";
namespace aw = zv::awareness;
}  // namespace

SaveAwarenessProfileWindow& saveAwarenessProfileWindow() { return zv::form<SaveAwarenessProfileWindow>(); }

SaveAwarenessProfileWindow::SaveAwarenessProfileWindow()
    : zv::Form(kName, nullptr, Qt::Dialog | Qt::WindowCloseButtonHint) {
    setWindowTitle("Save Profile");
    setFixedSize(2970 / 15, 1500 / 15);
    openCentred();
    auto* label = new QLabel("Name your profile:", this);
    label->setGeometry(zv::layoutRect(525, 180, 2200, 390));
    profileNameBox = new QLineEdit(this);
    profileNameBox->setGeometry(zv::layoutRect(525, 660, 1995, 390));
    QFont bold = profileNameBox->font();
    bold.setBold(true);
    profileNameBox->setFont(bold);
    saveButton = zv::raisedButton(this, "Save", zv::layoutRect(1860, 1125, 1050, 285));
    saveButton->onClicked = zv::guardedSlot(kName, "onSaveClicked", [this] { onSaveClicked(); });
}

void SaveAwarenessProfileWindow::onSaveClicked() {
    const std::string name = zv::fromQt(profileNameBox->text());
    auto& v = zv::programState();
    // An empty name could never be chosen in the list again.
    std::string problem = name.empty() ? "Please name the profile." : aw::storeProblem(name, v);
    if (!problem.empty()) {
        zv::showMessage(problem);
        return;
    }
    // Asking the Awareness window for its switches loads it (and its list) first when it is closed.
    AwarenessWindow& awareness = awarenessWindow();
    const auto outcome = zv::records::append(zv::dataPath(aw::kProfileFile), aw::profileBody(name, v, awareness));
    problem = zv::records::problemMessage(outcome, aw::kProfileFile);
    if (!problem.empty()) {
        zv::showMessage(problem);
        return;
    }
    awareness.profileList->addItem(zv::toQt(name));
    hide();
}
