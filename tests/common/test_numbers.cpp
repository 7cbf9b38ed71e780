/*
 * Pins how numbers become text, how text becomes numbers, and how doubles are narrowed to 32 and
 * 16 bits. Writing and reading must give the same result under any process locale, which a fixture
 * proves by switching to a decimal comma. Reading stops at the first character that cannot
 * continue a number, and values out of range saturate. The two kinds of rounding differ at halves,
 * so their tests use the same inputs, such as 2.5, with different results.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cstdlib>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "temp_dir.h"
#include "zv/numbers.h"

namespace {

TEST(NumberText, NonNegativeValuesGetOneBlank) {
    EXPECT_EQ(zv::numberText(int32_t{7}), " 7");
    EXPECT_EQ(zv::numberText(int32_t{-7}), "-7");
    EXPECT_EQ(zv::numberText(int32_t{0}), " 0");
    EXPECT_EQ(zv::numberText(int16_t{-32768}), "-32768");
    EXPECT_EQ(zv::numberText(int16_t{32767}), " 32767");
    // The largest unsigned value shows that it does not pass through a signed type, where it would
    // come out as -1.
    EXPECT_EQ(zv::numberText(uint32_t{4294967295u}), " 4294967295");
    EXPECT_EQ(zv::numberText(2.5), " 2.5");
    EXPECT_EQ(zv::numberText(-2.5), "-2.5");
    EXPECT_EQ(zv::numberText(0.1f), " 0.1");
    EXPECT_EQ(zv::numberText(true), " True");
    EXPECT_EQ(zv::numberText(false), " False");
}

TEST(NumberText, PlainFormsHaveNoBlank) {
    EXPECT_EQ(zv::plainNumberText(2.5), "2.5");
    EXPECT_EQ(zv::plainNumberText(int16_t{7}), "7");
    EXPECT_EQ(zv::plainNumberText(int32_t{-12}), "-12");
    EXPECT_EQ(zv::plainNumberText(3.0f), "3");
}

TEST(NumberText, FloatingValuesFollowShortestGeneralForm) {
    // The "%g" form: six significant digits, exponent beyond them or below 1e-4.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {123456789.0, "1.23457e+08"}, {100000.0, "100000"}, {1000000.0, "1e+06"},
        {0.0001, "0.0001"},           {0.00001, "1e-05"},   {1.0 / 3.0, "0.333333"},
        {0.0, "0"},                   {-0.0, "-0"},         {1e20, "1e+20"},
    };
    for (const auto& c : cases) EXPECT_EQ(zv::plainNumberText(c.value), c.text) << c.value;
}

TEST(FormatText, WritesPrintfStyle) {
    EXPECT_EQ(zv::formatText("%s=%d|%5.2f", "Ego", 7, 2.5), "Ego=7| 2.50");
    // A result of 5000 characters must arrive whole, so the length cannot be bound to a small
    // fixed buffer.
    EXPECT_EQ(zv::formatText("%s", std::string(5000, 'x').c_str()).size(), 5000u);
    EXPECT_EQ(zv::formatText("plain"), "plain");
}

class DecimalCommaLocale : public zvtest::TempDirTest {
protected:
    // Switches LC_NUMERIC to a locale that writes "2,5", the way the desktop toolkit does for a
    // German user; builds one into the test folder when none is installed.
    bool switchToDecimalComma() {
        // With a null name setlocale only reports the current setting. The name is copied into a
        // string because later setlocale calls may overwrite the returned buffer.
        previous_ = std::setlocale(LC_NUMERIC, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
            if (std::setlocale(LC_NUMERIC, name)) return true;
        const std::string command = "localedef -c -i de_DE -f UTF-8 '" + root_ + "/de_DE.UTF-8' >/dev/null 2>&1";
        // Only a failure to start the shell is caught here. If localedef itself fails, the
        // setlocale call below finds no locale and returns null, and the test is skipped.
        if (std::system(command.c_str()) == -1) return false;
        ::setenv("LOCPATH", root_.c_str(), 1);
        // LOCPATH makes the C library look in the test folder. It is needed only while the locale
        // loads, so it is unset right after, whether or not the switch worked.
        const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
        ::unsetenv("LOCPATH");
        return switched;
    }
    void TearDown() override {
        // The locale belongs to the whole process, so it is put back before later tests run. An
        // empty name means that the switch was never tried.
        if (!previous_.empty()) std::setlocale(LC_NUMERIC, previous_.c_str());
        TempDirTest::TearDown();
    }
    std::string previous_;
};

TEST_F(DecimalCommaLocale, NumbersIgnoreTheProcessLocale) {
    if (!switchToDecimalComma()) GTEST_SKIP() << "no locale with a decimal comma can be made here";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(zv::formatText("%.1f|%g", 2.5, 0.25), "2.5|0.25");
    EXPECT_EQ(zv::plainNumberText(2.5), "2.5");
    EXPECT_EQ(zv::numberText(2.5f), " 2.5");
    EXPECT_EQ(zv::parseNumber("2.5"), 2.5);
    // The comma ends the number even though the locale calls it the decimal point, so only the 2
    // is read.
    EXPECT_EQ(zv::parseNumber("2,5"), 2.0);
    EXPECT_EQ(zv::valRounded("2.5"), 3);
}

TEST(ParseNumber, ReadsOnlySignDigitsPointAndExponent) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"7 apples", 7},  {"apples", 0},   {"  -2.5e1x", -25}, {"+3", 3},   {"0x1A", 0},
        {"inf", 0},       {"-infinity", 0}, {"nan", 0},        {"1e", 1},   {"1e+", 1},
        {"2E-1", 0.2},    {".5", 0.5},     {"5.", 5},          {".", 0},    {"-", 0},
        {"\t\n\v\f\r 42", 42}, {"1,5", 1}, {"", 0},            {"- 3", 0},  {"007", 7},
    };
    // An exponent without digits is dropped and the part before it kept: "1e+" gives 1. "0x1A"
    // gives 0 because reading stops at the x.
    for (const auto& c : cases) EXPECT_EQ(zv::parseNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(ParseNumber, OutOfRangeSaturatesOrUnderflowsWithoutInfinity) {
    const std::string manyZeros(400, '0');
    EXPECT_EQ(zv::parseNumber("1e400"), DBL_MAX);
    EXPECT_EQ(zv::parseNumber("-1e400"), -DBL_MAX);
    EXPECT_EQ(zv::parseNumber("1" + manyZeros), DBL_MAX);
    EXPECT_EQ(zv::parseNumber("1e-400"), 0.0);
    EXPECT_EQ(zv::parseNumber("0." + manyZeros + "1"), 0.0);
    // A zero stays zero however large its exponent is, so a huge exponent alone must not lead to
    // saturation.
    EXPECT_EQ(zv::parseNumber("0e99999999999999999999"), 0.0);
    // The size is judged from digits and exponent together: the 1 stands at 1e-401, and 405 more
    // makes 1e4. Judging the digits alone would underflow to 0.
    EXPECT_EQ(zv::parseNumber("0." + manyZeros + "1e405"), 1e4);
}

TEST(ValRounded, RoundsHalvesAwayFromZeroAndSaturates) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"-0.5", -1},         {"0.49", 0},          {"2.5", 3},           {"-2.5", -3},
        {"7 apples", 7},      {"apples", 0},        {"0.5", 1},           {"-0.49", 0},
        {"1e10", INT32_MAX},  {"-1e10", INT32_MIN}, {"1e400", INT32_MAX}, {"2147483647", INT32_MAX},
        {"0.49999999999999994", 0},
    };
    // The last case is the largest double below one half. Adding 0.5 and taking the floor would
    // round the sum up to 1 and give 1 instead of 0.
    for (const auto& c : cases) EXPECT_EQ(zv::valRounded(c.text), c.value) << '"' << c.text << '"';
}

TEST(RoundToInt, HandlesValuesOutsideTheRange) {
    EXPECT_EQ(zv::roundToInt(std::nan("")), 0);
    EXPECT_EQ(zv::roundToInt(INFINITY), INT32_MAX);
    EXPECT_EQ(zv::roundToInt(-INFINITY), INT32_MIN);
    EXPECT_EQ(zv::roundToInt(-2147483648.4), INT32_MIN);
    EXPECT_EQ(zv::roundToInt(1.5), 2);
}

TEST(FloorValue, GoesDownForNegatives) {
    EXPECT_EQ(zv::floorValue(-2.5), -3.0);
    EXPECT_EQ(zv::floorValue(2.5), 2.0);
    EXPECT_EQ(zv::floorValue(-3.0), -3.0);
}

TEST(Low16, SaturatesBeforeKeepingTheLowBits) {
    const struct {
        double value;
        int16_t low;
    } cases[] = {
        {70000, 4464}, {-1, -1},   {65535, -1},   {32768, -32768}, {2.5, 3},
        {1e10, -1},    // saturated to 0x7FFFFFFF first
        {-1e10, 0},    // saturated to 0x80000000 first
        {DBL_MAX, -1}, {std::nan(""), 0},
    };
    // 70000 - 65536 = 4464. For 1e10 the saturated 0x7FFFFFFF has the low bits 0xFFFF, which is -1
    // as a signed value.
    for (const auto& c : cases) EXPECT_EQ(zv::low16(c.value), c.low) << c.value;
}

}  // namespace

// Unlike low16, which wraps, this conversion clamps to the 16-bit range: 40000 becomes 32767.
// Halves go to the even neighbour, so 1.5 and 2.5 both give 2.
TEST(Nearest16, HalvesGoToEvenAndTheEndsHold) {
    const std::pair<double, int16_t> cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4, 2}, {40000, 32767}, {-40000, -32768},
    };
    for (const auto& [x, expected] : cases) EXPECT_EQ(zv::nearest16(x), expected) << x;
}
