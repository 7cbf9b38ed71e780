#include "shell/sequencer_wiring.h"

#include "awareness/awareness_window.h"
#include "program/program_state.h"
#include "scenes/scene_loader.h"

namespace zv::sequencer {

namespace {
class ProgramSequencerServices final : public SequencerServices {
public:
    void applyProfile(const std::string& name) override { applyAwarenessProfile(name); }
    std::string currentSceneName() override { return programState().currentSceneName; }
    void loadScene(const std::string& name) override {
        programState().currentSceneName = name;
        zv::loadScene();
    }
};
}  // namespace

[[maybe_unused]] const bool programSequencerServicesHandedIn = programSequencerServices.handIn([]() -> SequencerServices& {
    static ProgramSequencerServices services;
    return services;
});

void countProgramTurn() { countTurn(sequencerState(), programSequencerServices()); }

void loadProgramPendingScene() { loadPendingScene(sequencerState(), programSequencerServices()); }

}  // namespace zv::sequencer
