// Hair actors and colours, skin-set files and applying them, on the recording engine.
#include <gtest/gtest.h>

#include <algorithm>

#include "3d/avatars/avatar_build.h"
#include "3d/avatars/avatar_state.h"
#include "3d/avatars/hair.h"
#include "3d/avatars/skin_sets.h"
#include "../support/recorders.h"
#include "avatar_fixtures.h"
#include "zv/files.h"
#include "zv/text.h"

using namespace zv::avatars;
using zv::three_d::ObjectId;
using zv::three_d::TextureId;

namespace {

// Leaves the build to each test, unlike SkinSets below, so a test must call buildBoth before it
// reads any hair state.
class Hair : public zvtest::AvatarFixture {
protected:
    // The slash and the closing quote pin down the whole file name. Without the slash, a search
    // for one picture could be met by another whose longer name has the same ending.
    bool loaded(const std::string& file) const {
        std::vector<std::string> calls = texturesLoaded();
        return std::any_of(calls.begin(), calls.end(),
                           [&](const std::string& c) { return c.find('/' + file + '"') != std::string::npos; });
    }
    // The engine textures of one avatar's hair that still exist.
    int hairTextures(const AvatarHair& hair) const {
        // A result of 3 means that the result, the colour picture and the alpha map are all still
        // held by the engine.
        int count = 0;
        for (TextureId id : {hair.texture, hair.colorTexture, hair.alphaTexture}) count += engine.texture(id) ? 1 : 0;
        return count;
    }
};

class SkinSets : public zvtest::AvatarFixture {
protected:
    // The base SetUp must run first because the build reads the data folder it sets. Messages
    // shown so far are dropped, so the tests count only their own.
    void SetUp() override {
        AvatarFixture::SetUp();
        buildBoth();
        zvtest::presenter().shown.clear();
    }
};

}  // namespace

// The build fills both avatars' hair, and the table then lists what each actor must carry. Only
// the user's first two styles take the plain material handed to buildBoth; his curly hair shares
// the companion's hair material.
TEST_F(Hair, SixActorsFollowTheirSkeletonsWithTheirOwnAlphaAndMaterials) {
    buildBoth();
    const AvatarState& s = avatarState();
    const auto hairMaterial = s.materials.hair;
    struct Case {
        ObjectId actor;
        const char* name;
        ObjectId skeleton;
        int alphaReference;
        zv::three_d::MaterialId material;
    } cases[] = {
        {s.girlHair.actors[0], "CharALongHair", girlSkeleton, 1, hairMaterial},
        {s.girlHair.actors[1], "CharABobbedHair", girlSkeleton, 30, hairMaterial},
        {s.girlHair.actors[2], "CharACurlyHair", girlSkeleton, 128, hairMaterial},
        {s.boyHair.actors[0], "CharBLongHair", boySkeleton, 128, plainMaterial},
        {s.boyHair.actors[1], "CharBBobbedHair", boySkeleton, 160, plainMaterial},
        {s.boyHair.actors[2], "CharBCurlyHair", boySkeleton, 128, hairMaterial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* o = engine.object(c.actor);
        // A missing actor ends the test here, since the lines below read through the pointer.
        ASSERT_TRUE(o);
        EXPECT_EQ(o->name, c.name);
        EXPECT_EQ(o->skeletonOwner, c.skeleton);
        EXPECT_EQ(o->position, (zv::three_d::Vec3{}));  // the skeleton places it
        EXPECT_TRUE(o->groups[0].alphaBlending);
        EXPECT_TRUE(o->groups[0].alphaTest);
        EXPECT_EQ(o->groups[0].alphaReference, c.alphaReference);
        EXPECT_EQ(materialOn(c.actor, 0), c.material);
    }
    EXPECT_EQ(s.girlHair.type, 1);
    EXPECT_EQ(s.girlHair.color, "blond");
    EXPECT_EQ(s.boyHair.type, 1);
    EXPECT_EQ(s.boyHair.color, "blond");
}

TEST_F(Hair, TheFirstTexturesAreBlondLongAndOnAllThreeActors) {
    buildBoth();
    const AvatarState& s = avatarState();
    // The first two files are the companion's colour and style pictures, the next two the user's.
    // The digit is the hair type, so type 1 asks for H1A.jpg and H1B.jpg.
    EXPECT_TRUE(loaded("HBlond.jpg"));
    EXPECT_TRUE(loaded("H1A.jpg"));
    EXPECT_TRUE(loaded("H1BlondB.jpg"));
    EXPECT_TRUE(loaded("H1B.jpg"));
    EXPECT_EQ(textureName(s.girlHair.texture), "hair");
    EXPECT_EQ(textureName(s.boyHair.texture), "hairboy");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(textureOn(s.girlHair.actors[i], 0), s.girlHair.texture);
        EXPECT_EQ(textureOn(s.boyHair.actors[i], 0), s.boyHair.texture);
    }
    // The colour picture's alpha comes from the style map.
    EXPECT_FALSE(engine.texture(s.girlHair.texture)->picture.isNull());
}

TEST_F(Hair, AColourOfTheTableRebuildsTheTextureForTheCurrentStyle) {
    buildBoth();
    AvatarState& s = avatarState();
    // Set straight in the state because changeGirlHair takes only the colour and reads the style
    // from there. Type 3 must therefore lead to H3A.jpg.
    s.girlHair.type = 3;
    // The build has already loaded H1A.jpg, so without clearing the log the check that it is not
    // loaded would fail.
    engine.clearCalls();
    changeGirlHair(engine, "Jade");
    EXPECT_EQ(s.girlHair.color, "jade");
    EXPECT_TRUE(loaded("HJade.jpg"));
    EXPECT_TRUE(loaded("H3A.jpg"));
    EXPECT_FALSE(loaded("H1A.jpg"));
    EXPECT_EQ(texturesNamed("hair"), 1);
    for (ObjectId actor : s.girlHair.actors) EXPECT_EQ(textureOn(actor, 0), s.girlHair.texture);

    // Again with the same word: the same look, still three textures of the companion's hair.
    int before = static_cast<int>(engine.textures().size());
    // The stored word is lower case, so this also shows that the lookup ignores case. Comparing
    // the engine's total catches a texture left behind under any name, not just "hair".
    changeGirlHair(engine, "jade");
    EXPECT_EQ(static_cast<int>(engine.textures().size()), before);
    EXPECT_EQ(hairTextures(s.girlHair), 3);

    // The user's colour picture depends on the style as well: type 2 with red gives H2RedB.jpg,
    // beside the map H2B.jpg.
    s.boyHair.type = 2;
    engine.clearCalls();
    changeBoyHair(engine, "Red");
    EXPECT_EQ(s.boyHair.color, "red");
    EXPECT_TRUE(loaded("H2RedB.jpg"));
    EXPECT_TRUE(loaded("H2B.jpg"));
    EXPECT_EQ(texturesNamed("hairboy"), 1);
}

TEST_F(Hair, AWordOutsideTheTableIsStoredAndChangesNothingElse) {
    buildBoth();
    AvatarState& s = avatarState();
    // Pairs each hair state with the function that changes it, so one loop covers both avatars.
    // Two avatars by three words, less the companion's pink, leaves five cases.
    const std::pair<AvatarHair*, void (*)(zv::three_d::Engine3D&, const std::string&)> avatars[] = {
        {&s.girlHair, changeGirlHair}, {&s.boyHair, changeBoyHair}};
    for (const auto& [hair, change] : avatars)
        for (const char* word : {"green", "", "Pink"}) {
            if (hair == &s.girlHair && std::string(word) == "Pink") continue;  // the companion has pink
            TextureId texture = hair->texture;
            engine.clearCalls();
            change(engine, word);
            EXPECT_EQ(hair->color, zv::lowerCase(word));
            // An empty log shows that the word was turned down before any logged engine call, so
            // no texture was rebuilt or put on again.
            EXPECT_TRUE(engine.calls().empty()) << word;
            EXPECT_EQ(hair->texture, texture);
        }
}

TEST_F(Hair, AHairTypeWithoutAStyleTakesTheLongStylesMap) {
    buildBoth();
    AvatarState& s = avatarState();
    // The styles are numbered 1 to 3, so 7 has none. The colour must still be applied, with
    // H1A.jpg as its map.
    s.girlHair.type = 7;
    engine.clearCalls();
    changeGirlHair(engine, "red");
    EXPECT_TRUE(loaded("HRed.jpg"));
    EXPECT_TRUE(loaded("H1A.jpg"));
    EXPECT_GT(s.girlHair.texture, 0);
    EXPECT_EQ(hairTextures(s.girlHair), 3);
}

// ---- skin sets

TEST(SkinSetFile, KeysAreFoundAnywhereInAnyCaseTheFirstCounting) {
    // The parser works on text alone, so no engine or folder is needed. A missing key, an empty
    // value and a value that holds a path all give an empty name, which callers cannot tell apart.
    struct Case {
        const char* text;
        const char* face;
        const char* body;
    } cases[] = {
        {"FaceTexture=f.jpg\r\nBodyTexture=b.jpg\r\n", "f.jpg", "b.jpg"},
        {"BodyTexture=b.jpg\r\nFaceTexture=f.jpg\r\n", "f.jpg", "b.jpg"},      // either order
        {"facetexture=f.jpg\r\nBODYTEXTURE=b.jpg\r\n", "f.jpg", "b.jpg"},      // any case
        {"FaceTexture=1.jpg\r\nFaceTexture=2.jpg\r\n", "1.jpg", ""},          // the first counts
        {"BodyTexture=b.jpg\r\n", "", "b.jpg"},                               // a key missing
        {"FaceTexture=f.jpg\r\nBodyTexture=b.jpg", "f.jpg", "b.jpg"},         // a last line without CR LF
        {"FaceTexture=..\r\nBodyTexture=..\\..\\x.jpg\r\n", "", ""},           // leaves the folder
        {"FaceTexture=sub/f.jpg\r\nBodyTexture=\r\n", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SkinSet set = parseSkinSet(c.text);
        EXPECT_EQ(set.faceFile, c.face) << c.text;
        EXPECT_EQ(set.bodyFile, c.body) << c.text;
    }
}

TEST_F(SkinSets, ACompanionSetPutsItsPicturesOnTheFaceAndBodyGroups) {
    AvatarState& s = avatarState();
    changeGirlTextures(engine, "Pellira");
    // Applied twice on purpose: the second run must replace the first run's textures, which the
    // counts of 1 below confirm.
    changeGirlTextures(engine, "Pellira");
    EXPECT_EQ(s.skins.girlSetName, "Pellira");
    EXPECT_EQ(texturesNamed("girlface"), 1);
    EXPECT_EQ(texturesNamed("girlbody"), 1);
    // One face texture covers three groups, while the body texture is checked on group 0.
    for (int group : {4, 3, 5}) EXPECT_EQ(textureOn(s.girlBody, group), s.skins.girlFace) << group;
    EXPECT_EQ(textureOn(s.girlBody, 0), s.skins.girlBody);
    EXPECT_EQ(textureOn(s.girlBody, 1), 0);  // the nails keep their own colours
    EXPECT_FALSE(engine.texture(s.skins.girlFace)->picture.isNull());
    EXPECT_TRUE(zvtest::presenter().shown.empty());
}

TEST_F(SkinSets, AUserSetDressesBodyAndEyesWithoutRecordingItsName) {
    AvatarState& s = avatarState();
    // The eye picture comes from this name in the state, not from the set file. Blue.jpg is the
    // iris picture the fixture writes.
    s.boyEyeTextureName = "Blue";
    // Given a value beforehand, so the last check can show that a user's set leaves the
    // companion's name alone.
    s.skins.girlSetName = "Pellira";
    changeBoyTextures(engine, "Brusk");
    changeBoyTextures(engine, "Brusk");
    EXPECT_EQ(texturesNamed("boybody"), 1);
    EXPECT_EQ(texturesNamed("Iris"), 1);
    for (int group = 0; group < 4; ++group) EXPECT_EQ(textureOn(s.boyBody, group), s.skins.boyBody);
    EXPECT_EQ(textureOn(s.boyEyes, 0), s.skins.boyIris);
    // Needed beside the comparison above, which would also hold if no iris had loaded and both
    // sides were 0.
    EXPECT_GT(s.skins.boyIris, 0);
    EXPECT_EQ(s.skins.girlSetName, "Pellira");
}

TEST_F(SkinSets, ASetThatCannotBeReadIsReportedAndChangesNothing) {
    AvatarState& s = avatarState();
    // A good set goes on first, so there is a name and a face texture that the failing calls could
    // disturb.
    changeGirlTextures(engine, "Pellira");
    TextureId face = s.skins.girlFace;
    // The second name leads back to the set file that does exist, so its failure shows that the
    // name itself is checked and not just whether a file is there.
    for (const char* name : {"Nobody", "../Girls/Pellira", ""}) {
        zvtest::presenter().shown.clear();
        changeGirlTextures(engine, name);
        // Stops the test unless there is exactly one message, because the next checks read the
        // first entry.
        ASSERT_EQ(zvtest::presenter().shown.size(), 1u) << name;
        // In plain words, naming the set; never the error report.
        EXPECT_NE(zvtest::presenter().shown[0].text.find("The skin set \"" + std::string(name) + "\""), std::string::npos)
            << zvtest::presenter().shown[0].text;
        EXPECT_EQ(zvtest::presenter().shown[0].text.find("Location:"), std::string::npos);
        EXPECT_EQ(s.skins.girlSetName, "Pellira");
        EXPECT_EQ(s.skins.girlFace, face);
        EXPECT_EQ(textureOn(s.girlBody, 4), face);
    }
    zvtest::presenter().shown.clear();
    changeBoyTextures(engine, "Nobody");
    EXPECT_EQ(zvtest::presenter().shown.size(), 1u);
}

TEST_F(SkinSets, TheDefaultAppearanceShowsTheBraTheDefaultSetsAndTheHairColour) {
    AvatarState& s = avatarState();
    // Only the stored word changes here; the textures are still blond. Loading HRed.jpg then shows
    // that the default appearance rebuilds the hair from the stored colour instead of resetting
    // it.
    s.girlHair.color = "red";
    engine.clearCalls();
    applyDefaultAppearance(engine);
    EXPECT_TRUE(s.wearing.girlBra);
    EXPECT_EQ(s.skins.girlSetName, "Pellira");
    EXPECT_GT(s.skins.boyBody, 0);
    EXPECT_EQ(s.girlHair.color, "red");
    std::vector<std::string> loads = texturesLoaded();
    EXPECT_TRUE(std::any_of(loads.begin(), loads.end(), [](const std::string& c) { return c.find("/HRed.jpg\"") != std::string::npos; }));
    // His eyes get the bundled appearance's iris, never a picture without a name.
    EXPECT_EQ(s.boyEyeTextureName, "Brown");
    // The fixture writes no Brown.jpg to the Iris folder, so this checks what the engine was asked
    // to load, not that a picture arrived.
    EXPECT_TRUE(std::any_of(loads.begin(), loads.end(), [](const std::string& c) { return c.find("Brown.jpg\"") != std::string::npos; }));
    // An empty eye name would give a path ending in a separator and ".jpg", so both kinds of
    // separator are looked for.
    EXPECT_FALSE(std::any_of(loads.begin(), loads.end(), [](const std::string& c) { return c.find("/.jpg\"") != std::string::npos || c.find("\\\\.jpg\"") != std::string::npos; }));
    EXPECT_EQ(engine.material(s.materials.bra)->opacity, 1);
    EXPECT_TRUE(zvtest::presenter().shown.empty());
}
