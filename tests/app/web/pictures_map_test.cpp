// The word-picture map: which pictures a reply brings up, and the editor's tidying and saving.
#include <gtest/gtest.h>

#include <set>

#include "web/word_picture_map.h"

namespace zv::web {
namespace {

// Exercises the functions that work on the map text, in which each entry is a line "name= words,"
// after a CRLF and this marker closes the whole. Every test passes a literal map and compares the
// full returned text or list, so a changed blank, line end or order shows up as a failure.
// Matching reads the map against a reply; tidying and saving hand back a new map text; entry
// lookup hands back one entry's words. Nothing touches the disk, and this marker is all the tests
// share.
const std::string kEnd = "=&@";

// The result is a list with repeats, not a set: each matching word of the reply adds the name
// again, so "sea beach" gives beach.jpg twice. A last entry brings up nothing until the marker
// follows it, even when its own line end is there.
TEST(WordPictureMatch, FindsPicturesByTheirWordsOnly) {
    struct Case {
        const char* what;
        std::string map, reply;
        std::vector<std::string> expected;
    } cases[] = {
        {"a word in any case", "\r\nbeach.jpg= beach, sea,\r\n" + kEnd, "I like the Beach.", {"beach.jpg"}},
        {"a word in two lines", "\r\ntom.jpg= cat,\r\nbox.jpg= category,\r\n" + kEnd, "cat", {"tom.jpg", "box.jpg"}},
        {"only inside a longer word", "\r\nbox.jpg= category,\r\n" + kEnd, "cat", {}},
        {"only in a file name", "\r\ndog.jpg= puppy,\r\n" + kEnd, "dog", {}},
        {"the last entry without the end marker", "\r\nbeach.jpg= beach,", "beach", {}},
        {"the last entry with a line end but no marker", "\r\nbeach.jpg= beach,\r\n", "beach", {}},
        {"a word said twice", "\r\nbeach.jpg= beach,\r\n" + kEnd, "beach beach", {"beach.jpg", "beach.jpg"}},
        {"two words of one line", "\r\nbeach.jpg= beach, sea,\r\n" + kEnd, "sea beach", {"beach.jpg", "beach.jpg"}},
        {"empty lines between", "\r\n\r\nsun.JPG= sun,\r\n\r\n" + kEnd, "The sun!", {"sun.JPG"}},
        {"a full stop word is passed over", "\r\nx.jpg= .,\r\n" + kEnd, "Yes . no", {}},
        {"an empty map", "", "beach", {}},
    };
    // EXPECT lets the remaining rows run after a failure, and c.what tells which row it was.
    for (const Case& c : cases) EXPECT_EQ(wordPictureCandidates(c.map, c.reply), c.expected) << c.what;
}

TEST(WordPictureMatch, OnlyTheFirst79WordsCount) {
    const std::string map = "\r\nlast.jpg= zebra,\r\n" + kEnd;
    std::string reply;
    // Seventy-nine fillers put "zebra" in 80th place, one past the limit.
    for (int i = 0; i < 79; ++i) reply += "w ";
    EXPECT_EQ(wordPictureCandidates(map, reply + "zebra"), std::vector<std::string>{});
    // Cutting two characters removes one "w ", which leaves 78 fillers and makes "zebra" the 79th
    // word, the last that counts.
    EXPECT_EQ(wordPictureCandidates(map, reply.substr(2) + "zebra"), std::vector<std::string>{"last.jpg"});
}

TEST(WordPictureMap, TidyingOnOpening) {
    // Stands in for the look at the picture folder. The returned predicate holds its own copy of
    // the set, because the parameter is gone by the time the predicate is called.
    auto only = [](std::set<std::string> present) {
        return [present](const std::string& name) { return present.count(name) > 0; };
    };
    // With the break in front, the first entry begins after a line end like all the others. A map
    // that already has it comes back unchanged, so a second call adds nothing.
    EXPECT_EQ(withLeadingLineBreak(""), "\r\n");
    EXPECT_EQ(withLeadingLineBreak("a.jpg= a,"), "\r\na.jpg= a,");
    EXPECT_EQ(withLeadingLineBreak("\r\na.jpg= a,"), "\r\na.jpg= a,");
    // Every line of a missing picture goes (copies in any case too); markers and empty lines stay.
    EXPECT_EQ(withoutMissingPictures("\r\ngone.jpg= a,\r\nkept.jpg= b,\r\n\r\nGONE.jpg= A,\r\n" + kEnd, only({"kept.jpg"})),
              "\r\nkept.jpg= b,\r\n\r\n" + kEnd);
    // When every picture is missing, the leading break and the marker remain, which is still a map
    // that can be added to.
    EXPECT_EQ(withoutMissingPictures("\r\na.jpg= a,\r\nb.jpg= b,\r\n" + kEnd, only({})), "\r\n" + kEnd);
    const std::string all = "\r\na.jpg= a,\r\nb.jpg= b,\r\n" + kEnd;
    // With nothing missing the text must come back byte for byte.
    EXPECT_EQ(withoutMissingPictures(all, only({"a.jpg", "b.jpg"})), all);
    // A second missing line right after a removed one is looked at too.
    EXPECT_EQ(withoutMissingPictures("\r\nx.jpg= 1,\r\ny.jpg= 2,\r\nz.jpg= 3,\r\n" + kEnd, only({"z.jpg"})),
              "\r\nz.jpg= 3,\r\n" + kEnd);
}

TEST(WordPictureMap, EntryWordsBelongToTheWholeName) {
    // "bobcat.jpg" ends in "cat.jpg" and stands first, so a plain search for "cat.jpg=" would stop
    // there and give " wild,".
    const std::string map = "\r\nbobcat.jpg= wild,\r\ncat.jpg= pet, fur,\r\n" + kEnd;
    // The blank after the equals sign belongs to the returned words.
    EXPECT_EQ(entryWords(map, "cat.jpg"), " pet, fur,");
    EXPECT_EQ(entryWords(map, "CAT.JPG"), " pet, fur,");
    EXPECT_EQ(entryWords(map, "bobcat.jpg"), " wild,");
    EXPECT_EQ(entryWords(map, "dog.jpg"), "");
    // Without a line end the words run to the end of the text, whereas the match passes over such
    // a last entry.
    EXPECT_EQ(entryWords("\r\nlast.jpg= end,", "last.jpg"), " end,");
}

// Saving writes the name, "= " and the words. Words read with entryWords already begin with a
// blank, so " pet," is stored as "=  pet,". Equal lines take the name as it was passed in, so
// CAT.JPG becomes cat.jpg. In typed words the CR and the LF each turn into a blank, which keeps
// one entry on one line.
TEST(WordPictureMap, SavingReplacesOrAddsBeforeTheMarker) {
    struct Case {
        const char* what;
        std::string map, name, words, expected;
    } cases[] = {
        {"a new line goes before the marker", "\r\na.jpg= a,\r\n" + kEnd, "b.jpg", "b, c,",
         "\r\na.jpg= a,\r\nb.jpg= b, c,\r\n" + kEnd},
        {"the marker is made when missing", "\r\n", "b.jpg", "b,", "\r\nb.jpg= b,\r\n" + kEnd},
        {"a map without a line end gets one", "\r\na.jpg= a,", "b.jpg", "b,", "\r\na.jpg= a,\r\nb.jpg= b,\r\n" + kEnd},
        {"an entry keeps its place", "\r\nbobcat.jpg= wild,\r\ncat.jpg= pet,\r\nz.jpg= z,\r\n" + kEnd, "cat.jpg", "kitten,",
         "\r\nbobcat.jpg= wild,\r\ncat.jpg= kitten,\r\nz.jpg= z,\r\n" + kEnd},
        {"every equal line changes", "\r\ncat.jpg= pet,\r\nCAT.JPG= PET,\r\n" + kEnd, "cat.jpg", "x,",
         "\r\ncat.jpg= x,\r\ncat.jpg= x,\r\n" + kEnd},
        {"saving unchanged adds a blank", "\r\ncat.jpg= pet,\r\n" + kEnd, "cat.jpg", " pet,", "\r\ncat.jpg=  pet,\r\n" + kEnd},
        {"a typed line break cannot add a line", "\r\n" + kEnd, "a.jpg", "a,\r\nb.jpg= b,", "\r\na.jpg= a,  b.jpg= b,\r\n" + kEnd},
    };
    for (const Case& c : cases) EXPECT_EQ(withSavedEntry(c.map, c.name, c.words), c.expected) << c.what;
    // The bytes for the file carry one line end more than the map text.
    EXPECT_EQ(mapFileBytes("\r\n"), "\r\n\r\n");
}

TEST(WordPictureMap, ShownSizes) {
    // The width follows the height: 1000 x 5500 / 500 = 11000, and below 500 x 5500 / 1000 = 2750.
    EXPECT_EQ(pictureSizeAtHeight(1000, 500, 5500).width, 11000);
    EXPECT_EQ(pictureSizeAtHeight(1000, 500, 5500).height, 5500);
    EXPECT_EQ(pictureSizeAtHeight(500, 1000, 5500).width, 2750);
    EXPECT_EQ(pictureSizeAtHeight(100, 1, 5500).width, 0);  // no height to scale by
    // The preview is half size as long as half the height fits the limit: 2000 / 2 = 1000 is under
    // 3825.
    EXPECT_EQ(previewSize(4000, 2000, 3825).width, 2000);
    EXPECT_EQ(previewSize(4000, 2000, 3825).height, 1000);
    // Half of 10000 is 5000, above 3825, so the height becomes the limit and the width follows it:
    // 4000 x 3825 / 10000 = 1530.
    EXPECT_EQ(previewSize(4000, 10000, 3825).width, 1530);
    EXPECT_EQ(previewSize(4000, 10000, 3825).height, 3825);
}

}  // namespace
}  // namespace zv::web
