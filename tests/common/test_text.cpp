#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>

#include "zv/letters.h"
#include "zv/text.h"

namespace {

// Under the sanitizers every byte costs a check, so the tests whose input size is their bound on
// cost run smaller there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLargeText = false;
#else
constexpr bool kLargeText = true;
#endif

struct LikeCase {
    const char* text;
    const char* pattern;
    bool expected;
};

class IsLikeTable : public ::testing::TestWithParam<LikeCase> {};

TEST_P(IsLikeTable, MatchesAsTheStoredPatternsExpect) {
    const LikeCase& c = GetParam();
    EXPECT_EQ(zv::isLike(c.text, c.pattern), c.expected) << '"' << c.text << "\" like \"" << c.pattern << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, IsLikeTable,
    ::testing::Values(
        // Wildcards and literals.
        LikeCase{"What color is it?", "What * is it[?]*", true},
        LikeCase{"What is it?", "What * is it[?]*", false},
        LikeCase{"Hello", "[!a-z]*", true},
        LikeCase{"hello", "Hello*", false},
        LikeCase{"", "*", true},
        LikeCase{"", "?*", false},
        LikeCase{"It is me", "*[!a-z]me", true},
        LikeCase{"It is Me", "*[!a-z]me", false},
        LikeCase{"2 cats", "#*", true},
        LikeCase{"cats", "#*", false},
        LikeCase{"a", "", false},
        LikeCase{"", "", true},
        LikeCase{"xaxbxc", "*a*b*c", true},
        LikeCase{"xaxcxb", "*a*b*c", false},
        LikeCase{"abxbcd", "*b?d", true},
        LikeCase{"ab", "a**b", true},
        // Lists: ranges, members, negation, empty lists.
        LikeCase{"d", "[a-c-e]", true},
        LikeCase{"[", "[[]", true},
        LikeCase{"x", "[]", false},
        LikeCase{"x", "[!]", true},
        LikeCase{"!", "[a!]", true},
        // A range's upper end is read again as a member, and "-]" is malformed.
        LikeCase{"a", "[a-]", true},
        LikeCase{"b", "[a-]", false},
        LikeCase{"b", "[!a-]", false},
        LikeCase{"x", "[!a-]", false},
        // A leading "-" ranges from code 0.
        LikeCase{"A", "[-a]", true},
        LikeCase{"\x01", "[-a]", true},
        LikeCase{"b", "[-a]", false},
        // Codes 128..255 sort below 0..127 in ranges.
        LikeCase{"\xE9", "[a-z]", false},
        LikeCase{"\xE9", "[-a]", false},
        LikeCase{"\xE9", "[\x80-z]", true},
        LikeCase{"a", "[\x80-z]", true},
        LikeCase{"{", "[\x80-z]", false},
        LikeCase{"b", "[a-\xE9]", false},
        LikeCase{"\xE9", "[a-\xE9]", true},
        LikeCase{"\xE9", "[!a-z]", true},
        // A list the pattern's end leaves open matches nothing.
        LikeCase{"abc", "a[bc", false},
        LikeCase{"a", "a[", false},
        LikeCase{"ab", "a[!x", false},
        LikeCase{"ab", "*[", false},
        LikeCase{"a]", "a[!", false}));

TEST(LikeMatch, FoldComparesBothSidesUpperCased) {
    EXPECT_TRUE(zv::likeMatch("hello there", "HELLO*", true));
    EXPECT_TRUE(zv::likeMatch("It is Me", "*[!a-z]me", true));
    EXPECT_FALSE(zv::likeMatch("It is Me", "*[!a-z]me", false));
    EXPECT_TRUE(zv::likeMatch("q", "[A-Z]", true));
    // Folding follows the one case rule: e acute and E acute are one letter; sharp s has no capital.
    EXPECT_TRUE(zv::likeMatch("\xE9t\xE9", "\xC9T\xC9", true));
    EXPECT_FALSE(zv::likeMatch("\xE9", "\xC9", false));
    EXPECT_FALSE(zv::likeMatch("\xDF", "SS", true));
}

TEST(LikeMatch, ManyStarsDoNotBacktrackExponentially) {
    const std::string as(5000, 'a');
    const std::size_t before = zv::likeMatchSteps();
    EXPECT_FALSE(zv::isLike(as, "*a*a*a*a*a*a*a*a*b"));
    EXPECT_TRUE(zv::isLike(as + "b", "*a*a*a*a*a*a*a*a*b"));
    EXPECT_FALSE(zv::isLike(as, "*?*?*?*?*?*?*?*?*[!a]"));
    // Backtracking star by star tries every split of the text: 5000 to the eighth power. Each star
    // resuming only its own part walks the text a few times.
    EXPECT_LE(zv::likeMatchSteps() - before, 3u * 20 * as.size());
}

// Wildcards as they read, tried every way: "*" any run, "?" any character, "#" a digit, "[ab]" and
// "[!ab]" one character of the list or not (no ranges here), anything else itself.
bool likeAsRead(std::string_view text, std::string_view pattern) {
    if (pattern.empty()) return text.empty();
    if (pattern[0] == '*') {
        for (std::size_t skip = 0; skip <= text.size(); ++skip) {
            if (likeAsRead(text.substr(skip), pattern.substr(1))) return true;
        }
        return false;
    }
    if (text.empty()) return false;
    std::size_t used = 1;
    bool accepts = false;
    if (pattern[0] == '[') {
        const std::size_t close = pattern.find(']');
        if (close == std::string_view::npos) return false;
        const bool negated = pattern[1] == '!';
        const std::string_view members = pattern.substr(negated ? 2 : 1, close - (negated ? 2 : 1));
        accepts = (members.find(text[0]) != std::string_view::npos) != negated;
        used = close + 1;
    } else {
        accepts = pattern[0] == '?' || (pattern[0] == '#' ? text[0] >= '0' && text[0] <= '9' : pattern[0] == text[0]);
    }
    return accepts && likeAsRead(text.substr(1), pattern.substr(used));
}

TEST(LikeMatch, AgreesWithTheWildcardsAsReadOnRandomTexts) {
    std::mt19937 random(11);
    const std::string_view pieces[] = {"*", "*", "?", "#", "a", "b", "1", "[ab]", "[!a]", "[b]"};
    for (int i = 0; i < 60000; ++i) {
        std::string text(random() % 9, ' ');
        for (char& c : text) c = "ab1"[random() % 3];
        std::string pattern;
        for (int n = static_cast<int>(random() % 6); n > 0; --n) pattern += pieces[random() % std::size(pieces)];
        ASSERT_EQ(zv::isLike(text, pattern), likeAsRead(text, pattern)) << '"' << text << "\" like \"" << pattern << '"';
    }
}

// A pattern that ends in fixed characters after its last star is decided at the text's end.
TEST(LikeMatch, ASuffixPatternDoesNotWalkALongText) {
    const std::string text = std::string(1 << 22, 'a') + "ing";
    const std::string_view withoutEnd = std::string_view(text).substr(0, 1 << 22);
    const std::size_t before = zv::likeMatchSteps();
    ASSERT_FALSE(zv::isLike(withoutEnd, "*ing"));
    ASSERT_TRUE(zv::isLike(text, "*ing"));
    ASSERT_TRUE(zv::isLike(text, "a*a[!b]ng"));
    EXPECT_LE(zv::likeMatchSteps() - before, 20u);
}

// A part between stars that must take a certain character is looked for where that character
// stands, not tried at every place of a long text that does not hold it.
TEST(LikeMatch, APartWithAFixedCharacterIsFoundWhereItStands) {
    const std::string text(1 << 22, 'a');
    const std::string withOne = text + "b=c";
    const std::size_t before = zv::likeMatchSteps();
    ASSERT_FALSE(zv::isLike(text, "*[a-z]=[a-z]*"));
    ASSERT_FALSE(zv::isLike(text, "*[?]*"));
    ASSERT_TRUE(zv::isLike(withOne, "*[a-z]=[a-z]*"));
    EXPECT_LE(zv::likeMatchSteps() - before, 20u);
}

struct ReplaceCase {
    const char* text;
    const char* sought;
    const char* insert;
    const char* expected;
};

class ReplaceAllTable : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAllTable, ReplacesCaseInsensitively) {
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(zv::replaceAll(c.text, c.sought, c.insert), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReplaceAllTable,
    ::testing::Values(
        ReplaceCase{"Lets talk about cats.", "lets talk about", "", " cats."},
        ReplaceCase{"Hello World", "WORLD", "There", "Hello There"},
        ReplaceCase{"HELLO hello HeLLo", "hello", "Bye", "Bye Bye Bye"},
        ReplaceCase{"nothing here", "zzz", "y", "nothing here"},
        // A shorter insert takes part in the next match, so runs collapse.
        ReplaceCase{"aaaa", "aa", "a", "a"},
        ReplaceCase{"x\r\n\r\n\r\n\r\n\r\ny", "\r\n\r\n\r\n", "\r\n\r\n", "x\r\n\r\ny"},
        ReplaceCase{"AAAAAA", "aa", "A", "A"},
        // Inserts that would be found again: each original occurrence is replaced once.
        ReplaceCase{"abc", "", "x", "abc"},
        ReplaceCase{"cat and cat", "cat", "cats", "cats and cats"},
        ReplaceCase{"a a", "a", "A", "A A"},
        ReplaceCase{"i like it", "like", "really LIKE", "i really LIKE it"},
        ReplaceCase{"abb", "ab", "xa", "xab"},
        ReplaceCase{"aabb", "aab", "xaa", "xaab"}));

// The replace-all as its rule reads: find the next occurrence from the resume point, splice the
// insert in, resume at the insert when it is shorter than the sought text, behind it otherwise.
std::string replaceAllAsRead(std::string t, const std::string& s, const std::string& r) {
    if (s.empty()) return t;
    std::size_t p = 0;
    while ((p = zv::findNoCase(t, s, p)) != std::string::npos) {
        t.replace(p, s.size(), r);
        if (r.size() >= s.size()) p += r.size();
    }
    return t;
}

TEST(ReplaceAll, AgreesWithTheRuleOnRandomTexts) {
    std::mt19937 random(23);
    auto text = [&](std::size_t maxLength) {
        std::string t(random() % (maxLength + 1), ' ');
        for (char& c : t) c = "aAbB,."[random() % 6];
        return t;
    };
    for (int i = 0; i < 20000; ++i) {
        const std::string t = text(24);
        const std::string s = text(4);
        const std::string r = text(5);
        ASSERT_EQ(zv::replaceAll(t, s, r), replaceAllAsRead(t, s, r)) << t << " / " << s << " / " << r;
        std::string exact = t;
        zv::replaceExact(exact, s, r);
        std::string expected;
        std::size_t from = 0;
        for (std::size_t p; !s.empty() && (p = t.find(s, from)) != std::string::npos; from = p + s.size()) {
            expected += t.substr(from, p - from) + r;
        }
        expected += t.substr(from);
        ASSERT_EQ(exact, expected) << t << " / " << s << " / " << r;
    }
}

// Every case once took seconds on a megabyte, moving the rest of the text at each match. The size
// is the bound: at 16 MB in the plain build the linear pass takes well under a second, while work
// growing with the square would move about 10^14 bytes and run into the test's time-out. The
// sanitizer builds check every byte, so they check the results on a megabyte only.
TEST(ReplaceAll, RunsAndCollapsesStayLinearOnLargeTexts) {
    // Sizes after the change, in pieces of the text, as a fraction: replaceAll ignores case and
    // collapses runs; replaceExact minds case and replaces each occurrence once.
    struct Case {
        std::string piece, sought, insert;
        std::size_t allTimes, allPer, exactTimes, exactPer;
    };
    const Case cases[] = {
        {"\n", "\n", "", 0, 1, 0, 1},
        {",.", ",.", ".", 1, 1, 1, 1},
        {"a", "aa", "a", 0, 1, 1, 2},        // collapses a run to one
        {"a", "AAAA", "aaaaa", 5, 4, 1, 1},  // inserts longer than found
    };
    const std::size_t pieces = kLargeText ? (1 << 24) : (1 << 20);
    for (const Case& c : cases) {
        std::string text;
        text.reserve(pieces * c.piece.size());
        for (std::size_t i = 0; i < pieces; ++i) text += c.piece;
        const std::string out = zv::replaceAll(text, c.sought, c.insert);
        zv::replaceExact(text, c.sought, c.insert);
        const std::size_t collapsed = c.allTimes == 0 && !c.insert.empty() ? 1 : 0;
        EXPECT_EQ(out.size(), pieces * c.allTimes / c.allPer + collapsed) << c.sought;
        EXPECT_EQ(text.size(), pieces * c.exactTimes / c.exactPer) << c.sought;
    }
    // A long sought text found once, at the end of a text of its own beginnings.
    const std::string half(1 << 19, 'a');
    EXPECT_EQ(zv::replaceAll(half + "b", half.substr(1) + "b", ""), "a");
}

TEST(ReplaceExact, ScansOnBehindEachInsertAndKeepsCase) {
    std::string t = "aaaa";
    zv::replaceExact(t, "aa", "a");
    EXPECT_EQ(t, "aa");
    t = "Cat cat";
    zv::replaceExact(t, "cat", "dog");
    EXPECT_EQ(t, "Cat dog");
    t = "ab ab";
    zv::replaceExact(t, "ab", "abab");
    EXPECT_EQ(t, "abab abab");
    t = "abc";
    zv::replaceExact(t, "", "x");
    EXPECT_EQ(t, "abc");
}

struct BetweenCase {
    const char* after;
    const char* before;
    const char* text;
    const char* expected;
};

class TextBetweenTable : public ::testing::TestWithParam<BetweenCase> {};

TEST_P(TextBetweenTable, GivesTheTrimmedPiece) {
    const BetweenCase& c = GetParam();
    EXPECT_EQ(zv::textBetween(c.after, c.before, c.text), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Markers, TextBetweenTable,
    ::testing::Values(
        BetweenCase{"relates to", ".", "Cats relates to dogs.", "dogs"},
        BetweenCase{"", "relates to", "Cats relates to dogs.", "Cats"},
        BetweenCase{"", "", "  both empty \r\n", "both empty"},
        // The before-marker is searched from behind the after-marker.
        BetweenCase{"to", "to", "to x to y", "x"},
        // An absent after-marker still skips its length; searches are case-sensitive.
        BetweenCase{"Relates", ".", "Cats relates to dogs.", "lates to dogs"},
        BetweenCase{"xyz", "", "abcdef", "def"},
        BetweenCase{"abcdefgh", ".", "abc", ""},
        BetweenCase{"a", "q", "a  b  ", "b"}));

TEST(InStrRev, FindsTheLastOccurrenceWithinTheFirstCharacters) {
    struct Case {
        const char* t;
        const char* s;
        int start;
        int expected;
    };
    const Case cases[] = {
        {"abcabc", "bc", -1, 5}, {"abcabc", "bc", 4, 2}, {"ab", "abc", -1, 0},
        {"abcabc", "bc", 5, 2},  {"abcabc", "bc", 6, 5}, {"abcabc", "x", -1, 0},
        {"abc", "", -1, 4},      {"abc", "", 1, 2},      {"abc", "c", 10, 3},
        {"abc", "a", 0, 0},      {"aaa", "aa", -1, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zv::inStrRev(c.t, c.s, c.start), c.expected)
            << c.s << " in " << c.t << " start " << c.start;
}

// Lowering and raising are each other's way back for every letter the code page holds in two
// cases, so a word lowered and raised again keeps its capital ("\xC9mile"); what has no other case
// (sharp s, the micro sign, the ordinals, signs) stays as it is both ways.
TEST(CaseAndBlanks, EveryLetterWithTwoCasesChangesCaseBothWays) {
    EXPECT_EQ(zv::lowerCase("AbC \xC0\xE9 Z[@"), "abc \xE0\xE9 z[@");
    EXPECT_EQ(zv::upperCase("abc \xE0\xC9 z{`"), "ABC \xC0\xC9 Z{`");
    const std::pair<char, char> pairs[] = {
        {'A', 'a'}, {'Z', 'z'}, {'\xC0', '\xE0'}, {'\xC9', '\xE9'}, {'\xD6', '\xF6'}, {'\xD8', '\xF8'},
        {'\xDE', '\xFE'}, {'\x8A', '\x9A'}, {'\x8C', '\x9C'}, {'\x8E', '\x9E'}, {'\x9F', '\xFF'},
    };
    for (const auto& [capital, small] : pairs) {
        EXPECT_EQ(zv::lowerChar(capital), small) << int(static_cast<unsigned char>(capital));
        EXPECT_EQ(zv::upperChar(small), capital) << int(static_cast<unsigned char>(small));
    }
    for (const char alone : {'\xDF', '\xB5', '\xAA', '\xBA', '\xD7', '\xF7', '\x83', '1', ' ', '\0'}) {
        EXPECT_EQ(zv::lowerChar(alone), alone) << int(static_cast<unsigned char>(alone));
        EXPECT_EQ(zv::upperChar(alone), alone) << int(static_cast<unsigned char>(alone));
    }
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        EXPECT_EQ(zv::lowerChar(zv::upperChar(zv::lowerChar(c))), zv::lowerChar(c)) << b;
        if (zv::lowerChar(c) != c) {
            EXPECT_EQ(zv::upperChar(zv::lowerChar(c)), c) << b;
        }
    }
}

TEST(CaseAndBlanks, TrimRemovesAllSixWhiteSpaceCharacters) {
    EXPECT_EQ(zv::trimSpaces(" \t\n\v\f\r x y \r\n"), "x y");
    EXPECT_EQ(zv::trimSpaces("\xA0x\xA0"), "\xA0x\xA0");  // no-break space is not white space
    EXPECT_EQ(zv::trimSpaces(" \r\n "), "");
    EXPECT_TRUE(zv::isWhiteSpace('\v'));
    EXPECT_FALSE(zv::isWhiteSpace('\0'));
}

TEST(CaseAndBlanks, BlankTrimKeepsOtherWhiteSpace) {
    struct Case {
        const char* text;
        const char* trimmed;
    };
    for (const Case& c : {Case{"  a b  ", "a b"}, Case{"\ta \t", "\ta \t"}, Case{" \r\nx\r\n ", "\r\nx\r\n"},
                          Case{"   ", ""}, Case{"", ""}, Case{" \xA0 ", "\xA0"}, Case{"x", "x"}})
        EXPECT_EQ(zv::trimBlanks(c.text), c.trimmed) << '[' << c.text << ']';
    // A text with a NUL inside is trimmed as a whole, not cut at the NUL.
    EXPECT_EQ(zv::trimBlanks(std::string_view(" a\0b ", 5)), std::string("a\0b", 3));
}

TEST(CaseAndBlanks, FirstCharCodeIsUnsigned) {
    EXPECT_EQ(zv::firstCharCode("\xE9t\xE9"), 233);
    EXPECT_EQ(zv::firstCharCode("A"), 65);
    EXPECT_EQ(zv::firstCharCode(""), 0);
}

TEST(Pieces, ClampInsteadOfThrowing) {
    EXPECT_EQ(zv::piece("abc", -1, 2), "ab");
    EXPECT_EQ(zv::piece("abc", 1, -5), "");
    EXPECT_EQ(zv::piece("abc", 5, 1), "");
    EXPECT_EQ(zv::piece("abc", 1, 100), "bc");
    EXPECT_EQ(zv::leftChars("abc", 5), "abc");
    EXPECT_EQ(zv::leftChars("abc", -1), "");
    EXPECT_EQ(zv::rightChars("abc", 2), "bc");
    EXPECT_EQ(zv::rightChars("abc", 9), "abc");
    EXPECT_EQ(zv::rightChars("abc", -2), "");
}

TEST(NoCase, ComparesAndFindsIgnoringAsciiCase) {
    EXPECT_TRUE(zv::equalsNoCase("Teaching=TRUE", "teaching=true"));
    EXPECT_TRUE(zv::equalsNoCase("\xE9", "\xC9"));
    EXPECT_EQ(zv::findNoCase("CAF\xC9 caf\xE9", "caf\xE9", 1), 5u);
    EXPECT_FALSE(zv::equalsNoCase("abc", "ab"));
    EXPECT_EQ(zv::findNoCase("Hello", "LL"), 2u);
    EXPECT_EQ(zv::findNoCase("Hello hello", "HELLO", 1), 6u);
    EXPECT_EQ(zv::findNoCase("Hello", "x"), std::string::npos);
    EXPECT_EQ(zv::findNoCase("Hi", "Hi", 3), std::string::npos);
    EXPECT_EQ(zv::findNoCase("Hi", "Hi!"), std::string::npos);
}

// Words and names are one in any letter case, for every letter the files can store; a word keeps
// its spelling ("STRASSE" stays "strasse": the code page has no capital sharp s).
TEST(FoldedCase, EveryWindows1252LetterWithTwoCasesIsOneLetter) {
    const std::pair<std::string, std::string> same[] = {
        {"\xC9vian", "\xE9VIAN"},   // E acute
        {"\xC0\xC5\xC6\xC7", "\xE0\xE5\xE6\xE7"},
        {"\xD0\xD1\xD6\xD8\xDE", "\xF0\xF1\xF6\xF8\xFE"},
        {"\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF"},   // S, OE, Z with caron, Y with diaeresis
        {"Calm", "cALM"},
        {"\xC9T\xC9", "\xE9t\xE9"},
        {"NA\xCF" "F", "na\xEF" "f"},
    };
    for (const auto& [a, b] : same) {
        EXPECT_TRUE(zv::equalsNoCase(a, b)) << a;
        EXPECT_EQ(zv::lowerCase(a), zv::lowerCase(b)) << a;
        EXPECT_NE(zv::findNoCase("x" + b, a), std::string::npos) << a;
    }
    const std::pair<std::string, std::string> different[] = {
        {"\xD7", "\xF7"},   // the multiplication and division signs are no letters
        {"\xDF", "ss"},     // sharp s stays itself
        {"\xB5", "\xCC"},   // micro sign
        {"\x80", "\x90"},   // euro sign and an unused code
        {"Calm", "Calms"},
        {"a", "@"},
    };
    for (const auto& [a, b] : different) EXPECT_FALSE(zv::equalsNoCase(a, b)) << a;
    // Every byte folds to one that folds to itself, and only letters change.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        EXPECT_EQ(zv::lowerChar(zv::lowerChar(c)), zv::lowerChar(c)) << b;
        if (zv::lowerChar(c) != c) {
            EXPECT_TRUE(zv::holdsWordCharacter(std::string(1, c)) || b == 0x8A || b == 0x8C || b == 0x8E || b == 0x9F) << b;
        }
    }
    EXPECT_EQ(zv::lowerCase("\xC9vian-\xD7"), "\xE9vian-\xD7");
    EXPECT_EQ(zv::lowerCase("STRASSE \xDF"), "strasse \xDF");
}

}  // namespace

TEST(HoldsWordCharacter, LettersDigitsAndAccentedLettersCountMarksDoNot) {
    const std::pair<std::string, bool> cases[] = {
        {"", false},        {"*", false},   {"()", false},        {"' '", false}, {"\xD7", false},
        {"a", true},        {"Z", true},    {"7", true},          {"*b", true},   {"caf\xE9", true},
        {"\xC9t\xE9", true}, {"-.-", false}, {"\xF7\xD7", false},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(zv::holdsWordCharacter(text), expected) << text;
}

TEST(ListedInWords, ItemsAreJoinedAsAMessageListsThem) {
    using V = std::vector<std::string>;
    EXPECT_EQ(zv::listedInWords(V{}), "");
    EXPECT_EQ(zv::listedInWords(V{"a"}), "a");
    EXPECT_EQ(zv::listedInWords(V{"a", "b"}), "a and b");
    EXPECT_EQ(zv::listedInWords(V{"a", "b", "c", "d"}), "a, b, c and d");
}

TEST(HoldsDoubledLineBreak, OnlyACarriageReturnOrALineFeedTwiceInARowCounts) {
    const std::pair<std::string, bool> cases[] = {
        {"", false},           {"\r", false},        {"\n", false},         {"a\r\nb\r\n\r\nc", false},
        {"\n\r\n\r", false},   {"\r\r", true},       {"\n\n", true},        {"a\r\n\r\n\r\rb", true},
        {"end\n\n", true},     {"\r\rstart", true},  {"\r\n\n\r", true},    {std::string(70000, 'x') + "\r\r", true},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(zv::holdsDoubledLineBreak(text), expected) << text.size();
}
