#include "scenes/scene_list.h"

#include "program/data_files.h"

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

int skinSliderMaximum(int skinCount) { return skinCount > 1 ? skinCount : 2; }

std::optional<std::string> skinAtSliderPosition(const std::vector<std::string>& skins, int position) {
    const long index = static_cast<long>(position) - 1;
    if (index < 0 || index >= static_cast<long>(skins.size()) || skins[index].empty()) return std::nullopt;
    return skins[index];
}

}  // namespace zv
