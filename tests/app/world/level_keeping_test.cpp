// What the level editor keeps of the level file: stray bytes in a level that loads survive every
// edit that saves, and a level that did not load is never written over by an edit.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "3d/world/level_text.h"
#include "level_editor_fixture.h"
#include "support/permission_override.h"
#include "support/stray_bytes.h"

using namespace zv::world;
using zvtest::kStrayBytes;
using zvtest::withoutNul;
using zvtest::world::LevelEditorTest;
using zvtest::world::levelText;
using zvtest::world::LoadedEditor;

namespace {

std::vector<std::string> crLfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", from)) {
        lines.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    if (from < text.size()) lines.push_back(text.substr(from));
    return lines;
}

// Every line of `before` but the `changed` ones stands in `after`, in the same order.
void expectLinesKept(const std::string& before, const std::string& after, const std::vector<std::string>& changed) {
    const std::vector<std::string> now = crLfLines(after);
    auto at = now.begin();
    for (const std::string& line : crLfLines(before)) {
        if (std::find(changed.begin(), changed.end(), line) != changed.end()) continue;
        at = std::find(at, now.end(), line);
        ASSERT_NE(at, now.end()) << "lost: " << line;
        ++at;
    }
}

class LevelKeepingTest : public LevelEditorTest {
protected:
    std::string fileBytes() const {
        std::string bytes;
        zv::readWholeFile(folder.file("Sanctuary.lvl"), bytes);
        return bytes;
    }
};

const std::string kTreeLine =
    "#tree1 @ [10,0,20] , rot=[0,45,0] , scl=[2,2,2]  alpha=[false] invisible=[false] id=12";

// A NUL inside a number, a line of stray bytes and no line end after the last object line.
std::string strayLevel() {
    std::string text = levelText(kTreeLine + "\r\n" + kStrayBytes + "\r\n" +
                                 "#rock @ [-5,1,-6] , rot=[0,0,0] , scl=[1,1,1]  alpha=[true] invisible=[true] id=123456");
    text.replace(text.find("#landscapescale=4"), 17, std::string("#landscapescale=4\0", 18));
    return text;
}

}  // namespace

TEST_F(LevelKeepingTest, StrayBytesSurviveEveryEditThatSavesTheLevel) {
    const struct {
        const char* edit;
        std::function<void(LoadedEditor&)> run;
        std::vector<std::string> changedLines;
    } cases[] = {
        {"Load Object As Mesh", [](LoadedEditor& e) { e.editor->objects().loadAsMesh("rock.x"); }, {}},
        {"Alpha Flag",
         [](LoadedEditor& e) {
             e.editor->objects().chooseRow(e.view.objectRows[0]);
             e.view.setAlphaFlagTicked(true);
         },
         {kTreeLine}},
        {"Delete Object",
         [](LoadedEditor& e) {
             e.view.chosenRow = 0;
             e.editor->objects().deleteChosen();
         },
         {kTreeLine}},
        {"a landscape size", [](LoadedEditor& e) { e.editor->landscape().setSize(4); }, {"#landscapesize=2"}},
        {"the grass count",
         [](LoadedEditor& e) {
             e.view.setGrassCountText("150");
             e.editor->landscape().setGrassCount();
         },
         {"#grasscount=300"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        zv::writeFileAtomic(folder.file("Sanctuary.lvl"), strayLevel());
        worldMessages.clear();
        messages.texts.clear();
        auto& e = load();
        ASSERT_FALSE(e.world.standsOnPlainGround()) << (worldMessages.empty() ? "" : worldMessages.front());
        EXPECT_EQ(e.world.landscapeScale, 4);
        ASSERT_EQ(e.world.placedObjectList().size(), 2u);
        c.run(e);
        EXPECT_TRUE(worldMessages.empty()) << worldMessages.front();
        EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
        const std::string saved = fileBytes();
        EXPECT_NE(saved, strayLevel()) << "the edit saved nothing";
        expectLinesKept(withoutNul(strayLevel()), withoutNul(saved), c.changedLines);
    }
}

TEST_F(LevelKeepingTest, ALevelThatDidNotLoadIsLeftByteForByteAndEachUnsavedChangeIsToldOnce) {
    // A level of some size, as a user's grown one, with one value that does not read.
    std::string broken = strayLevel() + std::string(200000, ' ');
    broken.replace(broken.find("#landscapesize=2"), 16, "#landscapesize=two");
    const struct {
        const char* why;
        std::string bytes;
        bool readable;
    } cases[] = {
        {"it does not parse", broken, true},
        {"it cannot be read", strayLevel(), false},
    };
    const std::string file = folder.file("Sanctuary.lvl");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        zv::writeFileAtomic(file, c.bytes);
        if (!c.readable) std::filesystem::permissions(file, std::filesystem::perms::none);
        {
            zvtest::WithoutPermissionOverride unprivileged;
            worldMessages.clear();
            messages.texts.clear();
            auto& e = load();
            ASSERT_EQ(worldMessages.size(), 1u);  // the load's own message
            e.view.setAlphaFlagTicked(true);
            // The add and the untick after it are one change, told of once.
            e.editor->objects().loadAsMesh("tree1.x");
            ASSERT_EQ(worldMessages.size(), 2u);
            EXPECT_NE(worldMessages[1].find("not saved"), std::string::npos) << worldMessages[1];
            EXPECT_NE(worldMessages[1].find("Sanctuary.lvl"), std::string::npos) << worldMessages[1];
            // A release that moved nothing changes nothing to tell of.
            e.editor->objects().mouseReleased(true);
            EXPECT_EQ(worldMessages.size(), 2u);
            // Every further change is told of once more.
            e.editor->objects().loadAsMesh("rock.x");
            e.view.chosenRow = 0;
            e.editor->objects().deleteChosen();
            EXPECT_EQ(worldMessages.size(), 4u);
            EXPECT_FALSE(e.world.saveLevelText());
            EXPECT_EQ(worldMessages.size(), 4u);
            // The landscape's keys are not in the text in use: that refusal says so itself.
            e.editor->landscape().setSize(4);
            EXPECT_EQ(messages.texts.size(), 1u);
        }
        std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        EXPECT_EQ(fileBytes(), c.bytes);
    }
}

// A world that stands keeps it when the level is read again and does not load; its edits do not
// replace the file either, until a load succeeds.
TEST_F(LevelKeepingTest, AStandingWorldWhoseFileNoLongerLoadsSavesNothingUntilItLoadsAgain) {
    auto& e = load();
    const std::string broken = "//SkyTexture\r\n#skytexture=sky1.bmp\r\n//Meshes\r\n";
    zv::writeFileAtomic(folder.file("Sanctuary.lvl"), broken);
    e.world.loadLevel();
    worldMessages.clear();
    e.editor->objects().chooseRow(e.view.objectRows[0]);
    e.view.setAlphaFlagTicked(true);
    EXPECT_EQ(fileBytes(), broken);
    ASSERT_EQ(worldMessages.size(), 1u);
    EXPECT_NE(worldMessages[0].find("not saved"), std::string::npos) << worldMessages[0];

    zv::writeFileAtomic(folder.file("Sanctuary.lvl"), levelText());
    e.world.loadLevel();
    e.editor->objects().chooseRow(e.view.objectRows[0]);
    e.view.setAlphaFlagTicked(false);
    e.view.setAlphaFlagTicked(true);
    EXPECT_NE(fileBytes().find("alpha=[true] invisible=[false] id=12\r\n"), std::string::npos) << fileBytes();
}
