#include "3d/head/texture_sets.h"

#include "program/data_files.h"
#include "zv/cp1252.h"
#include "zv/files.h"
#include "zv/keyvalue.h"
#include "zv/paths.h"

namespace zv::three_d {

namespace {
// A hand-written set may lack the last line end: its last value still counts.
constexpr KeyLookup kSetKeys{false, "\r\n", UnendedValue::RunsToEnd};
constexpr std::string_view kExtension = ".tst";
}  // namespace

const std::array<std::string_view, kFacePartCount> kTextureSetKeys = {
    "SkinTexture=", "REyeTexture=", "LEyeTexture=", "MouthTexture=", "TongueTexture=", "UTeethTexture=", "LTeethTexture=",
};

TextureSet parseTextureSet(std::string_view text) {
    TextureSet set;
    for (int i = 0; i < kFacePartCount; ++i) set.pictures[i] = findKeyValue(text, kTextureSetKeys[i], kSetKeys).value_or("");
    set.modelFile = findKeyValue(text, kModelFileKey, kSetKeys).value_or("");
    return set;
}

std::optional<std::string> textureSetPath(const FaceFolders& folders, std::string_view name) {
    if (!isSafeFileName(name)) return std::nullopt;
    std::string path = resolveDataPath(folders.textureSets, std::string(name) + std::string(kExtension));
    if (path.empty()) return std::nullopt;
    return path;
}

std::vector<std::string> textureSetNames(const FaceFolders& folders) {
    return listedNamesOnDisk(folders.textureSets, kExtension);
}

bool applyTextureSet(FaceAvatar& face, std::string_view name, std::string& why) {
    std::optional<std::string> path = textureSetPath(face.folders(), name);
    if (!path) {
        why = "\"" + std::string(name) + "\" is not a texture set name.";
        return false;
    }
    std::string text;
    switch (readTextFileChecked(*path, text)) {
        case FileRead::Done: break;
        case FileRead::Missing: why = "The texture set \"" + std::string(name) + "\" was not found."; return false;
        case FileRead::Unreadable: why = "The texture set \"" + std::string(name) + "\" could not be read."; return false;
    }
    face.applyFacePictures(parseTextureSet(text).pictures);
    return true;
}

}  // namespace zv::three_d
