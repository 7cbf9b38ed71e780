/*
 * Turns the text of a texture set into picture names and hands them to the face. Applying a set
 * runs through reading it, which gets the path, then the text, then the parsed fields; a failure
 * at any of these returns before the face is touched. It comes back as an empty result with a
 * sentence in why, which success leaves unwritten.
 */
#include "3d/head/texture_sets.h"

#include <algorithm>

#include "program/data_files.h"
#include "zv/cp1252.h"
#include "zv/files.h"
#include "zv/keyvalue.h"
#include "zv/paths.h"

namespace zv::three_d {

namespace {
// A hand-written set may lack the last line end: its last value still counts.
constexpr KeyLookup kSetKeys{false, "\r\n", UnendedValue::RunsToEnd};
constexpr std::string_view kTextureSetExtension = ".tst";
}  // namespace

const std::array<std::string_view, kFacePartCount> kTextureSetKeys = {
    "SkinTexture=", "REyeTexture=", "LEyeTexture=", "MouthTexture=", "TongueTexture=", "UTeethTexture=", "LTeethTexture=",
};

// A key that is absent and a key with nothing after it both come out as "", so callers cannot tell
// them apart.
TextureSet parseTextureSet(std::string_view text) {
    TextureSet set;
    // One index serves both arrays, so the key order must stay the FacePart order: "MouthTexture="
    // at 3 fills pictures[3].
    for (int i = 0; i < kFacePartCount; ++i) set.pictures[i] = findKeyValue(text, kTextureSetKeys[i], kSetKeys).value_or("");
    set.modelFile = findKeyValue(text, kModelFileKey, kSetKeys).value_or("");
    return set;
}

std::optional<std::string> textureSetPath(const FaceFolders& folders, std::string_view name) {
    if (!isSafeFileName(name)) return std::nullopt;
    std::string path = resolveDataPath(folders.textureSets, std::string(name) + std::string(kTextureSetExtension));
    // An unresolved path gives the same result as a refused name, so readTextureSet words both as
    // "is not a texture set name".
    if (path.empty()) return std::nullopt;
    return path;
}

std::vector<std::string> textureSetNames(const FaceFolders& folders) {
    return listedNamesOnDisk(folders.textureSets, kTextureSetExtension);
}

std::optional<TextureSet> readTextureSet(const FaceFolders& folders, std::string_view name, std::string& why) {
    const std::string named = "The texture set \"" + std::string(name) + "\"";
    std::optional<std::string> path = textureSetPath(folders, name);
    if (!path) {
        why = "\"" + std::string(name) + "\" is not a texture set name.";
        return std::nullopt;
    }
    std::string text, problem;
    switch (readStoredText(*path, text, &problem)) {
        case FileRead::Done: break;
        case FileRead::Missing: why = named + " was not found (" + utf8ToCp1252(*path) + ")."; return std::nullopt;
        case FileRead::Unreadable: why = named + " could not be read (" + utf8ToCp1252(*path) + ": " + problem + ")."; return std::nullopt;
    }
    TextureSet set = parseTextureSet(text);
    // A set naming none of the pictures would take every picture off the face.
    if (std::all_of(set.pictures.begin(), set.pictures.end(), [](const std::string& picture) { return picture.empty(); })) {
        why = named + " could not be read (" + utf8ToCp1252(*path) + ": Holds no line of a texture set).";
        return std::nullopt;
    }
    return set;
}

bool applyTextureSet(FaceAvatar& face, std::string_view name, std::string& why) {
    std::optional<TextureSet> set = readTextureSet(face.folders(), name, why);
    if (!set) return false;
    // Empty entries go along too: a set with only "SkinTexture=" filled hands over one name and
    // six empty strings.
    face.applyFacePictures(set->pictures);
    return true;
}

}  // namespace zv::three_d
