// The news reader against feeds and article pages served on 127.0.0.1: listing a feed, reading an
// article with its picture, the special-article and time-out replies, and the hosts it may reach.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "../support/local_http_server.h"
#include "web/news_article.h"
#include "web/news_reader.h"

namespace {

using zv::test::served;

using zv::test::LocalHttpServer;

// Records what a reading does to the screen.
struct RecordingNewsScreen : zv::web::NewsScreen {
    // One entry per call in the order made, except for the two queries readingMarked() and
    // readingCount(), so a test can compare a whole reading with one list.
    std::vector<std::string> events;
    std::vector<std::string> spoken;
    QString picture;
    // Set by beginReading(), cleared by endReading(), and handed back to the reader through
    // readingMarked().
    bool mark = false;
    void cutSpeechOff() override { events.push_back("cut off"); }
    void beginReading() override {
        events.push_back("begin");
        mark = true;
    }
    void speak(const std::string& text) override {
        events.push_back("speak");
        spoken.push_back(text);
    }
    void showArticlePicture(const QString& file) override {
        events.push_back("article picture");
        picture = file;
    }
    void showDefaultPicture() override { events.push_back("default picture"); }
    bool readingMarked() override { return mark; }
    void endReading() override {
        events.push_back("end");
        mark = false;
    }
    // Stays 0 in these tests, so the reader never sees the count change in the middle of a
    // reading.
    unsigned count = 0;
    unsigned readingCount() override { return count; }
};

// Encodes a small red picture in memory, so no image file is needed beside the tests. The buffer
// must be open for writing before save() can use it.
QByteArray jpegBytes() {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    return bytes;
}

class NewsReaderTest : public ::testing::Test {
protected:
    zv::test::ClearProxyVariables noProxies;
    LocalHttpServer server;
    RecordingNewsScreen screen;
    zv::web::NewsSetup setup;
    // The lambda returns a copy of the setup as it stands at each call, so a test may change the
    // setup after the reader is built. The screen and setup are declared first because the reader
    // refers to them and must be destroyed before them.
    zv::web::NewsReader reader{screen, [this] { return setup; }};
    // The process id keeps test programs running at the same time out of each other's folder.
    std::filesystem::path data = std::filesystem::temp_directory_path() / ("zv-news-" + std::to_string(::getpid()));

    void SetUp() override {
        // Clears whatever an earlier run that ended early left under the same process id.
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        setup.feedHost = server.url("/").toString().toStdString();
        setup.dataFolder = data.string() + "/";
    }
    void TearDown() override { std::filesystem::remove_all(data); }

    std::string link(const char* path) { return server.url(path).toString().toStdString(); }
    // Title and link go into the XML unescaped, so callers must pass text without & or <. The
    // fixed date is what puts "13 Jan" after each listed title.
    std::string item(const std::string& title, const std::string& href) {
        return "<item><title>" + title + "</title><link>" + href + "</link><pubDate>Tue, 13 Jan 2009 10:05:00 GMT</pubDate></item>";
    }
    // What the reader has told of the feeds chosen, in order.
    struct Told {
        std::vector<std::string> listed;
        std::string error;
    };
    std::vector<Told> told;
    // The answer may come before this returns, as it does without a feed host, or later from the
    // event loop. Either way it is appended to told.
    void choose(int index) {
        reader.chooseFeed(index, [this](const std::vector<std::string>& listed, const std::string& error) {
            told.push_back({listed, error});
        });
    }
    // Chooses the feed and waits for its answer.
    Told chooseAndWait(int index) {
        // Counted before choosing, because an answer given within the call would otherwise be
        // missed and the wait would run to its limit.
        const std::size_t before = told.size();
        choose(index);
        EXPECT_TRUE(QTest::qWaitFor([&] { return told.size() > before; }, 20000)) << "feed " << index << " never answered";
        // After a time-out told may be empty, and back() on an empty vector is undefined, so a
        // blank answer is returned instead.
        return told.size() > before ? told.back() : Told{};
    }
    // Chooses the item and waits until its article has been read (or given up).
    void read(int row, const std::string& listedText) {
        reader.readItem(row, listedText);
        // Waits on the pending state rather than on spoken text, so it also ends for a reading
        // that is refused or timed out. With nothing pending it returns at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !reader.articlePending(); }, 20000)) << "item " << row << " never answered";
    }
    static std::string feedText(const std::string& items) {
        // The channel and image titles come before the items, as the reader expects; with one
        // item, itemLinks() has three entries and the item's link is at index 2.
        return "<rss><title>The channel</title><title>The image</title>" + items + "</rss>";
    }
    // The first feed, with its items; the listed items after loading it.
    std::vector<std::string> loadFeed(const std::string& items) {
        server.route("/rss/cnn_latest.rss", served(QByteArray::fromStdString(feedText(items))));
        const Told answer = chooseAndWait(0);
        EXPECT_EQ(answer.error, "");
        return answer.listed;
    }
    // Builds a page the reader accepts: a dateline, the text, then the closing comments block,
    // whose last character is written as UTF-8 bytes. "LONDON, England (CNN) -- Rain fell." is
    // spoken as "LONDON, England ,  Rain fell. ", and the closing blocks are not spoken.
    static QByteArray article(const std::string& picture = "") {
        std::string page = "<html><body>";
        if (!picture.empty()) page += "<div class=\"stryimg\"><img src=\"" + picture + "\"></div>";
        page += "<p>LONDON, England (CNN) -- Rain fell.</p><div>0</div><div>Comments \xC2\xBB</div></body></html>";
        return QByteArray::fromStdString(page);
    }
};

TEST_F(NewsReaderTest, WithoutAFeedHostTheReaderSaysItIsNotSetUp) {
    setup.feedHost.clear();
    choose(3);
    // No waiting here: the refusal has to arrive before chooseFeed() returns.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].error, zv::web::kNewsNotSetUp);
    EXPECT_TRUE(told[0].listed.empty());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(NewsReaderTest, AFeedListsItsItemsAndAFailedFetchSaysWhy) {
    const auto listed = loadFeed(item("A first story", link("/a")) + item("A second story", link("/b")));
    EXPECT_EQ(listed, (std::vector<std::string>{"A first story 13 Jan", "A second story 13 Jan"}));
    EXPECT_EQ(server.requests().back(), "GET /rss/cnn_latest.rss HTTP/1.1");
    EXPECT_EQ(reader.network(), "CNN");

    const Told failed = chooseAndWait(1);  // not served: 404
    EXPECT_TRUE(failed.listed.empty());
    EXPECT_EQ(failed.error, "The news feed \"CNN - Top Stories\" could not be fetched: the server answered 404.");
}

// Only the feed chosen last is heard: a slow feed left behind neither lists its items under the
// other's nor tells its failure, and the links stay the other feed's.
TEST_F(NewsReaderTest, AFeedLeftBehindIsNeverHeard) {
    // Held back 1500 ms, as is the 404 below, so both are still outstanding when feed 1 is chosen
    // and answers. One would have listed items and the other told an error.
    server.route("/rss/cnn_latest.rss", {200, QByteArray::fromStdString(feedText(item("Slow story", link("/slow")))), {}, 1500});
    server.route("/rss/edition_world.rss", {404, "gone", {}, 1500});
    server.route("/rss/edition.rss", served(QByteArray::fromStdString(feedText(item("Fast story", link("/fast"))))));
    choose(0);
    choose(2);
    EXPECT_TRUE(reader.feedPending());
    const Told fast = chooseAndWait(1);
    EXPECT_EQ(fast.listed, (std::vector<std::string>{"Fast story 13 Jan"}));
    // Both slow answers come, or are hung up on, and whatever came has reached the reader.
    ASSERT_TRUE(zv::test::waitUntilLateAnswersArrived(server, 20000));
    // Checked only after the late answers are in; any earlier, a count of one would prove nothing.
    EXPECT_EQ(told.size(), 1u);
    EXPECT_FALSE(reader.feedPending());
    ASSERT_EQ(reader.itemLinks().size(), 3u);
    EXPECT_EQ(reader.itemLinks()[2], link("/fast"));
}

TEST_F(NewsReaderTest, AnAnswerThatIsNoFeedIsToldInPlainWords) {
    struct Case {
        QByteArray body;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"", "The news feed \"CNN - Latest News\" answered with nothing."},
        {" \r\n ", "The news feed \"CNN - Latest News\" answered with nothing."},
        {"<!DOCTYPE html><HTML><head><title>Welcome to our site</title></head></HTML>",
         "The news feed \"CNN - Latest News\" answered with a web page, not a news feed."},
        {"just some words", "The news feed \"CNN - Latest News\" answered with something that is not a news feed."},
        {"<rss><channel><title>The channel</title></channel></rss>", ""},  // a feed with no news today
        // Feeds broken off or malformed, which hide what they hold.
        {"<rss><channel><title>The channel</title>\n<item><title>Storm over the hills",
         "The news feed \"CNN - Latest News\" answered with a damaged news feed that cannot be read (its XML is "
         "broken at line 2)."},
        {"<?xml version=\"1.0\"?>\n<rss version=\"2.0\">\n<channel><title>Fish & chips</title></channel></rss>",
         "The news feed \"CNN - Latest News\" answered with a damaged news feed that cannot be read (its XML is "
         "broken at line 3)."},
        {"<rss><channel><title>The channel</title></rss>",
         "The news feed \"CNN - Latest News\" answered with a damaged news feed that cannot be read (its XML is "
         "broken at line 1)."},
    };
    for (const Case& c : cases) {
        // Routes the same path anew for each case, so feed 0 gives a different answer every time
        // it is chosen.
        server.route("/rss/cnn_latest.rss", served(c.body));
        const Told answer = chooseAndWait(0);
        EXPECT_EQ(answer.error, c.error) << c.body.toStdString();
        EXPECT_TRUE(answer.listed.empty());
    }
}

TEST_F(NewsReaderTest, AnArticleIsReadWithItsPicture) {
    server.route("/story", served(article(link("/pic.jpg"))));
    server.route("/pic.jpg", served(jpegBytes()));
    const auto listed = loadFeed(item("Weather story", link("/story")));
    read(0, listed[0]);

    ASSERT_EQ(screen.spoken.size(), 1u);
    EXPECT_EQ(screen.spoken[0], "LONDON, England ,  Rain fell. ");
    // The order matters: old speech stops before the reading begins, and the picture is settled
    // before the voice starts.
    EXPECT_EQ(screen.events, (std::vector<std::string>{"cut off", "begin", "article picture", "speak", "end"}));
    EXPECT_TRUE(screen.picture.endsWith("Data/News/tempnewsimage.jpg"));
    // Loading the saved file back shows that a whole picture was written, not just a file name
    // passed on.
    EXPECT_FALSE(QImage(screen.picture).isNull());
    EXPECT_EQ(reader.currentLink(), link("/story"));
}

TEST_F(NewsReaderTest, PagesThatDoNotFitAndHostsNotAllowedGetTheSpecialReply) {
    server.route("/plain", served("<p>No dateline here</p>"));
    const std::string otherHost = "http://localhost:" + std::to_string(server.url("/").port()) + "/story";
    const auto listed = loadFeed(item("Plain story", link("/plain")) + item("Elsewhere story", otherHost) +
                                 item("File story", "file:///etc/passwd"));
    const std::size_t requestsBefore = server.requests().size();
    read(0, listed[0]);
    read(1, listed[1]);
    read(2, listed[2]);
    // Only rows 0 to 2 were listed; a row past the end gets the special reply too.
    read(7, "no such row");
    const std::string special(zv::web::kSpecialArticleReply);
    EXPECT_EQ(screen.spoken, (std::vector<std::string>(4, special)));
    EXPECT_EQ(server.requests().size(), requestsBefore + 1);  // only the allowed page was fetched

    // An article host named in the settings may be reached.
    setup.articleHosts = "news.example.net, localhost";
    server.route("/story", served(article()));
    read(1, listed[1]);
    EXPECT_EQ(screen.spoken.back(), "LONDON, England ,  Rain fell. ");
}

TEST_F(NewsReaderTest, APictureThatCannotBeHadLeavesTheOldFileAndTheDefaultPictureShows) {
    // The folder has to exist first, since opening a file stream does not create it.
    std::filesystem::create_directories(data / "Data/News");
    std::ofstream(data / "Data/News/tempnewsimage.jpg", std::ios::binary) << "old";
    server.route("/story", served(article(link("/notapicture.jpg"))));
    // The fetch itself succeeds and only the decoding fails, so a good status alone must not
    // replace the saved picture.
    server.route("/notapicture.jpg", served("<html>not a picture</html>"));
    const auto listed = loadFeed(item("Weather story", link("/story")));
    read(0, listed[0]);
    EXPECT_EQ(screen.events, (std::vector<std::string>{"cut off", "begin", "default picture", "speak", "end"}));
    std::ifstream kept(data / "Data/News/tempnewsimage.jpg", std::ios::binary);
    // The old bytes are still there, although the screen was told to show the default picture and
    // not this file.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old");
}

TEST_F(NewsReaderTest, EachReadingHasItsOwnTimeOut) {
    LocalHttpServer::Response slow = served(article());
    // The page comes after 2500 ms against a limit of 1000 ms, so the first reading gives up while
    // its answer is still on the way.
    slow.delayMs = 2500;
    server.route("/slow", slow);
    server.route("/fast", served(article()));
    const auto listed = loadFeed(item("Slow story", link("/slow")) + item("Fast story", link("/fast")));
    // Room enough for the fast reading on a busy machine; the slow one is far past it.
    reader.readingTimeLimitMs = 1000;
    read(0, listed[0]);
    // Starts with a full 1000 ms of its own; if the limit were shared, the slow reading would
    // already have used it up.
    read(1, listed[1]);
    ASSERT_EQ(screen.spoken.size(), 2u);
    EXPECT_EQ(screen.spoken[0], zv::web::kNewsTimedOutReply);
    EXPECT_EQ(screen.spoken[1], "LONDON, England ,  Rain fell. ");
}

}  // namespace
