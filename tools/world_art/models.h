// The level's models as text .X documents: the sky sphere seen from inside, the grass blade card
// and the placed objects (a rock, a tree, a bench). Each is one group with one material naming
// its picture beside it; sizes in world units with the base at y = 0 (objects sink a little, so
// they stand on a slope without a gap).
#pragma once

#include "3d/xfile/xfile_writer.h"

namespace world_art {

inline constexpr float kSkyRadius = 50;    // the level scales it by 150
inline constexpr float kBladeWidth = 14;   // the grass scales it by 2
inline constexpr float kBladeHeight = 15;

zv::xfile::Document skySphere();  // front faces and normals point to its centre
zv::xfile::Document grassBlade();  // one card, both sides, rooted at y = 0
zv::xfile::Document rock();
zv::xfile::Document tree();
zv::xfile::Document bench();  // its seat faces -z

}  // namespace world_art
