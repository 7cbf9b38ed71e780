#include "3d/avatars/skin_sets.h"

#include "platform/guard.h"
#include "program/data_files.h"
#include "zv/files.h"
#include "zv/paths.h"
#include "zv/text.h"

namespace zv::avatars {

using three_d::Engine3D;
using three_d::kAllGroups;

namespace {

constexpr const char* kOwner = "RoomAvatars";

// The value after the first occurrence of key anywhere in the text, up to the line's end (or the
// text's end for a last line without one); nullopt when the key is not there.
std::optional<std::string> valueAnywhere(std::string_view text, std::string_view key) {
    std::size_t at = findNoCase(text, key);
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t start = at + key.size();
    std::size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    return std::string(text.substr(start, end - start));
}

std::string pictureName(std::string_view text, std::string_view key) {
    std::optional<std::string> value = valueAnywhere(text, key);
    return value && isSafeFileName(*value) ? *value : std::string();
}

// The set file's text; raises the file error (with nothing changed yet) when the name is no plain
// name or the file cannot be read.
std::string readSetFile(const char* folder, const std::string& setName, const char* extension) {
    std::string file = setName + extension;
    std::string path = isSafeFileName(file) ? avatarFile(std::string(folder) + "\\" + file) : "";
    std::string text;
    if (path.empty() || !readTextFile(path, text))
        ZV_RAISE(kErrFileNotFound, "File not found: " + std::string(folder) + "\\" + file);
    return text;
}

// A picture of the set's folder; no picture for a missing name.
TextureId loadSetPicture(Engine3D& engine, const char* folder, const std::string& file, const char* label) {
    if (file.empty()) return 0;
    return engine.loadTexture(avatarFile(std::string(folder) + "\\" + file), label);
}

void replace(Engine3D& engine, TextureId& texture) {
    if (texture > 0) engine.deleteTexture(texture);
    texture = 0;
}

}  // namespace

SkinSet parseSkinSet(std::string_view text) {
    return {pictureName(text, "FaceTexture="), pictureName(text, "BodyTexture=")};
}

void changeGirlTextures(Engine3D& engine, const std::string& setName) {
    guarded(kOwner, "changeGirlTextures", [&] {
        SkinSet set = parseSkinSet(readSetFile(kGirlSetFolder, setName, ".grl"));
        AvatarState& s = avatarState();
        s.skins.girlSetName = setName;
        replace(engine, s.skins.girlFace);
        replace(engine, s.skins.girlBody);
        s.skins.girlFace = loadSetPicture(engine, kGirlSetFolder, set.faceFile, "girlface");
        s.skins.girlBody = loadSetPicture(engine, kGirlSetFolder, set.bodyFile, "girlbody");
        const auto& groups = s.girlMaterialGroups;
        engine.setTexture(s.girlBody, s.skins.girlFace, groups[kFaceGroup]);
        engine.setTexture(s.girlBody, s.skins.girlBody, groups[kBodyGroup]);
        engine.setTexture(s.girlBody, s.skins.girlFace, groups[kFaceGroupB]);
        engine.setTexture(s.girlBody, s.skins.girlFace, groups[kFaceGroupC]);
    });
}

void changeBoyTextures(Engine3D& engine, const std::string& setName) {
    guarded(kOwner, "changeBoyTextures", [&] {
        SkinSet set = parseSkinSet(readSetFile(kBoySetFolder, setName, ".boy"));
        AvatarState& s = avatarState();
        s.skins.boySetName = setName;
        replace(engine, s.skins.boyBody);
        replace(engine, s.skins.boyIris);
        s.skins.boyBody = loadSetPicture(engine, kBoySetFolder, set.bodyFile, "boybody");
        std::string iris = s.boyEyeTextureName + ".jpg";
        if (isSafeFileName(iris)) s.skins.boyIris = engine.loadTexture(avatarFile(std::string(kIrisFolder) + "\\" + iris), "Iris");
        for (int group = 0; group < 4; ++group) engine.setTexture(s.boyBody, s.skins.boyBody, group);
        engine.setTexture(s.boyEyes, s.skins.boyIris, kAllGroups);
    });
}

}  // namespace zv::avatars
