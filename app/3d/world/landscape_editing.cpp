/*
 * Applies the editor's landscape, sky and grass choices to the shared LevelWorld. Box handlers
 * only store text; the Set buttons parse it, put the numbers into the world, ask the world whether
 * it can draw them and restore the old numbers if not. Picture buttons go through a dialog and a
 * check against the Levels folder before anything is applied. Where a key line of the level text
 * is rewritten here, the view is changed first and the file saved afterwards.
 */
#include "3d/world/landscape_editing.h"

#include <filesystem>

#include "3d/world/grass_scatter.h"
#include "3d/world/landscape_layout.h"
#include "3d/world/level_text.h"
#include "controls/number_box.h"
#include "platform/imaging.h"
#include "platform/messagebox.h"
#include "platform/picked_file.h"
#include "zv/cp1252.h"
#include "zv/text.h"

namespace zv::world {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLandscapeSection = "//Landscape";
constexpr const char* kSkySection = "//SkyTexture";

// Only A to Z change; the bytes of UTF-8 letters beyond ASCII pass through intact, so those
// letters must match in case.
std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The file name as the level file keeps it: the last component, in the level's 8-bit text.
std::string levelName(const std::string& path) { return utf8ToCp1252(lastPathComponent(path)); }

}  // namespace

bool isPictureSide(int pixels) {
    // The side doubles from 4, so 0, negative numbers, 2 and 96 are never met and give false.
    for (int side = 4; side <= 65536; side *= 2)
        if (pixels == side) return true;
    return false;
}

std::optional<std::string> levelsFileOf(const std::string& levelsFolder, const std::string& chosenPath) {
    const std::string wanted = lowerAscii(fs::path(chosenPath).filename().string());
    if (wanted.empty()) return std::nullopt;
    std::error_code error;
    // The error_code form makes a folder that cannot be opened look empty, so the answer is
    // nothing instead of an exception.
    for (const auto& entry : fs::directory_iterator(levelsFolder, error)) {
        std::error_code kind;
        if (!entry.is_regular_file(kind) || lowerAscii(entry.path().filename().string()) != wanted) continue;
        // Only the Levels folder's own file: a picture of the same name elsewhere would show now
        // and be replaced by the Levels folder's one at the next load.
        std::error_code same;
        // This compares the files themselves, not the spelling of their paths, and is false when
        // the comparison fails. The path returned carries the name as the folder spells it.
        if (fs::equivalent(entry.path(), fs::path(chosenPath), same)) return entry.path().string();
    }
    return std::nullopt;
}

std::optional<std::string> pictureRefusal(const std::string& levelsFolder, const std::string& chosenPath,
                                          const PictureSizeReader& pictureSize) {
    if (!levelsFileOf(levelsFolder, chosenPath)) return std::string(kNotInLevelsMessage);
    if (chosenPath.find(".jpg") == std::string::npos && chosenPath.find(".bmp") == std::string::npos &&
        chosenPath.find(".dds") == std::string::npos)
        return std::string(kNotAPictureTypeMessage);
    int width = 0, height = 0;
    std::string why;
    // A missing reader is treated like an unreadable picture; the colon and reason are left out
    // when why is empty.
    if (!pictureSize || !pictureSize(chosenPath, width, height, why))
        return "The picture " + utf8ToCp1252(chosenPath) + " cannot be read" + (why.empty() ? std::string() : ": " + why) +
               ". The level stays as it was.";
    if (!isPictureSide(width) || !isPictureSide(height)) return std::string(kNotPowerOfTwoMessage);
    return std::nullopt;
}

PictureSizeReader programPictureSize() {
    return [](const std::string& path, int& width, int& height, std::string& why) {
        PictureWorker worker;
        if (!worker.take(path)) {
            why = pickedFileProblem(path, PickedFileKind::Picture);
            return false;
        }
        width = worker.width();
        height = worker.height();
        return true;
    };
}

// The three boxes take the whole numbers the 3D view draws, so a refusal names the range actually
// taken; the scale's goes with the chunks a side of the landscape it is set for.
namespace {
NumberBox scaleBox(int32_t chunks) { return {"landscape scale", true, 1, static_cast<double>(mostLandscapeScale(chunks))}; }
const NumberBox kHeightBox{"height texture value", true, -kMostLandscapeHeight, kMostLandscapeHeight};
const NumberBox kGrassAmountBox{"grass amount", true, 0, kMostGrassCount};
}  // namespace

// ---- "Landscape"

// Typing only keeps the text: the value counts when a button reads it.
void LandscapeEditing::scaleBoxChanged(std::string_view text) { scaleText_ = std::string(text); }
void LandscapeEditing::heightBoxChanged(std::string_view text) { heightText_ = std::string(text); }

bool LandscapeEditing::takeLandscapeBoxes() {
    const std::optional<double> scale = takeNumberBox(scaleText_, scaleBox(p_.world.landscapeSize));
    if (!scale) return false;
    const std::optional<double> height = takeNumberBox(heightText_, kHeightBox);
    if (!height) return false;
    // Stored only once both boxes have parsed, so a bad height cannot leave a new scale behind.
    p_.world.landscapeScale = static_cast<float>(*scale);
    p_.world.landscapeHeight = static_cast<float>(*height);
    return true;
}

// False means the file was not written, either for want of the key line or as saveLevelText
// reports; the callers here carry on regardless, as the change is already on screen.
bool LandscapeEditing::rewriteAndSave(std::string_view section, std::string_view key, const std::string& value) {
    std::string& text = p_.world.levelText();
    if (!rewriteKeyLine(text, section, key, value)) {
        showMessage("The level file has no line " + std::string(key) + " under " + std::string(section) +
                    ": the change is shown but not saved.");
        return false;
    }
    text = collapseBlankLines(text);
    return p_.world.saveLevelText();
}

bool LandscapeEditing::rebuildFromLevelHeightMap() {
    // The old values are kept because landscapeDrawable judges the numbers already in the world:
    // they have to go in before the test and come out again if it fails.
    const float scale = p_.world.landscapeScale, height = p_.world.landscapeHeight;
    if (!takeLandscapeBoxes()) return false;
    if (!p_.world.landscapeDrawable()) {
        p_.world.landscapeScale = scale;
        p_.world.landscapeHeight = height;
        return false;
    }
    // The level's own height map: a map loaded since then lasts only until this rebuild.
    if (!p_.world.heightMapPath.empty()) p_.world.copyToWorkPicture(p_.world.heightMapPath, kHeightMapWorkFile);
    // Laid out as the room's build lays it, so the saved level loads back to the same ground.
    return p_.world.rebuildLandscape(LandscapeBuild::First);
}

void LandscapeEditing::setScaleAndHeight() {
    if (!rebuildFromLevelHeightMap()) return;
    std::string& text = p_.world.levelText();
    // Both rewrites run before their results are tested, and one save then covers scale and height
    // together.
    const bool scaleDone = rewriteKeyLine(text, kLandscapeSection, "#landscapescale=", singleText(p_.world.landscapeScale));
    const bool heightDone = rewriteKeyLine(text, kLandscapeSection, "#landscapeheight=", singleText(p_.world.landscapeHeight));
    if (!scaleDone || !heightDone) {
        showMessage("The level file has no line #landscapescale= or #landscapeheight= under //Landscape: the change is "
                    "shown but not saved.");
        return;
    }
    text = collapseBlankLines(text);
    p_.world.saveLevelText();
}

void LandscapeEditing::setSize(int32_t chunks) {
    const int32_t standing = p_.world.landscapeSize;
    // The size goes in first because the scale box's upper limit is worked out from it; a failed
    // rebuild puts the old size back.
    p_.world.landscapeSize = chunks;
    if (!rebuildFromLevelHeightMap()) {
        p_.world.landscapeSize = standing;
        return;
    }
    rewriteAndSave(kLandscapeSection, "#landscapesize=", std::to_string(chunks));
    // The ground has changed even if the save failed, so the avatars are reseated either way.
    if (p_.standAvatarsOnLand) p_.standAvatarsOnLand();
}

std::optional<std::string> LandscapeEditing::choosePicture(const char* filter) {
    const std::optional<std::string> chosen = p_.view.chooseFile(filter);
    if (!chosen || chosen->empty()) return std::nullopt;
    if (std::optional<std::string> refusal = pictureRefusal(p_.world.levelsFolder(), *chosen, p_.pictureSize)) {
        showMessage(*refusal);
        return std::nullopt;
    }
    // The folder's own entry is handed on, not the chosen string, so a name saved later is spelled
    // as on disk.
    return levelsFileOf(p_.world.levelsFolder(), *chosen);
}

void LandscapeEditing::loadHeightMap() {
    if (std::optional<std::string> path = choosePicture(kHeightMapFilter)) applyHeightMap(*path);
}

void LandscapeEditing::loadColorMap() {
    if (std::optional<std::string> path = choosePicture(kColorMapFilter)) applyColorMap(*path);
}

void LandscapeEditing::loadSkyTexture() {
    if (std::optional<std::string> path = choosePicture(kSkyFilter)) applySkyTexture(*path);
}

void LandscapeEditing::applyHeightMap(const std::string& path) {
    // The level file keeps its own height map: this one lasts until the next rebuild from it.
    const float scale = p_.world.landscapeScale, height = p_.world.landscapeHeight;
    if (!takeLandscapeBoxes()) return;
    // The drawing check comes first so that undrawable numbers leave the height map work file
    // untouched. Either failure restores the scale and height that the boxes replaced.
    if (!p_.world.landscapeDrawable() || !p_.world.copyToWorkPicture(path, kHeightMapWorkFile)) {
        p_.world.landscapeScale = scale;
        p_.world.landscapeHeight = height;
        return;
    }
    p_.world.rebuildLandscape(LandscapeBuild::First);
}

void LandscapeEditing::applyColorMap(const std::string& path) {
    // A failed copy stops here, before the level text could name a picture that is not shown.
    if (!p_.world.copyToWorkPicture(path, kColorMapWorkFile)) return;
    p_.world.reloadLandscapeColor();
    rewriteAndSave(kLandscapeSection, "#colormap=", levelName(path));
}

void LandscapeEditing::applySkyTexture(const std::string& path) {
    p_.world.setSkyPicture(path);
    rewriteAndSave(kSkySection, "#skytexture=", levelName(path));
}

// ---- "Grass"

void LandscapeEditing::grassBoxChanged(bool ticked) {
    // The loader ticks the box itself while the room is built.
    if (p_.room.loading) return;
    // The switch is set before a placement picture is known and taken back below if the chosen one
    // cannot be used.
    p_.world.setGrassOn(ticked);
    const bool startupDone = !p_.startupDone || p_.startupDone();
    // A placement texture of 0 means none is set yet; the dialog opens in that case alone, on a
    // tick made after the startup is done. An unset startupDone counts as done.
    if (!startupDone || !ticked || p_.world.grassPlaceTexture() != 0) return;
    showMessage(kChooseGrassPictureMessage);
    const std::optional<std::string> chosen = p_.view.chooseFile(kGrassSwitchOnFilter);
    if (!chosen || chosen->empty()) return;
    if (p_.world.levelText().find("#grasstexture=") != std::string::npos) return;
    const std::optional<std::string> inLevels = levelsFileOf(p_.world.levelsFolder(), *chosen);
    if (!inLevels) {
        showMessage(kNotInLevelsMessage);
        return;
    }
    if (p_.world.switchGrassOnWith(*inLevels)) {
        p_.view.setGrassCountText(std::to_string(kDefaultGrassCount));
        return;
    }
    // A picture that cannot be used switches no grass on: the box is as it was.
    p_.world.setGrassOn(false);
    // Should the view report this untick as a change, grassBoxChanged(false) switches grass off
    // again and returns before any dialog.
    p_.view.setGrassBoxTicked(false);
}

void LandscapeEditing::loadGrassBlade() {
    const std::optional<std::string> chosen = p_.view.chooseFile(kGrassBladeFilter);
    if (!chosen || chosen->empty()) return;
    // The blade has to be in the Levels folder, but its type and size are not checked here as the
    // placement picture's are.
    const std::optional<std::string> inLevels = levelsFileOf(p_.world.levelsFolder(), *chosen);
    if (!inLevels) {
        showMessage(kBladeNotInLevelsMessage);
        return;
    }
    p_.world.updateGrassBladeTexture(*inLevels);
}

void LandscapeEditing::loadGrassPlacement() {
    if (std::optional<std::string> path = choosePicture(kGrassPlacementFilter)) p_.world.updateGrassPlaceTexture(*path);
}

void LandscapeEditing::grassCountBoxChanged(std::string_view text) { grassCountText_ = std::string(text); }

void LandscapeEditing::setGrassCount() {
    const std::optional<double> count = takeNumberBox(grassCountText_, kGrassAmountBox);
    if (!count) return;
    const int32_t standing = p_.world.grassCount;
    // The cast is exact, since the box takes whole numbers from 0 to 100000. The count is stored
    // before the test because grassCountDrawable takes no argument and judges the world as it
    // stands; with 5000 standing and 20000 refused, 5000 returns.
    p_.world.grassCount = static_cast<int32_t>(*count);
    if (!p_.world.grassCountDrawable()) {
        p_.world.grassCount = standing;
        return;
    }
    p_.world.updateGrassCount();
}

}  // namespace zv::world
