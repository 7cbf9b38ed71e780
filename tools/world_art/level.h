// The default level file's text: sky picture, landscape maps and keys, grass and the placed
// objects of the layout, in the stored form (8-bit text, CR LF).
#pragma once

#include <string>

namespace world_art {

inline constexpr const char* kSkyPicture = "sky1.jpg";
inline constexpr const char* kSkyModel = "skysphere1.X";
inline constexpr const char* kColourMap = "landcolor1.jpg";
inline constexpr const char* kHeightMap = "landheight1.bmp";
inline constexpr const char* kGrassPlacement = "grassplace1.jpg";
inline constexpr const char* kGrassModel = "grass1.x";
inline constexpr const char* kBladePicture = "Flower1.dds";

std::string levelText();

}  // namespace world_art
