// The face editor's window over a recording head: which slider moves when, the hair and
// texture-set choices, and profiles saved, listed, loaded and deleted through the editor; and the
// editor over the program's head on the recording engine, slider to morph weight.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>

#include <QListWidget>

#include "3d/head/face_editor_window.h"
#include "../windows_fixture.h"

// The sliders as the profiles number them.
constexpr int kMad = 7;
constexpr int kThinFat = 8;
constexpr int kHappy = 5;
constexpr int kSad = 6;

namespace {

std::vector<std::string> items(QListWidget* list) {
    std::vector<std::string> names;
    for (int i = 0; i < list->count(); ++i) names.push_back(list->item(i)->text().toStdString());
    return names;
}
void select(QListWidget* list, const std::string& name) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().toStdString() == name) list->setCurrentRow(i);
}

class RecordingHead : public zv::face::FaceEditorTarget {
public:
    std::vector<std::string> calls;
    std::vector<std::string> sets;
    std::vector<std::string> profiles;
    std::function<bool(const std::string&)> write;
    std::function<void(const std::string&)> onLoad;
    bool deletes = true;
    std::string failingSet;  // a set that does not load

    void applySlider(int slider, int value) override {
        calls.push_back("slider " + std::to_string(slider) + " " + std::to_string(value));
    }
    void setHairColor(const std::string& color) override { calls.push_back("color " + color); }
    void setHairModel(const std::string& model) override { calls.push_back("model " + model); }
    bool loadTextureSet(const std::string& name) override {
        calls.push_back("set " + name);
        return name != failingSet;
    }
    void setBackground(const std::string& path) override { calls.push_back("background " + path); }
    bool saveProfile(const std::string& name) override {
        calls.push_back("save " + name);
        return write ? write(name) : true;
    }
    bool loadProfile(const std::string& name) override {
        calls.push_back("load " + name);
        if (onLoad) onLoad(name);
        return true;
    }
    bool deleteProfile(const std::string& name) override {
        calls.push_back("delete " + name);
        if (deletes) std::erase(profiles, name);  // the folder no longer holds its file
        return deletes;
    }
    std::vector<std::string> textureSetNames() override { return sets; }
    std::vector<std::string> profileNames() override { return profiles; }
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
        head.sets = {"Other", "Pellira"};
        head.profiles = {"Calm", "Wild"};
        FaceEditorWindow& w = faceEditorWindow();
        head.calls.clear();
        return w;
    }
    RecordingHead head;
};

TEST_F(FaceEditorWindowTest, SlidersMoveTheirMorphsOnlyWhenTheValueChanges) {
    FaceEditorWindow& w = editor();
    EXPECT_EQ(w.windowTitle(), "LOADING...");
    w.setSliderValue(kThinFat, -30);
    w.setSliderValue(kThinFat, 40);
    w.setSliderValue(kThinFat, 40);  // no change: no morph
    w.setSliderValue(kMad, 150);     // clamped to 100
    w.setSliderValue(kThinFat, -150);
    EXPECT_EQ(head.calls, (std::vector<std::string>{"slider 8 -30", "slider 8 40", "slider 7 100", "slider 8 -100"}));
    EXPECT_EQ(w.sliderValue(kMad), 100);
    w.showFaceLoaded();
    EXPECT_EQ(w.windowTitle(), "Avatar Room");
}

TEST_F(FaceEditorWindowTest, HairChoicesAndMarkingAnOptionRunItsHandlerOnce) {
    FaceEditorWindow& w = editor();
    w.onHairColorClicked(4);
    w.showHairModel(2);
    w.showHairModel(2);  // already marked: nothing runs
    w.hairModelOptions[2]->click();
    EXPECT_EQ(head.calls, (std::vector<std::string>{"color pink", "model bobbed", "model curly"}));
}

TEST_F(FaceEditorWindowTest, ListsTextureSetsAndProfilesOnceAndLoadsAChosenSet) {
    FaceEditorWindow& w = editor();
    EXPECT_EQ(items(w.textureSetList), (std::vector<std::string>{"Other", "Pellira"}));
    EXPECT_EQ(items(w.profileList), (std::vector<std::string>{"Calm", "Wild"}));
    w.onTextureSetClicked();  // nothing selected
    EXPECT_TRUE(head.calls.empty());
    select(w.textureSetList, "Pellira");
    w.onTextureSetClicked();
    EXPECT_EQ(head.calls, std::vector<std::string>{"set Pellira"});
}

// A refused name is quoted with what it holds; a name that differs from a listed one only in letter
// case is that profile, replaced under its own name only when the user says so ("evening" once
// rewrote Evening.3p1 without a question and was listed beside it).
TEST_F(FaceEditorWindowTest, SaveAsRefusesSignsListsANameOnceAndEmptiesTheBox) {
    FaceEditorWindow& w = editor();
    const struct {
        QString typed;
        const char* told;
    } refused[] = {
        {"my face", "The name \"my face\" holds \" \". Please choose another name for your profile. No special "
                    "characters. Just letters and numbers."},
        {"a/b", "The name \"a/b\" holds \"/\", which parts the folders of a path"},
        {"a\nb", "The name \"a<line break>b\" holds a line break"},
        {"a\rb", "The name \"a<line break>b\" holds a line break"},
        {"..", "The name \"..\" names a folder, not a file."},
    };
    for (const auto& c : refused) {
        zvtest::presenter().shown.clear();
        w.profileNameBox->setText(c.typed);
        w.onSaveAsClicked();
        EXPECT_TRUE(shownText(c.told)) << c.told;
        EXPECT_EQ(w.profileNameBox->text(), c.typed);
        EXPECT_TRUE(head.calls.empty());
    }

    // Save As with no name saves nothing and says why.
    w.profileNameBox->setText("");
    zvtest::presenter().shown.clear();
    w.onSaveAsClicked();
    EXPECT_TRUE(shownText("Please type a name for your profile first. Just letters and numbers."));
    EXPECT_TRUE(head.calls.empty());

    // The same name again rewrites its own file; the name in another case asks first.
    zvtest::presenter().answers = {zv::MessageResult::No, zv::MessageResult::Yes};
    for (const char* name : {"Evening", "Evening", "evening", "EVENING", "wild"}) {
        zvtest::presenter().shown.clear();
        w.profileNameBox->setText(name);
        w.onSaveAsClicked();
        const bool asked = std::string(name) != "Evening";
        EXPECT_EQ(zvtest::presenter().shown.size(), asked ? 1u : 0u) << name;
        if (asked) {
            EXPECT_NE(zvtest::presenter().shown[0].text.find("There is already a face profile called "), std::string::npos);
        }
    }
    EXPECT_EQ(items(w.profileList), (std::vector<std::string>{"Calm", "Wild", "Evening"}));
    // "evening": No; "EVENING": Yes, saved as Evening; "wild": no answer left, so No.
    EXPECT_EQ(head.calls, (std::vector<std::string>{"save Evening", "save Evening", "save Evening"}));
}

TEST_F(FaceEditorWindowTest, AProfileThatCouldNotBeWrittenIsNotListed) {
    FaceEditorWindow& w = editor();
    head.write = [](const std::string&) { return false; };
    w.profileNameBox->setText("Broken");
    w.onSaveAsClicked();
    EXPECT_EQ(items(w.profileList).size(), 2u);
    EXPECT_EQ(w.profileNameBox->text(), "Broken");
}

TEST_F(FaceEditorWindowTest, PickingLoadingAndDeletingAProfile) {
    FaceEditorWindow& w = editor();
    // Nothing selected: LOAD and Delete do nothing.
    w.onLoadClicked();
    w.onDeleteClicked();
    EXPECT_TRUE(head.calls.empty());
    EXPECT_EQ(items(w.profileList).size(), 2u);

    select(w.profileList, "Wild");
    w.onProfileClicked();
    EXPECT_EQ(w.profileNameBox->text(), "Wild");
    head.onLoad = [&](const std::string&) { w.setSliderValue(kHappy, 90); };
    w.onLoadClicked();
    EXPECT_EQ(head.calls, (std::vector<std::string>{"load Wild", "slider 5 90"}));

    head.calls.clear();
    w.onDeleteClicked();
    EXPECT_EQ(head.calls, std::vector<std::string>{"delete Wild"});
    EXPECT_EQ(items(w.profileList), std::vector<std::string>{"Calm"});

    // A profile whose file could not be deleted stays listed.
    head.deletes = false;
    select(w.profileList, "Calm");
    w.onDeleteClicked();
    EXPECT_EQ(items(w.profileList), std::vector<std::string>{"Calm"});
}

// Delete leaves no row chosen: a second click (a double click on Delete) deletes nothing more,
// whichever row the deleted one stood before or after.
TEST_F(FaceEditorWindowTest, ASecondClickOnDeleteDeletesNothing) {
    for (const char* chosen : {"Alpha", "Beta"}) {
        SCOPED_TRACE(chosen);
        zv::destroyAllFormsForTests();
        head.profiles = {"Alpha", "Beta"};
        FaceEditorWindow& w = faceEditorWindow();
        head.calls.clear();
        select(w.profileList, chosen);
        w.onDeleteClicked();
        w.onDeleteClicked();
        w.onLoadClicked();
        EXPECT_EQ(head.calls, std::vector<std::string>{std::string("delete ") + chosen});
        EXPECT_EQ(items(w.profileList).size(), 1u);
        EXPECT_TRUE(w.profileList->selectedItems().isEmpty());
    }
}

// The texture-set list shows the set the head wears: the one a loaded profile or the head's start
// names, the one clicked, and after a set that would not load, the one still worn.
TEST_F(FaceEditorWindowTest, TheTextureSetListShowsTheSetInUse) {
    FaceEditorWindow& w = editor();
    auto chosen = [&w] {
        const QList<QListWidgetItem*> rows = w.textureSetList->selectedItems();
        return rows.isEmpty() ? std::string("(none)") : rows.front()->text().toStdString();
    };
    EXPECT_EQ(chosen(), "(none)");
    w.showTextureSet("Pellira");
    EXPECT_EQ(chosen(), "Pellira");
    select(w.textureSetList, "Other");
    w.onTextureSetClicked();
    EXPECT_EQ(chosen(), "Other");
    head.failingSet = "Pellira";
    select(w.textureSetList, "Pellira");
    w.onTextureSetClicked();
    EXPECT_EQ(chosen(), "Other");
    w.showTextureSet("Gone");
    EXPECT_EQ(chosen(), "(none)");
    EXPECT_EQ(head.calls, (std::vector<std::string>{"set Other", "set Pellira"}));
}

TEST_F(FaceEditorWindowTest, ABackgroundPictureIsHandedToTheHeadAndACancelKeepsTheOld) {
    FaceEditorWindow& w = editor();
    chosenPicture = (dataRoot / "sunset.jpg").string();
    QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(chosenPicture), "JPG");
    w.onBackgroundClicked();
    const std::string picture = chosenPicture;
    chosenPicture = "";
    w.onBackgroundClicked();
    EXPECT_EQ(head.calls, std::vector<std::string>{"background " + picture});
}

TEST_F(FaceEditorWindowTest, ClosingHidesAndReopeningShowsTheSameState) {
    FaceEditorWindow& w = editor();
    w.setSliderValue(kSad, 33);
    w.profileNameBox->setText("Draft");
    w.show();
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(&faceEditorWindow(), &w);
    EXPECT_EQ(w.sliderValue(kSad), 33);
    EXPECT_EQ(w.profileNameBox->text(), "Draft");
    zv::programState().shuttingDown = true;
    EXPECT_TRUE(w.unload());
}

}  // namespace

// The editor over a small head built on the recording engine: a slider moves its morph weight, and
// a profile saved through the editor comes back through LOAD.
#include "../3d/head_fixtures.h"
#include "3d/engine/prepared_files.h"

namespace {

class FaceEditorOverHead : public zvtest::WindowsTest {
protected:
    void SetUp() override {
        zvtest::WindowsTest::SetUp();
        rig.start(StartingView::Head);
        ASSERT_TRUE(rig.face.built());
        target = zv::face::headEditorTarget([this]() -> zv::three_d::FaceAvatar& { return rig.face; },
                                            []() -> zv::three_d::FaceSliders& { return faceEditorWindow(); });
        zv::face::setFaceEditorTargetForTests(target.get());
    }
    void TearDown() override {
        zv::face::setFaceEditorTargetForTests(nullptr);
        zvtest::WindowsTest::TearDown();
    }
    zvtest::HeadRig rig;
    std::unique_ptr<zv::face::FaceEditorTarget> target;
};

TEST_F(FaceEditorOverHead, SlidersSetTheirMorphWeights) {
    FaceEditorWindow& w = faceEditorWindow();
    w.setSliderValue(kThinFat, -100);
    EXPECT_FLOAT_EQ(rig.face.morphWeight("Face1Thin"), 1.0f);
    w.setSliderValue(kThinFat, -30);
    w.setSliderValue(kThinFat, 40);
    EXPECT_FLOAT_EQ(rig.face.morphWeight("Face1Fat"), 0.4f);
    EXPECT_FLOAT_EQ(rig.face.morphWeight("Face1Thin"), 0.3f);  // the other side keeps its weight
    w.setSliderValue(kThinFat, 0);
    EXPECT_FLOAT_EQ(rig.face.morphWeight("Face1Fat"), 0.0f);
    w.setSliderValue(1, 50);
    EXPECT_FLOAT_EQ(rig.face.morphWeight("Face1Asian"), 0.5f);
    w.setSliderValue(3, 100);
    EXPECT_FLOAT_EQ(rig.face.morphWeight("Face1Indian"), 1.0f);
}

TEST_F(FaceEditorOverHead, AProfileSavedThroughTheEditorLoadsBack) {
    FaceEditorWindow& w = faceEditorWindow();
    w.setSliderValue(kHappy, 70);
    w.setSliderValue(kThinFat, -20);
    w.onHairColorClicked(2);  // red
    w.profileNameBox->setText("Mine");
    w.onSaveAsClicked();
    const std::string saved = rig.data.read("3DMedia/Data/Profiles/Mine.3p1");
    EXPECT_NE(saved.find("Happy=70\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Thin=20\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("red"), std::string::npos) << saved;
    EXPECT_NE(items(w.profileList).size(), 0u);

    w.setSliderValue(kHappy, 0);
    w.setSliderValue(kThinFat, 50);
    select(w.profileList, "Mine");
    w.onLoadClicked();
    EXPECT_EQ(w.sliderValue(kHappy), 70);
    EXPECT_EQ(w.sliderValue(kThinFat), -20);
    EXPECT_FLOAT_EQ(rig.face.morphWeight("Face1Smile"), 0.7f);
    EXPECT_EQ(rig.face.look().hairColor, "red");
}

// Evening, then "evening" with another face: the question comes first, No keeps Evening.3p1, Yes
// rewrites it under its own name; no second file or row is made, and Delete takes the file listed.
TEST_F(FaceEditorOverHead, ANameInAnotherLetterCaseIsTheSameProfileAndFile) {
    FaceEditorWindow& w = faceEditorWindow();
    w.profileNameBox->setText("Evening");
    w.onSaveAsClicked();
    const std::string evening = rig.data.read("3DMedia/Data/Profiles/Evening.3p1");
    ASSERT_NE(evening.find("Sad=0\r\n"), std::string::npos) << evening;
    w.setSliderValue(kSad, 88);
    for (const zv::MessageResult answer : {zv::MessageResult::No, zv::MessageResult::Yes}) {
        zvtest::presenter().answers = {answer};
        w.profileNameBox->setText("evening");
        w.onSaveAsClicked();
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(rig.data.file("3DMedia/Data/Profiles")))
            if (entry.path().extension() == ".3p1" && entry.path().stem() != "LastRun") files.push_back(entry.path().stem().string());
        EXPECT_EQ(files, std::vector<std::string>{"Evening"});
        const std::string now = rig.data.read("3DMedia/Data/Profiles/Evening.3p1");
        EXPECT_NE(now.find(answer == zv::MessageResult::Yes ? "Sad=88\r\n" : "Sad=0\r\n"), std::string::npos) << now;
        const std::vector<std::string> rows = items(w.profileList);
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "Evening"), 1);
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "evening"), 0);
    }
    select(w.profileList, "Evening");
    w.onDeleteClicked();
    EXPECT_FALSE(std::filesystem::exists(rig.data.file("3DMedia/Data/Profiles/Evening.3p1")));
    const std::vector<std::string> rows = items(w.profileList);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Evening"), 0);
}

// After LOAD the texture-set list shows the set the profile put on the head, not the row clicked
// before.
TEST_F(FaceEditorOverHead, LoadingAProfileShowsItsTextureSetInTheList) {
    FaceEditorWindow& w = faceEditorWindow();
    select(w.textureSetList, "Pellira");
    w.onTextureSetClicked();
    w.profileNameBox->setText("WithPellira");
    w.onSaveAsClicked();
    select(w.textureSetList, "Other");
    w.onTextureSetClicked();
    ASSERT_EQ(rig.face.look().textureSet, "Other");
    select(w.profileList, "WithPellira");
    w.onLoadClicked();
    EXPECT_EQ(rig.face.look().textureSet, "Pellira");
    const QList<QListWidgetItem*> rows = w.textureSetList->selectedItems();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front()->text(), "Pellira");
}

// The head's first opening as the program makes it, the face editor its sliders and every file
// read ahead: the editor marks the hair model the build loaded, which runs that option's handler,
// and the head must not read that model and its pictures a second time then.
TEST_F(FaceEditorOverHead, TheFirstOpeningReadsNothingTwiceWithTheEditorAsItsSliders) {
    zvtest::HeadRig head;
    // "LastRun" as a first start finds it: the start's set and hair model, another colour.
    head.data.write("3DMedia/Data/Profiles/LastRun.3p1",
                    "TextureSet=Pellira\r\nHairColor=brown\r\nHairModel=natural\r\nHappy=25\r\n\r\n");
    auto editedHead = zv::face::headEditorTarget([&head]() -> zv::three_d::FaceAvatar& { return head.face; },
                                                 []() -> zv::three_d::FaceSliders& { return faceEditorWindow(); });
    zv::face::setFaceEditorTargetForTests(editedHead.get());
    zv::three_d::PreparedFiles files;
    head.engine.readFilesThrough(files);
    zv::three_d::ThreeDContext context{head.engine, head.windows, head.state, head.face, faceEditorWindow(),
                                       head.context.settings};
    const zv::three_d::PreparationList list = zv::three_d::talkingHeadFilesToPrepare(context.settings);
    files.prepare(list);
    files.waitUntilPrepared();
    head.engine.clearCalls();
    head.state.viewToStart = StartingView::Head;
    zv::three_d::startThreeDView(context, [] {});

    EXPECT_EQ(files.counts().readHereAll(), 0);
    EXPECT_EQ(files.counts().taken, static_cast<int>(list.files.size()));
    const std::vector<std::string>& calls = head.engine.calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& call) {
                                return call.rfind("loadModel(", 0) == 0 && call.find("BH1.tvm") != std::string::npos;
                            }),
              1);
    EXPECT_TRUE(faceEditorWindow().hairModelOptions[0]->isChecked());
    EXPECT_EQ(head.face.look().hairColor, "brown");
}

}  // namespace
