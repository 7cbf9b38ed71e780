// The talking head's three hair models: sheets of strands that start at the crown, follow the
// skull a little above it and hang down, with a fringe over the forehead. u runs round the head,
// v from the crown (0) to the tips (1), where the alpha maps fray them.
#pragma once

#include <string>

#include "face_model.h"

namespace zv::head_art {

struct HairModel {
    int number;            // 1 natural, 2 bobbed, 3 curly
    std::string fileName;  // "BH1.tvm"...
};
const std::vector<HairModel>& hairModels();

zv::xfile::Document hairDocument(const FaceLayout& layout, int model);

}  // namespace zv::head_art
