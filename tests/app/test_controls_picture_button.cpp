// The picture button: strip geometry and the mask test, the look machine, caption and access-key
// rules, the click sound (the built-in image byte for byte, a WAVE file, the size cap); then the
// button itself on the offscreen platform, driven by synthetic mouse and key input.
// Synthetic mouse input goes through the window system's path: grabs and window shapes apply.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "controls/blanks.h"
#include "controls/button_logic.h"
#include "controls/picture_button.h"
#include "controls_support.h"
#include "platform/colors.h"
#include "platform/sound.h"

namespace zv {
namespace {

// Stands in for the painting side of a button, so that ButtonLogic can be tested without a widget.
// The logic calls back into it while it handles moves, presses and polls, so a test declares the
// recorder before the logic: locals are destroyed in reverse order and the sink then outlives its
// user.
class LookRecorder : public ButtonSink {
public:
    // One entry for each draw asked for, in order and with repeats. That separates a look that is
    // drawn again from a look that merely stays the same, which logic.look() cannot show.
    std::vector<int> painted;
    std::vector<bool> polling;
    void paintLook(int16_t look) override { painted.push_back(look); }
    void setPolling(bool on) override { polling.push_back(on); }
};

// A strip holds four frames stacked downwards, so 92 / 4 gives 23 and the frames start at 0, 23,
// 46 and 69. The mask test adds the start of the fourth frame to the point in the button: (10, 5)
// reads strip pixel (10, 69 + 5) = (10, 74).
TEST(ButtonStrip, FramesAreQuartersOfTheStripAndTheMaskTestReadsTheFourth) {
    LookRecorder sink;
    ButtonLogic logic(sink);
    logic.setStrip(true, 40, 92);
    EXPECT_EQ(logic.frameHeight(), 23);
    EXPECT_EQ(logic.frameTop(1), 23);
    EXPECT_EQ(logic.frameTop(2), 46);
    EXPECT_EQ(logic.frameTop(3), 69);
    EXPECT_EQ(logic.maskPixel(10, 5), std::make_pair(10, 74));
    // Halves go to the even neighbour: 2.5 -> 2, 3.5 -> 4; a 90-pixel strip has 22.5-pixel frames.
    EXPECT_EQ(logic.maskPixel(2.5f, 0.5f), std::make_pair(2, 70));  // 69.5 -> 70
    // Here y is 69 + 1.5 = 70.5 and goes down to the even 70, while 69.5 above went up to the same
    // 70. Rounding halves upwards would give 71.
    EXPECT_EQ(logic.maskPixel(3.5f, 1.5f), std::make_pair(4, 70));
    logic.setStrip(true, 40, 90);
    // The frame height is reported whole, but the mask start is worked out from the unrounded
    // height: 3 x 22.5 = 67.5, then 68. Starting from the whole height would give 3 x 22 = 66 and
    // test the wrong row of the mask.
    EXPECT_EQ(logic.frameHeight(), 22);
    EXPECT_EQ(logic.maskPixel(0, 0), std::make_pair(0, 68));  // 67.5 -> 68
}

// All steps run on one ButtonLogic, so each row starts from the state the row before it left, and
// moving or removing a row changes what the later ones mean. A move or a press by itself changes
// no look in this table; the following tick does, from the pointer's place and the held button. A
// release over black shows hover without waiting for a tick.
TEST(ButtonLooks, PollAndMouseDriveNormalHoverAndPressed) {
    struct Step {
        const char* what;
        char event;  // m: move (black mask), g: move (grey mask), d: left down, r: right down,
                     // u: up, t: tick at (x, y)
        int x, y;
        // The look and the polling state expected after the step, not before it.
        int look;
        bool polling;
    };
    // A 40 x 23 button with a strip.
    const std::vector<Step> steps = {
        {"move onto black starts the poll", 'm', 0, 0, kLookNormal, true},
        {"tick inside: hover", 't', 10, 10, kLookHover, true},
        {"left down, tick: pressed", 'd', 0, 0, kLookHover, true},
        {"", 't', 10, 10, kLookPressed, true},
        {"dragged out with the button held: hover", 't', 80, 10, kLookHover, true},
        {"back in: pressed", 't', 40, 23, kLookPressed, true},  // x = W and y = H count as inside
        {"release over black: hover at once", 'u', 0, 0, kLookHover, true},
        {"tick outside, nothing held: normal, poll off", 't', 41, 0, kLookNormal, false},
        {"move onto grey does not start the poll", 'g', 0, 0, kLookNormal, false},
        {"move onto black again", 'm', 0, 0, kLookNormal, true},
        {"right button held inside: hover only", 'r', 0, 0, kLookNormal, true},
        {"", 't', 5, 5, kLookHover, true},
        {"", 'u', 0, 0, kLookHover, true},
        {"grey under the pointer counts as outside", 'g', 0, 0, kLookHover, true},
        {"", 't', 5, 5, kLookNormal, false},
    };
    LookRecorder sink;
    ButtonLogic logic(sink);
    logic.setStrip(true, 40, 92);
    for (const Step& s : steps) {
        switch (s.event) {
            case 'm': logic.move(true); break;
            case 'g': logic.move(false); break;
            // The argument names the button: 1 is the left one and 2 the right one. With 1 held, a
            // tick inside gives the pressed look; with 2 held it gives only hover.
            case 'd': logic.press(1); break;
            case 'r': logic.press(2); break;
            case 'u': logic.release(); break;
            // The tick gets the button's size along with the point, and the far edges belong to
            // the inside: (40, 23) still counts for a 40 x 23 button, while x = 41 does not.
            case 't': logic.poll(s.x, s.y, 40, 23); break;
        }
        EXPECT_EQ(logic.look(), s.look) << s.what << " " << s.event;
        EXPECT_EQ(logic.polling(), s.polling) << s.what << " " << s.event;
    }
}

// Three ticks inside must leave a single hover draw, since the poll repeats for as long as the
// pointer stays and would otherwise repaint each time. A redraw and drawNormal() skip that
// comparison: each adds an entry although the look is the one already shown.
TEST(ButtonLooks, HoverAndPressedDrawOnlyOnChangeUnlessForced) {
    LookRecorder sink;
    ButtonLogic logic(sink);
    logic.move(false);  // without a strip every move counts as over the button
    EXPECT_TRUE(logic.overMask());
    logic.poll(3, 3, 10, 10);
    logic.poll(4, 4, 10, 10);
    logic.poll(5, 5, 10, 10);
    EXPECT_EQ(sink.painted, (std::vector<int>{kLookHover}));
    logic.redraw();  // a property write
    EXPECT_EQ(sink.painted, (std::vector<int>{kLookHover, kLookHover}));
    logic.poll(50, 5, 10, 10);
    logic.drawNormal();  // the normal look always draws
    EXPECT_EQ(sink.painted, (std::vector<int>{kLookHover, kLookHover, kLookNormal, kLookNormal}));
}

// With a strip, a click counts only if the last move was over black, so the answer comes from
// remembered state and not from the click's own position. Setting a strip starts that state as not
// over black; taking the strip away makes clicks count again even though the last move was off the
// mask.
TEST(ButtonClick, CountsOnlyOverBlackWithAStripAndAlwaysWithout) {
    LookRecorder sink;
    ButtonLogic logic(sink);
    EXPECT_TRUE(logic.clickCounts());
    logic.setStrip(true, 8, 8);
    EXPECT_FALSE(logic.clickCounts());  // no move over black yet
    logic.move(true);
    EXPECT_TRUE(logic.clickCounts());
    logic.move(false);
    EXPECT_FALSE(logic.clickCounts());
    logic.setStrip(false, 0, 0);
    EXPECT_TRUE(logic.clickCounts());
}

// A doubled ampersand gets no special treatment: "&&x" gives "&" as the key, not "x" and not
// nothing. An ampersand at the very end has no character after it and gives an empty key, and in
// "a&b&c" the first one decides.
TEST(ButtonCaption, AccessKeyIsTheCharacterAfterTheFirstAmpersand) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"&Open", "O"}, {"Sa&ve", "v"}, {"End&", ""}, {"&&x", "&"}, {"Plain", ""},
        {"", ""},       {"a&b&c", "b"}, {"& ", " "},
    };
    for (const auto& [caption, key] : cases) EXPECT_EQ(accessKeyOfCaption(caption), key) << caption;
    // Only spaces make a caption blank.
    EXPECT_TRUE(isBlank("   "));
    EXPECT_TRUE(isBlank(""));
    EXPECT_FALSE(isBlank(" x "));
    // A tab is not a space, so a caption or file name made of tabs would not be treated as blank.
    EXPECT_FALSE(isBlank("\t"));
}

// The built-in image, written out byte by byte.
const unsigned char kClickImage[] = {
    'R', 'I', 'F', 'F', 0x1A, 0x07, 0, 0,  // 1818
    'W', 'A', 'V', 'E',
    'f', 'm', 't', ' ', 18, 0, 0, 0,
    1, 0, 2, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0, 8, 0, 0, 0,
    'f', 'a', 'c', 't', 4, 0, 0, 0, 10, 0, 0, 0,
    'd', 'a', 't', 'a', 20, 0, 0, 0,
    131, 131, 169, 169, 90, 90, 0, 0, 0, 0, 81, 81, 206, 206, 125, 125, 110, 110, 90, 90,
    'D', 'I', 'S', 'P', 0xCC, 0x06, 0, 0,  // 1740
    8, 0, 0, 0,
    40, 0, 0, 0, 31, 0, 0, 0, 21, 0, 0, 0, 1, 0, 8, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 191, 0, 0, 191, 0, 0, 0, 191, 191, 0, 191, 0, 0, 0,
    191, 0, 191, 0, 191, 191, 0, 0, 192, 192, 192, 0, 192, 220, 192, 0, 240, 202, 166, 0};
// Ties the table to the length used in the comparison below, so a byte added or lost while editing
// stops the build instead of making the test read past the array.
static_assert(sizeof(kClickImage) == 170);

TEST(ButtonSound, TheBuiltInClickIsTheSameHundredSeventyBytes) {
    const std::string& image = builtInClickSound();
    ASSERT_EQ(image.size(), 170u);
    // The length is given explicitly because the image contains zero bytes; a string built from
    // the pointer alone would end at the first of them.
    EXPECT_EQ(image, std::string(reinterpret_cast<const char*>(kClickImage), 170));
}

TEST(ButtonSound, TheBuiltInClickPlaysFromItsOwnBoundsOnly) {
    // Its header claims 1826 bytes; the player gets a copy that claims exactly what it holds.
    const std::optional<std::string> clean = sound::cleanWave(builtInClickSound());
    ASSERT_TRUE(clean.has_value());
    // The copy keeps a 12-byte file header, a chunk header of 8 with 18 bytes of format, and
    // another header of 8 with 20 bytes of samples: 66 bytes in all. The other chunks are left
    // out.
    ASSERT_EQ(clean->size(), 12u + 8 + 18 + 8 + 20);
    EXPECT_EQ(clean->substr(0, 4), "RIFF");
    // Checking one byte of the length field is enough, as 66 - 8 = 58 fits in it. The cast keeps
    // the comparison right where char is signed.
    EXPECT_EQ(static_cast<unsigned char>((*clean)[4]), clean->size() - 8);
    // The samples start at 12 + 8 + 18 + 8 = 46 in the copy and at 58 in the source, where the
    // 12-byte "fact" chunk still stands before them.
    EXPECT_EQ(clean->substr(46), builtInClickSound().substr(58, 20));
    EXPECT_NE(sound::loadWave(builtInClickSound()), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The button on the offscreen platform.

const QColor kFrameColors[3] = {QColor(200, 0, 0), QColor(0, 160, 0), QColor(0, 0, 220)};
// Neither white nor black, so the grey ring separates two rules: it belongs to the button's
// window, yet it neither starts the hover nor accepts a click.
const QColor kGrey(128, 128, 128);

// A 40 x 92 strip: three coloured frames; the mask frame white outside a 30 x 17 box at (5, 3),
// grey in that box's outer 3 pixels and black in its core.
QImage ballStrip() {
    QImage strip(40, 92, QImage::Format_RGB32);
    QPainter p(&strip);
    for (int f = 0; f < 3; ++f) p.fillRect(0, 23 * f, 40, 23, kFrameColors[f]);
    p.fillRect(0, 69, 40, 23, Qt::white);
    p.fillRect(5, 69 + 3, 30, 17, kGrey);
    // The mask frame starts at y = 69, so button point (20, 11) falls on strip pixel (20, 80),
    // inside the black box of x 8 to 31 and y 75 to 85. Point (6, 4) falls on the grey ring and
    // (2, 2) on white. The tests below use these three points, so changing a box here means
    // checking them again.
    p.fillRect(8, 69 + 6, 24, 11, Qt::black);
    return strip;
}

// A button at (50, 50) in a shown 200 x 200 host, with helpers that move the real cursor and then
// run events until the button has caught up. The host is the button's Qt parent and deletes it, so
// the raw pointer is valid exactly as long as this object's host lives.
struct ShownButton {
    QWidget host;
    PictureButton* button;
    ShownButton() {
        host.resize(200, 200);
        host.setStyleSheet(QString());
        button = new PictureButton(&host);
        // Makes host units equal to pixels, so that placeAt(50, 50, 30, 20) means a 30 x 20 pixel
        // button. Without this call the button counts 15 units to a pixel, as the end of the
        // position test shows.
        button->setHostUnitsPerPixel(1);
        button->move(50, 50);
        host.show();
        // EXPECT and not ASSERT, because the fatal form returns from the function and gtest does
        // not allow it in a constructor. A host that never appears is therefore reported, and the
        // test still runs on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
        QApplication::setActiveWindow(&host);
    }
    // The point is in the button's coordinates and may lie outside it: (-60, -60) is (-10, -10) in
    // the host, so off the host as well. The events are run before returning, so the button has
    // already handled the move when the caller looks at it. The cursor is shared by all tests in
    // the process and keeps its place between them.
    void pointAt(QPoint inButton) {
        QCursor::setPos(button->mapToGlobal(inButton));
        QApplication::processEvents();
    }
    // Lets the 10 ms poll run until the button shows the look.
    bool settlesOn(int16_t look) const {
        // The minute is only a limit for a look that never comes; the wait ends as soon as the
        // look is there. It must be a wait that runs events, because the poll is driven by them.
        return QTest::qWaitFor([&] { return button->logic().look() == look; }, 60000);
    }
    bool pollStops() const {
        return QTest::qWaitFor([&] { return !button->logic().polling(); }, 60000);
    }
    // Reads the button's own drawn image, so window shape and overlap play no part. The default
    // point is about the middle of a 40 x 23 frame, where the strip has its plain frame colour.
    QColor shown(int x = 20, int y = 11) const { return QColor(button->surface().pixel(x, y)); }
};

TEST(ButtonControl, AStripSizesTheButtonToOneFrameAndCutsItToTheMask) {
    PictureButton button;
    button.setHostUnitsPerPixel(1);
    button.setPicture(ballStrip());
    EXPECT_EQ(button.size(), QSize(40, 23));
    EXPECT_DOUBLE_EQ(button.hostWidth(), 40.0);
    const QRegion shape = button.mask();
    EXPECT_TRUE(shape.contains(QPoint(6, 4)));    // grey: part of the window
    EXPECT_TRUE(shape.contains(QPoint(20, 11)));  // black
    EXPECT_FALSE(shape.contains(QPoint(2, 2)));   // white: outside
    EXPECT_FALSE(shape.contains(QPoint(36, 21)));
    EXPECT_EQ(QColor(button.surface().pixel(20, 11)), kFrameColors[0]);

    // Taking the picture away leaves an opaque button of the same size, drawn as it was.
    button.setPicture(QImage());
    // In Qt an empty mask on a widget means that none is set, so this checks that the button is
    // whole again, not that it has vanished.
    EXPECT_TRUE(button.mask().isEmpty());
    EXPECT_EQ(button.size(), QSize(40, 23));
    EXPECT_EQ(QColor(button.surface().pixel(20, 11)), kFrameColors[0]);
}

TEST(ButtonControl, HoverPressAndReleaseShowTheirFramesAndClickWithTheSound) {
    ShownButton b;
    // The caption is empty so that no text can cover the sampled middle pixel, which must show the
    // bare colour of the frame.
    b.button->readProperties({{"Caption", ""}, {"UseSound", 1}, {"Picture", ballStrip()}});
    QSignalSpy clicks(b.button, &PictureButton::clicked);
    QSignalSpy ups(b.button, &PictureButton::mouseReleased);

    b.pointAt(QPoint(20, 11));
    EXPECT_TRUE(b.button->logic().polling());
    ASSERT_TRUE(b.settlesOn(kLookHover));
    EXPECT_EQ(b.shown(), kFrameColors[1]);

    QTest::mousePress(b.button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 11));
    ASSERT_TRUE(b.settlesOn(kLookPressed));
    EXPECT_EQ(b.shown(), kFrameColors[2]);

    QTest::mouseRelease(b.button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 11));
    // There is no wait here: the release itself must draw the hover frame, before another poll has
    // had a chance to run.
    EXPECT_EQ(b.shown(), kFrameColors[1]);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(ups.count(), 1);
    EXPECT_EQ(b.button->lastPlayedSound(), builtInClickSound());

    b.pointAt(QPoint(-60, -60));
    ASSERT_TRUE(b.pollStops());
    EXPECT_EQ(b.button->logic().look(), kLookNormal);
    EXPECT_EQ(b.shown(), kFrameColors[0]);
}

TEST(ButtonControl, OnlyBlackMaskPixelsStartTheHoverAndAcceptAClick) {
    ShownButton b;
    b.button->readProperties({{"UseSound", 1}, {"Picture", ballStrip()}});
    QSignalSpy clicks(b.button, &PictureButton::clicked);
    QSignalSpy moves(b.button, &PictureButton::mouseMoved);

    b.pointAt(QPoint(6, 4));  // grey ring
    EXPECT_GE(moves.count(), 1);  // the move is raised whatever the mask says
    EXPECT_FALSE(b.button->logic().polling());
    // A press and release on the grey ring reach the button but raise no click, and no sound is
    // played either: the sound follows the click, not the press.
    QTest::mouseClick(b.button, Qt::LeftButton, Qt::NoModifier, QPoint(6, 4));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(b.button->lastPlayedSound().empty());

    // White is not part of the window: a click there goes to the host.
    QSignalSpy downs(b.button, &PictureButton::mousePressed);
    // Host point (52, 52) is button point (2, 2), which is white in the mask. The spy shows that
    // the button did not even get a press.
    QTest::mouseClick(&b.host, Qt::LeftButton, Qt::NoModifier, QPoint(50 + 2, 50 + 2));
    EXPECT_EQ(downs.count(), 0);
}

// The press grabs the mouse, so the button still gets a release made outside it: mouseReleased is
// raised, clicked is not. While the button is held outside, the poll has to keep running at the
// hover look; only after the release may it fall back to normal and stop.
TEST(ButtonControl, DraggingOutKeepsHoverAndReleasingOutsideEndsNormal) {
    ShownButton b;
    b.button->readProperties({{"Picture", ballStrip()}});
    QSignalSpy clicks(b.button, &PictureButton::clicked);
    QSignalSpy ups(b.button, &PictureButton::mouseReleased);
    b.pointAt(QPoint(20, 11));
    QTest::mousePress(b.button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 11));
    ASSERT_TRUE(b.settlesOn(kLookPressed));
    EXPECT_EQ(b.shown(), kFrameColors[2]);
    QCursor::setPos(b.button->mapToGlobal(QPoint(100, 100)));
    ASSERT_TRUE(b.settlesOn(kLookHover));
    EXPECT_EQ(b.shown(), kFrameColors[1]);
    QTest::qWait(30);  // held outside: the hover look stays
    EXPECT_EQ(b.button->logic().look(), kLookHover);
    QTest::mouseRelease(b.button, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_EQ(ups.count(), 1);
    EXPECT_EQ(clicks.count(), 0);
    ASSERT_TRUE(b.pollStops());
    EXPECT_EQ(b.shown(), kFrameColors[0]);
}

// A button without a strip has three edge styles: a flat outline of one grey when normal, light at
// top left and dark at bottom right under the pointer, and the same two colours swapped when
// pressed. Pixels (0, 0) and (29, 19) are the opposite corners of a 30 x 20 button, so the pair
// tells the three apart.
TEST(ButtonControl, WithoutAStripTheLooksAreDrawnEdges) {
    PictureButton button;
    button.setHostUnitsPerPixel(1);
    button.readProperties({{"BackColor", 0xC0C0C0u}, {"Caption", ""}});
    button.placeAt(0, 0, 30, 20);
    const QImage& s = button.surface();
    EXPECT_EQ(QColor(s.pixel(0, 0)), QColor(0xCF, 0xCF, 0xCF));
    EXPECT_EQ(QColor(s.pixel(29, 19)), QColor(0xCF, 0xCF, 0xCF));
    EXPECT_EQ(QColor(s.pixel(5, 5)), QColor(0xC0, 0xC0, 0xC0));
    ShownButton b;
    b.button->readProperties({{"BackColor", 0xC0C0C0u}, {"Caption", ""}});
    b.button->placeAt(50, 50, 30, 20);
    b.pointAt(QPoint(5, 5));
    ASSERT_TRUE(b.settlesOn(kLookHover));
    EXPECT_EQ(b.shown(0, 0), storedColor(kSys3DHighlight));    // raised
    EXPECT_EQ(b.shown(29, 19), storedColor(kSys3DDarkShadow));
    QTest::mousePress(b.button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_TRUE(b.settlesOn(kLookPressed));
    EXPECT_EQ(b.shown(0, 0), storedColor(kSys3DDarkShadow));   // sunken
    EXPECT_EQ(b.shown(29, 19), storedColor(kSys3DHighlight));
    QTest::mouseRelease(b.button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

// Bounds of the pixels that differ from the background.
QRect inkBounds(const QImage& image, QColor background) {
    // Uniting an empty rectangle with a pixel gives that pixel, so the first ink found starts the
    // bounds. With no ink the result stays empty, which callers must check before they use its
    // edges.
    QRect r;
    // The outermost pixels are skipped because the outline is drawn there and would otherwise
    // count as ink along every side.
    for (int y = 1; y < image.height() - 1; ++y)
        for (int x = 1; x < image.width() - 1; ++x)
            if (QColor(image.pixel(x, y)) != background) r |= QRect(x, y, 1, 1);
    return r;
}

// Values 4, 5, 7 and 8 put the caption in the four corners, and 0 keeps it away from all four
// edges. The values 9 and -1 must land where 4 does, so a stored number outside the known ones
// still gives a readable button.
TEST(ButtonControl, CaptionStandsWhereItsAlignmentSays) {
    struct Case {
        int align;
        bool left, right, top, bottom;  // which edges the caption hugs
    };
    const std::vector<Case> cases = {
        {4, true, false, true, false},  {9, true, false, true, false},  {-1, true, false, true, false},
        {5, true, false, false, true},  {7, false, true, true, false},   {8, false, true, false, true},
        {0, false, false, false, false},
    };
    for (const Case& c : cases) {
        PictureButton button;
        button.setHostUnitsPerPixel(1);
        button.readProperties({{"Caption", "Hi"}, {"Align", c.align}, {"BackColor", 0xFFFFFFu}});
        button.placeAt(0, 0, 120, 60);
        const QRect ink = inkBounds(button.surface(), Qt::white);
        ASSERT_FALSE(ink.isEmpty()) << c.align;
        // Hugging an edge means ink within about 20 pixels of it on the 120 x 60 button. The short
        // caption leaves enough room that it cannot hug two opposite edges at once.
        EXPECT_EQ(ink.left() < 20, c.left) << c.align;
        EXPECT_EQ(ink.right() > 100, c.right) << c.align;
        EXPECT_EQ(ink.top() < 20, c.top) << c.align;
        EXPECT_EQ(ink.bottom() > 40, c.bottom) << c.align;
    }
}

TEST(ButtonControl, PressedCaptionMovesOnePixelAndDisabledCaptionIsGrey) {
    ShownButton b;
    b.button->readProperties({{"Caption", "Go"}, {"Align", 4}, {"BackColor", 0xFFFFFFu}});
    b.button->placeAt(50, 50, 60, 30);
    // A deep copy, because the later draws must not change the look that is kept for comparison.
    const QImage normal = b.button->surface().copy();
    ASSERT_FALSE(inkBounds(normal, Qt::white).isEmpty());
    b.pointAt(QPoint(30, 15));
    QTest::mousePress(b.button, Qt::LeftButton, Qt::NoModifier, QPoint(30, 15));
    ASSERT_TRUE(b.settlesOn(kLookPressed));
    // Inside the edges the pressed look is the normal one moved one pixel right and down.
    const QImage& pressed = b.button->surface();
    int differing = 0;
    // The bounds stop one pixel earlier than usual because each pixel is compared with its
    // neighbour to the right and below. On the 60 x 30 button y runs to 27 and reads row 28 of the
    // pressed look, which leaves the edge in row 29 out.
    for (int y = 1; y < normal.height() - 2; ++y)
        for (int x = 1; x < normal.width() - 2; ++x)
            differing += pressed.pixel(x + 1, y + 1) != normal.pixel(x, y);
    EXPECT_EQ(differing, 0);
    QTest::mouseRelease(b.button, Qt::LeftButton, Qt::NoModifier, QPoint(30, 15));

    // Disabled: drawn in the grey-text colour, never darker.
    b.button->setEnabled(false);
    int darkest = 255;
    const QImage& s = b.button->surface();
    for (int y = 1; y < s.height() - 1; ++y)
        for (int x = 1; x < s.width() - 1; ++x) darkest = std::min(darkest, qGray(s.pixel(x, y)));
    // The lower bound allows two grey levels of difference from the grey-text colour. The upper
    // bound below proves that a caption was drawn at all: a blank white button would pass the
    // first check with 255.
    EXPECT_GE(darkest, qGray(storedColor(kSysGrayText).rgb()) - 2);
    EXPECT_LT(darkest, 200);
}

TEST(ButtonControl, AccessKeyFromTheCaptionClicksWithSoundButNoPressedLook) {
    ShownButton b;
    b.button->readProperties({{"Caption", "&Go"}, {"UseSound", 1}});
    EXPECT_EQ(b.button->accessKeys(), "G");
    QSignalSpy clicks(b.button, &PictureButton::clicked);
    // The key goes to the host and not to the button, as an access key has to work wherever the
    // keyboard focus is in the window.
    QTest::keyClick(&b.host, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(b.button->lastPlayedSound(), builtInClickSound());
    EXPECT_EQ(b.button->logic().look(), kLookNormal);

    // Disabled at load: the stored keys stay, the caption is not read.
    PictureButton disabled;
    disabled.readProperties({{"Caption", "&Go"}, {"Enabled", false}, {"AccessKey", "q"}});
    EXPECT_EQ(disabled.accessKeys(), "q");
    PictureButton lastAmp;
    // This button is enabled, so its caption is read. It has nothing after its ampersand, and the
    // empty result replaces the stored "q".
    lastAmp.readProperties({{"Caption", "Go&"}, {"AccessKey", "q"}});
    EXPECT_EQ(lastAmp.accessKeys(), "");
}

TEST(ButtonControl, DoubleClickEmitsDoubleClickedWithoutASecondClickOrSound) {
    ShownButton b;
    b.button->readProperties({{"UseSound", 1}, {"Caption", ""}});
    b.button->placeAt(50, 50, 40, 20);
    QSignalSpy clicks(b.button, &PictureButton::clicked);
    QSignalSpy doubles(b.button, &PictureButton::doubleClicked);
    b.pointAt(QPoint(10, 10));
    QTest::mouseDClick(b.button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(clicks.count(), 1);  // the first click of the pair only
}

TEST(ButtonControl, TheSecondPressOfADoubleClickIsNoPressAndShowsNoPressedLook) {
    ShownButton b;
    b.button->readProperties({{"UseSound", 1}, {"Caption", ""}});
    b.button->placeAt(50, 50, 40, 20);
    QSignalSpy downs(b.button, &PictureButton::mousePressed);
    QSignalSpy ups(b.button, &PictureButton::mouseReleased);
    QSignalSpy clicks(b.button, &PictureButton::clicked);
    QSignalSpy doubles(b.button, &PictureButton::doubleClicked);
    b.pointAt(QPoint(-30, -30));  // the pointer may already stand where the next move goes
    b.pointAt(QPoint(10, 10));
    ASSERT_TRUE(b.settlesOn(kLookHover));
    QTest::mouseClick(b.button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_EQ(clicks.count(), 1);

    // The window system reports the second press as a double click only.
    const QPointF at(10, 10);
    // Sent by hand so that the button gets the double click without an ordinary press before it.
    // The press count must then stay at 1 and no button may be held, or the next poll would draw
    // the pressed look.
    QMouseEvent second(QEvent::MouseButtonDblClick, at, b.button->mapToGlobal(at), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(b.button, &second);
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(downs.count(), 1);
    EXPECT_EQ(b.button->logic().heldButton(), 0);
    QTest::qWait(60);  // several polls with the button held
    EXPECT_EQ(b.button->logic().look(), kLookHover);
    EXPECT_EQ(b.shown(), storedColor(b.button->backColor()));

    QMouseEvent release(QEvent::MouseButtonRelease, at, b.button->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(b.button, &release);
    // The release that ends a double click is still reported as a release, but it must not become
    // a second click.
    EXPECT_EQ(ups.count(), 2);
    EXPECT_EQ(clicks.count(), 1);
}

// Qt disables a child along with its parent, so QWidget's own state cannot answer for the button.
// Its flag must ignore the host both ways: a disabled host neither greys the caption nor gets
// "Enabled" written, and enabling the host does not undo a setEnabled(false) on the button.
TEST(ButtonControl, EnabledIsTheButtonsOwnFlagWhateverItsHostIs) {
    ShownButton b;
    b.button->readProperties({{"Caption", "Go"}, {"Align", 4}, {"BackColor", 0xFFFFFFu}, {"ForeColor", 0u}});
    b.button->placeAt(50, 50, 60, 30);
    auto darkest = [&b] {
        int dark = 255;
        const QImage& s = b.button->surface();
        for (int y = 1; y < s.height() - 1; ++y)
            for (int x = 1; x < s.width() - 1; ++x) dark = std::min(dark, qGray(s.pixel(x, y)));
        return dark;
    };
    b.host.setEnabled(false);
    EXPECT_TRUE(b.button->enabled());
    EXPECT_LT(darkest(), 40);  // the caption stays black
    EXPECT_FALSE(b.button->writeProperties().contains("Enabled"));
    b.button->setEnabled(false);
    EXPECT_FALSE(b.button->enabled());
    EXPECT_GE(darkest(), qGray(storedColor(kSysGrayText).rgb()) - 2);
    EXPECT_TRUE(b.button->writeProperties().contains("Enabled"));
    b.host.setEnabled(true);
    EXPECT_FALSE(b.button->enabled());
}

TEST(ButtonControl, EveryLookPropertyWriteRedrawsEvenWithTheValueItHas) {
    // Taking the strip away leaves its frame on the surface; the next look write draws the
    // button without a strip (grey outline on the back colour), whatever value it writes.
    struct Case {
        const char* what;
        std::function<void(PictureButton&)> write;
    };
    const std::vector<Case> cases = {
        {"caption", [](PictureButton& b) { b.setCaption(b.caption()); }},
        {"captionAlign", [](PictureButton& b) { b.setCaptionAlign(b.captionAlign()); }},
        {"backColor", [](PictureButton& b) { b.setBackColor(b.backColor()); }},
        {"foreColor", [](PictureButton& b) { b.setForeColor(b.foreColor()); }},
        {"enabled", [](PictureButton& b) { b.setEnabled(b.enabled()); }},
        {"font", [](PictureButton& b) { b.setFont(b.font()); }},
    };
    // Each write gets a new button, because a single write replaces the stale strip frame that the
    // check depends on.
    for (const Case& c : cases) {
        PictureButton button;
        button.setHostUnitsPerPixel(1);
        button.readProperties({{"Caption", ""}, {"BackColor", 0xC0C0C0u}});
        button.setPicture(ballStrip());
        button.setPicture(QImage());
        // The precondition of the case: the old frame must still be on the surface here, otherwise
        // the checks after the write would pass without any redraw.
        ASSERT_EQ(QColor(button.surface().pixel(20, 11)), kFrameColors[0]) << c.what;
        c.write(button);
        EXPECT_EQ(QColor(button.surface().pixel(20, 11)), QColor(0xC0, 0xC0, 0xC0)) << c.what;
        EXPECT_EQ(QColor(button.surface().pixel(0, 0)), QColor(0xCF, 0xCF, 0xCF)) << c.what;
    }
}

TEST(ButtonControl, StoredSoundSettingsChooseTheBuffer) {
    QTemporaryDir dir;
    const std::string wave = dir.filePath("ding.wav").toStdString();
    const std::string& click = builtInClickSound();
    {
        std::ofstream out(wave, std::ios::binary);
        // Four bytes, four more and 50 taken from the built-in image make the 58 bytes expected
        // below. The length is passed for the second piece because it contains zero bytes. The
        // enclosing block closes the file, so everything is written before a button reads it.
        out << "RIFF" << std::string("\x24\0\0\0", 4) << click.substr(8, 50);
    }
    struct Case {
        PropertyBag stored;
        // The mode expected after loading, which can differ from the stored one: mode 2 with a
        // blank file name becomes 0, while mode 2 with a file that cannot be found stays 2 and has
        // an empty buffer.
        int32_t useSound;
        bool builtIn;
        bool fromFile;
    };
    std::vector<Case> cases;
    cases.push_back({PropertyBag{}, 1, true, false});
    cases.push_back({PropertyBag{{"UseSound", 0}}, 0, false, false});
    cases.push_back({PropertyBag{{"UseSound", 2}, {"SoundFileName", "   "}}, 0, false, false});
    cases.push_back({PropertyBag{{"UseSound", 2}, {"SoundFileName", QString::fromStdString(wave)}}, 2, false, true});
    cases.push_back({PropertyBag{{"UseSound", 2}, {"SoundFileName", "/no/such.wav"}}, 2, false, false});
    ctltest::freshPresenter();
    for (const Case& c : cases) {
        PictureButton button;
        button.readProperties(c.stored);
        EXPECT_EQ(button.clickSoundMode(), c.useSound);
        if (c.builtIn) {
            EXPECT_EQ(button.soundBytes(), click);
        } else if (c.fromFile) {
            EXPECT_EQ(button.soundBytes().size(), 58u);
        } else {
            EXPECT_TRUE(button.soundBytes().empty());
        }
    }
    EXPECT_TRUE(zvtest::presenter().shown.empty());  // loading never shows a box
}

TEST(ButtonControl, SoundFileNameReadsTheFileOrSaysItIsMissing) {
    QTemporaryDir dir;
    const std::string wave = dir.filePath("ding.wav").toStdString();
    { std::ofstream(wave, std::ios::binary) << builtInClickSound(); }
    const std::string big = dir.filePath("big.wav").toStdString();
    {
        std::ofstream out(big, std::ios::binary);
        out << builtInClickSound();
    }
    // Grows the file to one byte over the cap. It still begins with the bytes of a playable sound,
    // so its size is what makes it silent.
    std::filesystem::resize_file(big, sound::kMaxWaveFileBytes + 1);

    auto& boxes = ctltest::freshPresenter();
    PictureButton button;
    button.setClickSoundMode(1);
    button.setSoundFileName(wave);
    EXPECT_EQ(button.soundFileName(), wave);
    EXPECT_EQ(button.clickSoundMode(), 1);
    EXPECT_EQ(button.soundBytes(), builtInClickSound());
    QSignalSpy clicks(&button, &PictureButton::clicked);
    button.accessKeyPress();
    EXPECT_EQ(button.lastPlayedSound(), builtInClickSound());

    button.setSoundFileName(big);  // over the cap: kept as the name, but silent
    EXPECT_TRUE(button.soundBytes().empty());
    button.accessKeyPress();
    EXPECT_TRUE(button.lastPlayedSound().empty());
    EXPECT_EQ(clicks.count(), 2);  // an empty buffer is silent and still clicks

    // Setting a missing name, unlike loading one from stored properties, shows a box, clears the
    // name and turns the sound off.
    button.setSoundFileName(dir.filePath("missing.wav").toStdString());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "File not found");
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(boxes.shown[0].caption, kProgramTitle);
    EXPECT_EQ(button.clickSoundMode(), 0);
    EXPECT_EQ(button.soundFileName(), "");

    button.setClickSoundMode(1);
    button.setSoundFileName("  ");
    EXPECT_EQ(button.clickSoundMode(), 0);
    // Still one box: a blank name turns the sound off without a message.
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST(ButtonControl, KeepsFractionalPositionsAndRoundsOnlyTheWidgetsPlace) {
    QWidget host;
    PictureButton* ball = new PictureButton(&host);
    ball->setHostUnitsPerPixel(1);
    ball->setPicture(ballStrip());
    // A ball moved by 0.4 pixels a step still gets somewhere.
    ball->setHostLeft(10.0);
    // Each step reads the position back and adds to it. If the button returned its rounded pixel,
    // 10.4 would come back as 10 every time and the ball would never leave its place.
    for (int step = 0; step < 5; ++step) ball->setHostLeft(ball->hostLeft() + 0.4);
    EXPECT_NEAR(ball->hostLeft(), 12.0, 1e-9);
    EXPECT_EQ(ball->x(), 12);
    struct Case {
        double value;
        int pixel;
    };
    // Halves go to the even pixel: 12.5 gives 12 but 13.5 gives 14. The exact value must be
    // returned unchanged whatever pixel was chosen.
    for (const Case& c : {Case{12.5, 12}, Case{13.5, 14}, Case{-0.5, 0}, Case{7.49, 7}}) {
        ball->setHostTop(c.value);
        EXPECT_DOUBLE_EQ(ball->hostTop(), c.value);
        EXPECT_EQ(ball->y(), c.pixel) << c.value;
    }
    // Moved by other means, the exact value follows the widget.
    ball->move(30, 40);
    EXPECT_DOUBLE_EQ(ball->hostLeft(), 30.0);
    EXPECT_DOUBLE_EQ(ball->hostTop(), 40.0);
    // In layout units: 690 layout units are 46 pixels; a strip then sizes the button in whole pixels.
    PictureButton inLayoutUnits;
    inLayoutUnits.placeAt(15 * 7.5, 100, 690, 690);
    // At 15 units to a pixel, 112.5 is 7.5 pixels and goes to 8, and 100 is 6.67 and goes to 7.
    EXPECT_EQ(inLayoutUnits.geometry(), QRect(8, 7, 46, 46));
    EXPECT_DOUBLE_EQ(inLayoutUnits.hostLeft(), 112.5);
}

TEST(ButtonControl, StoredPropertiesAreWrittenWithoutDefaults) {
    QWidget host;
    PictureButton* button = new PictureButton(&host);
    // The names are given in lower case and must come back in their own spelling and in a fixed
    // order. UseSound is written although it is 0, because a missing entry is read as 1;
    // properties left at their defaults, such as Enabled, must not appear.
    button->readProperties({{"caption", ""}, {"usesound", 0}, {"align", 0}, {"backcolor", 0xC0C0C0u},
                            {"forecolor", 0x80000012u}});
    const PropertyBag bag = button->writeProperties();
    std::vector<std::string> names;
    for (const auto& [name, value] : bag.entries())
        names.push_back(name.toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"Caption", "UseSound", "Align", "BackColor", "ForeColor"}));
}

}  // namespace
}  // namespace zv
