// The "Models" tab: the model list, adding a model as a mesh, choosing, deleting, the "Alpha Flag"
// and the recording after a drag, each change found in the level file on disk at once.
#include <gtest/gtest.h>

#include <filesystem>

#include "3d/world/level_text.h"
#include "3d/world/object_panel.h"
#include "level_editor_fixture.h"

using namespace zv::world;
using zv::three_d::Vec3;
using zvtest::world::LevelEditorTest;

namespace {

// A model row needs a regular file whose last extension is .x in either case. The result is
// sorted, and a folder that doesn't exist gives an empty list instead of an error.
TEST(ModelRows, ListTheModelFilesTheLoaderCanLoadBackSortedByName) {
    zvtest::TempFolder folder;
    // The last two names are near misses: "a.xyz" only begins its extension with .x, and "b.x.bak"
    // has .x in the middle.
    for (const char* name : {"tree1.x", "rock.X", "notes.txt", "a.xyz", "b.x.bak"})
        ASSERT_TRUE(zv::writeFileAtomic(folder.file(name), "x"));
    // A directory with a fitting name must not be listed, so the extension alone doesn't decide.
    std::filesystem::create_directory(folder.file("dir.x"));
    EXPECT_EQ(modelRows(folder.path()), (std::vector<std::string>{"rock.X", "tree1.x"}));
    EXPECT_TRUE(modelRows(folder.file("missing")).empty());
}

TEST(RowIdText, IsTheTextAfterTheFirstIdMark) {
    EXPECT_EQ(rowIdText("tree1.x id=12"), "12");
    // The search runs from the left, so a mark inside the model's own name wins and the rest,
    // second mark included, comes back: "x.x id=7" and not "7".
    EXPECT_EQ(rowIdText("my id=x.x id=7"), "x.x id=7");
    EXPECT_EQ(rowIdText("no mark"), "");
}

// Adds nothing to the shared fixture and only gives these tests their own suite name. The loaded
// editor, the fake engine, the message list and the file reader are inherited.
class ObjectPanelTest : public LevelEditorTest {};

TEST_F(ObjectPanelTest, TheBuildListsTheObjectsAndTheModelsAndStartsOnPosition) {
    auto& e = load();
    // Rows count from 0 while object indices count from 1: row 0 is tree1 with index 1, row 1 is
    // rock with index 2.
    EXPECT_EQ(e.view.objectRows, (std::vector<std::string>{"tree1.x id=12", "rock.x id=123456"}));
    EXPECT_EQ(e.view.modelRows, (std::vector<std::string>{"grass1.x", "rock.x", "skysphere1.X", "tree1.x"}));
    EXPECT_TRUE(e.view.positionAndAxesChosen);
    EXPECT_EQ(e.editor->transforms().mode(), TransformMode::Position);
    EXPECT_TRUE(e.editor->objects().editReady());
    EXPECT_EQ(e.room.cameraTarget, "CharA");
}

TEST_F(ObjectPanelTest, AnAddedModelIsAMeshAtTheOriginWithAFreshIdInTheFileAndTheList) {
    auto& e = load();
    e.editor->objects().loadAsMesh("tree1.x");
    const int index = e.world.selectedObject;
    // The two loaded objects hold indices 1 and 2, so the added one gets 3. Index 0 stands for no
    // selection.
    ASSERT_EQ(index, 3);
    EXPECT_EQ(e.room.selectedObject, 3);
    const PlacedObject* added = e.world.placedObject(index);
    ASSERT_NE(added, nullptr);
    const int32_t id = added->record.id;
    // The new id isn't predictable, so the test checks its range, 1 to 999999, and that it differs
    // from both ids already in the level. Later checks build their text from the id read here.
    EXPECT_GE(id, 1);
    EXPECT_LE(id, 999999);
    EXPECT_NE(id, 12);
    EXPECT_NE(id, 123456);
    EXPECT_EQ(engine.position(added->mesh), (Vec3{0, 0, 0}));
    EXPECT_EQ(e.view.objectRows.back(), "tree1.x id=" + std::to_string(id));
    // The panel names the object that "Set" moves now: its row is chosen, the labels are its.
    EXPECT_EQ(e.view.chosenRow, 2);
    EXPECT_EQ(e.view.currentId, "MESH ID: 3");
    EXPECT_EQ(e.view.currentObject, "tree1.x");
    EXPECT_EQ(e.view.currentActor, "Model Not Actor");
    // The line: no actor part, two blanks for the missing water part, the scale of a fresh mesh.
    const std::string line = "#tree1 @ [0,0,0] , rot=[0,0,0] , scl=[1,1,1]  alpha=[false] invisible=[false] id=" +
                             std::to_string(id) + "\r\n";
    // The file is the level text plus one more line end. The first check compares it with text
    // built by hand, the next with what the world holds in memory, so file and memory can't drift
    // apart unnoticed.
    EXPECT_EQ(fileText(), zvtest::world::levelText(zvtest::world::kTwoObjects + line) + "\r\n");
    EXPECT_EQ(fileText(), e.world.levelText() + "\r\n");
}

TEST_F(ObjectPanelTest, WithoutAChosenModelItSaysSoAndTheTickedAlphaFlagGoesOffForTheSelection) {
    auto& e = load();
    // The list's chosen row and the world's selection are separate: chooseRow sets the selection
    // from the row's text, while deleteChosen goes by chosenRow. The test sets both, as a click
    // would.
    e.view.chosenRow = 0;
    e.editor->objects().chooseRow("tree1.x id=12");
    e.view.setAlphaFlagTicked(true);
    // Checked first so that the false found further down is a real change made by loadAsMesh.
    ASSERT_NE(fileText().find("alpha=[true] invisible=[false] id=12\r\n"), std::string::npos);
    // An empty name adds no object, yet the call still clears the tick and writes alpha=[false]
    // for the selected tree1.
    e.editor->objects().loadAsMesh("");
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"Please select an object file from the list."}));
    EXPECT_EQ(e.view.objectRows.size(), 2u);
    EXPECT_FALSE(e.view.alphaTicked);
    EXPECT_NE(fileText().find("alpha=[false] invisible=[false] id=12\r\n"), std::string::npos);
    EXPECT_TRUE(e.editor->objects().editReady());
}

TEST_F(ObjectPanelTest, ChoosingARowSelectsItsObjectAimsTheCameraAndShowsItsIndex) {
    auto& e = load();
    e.editor->objects().chooseRow("rock.x id=123456");
    EXPECT_EQ(e.world.selectedObject, 2);
    EXPECT_EQ(e.room.selectedObject, 2);
    EXPECT_EQ(e.room.cameraTarget, "Model");
    // Counts how often the camera was aimed. It must still be 1 after the two rows below that
    // match no object.
    EXPECT_EQ(e.reaims, 1);
    EXPECT_EQ(e.view.currentId, "MESH ID: 2");
    EXPECT_EQ(e.view.currentObject, "rock.x");
    EXPECT_EQ(e.view.currentActor, "Model Not Actor");
    // An id that merely begins like another, or none at all, selects nothing.
    e.editor->objects().chooseRow("rock.x id=1234");
    e.editor->objects().chooseRow("");
    EXPECT_EQ(e.world.selectedObject, 2);
    EXPECT_EQ(e.reaims, 1);
}

TEST_F(ObjectPanelTest, DeletingTheChosenRowTakesOnlyThatObjectsLineAndASecondPressDoesNothing) {
    auto& e = load();
    e.editor->objects().loadAsMesh("rock.x");  // the new mesh is selected and its row chosen
    const int32_t newId = e.world.placedObject(3)->record.id;
    // The selection is still the new mesh, index 3, but row 0 is tree1. The delete must follow the
    // row.
    e.view.chosenRow = 0;
    e.editor->objects().deleteChosen();
    // The remaining objects keep their indices: removing 1 leaves 2 and 3, with no renumbering.
    EXPECT_EQ(e.world.placedObjectList(), (std::vector<int>{2, 3}));
    EXPECT_EQ(e.view.objectRows, (std::vector<std::string>{"rock.x id=123456", "rock.x id=" + std::to_string(newId)}));
    // The line end right after the number matters: without it, " id=12" would also be found in "
    // id=123456".
    EXPECT_EQ(fileText().find(" id=12\r\n"), std::string::npos);
    EXPECT_NE(fileText().find(" id=123456\r\n"), std::string::npos);
    EXPECT_NE(fileText().find(" id=" + std::to_string(newId) + "\r\n"), std::string::npos);
    // The selection is dropped although the deleted object wasn't the selected one, and the camera
    // goes back to the character.
    EXPECT_EQ(e.world.selectedObject, 0);
    EXPECT_EQ(e.room.selectedObject, 0);
    EXPECT_EQ(e.room.cameraTarget, "CharA");
    const std::string before = fileText();
    // No row is chosen anew before this press, so the two objects left must survive it.
    e.editor->objects().deleteChosen();
    EXPECT_EQ(fileText(), before);
    EXPECT_EQ(e.world.placedObjectList().size(), 2u);
}

// The labels named the chosen object; once it is deleted they name none.
TEST_F(ObjectPanelTest, AfterADeleteTheLabelsNameNoObject) {
    auto& e = load();
    e.editor->objects().chooseRow("tree1.x id=12");
    ASSERT_EQ(e.view.currentId, "MESH ID: 1");
    ASSERT_FALSE(e.view.currentObject.empty());
    e.view.chosenRow = 0;
    e.editor->objects().deleteChosen();
    // The labels fall back to their bare captions. The comparison is exact, including the blank at
    // the end of the ID caption.
    EXPECT_EQ(e.view.currentObject, "Current Object:");
    EXPECT_EQ(e.view.currentId, "Current ID: ");
    EXPECT_EQ(e.view.currentActor, "Current Actor:");
}

// A value applied with "Set" is in the level file at once, as a drag is at the mouse's release; a
// refused one writes nothing.
TEST_F(ObjectPanelTest, ASetValueIsWrittenAtOnce) {
    auto& e = load();
    e.editor->objects().chooseRow("tree1.x id=12");
    e.editor->transforms().setMode(TransformMode::Position);
    e.editor->setTypedValue(Axis::X, "33");
    // tree1 starts at [10,0,20] with rot=[0,45,0], so only X may change here, from 10 to 33. The
    // rotation step below then changes only Y, from 45 to 90, and must keep the 33.
    EXPECT_NE(fileText().find("#tree1 @ [33,0,20] , rot=[0,45,0]"), std::string::npos) << fileText();
    e.editor->transforms().setMode(TransformMode::Rotation);
    e.editor->setTypedValue(Axis::Y, "90");
    EXPECT_NE(fileText().find("#tree1 @ [33,0,20] , rot=[0,90,0]"), std::string::npos) << fileText();
    const std::string before = fileText();
    e.editor->transforms().setMode(TransformMode::Position);
    // This value is refused with one message. Neither the file nor the engine's object may move
    // from 33.
    e.editor->setTypedValue(Axis::X, "10000000");
    EXPECT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(fileText(), before);
    EXPECT_EQ(engine.position(e.world.placedObject(1)->engineObject()).x, 33);
}

TEST_F(ObjectPanelTest, DeletingTheLastObjectLeavesTheMeshesLineLast) {
    auto& e = load();
    for (int i = 0; i < 2; ++i) {
        // The row has to be chosen again for each press. After the first delete, row 0 is rock, so
        // the second press empties the list.
        e.view.chosenRow = 0;
        e.editor->objects().deleteChosen();
    }
    EXPECT_TRUE(fileText().ends_with("//Meshes\r\n\r\n") || fileText().ends_with("//Meshes\r\n"));
    EXPECT_EQ(fileText().find("#tree1"), std::string::npos);
}

TEST_F(ObjectPanelTest, TheAlphaFlagSwitchesBlendingAndWritesTheLineAtOnce) {
    auto& e = load();
    e.editor->objects().chooseRow("tree1.x id=12");
    const auto mesh = e.world.placedObject(1)->mesh;
    // Fetched once and read again after each tick, so the checks follow the same engine object
    // through both changes.
    const auto* state = engine.object(mesh);
    ASSERT_NE(state, nullptr);
    e.view.setAlphaFlagTicked(true);
    // Stops the test before groups[0] is read from an empty list.
    ASSERT_FALSE(state->groups.empty());
    EXPECT_TRUE(state->groups[0].alphaBlending);
    EXPECT_TRUE(state->groups[0].alphaTest);
    EXPECT_EQ(state->groups[0].alphaReference, 128);
    EXPECT_NE(fileText().find("#tree1 @ [10,0,20] , rot=[0,45,0] , scl=[2,2,2]  alpha=[true] invisible=[false] id=12\r\n"),
              std::string::npos);
    // Unticking: blending off, the test stays, the line says false.
    e.view.setAlphaFlagTicked(false);
    EXPECT_FALSE(state->groups[0].alphaBlending);
    EXPECT_TRUE(state->groups[0].alphaTest);
    EXPECT_NE(fileText().find("alpha=[false] invisible=[false] id=12\r\n"), std::string::npos);
}

TEST_F(ObjectPanelTest, AMouseReleaseRecordsTheDraggedObjectOnlyInEditModeWithASelection) {
    auto& e = load();
    const std::string untouched = fileText();
    e.editor->objects().mouseReleased(true);  // nothing selected
    EXPECT_EQ(fileText(), untouched);
    e.editor->objects().chooseRow("rock.x id=123456");
    // Moves the mesh in the engine alone, as a drag does, so the file lags behind until a release
    // records it. The three values cover a fraction, a negative whole number and a tiny one, which
    // is written as 3E-08.
    engine.setPosition(e.world.placedObject(2)->mesh, {1.5f, -2, 3e-8f});
    // The argument says whether edit mode is on. With false, even a selected and moved object
    // isn't written.
    e.editor->objects().mouseReleased(false);
    EXPECT_EQ(fileText(), untouched);
    e.editor->objects().mouseReleased(true);
    // The water part, its alpha picture and the invisible flag travel with the line.
    EXPECT_NE(fileText().find("#rock @ [1.5,-2,3E-08] , rot=[0,0,0] , scl=[1,1,1] water=[true,alpha=wave.bmp] alpha=[true] "
                              "invisible=[true] id=123456\r\n"),
              std::string::npos)
        << fileText();
    EXPECT_NE(fileText().find("id=12\r\n"), std::string::npos);
}

TEST_F(ObjectPanelTest, AddingTheSameModelTwiceGivesTwoObjectsThatDifferInTheirIds) {
    auto& e = load();
    e.editor->objects().loadAsMesh("tree1.x");
    e.editor->objects().loadAsMesh("tree1.x");
    // The additions take the next indices, 3 and 4. Their file names are equal, so the id is all
    // that tells their rows and lines apart.
    const int32_t a = e.world.placedObject(3)->record.id, b = e.world.placedObject(4)->record.id;
    EXPECT_NE(a, b);
    EXPECT_EQ(e.view.objectRows.size(), 4u);
    EXPECT_NE(fileText().find(" id=" + std::to_string(a) + "\r\n"), std::string::npos);
    EXPECT_NE(fileText().find(" id=" + std::to_string(b) + "\r\n"), std::string::npos);
}

}  // namespace
