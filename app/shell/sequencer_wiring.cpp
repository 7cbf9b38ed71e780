/*
 * Joins the sequencer to the program: its services apply profiles, show messages and load scenes
 * through the program's own calls, and the chat turn's steps run on the one shared sequencer
 * state.
 */
#include "shell/sequencer_wiring.h"

#include "awareness/awareness_window.h"
#include "platform/messagebox.h"
#include "program/data_files.h"
#include "program/profile_records.h"
#include "program/program_state.h"
#include "scenes/scene_loader.h"
#include "sequencer/playlists.h"

namespace zv::sequencer {

namespace {
class ProgramSequencerServices final : public SequencerServices {
public:
    bool applyProfile(const std::string& name) override { return applyAwarenessProfile(name); }
    void tell(const std::string& message) override { showMessage(message); }
    std::string currentSceneName() override { return programState().currentSceneName; }
    void loadScene(const std::string& name) override {
        // The scene load takes no name, so the program state must carry the new one before the
        // call.
        programState().currentSceneName = name;
        zv::loadScene();
    }
};
}  // namespace

[[maybe_unused]] const bool programSequencerServicesHandedIn = programSequencerServices.handIn([]() -> SequencerServices& {
    // Made at the first request and shared by all later ones.
    static ProgramSequencerServices services;
    return services;
});

[[maybe_unused]] const bool awarenessProfileUseHandedIn = awarenessProfileUse.handIn([](const std::string& profile) {
    // Read afresh for each question; a playlist file that gives no text counts as empty.
    const std::string playlists = records::readFile(dataPath(kPlaylistFile)).value_or(std::string());
    return profileUseText(profileUse(sequencerState(), playlists, profile));
});

void countProgramTurn() { countTurn(sequencerState(), programSequencerServices()); }

void loadProgramPendingScene() { loadPendingScene(sequencerState(), programSequencerServices()); }

}  // namespace zv::sequencer
