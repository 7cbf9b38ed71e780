// A recorder of what the dressing rooms and the colour picker ask of the avatars: one line per
// call, and the looks it answers with.
#pragma once

#include <string>
#include <vector>

#include "3d/dressing/dressing_actions.h"

namespace zvtest {

// Stands in for the avatars: each setter turns its arguments into one line of text and appends it
// to a shared list, while the getters return values the test may fill in beforehand. Setters never
// touch those looks, so a room that loads again sees what the test set, not what it asked for.
// Tests compare the text exactly, so changing a wording here breaks them.
class RecordingDressingActions : public zv::dressing::DressingActions {
public:
    std::vector<std::string> calls;
    zv::dressing::CompanionLook companion;
    zv::dressing::UserLook user;
    std::vector<std::string> girlSets{"Pellira", "Honey"};
    std::vector<std::string> boySets{"Brusk"};

    zv::dressing::CompanionLook companionLook() override { return companion; }
    // The garment is written as its enum number, so Sweater put on gives "garment 2 on".
    void setCompanionGarment(zv::dressing::CompanionGarment g, bool worn) override {
        record("garment " + std::to_string(static_cast<int>(g)) + (worn ? " on" : " off"));
    }
    void setSeeThrough(zv::dressing::SeeThrough m, int percent) override {
        record("see-through " + std::to_string(static_cast<int>(m)) + " " + std::to_string(percent));
    }
    void setSkirtHue(int hue) override { record("skirt hue " + std::to_string(hue)); }
    void setCompanionHairType(int type) override { record("hair type " + std::to_string(type)); }
    void setCompanionHairColor(const std::string& c) override { record("hair color " + c); }
    void setCompanionSkinSet(const std::string& s) override { record("skin set " + s); }
    void setBodyShape(zv::dressing::BodyShape s, int value) override {
        record("shape " + std::to_string(static_cast<int>(s)) + " " + std::to_string(value));
    }
    // The colour is written as one decimal number with red in the lowest byte: red 10, green 20,
    // blue 30 give 10 + 20 * 256 + 30 * 65536 = 1971210.
    void setGarmentColor(const std::string& key, int32_t color) override {
        record("color " + key + " " + std::to_string(color));
    }
    std::vector<std::string> companionSkinSets() override { return girlSets; }

    zv::dressing::UserLook userLook() override { return user; }
    void setUserGarment(zv::dressing::UserGarment g, bool worn) override {
        record("user garment " + std::to_string(static_cast<int>(g)) + (worn ? " on" : " off"));
    }
    void setUserSkinSet(const std::string& s) override { record("user skin set " + s); }
    void setUserHairColor(const std::string& c) override { record("user hair color " + c); }
    void setUserHairTypeShown(int type) override { record("user hair shown " + std::to_string(type)); }
    std::vector<std::string> userSkinSets() override { return boySets; }

private:
    void record(std::string line) { calls.push_back(std::move(line)); }
};

}  // namespace zvtest
