// Cutting the story, its text and its picture out of article pages of both networks.
#include <gtest/gtest.h>

#include "web/html_text.h"
#include "web/news_article.h"

namespace {

using zv::web::readFirstNetworkArticle;
using zv::web::readSecondNetworkArticle;

const std::string kCommentsEnd = "<div>0</div><div>Comments \xBB</div>";

TEST(NewsHtmlText, BlocksBreakLinesAndScriptsAreLeftOut) {
    struct Case {
        std::string html, text;
    };
    const Case cases[] = {
        {"<p>One   two</p><p>three</p>", "One two\r\nthree"},
        {"a<br>b<br/>c", "a\r\nb\r\nc"},
        {"<head><title>T</title></head><body>x<script>alert(1)</script><style>p{}</style>y</body>", "xy"},
        {"Fish &amp; chips &lt;b&gt;", "Fish & chips <b>"},
        // A piece that begins inside a tag.
        {"\"story-body\" class=\"x\">Hello <b>there</b>", "\"story-body\" class=\"x\">Hello there"},
        {"caf\xE9 \x80", "caf\xE9 \x80"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(zv::web::htmlPlainText(c.html), c.text) << c.html;
}

TEST(NewsFirstNetworkArticle, StoryFromTheDatelineLineToTheCommentCount) {
    struct Case {
        std::string story;
        std::string said;
    };
    const Case cases[] = {
        // The place name stays, the dateline becomes a comma and every hyphen goes.
        {"<p>Menu</p><p>ATLANTA, Georgia (CNN) -- The well-known story.</p><p>More here.</p>",
         "ATLANTA, Georgia ,  The wellknown story. More here. "},
        // No place name: the leading ",  " and the last character go.
        {"<p>(CNN) -- Story begins.</p>", "Story begins."},
        // The dateline on the first line: the whole line is kept.
        {"Paris (CNN) Story.", "Paris , Story. "},
    };
    for (const Case& c : cases) {
        const auto reading = readFirstNetworkArticle("<html><body>" + c.story + kCommentsEnd + "</body></html>");
        EXPECT_TRUE(reading.fits) << c.story;
        EXPECT_EQ(reading.text, c.said) << c.story;
        EXPECT_TRUE(reading.pictureAddress.empty());
    }
}

TEST(NewsFirstNetworkArticle, PictureAfterTheStoryMarkAndPagesThatDoNotFit) {
    const std::string story = "<p>Rome (CNN) Story.</p>" + kCommentsEnd;
    const auto withPicture = readFirstNetworkArticle(
        "<div class=\"stryimg\"><img src=\"http://pics.example/a/b.jpg\" alt=\"x\"></div>" + story);
    EXPECT_TRUE(withPicture.fits);
    EXPECT_EQ(withPicture.pictureAddress, "http://pics.example/a/b.jpg");

    EXPECT_FALSE(readFirstNetworkArticle("<p>No dateline</p>" + kCommentsEnd).fits);
    EXPECT_FALSE(readFirstNetworkArticle("<p>Rome (CNN) no end</p>").fits);
    EXPECT_FALSE(readFirstNetworkArticle("<div class=\"stryimg\"><img src=\"/rel.jpg\"></div>" + story).fits);
}

TEST(NewsSecondNetworkArticle, StoryBetweenItsMarksWithTitleAndPicture) {
    const std::string page = "<div id=\"story-body\"><p>Story &gt; text \xA3" "5.</p>"
                             "<img src=\"http://pics.example/s.jpg\"></div>(Required) Name";
    const auto reading = readSecondNetworkArticle(page, "Big news today 13 Jan");
    EXPECT_TRUE(reading.fits);
    EXPECT_EQ(reading.pictureAddress, "http://pics.example/s.jpg");
    EXPECT_EQ(reading.text.substr(0, 14), "today 13 Jan\r\n");
    EXPECT_NE(reading.text.find("Story  text 5."), std::string::npos) << reading.text;
    EXPECT_EQ(reading.text.find("story-body"), std::string::npos);

    // No end mark: the title alone; an end mark without a story start does not fit.
    const auto titleOnly = readSecondNetworkArticle("<p>nothing</p>", "Word 13 Jan");
    EXPECT_TRUE(titleOnly.fits);
    EXPECT_EQ(titleOnly.text, "Jan\r\n\r\n");
    EXPECT_FALSE(readSecondNetworkArticle("<p>x</p>Bookmark with", "a b c").fits);
    // A picture after the story's end is not the story's.
    const auto late = readSecondNetworkArticle("<div class=\"storybody\">x</div>Bookmark with<img src=\"h.jpg\">", "a b c");
    EXPECT_TRUE(late.fits);
    EXPECT_TRUE(late.pictureAddress.empty());
}

TEST(NewsSecondNetworkArticle, TitleIsTheItemWithoutItsFirstTwoWords) {
    EXPECT_EQ(zv::web::itemTitleAfterTwoWords("one two three four"), "three four");
    EXPECT_EQ(zv::web::itemTitleAfterTwoWords("one two"), "one two");
    EXPECT_EQ(zv::web::itemTitleAfterTwoWords("single"), "single");
}

}  // namespace
