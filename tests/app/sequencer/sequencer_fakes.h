// The sequencer's neighbours as a recorder: the profile applied last (the one in force), every
// profile and scene in order, and the scene shown.
#pragma once

#include <string>
#include <vector>

#include "sequencer/sequencer.h"

namespace seqtest {

class RecordingSequencerServices : public zv::sequencer::SequencerServices {
public:
    std::string inForce;
    std::vector<std::string> applied;
    std::string scene = "Start";
    std::vector<std::string> loadedScenes;

    void applyProfile(const std::string& name) override {
        inForce = name;
        applied.push_back(name);
    }
    std::string currentSceneName() override { return scene; }
    void loadScene(const std::string& name) override {
        scene = name;
        loadedScenes.push_back(name);
    }
};

// Rows from (profile, turns, scene) triples, the rest empty.
inline void setRows(zv::sequencer::SequencerState& s, std::initializer_list<zv::sequencer::Row> rows) {
    int r = 1;
    for (const auto& row : rows) s.rowAt(r++) = row;
}

}  // namespace seqtest
