// The talking head's pictures: the face parts of each texture set, the hair colours and alpha
// maps, the picture behind the head and the dream view's background. Painted from formulas only,
// so every run gives the same pictures.
#pragma once

#include <QColor>
#include <QImage>
#include <string>
#include <vector>

#include "face_model.h"

namespace zv::head_art {

struct FacePalette {
    std::string setName;  // the texture set ("Pellira")
    QColor skin, blush, lips, brows, iris, shadow, lashes;
};
const std::vector<FacePalette>& facePalettes();

QImage skinPicture(const FaceLayout& layout, const FacePalette& palette);
QImage eyePicture(const FacePalette& palette);
QImage innerMouthPicture();
QImage tonguePicture();
QImage teethPicture(bool upper);

struct HairColour {
    std::string fileName;  // "HBlond.jpg"
    QColor base;
};
const std::vector<HairColour>& hairColours();
QImage hairColourPicture(const QColor& base);
QImage hairAlphaPicture(int model);

QImage beachPicture();
QImage dreamPicture();

}  // namespace zv::head_art
