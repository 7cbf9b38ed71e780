// The news feeds' list and addresses, and the scan of a feed text into items and links.
#include <gtest/gtest.h>

#include "web/news_feed.h"

namespace {

using zv::web::scanFeed;

std::string item(const std::string& title, const std::string& link, const std::string& date) {
    return "<item><title>" + title + "</title><link>" + link + "</link><pubDate>" + date + "</pubDate></item>";
}

TEST(NewsFeedScan, ListsItemsAfterTheChannelAndImageTitlesWithShortDates) {
    const std::string feed = "<rss><channel><title>The Channel</title><link>http://h/</link>"
                             "<image><title>The Image</title><link>http://h/img</link></image>" +
                             item("First story", "http://h/1", "Tue, 13 Jan 2009 10:05:00 GMT") +
                             item("Short", "http://h/skip", "Wed, 14 Jan 2009 10:05:00 GMT") +
                             item("Second story", "http://h/2", "Thu, 15 Jan 2009 08:00:00 GMT") + "</channel></rss>";
    const auto items = scanFeed(feed);
    EXPECT_EQ(items.listed, (std::vector<std::string>{"First story 13 Jan", "Second story 15 Jan"}));
    ASSERT_EQ(items.links.size(), 4u);
    EXPECT_EQ(items.links[0 + 2], "http://h/1");
    EXPECT_EQ(items.links[1 + 2], "http://h/2");
}

TEST(NewsFeedScan, FewTitlesListNothingAndMissingFieldsKeepTheLastValue) {
    EXPECT_TRUE(scanFeed("<title>Channel one</title><title>Image title</title>").listed.empty());
    EXPECT_TRUE(scanFeed("no titles at all").links.empty());

    const std::string feed = "<title>Channel one</title><title>Image title</title>" +
                             item("Story with all", "http://h/a", "Mon, 02 Feb 2009") +
                             "<title>Story without link or date</title>";
    const auto items = scanFeed(feed);
    EXPECT_EQ(items.listed, (std::vector<std::string>{"Story with all 02 Feb", "Story without link or date 02 Feb"}));
    EXPECT_EQ(items.links.back(), "http://h/a");
}

// A feed's title carries its markup characters as entities; the list shows them as the letters
// they stand for, once, and never as markup; a CDATA section's text is shown as it stands. Whether
// a title is long enough to list still counts the feed's own text. Titles are UTF-8 and keep every
// letter, those the program's files cannot hold too.
TEST(NewsFeedScan, TitlesAreListedWithTheirEntitiesDecoded) {
    struct Case {
        std::string title;
        std::string listed;
    } cases[] = {
        {"Rain &amp; odd", "Rain & odd"},
        {"Tags like &lt;b&gt;bold&lt;/b&gt; stay text", "Tags like <b>bold</b> stay text"},
        {"&quot;Quoted&quot; and it&apos;s", "\"Quoted\" and it's"},
        {"Caf&#233; and caf&#xE9;", "Caf\xC3\xA9 and caf\xC3\xA9"},
        {"It&#8217;s here", "It\xE2\x80\x99s here"},
        {"&#937;mega &amp; \xE6\x97\xA5", "\xCE\xA9mega & \xE6\x97\xA5"},
        {"\xCE\xA9mega rises", "\xCE\xA9mega rises"},
        {"Once: &amp;amp; stays &amp;", "Once: &amp; stays &"},
        {"No entities at all", "No entities at all"},
        {"&amp;&amp;", "&&"},  // long enough as the feed writes it
        {"<![CDATA[Rain & odd &amp; more]]>", "Rain & odd &amp; more"},
    };
    for (const Case& c : cases) {
        const std::string feed = "<title>Channel one</title><title>Image title</title>" +
                                 item(c.title, "http://h/1", "Tue, 13 Jan 2009 10:05:00 GMT");
        const auto items = scanFeed(feed);
        ASSERT_EQ(items.listed.size(), 1u) << c.title;
        EXPECT_EQ(items.listed[0], c.listed + " 13 Jan") << c.title;
    }
}

// "Longer than five characters" counts letters: five letters of two bytes each are still five.
TEST(NewsFeedScan, ATitlesLengthCountsLettersNotBytes) {
    struct Case {
        std::string title;
        bool listed;
    } cases[] = {
        {"\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1", false},            // five Greek letters, ten bytes
        {"\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1\xCF\x82", true},   // six
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE6\x97\xA5\xE6\x9C\xAC\xE6\x97\xA5", false},  // five, fifteen bytes
        {"Caf\xC3\xA9s", false},
        {"Caf\xC3\xA9s!", true},
    };
    for (const Case& c : cases) {
        const std::string feed = "<title>Channel one</title><title>Image title</title>" +
                                 item(c.title, "http://h/1", "Tue, 13 Jan 2009 10:05:00 GMT");
        EXPECT_EQ(scanFeed(feed).listed.size(), c.listed ? 1u : 0u) << c.title;
    }
}

TEST(NewsFeedScan, ShortDateAndNetworkRules) {
    EXPECT_EQ(zv::web::shortNewsDate("Tue, 13 Jan 2009 10:05:00 GMT"), "13 Jan");
    EXPECT_EQ(zv::web::shortNewsDate("X13 Jan 2009"), "13 Jan");
    EXPECT_EQ(zv::web::shortNewsDate(""), "");
    EXPECT_EQ(zv::web::feedNetwork("CNN - World", ""), "CNN");
    EXPECT_EQ(zv::web::feedNetwork("CNN and BBC", "CNN"), "BBC");
    EXPECT_EQ(zv::web::feedNetwork("Other", "BBC"), "BBC");
}

TEST(NewsFeedList, FifteenFeedsUnderTheHostSetting) {
    const auto& feeds = zv::web::newsFeeds();
    ASSERT_EQ(feeds.size(), 15u);
    EXPECT_EQ(feeds.front().name, "CNN - Latest News");
    EXPECT_EQ(feeds.back().path, "/rss/edition_travel.rss");
    struct Case {
        const char* host;
        const char* address;
    };
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"news.example.net", "http://news.example.net/rss/edition.rss"},
        {"127.0.0.1:8080/", "http://127.0.0.1:8080/rss/edition.rss"},
        {"https://news.example.net/base/", "https://news.example.net/base/rss/edition.rss"},
    };
    for (const Case& c : cases) EXPECT_EQ(zv::web::newsFeedAddress(c.host, "/rss/edition.rss"), c.address) << c.host;
}

}  // namespace
