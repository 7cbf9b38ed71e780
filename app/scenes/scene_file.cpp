#include "scenes/scene_file.h"

#include <array>

#include "program/data_files.h"
#include "program/settings_file.h"
#include "zv/files.h"
#include "zv/text.h"

namespace zv {

namespace {

// Whether an entry may start at `at`: the text's start, or a ";" or a line break before it with
// nothing but blanks between.
bool startsEntry(std::string_view text, std::size_t at) {
    while (at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t')) --at;
    return at == 0 || text[at - 1] == ';' || text[at - 1] == '\r' || text[at - 1] == '\n';
}

template <class Find>
std::size_t findEntryWith(std::string_view text, std::string_view entry, std::size_t from, Find find) {
    if (entry.empty()) return std::string_view::npos;
    for (std::size_t at = find(text, entry, from); at != std::string_view::npos; at = find(text, entry, at + 1))
        if (startsEntry(text, at)) return at;
    return std::string_view::npos;
}

}  // namespace

std::size_t findSceneEntry(std::string_view sceneText, std::string_view entry, std::size_t from) {
    return findEntryWith(sceneText, entry, from,
                         [](std::string_view t, std::string_view e, std::size_t f) { return t.find(e, f); });
}

std::optional<std::string> sceneValue(std::string_view sceneText, std::string_view key) {
    const std::size_t at = findSceneEntry(sceneText, key);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t start = at + key.size();
    const std::size_t end = sceneText.find(';', start);
    return std::string(sceneText.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

bool writeSceneText(const std::string& path, std::string_view sceneText) { return writeFileAtomic(path, sceneText); }

bool sceneHas(std::string_view sceneText, std::string_view entry) {
    return findSceneEntry(sceneText, entry) != std::string_view::npos;
}

bool sceneHasNoCase(std::string_view sceneText, std::string_view entry) {
    return findEntryWith(sceneText, entry, 0, [](std::string_view t, std::string_view e, std::size_t f) {
               return findNoCase(t, e, f);
           }) != std::string_view::npos;
}

std::optional<int16_t> sceneWhole16(std::string_view value) { return int16Value(value); }

std::optional<double> sceneNumber(std::string_view value) { return numberValue(value); }

std::optional<int16_t> sceneWhole16Of(std::string_view sceneText, std::string_view key) {
    std::optional<std::string> value = sceneValue(sceneText, key);
    return value ? sceneWhole16(*value) : std::nullopt;
}

std::optional<double> sceneNumberOf(std::string_view sceneText, std::string_view key) {
    std::optional<std::string> value = sceneValue(sceneText, key);
    return value ? sceneNumber(*value) : std::nullopt;
}

bool looksLikeScene(std::string_view sceneText) {
    // Keys of every kind a scene can hold; the trigger flags and the main animation's keys are
    // known by their common part. Any one is enough: a scene may hold a single entry.
    static constexpr std::array<std::string_view, 30> kKeys = {
        "Associated=", "VoiceVers=", "Voice=", "SkinAssoc=", "SkinHue=", "Trig=", "BuyURL=", "BG=", "NI=",
        "NewsX=", "NewsY=", "ZM=", "ZS=", "ZB=", "ZBr=", "UM=", "UB=", "TP=", "TF=", "TS=", "MP=", "MF=",
        "EMA=", "MainAnim", "VThrustSpeed=", "Sound1=", "Sound2=", "Sound3=", "Sound1Loop", "FullInTextCoords"};
    // Every picture format's header holds two NUL bytes in a row; a lone NUL is a stray byte in a
    // text, which the scene keeps everything around.
    if (sceneText.find(std::string_view("\0\0", 2)) != std::string_view::npos) return false;
    for (std::string_view key : kKeys)
        if (sceneText.find(key) != std::string_view::npos) return true;
    return false;
}

bool staysInFolder(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    if (name.find('\0') != std::string_view::npos) return false;
    std::size_t at = 0;
    while (at <= name.size()) {
        std::size_t end = name.find_first_of("/\\", at);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(at, end - at) == "..") return false;
        at = end + 1;
    }
    return true;
}

std::string sceneMediaPath(std::string_view folder, std::string_view name) {
    if (!staysInFolder(name)) return {};
    return dataPath(std::string(folder) + "\\" + std::string(name));
}

}  // namespace zv
