// The room's world as one object: the level text and what it parsed to, the engine objects made
// from it (sky, landscape, grass, placed objects) and the operations that build them and apply an
// edit again. The room calls it through RoomLevel; the level editor calls the rest.
//
// Names from the level file and from the editor stay inside the Levels folder: a name that would
// leave it is refused with a message and loads nothing. A level text that does not parse keeps
// the world that stands and says which line; the very first build with such a text stands on a
// plain ground instead. Either way the file is left as it is: no edit saves until a load succeeds.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "3d/engine/engine3d.h"
#include "3d/engine/prepared_files.h"
#include "3d/room/room_scene.h"
#include "3d/world/grass_scatter.h"
#include "3d/world/landscape_layout.h"
#include "3d/world/level_file.h"
#include "3d/world/placed_objects.h"

namespace zv::world {

using three_d::MaterialId;
using three_d::ObjectId;
using three_d::TextureId;

// File names inside the Levels folder.
inline constexpr std::string_view kSkyModelFile = "skysphere1.X";
inline constexpr std::string_view kGrassModelFile = "grass1.x";
inline constexpr std::string_view kColorMapWorkFile = "landscapecolortemp.bmp";
inline constexpr std::string_view kHeightMapWorkFile = "landscapeheighttemp.bmp";
inline constexpr std::string_view kGrassPlaceWorkFile = "grassplacetemp.jpg";
inline constexpr std::string_view kDefaultGrassBlade = "Flower1.dds";
// Placed-object indices run from 1 to this over one run.
inline constexpr int kMostPlacedObjects = 1000;

// Engine names the world gives its objects.
inline constexpr std::string_view kSkyMaterialName = "SkyBoxMaterial1";
inline constexpr std::string_view kLevelMaterialName = "Level1_1Material";
inline constexpr std::string_view kSkyMeshName = "SkyCyl1";
inline constexpr std::string_view kLandscapeName = "land1";
inline constexpr std::string_view kGrassMeshName = "GrassMesh1";
inline constexpr std::string_view kGrassMiniMeshName = "grass1";
// The alpha test's reference for the grass and for a placed object with alpha testing ticked: a
// pixel under it is not drawn.
inline constexpr int kAlphaReference = 128;

// The Levels folder: "<documents>/Zuva4Pro/3DMedia/Data/Levels/", matched without regard to case.
std::string programLevelsFolder();

// What loading the level file of the folder reads through the engine, in the load's order (the sky
// and grass blade pictures, the placed objects' models, the sky and the grass models), to be read ahead of the
// room's first opening; nothing for a level file that does not read. The work pictures the load
// writes afresh are read by the load itself.
three_d::PreparationList levelFilesToPrepare(const std::string& levelsFolder);

// One placed object: its record as the level file holds it and its engine object.
struct PlacedObject {
    PlacedObjectRecord record;
    ObjectId mesh = 0;   // 0 for an actor
    ObjectId actor = 0;  // 0 for a mesh
    ObjectId engineObject() const { return mesh ? mesh : actor; }
};

// The level editor's controls that the loader fills (the scale, height and grass-count boxes, the
// grass box and the object list) and its two steps in the room's build-up and frame.
class LevelEditorPanel {
public:
    virtual ~LevelEditorPanel() = default;
    virtual void showLandscapeScale(const std::string& text) = 0;
    virtual void showLandscapeHeight(const std::string& text) = 0;
    virtual void showGrassCount(const std::string& text) = 0;
    virtual void tickGrassBox() = 0;
    // A row "<engine name> id=<id>" for a placed object, in list order.
    virtual void addObjectRow(const std::string& row) = 0;
    // The build-up's last step: the model list and the panel's data.
    virtual void populate() = 0;
    virtual void frameStep(bool editModeOn) = 0;
};

class LevelWorld final : public room::RoomLevel {
public:
    using Messages = std::function<void(const std::string&)>;
    using PlainGroundMaker = std::function<std::unique_ptr<room::RoomLevel>()>;
    // `levelsFolder` ends in "/". Messages go to `messages` (the program shows them in a box).
    // `plainGround` makes the level the first build stands on when the level file is missing or
    // does not parse (none: an empty world).
    LevelWorld(three_d::Engine3D& engine, std::string levelsFolder, Messages messages,
               PlainGroundMaker plainGround = {});
    ~LevelWorld() override;

    void setEditorPanel(LevelEditorPanel* panel) { panel_ = panel; }

    // ---- RoomLevel: the build-up's steps and the frame's drawing
    void loadMaterials() override;
    void loadLevel() override;
    void loadLandscape() override;
    bool grassOn() override { return grassOn_; }
    void placeGrass() override;
    void populateEditor() override;
    float groundHeight(float x, float z) override;
    void renderSky() override;
    void renderLandscape() override;
    void renderGrass() override;
    void renderPlacedObjects() override;
    std::optional<three_d::Vec3> placedObjectPosition(int index) override;
    void editorFrameStep(bool editModeOn) override;

    // ---- the level
    const std::string& levelsFolder() const { return folder_; }
    std::string levelFilePath() const;
    // The full path of a name from the level file or the editor inside the Levels folder (only its
    // last component when `lastComponentOnly`); nothing, with a message, when it would leave it.
    std::optional<std::string> pathInLevels(std::string_view name, bool lastComponentOnly = false);
    // The text as last read or written; editors change it and then save it.
    std::string& levelText() { return text_; }
    // Writes the level text and one CR LF atomically; false, with a message, when it cannot, or
    // when the last load of the level file failed (the level in use is not the file's then, and
    // would replace it).
    bool saveLevelText();
    // Whether the last load stood on a plain ground because the level did not parse or was missing.
    bool standsOnPlainGround() const { return plainGround_; }

    // ---- engine objects
    MaterialId skyMaterial() const { return skyMaterial_; }
    MaterialId levelMaterial() const { return levelMaterial_; }
    ObjectId sky() const { return sky_; }
    ObjectId landscape() const { return landscape_; }
    ObjectId grassMesh() const { return grassMesh_; }
    ObjectId grassMiniMesh() const { return grassMiniMesh_; }
    TextureId skyTexture() const { return skyTexture_; }
    TextureId landscapeColorTexture() const { return colorTexture_; }
    TextureId grassBladeTexture() const { return grassBladeTexture_; }
    TextureId grassPlaceTexture() const { return grassPlaceTexture_; }

    // ---- landscape values (the editors change them, then rebuild)
    int32_t landscapeSize = 0;    // chunks a side
    float landscapeScale = 0;
    float landscapeHeight = 0;
    std::string heightMapPath;    // the map "#heightmap=" named, full path

    // Copies a picture into a work picture of the Levels folder through the imaging layer
    // (resized when `side` is above 0); false, with a message, when it cannot be read or written.
    bool copyToWorkPicture(const std::string& from, std::string_view workFile, int side = 0);
    // Whether the 3D view draws the landscape with the current size, scale and height; when it
    // does not, a message names the value and says what the view draws.
    bool landscapeDrawable();
    // Deletes the landscape and generates it again from the height-map work picture with the
    // current size, scale and height, laid out as `build` says; the avatars are not moved. False,
    // with the landscape as it was, when those values cannot be drawn.
    bool rebuildLandscape(LandscapeBuild build);
    // Loads a new sky picture (full path) as "skytexture" and puts it on the sky.
    void setSkyPicture(const std::string& path);
    // Loads the colour-map work picture again as the landscape's texture.
    void reloadLandscapeColor();

    // ---- grass
    int32_t grassCount = 0;
    std::string grassBladeFile;
    std::string grassPlaceImage;
    void setGrassOn(bool on) { grassOn_ = on; }
    // Whether the 3D view draws grassCount blades; when it does not, a message says what it draws.
    // No build of the grass, nor a change that rebuilds it, goes on without it.
    bool grassCountDrawable();
    // Destroys the blade mesh and the mini-mesh.
    void releaseGrass();
    // A new blade texture (full path) under "grass"; rewrites "#grasstexture=" and saves.
    bool updateGrassBladeTexture(const std::string& path);
    // A new placement picture (full path): work copy, texture "grassplace", grass rebuilt,
    // "#grassplacetexture=" rewritten and saved.
    bool updateGrassPlaceTexture(const std::string& path);
    // Grass rebuilt with grassCount; "#grasscount=" rewritten and saved.
    bool updateGrassCount();
    // The grass box's first switch-on with a chosen placement picture: default blade and count,
    // the three keys written under "//Grass", saved.
    bool switchGrassOnWith(const std::string& placementPicture);

    // ---- placed objects, indices from 1, never reused in a run
    int placedObjectCount() const { return static_cast<int>(objects_.size()); }
    const std::vector<int>& placedObjectList() const { return list_; }
    std::vector<int>& placedObjectList() { return list_; }
    PlacedObject* placedObject(int index);
    int selectedObject = 0;
    // A new placed mesh from a model file of the Levels folder, positioned at the origin with the
    // level material; returns its index (also listed and selected), 0 when refused with a message.
    // Its line is not written here: the editor records it.
    int addPlacedMesh(const std::string& modelFile);
    // The ids of the listed objects, for drawing a fresh one.
    std::vector<int32_t> listedIds() const;
    // Reads the object's position, rotation and scale back from the engine into its record.
    void refreshRecord(int index);

    // For the room's frame: the random draws of grass and ids; tests set their own.
    void setUniformSource(UniformSource uniform) { uniform_ = std::move(uniform); }

private:
    void say(const std::string& message);
    void applyLevel(const Level& level);
    void applyGrassKeys(const GrassKeys& grass);
    // False, with a message, once no more objects can be placed.
    bool addLoadedObject(const PlacedObjectRecord& record);
    bool rewriteGrassKey(std::string_view key, const std::string& value);

    three_d::Engine3D& engine_;
    std::string folder_;
    Messages messages_;
    LevelEditorPanel* panel_ = nullptr;
    UniformSource uniform_;

    std::string text_;
    // Why the level in use is not the file's (the last load's problem); empty once a load succeeds.
    std::string unloadedLevel_;
    // The text whose save was last refused, so a change is told of once.
    std::optional<std::string> refusedText_;
    bool plainGround_ = false;
    bool built_ = false;
    bool grassOn_ = false;
    three_d::LightId sun_ = 0;
    std::function<std::unique_ptr<room::RoomLevel>()> makePlainGround_;
    std::unique_ptr<room::RoomLevel> plainGroundLevel_;

    MaterialId skyMaterial_ = 0;
    MaterialId levelMaterial_ = 0;
    ObjectId sky_ = 0;
    ObjectId landscape_ = 0;
    ObjectId grassMesh_ = 0;
    ObjectId grassMiniMesh_ = 0;
    TextureId skyTexture_ = 0;
    TextureId colorTexture_ = 0;
    TextureId grassBladeTexture_ = 0;
    TextureId grassPlaceTexture_ = 0;

    std::vector<PlacedObject> objects_;  // index i at i - 1
    std::vector<int> list_;
};

// The program's world, the room's level; null until the room is first built.
LevelWorld* programLevelWorld();
void setProgramLevelWorld(LevelWorld* world);

}  // namespace zv::world
