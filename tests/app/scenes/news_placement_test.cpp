// The news picture's place in the scene file: the rewrite of the text, the file written whole
// through a temporary file, and the drag that leads to it.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <string>
#include <vector>

#include "scenes/news_placement.h"
#include "animation_fakes.h"
#include "zv/files.h"

namespace zv {
namespace {

// Checks how the news picture's place gets from a drag into the scene file. NewsDrag moves the box
// while the left button alone is held and hands over the final place on release; saveNewsPlace
// then reads the file, rewrites its text through withNewsPlace and gives the new text back to the
// caller. The tests take these steps separately, from the text alone through a real file in a
// temporary folder to the drag with recorded calls.
TEST(NewsPlacement, PutsThePlaceIntoTheSceneText) {
    // A key counts only at the start of an entry, in its exact letter case, and its value runs to
    // the next ';' or to the end of the text. Missing keys are added in the order NewsX, NewsY,
    // directly after the last character, so no line break is put before them.
    const struct {
        const char* name;
        const char* text;
        int left, top;
        const char* expected;
    } cases[] = {
        {"both missing: appended after the last character", "BG=park;\r\n", 412, -12,
         "BG=park;\r\nNewsX=412;\r\nNewsY=-12;\r\n"},
        {"both present: whole values replaced in place", "NewsX=10;\r\nBG=park;\r\nNewsY=20;\r\n", 5, 6,
         "NewsX=5;\r\nBG=park;\r\nNewsY=6;\r\n"},
        {"a value with a fraction or blanks is replaced whole", "NewsX=10.6;NewsY= 20 ;", 11, 21, "NewsX=11;NewsY=21;"},
        {"every occurrence of a key is rewritten", "NewsX=1;NewsY=2;\r\nNewsX=1;", 7, 8, "NewsX=7;NewsY=8;\r\nNewsX=7;"},
        {"only the missing key is appended", "NewsX=1;", 3, 4, "NewsX=3;NewsY=4;\r\n"},
        {"a key in other letter case is not the key", "newsx=1;newsy=2;", 3, 4, "newsx=1;newsy=2;NewsX=3;\r\nNewsY=4;\r\n"},
        {"a last value without its ';' runs to the end", "BG=park;NewsY=2;NewsX=1", 3, 4, "BG=park;NewsY=4;NewsX=3"},
        {"an empty text", "", 0, 0, "NewsX=0;\r\nNewsY=0;\r\n"},
        {"a key's letters inside a value are the value's", "Associated=xNewsX=5;\r\n", 3, 4,
         "Associated=xNewsX=5;\r\nNewsX=3;\r\nNewsY=4;\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(withNewsPlace(c.text, c.left, c.top), c.expected);
    }
}

class NewsFileTest : public ::testing::Test {
protected:
    std::string path() const { return (std::filesystem::path(dir.path().toStdString()) / "Park.scn").string(); }
    // A failed ASSERT leaves only this helper, not the test that called it.
    void write(const std::string& text) { ASSERT_TRUE(writeFileAtomic(path(), text)); }
    std::string read() const {
        std::string text;
        readWholeFile(path(), text);
        return text;
    }
    // The folder is listed in no particular order, so comparing the result with a fixed list is
    // reliable for a single file only.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path().toStdString()))
            names.push_back(entry.path().filename().string());
        return names;
    }
    QTemporaryDir dir;
};

TEST_F(NewsFileTest, WritesTheFileWholeAsItStandsAndKeepsTheText) {
    write("BG=park;\r\n");
    // Differs from the file on purpose: the rewrite must start from what is on disk, and this text
    // is replaced by the result.
    std::string sceneText = "old";
    ASSERT_TRUE(saveNewsPlace(path(), 30, 40, sceneText));
    EXPECT_EQ(read(), "BG=park;\r\nNewsX=30;\r\nNewsY=40;\r\n");
    EXPECT_EQ(sceneText, "BG=park;\r\nNewsX=30;\r\nNewsY=40;\r\n");
    EXPECT_EQ(files(), std::vector<std::string>{"Park.scn"});  // no temporary file left behind

    // Later drags rewrite the entries in place; the file does not grow by a line end at each.
    for (int drag = 1; drag <= 9; ++drag) ASSERT_TRUE(saveNewsPlace(path(), 31, 41, sceneText));
    EXPECT_EQ(read(), "BG=park;\r\nNewsX=31;\r\nNewsY=41;\r\n");
}

TEST_F(NewsFileTest, AMissingFileIsNeitherMadeNorTheTextChanged) {
    std::string sceneText = "BG=park;";
    EXPECT_FALSE(saveNewsPlace(path(), 1, 2, sceneText));
    EXPECT_FALSE(fileExists(path()));
    EXPECT_EQ(sceneText, "BG=park;");
    // An empty path fails in the same way as a missing file.
    EXPECT_FALSE(saveNewsPlace("", 1, 2, sceneText));
}

struct DragRig {
    DragRig() { boxes.places[SceneBox::News] = QRect(100, 200, 243, 171); }
    zvtest::RecordingBoxes boxes;
    int raises = 0;
    std::vector<QPoint> saved;
    NewsDrag drag{{boxes, [this] { ++raises; }, [this](int left, int top) { saved.emplace_back(left, top); }}};
};

TEST(NewsDrag, TheGrabbedPointStaysUnderThePointerAndTheDropIsSaved) {
    DragRig rig;
    rig.drag.onPressed({kLeftButton, 10, 20});
    EXPECT_EQ(rig.raises, 1);
    rig.drag.onMoved({kLeftButton, 15, 18});  // 5 right, 2 up
    EXPECT_EQ(rig.boxes.places[SceneBox::News], QRect(105, 198, 243, 171));
    // Pointer positions are relative to the picture, which has itself moved, so each move is
    // measured from the grabbed point (10, 20): -110 and +10 turn 105, 198 into -5, 208. Places
    // left of the edge are allowed.
    rig.drag.onMoved({kLeftButton, -100, 30});
    EXPECT_EQ(rig.boxes.places[SceneBox::News], QRect(-5, 208, 243, 171));
    // The release position plays no part; what is saved is the place the box has reached.
    rig.drag.onReleased({kLeftButton, 0, 0});
    EXPECT_EQ(rig.saved, (std::vector<QPoint>{{-5, 208}}));
}

TEST(NewsDrag, AnyOtherButtonMovesNothingAndWritesNothing) {
    DragRig rig;
    // Left and right together are not a left drag either. The casts give the list a single element
    // type.
    for (int buttons : {int(kRightButton), int(kMiddleButton), kLeftButton | kRightButton}) {
        rig.drag.onPressed({buttons, 10, 20});
        rig.drag.onMoved({buttons, 50, 60});
        rig.drag.onReleased({buttons, 50, 60});
    }
    EXPECT_EQ(rig.raises, 0);
    EXPECT_EQ(rig.boxes.places[SceneBox::News], QRect(100, 200, 243, 171));
    EXPECT_TRUE(rig.saved.empty());
}

}  // namespace
}  // namespace zv
