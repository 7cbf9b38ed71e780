/*
 * Changes the text of a scene file key by key and carries such a change to disk. The text helpers
 * work on a string the caller owns: they find an entry, cut its old line and insert the new one at
 * position 0, so of two lines put in turn the second ends up on top. editSceneFile supplies that
 * string from the file, runs the caller's edit over it and saves the result.
 */
#include "scenes/scene_properties.h"

#include "controls/storable_text.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "program/data_files.h"
#include "scenes/scene_file.h"
#include "scenes/scene_loader.h"
#include "zv/files.h"
#include "zv/paths.h"

namespace zv {
namespace {

constexpr int kErrInvalidCall = 5;

// Deletes every copy of `line` that starts an entry.
void deleteLines(std::string& text, std::string_view line) {
    // After an erase the following text has moved down to `at`, so the search goes on from there;
    // two equal lines in a row both go.
    for (std::size_t at = findSceneEntry(text, line); at != std::string::npos; at = findSceneEntry(text, line, at))
        text.erase(at, line.size());
}

}  // namespace

std::string sceneKeyLine(std::string_view key, std::string_view value) {
    std::string line(key);
    line += value;
    line += ";\r\n";
    return line;
}

void putSceneKeyLine(std::string& text, std::string_view key, std::string_view value) {
    text.insert(0, sceneKeyLine(key, value));
}

// The line to delete is built from the first entry's own value: in "SkinHue=40;" the ";" is at 10,
// so the line is "SkinHue=40;" with CR LF. True means that the key was found, not that a line with
// this ending was there to delete.
bool removeSceneKeyLine(std::string& text, std::string_view key) {
    const std::size_t at = findSceneEntry(text, key);
    if (at == std::string::npos) return false;
    const std::size_t end = text.find(';', at);
    if (end == std::string::npos) ZV_RAISE(kErrInvalidCall, "Invalid procedure call or argument");
    const std::string line = text.substr(at, end - at) + ";\r\n";
    deleteLines(text, line);
    return true;
}

// With "EgoTrig=0;" in the text, turning the switch on deletes that line and puts "EgoTrig=1;" in
// front. A switch the text does not mention gets a line even when it is turned off.
bool setSceneTrigger(std::string& text, std::string_view key, bool on) {
    const std::string wanted = std::string(key) + (on ? "1" : "0");
    const std::string other = std::string(key) + (on ? "0" : "1");
    if (sceneHas(text, wanted)) return false;
    if (sceneHas(text, other)) deleteLines(text, other + ";\r\n");
    putSceneKeyLine(text, key, on ? "1" : "0");
    return true;
}

std::array<bool, 13> sceneTriggersOf(std::string_view text) {
    std::array<bool, 13> on{};
    for (std::size_t i = 0; i < kSceneTriggerKeys.size(); ++i)
        on[i] = sceneHas(text, std::string(kSceneTriggerKeys[i]) + "1");
    return on;
}

void removeSceneVoice(std::string& text) {
    removeSceneKeyLine(text, "Voice=");
    removeSceneKeyLine(text, "VoiceVers=");
}

void associateSceneVoice(std::string& text, VoiceChoice choice) {
    // The old pair goes first, as a removal after the inserts would find the new lines.
    removeSceneVoice(text);
    // "VoiceVers=" goes in first so that "Voice=" ends up above it.
    putSceneKeyLine(text, "VoiceVers=", std::to_string(choice.version));
    putSceneKeyLine(text, "Voice=", std::to_string(choice.number));
}

void associateSceneSkin(std::string& text, std::string_view skinName, int hue) {
    removeSceneKeyLine(text, "SkinAssoc=");
    removeSceneKeyLine(text, "SkinHue=");
    putSceneKeyLine(text, "SkinAssoc=", skinName);
    putSceneKeyLine(text, "SkinHue=", std::to_string(hue));
}

bool removeSceneSkin(std::string& text) {
    if (auto value = sceneValue(text, "SkinAssoc=")) {
        // The lock is tested before anything is removed, so a locked skin keeps its hue line too.
        if (value->find(',') != std::string::npos) return false;
        removeSceneKeyLine(text, "SkinAssoc=");
    }
    removeSceneKeyLine(text, "SkinHue=");
    return true;
}

void associateScenePersonality(std::string& text, std::string_view personality) {
    removeSceneKeyLine(text, "Associated=");
    putSceneKeyLine(text, "Associated=", personality);
}

bool fitsSceneValue(std::string_view name) {
    return isSafeFileName(name) && name.find_first_of(";\r\n") == std::string_view::npos;
}

std::string sceneValueProblem(std::string_view name, std::string_view what) {
    std::string problem = fileNameProblem(name, what);
    if (problem.empty()) problem = recordBreakProblem(name, what, ";", "the scene file");
    // Keeps this function in step with fitsSceneValue: no name that fails there comes back with an
    // empty problem.
    if (problem.empty() && !fitsSceneValue(name))
        problem = "The " + std::string(what) + " " + quotedAsStored(name) + " names no file.";
    return problem.empty() ? problem : problem + " The scene was not changed.";
}

std::string sceneVoiceLabel(std::string_view text, const std::vector<std::string>& entries, int modeCount) {
    const std::optional<std::string> value = sceneValue(text, "Voice=");
    if (!value) return kNotAssociated;
    const std::optional<int16_t> number = sceneWhole16(*value);
    const int version = sceneWhole16Of(text, "VoiceVers=").value_or(0);
    const int count = static_cast<int>(entries.size());
    // With 3 modes and 8 entries, version 4 and number 2 give entries[1], version 5 and number 2
    // give entries[5]. Version 5 and number 5 would be entry 8, past the end, and get the words
    // below.
    if (number) {
        // A mode number counts only among the modes, a voice position only among the voices.
        if (version == 4 && *number >= 1 && *number <= modeCount) return entries[*number - 1];
        if (version == 5 && *number >= 0 && modeCount + *number < count) return entries[modeCount + *number];
    }
    return " Not on this machine (voice " + *value + " of speech interface " + std::to_string(version) + ")";
}

std::string sceneFilePath(std::string_view sceneName) {
    if (!isSafeFileName(sceneName)) return {};
    return dataPath("Scenes\\" + std::string(sceneName) + ".scn");
}

SceneEdit editSceneFile(std::string_view sceneName, const std::function<bool(std::string&)>& edit) {
    const std::string path = sceneFilePath(sceneName);
    std::string text;
    if (path.empty() || !readTextFile(path, text)) {
        showMessage((path.empty() ? "\"" + std::string(sceneName) + "\" is no scene file name."
                                  : fileNotReadMessage(path)) +
                    " The scene was not changed.");
        return SceneEdit::Failed;
    }
    currentScene().text = text;
    // `edit` works on the local copy, so an error it raises halfway, as removeSceneKeyLine can,
    // leaves the file unwritten.
    if (!edit(text)) return SceneEdit::Unchanged;
    if (!writeSceneText(path, text)) {
        showMessage(fileNotWrittenMessage(path) + " The scene was not changed.");
        return SceneEdit::Failed;
    }
    currentScene().text = text;
    return SceneEdit::Written;
}

}  // namespace zv
