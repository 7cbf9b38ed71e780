#include "scenes/scene_loader.h"

#include "personality/personality_files.h"
#include "skins/scene_manager.h"
#include "startup/module1.h"
#include "zv/files.h"
#include "zv/keyvalue.h"
#include "zv/paths.h"

namespace zv {
std::optional<std::string> sceneValue(std::string_view sceneText, std::string_view key) {
    KeyLookup rule = kProgramKeys;
    rule.valueEnds = ";\r\n";
    rule.unended = UnendedValue::RunsToEnd;
    return findKeyValue(sceneText, key, rule);
}
}  // namespace zv

namespace Module1 {

void LoadScene() {
    auto& v = vars();
    v.CurrentSceneText.clear();
    if (zv::isSafeFileName(v.CurrentSceneName))
        zv::readWholeFile(dataPath("Scenes\\" + v.CurrentSceneName + ".scn"), v.CurrentSceneText);
    // Pictures, frame sets, sounds and timings of the scene are the scene player's; here the
    // scene brings its personality and skin.
    std::optional<std::string> personality = zv::sceneValue(v.CurrentSceneText, "Associated=");
    v.SceneHasPersonality = personality && !personality->empty();
    if (v.SceneHasPersonality) {
        // A memory that cannot be read leaves the personality in use in place.
        if (std::optional<std::string> memory = readMemoryToLoad(*personality)) {
            v.PersonalityName = *personality;
            v.PersonalityFileText = *memory;
            v.MemoryText = *memory;
            LoadPersonalitySub(v.MemoryText);
        }
    }
    std::optional<std::string> skin = zv::sceneValue(v.CurrentSceneText, "Skin=");
    v.SceneHasSkin = skin && !skin->empty();
    if (v.SceneHasSkin) sceneManager().ChooseSkin(*skin);
}

}  // namespace Module1
