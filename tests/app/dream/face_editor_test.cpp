// The face editor's rules and window over a recording head: the slider-to-weight rule, the hair
// and texture-set choices, and profiles saved, listed, loaded and deleted through the editor.
#include <gtest/gtest.h>

#include <QListWidget>

#include "3d/face_editor.h"
#include "3d/face_editor_window.h"
#include "windows_fixture.h"

using zv::face::FaceSlider;
using zv::face::morphWeightFor;
using zv::face::MorphWeight;

namespace {

TEST(FaceEditorRules, EachSliderMovesItsTargetByAHundredth) {
    struct Case {
        FaceSlider slider;
        int value;
        MorphWeight weight;
    };
    const Case cases[] = {
        {FaceSlider::Asian, 50, {"Face1Asian", 0.5f}},
        {FaceSlider::Arabic, 100, {"Face1Indian", 1.0f}},
        {FaceSlider::Age, 0, {"Face1Old", 0.0f}},
        {FaceSlider::Happy, 25, {"Face1Smile", 0.25f}},
        {FaceSlider::Tesmo, 7, {"Face1Tesmo", 0.07f}},
        // The thin/fat slider: thin below 0 (by minus the value), fat from 0 up.
        {FaceSlider::ThinFat, -100, {"Face1Thin", 1.0f}},
        {FaceSlider::ThinFat, -30, {"Face1Thin", 0.3f}},
        {FaceSlider::ThinFat, 0, {"Face1Fat", 0.0f}},
        {FaceSlider::ThinFat, 40, {"Face1Fat", 0.4f}},
    };
    for (const Case& c : cases) {
        const MorphWeight w = morphWeightFor(c.slider, c.value);
        EXPECT_EQ(w.target, c.weight.target) << c.value;
        EXPECT_FLOAT_EQ(w.weight, c.weight.weight) << c.value;
    }
}

TEST(FaceEditorRules, ProfileNamesAreLettersAndDigitsOnly) {
    for (const char* name : {"a", "7", "Evening2", "ZZ"}) EXPECT_TRUE(zv::face::isProfileNameAllowed(name)) << name;
    for (const char* name : {"", "my face", "a-b", "x.y", "..", "a/b", "caf\xe9"})
        EXPECT_FALSE(zv::face::isProfileNameAllowed(name)) << name;
}

class RecordingHead : public zv::face::FaceEditorTarget {
public:
    std::vector<std::string> calls;
    std::function<bool(const std::string&)> write;
    std::function<void(const std::string&)> onLoad;

    void setMorphWeight(const std::string& target, float weight) override {
        calls.push_back("morph " + target + " " + std::to_string(static_cast<int>(weight * 100 + 0.5f)));
    }
    void setHairColor(const std::string& color) override { calls.push_back("color " + color); }
    void setHairModel(const std::string& model) override { calls.push_back("model " + model); }
    void loadTextureSet(const std::string& name) override { calls.push_back("set " + name); }
    void setBackground(const std::string& path) override { calls.push_back("background " + path); }
    bool saveProfile(const std::string& name) override {
        calls.push_back("save " + name);
        return write ? write(name) : true;
    }
    void loadProfile(const std::string& name) override {
        calls.push_back("load " + name);
        if (onLoad) onLoad(name);
    }
};

std::string chosenPicture;
std::string answerPicture() { return chosenPicture; }

class FaceEditorWindowTest : public zvtest::WindowsTest {
protected:
    void SetUp() override {
        zvtest::WindowsTest::SetUp();
        zv::face::setFaceEditorTargetForTests(&head);
        zv::face::setFacePictureChooserForTests(answerPicture);
    }
    void TearDown() override {
        zv::face::setFaceEditorTargetForTests(nullptr);
        zv::face::setFacePictureChooserForTests(nullptr);
        zvtest::WindowsTest::TearDown();
    }
    FaceEditorWindow& editor() {
        FaceEditorWindow& w = faceEditorWindow();
        head.calls.clear();
        return w;
    }
    static std::vector<std::string> items(QListWidget* list) {
        std::vector<std::string> names;
        for (int i = 0; i < list->count(); ++i) names.push_back(list->item(i)->text().toStdString());
        return names;
    }
    static void select(QListWidget* list, const std::string& name) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().toStdString() == name) list->setCurrentRow(i);
    }
    RecordingHead head;
};

TEST_F(FaceEditorWindowTest, SlidersMoveTheirMorphsOnlyWhenTheValueChanges) {
    FaceEditorWindow& w = editor();
    EXPECT_EQ(w.windowTitle(), "LOADING...");
    w.setSliderValue(FaceSlider::ThinFat, -30);
    w.setSliderValue(FaceSlider::ThinFat, 40);
    w.setSliderValue(FaceSlider::ThinFat, 40);  // no change: no morph
    w.setSliderValue(FaceSlider::Mad, 150);     // clamped to 100
    EXPECT_EQ(head.calls, (std::vector<std::string>{"morph Face1Thin 30", "morph Face1Fat 40", "morph Face1Mad 100"}));
    EXPECT_EQ(w.sliderValue(FaceSlider::Mad), 100);
    w.setHeadLoaded(true);
    EXPECT_EQ(w.windowTitle(), "Avatar Room");
}

TEST_F(FaceEditorWindowTest, HairChoicesAndMarkingAnOptionRunItsHandlerOnce) {
    FaceEditorWindow& w = editor();
    w.onHairColorClicked(4);
    w.markHairModel("bobbed");
    w.markHairModel("bobbed");  // already marked: nothing runs
    w.hairModelOptions[2]->click();
    EXPECT_EQ(head.calls, (std::vector<std::string>{"color pink", "model bobbed", "model curly"}));
}

TEST_F(FaceEditorWindowTest, ListsTextureSetsAndProfilesFromTheirFolders) {
    write("3DMedia/TSets/Pellira.tst", "SkinTexture=x.jpg\r\n");
    write("3DMedia/TSets/Other.tst", "");
    write("3DMedia/TSets/readme.txt", "");
    write("3DMedia/Data/Profiles/LastRun.3p1", "");
    FaceEditorWindow& w = editor();
    EXPECT_EQ(items(w.textureSetList), (std::vector<std::string>{"Other", "Pellira"}));
    EXPECT_EQ(items(w.profileList), (std::vector<std::string>{"LastRun"}));
    select(w.textureSetList, "Pellira");
    w.onTextureSetClicked();
    EXPECT_EQ(head.calls, std::vector<std::string>{"set Pellira"});
}

TEST_F(FaceEditorWindowTest, SaveAsRefusesSignsListsANameOnceAndEmptiesTheBox) {
    FaceEditorWindow& w = editor();
    w.profileNameBox->setText("my face");
    w.onSaveAsClicked();
    EXPECT_TRUE(shownText("Please choose another name for your profile. No special characters. Just letters and numbers."));
    EXPECT_EQ(w.profileNameBox->text(), "my face");
    EXPECT_TRUE(head.calls.empty());

    w.profileNameBox->setText("");
    w.onSaveAsClicked();  // an empty name is ignored silently
    EXPECT_TRUE(head.calls.empty());

    for (const char* name : {"Evening", "Evening", "evening"}) {
        w.profileNameBox->setText(name);
        w.onSaveAsClicked();
        EXPECT_EQ(w.profileNameBox->text(), "");
    }
    EXPECT_EQ(items(w.profileList), (std::vector<std::string>{"Evening", "evening"}));
    EXPECT_EQ(head.calls, (std::vector<std::string>{"save Evening", "save Evening", "save evening"}));
}

TEST_F(FaceEditorWindowTest, AProfileThatCouldNotBeWrittenIsNotListed) {
    FaceEditorWindow& w = editor();
    head.write = [](const std::string&) { return false; };
    w.profileNameBox->setText("Broken");
    w.onSaveAsClicked();
    EXPECT_TRUE(items(w.profileList).empty());
    EXPECT_EQ(w.profileNameBox->text(), "Broken");
}

TEST_F(FaceEditorWindowTest, PickingLoadingAndDeletingAProfile) {
    write("3DMedia/Data/Profiles/Calm.3p1", "Happy=10\r\n");
    write("3DMedia/Data/Profiles/Wild.3p1", "Happy=90\r\n");
    FaceEditorWindow& w = editor();
    // Nothing selected: LOAD and Delete do nothing.
    w.onLoadClicked();
    w.onDeleteClicked();
    EXPECT_TRUE(head.calls.empty());
    EXPECT_EQ(items(w.profileList).size(), 2u);

    select(w.profileList, "Wild");
    w.onProfileClicked();
    EXPECT_EQ(w.profileNameBox->text(), "Wild");
    head.onLoad = [&](const std::string&) { w.setSliderValue(FaceSlider::Happy, 90); };
    w.onLoadClicked();
    EXPECT_EQ(head.calls, (std::vector<std::string>{"load Wild", "morph Face1Smile 90"}));

    w.onDeleteClicked();
    EXPECT_EQ(items(w.profileList), std::vector<std::string>{"Calm"});
    EXPECT_FALSE(std::filesystem::exists(dataRoot / "3DMedia/Data/Profiles/Wild.3p1"));
    EXPECT_TRUE(std::filesystem::exists(dataRoot / "3DMedia/Data/Profiles/Calm.3p1"));

    // An entry whose file is already gone still leaves the list.
    std::filesystem::remove(dataRoot / "3DMedia/Data/Profiles/Calm.3p1");
    select(w.profileList, "Calm");
    w.onDeleteClicked();
    EXPECT_TRUE(items(w.profileList).empty());
}

TEST_F(FaceEditorWindowTest, ABackgroundPictureIsHandedToTheHeadAndACancelKeepsTheOld) {
    FaceEditorWindow& w = editor();
    chosenPicture = "/pictures/sunset.jpg";
    w.onBackgroundClicked();
    chosenPicture = "";
    w.onBackgroundClicked();
    EXPECT_EQ(head.calls, std::vector<std::string>{"background /pictures/sunset.jpg"});
}

TEST_F(FaceEditorWindowTest, ClosingHidesAndReopeningShowsTheSameState) {
    FaceEditorWindow& w = editor();
    w.setSliderValue(FaceSlider::Sad, 33);
    w.profileNameBox->setText("Draft");
    w.show();
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(&faceEditorWindow(), &w);
    EXPECT_EQ(w.sliderValue(FaceSlider::Sad), 33);
    EXPECT_EQ(w.profileNameBox->text(), "Draft");
    zv::programState().shuttingDown = true;
    EXPECT_TRUE(w.unload());
}

}  // namespace
