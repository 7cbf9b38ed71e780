#include "scenes/scene_loader.h"

#include "personality/personality_files.h"
#include "scenes/scenes_panel.h"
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

void loadScene() {
    auto& v = programState();
    v.currentSceneText.clear();
    if (zv::isSafeFileName(v.currentSceneName))
        zv::readWholeFile(dataPath("Scenes\\" + v.currentSceneName + ".scn"), v.currentSceneText);
    // Pictures, frame sets, sounds and timings of the scene are the scene player's; here the
    // scene brings its personality and skin.
    std::optional<std::string> personality = zv::sceneValue(v.currentSceneText, "Associated=");
    v.sceneHasPersonality = personality && !personality->empty();
    if (v.sceneHasPersonality) {
        // A memory that cannot be read leaves the personality in use in place.
        if (std::optional<std::string> memory = readMemoryToLoad(*personality)) {
            v.personalityName = *personality;
            v.memoryFileText = *memory;
            v.memoryText = *memory;
            loadPersonality(v.memoryText);
        }
    }
    std::optional<std::string> skin = zv::sceneValue(v.currentSceneText, "Skin=");
    v.sceneHasSkin = skin && !skin->empty();
    if (v.sceneHasSkin) scenesPanel().applySkin(*skin);
}

}  // namespace Module1
