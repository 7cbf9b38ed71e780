// The word wrap over a fake metric (every character 10 pixels wide, so widths are plain to read)
// and the colour-code splits.
#include <gtest/gtest.h>

#include "3d/engine/recording_engine.h"
#include "3d/shared/text_wrap.h"
#include "platform/guard.h"

using zv::three_d::wrapText;

namespace {

constexpr float kCharWidth = 10;
float tenPerCharacter(std::string_view text) { return kCharWidth * static_cast<float>(text.size()); }

struct WrapCase {
    const char* name;
    std::string text;
    int16_t maxWidth;
    std::string wrapped;
    bool clearTextBox;
};

class WrapTable : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapTable, WrapsAsTheRulesSay) {
    const WrapCase& c = GetParam();
    const zv::three_d::WrappedText result = wrapText(c.text, c.maxWidth, tenPerCharacter);
    EXPECT_EQ(result.text, c.wrapped);
    EXPECT_EQ(result.clearTextBox, c.clearTextBox);
}

INSTANTIATE_TEST_SUITE_P(
    TextWrap, WrapTable,
    testing::Values(
        // Fits: unchanged, line breaks included, box untouched.
        WrapCase{"fits", "one two", 70, "one two", false},
        WrapCase{"fitsWithLineBreak", "a\r\nb", 40, "a\r\nb", false},
        // "one two " is 80 pixels: the first two words with the space after the second fit.
        WrapCase{"twoWordsThenOne", "one two three", 80, "one two \r\nthree", false},
        // A text ending in a space keeps it on its last line; no empty line follows.
        WrapCase{"endsInSpace", "one two three ", 80, "one two \r\nthree ", false},
        // The second space of a run is a piece of its own and may begin a line.
        WrapCase{"doubleSpaceBeginsLine", "abc  def", 40, "abc \r\n def", false},
        WrapCase{"doubleSpaceJoins", "ab  cd efgh", 50, "ab  \r\ncd \r\nefgh", false},
        // "[*]" in a text that must wrap splits it and is dropped.
        WrapCase{"markerSplits", "ab[*]cd ef", 40, "ab\r\ncd \r\nef", false},
        // No space and too wide: empty result and the box is emptied; so is an empty text at a
        // negative width.
        WrapCase{"noSpaceTooWide", "abcdefgh", 50, "", true},
        WrapCase{"emptyNegativeWidth", "", -1, "", true},
        // A word wider than the width stands on its own line, and the wrap ends.
        WrapCase{"longWordAlone", "a verylongword b", 50, "a \r\nverylongword \r\nb", false},
        WrapCase{"zeroWidthOnePiecePerLine", "a b c", 0, "a \r\nb \r\nc", false},
        // Widths are rounded halves to even before comparing: 45 fits in 45 whatever the rounding,
        // 4.5 characters' worth is measured by the caller's metric.
        WrapCase{"exactFit", "abcd e", 60, "abcd e", false}),
    [](const testing::TestParamInfo<WrapCase>& info) { return info.param.name; });

TEST(TextWrap, WidthsRoundHalvesToEvenBeforeTheyAreCompared) {
    // 80.5 rounds to 80 (fits 80), 81.5 rounds to 82 (does not fit 81).
    auto width = [](float w) { return [w](std::string_view) { return w; }; };
    EXPECT_EQ(wrapText("a b", 80, width(80.5f)).text, "a b");
    EXPECT_NE(wrapText("a b", 81, width(81.5f)).text, "a b");
}

TEST(TextWrap, AWidthBeyondSixteenBitsIsAnOverflow) {
    try {
        wrapText("a b", 100, [](std::string_view) { return 40000.0f; });
        FAIL() << "no error";
    } catch (const zv::AppError& e) {
        EXPECT_EQ(e.number(), zv::kErrOverflow);
    }
}

TEST(TextWrap, MeasuresWithTheNamedEngineFont) {
    zv::three_d::RecordingEngine3D engine;
    engine.createFont("dreamoutmessage", {"DejaVu Sans", 20, false, false, false});
    const std::string text = "the quick brown fox jumps over the lazy dog";
    const float whole = engine.textSize(text, engine.fontByName("dreamoutmessage")).width;
    const auto wrapped = zv::three_d::wordWrapText(engine, text, "dreamoutmessage", static_cast<int16_t>(whole / 2));
    ASSERT_NE(wrapped.text, text);
    // Every line fits, and the pieces keep their order.
    std::string joined;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = wrapped.text.find("\r\n", from);
        const std::string line = wrapped.text.substr(from, at == std::string::npos ? std::string::npos : at - from);
        EXPECT_LE(engine.textSize(line, engine.fontByName("dreamoutmessage")).width, whole / 2 + 0.5f) << line;
        joined += line;
        if (at == std::string::npos) break;
        from = at + 2;
    }
    EXPECT_EQ(joined, text);
}

// Keeps the longest text the wrap had the engine measure: what it laid out, frame by frame.
class MeasuringEngine : public zv::three_d::RecordingEngine3D {
public:
    std::string longestMeasured;
    zv::three_d::PixelSize textSize(std::string_view text, zv::three_d::FontId font) override {
        if (text.size() > longestMeasured.size()) longestMeasured = std::string(text);
        return RecordingEngine3D::textSize(text, font);
    }
};

std::string withoutLineBreaks(const std::string& wrapped) {
    std::string joined;
    for (std::size_t from = 0;;) {
        const std::size_t at = wrapped.find("\r\n", from);
        joined += wrapped.substr(from, at == std::string::npos ? std::string::npos : at - from);
        if (at == std::string::npos) return joined;
        from = at + 2;
    }
}

TEST(TextWrap, ABookReadAloudIsWrappedOnlyAsFarAsAViewCanShow) {
    constexpr std::size_t kLimit = zv::three_d::kLongestTextShown;
    std::string book;
    while (book.size() < 200 * 1024) book += "The river ran along a quiet valley and birds sang. ";
    std::string noBlank;
    while (noBlank.size() < 200 * 1024) noBlank += "\xC3\xA9";  // one two-byte character
    std::string oneScreen;
    while (oneScreen.size() + 4 <= kLimit) oneScreen += "word";
    oneScreen.resize(kLimit);
    oneScreen = "a " + oneScreen.substr(2);

    struct Case {
        const char* name;
        const std::string& text;
        std::string shown;  // what the wrapped lines hold, line breaks left out
    };
    const std::size_t bookCut = book.rfind(' ', kLimit - 1) + 1;
    const Case cases[] = {
        // Cut after the last whole word within the limit.
        {"book", book, book.substr(0, bookCut)},
        // No blank: too wide either way, so nothing shows and the box is emptied, as before.
        {"noBlank", noBlank, ""},
        // Up to the limit nothing is left out.
        {"oneScreen", oneScreen, oneScreen},
    };
    for (const Case& c : cases) {
        MeasuringEngine engine;
        engine.createFont("replyfont", {"DejaVu Sans", 20, false, false, false});
        const auto wrapped = zv::three_d::wordWrapText(engine, c.text, "replyfont", 600);
        EXPECT_EQ(withoutLineBreaks(wrapped.text), c.shown) << c.name;
        EXPECT_LE(engine.longestMeasured.size(), kLimit) << c.name;
        // Only whole characters are measured: the two-byte ones are never split.
        if (&c.text == &noBlank) {
            EXPECT_EQ(engine.longestMeasured.size() % 2, 0u) << c.name;
        }
    }
    EXPECT_GT(bookCut, kLimit - 60);
}

struct ColorCase {
    int32_t code;
    zv::three_d::ColorFractions fractions;
    zv::three_d::ColorBytes bytes;
};

TEST(ColorCodes, SplitIntoFractionsAndBytes) {
    const ColorCase cases[] = {
        // Hexadecimal FF8000: red 0, green 128, blue 255.
        {0xFF8000, {0, 128 / 255.0f, 1}, {0, 128, 255}},
        {0xFFFFFF, {1, 1, 1}, {255, 255, 255}},
        {0, {0, 0, 0}, {0, 0, 0}},
        // Negative codes: each rule keeps its own arithmetic.
        {-1, {-1 / 255.0f, 0, 0}, {255, 255, 255}},
    };
    for (const ColorCase& c : cases) {
        const auto f = zv::three_d::colorCodeToFractions(c.code);
        EXPECT_FLOAT_EQ(f.red, c.fractions.red) << c.code;
        EXPECT_FLOAT_EQ(f.green, c.fractions.green) << c.code;
        EXPECT_FLOAT_EQ(f.blue, c.fractions.blue) << c.code;
        EXPECT_EQ(zv::three_d::colorCodeToBytes(c.code), c.bytes) << c.code;
    }
}

TEST(ColorCodes, BytesFromStoredText) {
    EXPECT_EQ(zv::three_d::colorCodeToBytes(std::string_view("16744448")), (zv::three_d::ColorBytes{0, 128, 255}));
    EXPECT_EQ(zv::three_d::colorCodeToBytes(std::string_view(" -1 ")), (zv::three_d::ColorBytes{255, 255, 255}));
    auto errorOf = [](std::string_view text) {
        try {
            zv::three_d::colorCodeToBytes(text);
        } catch (const zv::AppError& e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(errorOf("red"), 13);
    EXPECT_EQ(errorOf(""), 13);
    EXPECT_EQ(errorOf("12abc"), 13);
    EXPECT_EQ(errorOf("4294967296"), zv::kErrOverflow);
}

}  // namespace
