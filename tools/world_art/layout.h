// Where things lie in the default level: the landscape's extent and ground, the clearing where the
// room's avatars stand, the paths and the placed objects. The height, colour and grass maps and
// the level file all read this one layout, so that they agree with each other. World units are
// the room's (about a centimetre), x to the right and z away from the room's first camera.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace world_art {

// The level's landscape keys. The first build halves the scale, so the landscape spans
// -kHalfExtent..kHalfExtent in x and z, and a grey level g stands at g * kLandscapeHeight.
inline constexpr int kLandscapeSize = 16;
inline constexpr int kLandscapeScale = 4;
inline constexpr int kLandscapeHeight = 2;
inline constexpr float kHalfExtent = 256.0f * kLandscapeSize * kLandscapeScale / 4;
inline constexpr int kGrassCount = 9000;
// Side in pixels of the height map; the colour and grass maps are 1024 a side.
inline constexpr int kHeightMapSide = 512;
inline constexpr int kMapSide = 1024;

// The clearing round the avatars: the companion stands at the origin, the user's avatar 50 to her
// right; the camera orbits her at up to 1000 units.
inline constexpr float kClearingX = 25;
inline constexpr float kClearingZ = 0;
inline constexpr float kClearingRadius = 300;
// The ground is flat at this grey level out to kFlatRadius from the clearing's centre.
inline constexpr float kFlatGrey = 40;
inline constexpr float kFlatRadius = 750;
inline constexpr float kPathHalfWidth = 55;

// Smooth noise from 0 to 1 over a lattice of one unit, the same for the same arguments on every
// run (a fixed integer hash). `period` > 0 wraps the lattice in x after that many cells.
float valueNoise(float x, float y, uint32_t seed, int period = 0);
// Several octaves of valueNoise, still 0 to 1.
float layeredNoise(float x, float y, uint32_t seed, int octaves, int period = 0);
float smoothStep(float edge0, float edge1, float x);
uint32_t hash(uint32_t a, uint32_t b, uint32_t seed);

// The ground as a grey level (0..255, unrounded) at (x, z).
float groundGrey(float x, float z);
// The ground's height in world units as the engine builds it from the generated height map.
float groundHeight(float x, float z);
float distanceToClearing(float x, float z);  // from the clearing's centre
float distanceToPath(float x, float z);      // from the nearest path's middle line

struct Placement {
    std::string model;  // the model file without ".x"
    float x = 0, z = 0;
    float turn = 0;     // degrees about the vertical axis
    float scale = 1;
    float footprint = 0;  // radius kept free of tall grass, at this scale
    int32_t id = 0;
};
const std::vector<Placement>& placements();

// The picture position (0..1 across, 0..1 down) of a world point and back: the first row of every
// map lies at the least z and its first column at the least x.
float worldToMap(float coordinate);
float mapToWorld(float fraction);

}  // namespace world_art
