// Loading the scene named by currentSceneName.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Module1 {
void loadScene();
}

namespace zv {
// A scene file's value: the text after key up to the next ";" (or the line's end).
std::optional<std::string> sceneValue(std::string_view sceneText, std::string_view key);
}  // namespace zv
