// The world builder's round trip: edits of the landscape, the sky, the grass and the objects are
// saved as they are made, and a second engine that loads the saved level builds the same world.
#include <gtest/gtest.h>

#include "3d/world/level_file.h"
#include "level_editor_fixture.h"

using namespace zv::world;
using zv::three_d::ObjectState;
using zv::three_d::RecordingEngine3D;
using zv::three_d::Vec3;
using zvtest::world::LevelEditorTest;

namespace {

struct PlacedLook {
    std::string name;
    Vec3 position, rotation, scale;
    bool alphaBlending = false;
    bool operator==(const PlacedLook&) const = default;
};

std::vector<PlacedLook> placedLooks(const RecordingEngine3D& engine, LevelWorld& world) {
    std::vector<PlacedLook> looks;
    for (int index : world.placedObjectList()) {
        const ObjectState* o = engine.object(world.placedObject(index)->engineObject());
        looks.push_back({o->name, o->position, o->rotation, o->scale, !o->groups.empty() && o->groups[0].alphaBlending});
    }
    return looks;
}

class RoundTrip : public LevelEditorTest {};

TEST_F(RoundTrip, AnEditedLevelLoadsBackToTheSameWorld) {
    auto& e = load();
    LevelEditor& editor = *e.editor;
    // Landscape and sky.
    e.view.setLandscapeScaleText("6");
    e.view.setLandscapeHeightText("20");
    editor.landscape().setScaleAndHeight();
    editor.landscape().setSize(4);
    e.view.chooserAnswers = {folder.file("color2.jpg"), folder.file("sky2.jpg")};
    editor.landscape().loadColorMap();
    editor.landscape().loadSkyTexture();
    // Grass.
    e.view.setGrassCountText("150");
    editor.landscape().setGrassCount();
    // Objects: one added, moved by a typed value and a drag and given alpha; one deleted.
    editor.objects().loadAsMesh("rock.x");
    e.view.chosenRow = 2;
    editor.transforms().setMode(TransformMode::Position);
    editor.transforms().setTypedValue(Axis::X, "35.25");
    editor.transforms().setMode(TransformMode::Rotation);
    editor.transforms().setTypedValue(Axis::Y, "90");
    editor.objects().mouseReleased(true);
    e.view.setAlphaFlagTicked(true);
    e.view.chosenRow = 0;
    editor.objects().deleteChosen();
    ASSERT_TRUE(messages.texts.empty()) << messages.texts.front();

    // What was saved is what the editor holds.
    const std::string saved = fileText();
    ASSERT_EQ(saved, e.world.levelText() + "\r\n");

    RecordingEngine3D second;
    std::vector<std::string> secondMessages;
    zvtest::world::LoadedEditor reloaded(second, folder.path(), secondMessages);
    EXPECT_TRUE(secondMessages.empty());
    LevelWorld& w2 = reloaded.world;

    // The level as parsed, and the engine objects built from it.
    const LevelParse before = parseLevel(e.world.levelText());
    const LevelParse after = parseLevel(w2.levelText());
    ASSERT_TRUE(before.level && after.level);
    EXPECT_EQ(after.level->objects, before.level->objects);
    EXPECT_EQ(after.level->skyTexture, "sky2.jpg");
    EXPECT_EQ(after.level->landscape.colorMap, "color2.jpg");
    EXPECT_EQ(after.level->landscape.size, 4);
    EXPECT_EQ(after.level->landscape.scale, 6);
    EXPECT_EQ(after.level->landscape.height, 20);
    EXPECT_EQ(*after.level->grass.count, 150);

    const ObjectState* land1 = engine.object(e.world.landscape());
    const ObjectState* land2 = second.object(w2.landscape());
    ASSERT_TRUE(land1 && land2);
    EXPECT_EQ(land2->position, land1->position);
    EXPECT_EQ(land2->scale, land1->scale);
    EXPECT_EQ(land2->chunks, land1->chunks);
    EXPECT_FLOAT_EQ(w2.groundHeight(100, 100), e.world.groundHeight(100, 100));
    EXPECT_EQ(second.texture(w2.skyTexture())->size, engine.texture(e.world.skyTexture())->size);
    EXPECT_EQ(second.texture(w2.landscapeColorTexture())->size, engine.texture(e.world.landscapeColorTexture())->size);
    EXPECT_EQ(second.object(w2.grassMiniMesh())->instances.size(), 150u);

    const std::vector<PlacedLook> looks = placedLooks(engine, e.world);
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks[1].position.x, 35.25f);
    EXPECT_EQ(looks[1].rotation.y, 90.0f);
    EXPECT_TRUE(looks[1].alphaBlending);
    EXPECT_EQ(placedLooks(second, w2), looks);
    EXPECT_EQ(reloaded.view.objectRows.size(), 2u);
}

}  // namespace
