// The typed line as the full-screen frame draws it, with its blinking caret.
#include <gtest/gtest.h>

#include "3d/fullscreen/typed_text.h"

namespace {

using zv::fullscreen::TypedText;

TEST(FullscreenTypedText, TheCaretComesAtTheInsertionPointAndGoesAtTheNextBlink) {
    TypedText t;
    EXPECT_TRUE(t.onBoxChanged("hello"));
    EXPECT_EQ(t.shown(), "hello");
    struct Case {
        int point;
        const char* shown;
    } cases[] = {{0, "|hello"}, {2, "he|llo"}, {5, "hello|"}, {99, "hello|"}, {-3, "|hello"}};
    for (const Case& c : cases) {
        t.onCaretTick(c.point);
        EXPECT_TRUE(t.caretShown());
        EXPECT_EQ(t.shown(), c.shown) << c.point;
        t.onCaretTick(c.point);
        EXPECT_FALSE(t.caretShown());
        EXPECT_EQ(t.shown(), "hello");
    }
}

TEST(FullscreenTypedText, ATypedBarBlinksWithTheCaretAndAChangeHidesTheCaret) {
    TypedText t;
    t.onBoxChanged("a|b");
    t.onCaretTick(3);
    EXPECT_EQ(t.shown(), "a|b|");
    t.onCaretTick(3);
    EXPECT_EQ(t.shown(), "ab");      // the typed bar goes with the caret
    EXPECT_EQ(t.text(), "a|b");      // but stays in the line
    t.onCaretTick(1);
    t.onBoxChanged("a|bc");
    EXPECT_EQ(t.shown(), "a|bc");    // no caret until the next blink
}

TEST(FullscreenTypedText, AnEmptyBoxStopsNothingButShowsNothing) {
    TypedText t;
    t.onBoxChanged("x");
    EXPECT_FALSE(t.onBoxChanged(""));
    t.onCaretTick(0);
    EXPECT_EQ(t.shown(), "");
    EXPECT_TRUE(t.caretShown());
    t.onCaretTick(0);
    EXPECT_EQ(t.shown(), "");
}

}  // namespace
