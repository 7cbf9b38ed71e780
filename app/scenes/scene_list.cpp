/*
 * Gathers the scene and skin names to offer, and resolves a typed name or a slider position to an
 * entry of the skin list passed in. Slider positions follow that list's order, so the maximum and
 * the lookup need the same list.
 */
#include "scenes/scene_list.h"

#include "program/data_files.h"
#include "zv/text.h"

namespace zv {

std::vector<std::string> offeredScenes() {
    std::vector<std::string> scenes;
    for (const char* folder : {"3DMedia\\Scenes", "Scenes"})
        for (std::string& name : listedNames(folder, ".scn")) scenes.push_back(std::move(name));
    return scenes;
}

std::vector<std::string> offeredSkins(const std::vector<std::string>& listed) {
    std::vector<std::string> skins;
    for (const std::string& name : listed)
        if (name.find(',') == std::string::npos) skins.push_back(name);
    return skins;
}

// Returns the list's own spelling, not the typed one; the first match wins, and empty text matches
// nothing.
std::optional<std::string> offeredSkinTyped(const std::vector<std::string>& skins, std::string_view typed) {
    for (const std::string& name : skins)
        if (!name.empty() && equalsNoCase(name, typed)) return name;
    return std::nullopt;
}

std::string skinNotOfferedMessage(std::string_view quoted, std::string_view chosen) {
    return "There is no skin " + std::string(quoted) +
           " to choose: a skin is one of the names the list offers, the skin files in the Skins folder. " +
           (chosen.empty() ? std::string("No skin was chosen.") : "The skin in use stays " + std::string(chosen) + ".");
}

// With one skin the maximum is still 2, and skinAtSliderPosition gives nothing for position 2.
int skinSliderMaximum(int skinCount) { return skinCount > 1 ? skinCount : 2; }

std::optional<std::string> skinAtSliderPosition(const std::vector<std::string>& skins, int position) {
    // Position 1 becomes index 0; position 0 becomes -1 and is refused below.
    const long index = static_cast<long>(position) - 1;
    if (index < 0 || index >= static_cast<long>(skins.size()) || skins[index].empty()) return std::nullopt;
    return skins[index];
}

}  // namespace zv
