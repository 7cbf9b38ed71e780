#include <gtest/gtest.h>

#include <string>

#include "zv/cp1252.h"
#include "zv/letters.h"

namespace {

TEST(Cp1252, HighControlRangeMapsToItsPrintableCharacters) {
    const struct {
        unsigned char byte;
        char16_t unit;
    } cases[] = {
        {0x80, u'\u20AC'}, {0x82, u'\u201A'}, {0x85, u'\u2026'}, {0x8A, u'\u0160'}, {0x8C, u'\u0152'},
        {0x91, u'\u2018'}, {0x93, u'\u201C'}, {0x96, u'\u2013'}, {0x97, u'\u2014'}, {0x99, u'\u2122'},
        {0x9C, u'\u0153'}, {0x9F, u'\u0178'}, {0xA0, u'\u00A0'}, {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'},
        // The five codes the code page leaves open stay C1 controls.
        {0x81, u'\u0081'}, {0x8D, u'\u008D'}, {0x8F, u'\u008F'}, {0x90, u'\u0090'}, {0x9D, u'\u009D'},
    };
    for (const auto& c : cases) {
        const std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(zv::cp1252ToUtf16(byte), std::u16string(1, c.unit)) << int(c.byte);
        EXPECT_EQ(zv::utf16ToCp1252(std::u16string(1, c.unit)), byte) << int(c.byte);
    }
}

TEST(Cp1252, EveryByteRoundTripsThroughBothEncodings) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(zv::utf16ToCp1252(zv::cp1252ToUtf16(all)), all);
    EXPECT_EQ(zv::utf8ToCp1252(zv::cp1252ToUtf8(all)), all);
    EXPECT_EQ(zv::cp1252ToUtf16(all).size(), 256u);
}

TEST(Cp1252, WritesUtf8) {
    EXPECT_EQ(zv::cp1252ToUtf8("Caf\xE9 \x80" "5"), "Caf\xC3\xA9 \xE2\x82\xAC" "5");
    EXPECT_EQ(zv::cp1252ToUtf8("\x9F"), "\xC5\xB8");
    EXPECT_EQ(zv::cp1252ToUtf8("\x81"), "\xC2\x81");
    EXPECT_EQ(zv::cp1252ToUtf8("plain\r\n"), "plain\r\n");
}

TEST(Cp1252, ReadsUtf8AndReplacesWhatItCannotHold) {
    const struct {
        const char* utf8;
        const char* cp1252;
    } cases[] = {
        {"\xE2\x82\xAC", "\x80"},
        {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "??"},    // two CJK characters
        {"a\xF0\x9F\x98\x80" "b", "a?b"},       // a character outside the BMP is one "?"
        {"\xC2\x80", "?"},                      // U+0080 has no byte: 0x80 is the euro sign
        // Not UTF-8: the bytes are kept as they are.
        {"Caf\xE9!", "Caf\xE9!"},
        {"\xE2\x82", "\xE2\x82"},               // cut short
        {"\xC0\xAF", "\xC0\xAF"},               // overlong form
        {"\xED\xA0\x80", "\xED\xA0\x80"},       // encoded surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(zv::utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
}

// Text from the web is shown as it came: its UTF-8 whole, whatever the code page can hold, and a
// byte that is no UTF-8 read as Windows-1252, so what comes out is always valid UTF-8.
TEST(Cp1252, TextFromOutsideKeepsItsUtf8AndReadsStrayBytesAsTheCodePage) {
    const struct {
        const char* in;
        const char* utf8;
    } cases[] = {
        {"plain", "plain"},
        {"\xCE\xA9mega \xE6\x97\xA5", "\xCE\xA9mega \xE6\x97\xA5"},  // beyond the code page: kept
        {"a\xF0\x9F\x98\x80" "b", "a\xF0\x9F\x98\x80" "b"},
        {"Caf\xE9 \x80", "Caf\xC3\xA9 \xE2\x82\xAC"},                  // Windows-1252 bytes
        {"\xC3\xA9 and \xE9", "\xC3\xA9 and \xC3\xA9"},                 // both in one text
        {"\xE2\x82", "\xC3\xA2\xE2\x80\x9A"},                          // cut short
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                               // overlong form
    };
    for (const auto& c : cases) EXPECT_EQ(zv::utf8WithStrayBytes(c.in), c.utf8) << c.in;
}

TEST(Cp1252, Utf16OutsideTheCodePageBecomesOneQuestionMark) {
    EXPECT_EQ(zv::utf16ToCp1252(u"\u65E5x"), "?x");
    EXPECT_EQ(zv::utf16ToCp1252(u"a\U0001F600b"), "a?b");
    EXPECT_EQ(zv::utf16ToCp1252(std::u16string(1, char16_t(0xD800)) + u"z"), "?z");  // lone surrogate
}

// A spreadsheet's CSV comes as UTF-8, with or without its byte-order mark, or in the program's own
// code page; the bytes tell which.
TEST(FileText, Utf8WithOrWithoutAMarkAndWindows1252AreToldApart) {
    const struct {
        const char* what;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"UTF-8 with the mark", "\xEF\xBB\xBFWord,Related 1\r\ncaf\xC3\xA9,th\xC3\xA9\r\n", "Word,Related 1\r\ncaf\xE9,th\xE9\r\n"},
        {"UTF-8 without it", "caf\xC3\xA9,\xE2\x82\xAC\r\n", "caf\xE9,\x80\r\n"},
        {"the mark and plain ASCII", "\xEF\xBB\xBF" "a,b\r\n", "a,b\r\n"},
        {"Windows-1252", "caf\xE9,th\xE9\r\n", "caf\xE9,th\xE9\r\n"},
        {"plain ASCII", "sun,moon\r\n", "sun,moon\r\n"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        const zv::FileText read = zv::fileTextToCp1252(c.bytes);
        EXPECT_EQ(read.text, c.text) << c.what;
        EXPECT_EQ(read.unstorable, 0u) << c.what;
    }
}

// UTF-8 letters and a byte that is no UTF-8 in one file: read whole as Windows-1252 its UTF-8
// letters would turn into two letters each ("cafÃ©"), read as UTF-8 the stray byte would mean
// nothing. The first such byte is named with its place, and the text holds what stands before it.
TEST(FileText, AByteThatIsNoUtf8AmongUtf8LettersIsNamedWithItsPlace) {
    const struct {
        const char* what;
        std::string bytes;
        unsigned char stray;
        std::string before;
    } cases[] = {
        {"a Windows-1252 letter after a UTF-8 one", "caf\xC3\xA9,th\xE9\r\n", 0xE9, "caf\xE9,th"},
        {"before it", "th\xE9,caf\xC3\xA9\r\n", 0xE9, "th"},
        {"a line later", "caf\xC3\xA9,x\r\nna\xEFve,y\r\n", 0xEF, "caf\xE9,x\r\nna"},
        {"after the byte-order mark", "\xEF\xBB\xBF" "a,b\r\n\xFF\r\n", 0xFF, "a,b\r\n"},
        {"a UTF-8 sequence cut short", "caf\xC3\xA9,\xE2\x82\r\n", 0xE2, "caf\xE9,"},
    };
    for (const auto& c : cases) {
        const zv::FileText read = zv::fileTextToCp1252(c.bytes);
        EXPECT_EQ(read.strayByte, c.stray) << c.what;
        EXPECT_EQ(read.text, c.before) << c.what;
        EXPECT_EQ(read.strayByteAt, c.before.size()) << c.what;
        EXPECT_EQ(read.unstorable, 0u) << c.what;
    }
    // Windows-1252 alone, however its letters fall, is read as it is.
    EXPECT_EQ(zv::fileTextToCp1252("caf\xE9,th\xE9,na\xEFve\r\n").strayByte, 0);
}

TEST(FileText, ALetterTheCodePageCannotHoldIsNamedWithItsPlace) {
    const zv::FileText read = zv::fileTextToCp1252("Word,Related 1\r\nsun,moon\r\n\xCE\xA9mega,end\r\n");
    EXPECT_EQ(read.unstorable, U'\u03A9');
    EXPECT_EQ(read.text, "Word,Related 1\r\nsun,moon\r\n");
    EXPECT_EQ(read.unstorableAt, read.text.size());
    EXPECT_EQ(zv::characterCode(read.unstorable), "U+03A9");
    EXPECT_EQ(zv::characterCode(U'\U0001F600'), "U+1F600");
}

TEST(Unstorable, NamesTheFirstCharacterWithoutAByte) {
    EXPECT_EQ(zv::firstUnstorable(u"\u00C9vian \u20AC").character, 0u);
    const zv::Unstorable omega = zv::firstUnstorable(u"\u03A9mega");
    EXPECT_EQ(omega.character, U'\u03A9');
    EXPECT_EQ(omega.place, 0u);
    const zv::Unstorable smile = zv::firstUnstorable(u"ab\U0001F600\u03A3");
    EXPECT_EQ(smile.character, U'\U0001F600');
    EXPECT_EQ(smile.place, 2u);
}

}  // namespace
