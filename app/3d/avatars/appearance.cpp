/*
 * Keeps the look of both room avatars in step between three places: the shared avatar state, the
 * 3D engine and the appearance file. At build-up the loader captures the current look, reads the
 * file over it and applies the result; dressing-room calls then change state and engine directly,
 * and at exit the look is gathered again and written as text. Two flags in the avatar state tie
 * the ends together: the loader sets them, and the exit save writes only when a load ran and its
 * file was not refused. The picture and file work that can fail mostly runs inside guarded, under
 * one owner name.
 */
#include "3d/avatars/appearance.h"

#include <cmath>
#include <optional>
#include <utility>

#include "3d/avatars/avatar_build.h"
#include "3d/avatars/avatar_pictures.h"
#include "3d/avatars/garment_colours.h"
#include "3d/avatars/garments.h"
#include "3d/avatars/hair.h"
#include "3d/avatars/skin_sets.h"
#include "platform/datafolder.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/owed_save.h"
#include "program/data_files.h"
#include "program/program_state.h"
#include "zv/cp1252.h"
#include "zv/files.h"

namespace zv::avatars {

using three_d::Engine3D;
using three_d::kAllGroups;

namespace {

constexpr const char* kAppearanceOwner = "RoomAvatars";
constexpr const char* kSkirtPicture = "skirt1.jpg";
constexpr const char* kTurnedSkirtPicture = "skirttemp.bmp";

// The companion body's targets the four stored shapes are read back from (kGirlTargets).
constexpr int kFaceShapeTarget = 4;
constexpr int kBustTarget = 7;
constexpr int kHipsTarget = 8;
constexpr int kElfEarsTarget = 9;

// A function-local static is built on first use, so a hook can be set before any load without
// depending on the order of static initialisation. Setter and loader share it through the returned
// reference.
std::function<void()>& appliedHook() {
    static std::function<void()> hook;
    return hook;
}

// Rounds instead of truncating: a weight that comes out a hair under 29 after the multiplication
// still reads back as 29, where a plain cast would give 28 and the stored shape could creep down
// over saves.
int shapeOnBody(Engine3D& engine, int target) {
    return static_cast<int>(std::lround(girlMorphWeightAt(engine, target) * 100.0f));
}

// Gives a reference into the shared state, so wearGarment writes and wears reads through the same
// mapping. The bra has no entry: its switch is set from its opacity in setGarmentOpacity.
bool& switchOf(Garment garment) {
    GarmentSwitches& w = avatarState().wearing;
    switch (garment) {
        case Garment::GirlJeans: return w.girlJeans;
        case Garment::GirlSneakers: return w.girlSneakers;
        case Garment::GirlSweater: return w.girlSweater;
        case Garment::GirlSkirt: return w.girlSkirt;
        case Garment::GirlMarriageRing: return w.girlMarriageRing;
        case Garment::GirlHorns: return w.girlHorns;
        case Garment::GirlTShirt: return w.girlTShirt;
        case Garment::GirlDress: return w.girlDress;
        case Garment::BoyJeans: return w.boyJeans;
        case Garment::BoyJacket: return w.boyJacket;
        case Garment::BoyTShirt: return w.boyTShirt;
        case Garment::BoySneakers: return w.boySneakers;
        case Garment::BoyShoes: return w.boyShoes;
    }
    // Reached only by a value that is none of the enumerators; the function still has to return a
    // reference.
    return w.girlJeans;
}

// Sends the stored percentages to the materials, 50 becoming 0.5. Unlike setGarmentOpacity it
// leaves the switches alone, so a look with skirt opacity 0 but the skirt switched on keeps that
// switch.
void putOnOpacities(Engine3D& engine) {
    const AvatarState& s = avatarState();
    engine.setOpacity(s.materials.bra, s.opacities.bra / 100.0f);
    engine.setOpacity(s.materials.skirt, s.opacities.skirt / 100.0f);
    engine.setOpacity(s.materials.panties, s.opacities.panties / 100.0f);
}

// The file's look; nothing when it cannot be taken, which is told in plain words once.
std::optional<Appearance> lookOfFile(const std::string& path, const Appearance& before) {
    std::string text, why;
    // A file that is there but empty lost its look: it is not a new file's.
    switch (readStoredText(path, text, &why)) {
        case FileRead::Done: break;
        // Empty text is accepted by readAppearance, which refuses only a non-empty text without
        // known keys, so a missing file still yields a look.
        case FileRead::Missing: text.clear(); break;  // the look of an empty file
        case FileRead::Unreadable:
            tellUnreadFile(path, "The avatars' appearance file",
                           "The avatars keep their look. The file is kept as it is: their look of this run is not saved in it.", why);
            return std::nullopt;
    }
    // Parsing over the earlier look lets a missing key keep its value; a refusal anywhere in the
    // text drops the whole of it.
    AppearanceRead read = readAppearance(text, before);
    if (!read.ok) {
        showMessage("The avatars' appearance file " + utf8ToCp1252(path) + " was not taken: " + read.problem +
                        ". The avatars keep their look and the file is kept as it is.",
                    MessageButtons::Ok, kProgramTitle, MessageIcon::Exclamation);
        return std::nullopt;
    }
    return read.look;
}

}  // namespace

// ---- the look as a whole

Appearance currentAppearance(Engine3D& engine) {
    // Everything comes from the avatar state except the four body shapes, which are read back from
    // the engine's morph weights. The dress switch and the wild shape have no field in Appearance,
    // so they do not reach the file.
    const AvatarState& s = avatarState();
    Appearance a;
    a.girlHairType = s.girlHair.type;
    a.girlHairColor = s.girlHair.color;
    a.colours = s.colours.texts;
    a.braAlpha = s.opacities.bra;
    a.pantiesAlpha = s.opacities.panties;
    a.skirtAlpha = s.opacities.skirt;
    a.faceShape = shapeOnBody(engine, kFaceShapeTarget);
    a.bust = shapeOnBody(engine, kBustTarget);
    a.hips = shapeOnBody(engine, kHipsTarget);
    a.elfEars = shapeOnBody(engine, kElfEarsTarget);
    // Still empty before a first set is worn; loadAppearanceFrom uses that to recognise a first
    // build-up.
    a.girlSkinSet = s.skins.girlSetName;
    a.girlBra = s.wearing.girlBra;
    a.girlJeans = s.wearing.girlJeans;
    a.girlSneakers = s.wearing.girlSneakers;
    a.girlSweater = s.wearing.girlSweater;
    a.girlTShirt = s.wearing.girlTShirt;
    a.girlSkirt = s.wearing.girlSkirt;
    a.girlMarriageRing = s.wearing.girlMarriageRing;
    a.girlHorns = s.wearing.girlHorns;
    a.skirtHue = s.skirtHue;
    a.boyHairType = s.boyHair.type;
    a.boyHairColor = s.boyHair.color;
    a.boySkinSet = s.skins.boySetName;
    a.boyIris = s.boyEyeTextureName;
    a.boyJeans = s.wearing.boyJeans;
    a.boyJacket = s.wearing.boyJacket;
    a.boyTShirt = s.wearing.boyTShirt;
    a.boySneakers = s.wearing.boySneakers;
    a.boyShoes = s.wearing.boyShoes;
    return a;
}

void applyAppearance(Engine3D& engine, const Appearance& look) {
    AvatarState& s = avatarState();
    // Filled by position: bra, panties, skirt. The materials get these values later, in
    // putOnOpacities.
    s.opacities = {look.braAlpha, look.pantiesAlpha, look.skirtAlpha};
    GarmentSwitches& w = s.wearing;
    w.girlBra = look.girlBra;
    w.girlJeans = look.girlJeans;
    w.girlSneakers = look.girlSneakers;
    w.girlSweater = look.girlSweater;
    w.girlTShirt = look.girlTShirt;
    w.girlSkirt = look.girlSkirt;
    w.girlMarriageRing = look.girlMarriageRing;
    w.girlHorns = look.girlHorns;
    w.boyJacket = look.boyJacket;
    w.boyTShirt = look.boyTShirt;
    w.boySneakers = look.boySneakers;
    w.boyShoes = look.boyShoes;
    // His jeans hide the body under them as the user dressing room's box does, so the look a
    // restart gives is the look he was dressed in.
    wearGarment(engine, Garment::BoyJeans, look.boyJeans);

    applyFaceShape(engine, look.faceShape);
    // Passes on whether this look wears the sweater, where setBodyShape passes true.
    applyBustShape(engine, look.bust, look.girlSweater);
    applyHipShape(engine, look.hips);
    applyElfEars(engine, look.elfEars);
    // Skipped only when both the old and the new hue are 0, which saves rewriting and reloading
    // the picture. Going from 30 to 0 must still run, or the skirt would keep its turned picture.
    if (look.skirtHue != 0 || s.skirtHue != 0) setSkirtHue(engine, look.skirtHue);

    // Stored before the loop, which reads each text back from the state by its enumerator's value.
    s.colours.texts = look.colours;
    for (ColourPart part : {ColourPart::Bra, ColourPart::Panties, ColourPart::ToeNails, ColourPart::FingerNails,
                            ColourPart::NecklaceString, ColourPart::NecklaceBeads})
        applyStoredColour(engine, part, s.colours.texts[static_cast<int>(part)]);
    putOnOpacities(engine);
    // The style is set before the colour call, because changeGirlHair receives only the colour
    // word and builds for the style in the state.
    s.girlHair.type = look.girlHairType;
    // The hair's word is cleared first, so the same word is put on again for the style.
    s.girlHair.color.clear();
    changeGirlHair(engine, look.girlHairColor);
    s.boyHair.type = look.boyHairType;
    s.boyHair.color.clear();
    changeBoyHair(engine, look.boyHairColor);

    changeGirlTextures(engine, look.girlSkinSet);
    // His eyes never ask for a picture without a name: the bundled iris until one is named.
    s.boyEyeTextureName = look.boyIris.empty() ? std::string(kDefaultIris) : look.boyIris;
    changeBoyTextures(engine, look.boySkinSet);
}

// ---- the file

std::string appearanceFilePath() {
    const std::string& documents = programState().documentsFolder;
    // An empty path means there is nowhere to read or write; the loader, the saver and the
    // preparation list each test for it.
    if (documents.empty()) return {};
    return dataFilePath(roomRootUnder(documents), kAppearanceFilePath);
}

three_d::PreparationList appearanceFilesToPrepare() {
    const std::string path = appearanceFilePath();
    std::string text;
    // A missing file passes this test with empty text, so the pictures of the default look are
    // listed.
    if (path.empty() || readStoredText(path, text) == FileRead::Unreadable) return {};
    // A first build-up's look is the file's defaults.
    const AppearanceRead read = readAppearance(text, Appearance{});
    if (!read.ok) return {};
    const Appearance& look = read.look;
    three_d::PreparationList list =
        hairLookFilesToPrepare(look.girlHairType, look.girlHairColor, look.boyHairType, look.boyHairColor);
    // Uses the same fallback iris as applyAppearance, so the list names the picture that will be
    // asked for.
    list.add(skinSetFilesToPrepare(look.girlSkinSet, look.boySkinSet, look.boyIris.empty() ? kDefaultIris : look.boyIris));
    return list;
}

void loadAppearanceFile(Engine3D& engine) { loadAppearanceFrom(engine, appearanceFilePath()); }

bool loadAppearanceFrom(Engine3D& engine, const std::string& path) {
    AvatarState& s = avatarState();
    // Taken before the file is read: it is both the base for missing keys and the look to fall
    // back on.
    const Appearance before = currentAppearance(engine);
    std::optional<Appearance> taken;
    if (path.empty()) {
        // No documents folder (a room built without a program around it): the look of a missing
        // file, and nowhere to write it back.
        taken = readAppearance("", before).look;
    } else {
        guarded(kAppearanceOwner, "loadAppearanceFile", [&] { taken = lookOfFile(path, before); });
    }
    // Set whether or not the file was taken; it tells the exit that a build-up got this far.
    s.appearanceFileRead = true;
    // Keeps the exit from writing over a file whose look was not taken. A missing file is not
    // refused: its look is taken and the path is set, so the exit creates the file.
    s.appearanceFileRefused = !taken || path.empty();
    if (taken) {
        applyAppearance(engine, *taken);
    } else if (s.skins.girlSetName.empty()) {
        // A first build-up keeps the look the build gave, dressed as a missing file dresses it.
        applyAppearance(engine, readAppearance("", before).look);
    } else {
        // Here the skin sets are already named, so the captured look is applied as it is, without
        // the defaults an empty text would bring in.
        applyAppearance(engine, before);
    }
    // Runs after all three outcomes, a refused file included, once the state is settled. The test
    // is needed because calling an empty std::function throws.
    if (appliedHook()) appliedHook()();
    return taken.has_value();
}

bool saveAppearanceTo(Engine3D& engine, const std::string& path) {
    // The path is tested first, so an empty one gives false without asking the engine. A failed
    // write is only returned, not told to the user as in saveAppearanceFile.
    return !path.empty() && writeFileAtomic(path, appearanceText(currentAppearance(engine)));
}

void saveAppearanceFile(Engine3D& engine) {
    // Abort in its report makes the exit's saves, this one among them: it is not made twice.
    static OwedSave appearanceSave;
    const auto save = [&] {
        const std::string path = appearanceFilePath();
        if (path.empty()) return;
        const std::string text = appearanceText(currentAppearance(engine));
        // The text is made once, so a retry writes the same look without reading the engine again.
        // The lambda borrows path and text and must not outlive this call.
        writeOrAskAgain(path, text, "The avatars' look of this run is not saved.", [&] { return writeFileAtomic(path, text); });
    };
    appearanceSave.make([&] { guarded(kAppearanceOwner, "saveAppearanceFile", save); });
}

void saveAppearanceAtExit(const std::function<three_d::Engine3D&()>& engine) {
    const AvatarState& s = avatarState();
    // Without a load the state never received the stored look, and saving would replace the file
    // with something else. Returning here also leaves the engine getter uncalled.
    if (!s.appearanceFileRead || s.appearanceFileRefused) return;
    // Also when its folder could not be written at start: the user may have mended it since, and
    // is told what is not saved.
    saveAppearanceFile(engine());
}

void setAppearanceAppliedHook(std::function<void()> hook) { appliedHook() = std::move(hook); }

// ---- dressing-room changes

void wearGarment(Engine3D& engine, Garment garment, bool on) {
    switchOf(garment) = on;
    AvatarState& s = avatarState();
    // While the sweater was off, applyAppearance may have set the bust without it, so its shape is
    // brought up to date as it goes on.
    if (garment == Garment::GirlSweater && on) sweaterFollowsBust(engine);
    // Acts in both directions: applying a look without jeans over one with them brings the body
    // back to opacity 1.
    if (garment == Garment::BoyJeans) engine.setOpacity(s.materials.boyBody, on ? 0.0f : 1.0f);
}

bool wears(Garment garment) { return switchOf(garment); }

void setGarmentOpacity(Engine3D& engine, SeeThroughGarment garment, int percent) {
    AvatarState& s = avatarState();
    const float opacity = percent / 100.0f;
    switch (garment) {
        case SeeThroughGarment::Bra:
            s.opacities.bra = percent;
            // A percentage of 0 or below switches the bra off; 1 is enough to switch it on.
            s.wearing.girlBra = opacity > 0;
            engine.setOpacity(s.materials.bra, opacity);
            break;
        case SeeThroughGarment::Panties:
            // No switch goes with this part, so only the opacity changes.
            s.opacities.panties = percent;
            engine.setOpacity(s.materials.panties, opacity);
            break;
        case SeeThroughGarment::Skirt:
            s.opacities.skirt = percent;
            // The same switch wearGarment sets for the skirt, so raising the opacity above 0 puts
            // on a skirt that had been taken off.
            s.wearing.girlSkirt = opacity > 0;
            engine.setOpacity(s.materials.skirt, opacity);
            break;
    }
}

void setSkirtHue(Engine3D& engine, int hue) {
    AvatarState& s = avatarState();
    s.skirtHue = hue;
    guarded(kAppearanceOwner, "setSkirtHue", [&] {
        const std::string source = dataPath(std::string("3DMedia\\Data\\") + kSkirtPicture);
        const std::string target = dataPath(std::string("3DMedia\\Data\\") + kTurnedSkirtPicture);
        // Starts from the unturned picture each time, so turns do not add up: 30 followed by 50
        // gives 50, not 80.
        QImage turned = hueTurnedPictureFile(source, hue);
        // Both raises come before the old texture is deleted, so a failure in reading or writing
        // leaves the skirt with the texture it has.
        if (turned.isNull()) ZV_RAISE(kErrFileNotFound, std::string("File not found: ") + kSkirtPicture);
        if (!saveBitmapAtomic(turned, target)) ZV_RAISE(kErrPathNotFound, fileNotWrittenMessage(target));
        // A reference into the state, so the new handle assigned below is the one the next turn
        // deletes.
        TextureId& texture = s.garmentTextures.skirt;
        if (texture > 0) engine.deleteTexture(texture);
        texture = engine.loadTexture(target, "");
        engine.setTexture(s.girlGarments.skirt, texture, kAllGroups);
    });
}

void setBodyShape(Engine3D& engine, BodyShape shape, int value) {
    switch (shape) {
        case BodyShape::Bust: applyBustShape(engine, value, true); break;
        case BodyShape::Hips: applyHipShape(engine, value); break;
        case BodyShape::Face: applyFaceShape(engine, value); break;
        case BodyShape::ElfEars: applyElfEars(engine, value); break;
        case BodyShape::Wild:
            // The body has no such target; the engine ignores the weight, the value is kept.
            engine.setMorphWeight(avatarState().girlBody, "CharAWild", value / 100.0f);
            // Kept for this run only, since the saved look has no field for it.
            avatarState().shapes.wild = value;
            break;
    }
}

void setGirlSkinSet(Engine3D& engine, const std::string& setName) { changeGirlTextures(engine, setName); }
void setBoySkinSet(Engine3D& engine, const std::string& setName) { changeBoyTextures(engine, setName); }

void setBoyIris(Engine3D& engine, const std::string& irisName) {
    AvatarState& s = avatarState();
    s.boyEyeTextureName = irisName;
    // The iris is put on by reloading the textures, so the set already worn is named again, or the
    // default one when none is worn yet.
    changeBoyTextures(engine, s.skins.boySetName.empty() ? std::string(kDefaultBoySet) : s.skins.boySetName);
}

void setGirlHairColour(Engine3D& engine, const std::string& colourWord) { changeGirlHair(engine, colourWord); }

void setGirlHairType(Engine3D& engine, int type) {
    AvatarHair& hair = avatarState().girlHair;
    hair.type = type;
    changeGirlHair(engine, hair.color);
}

void setBoyHairColour(Engine3D& engine, const std::string& colourWord) { changeBoyHair(engine, colourWord); }
void setBoyHairType(int type) { avatarState().boyHair.type = type; }

void colourGarment(Engine3D& engine, ColourPart part, int32_t colourNumber) {
    // Decimal text is the form the file stores. Red 255, green 128 and blue 0 give 255 + 256 * 128
    // = 33023, kept as "33023".
    avatarState().colours.texts[static_cast<int>(part)] = std::to_string(colourNumber);
    guarded(kAppearanceOwner, "colourGarment", [&] {
        if (!applyColourToPart(engine, part, colourNumber))
            ZV_RAISE(kErrPathNotFound, fileNotWrittenMessage(avatarFile(colourPartSpec(part).bitmapFile)));
    });
}

std::optional<ColourPart> colourPartForKey(const std::string& key) {
    // The index is cast to a ColourPart, so kColourPartCount must grow with the enumeration or a
    // new part's key would not be found.
    for (int i = 0; i < kColourPartCount; ++i) {
        const ColourPartSpec& spec = colourPartSpec(static_cast<ColourPart>(i));
        if (key == spec.key) return spec.part;
    }
    return std::nullopt;
}

void colourGarmentByKey(Engine3D& engine, const std::string& key, int32_t colourNumber) {
    if (std::optional<ColourPart> part = colourPartForKey(key)) colourGarment(engine, *part, colourNumber);
}

}  // namespace zv::avatars
