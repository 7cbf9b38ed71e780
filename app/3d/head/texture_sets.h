// Texture sets: 3DMedia\TSets\<name>.tst, key=value lines (CR LF, Windows-1252) naming the seven
// pictures of the talking head's face parts. The program only reads them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "3d/head/face_avatar.h"

namespace zv::three_d {

struct TextureSet {
    // Bare picture names in 3DMedia\Textures, in FacePart order; empty for a key the set lacks.
    std::array<std::string, kFacePartCount> pictures;
    std::string modelFile;  // read and kept, never used: the face is always the same model
};

// The keys in FacePart order ("SkinTexture=" ... "LTeethTexture="), then "ModelFile=".
extern const std::array<std::string_view, kFacePartCount> kTextureSetKeys;
inline constexpr std::string_view kModelFileKey = "ModelFile=";

// Keys are found at the start of a line in any letter case, the first occurrence counting; a
// value runs to its line end exactly as written (spaces kept), to the text's end on a last line.
TextureSet parseTextureSet(std::string_view text);

// The set's file under folders.textureSets; nothing for a name that is no plain file name.
std::optional<std::string> textureSetPath(const FaceFolders& folders, std::string_view name);
// The sets in the folder, each by its name without ".tst", in name order.
std::vector<std::string> textureSetNames(const FaceFolders& folders);

// The set of that name, or nothing with why (naming the file and the reason): a name that is no
// plain file name, a set that is missing, that cannot be read or that names none of the pictures.
std::optional<TextureSet> readTextureSet(const FaceFolders& folders, std::string_view name, std::string& why);
// Reads the set and puts its pictures on the face. A set readTextureSet refuses keeps the face as
// it is and says why (false).
bool applyTextureSet(FaceAvatar& face, std::string_view name, std::string& why);

// The set the talking head starts with, before any profile.
inline constexpr std::string_view kStartTextureSet = "Pellira";

}  // namespace zv::three_d
