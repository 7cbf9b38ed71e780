// The sequencer's neighbours as a recorder: the profile applied last (the one in force), every
// profile and scene in order, the scene shown and what the user was told. A profile named in
// `missing` is not there: applying it changes nothing.
#pragma once

#include <string>
#include <vector>

#include "program/profile_records.h"
#include "sequencer/sequencer.h"

namespace seqtest {

class RecordingSequencerServices : public zv::sequencer::SequencerServices {
public:
    std::string inForce;
    std::vector<std::string> applied;
    std::string scene = "Start";
    std::vector<std::string> loadedScenes;
    std::vector<std::string> missing;
    std::vector<std::string> told;

    bool applyProfile(const std::string& name) override {
        applied.push_back(name);
        for (const std::string& gone : missing)
            if (zv::records::sameName(gone, name)) return false;
        inForce = name;
        return true;
    }
    void tell(const std::string& message) override { told.push_back(message); }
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
