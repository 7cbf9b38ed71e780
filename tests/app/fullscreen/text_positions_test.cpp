// The text places of the full-screen chat in a scene file: reading them, the block's form, and
// saving again and again without the file growing or losing its other entries.
#include <gtest/gtest.h>

#include "3d/fullscreen/text_positions.h"

namespace {

using zv::fullscreen::positionText;
using zv::fullscreen::readTextPositions;
using zv::fullscreen::TextPositions;
using zv::fullscreen::textPositionsBlock;
using zv::fullscreen::withTextPositions;

const std::string kScene = "BG=garden.jpg;\r\nZM=mouth01.bmp;\r\nZMx=10;\r\n";

TEST(FullscreenTextPositions, OnlyTheKeysTheSceneHasMoveTheirPosition) {
    // The order is in X, in Y, out X, out Y. Four different start values make a mixed-up or
    // wrongly reset field visible.
    TextPositions p{1, 2, 3, 4};
    std::vector<std::string> problems;
    readTextPositions("FullOutTextCoordsY=250.5;FullInTextCoordsX=-7;FullOutTextCoordsX=wide;", p, &problems);
    // In X becomes -7 and out Y becomes 250.5, although the keys come in another order. In Y keeps
    // 2 because its key is absent, and out X keeps 3 because "wide" is no number.
    EXPECT_EQ(p, (TextPositions{-7, 2, 3, 250.5f}));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("FullOutTextCoordsX=wide"), std::string::npos);

    TextPositions untouched;
    // The problem list is optional. This scene has entries of its own but no position key, so the
    // defaults survive.
    readTextPositions(kScene, untouched);
    EXPECT_EQ(untouched, TextPositions{});
}

TEST(FullscreenTextPositions, NumbersAreWrittenInTheirShortestForm) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {{10, "10"}, {200, "200"}, {12.5f, "12.5"}, {-3, "-3"}, {0, "0"}, {-0.0f, "0"}, {1234.25f, "1234.25"}};
    // Whole numbers carry no decimal point, fractions no trailing zeros, and negative zero loses
    // its sign.
    for (const Case& c : cases) EXPECT_EQ(positionText(c.value), c.text) << c.value;
}

TEST(FullscreenTextPositions, TheBlockHasSixLinesEachEndedByCrLf) {
    EXPECT_EQ(textPositionsBlock({10, 10, 10, 200}),
              "//StartFullCoords\r\nFullInTextCoordsX=10;\r\nFullInTextCoordsY=10;\r\n"
              "FullOutTextCoordsX=10;\r\nFullOutTextCoordsY=200;\r\n//EndFullCoords\r\n");
}

// Each round feeds the last result back in, so a leftover marker or an extra line break would pile
// up and show.
TEST(FullscreenTextPositions, SavingAgainAndAgainKeepsOneBlockAtTheEndAndTheFileDoesNotGrow) {
    // The file as the program writes it: the text as it stands.
    std::string file = kScene;
    std::size_t sizeAfterSecond = 0;
    for (int save = 1; save <= 5; ++save) {
        // The first value runs from 1 to 5 and stays one digit long. The size comparison below
        // relies on that, since a longer number would lengthen the block by itself.
        const TextPositions p{float(save), 20, 30.5f, 40};
        const std::optional<std::string> text = withTextPositions(file, p);
        ASSERT_TRUE(text) << save;
        EXPECT_EQ(text->find(kScene), 0u) << "the scene's own entries stay in front";
        const std::size_t start = text->find("//StartFullCoords");
        ASSERT_NE(start, std::string::npos);
        EXPECT_EQ(text->find("//StartFullCoords", start + 1), std::string::npos) << "one block only";
        EXPECT_TRUE(text->ends_with(textPositionsBlock(p))) << save;
        TextPositions back;
        // Reading back must give the same four numbers, so the written form loses nothing,
        // including the half in 30.5.
        readTextPositions(*text, back);
        EXPECT_EQ(back, p);
        file = *text;
        if (save == 2) sizeAfterSecond = file.size();
        // The first save adds a block to a scene that had none. From the second on, an old block
        // is replaced by one of equal length, so the size must stand still.
        if (save > 2) {
            EXPECT_EQ(file.size(), sizeAfterSecond) << save;
        }
    }
    EXPECT_EQ(file.find("\r\n\r\n\r\n"), std::string::npos);
}

TEST(FullscreenTextPositions, EveryCopyOfTheOldBlockGoesAndLongRunsOfEmptyLinesShrink) {
    const std::string block = textPositionsBlock({1, 2, 3, 4});
    // One block sits between two entries and one at the end. Each is removed together with its
    // closing line break, which is why A=1; and B=2; end up side by side.
    const std::string text = "A=1;" + block + "B=2;\r\n\r\n\r\n\r\n\r\n\r\nC=3;" + block;
    const std::optional<std::string> saved = withTextPositions(text, {5, 6, 7, 8});
    ASSERT_TRUE(saved);
    // Six CR LF in a row become two in the one pass.
    EXPECT_EQ(*saved, "A=1;B=2;\r\n\r\nC=3;" + textPositionsBlock({5, 6, 7, 8}));
}

TEST(FullscreenTextPositions, AnUnclosedBlockIsNotRewrittenButAnEndWithoutItsLineEndCloses) {
    // An empty result means the text was refused. Without an end marker there is no telling where
    // the block stops and the scene's own entries resume.
    EXPECT_FALSE(withTextPositions(kScene + "//StartFullCoords\r\nFullInTextCoordsX=3;\r\n", {}));
    // An end marker before the start does not close it.
    EXPECT_FALSE(withTextPositions("//EndFullCoords\r\n" + kScene + "//StartFullCoords\r\n", {}));

    // Here the end marker is the last text in the file. The old block is still removed whole, and
    // the new one ends with CR LF again.
    const std::optional<std::string> saved =
        withTextPositions(kScene + "//StartFullCoords\r\nFullInTextCoordsX=3;\r\n//EndFullCoords", {1, 1, 1, 1});
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, kScene + textPositionsBlock({1, 1, 1, 1}));
}

}  // namespace
