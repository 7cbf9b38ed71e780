/*
 * Builds the room's level from its file and keeps three things in step: the engine's objects, the
 * level text in text_ and the editor panel. Materials come first, because loadLevel gives them to
 * the objects; loadLandscape then builds from the stored textures and sizes, and placeGrass needs
 * the finished landscape for its extent and heights. Changes to the grass alter the scene, then
 * text_, and end in saveLevelText, which refuses to write while the file on disk is not the level
 * in use. If the first load fails, sky, landscape and ground height come from a separate plain
 * ground level.
 */
#include "3d/world/level_world.h"

#include <algorithm>

#include "3d/world/grass_scatter.h"
#include "3d/world/level_text.h"
#include "platform/datafolder.h"
#include "platform/imaging.h"
#include "program/data_files.h"
#include "program/program_state.h"
#include "zv/paths.h"

namespace zv::world {
namespace {

using three_d::Rgba;
using three_d::Vec3;

constexpr std::string_view kGrassSection = "//Grass";

// Not owned. The destructor of LevelWorld does not clear it, so whoever sets it must set it to
// null or to another world before this one goes.
LevelWorld* programWorld = nullptr;

// Takes the ".x" off a model's file name, "tree.x" giving "tree". The two characters are not
// checked, so pass names that end in it.
std::string withoutLastTwo(const std::string& name) { return name.size() < 2 ? std::string() : name.substr(0, name.size() - 2); }

}  // namespace

// The result ends in "/" unless it is empty, so a file name can be appended directly.
std::string programLevelsFolder() {
    const std::string room = roomRootUnder(programState().documentsFolder);
    std::string folder = resolveDataPath(room, "3DMedia\\Data\\Levels");
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

LevelWorld* programLevelWorld() { return programWorld; }
void setProgramLevelWorld(LevelWorld* world) { programWorld = world; }

LevelWorld::LevelWorld(three_d::Engine3D& engine, std::string levelsFolder, Messages messages,
                       PlainGroundMaker plainGround)
    : engine_(engine),
      folder_(std::move(levelsFolder)),
      messages_(std::move(messages)),
      uniform_(programUniformSource()),
      makePlainGround_(std::move(plainGround)) {
    // Work files and the level file are addressed as folder_ plus name, which needs the separator
    // at the end.
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

// The world's sun goes with it, so a world made again (or another view) is not lit twice.
LevelWorld::~LevelWorld() {
    if (sun_) engine_.enableLight(sun_, false);
}

// Without a message callback the text is dropped, so callers need not check for one.
void LevelWorld::say(const std::string& message) {
    if (messages_) messages_(message);
}

// When the lookup finds nothing, the plain folder and name are used, so messages can still name
// the file and a save has a path to write to.
std::string LevelWorld::levelFilePath() const {
    const std::string found = resolveDataPath(folder_, kLevelFileName);
    return found.empty() ? folder_ + std::string(kLevelFileName) : found;
}

namespace {

// The file a level names inside the Levels folder on disk; "" for a name that would lead out of it.
std::string levelsFile(const std::string& folder, std::string_view name, bool lastComponentOnly) {
    // With lastComponentOnly a full path from another folder is reduced to its file name:
    // "C:\pics\blade.dds" is looked up as "blade.dds" in the Levels folder. Otherwise the name may
    // hold subfolders but must not be empty.
    const std::string wanted = lastComponentOnly ? lastPathComponent(name) : std::string(name);
    const bool plain = lastComponentOnly ? isSafeFileName(wanted) : (!wanted.empty() && staysInsideFolder(wanted));
    return plain ? resolveDataPath(folder, wanted) : std::string();
}

}  // namespace

// Collects the pictures and models a build will ask for, without touching the engine. A file that
// is not found, read or parsed gives an empty list and no message; loadLevel reads the file itself
// and does the telling.
three_d::PreparationList levelFilesToPrepare(const std::string& levelsFolder) {
    three_d::PreparationList list;
    std::string folder = levelsFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    std::string text;
    const std::string file = resolveDataPath(folder, kLevelFileName);
    if (file.empty() || !readLevelFile(file, text, nullptr)) return list;
    const std::optional<Level> level = parseLevel(text).level;
    if (!level) return list;
    list.picture(levelsFile(folder, level->skyTexture, false));
    if (level->grass.on) list.picture(levelsFile(folder, level->grass.bladeFile, true));
    // The name is put together as in addLoadedObject, so the file prepared is the one loaded
    // later.
    for (const PlacedObjectRecord& record : level->objects) list.model(levelsFile(folder, record.name + ".x", false));
    list.model(levelsFile(folder, kSkyModelFile, false));
    if (level->grass.on) list.model(levelsFile(folder, kGrassModelFile, false));
    return list;
}

// The spoken counterpart of levelsFile: an empty path becomes a message and no value, and the
// callers then leave out that one load.
std::optional<std::string> LevelWorld::pathInLevels(std::string_view name, bool lastComponentOnly) {
    std::string path = levelsFile(folder_, name, lastComponentOnly);
    if (path.empty()) {
        say("The name \"" + std::string(name) + "\" does not lead to a file inside the Levels folder, so it is not loaded.");
        return std::nullopt;
    }
    return path;
}

// True means that the file on disk now holds text_. After a failed load unloadedLevel_ holds the
// reason, and nothing is written until a later load succeeds.
bool LevelWorld::saveLevelText() {
    if (!unloadedLevel_.empty()) {
        // Told once for each change that stays unsaved: a mouse release that moved nothing
        // changes no line and says nothing again.
        if (refusedText_ != text_) {
            // The refused text is remembered for the next comparison. An unset optional equals no
            // text, so the first refusal after a failed load is told in any case.
            refusedText_ = text_;
            say(unloadedLevel_ + " So the change is shown but not saved: saving it would write the level in use over "
                                 "that file. Mend or restore the file and start the program again to edit the level.");
        }
        return false;
    }
    if (saveLevelFile(levelFilePath(), text_)) return true;
    say(fileNotWrittenMessage(levelFilePath()) + " It keeps its last saved state.");
    return false;
}

// ---- materials and lights

void LevelWorld::loadMaterials() {
    // Call this before loadLevel, loadLandscape and placeGrass, which hand these materials to the
    // objects they make. The sky and the grass share the first; placed objects take the second.
    skyMaterial_ = three_d::createMaterial(engine_, std::string(kSkyMaterialName),
                                           {{1, 1, 1, 0}, {1, 1, 1, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}, 1});
    levelMaterial_ = three_d::createMaterial(engine_, std::string(kLevelMaterialName),
                                             {{0.2f, 0.2f, 0.2f, 0}, {1, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 3});
}

// ---- the level file

void LevelWorld::loadLevel() {
    // The file is read and parsed completely before the world is touched, so a failure at either
    // step leaves text_, the objects and the textures as they were.
    std::string text;
    const std::string file = levelFilePath();
    std::string problem;
    if (std::string why; !readLevelFile(file, text, &why)) {
        problem = "The level file \"" + file + "\" could not be read" + (why.empty() ? "" : ": " + why) + ".";
    } else {
        LevelParse parsed = parseLevel(text);
        if (!parsed.level) {
            problem = "The level file \"" + file + "\" could not be read" +
                      (parsed.problem.line > 0 ? " at line " + std::to_string(parsed.problem.line) : std::string()) +
                      ": " + parsed.problem.what + ".";
        } else {
            // From here the file and the level in use agree again: the plain ground goes, and
            // clearing unloadedLevel_ lets saves through.
            plainGround_ = false;
            plainGroundLevel_.reset();
            unloadedLevel_.clear();
            refusedText_.reset();
            // The parsed level holds its own strings, so the text can be moved away before the
            // level is applied.
            text_ = std::move(text);
            applyLevel(*parsed.level);
            built_ = true;
            return;
        }
    }
    // The level in use is no longer the file's: no edit may save over the file.
    unloadedLevel_ = problem;
    // A new failure makes the next unsaved change worth telling again, even if the text is the one
    // refused before.
    refusedText_.reset();
    // A world from an earlier load stays in use with its own text_, and saving stays blocked by
    // the reason just stored.
    if (built_) {
        say(problem + " The room keeps the world it stands in.");
        return;
    }
    say(problem + " The room stands on a plain ground instead.");
    plainGround_ = true;
    // The substitute is made once and used again if a further load fails. There may be no maker,
    // or it may give nothing, which is why later calls test the pointer. Its materials are loaded
    // before its level, as for this world.
    if (makePlainGround_ && !plainGroundLevel_) plainGroundLevel_ = makePlainGround_();
    if (plainGroundLevel_) {
        plainGroundLevel_->loadMaterials();
        plainGroundLevel_->loadLevel();
    }
}

// Loads the textures and stores the sizes, but does not build the sky, the landscape or the grass.
// Placed objects, in contrast, are created here. A picture that cannot be used is left out without
// stopping the rest.
void LevelWorld::applyLevel(const Level& level) {
    if (!level.skyTexture.empty())
        if (std::optional<std::string> sky = pathInLevels(level.skyTexture))
            skyTexture_ = engine_.loadTexture(*sky, "skytexture");

    const LandscapeKeys& land = level.landscape;
    // The color map goes through a work file with a fixed name and is loaded from there, so
    // reloadLandscapeColor can read the same place later. The texture is loaded only if the copy
    // was written.
    if (!land.colorMap.empty())
        if (std::optional<std::string> map = pathInLevels(land.colorMap))
            if (copyToWorkPicture(*map, kColorMapWorkFile))
                colorTexture_ = engine_.loadTexture(folder_ + std::string(kColorMapWorkFile), "landscapecolor1");
    if (!land.heightMap.empty())
        if (std::optional<std::string> map = pathInLevels(land.heightMap)) {
            // rebuildLandscape generates the ground from this work file, not from heightMapPath,
            // which keeps the place the picture came from.
            copyToWorkPicture(*map, kHeightMapWorkFile);
            heightMapPath = *map;
        }
    // Stored before the panel is told, so whatever the change of its boxes sets off meets the new
    // numbers.
    landscapeSize = land.size;
    landscapeScale = static_cast<float>(land.scale);
    landscapeHeight = static_cast<float>(land.height);
    if (panel_) {
        panel_->showLandscapeScale(std::to_string(land.scale));
        panel_->showLandscapeHeight(std::to_string(land.height));
    }

    applyGrassKeys(level.grass);
    for (const LevelProblem& leftOut : level.leftOut)
        say((leftOut.line > 0 ? "Line " + std::to_string(leftOut.line) + " of the level file \"" + levelFilePath() + "\": "
                              : "The level file \"" + levelFilePath() + "\": ") +
            leftOut.what + ".");

    // A new build lists afresh; indices go on from the last one handed out.
    list_.clear();
    // addLoadedObject gives false at the object limit and nowhere else; a model that cannot be
    // found does not stop the list.
    for (const PlacedObjectRecord& record : level.objects)
        if (!addLoadedObject(record)) break;
}

void LevelWorld::applyGrassKeys(const GrassKeys& grass) {
    if (!grass.on) return;
    grassOn_ = true;
    if (panel_) panel_->tickGrassBox();
    grassBladeFile = grass.bladeFile;
    grassPlaceImage = grass.placeImage;
    // Without a placement picture there is nothing to scatter by, so neither texture is loaded and
    // the count keeps its value.
    if (grass.placeImage.empty()) return;
    // The picture is brought to kGrassGrid pixels a side. From then on grassPlaceImage names this
    // work copy instead of the path in the level file.
    if (std::optional<std::string> picture = pathInLevels(grass.placeImage, true))
        copyToWorkPicture(*picture, kGrassPlaceWorkFile, kGrassGrid);
    grassPlaceImage = folder_ + std::string(kGrassPlaceWorkFile);
    // The parser sets a count whenever a placement picture is named, so the 0 serves a Level that
    // was filled in some other way.
    grassCount = grass.count.value_or(0);
    if (panel_) panel_->showGrassCount(grass.countText);
    if (std::optional<std::string> blade = pathInLevels(grassBladeFile, true))
        grassBladeTexture_ = engine_.loadTexture(*blade, "grass");
    grassPlaceTexture_ = engine_.loadTexture(grassPlaceImage, "grassplace");
}

// Reads a picture, prepares it and writes it under a work name in the Levels folder, as a square
// if side is above 0. False means nothing usable was written, and the reason has been told.
bool LevelWorld::copyToWorkPicture(const std::string& from, std::string_view workFile, int side) {
    PictureWorker worker;
    if (!worker.take(from)) {
        say(worker.error());
        return false;
    }
    worker.prepare();
    if (side > 0) worker.resize(side, side);
    if (!worker.save(folder_ + std::string(workFile))) {
        say(worker.error());
        return false;
    }
    // The load that follows takes the picture as written instead of decoding the file again.
    if (!worker.savedExactly().isNull()) engine_.pictureWritten(folder_ + std::string(workFile), worker.savedExactly());
    return true;
}

// ---- placed objects

bool LevelWorld::addLoadedObject(const PlacedObjectRecord& record) {
    // objects_ is not emptied by a new load, so objects from earlier loads count towards the limit
    // as well.
    if (placedObjectCount() >= kMostPlacedObjects) {
        say("The level holds more than " + std::to_string(kMostPlacedObjects) + " objects; \"" + record.name +
            "\" and those after it are not placed.");
        return false;
    }
    PlacedObject placed;
    placed.record = record;
    const std::string engineName = record.name + ".x";
    const std::optional<std::string> model = pathInLevels(engineName);
    // Exactly one of the two handles is set, and other methods tell actors from meshes by it:
    // renderPlacedObjects and placedObjectPosition deal with meshes alone.
    const ObjectId object = record.isActor ? engine_.createActor(engineName) : engine_.createMesh(engineName);
    (record.isActor ? placed.actor : placed.mesh) = object;
    // An object whose model is not found is still created, recorded and listed, so its line in the
    // level file keeps its entry in the editor.
    if (model) engine_.loadModel(object, *model);
    engine_.setPosition(object, record.position);
    engine_.setRotation(object, record.rotation);
    engine_.setScale(object, record.scale);
    engine_.setMaterial(object, levelMaterial_, three_d::kAllGroups);
    if (record.alpha) {
        engine_.setAlphaBlending(object, true, three_d::kAllGroups);
        engine_.setAlphaTest(object, true, kAlphaReference, three_d::kAllGroups);
    }
    if (record.isActor && record.hasAnimation) {
        // Without frames in the record the actor gets no range and is not set playing here.
        const three_d::AnimationRangeId range = engine_.addAnimationRange(
            object, static_cast<float>(record.frameStart), static_cast<float>(record.frameEnd), "anim1");
        engine_.setAnimationEnabled(object, true);
        engine_.playAnimationRange(object, range);
        engine_.setAnimationSpeed(object, record.speed);
    }
    objects_.push_back(std::move(placed));
    // Taken after the push, so the count is the new object's index: the first object has 1, and 0
    // stays free to mean none.
    const int index = placedObjectCount();
    list_.push_back(index);
    if (panel_) panel_->addObjectRow(engineName + " id=" + std::to_string(record.id));
    return true;
}

// Indices run from 1, so index 1 is objects_[0]. 0, negative numbers and those past the count give
// null, which callers must test.
PlacedObject* LevelWorld::placedObject(int index) {
    if (index < 1 || index > placedObjectCount()) return nullptr;
    return &objects_[static_cast<size_t>(index - 1)];
}

// Places a model at the origin and selects it. Gives the new index, or 0 if nothing was placed; in
// that case the lists and the selection are unchanged.
int LevelWorld::addPlacedMesh(const std::string& modelFile) {
    if (placedObjectCount() >= kMostPlacedObjects) {
        say("No more than " + std::to_string(kMostPlacedObjects) + " objects can be placed while the program runs.");
        return 0;
    }
    // Stricter than for names in the level file: a plain file name is required, so a model in a
    // subfolder is refused.
    if (!isSafeFileName(modelFile)) {
        say("\"" + modelFile + "\" is no model file of the Levels folder.");
        return 0;
    }
    const std::optional<std::string> model = pathInLevels(modelFile);
    if (!model) return 0;
    PlacedObject placed;
    placed.mesh = engine_.createMesh(modelFile);
    // A model that does not load (the engine says why) places nothing and writes nothing.
    if (!engine_.loadModel(placed.mesh, *model)) {
        engine_.destroy(placed.mesh);
        return 0;
    }
    engine_.setPosition(placed.mesh, {0, 0, 0});
    engine_.setRotation(placed.mesh, {0, 0, 0});
    engine_.setMaterial(placed.mesh, levelMaterial_, three_d::kAllGroups);
    placed.record.name = withoutLastTwo(modelFile);
    // Read back from the engine instead of assumed, so the record starts with the scale the mesh
    // has.
    placed.record.scale = engine_.scale(placed.mesh);
    objects_.push_back(std::move(placed));
    const int index = placedObjectCount();
    // Unlike a loaded object, this one adds no row to the panel, and text_ is not changed here.
    list_.push_back(index);
    selectedObject = index;
    return index;
}

// The ids follow the order of list_, which holds indices from 1, hence the step back by one.
std::vector<int32_t> LevelWorld::listedIds() const {
    std::vector<int32_t> ids;
    for (int index : list_) ids.push_back(objects_[static_cast<size_t>(index - 1)].record.id);
    return ids;
}

// Copies what the engine holds back into the record, as needed after an object was moved, turned
// or scaled there. The id, the flags and the animation values are not touched. An index without an
// object does nothing.
void LevelWorld::refreshRecord(int index) {
    PlacedObject* placed = placedObject(index);
    if (!placed) return;
    const ObjectId object = placed->engineObject();
    // The engine's name carries the ".x" added at creation, while the record's name goes without
    // it.
    placed->record.name = withoutLastTwo(engine_.objectName(object));
    placed->record.position = engine_.position(object);
    placed->record.rotation = engine_.rotation(object);
    placed->record.scale = engine_.scale(object);
}

// Gives no value on the plain ground, for an unknown index and for an actor, which has no mesh
// handle.
std::optional<Vec3> LevelWorld::placedObjectPosition(int index) {
    if (plainGround_) return std::nullopt;
    PlacedObject* placed = placedObject(index);
    if (!placed || !placed->mesh) return std::nullopt;
    return engine_.position(placed->mesh);
}

// ---- sky and landscape

void LevelWorld::loadLandscape() {
    // The substitute builds its own sky and landscape, and this world's stay unbuilt.
    if (plainGround_) {
        if (plainGroundLevel_) plainGroundLevel_->loadLandscape();
        return;
    }
    if (!sun_) {
        // The level names no lights: a soft ambient and one sun high in the south-west.
        engine_.setAmbientLight({0.45f, 0.45f, 0.45f, 1});
        sun_ = engine_.createPointLight({-800, 2500, -2500}, {1, 0.97f, 0.92f, 1}, 100000, "RoomSun");
    }
    // The sky of an earlier build goes first, so building again replaces it instead of adding a
    // second.
    engine_.destroy(sky_);
    sky_ = engine_.createMesh(std::string(kSkyMeshName));
    if (std::optional<std::string> model = pathInLevels(kSkyModelFile)) engine_.loadModel(sky_, *model);
    engine_.setPosition(sky_, {0, 200, 0});
    engine_.setRotation(sky_, {0, -130, 0});
    engine_.setScale(sky_, {150, 150, 150});
    engine_.setMaterial(sky_, skyMaterial_, three_d::kAllGroups);
    engine_.setTexture(sky_, skyTexture_, three_d::kAllGroups);
    rebuildLandscape(LandscapeBuild::First);
}

bool LevelWorld::landscapeDrawable() {
    // On the plain ground the level's landscape is not drawn at all.
    if (plainGround_) return true;
    // Size, scale and height are judged in turn, and the first refusal stops the checks. `value`
    // is rewritten beside `range`, so the message names the number that was refused. The scale is
    // judged after the size because its limit depends on it.
    std::optional<std::string> range = landscapeSizeRefusal(landscapeSize);
    std::string value = "size " + std::to_string(landscapeSize) + " (\"#landscapesize=\")";
    if (!range) {
        range = landscapeScaleRefusal(landscapeScale, landscapeSize);
        value = "scale " + singleText(landscapeScale) + " (\"#landscapescale=\")";
    }
    if (!range) {
        range = landscapeHeightRefusal(landscapeHeight);
        value = "height " + singleText(landscapeHeight) + " (\"#landscapeheight=\")";
    }
    if (!range) return true;
    say("The landscape " + value + " cannot be drawn: the 3D view draws " + *range +
        ". The landscape and the level file stay as they are.");
    return false;
}

bool LevelWorld::rebuildLandscape(LandscapeBuild build) {
    // Must come before the destroy: refused numbers then leave the standing landscape in place.
    if (!landscapeDrawable()) return false;
    engine_.destroy(landscape_);
    landscape_ = engine_.createLandscape(std::string(kLandscapeName));
    engine_.generateLandscape(landscape_, folder_ + std::string(kHeightMapWorkFile), landscapeSize);
    engine_.setTexture(landscape_, colorTexture_, three_d::kAllGroups);
    // The layout gives scale and corner together from the same numbers, so apply both; the kind of
    // build is handed on because it bears on the result.
    const LandscapeLayout layout = landscapeLayout(build, landscapeScale, landscapeHeight, landscapeSize);
    engine_.setScale(landscape_, layout.scale);
    engine_.setPosition(landscape_, layout.corner);
    return true;
}

void LevelWorld::setSkyPicture(const std::string& path) {
    // The old texture goes before the load because both use the name "skytexture", which later
    // lookups go by. The level text is not changed here.
    engine_.deleteTexture(engine_.textureByName("skytexture"));
    skyTexture_ = engine_.loadTexture(path, "skytexture");
    engine_.setTexture(sky_, skyTexture_, three_d::kAllGroups);
}

// Reads the work file, so a new picture has to be copied there first. The standing landscape is
// given the new texture without being generated again.
void LevelWorld::reloadLandscapeColor() {
    engine_.deleteTexture(engine_.textureByName("landscapecolor1"));
    colorTexture_ = engine_.loadTexture(folder_ + std::string(kColorMapWorkFile), "landscapecolor1");
    engine_.setTexture(landscape_, colorTexture_, three_d::kAllGroups);
}

// Without a landscape, or on a plain ground without a level of its own, the height is 0.
float LevelWorld::groundHeight(float x, float z) {
    if (plainGround_) return plainGroundLevel_ ? plainGroundLevel_->groundHeight(x, z) : 0;
    return landscape_ ? engine_.landscapeHeight(landscape_, x, z) : 0;
}

// ---- grass

bool LevelWorld::grassCountDrawable() {
    // Callers ask this before they release or replace anything, so a refused count leaves the
    // standing grass alone.
    const std::optional<std::string> range = grassCountRefusal(grassCount);
    if (!range) return true;
    say("The grass amount " + std::to_string(grassCount) + " (\"#grasscount=\") cannot be drawn: the 3D view draws " +
        *range + ". The grass and the level file stay as they are.");
    return false;
}

void LevelWorld::placeGrass() {
    // Needs the landscape built and the grass textures loaded. It does not release earlier grass,
    // so call releaseGrass first when some may be standing.
    if (plainGround_ || !grassCountDrawable()) return;
    const int slotCount = grassCount;
    // The extent of the landscape bounds the scattering.
    const three_d::Box box = engine_.boundingBox(landscape_);

    grassMesh_ = engine_.createMesh(std::string(kGrassMeshName));
    if (std::optional<std::string> model = pathInLevels(kGrassModelFile)) engine_.loadModel(grassMesh_, *model);
    engine_.setTexture(grassMesh_, grassBladeTexture_, three_d::kAllGroups);
    engine_.setMaterial(grassMesh_, skyMaterial_, three_d::kAllGroups);
    engine_.setAlphaBlending(grassMesh_, true, three_d::kAllGroups);
    engine_.setAlphaTest(grassMesh_, true, kAlphaReference, three_d::kAllGroups, false);
    engine_.setScale(grassMesh_, {2, 2, 2});
    // A count under 1 holds no blade: no copies to make or draw.
    if (slotCount < 1) return;

    grassMiniMesh_ = engine_.createMiniMesh(slotCount, std::string(kGrassMiniMeshName));
    engine_.setMiniMeshModel(grassMiniMesh_, grassMesh_);
    // A copy of the texture id goes into the callback, which reads one pixel of the placement
    // picture for a column and row of the grid.
    const TextureId placement = grassPlaceTexture_;
    const std::vector<GrassBlade> blades = scatterGrass(
        slotCount, {box.minimum.x, box.minimum.z, box.maximum.x},
        [this, placement](int column, int row) { return placementLevel(engine_.texturePixel(placement, column, row)); },
        uniform_);
    // One slot is filled for each blade returned; slots beyond the last blade are not enabled
    // here.
    for (size_t slot = 0; slot < blades.size(); ++slot) {
        const GrassBlade& blade = blades[slot];
        const int at = static_cast<int>(slot);
        engine_.enableMiniMeshSlot(grassMiniMesh_, at, true);
        // The height is asked for at the blade's own place, so blades follow the slopes. The
        // height scale below stretches the blade upwards and leaves its width alone.
        engine_.setMiniMeshPosition(grassMiniMesh_, at, {blade.x, groundHeight(blade.x, blade.z), blade.z});
        engine_.setMiniMeshScale(grassMiniMesh_, at, {1, blade.heightScale, 1});
        engine_.setMiniMeshRotation(grassMiniMesh_, at, {0, blade.turn, 0});
    }
}

// The handles are set to 0 so that renderGrass draws nothing and a second call finds nothing to
// destroy. The textures stay loaded for the placeGrass that follows.
void LevelWorld::releaseGrass() {
    if (grassMesh_) engine_.destroy(grassMesh_);
    grassMesh_ = 0;
    if (grassMiniMesh_) engine_.destroy(grassMiniMesh_);
    grassMiniMesh_ = 0;
}

bool LevelWorld::rewriteGrassKey(std::string_view key, const std::string& value) {
    // On a failed rewrite text_ is unchanged and nothing is saved, though the callers have by then
    // changed the grass on screen.
    if (!rewriteKeyLine(text_, kGrassSection, key, value)) {
        say("The level has no \"" + std::string(key) + "\" line under \"//Grass\" to change, so the level file keeps its grass.");
        return false;
    }
    // The collapse runs over the whole text, so blank lines outside the grass section go too.
    text_ = collapseBlankLines(text_);
    return saveLevelText();
}

bool LevelWorld::updateGrassBladeTexture(const std::string& path) {
    // The new blade loads before the old goes: one that does not read (the engine says which)
    // leaves the grass and the level file as they were.
    const three_d::TextureId old = engine_.textureByName("grass");
    // The old id was fetched before this load, because afterwards two textures bear the name
    // "grass" and a lookup by name could not tell them apart.
    const three_d::TextureId loaded = engine_.loadTexture(path, "grass");
    if (loaded == 0) return false;
    engine_.deleteTexture(old);
    grassBladeTexture_ = loaded;
    // The standing grass takes the new blade at its next frame.
    engine_.setTexture(grassMesh_, grassBladeTexture_, three_d::kAllGroups);
    // The whole path is written, but a later load uses its last component alone, so the picture
    // must also lie in the Levels folder to be found again.
    return rewriteGrassKey("#grasstexture=", path);
}

bool LevelWorld::updateGrassPlaceTexture(const std::string& path) {
    if (!grassCountDrawable()) return false;
    grassPlaceImage = path;
    if (!copyToWorkPicture(path, kGrassPlaceWorkFile, kGrassGrid)) return false;
    // The new placement texture has to be in place before placeGrass, which reads its pixels to
    // scatter the blades.
    engine_.deleteTexture(engine_.textureByName("grassplace"));
    grassPlaceTexture_ = engine_.loadTexture(folder_ + std::string(kGrassPlaceWorkFile), "grassplace");
    releaseGrass();
    placeGrass();
    return rewriteGrassKey("#grassplacetexture=", path);
}

bool LevelWorld::updateGrassCount() {
    // The caller sets grassCount beforehand. The check precedes the release, so a refused count
    // keeps both the grass and the saved line.
    if (!grassCountDrawable()) return false;
    releaseGrass();
    placeGrass();
    return rewriteGrassKey("#grasscount=", std::to_string(grassCount));
}

bool LevelWorld::switchGrassOnWith(const std::string& placementPicture) {
    // A level that already names a blade texture is left as it is, without a message; the update
    // methods change its keys.
    if (text_.find("#grasstexture=") != std::string::npos) return false;
    // A picture that does not read switches nothing on and changes nothing.
    PictureWorker worker;
    if (!worker.take(placementPicture)) {
        say(worker.error());
        return false;
    }
    // Set once the picture has been read, so an unreadable one leaves the earlier values standing.
    grassPlaceImage = placementPicture;
    grassBladeFile = std::string(kDefaultGrassBlade);
    grassCount = kDefaultGrassCount;
    worker.resize(kGrassGrid, kGrassGrid);
    if (!worker.save(folder_ + std::string(kGrassPlaceWorkFile))) {
        say(worker.error());
        return false;
    }
    // The default blade lies in the Levels folder, where the next build looks for it too.
    if (std::optional<std::string> blade = pathInLevels(kDefaultGrassBlade))
        grassBladeTexture_ = engine_.loadTexture(*blade, "grass");
    grassPlaceTexture_ = engine_.loadTexture(folder_ + std::string(kGrassPlaceWorkFile), "grassplace");
    placeGrass();
    const std::string section = std::string(kGrassSection) + std::string(kCrLf);
    const std::string block = section + "#grasstexture=" + grassBladeFile + "\r\n#grassplacetexture=" +
                              grassPlaceImage + "\r\n#grasscount=" + std::to_string(grassCount) + "\r\n";
    // The block begins with the section line itself, so the search goes on behind the inserted
    // block; starting again at `at` would find the same line without end. "//Grass\r\n//Meshes"
    // becomes the section line, the three key lines and then "//Meshes". A text without the
    // section line gets no keys.
    for (size_t at = text_.find(section); at != std::string::npos; at = text_.find(section, at + block.size()))
        text_.replace(at, section.size(), block);
    if (panel_) panel_->showGrassCount(std::to_string(kDefaultGrassCount));
    return saveLevelText();
}

// ---- the room's frame and the editor

void LevelWorld::populateEditor() {
    if (panel_) panel_->populate();
}

void LevelWorld::editorFrameStep(bool editModeOn) {
    if (panel_) panel_->frameStep(editModeOn);
}

void LevelWorld::renderSky() {
    // On the plain ground the substitute draws its own sky; without a substitute nothing is drawn.
    if (plainGround_) {
        if (plainGroundLevel_) plainGroundLevel_->renderSky();
        return;
    }
    engine_.render(sky_);
}

void LevelWorld::renderLandscape() {
    if (plainGround_) {
        if (plainGroundLevel_) plainGroundLevel_->renderLandscape();
        return;
    }
    engine_.render(landscape_);
}

void LevelWorld::renderGrass() {
    // Both conditions are needed: the switch can be on while there are no copies, as with a count
    // under 1.
    if (grassOn_ && grassMiniMesh_) engine_.render(grassMiniMesh_);
}

void LevelWorld::renderPlacedObjects() {
    // Actors are passed over here, since they have no mesh handle. Drawing goes by list_, so an
    // object that is not listed is not drawn even though objects_ still holds it.
    for (int index : list_)
        if (const PlacedObject* placed = placedObject(index); placed && placed->mesh) engine_.render(placed->mesh);
}

}  // namespace zv::world
