/*
 * Writes the level as text: the landscape and grass keys first, then an entry for each placed
 * object. Names and numbers come from the shared constants and placements, so the text follows the
 * maps when the layout changes.
 */
#include "level.h"

#include <cmath>

#include "3d/world/placed_objects.h"
#include "layout.h"

namespace world_art {

std::string levelText() {
    std::string text;
    auto line = [&text](const std::string& l) { text += l + "\r\n"; };
    line("//SkyTexture");
    line(std::string("#skytexture=") + kSkyPicture);
    line("//Landscape");
    line(std::string("#colormap=") + kColourMap);
    line(std::string("#heightmap=") + kHeightMap);
    line("#landscapesize=" + std::to_string(kLandscapeSize));
    line("#landscapescale=" + std::to_string(kLandscapeScale));
    line("#landscapeheight=" + std::to_string(kLandscapeHeight));
    line("//Grass");
    line(std::string("#grasstexture=") + kBladePicture);
    line(std::string("#grassplacetexture=") + kGrassPlacement);
    line("#grasscount=" + std::to_string(kGrassCount));
    line("//Meshes");
    // The sinking follows the scale: on the flat ground, 80 high, the bench at scale 1 stands at
    // 78 and the 0.6 rock at 78.8.
    for (const Placement& p : placements()) {
        zv::world::PlacedObjectRecord object;
        object.name = p.model;
        // Whole units keep the file easy to read; the models sink a little into the ground.
        object.position = {p.x, std::round(groundHeight(p.x, p.z)) - 2 * p.scale, p.z};
        object.rotation = {0, p.turn, 0};
        object.scale = {p.scale, p.scale, p.scale};
        object.id = p.id;
        text += zv::world::objectLine(object);
    }
    return text;
}

}  // namespace world_art
