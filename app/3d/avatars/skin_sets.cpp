#include "3d/avatars/skin_sets.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>

#include "platform/guard.h"
#include "platform/messagebox.h"
#include "program/data_files.h"
#include "zv/files.h"
#include "zv/paths.h"
#include "zv/text.h"

namespace zv::avatars {

using three_d::Engine3D;
using three_d::kAllGroups;

namespace {

constexpr const char* kSkinSetsOwner = "RoomAvatars";
constexpr std::string_view kFaceKey = "FaceTexture=";
constexpr std::string_view kBodyKey = "BodyTexture=";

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

// The set file's text, or nothing when the name is no plain name, the file cannot be read or holds
// no line of a set (`keys`): told once a run in plain words, naming the file and why. The avatar
// then keeps the skin it has; the file, which the program only reads, stays as it is. `there`: a
// file (or something else) stands in the set's place.
std::optional<std::string> readSetFile(const char* folder, const std::string& setName, const char* extension,
                                       std::initializer_list<std::string_view> keys, bool& there) {
    const std::string file = setName + extension;
    const std::string path = isSafeFileName(file) ? avatarFile(std::string(folder) + "\\" + file) : "";
    std::error_code ec;
    there = !path.empty() && std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    const std::string what = "The skin set \"" + setName + "\"";
    const std::string instead = "The avatar keeps the skin it has. The file is kept as it is.";
    if (path.empty()) {
        showMessage(what + " cannot be used: \"" + file + "\" is no name of a file in the " + folder + " folder. " + instead);
        return std::nullopt;
    }
    std::string text, why;
    if (readStoredText(path, text, &why) != FileRead::Done) {
        tellUnreadFileOnce(path, what, instead, why);
        return std::nullopt;
    }
    if (std::none_of(keys.begin(), keys.end(), [&](std::string_view key) { return valueAnywhere(text, key).has_value(); })) {
        tellUnreadFileOnce(path, what, instead, "Holds no line of a skin set");
        return std::nullopt;
    }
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

SkinSet parseSkinSet(std::string_view text) { return {pictureName(text, kFaceKey), pictureName(text, kBodyKey)}; }

three_d::PreparationList skinSetFilesToPrepare(const std::string& girlSet, const std::string& boySet,
                                               const std::string& boyIris) {
    three_d::PreparationList list;
    auto setText = [](const char* folder, const std::string& setName, const char* extension) {
        const std::string file = setName + extension;
        std::string text;
        if (!isSafeFileName(file) || readStoredText(avatarFile(std::string(folder) + "\\" + file), text) != FileRead::Done)
            text.clear();
        return parseSkinSet(text);
    };
    auto add = [&list](const char* folder, const std::string& file) {
        if (!file.empty()) list.picture(avatarFile(std::string(folder) + "\\" + file));
    };
    const SkinSet girl = setText(kGirlSetFolder, girlSet, ".grl");
    add(kGirlSetFolder, girl.faceFile);
    add(kGirlSetFolder, girl.bodyFile);
    if (const SkinSet boy = setText(kBoySetFolder, boySet, ".boy"); !boy.bodyFile.empty()) {
        add(kBoySetFolder, boy.bodyFile);
        if (const std::string iris = boyIris + ".jpg"; isSafeFileName(iris)) add(kIrisFolder, iris);
    }
    return list;
}

void changeGirlTextures(Engine3D& engine, const std::string& setName) {
    guarded(kSkinSetsOwner, "changeGirlTextures", [&] {
        AvatarState& s = avatarState();
        bool there = false;
        const std::optional<std::string> text = readSetFile(kGirlSetFolder, setName, ".grl", {kFaceKey, kBodyKey}, there);
        // A set that is there is the user's choice, kept for the appearance file whether it can be
        // read this run or not.
        if (there) s.skins.girlSetName = setName;
        if (!text) return;
        SkinSet set = parseSkinSet(*text);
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
    guarded(kSkinSetsOwner, "changeBoyTextures", [&] {
        AvatarState& s = avatarState();
        bool there = false;
        const std::optional<std::string> text = readSetFile(kBoySetFolder, setName, ".boy", {kBodyKey}, there);
        if (there) s.skins.boySetName = setName;
        if (!text) return;
        SkinSet set = parseSkinSet(*text);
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
