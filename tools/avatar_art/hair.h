// Hair styles: a sheet of strands round the head, each column running from the crown over the
// scalp to its own length (a fringe in front, hanging hair at the sides and back), two-sided,
// its texture coordinates running root (v 0) to tip (v 1) so the style map frays the tips.
#pragma once

#include <string>
#include <vector>

#include "bodies.h"

namespace avatar_art {

struct HairStyle {
    std::string file;
    Shape shape;
};

// The girl's long, bobbed and curly hair, then the boy's long, short and messy hair.
std::vector<HairStyle> girlHair(const Body& girl);
std::vector<HairStyle> boyHair(const Body& boy);

}  // namespace avatar_art
