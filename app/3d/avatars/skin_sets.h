// Skin sets: small text files naming an avatar's skin pictures, one file a set, "<name>.grl" in
// 3DMedia\Data\Girls and "<name>.boy" in 3DMedia\Data\Boys. Keys ("FaceTexture=", "BodyTexture=")
// are found anywhere in the text without regard to case, the first occurrence counting; a value
// runs to the end of its line. Set names and picture names are plain file names inside their
// folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "3d/avatars/avatar_state.h"
#include "3d/engine/prepared_files.h"

namespace zv::avatars {

struct SkinSet {
    std::string faceFile;  // empty when the key is missing
    std::string bodyFile;
};

// The pictures a set file's text names. A value that is not a plain file name counts as missing.
SkinSet parseSkinSet(std::string_view text);

// The folders (inside the avatars' folder, avatarFile) and extensions of the two kinds of set.
inline constexpr const char* kGirlSetFolder = "Girls";
inline constexpr const char* kBoySetFolder = "Boys";
inline constexpr const char* kIrisFolder = "Iris";
inline constexpr const char* kDefaultGirlSet = "Pellira";
inline constexpr const char* kDefaultBoySet = "Brusk";
inline constexpr const char* kDefaultIris = "Brown";  // the iris the bundled appearance file names

// Puts the companion set's face and body pictures on her body, replacing the previous set's
// textures, and records the name. A set that is not a plain name or whose file cannot be read is
// reported through the error report and changes nothing.
void changeGirlTextures(three_d::Engine3D& engine, const std::string& setName);
// The same for the user: his body picture, and the iris picture named boyEyeTextureName on his
// eyes. The name is recorded, so the appearance file keeps the set he wears.
void changeBoyTextures(three_d::Engine3D& engine, const std::string& setName);
// What changeGirlTextures and changeBoyTextures read for these sets and this iris, as far as the
// set files (read here, quietly: the change tells what is wrong) name pictures.
three_d::PreparationList skinSetFilesToPrepare(const std::string& girlSet, const std::string& boySet,
                                               const std::string& boyIris);

}  // namespace zv::avatars
