// The look on the built avatars, on the recording engine: each dressing-room change, the garment
// colours' pictures and textures, the appearance file's load and save.
#include <gtest/gtest.h>

#include <QDir>
#include <optional>
#include <QImage>
#include <filesystem>

#include "3d/avatars/appearance.h"
#include "3d/avatars/avatar_state.h"
#include "3d/avatars/garment_colours.h"
#include "3d/avatars/garments.h"
#include "../support/recorders.h"
#include "../support/stray_bytes.h"
#include "avatar_fixtures.h"
#include "program/data_files.h"
#include "program/program_state.h"
#include "zv/files.h"

using namespace zv::avatars;
using zv::three_d::MaterialId;
using zv::three_d::ObjectId;
using zv::three_d::TextureId;

namespace {

// Each case starts with both avatars built on the recording engine and dressed by a load from a
// path where no file lies. A case then changes the look through calls such as colourGarment or
// setBodyShape and reads the result back from avatarState(), from the engine's recorded materials,
// textures and morph weights, or from the bitmaps in the media folder. The later cases send the
// look through the appearance file, where documentsFolder must be set before the load or save and
// is cleared afterwards.
class Dressing : public zvtest::AvatarFixture {
protected:
    // The order matters: the load puts its look on objects and materials that buildBoth makes, and
    // the messages are cleared last, so a case that counts them starts from none.
    void SetUp() override {
        AvatarFixture::SetUp();
        buildBoth();
        loadAppearanceFrom(engine, folder.file("none.dat"));  // the look a missing file gives
        zvtest::presenter().shown.clear();
    }
    // The material is dereferenced without a check, so the id must be one the build has made.
    float opacity(MaterialId m) const { return engine.material(m)->opacity; }
    // Weights are fractions of one where the setters take percent: a bust of 45 reads back here as
    // 0.45.
    float weight(ObjectId actor, const char* target) { return engine.morphWeight(actor, target); }
    // Decodes the file from disk at each call, so it shows the latest write. A missing or
    // unreadable file gives a null image of size 0 by 0, which a size check catches before a pixel
    // is read.
    QImage picture(const char* file) const { return QImage(QString::fromStdString(mediaFolder() + "/" + file)); }

    // GoogleTest makes a new fixture object for each case, so this object is not shared between
    // them. No case writes a none.dat into it, which keeps that load one of a missing file.
    zvtest::TempFolder folder;
};

// Written out again on purpose: the names the files and the engine must see, as this test expects them.
struct PartCase {
    ColourPart part;
    const char* key;
    // The file in the media folder that colourGarment writes for this part; the numbers do not
    // follow the order of the rows, as the toe nails have 6 and the finger nails 5.
    const char* bitmap;
    // The label the engine's texture carries. It can differ from the key: "panties" is the key,
    // "pants" the label.
    const char* textureName;
};
// The first test pairs row i with row i of its own Where table, so a row moved or added here needs
// the same change there.
const PartCase kParts[] = {
    {ColourPart::Bra, "bra", "temp1.bmp", "bra"},
    {ColourPart::Panties, "panties", "temp2.bmp", "pants"},
    {ColourPart::ToeNails, "toes", "temp6.bmp", "tnails"},
    {ColourPart::FingerNails, "fingers", "temp5.bmp", "fnails"},
    {ColourPart::NecklaceString, "string", "temp7.bmp", "string"},
    {ColourPart::NecklaceBeads, "beads", "temp8.bmp", "beads"},
};

}  // namespace

TEST_F(Dressing, EachPartsColourIsAOneColourBitmapWornOnItsGroupOnly) {
    const AvatarState& s = avatarState();
    struct Where {
        ObjectId actor;
        int group;
    };
    // In the order of kParts: toe nails on group 2 of the body, finger nails on group 1, and the
    // necklace's string and beads on groups 0 and 1 of one actor.
    const Where where[] = {{s.girlGarments.bra, 0},  {s.girlGarments.panties, 1}, {s.girlBody, 2},
                           {s.girlBody, 1},          {s.girlGarments.necklace, 0}, {s.girlGarments.necklace, 1}};
    // Taken before any nail is coloured, so the check after the loop can tell whether the nails
    // disturbed group 0 of the same body.
    const TextureId bodyPicture = textureOn(s.girlBody, 0);
    for (std::size_t i = 0; i < std::size(kParts); ++i) {
        const PartCase& c = kParts[i];
        // The three channels differ, so a swapped order shows. The low byte 0x99 is red, 0x66
        // green and 0x33 blue, and the text kept for the part is the decimal 3368601.
        colourGarment(engine, c.part, 0x00336699);
        EXPECT_EQ(s.colours.texts[static_cast<int>(c.part)], std::to_string(0x00336699)) << c.key;
        QImage bitmap = picture(c.bitmap);
        // Stops the case here if the picture is missing or has another size, since the pixel read
        // at (31, 31) needs all 32 columns and rows.
        ASSERT_EQ(bitmap.size(), QSize(32, 32)) << c.bitmap;
        std::string bytes;
        // The raw bytes are read as well, because a decoded QImage does not show which depth the
        // file itself was stored with.
        ASSERT_TRUE(zv::readWholeFile(mediaFolder() + "/" + c.bitmap, bytes));
        ASSERT_GT(bytes.size(), 30u);
        EXPECT_EQ(bytes.substr(0, 2), "BM") << c.bitmap;
        // In a bitmap file the 14-byte file header is followed by the info header, whose bit count
        // lies 14 bytes in: 14 + 14 = 28. The size check above keeps this index inside the string.
        EXPECT_EQ(bytes[28], 24) << c.bitmap << ": bits a pixel";
        // Red in the lowest byte of the colour number.
        EXPECT_EQ(bitmap.pixel(0, 0), qRgb(0x99, 0x66, 0x33)) << c.bitmap;
        // The opposite corner, so a fill that stops before the last row or column is noticed.
        EXPECT_EQ(bitmap.pixel(31, 31), qRgb(0x99, 0x66, 0x33)) << c.bitmap;
        TextureId worn = textureOn(where[i].actor, where[i].group);
        EXPECT_EQ(textureName(worn), c.textureName) << c.key;
        // The state must hold the same id the engine wears, since that id is what the next colour
        // has to replace.
        EXPECT_EQ(worn, s.colours.textures[static_cast<int>(c.part)]) << c.key;
    }
    // The nails took their own groups of the body; its skin picture stays where it was.
    EXPECT_EQ(textureOn(s.girlBody, 0), bodyPicture);
    // The necklace's two groups keep their own colours.
    EXPECT_NE(textureOn(s.girlGarments.necklace, 0), textureOn(s.girlGarments.necklace, 1));
}

TEST_F(Dressing, ColourNumbersKeepTheirTextButThePictureTakesTheLow24Bits) {
    struct Case {
        // Signed, so -1 is kept as the text "-1" while its low 24 bits, all ones, paint white.
        // 16777216 + 255 is 0x010000FF: the top byte drops out and 0x0000FF leaves pure red.
        int32_t number;
        QRgb pixel;
    } cases[] = {
        {16777215, qRgb(255, 255, 255)},
        {-1, qRgb(255, 255, 255)},
        {16777216 + 255, qRgb(255, 0, 0)},
        {0, qRgb(0, 0, 0)},
    };
    for (const Case& c : cases) {
        colourGarment(engine, ColourPart::Bra, c.number);
        EXPECT_EQ(avatarState().colours.texts[0], std::to_string(c.number));
        EXPECT_EQ(picture("temp1.bmp").pixel(5, 5), c.pixel) << c.number;
    }
}

TEST_F(Dressing, EveryNewColourReplacesOnlyThatPartsTexture) {
    // Both parts get the same colour, so the checks below can tell them apart only by part and not
    // by what the pictures hold.
    colourGarment(engine, ColourPart::Bra, 255);
    colourGarment(engine, ColourPart::Panties, 255);
    // The ids are copied by value here, because the next colour puts a new id in the same slot.
    const TextureId firstBra = avatarState().colours.textures[0];
    const TextureId panties = avatarState().colours.textures[1];
    engine.clearCalls();
    colourGarment(engine, ColourPart::Bra, 65280);
    // A null pointer means the engine no longer has the texture: the old picture is released when
    // its successor is put on. Otherwise each change would leave one more behind, and the count of
    // "bra" textures would be 2.
    EXPECT_EQ(engine.texture(firstBra), nullptr);
    EXPECT_NE(engine.texture(panties), nullptr);
    EXPECT_EQ(texturesNamed("bra"), 1);
    EXPECT_EQ(texturesNamed("pants"), 1);
}

TEST_F(Dressing, OnlyTheColourPickersExactKeysNameAPart) {
    for (const PartCase& c : kParts) EXPECT_EQ(colourPartForKey(c.key), c.part) << c.key;
    // Near misses: another case, a word that is no part, and a trailing blank. The match is exact,
    // without trimming or folding of case.
    for (const char* key : {"", "Bra", "shoes", "bra "}) {
        EXPECT_FALSE(colourPartForKey(key).has_value()) << key;
        // An unknown key must pass through without effect; the checks after the loop find no
        // texture made and no text stored for the first part.
        colourGarmentByKey(engine, key, 255);
    }
    EXPECT_EQ(texturesNamed("bra"), 0);
    EXPECT_EQ(avatarState().colours.texts[0], "");
    colourGarmentByKey(engine, "beads", 255);
    EXPECT_EQ(avatarState().colours.texts[5], "255");
}

TEST_F(Dressing, OpacitiesReachTheirMaterialsAndShowOrHideTheBraAndSkirt) {
    const AvatarState& s = avatarState();
    struct Case {
        SeeThroughGarment garment;
        int percent;
        MaterialId material;
        float opacity;
        const bool* shown;  // null: the garment is always drawn
        // Not looked at when shown is null, so the value in the two panties rows has no meaning.
        bool expectShown;
    } cases[] = {
        {SeeThroughGarment::Bra, 0, s.materials.bra, 0.0f, &s.wearing.girlBra, false},
        {SeeThroughGarment::Bra, 50, s.materials.bra, 0.5f, &s.wearing.girlBra, true},
        {SeeThroughGarment::Skirt, 30, s.materials.skirt, 0.3f, &s.wearing.girlSkirt, true},
        {SeeThroughGarment::Skirt, 0, s.materials.skirt, 0.0f, &s.wearing.girlSkirt, false},
        {SeeThroughGarment::Panties, 0, s.materials.panties, 0.0f, nullptr, false},
        {SeeThroughGarment::Panties, 100, s.materials.panties, 1.0f, nullptr, false},
    };
    // The rows run on one state and their order counts: the bra, worn at the start, is hidden by 0
    // and comes back with 50. The last row of each garment gives the percentages checked after the
    // loop.
    for (const Case& c : cases) {
        setGarmentOpacity(engine, c.garment, c.percent);
        EXPECT_FLOAT_EQ(opacity(c.material), c.opacity) << c.percent;
        if (c.shown) {
            EXPECT_EQ(*c.shown, c.expectShown) << c.percent;
        }
    }
    EXPECT_EQ(s.opacities.bra, 50);
    EXPECT_EQ(s.opacities.skirt, 0);
    EXPECT_EQ(s.opacities.panties, 100);
}

TEST_F(Dressing, GarmentsSwitchAndTheUsersJeansHideTheBodyUnderThem) {
    const AvatarState& s = avatarState();
    wearGarment(engine, Garment::GirlHorns, true);
    EXPECT_TRUE(s.wearing.girlHorns);
    EXPECT_TRUE(wears(Garment::GirlHorns));
    wearGarment(engine, Garment::BoyJeans, true);
    // The body is hidden by its material's opacity, not by leaving the actor out. The companion's
    // body has a separate material, which has to stay at 1.
    EXPECT_FLOAT_EQ(opacity(s.materials.boyBody), 0.0f);
    EXPECT_FLOAT_EQ(opacity(s.materials.girlBody), 1.0f);
    wearGarment(engine, Garment::BoyJeans, false);
    EXPECT_FLOAT_EQ(opacity(s.materials.boyBody), 1.0f);
    EXPECT_FALSE(s.wearing.boyJeans);

    // A sweater put on follows the bust; taken off it keeps its shape.
    setBodyShape(engine, BodyShape::Bust, 60);
    applyBustShape(engine, 20, false);  // as the file sets it while no sweater is worn
    // Still 0.6 from setBodyShape, which moves the sweater even while it is off; applyBustShape
    // with false changed the bust to 20 and left the sweater alone.
    EXPECT_FLOAT_EQ(weight(s.girlGarments.sweater, kSweaterBustTarget), 0.6f);
    wearGarment(engine, Garment::GirlSweater, true);
    // Putting it on catches up with the current bust, so the weight goes from 0.6 to 0.2. Without
    // this step the sweater would be worn with an outdated shape.
    EXPECT_FLOAT_EQ(weight(s.girlGarments.sweater, kSweaterBustTarget), 0.2f);
    wearGarment(engine, Garment::GirlSweater, false);
    EXPECT_FLOAT_EQ(weight(s.girlGarments.sweater, kSweaterBustTarget), 0.2f);
}

TEST_F(Dressing, BodyShapesReachTheBodyAndWhatFollowsIt) {
    const AvatarState& s = avatarState();
    // Five different numbers, so a target that followed the wrong shape would show a weight that
    // belongs to another.
    setBodyShape(engine, BodyShape::Bust, 45);
    setBodyShape(engine, BodyShape::Hips, 70);
    setBodyShape(engine, BodyShape::Face, 29);
    setBodyShape(engine, BodyShape::ElfEars, 100);
    setBodyShape(engine, BodyShape::Wild, 33);
    struct Case {
        ObjectId actor;
        const char* target;
        float weight;
    } cases[] = {
        {s.girlBody, "CharABigTits", 0.45f},      {s.girlGarments.bra, kBraBustTarget, 0.45f},
        {s.girlHair.actors[0], kLongHairBustTarget, 0.45f},
        {s.girlGarments.sweater, kSweaterBustTarget, 0.45f},
        {s.girlBody, "CharABigButt", 0.7f},       {s.girlGarments.jeans, kJeansHipTarget, 0.7f},
        {s.girlGarments.skirt, kSkirtHipTarget, 0.7f}, {s.girlGarments.panties, kPantiesHipTarget, 0.7f},
        {s.girlBody, "CharASorvela", 0.29f},      {s.girlBody, "CharAElfEars", 1.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(weight(c.actor, c.target), c.weight) << c.target;
    // This shape is checked as a stored number only; no morph weight for it is in the table above.
    EXPECT_EQ(s.shapes.wild, 33);
    // Read back from the body as the file stores them: 0.29 gives 29.
    Appearance now = currentAppearance(engine);
    // 0.29 has no exact float and the nearest one lies just below it, so a read-back that cut off
    // the fraction instead of rounding could give 28, and a saved look would drift.
    EXPECT_EQ(now.faceShape, 29);
    EXPECT_EQ(now.bust, 45);
    EXPECT_EQ(now.hips, 70);
    EXPECT_EQ(now.elfEars, 100);
}

TEST_F(Dressing, TheSkirtHueTurnsTheSkirtPictureFromItsOwnEveryTime) {
    const AvatarState& s = avatarState();
    const TextureId own = s.garmentTextures.skirt;
    setSkirtHue(engine, 33);
    const TextureId first = s.garmentTextures.skirt;
    EXPECT_EQ(engine.texture(own), nullptr);
    EXPECT_EQ(textureOn(s.girlGarments.skirt, 0), first);
    const QRgb turned = picture("skirttemp.bmp").pixel(1, 1);
    // Relies on pixel (1, 1) of the skirt picture having some colour, as a plain hue turn leaves a
    // grey pixel unchanged.
    EXPECT_NE(turned, picture("skirt1.jpg").pixel(1, 1));
    // The same hue again must give the same pixel. If the turn started from the picture already
    // turned, two steps of 33 would add up to 66.
    setSkirtHue(engine, 33);
    EXPECT_EQ(picture("skirttemp.bmp").pixel(1, 1), turned);
    EXPECT_EQ(engine.texture(first), nullptr);
    EXPECT_EQ(s.skirtHue, 33);
}

TEST_F(Dressing, HairAndSkinChoicesAreKeptForTheFile) {
    const AvatarState& s = avatarState();
    setGirlHairType(engine, 2);
    setGirlHairColour(engine, "Red");
    setBoyHairType(3);
    setBoyHairColour(engine, "Black");
    setBoySkinSet(engine, "Brusk");
    setBoyIris(engine, "Blue");
    Appearance now = currentAppearance(engine);
    EXPECT_EQ(now.girlHairType, 2);
    // Hair colours come back in small letters whatever was passed in, while the skin set and the
    // iris keep the spelling they were given.
    EXPECT_EQ(now.girlHairColor, "red");
    EXPECT_EQ(now.boyHairType, 3);
    EXPECT_EQ(now.boyHairColor, "black");
    EXPECT_EQ(now.boySkinSet, "Brusk");
    EXPECT_EQ(now.boyIris, "Blue");
    // The label is the same fixed "Iris" although the choice was "Blue", so the choice itself can
    // be read back only from the state.
    EXPECT_EQ(textureName(textureOn(s.boyEyes, 0)), "Iris");
    EXPECT_TRUE(zvtest::presenter().shown.empty());
}

// ---- the file

TEST_F(Dressing, AMissingFileDressesAsTheBundledDefaultsDo) {
    // SetUp has already done the load from the missing file, so this case changes nothing and just
    // looks at the result.
    const AvatarState& s = avatarState();
    EXPECT_TRUE(s.wearing.girlBra);
    EXPECT_EQ(s.skins.girlSetName, "Pellira");
    EXPECT_EQ(s.skins.boySetName, "Brusk");
    EXPECT_FLOAT_EQ(opacity(s.materials.bra), 1.0f);
    // A missing file counts as no file, not as a refused one.
    EXPECT_FALSE(s.appearanceFileRefused);
    // No colour was ever given: no colour picture is made. A hue of 0 leaves the skirt's own picture.
    EXPECT_EQ(texturesNamed("bra"), 0);
    EXPECT_EQ(textureName(s.garmentTextures.skirt), "skirt1");
    EXPECT_EQ(textureOn(s.girlGarments.skirt, 0), s.garmentTextures.skirt);
}

TEST_F(Dressing, TheDressingRoomHearsOfEveryReadAfterTheLookIsOn) {
    int heard = 0;
    bool braWasOn = false;
    setAppearanceAppliedHook([&] {
        ++heard;
        braWasOn = avatarState().wearing.girlBra;
    });
    // Switched off first, so that a true seen inside the hook can only come from the load that is
    // under way.
    avatarState().wearing.girlBra = false;
    loadAppearanceFrom(engine, folder.file("none.dat"));
    const std::string broken = folder.file("broken.dat");
    ASSERT_TRUE(zv::writeFileAtomic(broken, "GirlHairType=x\r\n"));
    loadAppearanceFrom(engine, broken);
    // The hook holds references to heard and braWasOn, so it has to be removed before these locals
    // go out of scope.
    setAppearanceAppliedHook(nullptr);
    // One call for the missing file and one for the file whose hair type is not a number: a
    // refused read is reported too, and the look kept from the first load still has the bra on.
    EXPECT_EQ(heard, 2);
    EXPECT_TRUE(braWasOn);
}

TEST_F(Dressing, ALookSavedAndReadIntoAFreshBuildComesBackWhole) {
    wearGarment(engine, Garment::GirlSkirt, true);
    wearGarment(engine, Garment::BoyJacket, true);
    setGarmentOpacity(engine, SeeThroughGarment::Panties, 40);
    setBodyShape(engine, BodyShape::Hips, 55);
    setBodyShape(engine, BodyShape::ElfEars, 29);
    // 4227327 is 0x4080FF, so the beads get red 255, green 128 and blue 64.
    colourGarment(engine, ColourPart::NecklaceBeads, 4227327);
    setSkirtHue(engine, 20);
    setGirlHairType(engine, 3);
    setGirlHairColour(engine, "pink");
    const Appearance saved = currentAppearance(engine);
    const std::string path = folder.file("Character3D.dat");
    ASSERT_TRUE(saveAppearanceTo(engine, path));
    std::string bytes;
    ASSERT_TRUE(zv::readWholeFile(path, bytes));
    EXPECT_EQ(bytes, appearanceText(saved));

    // Forgets the state and builds again, so that whatever comes back below has come through the
    // file.
    resetAvatarStateForTests();
    buildBoth();
    ASSERT_TRUE(loadAppearanceFrom(engine, path));
    EXPECT_EQ(currentAppearance(engine), saved);
    const AvatarState& s = avatarState();
    // Equal Appearance values cover the stored choices; these checks go on to the engine, where
    // opacity, morph weight and textures must have been set again as well.
    EXPECT_FLOAT_EQ(opacity(s.materials.panties), 0.4f);
    EXPECT_FLOAT_EQ(engine.morphWeight(s.girlGarments.skirt, kSkirtHipTarget), 0.55f);
    EXPECT_EQ(textureName(textureOn(s.girlGarments.necklace, 1)), "beads");
    EXPECT_EQ(textureOn(s.girlGarments.skirt, 0), s.garmentTextures.skirt);
    EXPECT_TRUE(zvtest::presenter().shown.empty());
}

// A file that does not parse, holds no look at all (empty, junk, zero bytes alone) or cannot be read
// (a folder in its place): the avatars keep their look, the user is told once in plain words (the
// file and why; no error report), and the file is never rewritten: no blank colours are saved over it.
TEST_F(Dressing, AFileThatCannotBeTakenKeepsTheLookSaysWhyAndIsNeverRewritten) {
    struct Case {
        const char* name;
        std::optional<std::string> contents;  // none: a folder in its place
        const char* told;
        // A piece of the reason within the message. A file that was read but refused and a file
        // that could not be read begin with different words, hence the separate told field.
        const char* why;
    } const cases[] = {
        {"does not parse", "GirlJeansOn=False\r\nGirlBigBreastsMorph=huge\r\nGirlHorns1On=True\r\n",
         "Character3D.dat was not taken: ", "GirlBigBreastsMorph="},
        {"junk", std::string("\x01\x02\xff\xfe junk\r\n\x7f=\x80\r\n"), "Character3D.dat was not taken: ",
         "it holds none of the avatars' look"},
        {"empty", std::string(), "The avatars' appearance file could not be read (", "Is empty"},
        {"zero bytes alone", std::string(4096, '\0'), "The avatars' appearance file could not be read (",
         "Holds only zero bytes"},
        {"a folder in its place", std::nullopt, "The avatars' appearance file could not be read (", "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zvtest::presenter().shown.clear();
        zv::forgetSavesWentOnWithoutForTests();
        // Gives the avatars a look worth losing. The first row's file would take the jeans off and
        // put the horns on, around a bust value that does not parse, so a half-taken file would
        // show in either flag.
        wearGarment(engine, Garment::GirlJeans, true);
        setBodyShape(engine, BodyShape::Bust, 35);
        const Appearance before = currentAppearance(engine);
        const std::string path = folder.path() + "/Zuva4Pro/3DMedia/Data/Character3D.dat";
        // The previous row may have left a file or a folder at this path; remove_all clears both
        // and accepts that nothing is there.
        std::filesystem::remove_all(path);
        // With contents, only the parent folder is made and the file is written next; without, the
        // path of the file itself becomes a folder.
        QDir().mkpath(QString::fromStdString(c.contents ? folder.path() + "/Zuva4Pro/3DMedia/Data" : path));
        if (c.contents) {
            ASSERT_TRUE(zv::writeFileAtomic(path, *c.contents));
        }
        zv::programState().documentsFolder = folder.path();
        EXPECT_EQ(appearanceFilePath(), path);

        loadAppearanceFile(engine);
        EXPECT_EQ(currentAppearance(engine), before);
        EXPECT_FALSE(avatarState().wearing.girlHorns);
        // An ASSERT, because the next line reads the first message and would run past the end of
        // an empty list.
        ASSERT_EQ(zvtest::presenter().shown.size(), 1u);
        const std::string told = zvtest::presenter().shown[0].text;
        EXPECT_NE(told.find(c.told), std::string::npos) << told;
        EXPECT_NE(told.find(c.why), std::string::npos) << told;
        EXPECT_EQ(told.find("Location:"), std::string::npos) << told;
        EXPECT_EQ(told.find("Error "), std::string::npos) << told;

        // The exit save takes a function that yields the engine, not the engine itself. After a
        // refused load it must leave the disk as it is and add no second message.
        saveAppearanceAtExit([&]() -> zv::three_d::Engine3D& { return engine; });
        zv::programState().documentsFolder.clear();
        EXPECT_EQ(zvtest::presenter().shown.size(), 1u);
        if (!c.contents) {
            EXPECT_TRUE(std::filesystem::is_directory(path));
        } else {
            std::string bytes;
            ASSERT_TRUE(zv::readWholeFile(path, bytes));
            EXPECT_EQ(bytes, *c.contents);
        }
    }
}

// A NUL inside a number, a line of stray bytes and no line end after the last flag: every value
// after them is taken, and the next save writes each of them back.
TEST_F(Dressing, StrayBytesInTheFileKeepEveryValueAfterThemThroughALoadAndASave) {
    QDir().mkpath(QString::fromStdString(folder.path() + "/Zuva4Pro/3DMedia/Data"));
    const std::string path = folder.path() + "/Zuva4Pro/3DMedia/Data/Character3D.dat";
    // The NUL is added as a std::string of length one, because a NUL inside a plain literal would
    // end the text there. The number must be read as 55, the digits on both sides of it joined.
    ASSERT_TRUE(zv::writeFileAtomic(path, "GirlHairType=2\r\nGirlHairColor=pink\r\nGirlBigButtMorph=5" +
                                              std::string(1, '\0') + "5\r\n" + zvtest::kStrayBytes +
                                              "\r\nGirlElfEarsMorph=29\r\nGirlSkirtOn=True\r\nBoyJacketOn=True"));
    zv::programState().documentsFolder = folder.path();
    loadAppearanceFile(engine);
    // front() would be invalid on an empty list, but GoogleTest evaluates the streamed part only
    // when the check fails, and then there is a message.
    EXPECT_TRUE(zvtest::presenter().shown.empty()) << zvtest::presenter().shown.front().text;
    const Appearance look = currentAppearance(engine);
    EXPECT_EQ(look.hips, 55);
    EXPECT_EQ(look.elfEars, 29);
    EXPECT_TRUE(look.girlSkirt);
    EXPECT_TRUE(look.boyJacket);
    saveAppearanceFile(engine);
    zv::programState().documentsFolder.clear();
    std::string bytes;
    ASSERT_TRUE(zv::readWholeFile(path, bytes));
    // The last flag had no line end when it was read; the save writes it with one, like the other
    // lines.
    for (const char* line : {"GirlHairType=2\r\n", "GirlHairColor=pink\r\n", "GirlBigButtMorph=55\r\n",
                             "GirlElfEarsMorph=29\r\n", "GirlSkirtOn=True\r\n", "BoyJacketOn=True\r\n"})
        EXPECT_NE(bytes.find(line), std::string::npos) << line;
}

TEST_F(Dressing, TheFileIsWrittenWholeInTheRoomsFolder) {
    QDir().mkpath(QString::fromStdString(folder.path() + "/Zuva4Pro/3DMedia/Data"));
    zv::programState().documentsFolder = folder.path();
    wearGarment(engine, Garment::BoyShoes, true);
    saveAppearanceFile(engine);
    zv::programState().documentsFolder.clear();
    std::string bytes;
    ASSERT_TRUE(zv::readWholeFile(folder.path() + "/Zuva4Pro/3DMedia/Data/Character3D.dat", bytes));
    EXPECT_EQ(bytes, appearanceText(currentAppearance(engine)));
    // Comparing with appearanceText alone would also pass if both left the shoes out, so one line
    // is looked for by its text.
    EXPECT_NE(bytes.find("BoyShoesOn=True\r\n"), std::string::npos);
    EXPECT_TRUE(zvtest::presenter().shown.empty());

    // Without its folder the save says so and writes nothing.
    zv::programState().documentsFolder = folder.path() + "/gone";
    // The folder "gone" was not created, and the save does not get round that: it tells the user
    // once. The list was empty just before, so the count of 1 is this message.
    saveAppearanceFile(engine);
    zv::programState().documentsFolder.clear();
    EXPECT_EQ(zvtest::presenter().shown.size(), 1u);
}
