// The stock-photo search against an image service of the test's own on 127.0.0.1.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <stop_token>

#include "../support/local_http_server.h"
#include "web/stock_photo_search.h"

namespace zv::web {
namespace {

using zv::test::LocalHttpServer;

// Runs the whole stock-photo search against a local server: it asks for a result page, draws one
// thumbnail address from it and downloads that picture into a temporary folder. The fixture sets
// the address, folder, time limits and random number before each test; a test then adds its routes
// and calls run(), which needs them in place. Outcomes are read from the returned find, from
// askedWords(), from the request lines the server saw and from the files kept. Routes for result
// pages are this path plus the words, so it has to equal what the search sends.
const QByteArray kPath = "/api-fotolia/getSearchResults.php?language_id=2&thumbnail_size=400&limit=64&words=";

// Encodes a real JPEG in memory, since bytes that are no picture are not kept. A test compares the
// kept file with a second call, so the same image has to encode to the same bytes each time.
QByteArray jpegBytes() {
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

class StockSearchTest : public ::testing::Test {
protected:
    // Declared ahead of the server and the search, so it is built before them and destroyed after
    // them. A proxy taken from the environment would send the requests elsewhere than to the local
    // server.
    zv::test::ClearProxyVariables noProxy;
    LocalHttpServer server;
    QTemporaryDir folder;
    StockPhotoSearch search;

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        search.serviceAddress = server.url("").toString().toStdString();
        // Only the path is set here. The folder does not exist yet, so the search has to create it
        // before it can keep a picture.
        search.pictureFolder = folder.filePath("Fotolia").toStdString();
        search.answerLimit = std::chrono::milliseconds(2000);
        search.downloadLimit = std::chrono::milliseconds(2000);
        // Fixes the draw: the number is multiplied by the count of thumbnails, so 0.99 takes the
        // last of a short list and 0.0 the first.
        search.random = [] { return 0.99; };
    }
    // Puts the getMediaData.php marker before each image, because the search takes only thumbnails
    // that follow one. An empty list gives a page without results.
    QByteArray answerWith(const QList<QByteArray>& thumbnails) {
        QByteArray page = "<html>";
        for (const QByteArray& t : thumbnails) page += "<a href=\"getMediaData.php?id=1\"><img src=\"" + t + "\"></a>";
        return page + "</html>";
    }
    // The server also records the picture downloads; this leaves just the searches, in the order
    // they came.
    QList<QByteArray> askedTargets() const {
        QList<QByteArray> targets;
        for (const QByteArray& line : server.requests())
            if (line.contains("getSearchResults")) targets.push_back(line);
        return targets;
    }
};

TEST_F(StockSearchTest, AsksWithFewerWordsUntilAThumbnailComesAndKeepsIt) {
    const QByteArray thumb = server.url("/thumbs/400_F_4242_x.jpg").toString().toUtf8();
    // Only the single word has a route, so the two longer searches bring no thumbnail and the
    // search goes on to fewer words. The first address listed has no route: drawing it would leave
    // no file to check.
    server.route(kPath + "red", {200, answerWith({"/thumbs/400_F_1_a.jpg", thumb}), {}, 0});
    server.route("/thumbs/400_F_4242_x.jpg", {200, jpegBytes(), {}, 0});
    std::optional<StockPhotoFind> find = search.run("red+car+");
    EXPECT_EQ(search.askedWords(), (std::vector<std::string>{"red+car+", "red+car", "red"}));
    ASSERT_TRUE(find);
    // The last of two is drawn (0.99 x 2).
    EXPECT_EQ(find->fileName, "400_F_4242_x.jpg");
    // The id is the part of the name between "F_" and the next underscore.
    EXPECT_EQ(find->mediaId, "4242");
    QFile kept(folder.filePath("Fotolia/400_F_4242_x.jpg"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), jpegBytes());
    EXPECT_EQ(askedTargets().size(), 3);
}

TEST_F(StockSearchTest, WordsArePercentEncodedOnTheWire) {
    // The "&" and "=" must be encoded, or they would begin another parameter of the address. The
    // plus stays, as it separates the words, and the single byte E9 becomes %E9.
    search.run("caf\xe9&x=1+");
    ASSERT_FALSE(askedTargets().isEmpty());
    // The first request is the one with all the words; shorter ones follow it because nothing is
    // found.
    EXPECT_EQ(askedTargets().front(), "GET " + kPath + "caf%E9%26x%3D1+ HTTP/1.0");
}

TEST_F(StockSearchTest, NoThumbnailAnywhereFindsNothing) {
    EXPECT_FALSE(search.run("red+"));
    EXPECT_EQ(search.askedWords(), (std::vector<std::string>{"red+", "red"}));
    // Either state passes: the folder was never made, or it was made and is empty.
    EXPECT_FALSE(QDir(folder.filePath("Fotolia")).exists() && !QDir(folder.filePath("Fotolia")).isEmpty());
}

TEST_F(StockSearchTest, ARelativeThumbnailIsFetchedFromTheServiceAndOnlyAPictureIsKept) {
    search.random = [] { return 0.0; };
    server.route(kPath + "cat+", {200, answerWith({"/t/400_F_7_cat.jpg"}), {}, 0});
    server.route("/t/400_F_7_cat.jpg", {200, "this is no picture", {}, 0});
    std::optional<StockPhotoFind> find = search.run("cat+");
    // A find names the thumbnail that was drawn and does not promise a file: here the download was
    // no picture and nothing was kept.
    ASSERT_TRUE(find);
    EXPECT_EQ(find->fileName, "400_F_7_cat.jpg");
    // The picture is fetched with HTTP/1.1, while the search itself goes out as HTTP/1.0.
    EXPECT_TRUE(server.requests().contains("GET /t/400_F_7_cat.jpg HTTP/1.1"));
    EXPECT_FALSE(QFile::exists(folder.filePath("Fotolia/400_F_7_cat.jpg")));
}

TEST_F(StockSearchTest, ThumbnailsOfOtherSchemesAreNeverFetched) {
    search.random = [] { return 0.0; };
    server.route(kPath + "cat+", {200, answerWith({"file:///etc/400_F_7_cat.jpg"}), {}, 0});
    std::optional<StockPhotoFind> find = search.run("cat+");
    // The drawn thumbnail is still reported; what must not happen is that a file lands in the
    // folder.
    ASSERT_TRUE(find);
    EXPECT_FALSE(QFile::exists(folder.filePath("Fotolia/400_F_7_cat.jpg")));
}

TEST_F(StockSearchTest, EachAttemptWaitsNoLongerThanItsLimit) {
    search.answerLimit = std::chrono::milliseconds(150);
    const QByteArray thumb = server.url("/thumbs/400_F_1_a.jpg").toString().toUtf8();
    server.route("/thumbs/400_F_1_a.jpg", {200, jpegBytes(), {}, 0});
    // The last number is the delay in milliseconds, here twenty times the limit for an answer.
    server.route(kPath + "slow+", {200, answerWith({thumb}), {}, 3000});
    server.route(kPath + "slow", {200, answerWith({thumb}), {}, 3000});
    // Each service answers with a picture after three seconds: a search that waited for it finds one.
    EXPECT_FALSE(search.run("slow+"));
    // An attempt that runs out of time counts like one without thumbnails, so the shorter words
    // are tried next.
    EXPECT_EQ(search.askedWords().size(), 2u);
}

// However many words are left to drop, the whole search keeps to its own limit, and a stop ends it
// at its next look.
TEST_F(StockSearchTest, TheWholeSearchKeepsToItsLimitAndStopsWhenAsked) {
    search.answerLimit = std::chrono::milliseconds(1000);
    // After a first attempt of 1000 ms, 300 ms are left for the second.
    search.overallLimit = std::chrono::milliseconds(1300);
    const QByteArray thumb = server.url("/thumbs/400_F_1_a.jpg").toString().toUtf8();
    server.route("/thumbs/400_F_1_a.jpg", {200, jpegBytes(), {}, 0});
    // Each shortening has a route that would bring a picture, so only the time limits can make the
    // search come back empty.
    for (const QByteArray words : {"a1+b2+c3+d4+", "a1+b2+c3+d4", "a1+b2+c3", "a1+b2", "a1"})
        server.route(kPath + words, {200, answerWith({thumb}), {}, 5000});
    EXPECT_FALSE(search.run("a1+b2+c3+d4+"));
    // A second's attempt, then what is left of the limit (a last sliver may start a third); all
    // five without it.
    ASSERT_GE(search.askedWords().size(), 2u);
    EXPECT_LE(search.askedWords().size(), 3u);
    EXPECT_EQ(search.askedWords()[1], "a1+b2+c3+d4");

    std::stop_source stop;
    search.stop = stop.get_token();
    // With no limit near, only the stop keeps the first attempt from its answer after five seconds.
    search.answerLimit = std::chrono::milliseconds(60000);
    search.overallLimit = std::chrono::milliseconds(60000);
    // The timer runs on this thread's event loop, so it can fire only because run() handles events
    // while it waits.
    QTimer::singleShot(200, [&stop] { stop.request_stop(); });
    EXPECT_FALSE(search.run("a1+b2+c3+d4+"));
    // The stop also rules out the attempts with fewer words. The list holds one entry because each
    // run starts it afresh.
    EXPECT_EQ(search.askedWords().size(), 1u);
}

TEST_F(StockSearchTest, WithoutAServiceAddressNothingIsAsked) {
    // Undoes the address from SetUp; the search must then end before it even notes any words as
    // asked.
    search.serviceAddress.clear();
    EXPECT_FALSE(search.run("red+"));
    EXPECT_TRUE(search.askedWords().empty());
    EXPECT_TRUE(server.requests().isEmpty());
}

}  // namespace
}  // namespace zv::web
