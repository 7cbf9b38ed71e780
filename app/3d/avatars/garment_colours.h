// Garment colours: a part's colour is a one-colour 32 x 32 bitmap written into the data folder's
// 3DMedia\Data ("temp1.bmp" for the bra and so on), loaded as the part's named texture and put on
// one mesh group of the part's actor.
#pragma once

#include <cstdint>
#include <string>

#include "3d/avatars/appearance_file.h"
#include "3d/avatars/avatar_state.h"

namespace zv::avatars {

struct ColourPartSpec {
    ColourPart part;
    const char* key;          // the colour picker's target key
    const char* bitmapFile;   // in 3DMedia\Data of the data folder
    const char* textureName;
};
const ColourPartSpec& colourPartSpec(ColourPart part);

// Puts the colour number on the part: the bitmap is written (through a temporary file), the
// part's previous colour texture deleted, the new one loaded and put on the part's group. The
// stored colour text is not touched. False, with nothing changed on the avatar, when the bitmap
// cannot be written.
bool applyColourToPart(three_d::Engine3D& engine, ColourPart part, int32_t colourNumber);
// The same from the stored text: an empty text puts nothing on the part; a text that is no whole
// number is reported.
void applyStoredColour(three_d::Engine3D& engine, ColourPart part, const std::string& colourText);

}  // namespace zv::avatars
