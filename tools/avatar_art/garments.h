// Garments of the two avatars: offset shells over regions of the body (keeping the body's skin
// weights and following its morph targets), and a few lofted or small pieces (the skirt's flare,
// a rope, a necklace, a ring, little horns) that take the weights of the nearest body vertex.
#pragma once

#include <string>
#include <vector>

#include "bodies.h"

namespace avatar_art {

struct Garment {
    std::string file;
    Shape shape;
    std::string targetFile;  // empty: the garment has no morph target
    Move target;
};

std::vector<Garment> girlGarments(const Body& girl);
std::vector<Garment> boyGarments(const Body& boy);

// The body vertex nearest a point among those `which` picks: its group and index.
struct BodyVertexRef {
    int group = 0;
    uint32_t vertex = 0;
};
BodyVertexRef nearestBodyVertex(const Body& body, V3 p, const std::function<bool(const Vertex&)>& which);

}  // namespace avatar_art
