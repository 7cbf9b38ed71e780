// The level file read whole into what the room builds from: sky picture, landscape maps and sizes,
// grass keys and the placed objects, by the loader's own search rules, in one pass over the text.
// A text that does not parse gives no level but the line (from 1; 0 for something missing from the
// whole text) and why, so the caller keeps the world it has. A value the 3D view cannot draw, and
// a grass key it cannot use, is left out on its own: the level carries a value that draws instead
// and says which line it left out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "3d/world/placed_objects.h"

namespace zv::world {

struct LandscapeKeys {
    std::string colorMap;   // empty: none named
    std::string heightMap;  // empty: none named
    int32_t size = 0;       // chunks a side
    int32_t scale = 0;
    int32_t height = 0;
};

struct GrassKeys {
    bool on = false;          // "#grasstexture=" stands somewhere in the text
    std::string bladeFile;    // as written (only its last component counts)
    std::string placeImage;   // as written; empty: none named
    // Only when a placement picture is named: the count after "#grasstexture=", or the default
    // count when that one cannot be used.
    std::optional<int32_t> count;
    std::string countText;
};

struct LevelProblem {
    int line = 0;
    std::string what;
};

struct Level {
    std::string skyTexture;  // empty: no sky picture
    LandscapeKeys landscape;
    GrassKeys grass;
    std::vector<PlacedObjectRecord> objects;  // in file order
    std::vector<LevelProblem> leftOut;         // key lines not used, with why
};

struct LevelParse {
    std::optional<Level> level;
    LevelProblem problem;  // when there is no level
};

LevelParse parseLevel(std::string_view text);

}  // namespace zv::world
