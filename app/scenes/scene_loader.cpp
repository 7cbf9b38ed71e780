#include "scenes/scene_loader.h"

#include "personality/personality_files.h"
#include "personality/personality_state.h"
#include "program/data_files.h"
#include "program/program_state.h"
#include "scenes/scene_file.h"
#include "scenes/scenes_panel.h"
#include "zv/files.h"
#include "zv/keyvalue.h"
#include "zv/paths.h"

namespace zv {

CurrentScene& currentScene() {
    static CurrentScene scene;
    return scene;
}

void loadScene() {
    auto& v = programState();
    CurrentScene& scene = currentScene();
    scene.text.clear();
    if (isSafeFileName(v.currentSceneName)) readWholeFile(dataPath("Scenes\\" + v.currentSceneName + ".scn"), scene.text);
    // Pictures, frame sets, sounds and timings of the scene are the scene player's; here the
    // scene brings its personality and skin.
    std::optional<std::string> personality = sceneValue(scene.text, "Associated=");
    scene.hasPersonality = personality && !personality->empty();
    if (scene.hasPersonality) {
        // A memory that cannot be read leaves the personality in use in place.
        if (std::optional<std::string> memory = readMemoryToLoad(*personality)) {
            PersonalityTexts& texts = personalityTexts();
            v.personalityName = *personality;
            texts.memoryFileText = *memory;
            texts.memoryText = *memory;
            loadPersonality(texts.memoryText);
        }
    }
    std::optional<std::string> skin = sceneValue(scene.text, "Skin=");
    scene.hasSkin = skin && !skin->empty();
    if (scene.hasSkin) scenesPanel().applySkin(*skin);
}

}  // namespace zv
