// One dream frame on the recording back-end: background over the whole view, the text wrapped to
// the view's width less 200 and centred, in the dream font's colour; the font remade by a choice.
#include <gtest/gtest.h>

#include <QImage>

#include "3d/dream/dream_frame.h"
#include "3d/engine/recording_engine.h"
#include "platform/guard.h"

using namespace zv::three_d;
using zv::dream::DreamFrameTarget;
using zv::dream::DreamTextState;

namespace {

// Draws single dream frames on a recording engine and inspects the pictures and texts it
// presented, with no real window behind the viewport. The host only reports a fixed size of 400 by
// 300, from which the expected centre and wrap width follow. SetUp must create the viewport,
// background and named font before a draw, because drawDreamFrame finds the font by its name. The
// remaining tests check how a font choice becomes an engine font and how the wrap width is worked
// out.
class FixedHost : public RenderHost {
public:
    explicit FixedHost(PixelSize size) : size_(size) {}
    uint64_t nativeWindow() override { return 0; }
    PixelSize pixelSize() override { return size_; }

private:
    PixelSize size_;
};

class DreamFrame : public testing::Test {
protected:
    void SetUp() override {
        target.viewport = engine.createViewport(host, "Zuvaland3D");
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        target.background = engine.createTexture(picture, "");
        engine.createFont(zv::dream::kDreamFontName, zv::dream::dreamFontStyle(font));
    }
    const FrameState& drawn() {
        // The callback stands for emptying the sentence box, so boxClears shows how often the
        // frame asked for that.
        zv::dream::drawDreamFrame(engine, target, text, font, [this] { ++boxClears; });
        // The reference points into the engine's record of the last frame, so the draw has to come
        // first.
        return *engine.viewport(target.viewport)->lastPresented;
    }

    RecordingEngine3D engine;
    FixedHost host{{400, 300}};
    DreamFrameTarget target;
    DreamTextState text;
    zv::DreamFontSpec font{"DejaVu Sans", 20, false, false, false, 1, 0.5, 0};
    int boxClears = 0;
};

TEST_F(DreamFrame, DrawsTheBackgroundOverTheViewAndTheTextCentred) {
    text.dreamText = "Visitor dreams of the sea.";
    const FrameState& frame = drawn();
    ASSERT_EQ(frame.pictures.size(), 1u);
    EXPECT_EQ(frame.pictures[0].texture, target.background);
    EXPECT_FLOAT_EQ(frame.pictures[0].rect.right, 400);
    EXPECT_FLOAT_EQ(frame.pictures[0].rect.bottom, 300);
    ASSERT_EQ(frame.texts.size(), 1u);
    const TextItem& item = frame.texts[0];
    const PixelSize size = engine.textSize(item.text, item.font);
    // An item's x and y are its top left corner. Adding half of the measured size must give the
    // middle of the 400 by 300 view, which is 200 and 150.
    EXPECT_FLOAT_EQ(item.x + size.width / 2, 200);
    EXPECT_FLOAT_EQ(item.y + size.height / 2, 150);
    EXPECT_EQ(item.color, packColor({1, 0.5f, 0, 1}));
    EXPECT_EQ(item.font, engine.fontByName(zv::dream::kDreamFontName));
    EXPECT_EQ(text.wrappedText, item.text);
}

TEST_F(DreamFrame, WrapsToTheViewWidthLessTwoHundred) {
    text.dreamText = "the moon walks slowly over the quiet water and sings of nothing at all";
    const FrameState& frame = drawn();
    ASSERT_EQ(frame.texts.size(), 1u);
    const std::string& wrapped = frame.texts[0].text;
    // Without at least one break the loop below would measure a single line and prove nothing
    // about wrapping.
    ASSERT_NE(wrapped.find("\r\n"), std::string::npos);
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = wrapped.find("\r\n", from);
        const std::string line = wrapped.substr(from, at == std::string::npos ? std::string::npos : at - from);
        // The limit is 400 less 200; the extra half allows for fractions in the measured width.
        EXPECT_LE(engine.textSize(line, frame.texts[0].font).width, 200.5f) << line;
        // The last line has no break after it, so it is measured before the loop ends.
        if (at == std::string::npos) break;
        from = at + 2;
    }
}

// A word with no space offers no place to break. The frame is still presented, with an empty text,
// and the box is emptied once.
TEST_F(DreamFrame, ATooWideWordWithoutSpacesEmptiesTheSentenceBox) {
    text.dreamText = std::string(80, 'z');
    const FrameState& frame = drawn();
    EXPECT_EQ(boxClears, 1);
    ASSERT_EQ(frame.texts.size(), 1u);
    EXPECT_EQ(frame.texts[0].text, "");
}

TEST_F(DreamFrame, AnEmptyDreamDrawsTheBackgroundAndAnEmptyText) {
    const FrameState& frame = drawn();
    EXPECT_EQ(frame.pictures.size(), 1u);
    ASSERT_EQ(frame.texts.size(), 1u);
    EXPECT_EQ(frame.texts[0].text, "");
    EXPECT_EQ(boxClears, 0);
}

TEST(DreamFont, SizeToTheNearestPointHalvesToEven) {
    zv::DreamFontSpec font;
    // The two halves go in opposite directions, 10.5 down to 10 and 11.5 up to 12, which tells
    // this rounding from one that always rounds halves up.
    for (auto [size, points] : {std::pair{10.5, 10}, {11.5, 12}, {36.0, 36}, {9.4, 9}}) {
        font.size = size;
        EXPECT_EQ(zv::dream::dreamFontStyle(font).pointSize, points) << size;
    }
}

TEST(DreamFont, RecreatingReplacesTheFontOfThatName) {
    RecordingEngine3D engine;
    zv::DreamFontSpec font{"DejaVu Sans", 20, false, false, false, 1, 1, 1};
    // The engine is new, so this first call has no font to replace and must still make one.
    zv::dream::recreateDreamFont(engine, font);
    const FontId first = engine.fontByName(zv::dream::kDreamFontName);
    font.size = 30;
    font.bold = true;
    zv::dream::recreateDreamFont(engine, font);
    const FontId second = engine.fontByName(zv::dream::kDreamFontName);
    EXPECT_NE(first, second);
    // The old font must be gone from the engine and not merely lose its name, or each choice would
    // leave one more behind.
    EXPECT_EQ(engine.font(first), nullptr);
    ASSERT_NE(engine.font(second), nullptr);
    EXPECT_EQ(engine.font(second)->style.pointSize, 30);
    EXPECT_TRUE(engine.font(second)->style.bold);
}

TEST(DreamFont, WrapWidthIsTheViewLessTheMargins) {
    EXPECT_EQ(zv::dream::dreamWrapWidth(400), 200);
    // A view narrower than the margins gives a negative width and no error, whereas the oversized
    // width below throws.
    EXPECT_EQ(zv::dream::dreamWrapWidth(100), -100);
    EXPECT_EQ(zv::dream::dreamWrapWidth(400.5f), 200);
    EXPECT_THROW(zv::dream::dreamWrapWidth(40000), zv::AppError);
}

}  // namespace
