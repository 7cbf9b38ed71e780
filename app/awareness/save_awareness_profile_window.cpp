#include "awareness/save_awareness_profile_window.h"

#include "awareness/awareness_profiles.h"
#include "awareness/awareness_window.h"
#include "platform/built_in_layout.h"
#include "platform/qttext.h"
#include "program/data_files.h"
#include "program/profile_records.h"
#include "program/program_state.h"

namespace {
namespace aw = zv::awareness;

zv::SaveAsShape shape() {
    zv::SaveAsShape s;
    s.clientSize = {2970 / 15, 1500 / 15};
    s.caption = "Name your profile:";
    s.captionPlace = zv::layoutRect(525, 180, 2200, 390);
    s.nameBoxPlace = zv::layoutRect(525, 660, 1995, 390);
    s.savePlace = zv::layoutRect(1860, 1125, 1050, 285);
    s.opensCentred = true;
    return s;
}
}  // namespace

SaveAwarenessProfileWindow& saveAwarenessProfileWindow() { return zv::form<SaveAwarenessProfileWindow>(); }

SaveAwarenessProfileWindow::SaveAwarenessProfileWindow() : zv::SaveAsWindow("SaveAwarenessProfileWindow", shape()) {}

zv::SaveAsOutcome SaveAwarenessProfileWindow::saveUnder(const std::string& name) {
    auto& v = zv::programState();
    // An empty name could never be chosen in the list again.
    std::string problem = name.empty() ? "Please name the profile." : aw::storeProblem(name, v);
    if (!problem.empty()) return {false, problem};
    // Asking the Awareness window for its switches loads it (and its list) first when it is closed.
    AwarenessWindow& awareness = awarenessWindow();
    const auto outcome = zv::records::append(zv::dataPath(aw::kProfileFile), aw::profileBody(name, v, awareness));
    problem = zv::records::problemMessage(outcome, aw::kProfileFile);
    if (!problem.empty()) return {false, problem};
    awareness.profileList->addItem(zv::toQt(name));
    return {true, {}};
}
