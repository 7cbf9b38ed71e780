// The scene properties' rules over a scene file's text: the editor's key lines ("key=value;" CR LF)
// go in front of everything else, and an old association is removed as the whole line it was
// written as, so that entries the editor does not own are never touched. Readers take a key's
// first occurrence, so the line in front is the one that counts even where an older copy stays.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/voice_choice.h"

namespace zv {

inline constexpr const char* kNotAssociated = " Not Associated";

// The thirteen trigger switches in the editor's order: love, ego, libido, then ideas 1 to 10.
inline constexpr std::array<const char*, 13> kSceneTriggerKeys = {
    "LoveTrig=",  "EgoTrig=",   "LibidoTrig=", "Idea1Trig=", "Idea2Trig=", "Idea3Trig=",  "Idea4Trig=",
    "Idea5Trig=", "Idea6Trig=", "Idea7Trig=",  "Idea8Trig=", "Idea9Trig=", "Idea10Trig="};

// The line the editor writes for a key.
std::string sceneKeyLine(std::string_view key, std::string_view value);
// Puts the key's line in front of the text.
void putSceneKeyLine(std::string& text, std::string_view key, std::string_view value);
// Removes the key's line: the key's first occurrence that starts an entry, up to its ";", taken
// with ";" CR LF, is deleted wherever exactly that line starts an entry. A copy with another value
// or without ";" CR LF stays. Raises error 5 when the key's value has no closing ";" (nothing is
// changed). Returns whether the key was there.
bool removeSceneKeyLine(std::string& text, std::string_view key);

// A trigger switch turned on or off: false when the text already holds the key in that state
// (nothing to write); else the line of the other state goes and the new one comes first.
bool setSceneTrigger(std::string& text, std::string_view key, bool on);
// Which trigger switches the text turns on (the key followed by "1" anywhere).
std::array<bool, 13> sceneTriggersOf(std::string_view text);

// The voice lines: "Voice=" then "VoiceVers=" in front, the old pair gone.
void associateSceneVoice(std::string& text, VoiceChoice choice);
void removeSceneVoice(std::string& text);
// The skin lines: "SkinHue=" then "SkinAssoc=" in front, the old pair gone (a locked one too).
void associateSceneSkin(std::string& text, std::string_view skinName, int hue);
// False, with nothing changed, when the association is locked (its line holds ",").
bool removeSceneSkin(std::string& text);
// The personality line: the old one gone, the new one in front.
void associateScenePersonality(std::string& text, std::string_view personality);

// Whether a name can become a value of the scene file: a plain file name (it must stay inside its
// folder) that cannot end its entry or start a line of its own.
bool fitsSceneValue(std::string_view name);
// Why it cannot, for the user, quoting the name (`what`: "personality name") and naming the mark
// or line break it holds; "" when it can.
std::string sceneValueProblem(std::string_view name, std::string_view what);

// What the editor shows for the scene's voice, from the voice list (`modeCount` modes first, then
// the voices): " Not Associated" without "Voice="; the entry that "Voice=" and "VoiceVers=" name,
// wherever it stands in the list; else words saying this machine has no such voice.
std::string sceneVoiceLabel(std::string_view text, const std::vector<std::string>& entries, int modeCount);

// The scene file's path; empty when the name is no plain file name.
std::string sceneFilePath(std::string_view sceneName);
// One edit of the scene file: read afresh, edited by `edit` (which returns whether to write), then
// written whole as it stands (writeSceneText), and kept as the current scene's text.
// A file that cannot be read is never written; it, and a file that cannot be written, is told to
// the user in plain words (Failed), and the scene's text stays as it was.
enum class SceneEdit { Written, Unchanged, Failed };
SceneEdit editSceneFile(std::string_view sceneName, const std::function<bool(std::string&)>& edit);

}  // namespace zv
