// Loading the scene named by the program state's currentSceneName.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zv {

// The scene in use: its file's text and whether it brings a personality and a skin of its own.
struct CurrentScene {
    std::string text;
    bool hasPersonality = false;
    bool hasSkin = false;
};

CurrentScene& currentScene();

void loadScene();

}  // namespace zv
