// The talking head's look: its hair and texture sets on the recording back-end, and the face
// profiles that keep it (the file's lines, the thin-to-fat slider's two keys, the order a load
// applies things in, and broken or missing profiles that keep the face as it is).
#include <gtest/gtest.h>

#include "zv/files.h"

#include <cstdio>
#include <filesystem>

#include "3d/head/texture_sets.h"
#include "head_fixtures.h"
#include "zv/cp1252.h"

using namespace zv::three_d;
using zvtest::HeadRig;

namespace {

// The head built as a face view's first start builds it, without a "LastRun".
struct BuiltHead : HeadRig {
    BuiltHead() { start(StartingView::Head); }
    QColor pixelOf(TextureId texture) const {
        const TextureState* t = engine.texture(texture);
        return t ? t->picture.pixelColor(0, 0) : QColor();
    }
    int texturesNamed(const std::string& name) const {
        int n = 0;
        for (const auto& [id, texture] : engine.textures()) n += texture.name == name;
        return n;
    }
    bool load(const std::string& name, std::string& why) { return loadFaceProfile(face, sliders, name, why); }
    bool save(const std::string& name) {
        std::string why;
        return saveFaceProfile(face, sliders, name, why);
    }
};

const char* kFullProfile =
    "TextureSet=Other\r\nHairColor=pink\r\nHairModel=bobbed\r\nAsian=10\r\nAfrican=20\r\nArabic=30\r\nAge=40\r\n"
    "Happy=50\r\nSad=60\r\nMad=70\r\nThin=0\r\nFat=45\r\nPellira=80\r\nTesmo=90\r\nBackground=%s\r\n\r\n";

}  // namespace

// ---- the head

TEST(FaceAvatar, SeventeenTargetsWithTheReferenceFirst) {
    BuiltHead head;
    const ObjectState* actor = head.engine.object(head.face.actor());
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->name, "Face1Base");
    EXPECT_EQ(actor->position, (Vec3{0, 0, 150}));
    // The reference gives the base shape; the other sixteen are targets, in the order added.
    ASSERT_EQ(head.engine.morphTargetCount(head.face.actor()), 16);
    EXPECT_EQ(head.engine.objectName(actor->morphReference), "Face1Ref");
    EXPECT_EQ(actor->targets[2].name, "Face1Smile");
    EXPECT_EQ(head.engine.objectName(actor->targets[2].mesh), "FaceSmile");
    // Each part's picture is on its own group.
    for (FacePart part : {FacePart::Skin, FacePart::Mouth, FacePart::LowerTeeth})
        EXPECT_EQ(actor->groups.at(facePartGroup(part)).texture, head.face.partTexture(part));
}

TEST(FaceAvatar, AColourChangeLeavesOneCombinedHairTexture) {
    BuiltHead head;
    EXPECT_EQ(head.texturesNamed("hair1"), 1);  // the first build names colour and alpha
    head.face.look().hairColor = "red";
    head.face.loadHairColor("red");
    EXPECT_EQ(head.texturesNamed("hair1"), 0);
    EXPECT_EQ(head.texturesNamed("hair2"), 0);
    EXPECT_EQ(head.texturesNamed("hair3"), 1);
    const ObjectState* hair = head.engine.object(head.face.hair());
    const TextureId worn = hair->groups.at(0).texture;
    EXPECT_EQ(head.engine.texture(worn)->name, "hair3");
    const QColor red = head.pixelOf(worn);
    EXPECT_EQ(red.rgb(), QColor(200, 30, 30).rgb());
    EXPECT_EQ(red.alpha(), 255);
    // A name that is not one of the five (letter case counts) changes nothing.
    EXPECT_FALSE(head.face.loadHairColor("Blond"));
    EXPECT_EQ(head.engine.object(head.face.hair())->groups.at(0).texture, worn);
    // Nor does a colour whose picture does not read: the hair keeps its red, not a blank texture.
    ASSERT_TRUE(zv::writeFileAtomic(fileIn(head.face.folders().textures, hairColorNamed("black")->picture), "not a picture"));
    EXPECT_FALSE(head.face.loadHairColor("black"));
    EXPECT_EQ(head.engine.object(head.face.hair())->groups.at(0).texture, worn);
    EXPECT_EQ(head.pixelOf(worn).rgb(), QColor(200, 30, 30).rgb());
}

TEST(FaceAvatar, AModelChangeKeepsTheColourWithTheNewAlphaMap) {
    BuiltHead head;
    head.face.look().hairColor = "red";
    head.face.loadHairColor("red");
    head.face.look().hairModel = "curly";
    head.face.loadHairModel("curly");
    const ObjectState* hair = head.engine.object(head.face.hair());
    const QColor combined = head.pixelOf(hair->groups.at(0).texture);
    EXPECT_EQ(combined.rgb(), QColor(200, 30, 30).rgb());
    EXPECT_NEAR(combined.alpha(), 64, 1);
    EXPECT_TRUE(hair->groups.at(0).alphaBlending);
    // The curly model's tested pixels write no depth; the two straight ones' do.
    EXPECT_FALSE(hair->groups.at(0).testedPixelsWriteDepth);
    EXPECT_EQ(hair->groups.at(0).material, head.state.hairMaterial);
    EXPECT_EQ(head.sliders.hairModelsShown, (std::vector<int>{1, 3}));  // the built hair, then curly
    // A model the hair does not know changes nothing, and a colour then keeps the old texture.
    const TextureId before = hair->groups.at(0).texture;
    head.face.look().hairModel = "";
    head.face.loadHairModel("");
    head.face.loadHairColor("black");
    EXPECT_EQ(head.engine.object(head.face.hair())->groups.at(0).texture, before);
}

// ---- texture sets

TEST(TextureSets, KeysInAnyCaseAndOrderFirstOneCountsValuesAsWritten) {
    TextureSet set = parseTextureSet(
        "Comment=1\r\nmouthtexture=m.jpg\r\nSKINTEXTURE= skin one.jpg \r\nSkinTexture=second.jpg\r\nLTeethTexture=lt.jpg");
    EXPECT_EQ(set.pictures[static_cast<int>(FacePart::Skin)], " skin one.jpg ");
    EXPECT_EQ(set.pictures[static_cast<int>(FacePart::Mouth)], "m.jpg");
    EXPECT_EQ(set.pictures[static_cast<int>(FacePart::LowerTeeth)], "lt.jpg");  // a last line without its line end
    EXPECT_EQ(set.pictures[static_cast<int>(FacePart::Tongue)], "");
    EXPECT_EQ(set.modelFile, "");
    // A key inside another line's value is no key.
    EXPECT_EQ(parseTextureSet("Note=SkinTexture=x.jpg\r\n").pictures[0], "");
}

TEST(TextureSets, ApplyingASetReplacesAllSevenPictures) {
    BuiltHead head;
    std::array<TextureId, kFacePartCount> old;
    for (int i = 0; i < kFacePartCount; ++i) old[i] = head.face.partTexture(static_cast<FacePart>(i));
    std::string why;
    ASSERT_TRUE(applyTextureSet(head.face, "Other", why)) << why;
    const ObjectState* actor = head.engine.object(head.face.actor());
    for (int i = 0; i < kFacePartCount; ++i) {
        const FacePart part = static_cast<FacePart>(i);
        EXPECT_EQ(head.engine.texture(old[i]), nullptr);
        EXPECT_EQ(head.pixelOf(head.face.partTexture(part)), QColor(50, 100 + i, 50));
        EXPECT_EQ(actor->groups.at(facePartGroup(part)).texture, head.face.partTexture(part));
    }
}

TEST(TextureSets, ASetThatCannotBeUsedKeepsTheFaceAndSaysWhy) {
    BuiltHead head;
    const TextureId skin = head.face.partTexture(FacePart::Skin);
    for (const char* name : {"Missing", "../TSets/Other", "", "a/b"}) {
        std::string why;
        EXPECT_FALSE(applyTextureSet(head.face, name, why)) << name;
        EXPECT_FALSE(why.empty()) << name;
        EXPECT_EQ(head.face.partTexture(FacePart::Skin), skin) << name;
    }
    EXPECT_EQ(textureSetNames(head.data.folders()), (std::vector<std::string>{"Other", "Pellira"}));
}

// ---- profiles

TEST(FaceProfiles, TheFileHasFifteenLinesInOrderAndAnEmptyLast) {
    BuiltHead head;
    head.sliders.setSliderValue(1, 12);
    head.sliders.setSliderValue(8, -35);
    head.sliders.setSliderValue(10, 100);
    ASSERT_TRUE(head.save("Mine"));
    const std::string background = zv::utf8ToCp1252(head.data.root()) + "3DMedia\\Textures\\Beach1.jpg";
    EXPECT_EQ(head.data.read("3DMedia/Data/Profiles/Mine.3p1"),
              "TextureSet=Pellira\r\nHairColor=blond\r\nHairModel=natural\r\nAsian=12\r\nAfrican=0\r\nArabic=0\r\n"
              "Age=0\r\nHappy=0\r\nSad=0\r\nMad=0\r\nThin=35\r\nFat=0\r\nPellira=0\r\nTesmo=100\r\nBackground=" +
                  background + "\r\n\r\n");
    const std::string first = head.data.read("3DMedia/Data/Profiles/Mine.3p1");
    ASSERT_TRUE(head.save("Mine"));
    EXPECT_EQ(head.data.read("3DMedia/Data/Profiles/Mine.3p1"), first);
}

TEST(FaceProfiles, TheThinToFatSliderRoundTripsThroughItsTwoKeys) {
    struct Case {
        int slider;
        std::string thin, fat;
        float thinWeight, fatWeight;
    };
    for (const Case& c : {Case{-35, "35", "0", 0.35f, 0}, Case{40, "0", "40", 0, 0.4f}, Case{0, "0", "0", 0, 0}}) {
        BuiltHead head;
        head.sliders.setSliderValue(kThinFatSlider, c.slider);
        ASSERT_TRUE(head.save("Shape"));
        const std::string text = head.data.read("3DMedia/Data/Profiles/Shape.3p1");
        EXPECT_NE(text.find("\r\nThin=" + c.thin + "\r\nFat=" + c.fat + "\r\n"), std::string::npos) << c.slider;
        BuiltHead other;
        other.data.write("3DMedia/Data/Profiles/Shape.3p1", text);
        std::string why;
        ASSERT_TRUE(other.load("Shape", why)) << why;
        EXPECT_EQ(other.sliders.sliderValue(kThinFatSlider), c.slider);
        EXPECT_FLOAT_EQ(other.face.morphWeight("Face1Thin"), c.thinWeight);
        EXPECT_FLOAT_EQ(other.face.morphWeight("Face1Fat"), c.fatWeight);
    }
}

TEST(FaceProfiles, ThinAndFatBothSetMoveBothAndTheSliderEndsThin) {
    BuiltHead head;
    head.data.write("3DMedia/Data/Profiles/Both.3p1", "Thin=20\r\nFat=40\r\n");
    std::string why;
    ASSERT_TRUE(head.load("Both", why)) << why;
    EXPECT_FLOAT_EQ(head.face.morphWeight("Face1Thin"), 0.2f);
    EXPECT_FLOAT_EQ(head.face.morphWeight("Face1Fat"), 0.4f);
    EXPECT_EQ(head.sliders.sliderValue(kThinFatSlider), -20);
}

TEST(FaceProfiles, ALoadAppliesEveryValueAndLowerCaseKeys) {
    BuiltHead head;
    const std::string background = zv::utf8ToCp1252(head.data.root()) + "3DMedia/Textures/ZuvaLand/DreamBackground7.jpg";
    char text[1024];
    std::snprintf(text, sizeof text, kFullProfile, background.c_str());
    std::string lowered = text;
    lowered.replace(lowered.find("Asian="), 6, "asian=");
    head.data.write("3DMedia/Data/Profiles/Full.3p1", lowered);
    std::string why;
    ASSERT_TRUE(head.load("Full", why)) << why;
    const char* targets[] = {"Face1Asian", "Face1African", "Face1Indian", "Face1Old", "Face1Smile", "Face1Sad", "Face1Mad"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_FLOAT_EQ(head.face.morphWeight(targets[i]), (i + 1) / 10.0f) << targets[i];
        EXPECT_EQ(head.sliders.sliderValue(i + 1), (i + 1) * 10);
    }
    EXPECT_EQ(head.sliders.sliderValue(kThinFatSlider), 45);
    EXPECT_EQ(head.sliders.sliderValue(9), 80);
    EXPECT_EQ(head.sliders.sliderValue(10), 90);
    EXPECT_EQ(head.face.look().textureSet, "Other");
    EXPECT_EQ(head.face.look().hairModel, "bobbed");
    EXPECT_EQ(head.pixelOf(head.engine.object(head.face.hair())->groups.at(0).texture).rgb(), QColor(240, 120, 180).rgb());
    // A background inside 3DMedia\Textures is found there, also in a folder below it.
    EXPECT_EQ(head.face.look().backgroundPicture, background);
    EXPECT_EQ(head.pixelOf(head.face.background()), QColor(40, 10, 90));
    EXPECT_EQ(head.pixelOf(head.face.partTexture(FacePart::Skin)), QColor(50, 100, 50));
}

TEST(FaceProfiles, AbsentKeysCountAsZeroOrKeepWhatTheyName) {
    BuiltHead head;
    head.sliders.setSliderValue(7, 50);
    head.face.look().hairColor = "red";
    head.face.loadHairColor("red");
    const TextureId background = head.face.background();
    const ObjectId hairMesh = head.face.hair();
    head.data.write("3DMedia/Data/Profiles/Sparse.3p1", "HairModel=natural\r\nHappy=10\r\n");
    std::string why;
    ASSERT_TRUE(head.load("Sparse", why)) << why;
    EXPECT_FLOAT_EQ(head.face.morphWeight("Face1Mad"), 0);
    EXPECT_EQ(head.sliders.sliderValue(7), 0);
    EXPECT_EQ(head.face.look().hairColor, "red");       // kept, and applied again
    EXPECT_EQ(head.face.look().textureSet, "Pellira");  // kept
    EXPECT_EQ(head.face.background(), background);      // no "Background=": unchanged
    EXPECT_EQ(head.face.hair(), hairMesh);
    EXPECT_EQ(head.sliders.hairModelsShown, std::vector<int>{1});  // only the built hair: the same model is not loaded again

    head.data.write("3DMedia/Data/Profiles/NoModel.3p1", "Happy=10\r\n");
    ASSERT_TRUE(head.load("NoModel", why)) << why;
    EXPECT_EQ(head.face.look().hairModel, "");
    EXPECT_EQ(head.sliders.hairModelsShown, std::vector<int>{1});
}

TEST(FaceProfiles, ABrokenOrMissingProfileKeepsTheFaceAndSaysWhy) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
        const char* because;
    };
    const Case cases[] = {
        {"Words", "TextureSet=Other\r\nHappy=70\r\nMad=angry\r\n", "\"Mad=\""},
        {"Empty", "Happy=\r\n", "\"Happy=\""},
        {"Large", "Age=40000\r\n", "\"Age=\""},
        {"Gone", nullptr, "not found"},
        {"../Profiles/Gone", nullptr, "not a face profile name"},
    };
    for (const Case& c : cases) {
        BuiltHead head;
        head.sliders.setSliderValue(5, 25);
        if (c.text) head.data.write(std::string("3DMedia/Data/Profiles/") + c.name + ".3p1", c.text);
        std::string why;
        EXPECT_FALSE(head.load(c.name, why)) << c.name;
        EXPECT_NE(why.find(c.because), std::string::npos) << why;
        EXPECT_EQ(head.sliders.sliderValue(5), 25) << c.name;
        EXPECT_FLOAT_EQ(head.face.morphWeight("Face1Smile"), 0.25f) << c.name;
        EXPECT_EQ(head.face.look().textureSet, "Pellira") << c.name;
    }
    BuiltHead head;
    std::string why = "untouched";
    EXPECT_TRUE(head.load("", why));  // no name: nothing read, nothing changed
    EXPECT_EQ(why, "untouched");
}

TEST(FaceProfiles, NumbersRoundHalvesToEvenAndValuesBeyondASliderMoveTheMorphFirst) {
    BuiltHead head;
    head.data.write("3DMedia/Data/Profiles/Odd.3p1", "Asian=12.5\r\nAfrican=13.5\r\nSad=150\r\n");
    std::string why;
    ASSERT_TRUE(head.load("Odd", why)) << why;
    EXPECT_EQ(head.sliders.sliderValue(1), 12);
    EXPECT_EQ(head.sliders.sliderValue(2), 14);
    // The slider stops at 100 and its change sets the morph from there.
    EXPECT_EQ(head.sliders.sliderValue(6), 100);
    EXPECT_FLOAT_EQ(head.face.morphWeight("Face1Sad"), 1.0f);
}

TEST(FaceProfiles, NamesArePlainNamesInTheirFolder) {
    for (const char* name : {"Mine", "Zuva2", "LastRun"}) EXPECT_TRUE(isFaceProfileName(name)) << name;
    for (const char* name : {"", "my face", "a.b", "../x", "x/y", "\xe9t\xe9"}) EXPECT_FALSE(isFaceProfileName(name)) << name;
    BuiltHead head;
    std::string why;
    EXPECT_FALSE(saveFaceProfile(head.face, head.sliders, "../../Settings", why));
    EXPECT_FALSE(why.empty());
    ASSERT_TRUE(head.save("Keep"));
    EXPECT_EQ(faceProfileNames(head.data.folders()), std::vector<std::string>{"Keep"});
    EXPECT_TRUE(deleteFaceProfile(head.data.folders(), "Keep", why));
    EXPECT_TRUE(faceProfileNames(head.data.folders()).empty());
    EXPECT_FALSE(deleteFaceProfile(head.data.folders(), "../Data/B1", why));
}

// A name too long for a file is told as such, with the longest a name may be, and nothing is
// written; a name one letter shorter is saved. (A 10 kB name was once told only that the profile
// "could not be written", with no reason.)
TEST(FaceProfiles, ANameTooLongForAFileIsToldWithTheLongestAllowed) {
    BuiltHead head;
    const std::size_t longest = zv::longestAtomicFileName(".3p1");
    for (const std::size_t length : {std::size_t{10240}, longest + 1}) {
        std::string why;
        EXPECT_FALSE(saveFaceProfile(head.face, head.sliders, std::string(length, 'a'), why)) << length;
        EXPECT_EQ(why, "The name is too long: a face profile's name can have at most " + std::to_string(longest) +
                           " letters. Please choose a shorter name.");
    }
    EXPECT_TRUE(faceProfileNames(head.data.folders()).empty());
    EXPECT_TRUE(head.save(std::string(longest, 'a')));
}

// A profile that could not be written says why, as every save of the program does.
TEST(FaceProfiles, AProfileThatCannotBeWrittenSaysWhy) {
    BuiltHead head;
    const std::string folder = head.data.file("3DMedia/Data/Profiles");
    std::filesystem::remove_all(folder);
    head.data.write("3DMedia/Data/Profiles", "a file where the folder belongs");
    std::string why;
    EXPECT_FALSE(saveFaceProfile(head.face, head.sliders, "Mine", why));
    EXPECT_NE(why.find("could not be written: "), std::string::npos) << why;
    EXPECT_NE(why.find("The face profile \"Mine\" was not saved."), std::string::npos) << why;
}

TEST(FaceProfiles, AMissingProfilesFolderIsMadeAgainOnSave) {
    BuiltHead head;
    std::filesystem::remove_all(head.data.file("3DMedia/Data/Profiles"));
    ASSERT_TRUE(head.save(std::string(kLastRunProfile)));
    EXPECT_FALSE(head.data.read("3DMedia/Data/Profiles/LastRun.3p1").empty());
}
