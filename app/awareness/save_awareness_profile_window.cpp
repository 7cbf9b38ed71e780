#include "awareness/save_awareness_profile_window.h"

#include "awareness/awareness_profiles.h"
#include "awareness/awareness_window.h"
#include "controls/save_as_window.h"
#include "program/data_files.h"
#include "program/profile_records.h"
#include "program/program_events.h"
#include "program/program_state.h"

namespace {
namespace aw = zv::awareness;
}  // namespace

SaveAwarenessProfileWindow& saveAwarenessProfileWindow() { return zv::form<SaveAwarenessProfileWindow>(); }

SaveAwarenessProfileWindow::SaveAwarenessProfileWindow()
    : zv::SaveAsWindow("SaveAwarenessProfileWindow", zv::recordSaveAsShape("profile", {2970, 1500}, 2200, 1125)) {}

zv::SaveAsOutcome SaveAwarenessProfileWindow::saveUnder(const std::string& name) {
    auto& v = zv::programState();
    // An empty name could never be chosen in the list again.
    std::string problem = name.empty() ? "Please name the profile." : aw::storeProblem(name, v);
    // The Schitzo mode keeps the awareness under that name and takes the record away again.
    if (problem.empty() && zv::records::sameName(name, aw::kTemporaryProfile))
        problem = "That name is kept for Schitzo. Please choose another name.";
    if (!problem.empty()) return {false, problem};
    // Asking the Awareness window for its switches loads it (and its list) first when it is closed.
    AwarenessWindow& awareness = awarenessWindow();
    const zv::records::SavedAs saved = zv::records::saveAs(
        zv::dataPath(aw::kProfileFile), name, aw::profileNames,
        [&](const std::string& stored) { return aw::profileBody(stored, v, awareness); },
        [](const std::string& existing) { return zv::askToReplace("profile", existing); });
    if (!saved.name) return {false, saved.problem};
    zv::addRowOnce(awareness.profileList, *saved.name);
    zv::programEvents().awarenessProfilesChanged();
    return {true, {}};
}
