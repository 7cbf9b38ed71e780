// The engine's reading of the settings text (its own keys only, found at line starts and matched
// with case; a value runs to the next CR), the engine's own settings file, and the two names.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// Sets every engine value whose key the text holds; see engine_settings.cpp for the keys.
void readSettingsKeys(std::string_view text);
// The engine's settings file text: one key per line, each line ended by CR LF, values kept on
// their line.
std::string engineSettingsFileText();
// Writes that text to path as a whole; false (after telling the user) when it cannot be written.
bool saveEngineSettings(const std::string& path);

void setBotsName(std::string_view name);
void setUsersName(std::string_view name);
// The user's name as a zero-terminated text owned by the engine. Every address handed out stays
// readable for as long as the library is loaded, also after the name changes.
const char* usersNameAddress();

}  // namespace zv
