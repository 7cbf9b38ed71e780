// The "Landscape" and "Grass" tabs of the level editor: the landscape's scale, height and size,
// its height and colour maps, the sky picture, and the grass box, blade, placement picture and
// amount. Each change goes to the engine at once and, all but a newly loaded height map, into the
// level text, which is written to the level file at once. Pictures come from the Levels folder
// only, so the level file, which keeps their names, loads back the pictures the editor showed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "3d/room/room_state.h"
#include "3d/world/level_editor_view.h"
#include "3d/world/level_world.h"

namespace zv::world {

inline constexpr const char* kNotInLevelsMessage = "Image is not in Documents\\Zuva4Pro\\3DMedia\\Data\\Levels\\ folder.";
inline constexpr const char* kNotAPictureTypeMessage = "Image is not a JPG, BMP, or DDS file.";
inline constexpr const char* kNotPowerOfTwoMessage =
    "Image does not have a power of 2 resolution. ie: 64x64,128x128,128x256,256x512,512x512,1024x1024";
inline constexpr const char* kBladeNotInLevelsMessage = "Image is not in MyDocuments\\\\Zuva4Pro\\3DMedia\\Data\\Levels\\ folder.";
inline constexpr const char* kChooseGrassPictureMessage = "Please select a texture for grass placement.";

// A picture side the level accepts: 4 to 65536, a power of two.
bool isPictureSide(int pixels);

// The file of the Levels folder that a chosen path is, matched by its name without regard to case:
// nothing when the Levels folder holds no file of that name or the chosen file is another one.
std::optional<std::string> levelsFileOf(const std::string& levelsFolder, const std::string& chosenPath);

// Why a chosen picture may not serve as a level picture, in the order folder, type, size; nothing
// when it may. `pictureSize` reads the picture's width and height (false with a reason when it
// cannot be read, as for a DDS file).
using PictureSizeReader = std::function<bool(const std::string& path, int& width, int& height, std::string& why)>;
std::optional<std::string> pictureRefusal(const std::string& levelsFolder, const std::string& chosenPath,
                                          const PictureSizeReader& pictureSize);
// The program's reader, through the picture worker.
PictureSizeReader programPictureSize();

class LandscapeEditing {
public:
    struct Parts {
        LevelWorld& world;
        room::RoomState& room;                 // the build-up runs while `loading`
        LevelEditorView& view;
        std::function<void()> standAvatarsOnLand;  // the room's reseating after a size change
        std::function<bool()> startupDone;         // the first greeting was given
        PictureSizeReader pictureSize;
    };
    explicit LandscapeEditing(Parts parts) : p_(std::move(parts)) {}

    // ---- "Landscape"
    void scaleBoxChanged(std::string_view text);   // the "Landscape Scale" box
    void heightBoxChanged(std::string_view text);  // the "HeightTexture Value" box
    void setScaleAndHeight();                      // "Set"
    void setSize(int32_t chunks);                  // "8x8", "16x16", "32x32"
    void loadHeightMap();                          // "Load HeightMap"
    void loadColorMap();                           // "Load ColorMap"
    void loadSkyTexture();                         // "Load Sky Texture"
    // The steps behind the buttons, with a picture already accepted (its Levels-folder path).
    void applyHeightMap(const std::string& path);
    void applyColorMap(const std::string& path);
    void applySkyTexture(const std::string& path);

    // ---- "Grass"
    void grassBoxChanged(bool ticked);             // "Populate Grass Automatically"
    void loadGrassBlade();                         // "Load Grass Blade Texture"
    void loadGrassPlacement();                     // "Load Grass Placement Texture"
    void grassCountBoxChanged(std::string_view text);
    void setGrassCount();                          // "Set" beside "Grass Amount"

private:
    // The scale and height boxes' numbers into the world; false, with a message and nothing
    // changed, when either box holds none.
    bool takeLandscapeBoxes();
    // The dialog, then the picture check; the accepted picture's Levels-folder path.
    std::optional<std::string> choosePicture(const char* filter);
    // Rewrites one key line of the level text, collapses blank lines once and saves.
    bool rewriteAndSave(std::string_view section, std::string_view key, const std::string& value);
    // False, with a message and nothing changed, when the landscape's values cannot be drawn.
    bool rebuildFromLevelHeightMap();

    Parts p_;
    // The boxes' texts as they stand: a button reads them when pressed.
    std::string scaleText_, heightText_, grassCountText_;
};

}  // namespace zv::world
