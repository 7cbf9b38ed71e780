// The one rule of a box whose number a button takes: what each text reads as, and how a refusal
// quotes what was typed.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "controls/number_box.h"

namespace {

using zv::NumberBox;
using zv::readNumberBox;

TEST(NumberBoxRule, ReadsATextAsTheBoxTakesIt) {
    const NumberBox whole{"amount", true, -100, 100000};
    const NumberBox fraction{"place", false, -500, 500};
    struct Case {
        const NumberBox& box;
        std::string text;
        std::optional<double> number;
        const char* refusalStart;  // "" when taken
    };
    const Case cases[] = {
        {whole, "2.5", std::nullopt, "The amount \"2.5\" is not a whole number."},
        {whole, "3.5", std::nullopt, "The amount \"3.5\" is not a whole number."},
        {whole, "-0.5", std::nullopt, "The amount \"-0.5\" is not a whole number."},
        {whole, "7.0", 7, ""},
        {whole, " 12 ", 12, ""},
        {whole, "-7", -7, ""},
        {whole, "+8", 8, ""},
        {whole, "1e5", 100000, ""},
        {whole, "-0", 0, ""},
        {whole, "-100.4", std::nullopt, "The amount \"-100.4\" is not a whole number."},
        {whole, "", std::nullopt, "The amount box is empty."},
        {whole, " \t ", std::nullopt, "The amount box is empty."},
        {whole, "-", std::nullopt, "The amount \"-\" is not a number."},
        {whole, ".", std::nullopt, "The amount \".\" is not a number."},
        {whole, "abc", std::nullopt, "The amount \"abc\" is not a number."},
        {whole, "4x", std::nullopt, "The amount \"4x\" is not a number."},
        {whole, "1,5", std::nullopt, "The amount \"1,5\" is not a number."},
        {whole, "0x10", std::nullopt, "The amount \"0x10\" is not a number."},
        {whole, "99999999999", std::nullopt, "The amount \"99999999999\" is out of range."},
        {whole, "1e30", std::nullopt, "The amount \"1e30\" is out of range."},
        {whole, "1e999", std::nullopt, "The amount \"1e999\" is out of range."},
        {whole, "-101", std::nullopt, "The amount \"-101\" is out of range."},
        {fraction, "2.5", 2.5, ""},
        {fraction, "-500", -500, ""},
        {fraction, "500.01", std::nullopt, "The place \"500.01\" is out of range."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        const zv::BoxNumber read = readNumberBox(c.text, c.box);
        EXPECT_EQ(read.number, c.number);
        if (c.number) {
            EXPECT_EQ(read.refusal, "");
        } else {
            EXPECT_TRUE(read.refusal.starts_with(c.refusalStart)) << read.refusal;
            EXPECT_TRUE(read.refusal.ends_with(c.box.whole
                                                   ? " Nothing was changed: type a whole number from -100 to 100000."
                                                   : " Nothing was changed: type a number from -500 to 500."))
                << read.refusal;
        }
    }
}

// A letter the files cannot hold is quoted by its code, not as "?"; the files' own letters stay; a
// line break of any kind is quoted as every refusal quotes it.
TEST(NumberBoxRule, QuotesWhatWasTyped) {
    struct Case {
        QString typed;
        std::string text;
    };
    const Case cases[] = {
        {"12", "12"},
        {QString::fromUtf8("12\u03A9"), "12<U+03A9>"},
        {QString::fromUtf8("\u00E9t\u00E9"), "\xE9t\xE9"},
        {QString::fromUtf8("\U0001F600 3"), "<U+1F600> 3"},
        {"?", "?"},
        {QString("1") + QChar(u'\0') + "2", "1<U+0000>2"},
        {"1\r\n2", "1<line break>2"},
        {"1\n2", "1<line break>2"},
        {"1\r2", "1<line break>2"},
        {"1\r\n\n2\t", "1<line break><line break>2<U+0009>"},
    };
    for (const Case& c : cases) EXPECT_EQ(zv::numberBoxText(c.typed), c.text) << c.typed.toStdString();
    EXPECT_EQ(readNumberBox(zv::numberBoxText(QString::fromUtf8("3\u03A9")), NumberBox{"grass amount", true, 0, 9}).refusal,
              "The grass amount \"3<U+03A9>\" is not a number. Nothing was changed: type a whole number from 0 to 9.");
}

// A box no button reads: each step of the user's typing and of the program's, in order, with the
// number in use after it. A number typed is in use; while the text is none (half typed, erased) the
// number in use before the typing is; the close takes a number or tells and falls back.
TEST(NumberBoxRule, ABoxNoButtonReadsKeepsWhatWasInUseUntilANumberIsTyped) {
    zv::TypedNumberBox box({"seconds", true, -10, 100}, 8);
    enum Step { Typed, Set, Close };
    struct Case {
        Step step;
        std::string text;
        double inUse;
        std::string told;     // the refusal at a close, or the text the program's set shows instead
    } cases[] = {
        {Set, "20", 20, ""},
        {Typed, "3", 3, ""},
        {Typed, "30", 30, ""},
        {Typed, "3", 3, ""},
        {Typed, "", 20, ""},  // "30" erased key by key: 20, never 3
        {Typed, "-", 20, ""},
        {Typed, "12abc", 20, ""},
        {Close, "12abc", 20, "The seconds \"12abc\" is not a number. Nothing was changed: type a whole number from -10 to 100. It stays 20."},
        {Typed, "45", 45, ""},
        {Close, "45", 45, ""},
        {Typed, "", 45, ""},
        {Close, "", 45, "The seconds box is empty. Nothing was changed: type a whole number from -10 to 100. It stays 45."},
        {Typed, "2.5", 45, ""},
        {Close, "2.5", 45, "The seconds \"2.5\" is not a whole number. Nothing was changed: type a whole number from -10 to 100. It stays 45."},
        {Typed, "101", 45, ""},
        {Set, "soon", 45, "45"},
        {Set, "-10", -10, ""},
        {Typed, "", -10, ""},
    };
    double inUse = box.settled();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.step == Close) {
            EXPECT_EQ(box.closing(c.text), c.told);
            EXPECT_EQ(box.settled(), c.inUse);
            EXPECT_EQ(inUse, c.inUse);
            continue;
        }
        const zv::TypedNumberBox::Change change = box.changed(c.text, c.step == Typed);
        inUse = change.inUse;
        EXPECT_EQ(inUse, c.inUse);
        EXPECT_EQ(change.boxText.value_or(""), c.told);
    }
}

}  // namespace
