// The level editor's work on the selected object: the selection box's twelve edges, the drag's
// heading quarters, what each mode and button does to the engine object, the labels and the typed
// values; run on the recording back-end.
#include <gtest/gtest.h>

#include <tuple>

#include <set>

#include "3d/engine/recording_engine.h"
#include "3d/world/edit_transforms.h"
#include "../room/room_fixtures.h"
#include "support/recorders.h"

using namespace zv::world;
using zv::three_d::Box;
using zv::three_d::ObjectId;
using zv::three_d::Vec3;

namespace {

// The six box values all differ, so a corner built from the wrong axis or the wrong face shows up
// in the comparisons.
TEST(SelectionBox, TheTwelveEdgesRunAlongTheBoxInTheDrawingOrder) {
    const Box box{{-1, 0, 2}, {3, 5, 4}};
    const auto edges = selectionBoxEdges(box);
    // The first and the last edge as drawn.
    EXPECT_EQ(edges[0], (Edge{{-1, 0, 2}, {-1, 0, 4}}));
    EXPECT_EQ(edges[4], (Edge{{3, 5, 2}, {3, 0, 2}}));
    EXPECT_EQ(edges[11], (Edge{{3, 0, 4}, {-1, 0, 4}}));
    // Together they are the box's twelve edges, each once: every edge changes one coordinate from
    // one face of the box to the other.
    std::set<std::pair<std::tuple<float, float, float>, std::tuple<float, float, float>>> seen;
    // Twelve distinct edges, each joining two corners that differ in one coordinate, can only be
    // the full set, so this loop and the count after it prove completeness without listing all
    // twelve.
    for (const Edge& e : edges) {
        const Vec3 a = e.first, b = e.second;
        // Each comparison adds 0 or 1. A face diagonal would give 2 and an edge of no length 0, so
        // only a true box edge gives 1.
        const int changed = (a.x != b.x) + (a.y != b.y) + (a.z != b.z);
        EXPECT_EQ(changed, 1);
        for (const Vec3& corner : {a, b}) {
            EXPECT_TRUE(corner.x == -1 || corner.x == 3);
            EXPECT_TRUE(corner.y == 0 || corner.y == 5);
            EXPECT_TRUE(corner.z == 2 || corner.z == 4);
        }
        // Values, not std::minmax's references to the temporaries, which die with the statement.
        const auto ta = std::tuple{a.x, a.y, a.z}, tb = std::tuple{b.x, b.y, b.z};
        // The two ends are put in a fixed order, so an edge drawn backwards gives the same key and
        // counts as a repeat.
        const auto key = std::pair{std::min(ta, tb), std::max(ta, tb)};
        EXPECT_TRUE(seen.insert(key).second) << "an edge drawn twice";
    }
    EXPECT_EQ(seen.size(), 12u);
}

// One turn is added once: -30 becomes 330, but -400 becomes -40 and stays negative. A heading that
// is already positive passes through unchanged.
TEST(DragHeading, ANegativeHeadingGetsOneTurnAdded) {
    EXPECT_FLOAT_EQ(dragHeading(-30), 330);
    EXPECT_FLOAT_EQ(dragHeading(30), 30);
    EXPECT_FLOAT_EQ(dragHeading(-400), -40);  // no further wrapping
}

// dx and dy differ, so a swapped axis or a wrong sign cannot pass. Near 0 the result is x + dx, z
// - dy; at 90 it is x - dy, z - dx; at 180 x - dx, z + dy; at 270 x + dy, z + dx. Exactly on a
// diagonal (45, 135, 225, 315) no quarter applies and the point stays put. The height of 7 never
// changes.
TEST(GroundPlaneMove, EachQuarterMovesAlongItsAxes) {
    struct Case {
        float heading;
        Vec3 expected;  // from (10, 7, 20) with dx 2, dy 3
    };
    const Case cases[] = {
        {30, {12, 7, 17}},   {330, {12, 7, 17}}, {90, {7, 7, 18}},  {180, {8, 7, 23}},
        {270, {13, 7, 22}},  {45, {10, 7, 20}},  {135, {10, 7, 20}}, {225, {10, 7, 20}},
        {315, {10, 7, 20}},  {0, {12, 7, 17}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(groundPlaneMove({10, 7, 20}, c.heading, 2, 3), c.expected) << "heading " << c.heading;
}

// Numbers are written without trailing zeros: 12.5f gives "12.5" and a whole 90 gives "90". The
// prefix comes from the mode, the last letter from the axis.
TEST(TransformLabels, NameTheModeAndShowTheNumbersShort) {
    EXPECT_EQ(transformLabels(TransformMode::Position, {12.5f, 0, -3}),
              (TransformLabels{"PositionX: 12.5", "PositionY: 0", "PositionZ: -3"}));
    EXPECT_EQ(transformLabels(TransformMode::Rotation, {90, 1, 2}).y, "RotationY: 1");
    EXPECT_EQ(transformLabels(TransformMode::Scale, {0.25f, 1, 2}).x, "ScaleX: 0.25");
}

// Runs EditTransforms against a recording engine, with the surroundings it asks about (selection,
// actor flag, buttons) held as plain fields that a test sets.
class EditTransformsTest : public ::testing::Test {
protected:
    // The typed-value test also calls this by hand to get a new object with the start values, so
    // it has to keep working when run more than once on one fixture.
    void SetUp() override {
        viewport = engine.createViewport(host, "room");
        object = engine.createMesh("tree1.x");
        engine.setPosition(object, {10, 7, 20});
        engine.setRotation(object, {0, 0, 0});
        engine.setScale(object, {1, 1, 1});
    }
    // The callbacks capture the fixture and read its fields when called, so a test may change the
    // selection or the buttons after making the object and the next drag sees the change.
    EditTransforms make() {
        return EditTransforms({engine, [this] { return viewport; }, [this] { return selected; },
                               [this] { return isActor; }, [this] { return buttons; },
                               [this](const TransformLabels& l) { labels.push_back(l); }});
    }
    // Leaves exactly (dx, dy) waiting to be read. The jump back to (100, 100) would itself count
    // as movement on a second call; the read in between takes it away. That read takes any waiting
    // wheel turn too, so turn the wheel after this call.
    void moveMouse(int dx, int dy) {
        engine.input().mouseMovedTo(100, 100);
        engine.mouseState();  // the first position only sets the start
        engine.input().mouseMovedTo(100 + dx, 100 + dy);
    }
    void heading(float degrees) { engine.setCameraRotation(viewport, {0, degrees, 0}); }

    zv::three_d::RecordingEngine3D engine;
    zvtest::room::FakeHost host;
    zv::three_d::ViewportId viewport = 0;
    ObjectId object = 0;
    // 0 stands for no selection.
    ObjectId selected = 0;
    bool isActor = false;
    std::pair<bool, bool> buttons{false, false};
    // One entry for each time the labels are written, so its size tells how often a drag refreshed
    // them.
    std::vector<TransformLabels> labels;
};

// With both buttons the ground move and the height move both happen, and each writes the labels,
// hence two writes. At heading 90 with a movement of (2, 3), x is 10 - 3 = 7, z is 20 - 2 = 18 and
// y is 7 - 3 = 4.
TEST_F(EditTransformsTest, PositionDragsMoveInTheGroundPlaneAndUpAndDown) {
    struct Case {
        bool b1, b2;
        Vec3 expected;
        size_t labelWrites;
    };
    // Heading 90: x - dy, z - dx; the second button moves y by -dy.
    const Case cases[] = {
        {true, false, {7, 7, 18}, 1},
        {false, true, {10, 4, 20}, 1},
        {true, true, {7, 4, 18}, 2},
        {false, false, {10, 7, 20}, 0},
    };
    for (const Case& c : cases) {
        // Drags add to the present position, so every case has to start from the same point.
        engine.setPosition(object, {10, 7, 20});
        labels.clear();
        selected = object;
        buttons = {c.b1, c.b2};
        heading(90);
        EditTransforms t = make();
        t.setMode(TransformMode::Position);
        moveMouse(2, 3);
        t.drag();
        EXPECT_EQ(engine.position(object), c.expected) << c.b1 << c.b2;
        EXPECT_EQ(labels.size(), c.labelWrites);
        if (!labels.empty()) {
            // After two writes the last one must show the finished position, not the half-way one.
            EXPECT_EQ(labels.back(), transformLabels(TransformMode::Position, c.expected));
        }
    }
}

TEST_F(EditTransformsTest, RotationAndScaleFollowTheTickedAxesAndTheHorizontalMovementOnly) {
    selected = object;
    buttons = {true, false};
    EditTransforms t = make();
    t.setMode(TransformMode::Rotation);
    t.setAxisBox(Axis::Y, 1);
    // The large vertical movement of 40 is there to be ignored; only the 5 may reach the angle.
    moveMouse(5, 40);
    t.drag();
    EXPECT_EQ(engine.rotation(object), (Vec3{0, 5, 0}));
    EXPECT_EQ(labels.back(), (TransformLabels{"RotationX: 0", "RotationY: 5", "RotationZ: 0"}));

    // Scale: dx / 50 on every ticked axis, through 0 to negative values.
    t.setMode(TransformMode::Scale);
    // Y is still ticked from the rotation step, as a change of mode keeps the axis flags; only X
    // and Z need adding.
    t.setAxisBox(Axis::X, 1);
    t.setAxisBox(Axis::Z, 1);
    // Each drag adds -25 / 50 = -0.5, so the scale goes 1, 0.5, 0, -0.5. Passing through 0 shows
    // that the amount is added: a factor would stick there.
    for (int i = 0; i < 3; ++i) {
        moveMouse(-25, 0);
        t.drag();
    }
    EXPECT_FLOAT_EQ(engine.scale(object).x, -0.5f);
    EXPECT_FLOAT_EQ(engine.scale(object).y, -0.5f);
    EXPECT_FLOAT_EQ(engine.scale(object).z, -0.5f);

    // All axes off: nothing changes, but the labels are written again.
    for (Axis a : {Axis::X, Axis::Y, Axis::Z}) t.setAxisBox(a, 0);
    const size_t before = labels.size();
    moveMouse(30, 0);
    t.drag();
    EXPECT_FLOAT_EQ(engine.scale(object).x, -0.5f);
    EXPECT_EQ(labels.size(), before + 1);
}

// The mesh goes from 1 to 1 + 50 / 50 = 2, not 3, so the second button does not apply the movement
// twice.
TEST_F(EditTransformsTest, WithBothButtonsAMeshScalesAndAnActorDoesNot) {
    for (bool actor : {false, true}) {
        engine.setScale(object, {1, 1, 1});
        selected = object;
        isActor = actor;
        buttons = {true, true};
        EditTransforms t = make();
        t.setMode(TransformMode::Scale);
        t.setAxisBox(Axis::X, 1);
        moveMouse(50, 0);
        t.drag();
        EXPECT_FLOAT_EQ(engine.scale(object).x, actor ? 1.0f : 2.0f) << (actor ? "actor" : "mesh");
    }
}

// The 2 is tried on a flag that is on and the -1 on one that is off, so reading other values as
// "off" fails the first check and reading them as "on" fails the second.
TEST_F(EditTransformsTest, AnAxisBoxValueOtherThanZeroOrOneLeavesItsFlag) {
    EditTransforms t = make();
    t.setAxisBox(Axis::Z, 1);
    t.setAxisBox(Axis::Z, 2);
    EXPECT_TRUE(t.axisOn(Axis::Z));
    t.setAxisBox(Axis::Z, 0);
    t.setAxisBox(Axis::Z, -1);
    EXPECT_FALSE(t.axisOn(Axis::Z));
}

// Reading the mouse state empties it, so a frame step that has nothing to drag must leave the
// movement and the wheel for the next reader.
TEST_F(EditTransformsTest, WithoutADragButtonTheMouseMovementStaysForTheCamera) {
    selected = object;
    EditTransforms t = make();
    t.setMode(TransformMode::Position);
    moveMouse(7, 9);
    engine.input().wheelTurned(2);
    t.frameStep(true);
    // This read also uses up the 2 wheel steps, which is why the later check expects 3 and not 5.
    const zv::three_d::MouseState left = engine.mouseState();
    EXPECT_EQ(left.dx, 7);
    EXPECT_EQ(left.dy, 9);
    EXPECT_EQ(left.wheel, 2);
    // While dragging, the wheel still goes back to the camera.
    buttons = {true, false};
    moveMouse(1, 1);
    engine.input().wheelTurned(3);
    t.frameStep(true);
    EXPECT_EQ(engine.mouseState().wheel, 3);
}

// A typed value replaces one component of the mode's triple; a text that is no number, or a number
// beyond the mode's range, changes nothing and says why in one message; an empty box or no
// selection changes nothing and says nothing.
TEST_F(EditTransformsTest, TypedValuesReplaceOneComponentOfTheModesTriple) {
    // The three vectors are the whole expected state afterwards, so a value landing in the wrong
    // triple is caught. In this table told is set for every refused entry, an empty box and a
    // missing object included.
    struct Case {
        TransformMode mode;
        Axis axis;
        std::string text;
        bool haveSelection;
        Vec3 position, rotation, scale;
        bool told;
    };
    // The limits themselves are accepted: -4000 for a position, -360 for a rotation and -1000 for
    // a scale pass, while -4000.5, 361 and 1000.5 are refused. Spaces round a number and exponent
    // notation are read too, so "1e1" sets 10.
    const Case cases[] = {
        {TransformMode::Rotation, Axis::X, "2.5", true, {10, 7, 20}, {2.5f, 0, 0}, {1, 1, 1}, false},
        {TransformMode::Position, Axis::Y, " -4 ", true, {10, -4, 20}, {0, 0, 0}, {1, 1, 1}, false},
        {TransformMode::Scale, Axis::Z, "1e1", true, {10, 7, 20}, {0, 0, 0}, {1, 1, 10}, false},
        {TransformMode::Rotation, Axis::X, "", true, {10, 7, 20}, {0, 0, 0}, {1, 1, 1}, true},
        {TransformMode::Position, Axis::X, "  ", true, {10, 7, 20}, {0, 0, 0}, {1, 1, 1}, true},
        {TransformMode::Position, Axis::X, "", false, {10, 7, 20}, {0, 0, 0}, {1, 1, 1}, true},  // no object: Set says so
        {TransformMode::Rotation, Axis::X, "abc", true, {10, 7, 20}, {0, 0, 0}, {1, 1, 1}, true},
        {TransformMode::Rotation, Axis::X, "2.5", false, {10, 7, 20}, {0, 0, 0}, {1, 1, 1}, true},  // no object: Set says so
        {TransformMode::Position, Axis::X, "-", true, {10, 7, 20}, {0, 0, 0}, {1, 1, 1}, true},
        {TransformMode::Position, Axis::X, "10000000", true, {10, 7, 20}, {0, 0, 0}, {1, 1, 1}, true},
        {TransformMode::Position, Axis::X, "1e30", true, {10, 7, 20}, {0, 0, 0}, {1, 1, 1}, true},
        {TransformMode::Position, Axis::Z, "-4000", true, {10, 7, -4000}, {0, 0, 0}, {1, 1, 1}, false},
        {TransformMode::Position, Axis::Z, "-4000.5", true, {10, 7, 20}, {0, 0, 0}, {1, 1, 1}, true},
        {TransformMode::Position, Axis::X, "20000", true, {10, 7, 20}, {0, 0, 0}, {1, 1, 1}, true},
        {TransformMode::Rotation, Axis::Y, "-360", true, {10, 7, 20}, {0, -360, 0}, {1, 1, 1}, false},
        {TransformMode::Rotation, Axis::Y, "361", true, {10, 7, 20}, {0, 0, 0}, {1, 1, 1}, true},
        {TransformMode::Scale, Axis::X, "-1000", true, {10, 7, 20}, {0, 0, 0}, {-1000, 1, 1}, false},
        {TransformMode::Scale, Axis::X, "1000.5", true, {10, 7, 20}, {0, 0, 0}, {1, 1, 1}, true},
        {TransformMode::None, Axis::X, "5", true, {10, 7, 20}, {0, 0, 0}, {1, 1, 1}, true},  // no mode: Set says so
    };
    for (const Case& c : cases) {
        // An accepted value would carry over into the next case. This must come before the
        // selection is set, because it replaces the object's id.
        SetUp();
        selected = c.haveSelection ? object : 0;
        labels.clear();
        // The presenter is reached through a global function and keeps its messages between cases;
        // without clearing, the count below would include earlier ones.
        zvtest::presenter().shown.clear();
        EditTransforms t = make();
        t.setMode(c.mode);
        EXPECT_EQ(t.setTypedValue(c.axis, c.text), !c.told && c.haveSelection) << c.text;
        EXPECT_EQ(engine.position(object), c.position) << c.text;
        EXPECT_EQ(engine.rotation(object), c.rotation) << c.text;
        EXPECT_EQ(engine.scale(object), c.scale) << c.text;
        // Unlike a drag, a typed value does not write the labels.
        EXPECT_TRUE(labels.empty());
        EXPECT_EQ(zvtest::presenter().shown.size(), c.told ? 1u : 0u) << c.text;
    }
    // Set with nothing to act on says what is missing, never nothing.
    for (const auto& [haveSelection, mode, said] :
         {std::tuple{false, TransformMode::Position, kSetWithoutObjectMessage},
          std::tuple{true, TransformMode::None, kSetWithoutModeMessage}}) {
        selected = haveSelection ? object : 0;
        zvtest::presenter().shown.clear();
        EditTransforms t = make();
        t.setMode(mode);
        EXPECT_FALSE(t.setTypedValue(Axis::X, "5"));
        EXPECT_TRUE(zvtest::presenter().showed(said));
    }
    zvtest::presenter().shown.clear();
    // The box description supplies the noun and the limits in the message, and the refused text is
    // quoted as typed.
    EXPECT_EQ(zv::readNumberBox("10000000", typedValueBox(TransformMode::Position)).refusal,
              "The position \"10000000\" is out of range. Nothing was changed: type a number from -4000 to 4000.");
    EXPECT_EQ(zv::readNumberBox("abc", typedValueBox(TransformMode::Scale)).refusal,
              "The scale \"abc\" is not a number. Nothing was changed: type a number from -1000 to 1000.");
    EXPECT_EQ(zv::readNumberBox("", typedValueBox(TransformMode::Rotation)).refusal,
              "The rotation box is empty. Nothing was changed: type a number from -360 to 360.");
}

TEST_F(EditTransformsTest, TheBoxIsDrawnIntoTheFrameOnlyWhileEditModeIsOnAndAnObjectIsSelected) {
    engine.loadModel(object, "missing.x");
    struct Case {
        bool editMode;
        bool haveSelection;
        size_t lines;
    };
    for (const Case& c : {Case{true, true, 12}, Case{false, true, 0}, Case{true, false, 0}}) {
        selected = c.haveSelection ? object : 0;
        EditTransforms t = make();
        // The order matters: the edges have to be added after the clear and before the present to
        // be part of the frame that is looked at below.
        engine.setActiveViewport(viewport);
        engine.clear(0);
        engine.render(object);
        t.frameStep(c.editMode);
        engine.present();
        const auto& frame = engine.viewport(viewport)->lastPresented;
        ASSERT_TRUE(frame.has_value());
        // A fatal check, since the first line is read below and must exist.
        ASSERT_EQ(frame->lines.size(), c.lines);
        if (c.lines) {
            // The expected corner is asked from the engine, so the test does not depend on the
            // model's actual size. The first line starts at the minimum corner, as the first edge
            // of the box does.
            const Box box = engine.boundingBox(object);
            EXPECT_EQ(frame->lines[0].from, box.minimum);
            EXPECT_EQ(frame->lines[0].fromColor, -1);
            EXPECT_EQ(frame->lines[0].toColor, -2);
        }
    }
}

}  // namespace
