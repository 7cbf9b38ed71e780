/*
 * Reads a scene's text and fills the full screen's background, its six overlay sets and the text
 * positions from it. Each set's pictures become two textures a frame, one plain and one with the
 * alpha mask applied. Sets are read in table order, and the extension and position texts of one
 * carry on to the next, so that order affects the result. Failures are added to the problems list
 * and loading goes on, with older values kept where a new one cannot be read.
 */
#include "3d/fullscreen/full_scene.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "3d/engine/pictures.h"
#include "scenes/image_list.h"
#include "scenes/scene_file.h"
#include "zv/text.h"

namespace zv::fullscreen {

namespace {

using three_d::Engine3D;
using three_d::TextureId;

// One row per overlay set: the scene file's keys for its first picture and position, the names its
// textures are created under, and how many frames its tables hold.
struct SetKeys {
    OverlaySet set;
    const char* mainKey;
    const char* xKey;
    const char* yKey;
    const char* loadingName;
    const char* prefix;
    int tableSize;
};

// In the order a load reads them.
constexpr SetKeys kSets[] = {
    {OverlaySet::CharacterMouth, "ZM=", "ZMx=", "ZMy=", "2", "ZuvaMouthFull", 7},
    {OverlaySet::CharacterBlink, "ZB=", "ZBx=", "ZBy=", "blink2", "ZuvablinkFull", 4},
    {OverlaySet::UserMouth, "UM=", "UMx=", "UMy=", "usermouth", "UserMouthFull", 7},
    {OverlaySet::UserBlink, "UB=", "UBx=", "UBy=", "blink2", "UserblinkFull", 4},
    {OverlaySet::Misc, "MP=", "MPx=", "MPy=", "misc", "MiscFull", kMaxAnimationFrames},
    {OverlaySet::Trigger, "TP=", "TPx=", "TPy=", "Trigger", "TriggerFull", kMaxAnimationFrames},
};

// What one load carries from set to set: the extension and the position texts of the sets read
// before, as the scene file's own sets lean on them.
struct LoadCarry {
    // Empty until a set names .jpg or .bmp; a set naming neither uses what an earlier one left
    // here.
    std::string extension;
    std::optional<std::string> xText;
    std::optional<std::string> yText;
};

// The frame with the alpha mask's brightness as its opacity, and the scene's mask colour clear.
QImage combinedFrame(const QImage& frame, const QImage& alphaMask) {
    // ARGB32 lets the loop write each pixel as one QRgb value; a written 0 is fully transparent.
    QImage combined = three_d::combineColorAndAlpha(frame, alphaMask).convertToFormat(QImage::Format_ARGB32);
    // The mask colour is looked for in the frame's own colours, with the alpha byte left out of
    // the comparison. The loop uses one row and column for both images, so they must be equal in
    // size.
    const QImage colours = frame.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < combined.height(); ++row) {
        auto* out = reinterpret_cast<QRgb*>(combined.scanLine(row));
        const auto* in = reinterpret_cast<const QRgb*>(colours.constScanLine(row));
        for (int column = 0; column < combined.width(); ++column)
            if ((in[column] & 0xFFFFFF) == (kMaskColour & 0xFFFFFF)) out[column] = 0;
    }
    return combined;
}

// A position text as a whole number (halves to even); no text at all is 0.
std::optional<int> positionOf(const std::optional<std::string>& text) {
    if (!text) return 0;
    const std::optional<double> number = sceneNumber(*text);
    // The limit keeps the cast below within int; a text that is no number gives none, unlike a
    // missing text, which gives 0.
    if (!number || std::abs(*number) > 2147483647.0) return std::nullopt;
    return static_cast<int>(std::nearbyint(*number));
}

void emptyTables(Engine3D& engine, FrameSet& set, int tableSize) {
    // On a first load this fills the tables with 0, meaning no texture; on later loads the old ids
    // are still there for the loop to delete.
    set.frames.resize(static_cast<std::size_t>(tableSize), 0);
    set.combined.resize(static_cast<std::size_t>(tableSize), 0);
    for (int i = 0; i < tableSize; ++i) {
        // Each entry is cleared as its texture goes, so a later load never deletes it twice.
        if (TextureId& id = set.combined[static_cast<std::size_t>(i)]; id != 0) engine.deleteTexture(std::exchange(id, 0));
        if (TextureId& id = set.frames[static_cast<std::size_t>(i)]; id != 0) engine.deleteTexture(std::exchange(id, 0));
    }
}

// Mouth and blink sets have fixed counts. A missing or unreadable MF= leaves the scene's earlier
// misc count in force, while a missing or unreadable TF= gives 0, from which loadSet still loads
// frame 01.
int frameCountOf(const SetKeys& keys, std::string_view sceneText, FullScene& scene, std::vector<std::string>& problems) {
    switch (keys.set) {
        case OverlaySet::CharacterMouth:
        case OverlaySet::UserMouth: return 7;
        case OverlaySet::CharacterBlink:
        case OverlaySet::UserBlink: return 4;
        case OverlaySet::Misc:
            if (std::optional<std::string> value = sceneValue(sceneText, "MF=")) {
                if (std::optional<int16_t> count = sceneWhole16(*value)) scene.miscFrameCount = *count;
                else problems.push_back("MF=" + *value + " is no number");
            }
            return scene.miscFrameCount;
        case OverlaySet::Trigger: {
            std::optional<std::string> value = sceneValue(sceneText, "TF=");
            if (!value) return 0;
            if (std::optional<int16_t> count = sceneWhole16(*value)) return *count;
            problems.push_back("TF=" + *value + " is no number");
            return 0;
        }
    }
    return 0;
}

void loadSet(SceneLoadContext& context, const SetKeys& keys, std::string_view sceneText, FullScene& scene,
             LoadCarry& carry, std::vector<std::string>& problems) {
    FrameSet& set = scene.set(keys.set);
    // Off until the scene proves to name the set, so a set from the scene before does not stay on
    // show.
    set.on = false;
    const std::optional<std::string> value = sceneValue(sceneText, keys.mainKey);
    if (!value) return;
    // The last "01" counts: "Cat01_01.jpg" gives the base name "Cat01_". All from the number on is
    // cut, which is why the extension is carried separately.
    const std::size_t numberAt = value->rfind("01");
    if (numberAt == std::string::npos) {
        // Without frame 01's number there is no base name: the set stays off and keeps its textures.
        problems.push_back(std::string(keys.mainKey) + *value + " names no frame 01");
        return;
    }
    const std::string baseName = value->substr(0, numberAt);
    if (contains(*value, ".jpg")) carry.extension = ".jpg";
    if (contains(*value, ".bmp")) carry.extension = ".bmp";
    // A missing key keeps the text of an earlier set: with ZMx=120 and no ZBx=, the character's
    // blink also goes to 120. Sets without their main key returned above and pass nothing on.
    if (std::optional<std::string> x = sceneValue(sceneText, keys.xKey)) carry.xText = x;
    if (std::optional<std::string> y = sceneValue(sceneText, keys.yKey)) carry.yText = y;
    int count = frameCountOf(keys, sceneText, scene, problems);
    // The cap keeps the frame index within tables of tableSize entries.
    if (count > keys.tableSize) {
        problems.push_back(std::string(keys.mainKey) + *value + ": " + std::to_string(count) + " frames, at most " +
                           std::to_string(keys.tableSize) + " are shown");
        count = keys.tableSize;
    }
    set.on = true;
    Engine3D& engine = context.engine;
    // Old textures go only now, once the scene is known to name a usable set, and before the new
    // ids are stored over theirs.
    emptyTables(engine, set, keys.tableSize);
    // Misc and trigger sets always have frame 01, whatever their count.
    const int last = std::max(count, 1);
    for (int n = 1; n <= last; ++n) {
        const std::string name = frameFileName(baseName, n, carry.extension);
        const std::string path = context.picturePath(name);
        const std::optional<QImage> picture = path.empty() ? std::nullopt : three_d::readPicture(path);
        if (!picture) {
            problems.push_back("Images\\" + name + " could not be loaded");
            // The entry stays 0 after emptyTables, so this frame draws nothing while the others
            // still load.
            continue;
        }
        const auto index = static_cast<std::size_t>(n - 1);
        // The overlays draw the combined texture; the plain one of frame 01 gives the set its size
        // below.
        set.frames[index] = engine.createTexture(*picture, keys.loadingName);
        set.combined[index] = engine.createTexture(combinedFrame(*picture, context.alphaMask), keys.prefix + std::to_string(n - 1));
    }
    // Without frame 01 the set keeps the width and height it had.
    if (set.frames[0] != 0) {
        const three_d::PixelSize size = engine.textureSize(set.frames[0]);
        set.width = static_cast<int>(size.width);
        set.height = static_cast<int>(size.height);
    }
    const std::optional<int> x = positionOf(carry.xText);
    const std::optional<int> y = positionOf(carry.yText);
    // An unreadable position is reported and the set stays where it was; x and y are judged apart,
    // so one can change without the other.
    if (x) set.x = *x;
    else problems.push_back(std::string(keys.xKey) + carry.xText.value_or("") + " is no number");
    if (y) set.y = *y;
    else problems.push_back(std::string(keys.yKey) + carry.yText.value_or("") + " is no number");
}

void loadBackground(SceneLoadContext& context, std::string_view sceneText, FullScene& scene,
                    std::vector<std::string>& problems) {
    std::optional<std::string> value = sceneValue(sceneText, "BG=");
    if (!value) return;
    // The background is always a JPEG file, named with or without its ".jpg".
    replaceExact(*value, ".jpg", "");
    const std::string name = *value + ".jpg";
    const std::string path = context.picturePath(name);
    const TextureId loaded = path.empty() ? 0 : context.engine.loadTexture(path, "FullBG");
    if (loaded == 0) {
        // The old background stays on show rather than none at all.
        problems.push_back("Images\\" + name + " could not be loaded");
        return;
    }
    // The old texture is deleted only after the new one has loaded, and its id is replaced at
    // once, so the scene does not hold a deleted id.
    if (scene.background != 0) context.engine.deleteTexture(scene.background);
    scene.background = loaded;
    scene.backgroundPath = name;
    const three_d::PixelSize size = context.engine.textureSize(loaded);
    // fitBackground works from these two sizes, so they must change together with the texture.
    scene.backgroundWidth = static_cast<int>(size.width);
    scene.backgroundHeight = static_cast<int>(size.height);
}

}  // namespace

// Numbers have at least two digits: frame 7 of "Mouth" with ".bmp" is "Mouth07.bmp", and frame 12
// is "Mouth12.bmp".
std::string frameFileName(std::string_view baseName, int frame, std::string_view extension) {
    std::string number = std::to_string(frame);
    if (frame < 10) number = "0" + number;
    return std::string(baseName) + number + std::string(extension);
}

void loadFullScene(SceneLoadContext& context, std::string_view sceneText, FullScene& scene, TextPositions& positions,
                   std::vector<std::string>& problems) {
    loadBackground(context, sceneText, scene, problems);
    // Made anew for each load, so no extension or position text comes over from the scene before.
    LoadCarry carry;
    for (const SetKeys& keys : kSets) loadSet(context, keys, sceneText, scene, carry, problems);
    readTextPositions(sceneText, positions, &problems);
}

}  // namespace zv::fullscreen
