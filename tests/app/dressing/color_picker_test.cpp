// The colour picker's rules: the colour number conversions, its pictures and swatches, picks,
// Enter in the component boxes, OK's transfer values and the width toggle.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "3d/dressing/color_picker.h"
#include "dressing_fakes.h"

using namespace zv::dressing;
using Calls = std::vector<std::string>;

// A colour number keeps red in its lowest byte, green in the next and blue in the third, while the
// hex text writes red first, so the two read in opposite order. For example, 12870716 is
// hexadecimal C4643C, which splits into red 60 (3C), green 100 (64) and blue 196 (C4) and is
// written "#3C64C4".
TEST(ColorPickerConversions, ColourNumbersSplitIntoTheBytesOfTheirLow24Bits) {
    struct Case {
        int64_t number;
        Rgb rgb;
        const char* hex;
    };
    const Case cases[] = {
        {0, {0, 0, 0}, "#000000"},
        {255, {255, 0, 0}, "#FF0000"},
        {65280, {0, 255, 0}, "#00FF00"},
        {16711680, {0, 0, 255}, "#0000FF"},
        {16777215, {255, 255, 255}, "#FFFFFF"},
        {12870716, {60, 100, 196}, "#3C64C4"},
        {1971210, {10, 20, 30}, "#0A141E"},
        {-1, {255, 255, 255}, "#FFFFFF"},         // two's complement: every byte set
        {-256, {0, 255, 255}, "#00FFFF"},
        {16777216 + 258, {2, 1, 0}, "#020100"},  // above 24 bits: only the low bits count
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitColor(c.number), c.rgb) << c.number;
        EXPECT_EQ(hexText(c.rgb), c.hex) << c.number;
        // Packing can undo the split only for numbers from 0 to 16777215. Outside that range
        // several numbers share one colour: -1 splits into white just as 16777215 does, so the
        // original number cannot be recovered.
        if (c.number >= 0 && c.number <= 16777215) {
            EXPECT_EQ(colorNumber(c.rgb), c.number);
        }
    }
}

// Blanks around a number, a sign and an exponent are accepted, and a fraction is rounded with
// halves going to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Text with anything left over
// after the number gives no value, and neither does a number too large for an int, such as 1e30.
TEST(ColorPickerConversions, ABoxHoldsANumberOnlyWhenItsWholeTextIsOne) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"10", 10},   {" 7 ", 7},      {"+3", 3},           {"-5", -5},         {"2.5", 2},  {"3.5", 4},
        {"255.5", 256}, {"1e2", 100},  {"", std::nullopt},  {"  ", std::nullopt}, {"red", std::nullopt},
        {"12a", std::nullopt}, {"0x1F", std::nullopt}, {"nan", std::nullopt}, {"1e30", std::nullopt}};
    for (const auto& [text, number] : cases) EXPECT_EQ(boxNumber(text), number) << '"' << text << '"';
}

// Hue is in degrees, saturation and lightness are fractions from 0 to 1. Hue 360 must give the
// same red as hue 0, and at lightness 1 or 0 the result is white or black whatever the hue.
TEST(ColorPickerConversions, HslCornersAndMiddles) {
    const std::pair<std::array<double, 3>, Rgb> cases[] = {
        {{0, 1, 0.5}, {255, 0, 0}},     {{120, 1, 0.5}, {0, 255, 0}},     {{240, 1, 0.5}, {0, 0, 255}},
        {{60, 1, 0.5}, {255, 255, 0}},  {{300, 1, 0.5}, {255, 0, 255}},   {{0, 0, 0.5}, {128, 128, 128}},
        {{90, 1, 1}, {255, 255, 255}},  {{200, 1, 0}, {0, 0, 0}},         {{360, 1, 0.5}, {255, 0, 0}},
    };
    for (const auto& [hsl, rgb] : cases) EXPECT_EQ(hslColor(hsl[0], hsl[1], hsl[2]), rgb) << hsl[0];
}

TEST(ColorPickerPictures, TheHuePictureRunsHueAcrossAndSaturationDown) {
    const QImage picture = hueSaturationPicture();
    ASSERT_EQ(picture.size(), QSize(175, 186));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 0, 0));
    // Hue advances in steps of 6 degrees, so the last of the 60 steps is 354 and the right edge
    // never comes back round to the red of 360.
    const Rgb rightTop = hslColor(354, 1, 0.5);
    EXPECT_EQ(picture.pixel(174, 0), qRgb(rightTop.red, rightTop.green, rightTop.blue));
    // The bottom row still has a little saturation, 0.035, so it is nearly grey but not quite.
    const Rgb leftBottom = hslColor(0, 0.035, 0.5);
    EXPECT_EQ(picture.pixel(0, 185), qRgb(leftBottom.red, leftBottom.green, leftBottom.blue));
    // Steps of 6 degrees, about three columns each: neighbours within a step are equal.
    EXPECT_EQ(picture.pixel(0, 50), picture.pixel(1, 50));
    EXPECT_NE(picture.pixel(0, 50), picture.pixel(3, 50));
    // Every pixel has lightness one half: its strongest and weakest components add up to 255.
    for (int y = 0; y < 186; y += 37)
        for (int x = 0; x < 175; x += 29) {
            // The sampling steps land on both edges: rows 0 to 185 by 37 and columns 0 to 174 by
            // 29. The tolerance of 1 below is for components rounded separately to bytes: a grey
            // of 127.5 becomes 128 twice, which adds up to 256.
            const QRgb p = picture.pixel(x, y);
            const int high = std::max({qRed(p), qGreen(p), qBlue(p)});
            const int low = std::min({qRed(p), qGreen(p), qBlue(p)});
            EXPECT_NEAR(high + low, 255, 1) << x << "," << y;
        }
}

TEST(ColorPickerPictures, TheSpectrumStripHasAFrameHueAcrossAndLightnessDown) {
    const QImage strip = spectrumPicture();
    ASSERT_EQ(strip.size(), QSize(200, 17));
    for (QPoint frame : {QPoint(0, 0), QPoint(199, 16), QPoint(100, 0), QPoint(0, 8), QPoint(199, 8)})
        EXPECT_EQ(strip.pixel(frame), qRgb(0, 0, 0));
    // Columns 1 and 198 are the first and last inside the one-pixel frame. Hue just above 0 leans
    // from red towards green and hue just below 360 leans towards blue, so each end is compared
    // with the component that could rival red there.
    const QRgb left = strip.pixel(1, 8), right = strip.pixel(198, 8);
    EXPECT_GT(qRed(left), qGreen(left));  // red at both ends
    EXPECT_GT(qRed(right), qBlue(right));
    EXPECT_GT(qGray(strip.pixel(50, 1)), 200);   // about 0.92 at the top
    EXPECT_LT(qGray(strip.pixel(50, 15)), 40);   // about 0.07 at the bottom
}

TEST(ColorPickerPictures, SwatchesAreFortyFiveInThreeColumns) {
    ASSERT_EQ(kSwatches.size(), 45u);
    std::set<int> indices;
    for (const Swatch& s : kSwatches) {
        indices.insert(s.index);
        EXPECT_TRUE(s.left == 3240 || s.left == 3600 || s.left == 3960) << s.index;
        // The swatch indices have a gap from 27 to 31, so an index is not a position in kSwatches.
        EXPECT_FALSE(s.index >= 27 && s.index <= 31) << s.index;
    }
    // The set drops repeats, so 45 entries here mean that no two swatches share an index.
    EXPECT_EQ(indices.size(), 45u);
}

namespace {

// Gives each test a fresh picker whose applied colours are recorded as text, such as "color bra
// 255", instead of reaching a real figure.
class ColorPickerRules : public ::testing::Test {
protected:
    zvtest::RecordingDressingActions actions;
    // The picker holds a pointer to the recorder, so the recorder must be declared before it:
    // members are built in that order and destroyed in reverse.
    ColorPicker picker{&actions};
    void SetUp() override { picker.target = "bra"; }
    // Turns a swatch's index into its position in kSwatches, which is what pickSwatch takes. An
    // index that no swatch has gives -1.
    int swatchPosition(int index) {
        for (size_t i = 0; i < kSwatches.size(); ++i)
            if (kSwatches[i].index == index) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace

TEST_F(ColorPickerRules, OkRightAfterOpeningAppliesWhiteAndTransfersTheFields) {
    picker.ok();
    EXPECT_EQ(actions.calls, (Calls{"color bra 16777215"}));
    // The long transfer value is not the white just applied: it matches the number the long box
    // starts with, 12870716, while the hex and component values describe white.
    EXPECT_EQ(picker.longTransfer, 12870716);
    EXPECT_EQ(picker.hexTransfer, "#FFFFFF");
    EXPECT_EQ(picker.redTransfer, 255);
    EXPECT_EQ(picker.greenTransfer, 255);
    EXPECT_EQ(picker.blueTransfer, 255);
}

TEST_F(ColorPickerRules, SwatchNineteenIsRed) {
    picker.pickSwatch(swatchPosition(19));
    picker.apply();
    EXPECT_EQ(actions.calls, (Calls{"color bra 255"}));
    EXPECT_EQ(picker.preview, 255);
    EXPECT_EQ(picker.pickedColor, 255);
    EXPECT_EQ(picker.longBox, "255");
    EXPECT_EQ(picker.redBox, "255");
    EXPECT_EQ(picker.greenBox, "0");
    EXPECT_EQ(picker.blueBox, "0");
    EXPECT_EQ(picker.hexBox, "#FF0000");
    EXPECT_EQ(picker.colorParts, (std::array<int32_t, 4>{255, 0, 0, 255}));
}

TEST_F(ColorPickerRules, APickRampsBlueOverItsRedAndGreen) {
    picker.pick(colorNumber({200, 100, 50}));
    ASSERT_TRUE(picker.ramp);
    EXPECT_EQ(picker.ramp->ramped, Component::Blue);
    EXPECT_EQ(picker.ramp->colorOfLine(1), colorNumber({200, 100, 1}));
    EXPECT_EQ(picker.ramp->colorOfLine(254), colorNumber({200, 100, 254}));
    EXPECT_TRUE(actions.calls.empty());  // a pick alone applies nothing
}

TEST_F(ColorPickerRules, TypedComponentsMakeThePreviewButOnlyOkAppliesThem) {
    picker.redBox = "10";
    picker.greenBox = "20";
    picker.blueBox = "30";
    const double pickedBefore = picker.pickedColor;
    EXPECT_EQ(picker.enterInBox(Component::Blue), std::nullopt);
    EXPECT_EQ(picker.preview, colorNumber({10, 20, 30}));
    EXPECT_EQ(picker.hexBox, "#0A141E");
    ASSERT_TRUE(picker.ramp);
    EXPECT_EQ(picker.ramp->colorOfLine(77), colorNumber({10, 20, 77}));
    // Enter changes the preview, the hex box and the ramp, but the picked colour and the long box
    // keep their earlier values; a pick, by contrast, rewrites the long box too.
    EXPECT_EQ(picker.pickedColor, pickedBefore);
    EXPECT_EQ(picker.longBox, "12870716");
    EXPECT_TRUE(actions.calls.empty());
    picker.ok();
    EXPECT_EQ(actions.calls, (Calls{"color bra 1971210"}));
}

// OK takes the boxes as they stand: typed without Enter they are the colour applied; one that
// holds no component, or is empty, refuses the whole OK, quotes what it holds and changes nothing.
TEST_F(ColorPickerRules, OkTakesTheBoxesAndRefusesOneThatHoldsNoComponent) {
    // OK is stricter than boxNumber, which would round 2.5 to 2 and 255.5 to 256: here a fraction
    // is refused as not whole, before its range matters.
    struct Case {
        const char* typed;
        std::string said;
    };
    const Case cases[] = {
        {"abc", "The blue value \"abc\" is not a number."},
        {"-5", "The blue value \"-5\" is out of range."},
        {"99999", "The blue value \"99999\" is out of range."},
        {"255.5", "The blue value \"255.5\" is not a whole number."},
        {"2.5", "The blue value \"2.5\" is not a whole number."},
        {"1e3", "The blue value \"1e3\" is out of range."},
        {"", "The blue value box is empty."},
        {" ", "The blue value box is empty."},
    };
    for (const Case& c : cases) {
        // Reopening puts valid values back into the red and green boxes, so blue is the only box
        // that can cause the refusal.
        picker.reopen();
        picker.blueBox = c.typed;
        const ColorPicker before = picker;
        const std::optional<std::string> refused = picker.ok();
        ASSERT_TRUE(refused) << c.typed;
        EXPECT_EQ(*refused, c.said + " Nothing was changed: type a whole number from 0 to 255.");
        EXPECT_EQ(picker.blueBox, c.typed);
        EXPECT_EQ(picker.preview, before.preview);
        EXPECT_EQ(picker.hexTransfer, before.hexTransfer);
    }
    // The recorder is not cleared between cases, so this one check covers every refusal above.
    EXPECT_TRUE(actions.calls.empty());
    picker.redBox = "10";
    picker.greenBox = "0";
    picker.blueBox = " 30 ";
    EXPECT_EQ(picker.ok(), std::nullopt);
    EXPECT_EQ(picker.hexTransfer, "#0A001E");
    EXPECT_EQ(actions.calls, (Calls{"color bra " + std::to_string(colorNumber({10, 0, 30}))}));
}

TEST_F(ColorPickerRules, EnterRampsTheComponentOfItsBox) {
    picker.redBox = "1";
    picker.greenBox = "2";
    picker.blueBox = "3";
    const std::pair<Component, Rgb> cases[] = {
        {Component::Red, {99, 2, 3}}, {Component::Green, {1, 99, 3}}, {Component::Blue, {1, 2, 99}}};
    for (const auto& [box, line99] : cases) {
        picker.enterInBox(box);
        ASSERT_TRUE(picker.ramp);
        EXPECT_EQ(picker.ramp->colorOfLine(99), colorNumber(line99));
    }
}

// Enter never puts a number nobody typed into a box: a box that holds no component (the one Enter
// was pressed in, an emptied one, or another left out of range) refuses the Enter, quoting it and
// naming the range, and nothing changes; OK then refuses the same box, so no colour nobody chose is
// applied. (Enter once set the refused box, and every empty one, to "0", and OK applied that 0.)
TEST_F(ColorPickerRules, EnterRefusesABoxThatHoldsNoComponentAndKeepsEveryBoxAsTyped) {
    const std::string range = " Nothing was changed: type a whole number from 0 to 255.";
    struct Case {
        const char* red;
        const char* green;
        const char* blue;
        Component pressed;
        std::string said;
    };
    // The box named in the message need not be the one where Enter was pressed: with red at 999
    // and Enter in green, red is named. When green and blue are both empty, green is named.
    const Case cases[] = {
        {"12", "300", "0", Component::Green, "The green value \"300\" is out of range."},
        {"12", "-5", "0", Component::Green, "The green value \"-5\" is out of range."},
        {"12", "word", "0", Component::Green, "The green value \"word\" is not a number."},
        {"12", "255.5", "0", Component::Green, "The green value \"255.5\" is not a whole number."},
        {"12", "7.5", "0", Component::Green, "The green value \"7.5\" is not a whole number."},
        {"12", "", "0", Component::Green, "The green value box is empty."},
        {"40", "", "", Component::Red, "The green value box is empty."},
        {"999", "5", "6", Component::Green, "The red value \"999\" is out of range."},
        {"1", "2", "3abc", Component::Red, "The blue value \"3abc\" is not a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.red) + "," + c.green + "," + c.blue);
        // Reopening also removes any ramp, so a ramp found after the refused Enter could only have
        // come from that Enter.
        picker.reopen();
        picker.redBox = c.red;
        picker.greenBox = c.green;
        picker.blueBox = c.blue;
        const ColorPicker before = picker;
        EXPECT_EQ(picker.enterInBox(c.pressed), c.said + range);
        EXPECT_EQ(picker.redBox, c.red);
        EXPECT_EQ(picker.greenBox, c.green);
        EXPECT_EQ(picker.blueBox, c.blue);
        EXPECT_EQ(picker.preview, before.preview);
        EXPECT_EQ(picker.hexBox, before.hexBox);
        EXPECT_FALSE(picker.ramp);
        EXPECT_EQ(picker.ok(), c.said + range);
    }
    EXPECT_TRUE(actions.calls.empty());
}

TEST_F(ColorPickerRules, TheWidthButtonTogglesBetweenWideAndNarrow) {
    picker.toggleWidth();
    EXPECT_EQ(picker.width, 5490);
    picker.toggleWidth();
    EXPECT_EQ(picker.width, 3315);
    picker.toggleWidth();
    EXPECT_EQ(picker.width, 5490);
}

TEST_F(ColorPickerRules, ReopeningRestoresTheFieldsAndKeepsTheTransferredValues) {
    picker.pickSwatch(swatchPosition(43));
    picker.ok();
    picker.toggleWidth();
    picker.reopen();
    EXPECT_EQ(picker.preview, 16777215);
    EXPECT_EQ(picker.redBox, "255");
    EXPECT_EQ(picker.hexBox, "#FFFFFF");
    EXPECT_EQ(picker.longBox, "12870716");
    EXPECT_FALSE(picker.ramp);
    // The width after reopening, 4365, is neither of the two widths the button switches between.
    EXPECT_EQ(picker.width, 4365);
    // The picked colour survives reopening although the preview goes back to white. Swatch 43 is
    // blue, and OK ran before reopening, so the transfer values hold that blue as well.
    EXPECT_EQ(picker.pickedColor, colorNumber({0, 0, 255}));
    EXPECT_EQ(picker.longTransfer, colorNumber({0, 0, 255}));
    EXPECT_EQ(picker.hexTransfer, "#0000FF");
}

// The target is read when apply runs, not when the colour is picked. The second apply therefore
// sends the same black, number 0, to the beads without a new pick.
TEST_F(ColorPickerRules, ColoursGoToThePartChosenAtTheTimeOfApplying) {
    picker.pickSwatch(swatchPosition(26));
    picker.apply();
    picker.target = "beads";  // another colour button pressed while the picker is open
    picker.apply();
    EXPECT_EQ(actions.calls, (Calls{"color bra 0", "color beads 0"}));
}
