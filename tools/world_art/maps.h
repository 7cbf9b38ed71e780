// The landscape's three maps, all read through the one layout: grey heights, the colour spread
// over the ground, and where grass may grow (bright) or not (black: paths, the avatars' clearing
// and the ground under placed objects).
#pragma once

#include <QImage>

namespace world_art {

QImage heightMap();          // kHeightMapSide a side, grey (R = G = B)
QImage colourMap();          // kMapSide a side
QImage grassPlacementMap();  // kMapSide a side, grey

// How freely grass grows at a world point, 0 (never) to 1 (fully), as the placement map holds it.
float grassFreedom(float x, float z);

}  // namespace world_art
