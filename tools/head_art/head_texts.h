// The small text files that come with the head: a texture set per face palette and the face
// profile the first start applies. Windows-1252 text with CR LF line ends, as the program reads them.
#pragma once

#include <string>

namespace zv::head_art {

// The picture files of a texture set's face parts.
std::string skinFileName(const std::string& set);
std::string eyeFileName(const std::string& set, bool right);
inline constexpr const char* kInnerMouthFile = "FaceMouth.jpg";
inline constexpr const char* kTongueFile = "FaceTongue.jpg";
inline constexpr const char* kUpperTeethFile = "FaceTeethUpper.jpg";
inline constexpr const char* kLowerTeethFile = "FaceTeethLower.jpg";
inline constexpr const char* kFaceModelFile = "B1.tva";

std::string textureSetText(const std::string& set);
// "LastRun" as the program writes a profile, without the background line: that holds a full path,
// which only the user's own data folder knows (without it the start's picture stays).
std::string firstRunProfileText();

}  // namespace zv::head_art
