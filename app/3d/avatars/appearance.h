// The avatars' look as one value, applied to the engine and read back from it, the appearance
// file's load (the room's build-up) and save (the program's exit), and one call per change a
// dressing room makes: each changes the avatar state and the engine at once, so the next room
// frame shows it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "3d/avatars/appearance_file.h"
#include "3d/avatars/avatar_state.h"
#include "3d/engine/prepared_files.h"

namespace zv::avatars {

// ---- the look as a whole

// The look the avatars have now; the four body shapes are the companion body's morph weights
// (targets 4, 7, 8 and 9) times 100, rounded.
Appearance currentAppearance(three_d::Engine3D& engine);
// Puts a whole look on the built avatars: flags, opacities, shapes, skirt hue, the six colours,
// the hair of both (type, then colour), the skin sets and the iris. A colour that is empty puts no
// colour picture on its part. Skin sets that cannot be read are reported and leave the set worn.
void applyAppearance(three_d::Engine3D& engine, const Appearance& look);

// ---- the file

// "<documents>/Zuva4Pro/3DMedia/Data/Character3D.dat" of the program state's documents folder.
std::string appearanceFilePath();
// What putting on the look the file holds reads (the hair's and the skin sets' pictures), for
// the room's first opening to find read ahead; the file is read here, quietly (the build-up's own
// read tells what is wrong with it).
three_d::PreparationList appearanceFilesToPrepare();
// The room's build-up, last step: reads the file over the current look and applies it. A missing
// file gives the look of an empty one. A file that cannot be read or does not parse keeps the
// current look (with the default skin sets when none is worn yet), says why through the error
// report, and is not rewritten at exit, so a hand-edited file is never lost. Without a documents
// folder the look is a missing file's and nothing is written at exit.
void loadAppearanceFile(three_d::Engine3D& engine);
// The same on a file named by its path (tests). Answers whether the file's look was taken.
bool loadAppearanceFrom(three_d::Engine3D& engine, const std::string& path);
// Writes the current look through a temporary file renamed over the old one. The program's exit
// calls it only when the room was built; a failed write is told in plain words, with the choice to
// try again or go on without it, and the old file stays.
void saveAppearanceFile(three_d::Engine3D& engine);
bool saveAppearanceTo(three_d::Engine3D& engine, const std::string& path);
// The exit's step: saves the file, with the engine the getter gives (asked only then), when the room
// was built in this run and its file was not refused at the build-up.
void saveAppearanceAtExit(const std::function<three_d::Engine3D&()>& engine);
// Run after the file's look is put on the avatars at the build-up (the companion's dressing room
// takes its controls' values from the state there). Empty: nothing runs.
void setAppearanceAppliedHook(std::function<void()> hook);

// ---- one call per change of a dressing room (each acts at once)

enum class Garment {
    GirlJeans, GirlSneakers, GirlSweater, GirlSkirt, GirlMarriageRing, GirlHorns, GirlTShirt, GirlDress,
    BoyJeans, BoyJacket, BoyTShirt, BoySneakers, BoyShoes,
};
// Switches the garment. A sweater put on follows the bust; the user's jeans hide his body's group
// 3 (its own material at opacity 0) while worn and show it again when taken off.
void wearGarment(three_d::Engine3D& engine, Garment garment, bool on);
bool wears(Garment garment);

enum class SeeThroughGarment { Bra, Panties, Skirt };
// Opacity in percent on the garment's material; the bra and the skirt are drawn exactly while
// their opacity is above 0.
void setGarmentOpacity(three_d::Engine3D& engine, SeeThroughGarment garment, int percent);

// The skirt's picture turned round the colour wheel by hue hundredths of a turn, always from the
// unturned picture, written as "skirttemp.bmp" beside it and worn by the skirt.
void setSkirtHue(three_d::Engine3D& engine, int hue);

enum class BodyShape { Bust, Hips, Face, ElfEars, Wild };
// Value 0 to 100 (not clamped) on the body and the garments and hair that follow that shape; the
// bust reaches the sweater too.
void setBodyShape(three_d::Engine3D& engine, BodyShape shape, int value);

// Skin sets by name ("Pellira"); a set that cannot be read is reported and changes nothing.
void setGirlSkinSet(three_d::Engine3D& engine, const std::string& setName);
void setBoySkinSet(three_d::Engine3D& engine, const std::string& setName);
// The user's iris picture by name ("Brown", from 3DMedia\Data\Iris\<name>.jpg), worn at once.
void setBoyIris(three_d::Engine3D& engine, const std::string& irisName);

// Hair: the colour word ("Blond" or "blond") rebuilds the texture for the current style; the
// companion's style rebuilds it too; the user's style only switches which hair is drawn.
void setGirlHairColour(three_d::Engine3D& engine, const std::string& colourWord);
void setGirlHairType(three_d::Engine3D& engine, int type);
void setBoyHairColour(three_d::Engine3D& engine, const std::string& colourWord);
void setBoyHairType(int type);

// A garment colour (colour number, red + 256 green + 65536 blue; only the low 24 bits reach the
// picture) by part, stored as decimal text for the file and worn at once (garment_colours.h).
void colourGarment(three_d::Engine3D& engine, ColourPart part, int32_t colourNumber);
// The colour picker's target keys, compared with case: "bra", "panties", "toes", "fingers",
// "beads", "string". Any other key (the empty one too) names no part.
std::optional<ColourPart> colourPartForKey(const std::string& key);
// colourGarment on the part a key names; nothing for any other key.
void colourGarmentByKey(three_d::Engine3D& engine, const std::string& key, int32_t colourNumber);

}  // namespace zv::avatars
