// The news window over a feed served on 127.0.0.1: the feeds, the items of a chosen feed, a reading
// through the speaking path (recorded here) with its picture, and the buttons.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <QPointer>

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

#include "3d/dream/dream_view_window.h"
#include "3d/shared/three_d_state.h"
#include "shell/talking_head_window.h"
#include "shell/three_d_views_wiring.h"
#include "shell/main_window.h"
#include "program/data_files.h"
#include "../support/local_http_server.h"
#include "web/news_reader.h"
#include "web/news_state.h"
#include "web/news_window.h"
#include "web/read_aloud.h"
#include "web/read_text_window.h"
#include "zv/files.h"

#include "../windows_fixture.h"
#include "support/openings.h"

namespace {

using zv::test::served;

class NewsWindowTest : public zvtest::WindowsTest {
protected:
    zv::test::ClearProxyVariables noProxies;
    zv::test::LocalHttpServer server;
    std::vector<std::string> spoken;
    std::vector<bool> readingWhileSpoken;
    int cutOffs = 0;
    zv::web::ReadAloudOutput savedOutput;

    void SetUp() override {
        WindowsTest::SetUp();
        savedOutput = zv::web::readAloudOutput();
        zv::web::readAloudOutput().speak = [this](const std::string& text) {
            spoken.push_back(text);
            readingWhileSpoken.push_back(zv::web::newsState().readingNews);
        };
        zv::web::readAloudOutput().cutOff = [this] { ++cutOffs; };
        zv::programState().newsFeedHost = server.url("/").toString().toStdString();
        server.route("/rss/edition.rss",
                     served(QByteArray::fromStdString(
                               "<title>Channel title</title><title>Image title</title><item><title>Rain in London</title>"
                               "<link>" + server.url("/story").toString().toStdString() +
                               "</link><pubDate>Tue, 13 Jan 2009 10:05:00 GMT</pubDate></item>")));
        server.route("/story", served("<p>LONDON (CNN) Rain fell.</p><div>0</div><div>Comments \xC2\xBB</div>"));
    }
    void TearDown() override {
        zv::web::readAloudOutput() = savedOutput;
        WindowsTest::TearDown();
    }
};

TEST_F(NewsWindowTest, ChoosingAFeedListsItsItemsAndAnItemIsReadAloud) {
    MainWindow& main = mainWindow();
    NewsWindow& news = newsWindow();
    ASSERT_EQ(news.feedList->count(), 15);
    EXPECT_EQ(news.windowTitle(), "ZuvaNews");
    EXPECT_FALSE(main.newsPicture->pixmap().isNull());

    news.feedList->setCurrentRow(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return news.itemList->count() == 1; }, 20000));
    EXPECT_EQ(news.itemList->item(0)->text(), "Rain in London 13 Jan");
    EXPECT_FALSE(main.newsPicture->isVisibleTo(&main)) << "no news on the main window before an article's picture";

    news.itemList->setCurrentRow(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !news.reader().articlePending(); }, 20000));
    EXPECT_EQ(spoken, (std::vector<std::string>{"LONDON , Rain fell. "}));
    EXPECT_EQ(readingWhileSpoken, (std::vector<bool>{true}));
    EXPECT_FALSE(zv::web::newsState().readingNews);  // the recorder spoke without a voice
    EXPECT_EQ(cutOffs, 1);
    EXPECT_TRUE(zvtest::presenter().shown.empty());

    news.close();
    EXPECT_FALSE(main.newsPicture->isVisibleTo(&main));
}

// A feed's titles are only shown, so they keep the letters the program's files cannot hold, as
// the feed writes them in UTF-8 or as entities; a feed in Windows-1252 shows its letters too.
TEST_F(NewsWindowTest, FeedTitlesShowEveryLetterTheFeedWrites) {
    server.route("/rss/edition_world.rss",
                 served(QByteArray("<title>Channel title</title><title>Image title</title>"
                                   "<item><title>\xCE\xA9mega and \xE6\x97\xA5 rise</title><link>http://h/1</link>"
                                   "<pubDate>Tue, 13 Jan 2009 10:05:00 GMT</pubDate></item>"
                                   "<item><title>It&#8217;s &#937; \xF0\x9F\x98\x80</title><link>http://h/2</link>"
                                   "<pubDate>Wed, 14 Jan 2009 10:05:00 GMT</pubDate></item>")));
    server.route("/rss/edition_asia.rss",
                 served(QByteArray("<title>Channel title</title><title>Image title</title>"
                                   "<item><title>Caf\xE9 \x80 prices</title><link>http://h/1</link>"
                                   "<pubDate>Tue, 13 Jan 2009 10:05:00 GMT</pubDate></item>")));
    NewsWindow& news = newsWindow();
    news.feedList->setCurrentRow(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return news.itemList->count() == 2; }, 20000));
    EXPECT_EQ(news.itemList->item(0)->text(), QString::fromUtf8("\u03A9mega and \u65E5 rise 13 Jan"));
    EXPECT_EQ(news.itemList->item(1)->text(), QString::fromUtf8("It\u2019s \u03A9 \U0001F600 14 Jan"));
    news.feedList->setCurrentRow(5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return news.itemList->count() == 1 && !news.reader().feedPending(); }, 20000));
    EXPECT_EQ(news.itemList->item(0)->text(), QString::fromUtf8("Caf\u00E9 \u20AC prices 13 Jan"));
}

// The article's picture shows while it is read; when the reading ends the window and the main
// window's news picture both go back to the default picture. The feed and the picture are asked
// for in the program's own name.
TEST_F(NewsWindowTest, TheArticlesPictureGoesWhenTheReadingEnds) {
    QImage red(60, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "JPG");
    server.route("/pic.jpg", served(jpeg));
    server.route("/story", served(QByteArray::fromStdString("<p>LONDON (CNN) Rain fell.</p><img class=\"stryimg\" src=\"" +
                                                            server.url("/pic.jpg").toString().toStdString() +
                                                            "\"><div>0</div><div>Comments \xC2\xBB</div>")));
    MainWindow& main = mainWindow();
    NewsWindow& news = newsWindow();
    const auto redness = [](const QPixmap& shown) { return shown.toImage().pixelColor(5, 5).red(); };
    std::vector<int> shownWhileSpoken;
    bool visibleWhileSpoken = false;
    QSize sizeWhileSpoken;
    zv::web::readAloudOutput().speak = [&](const std::string&) {
        shownWhileSpoken = {redness(main.newsPicture->pixmap()), redness(news.articlePicture->pixmap())};
        visibleWhileSpoken = main.newsPicture->isVisibleTo(&main);
        sizeWhileSpoken = main.newsPicture->size();
    };
    news.feedList->setCurrentRow(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return news.itemList->count() == 1; }, 20000));
    EXPECT_TRUE(server.lastRequestHead().contains("User-Agent: Zuva4/4.55\r\n")) << server.lastRequestHead().toStdString();
    news.itemList->setCurrentRow(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !news.reader().articlePending(); }, 20000));
    EXPECT_TRUE(server.requests().contains("GET /pic.jpg HTTP/1.1"));
    EXPECT_TRUE(server.lastRequestHead().contains("User-Agent: Zuva4/4.55\r\n"));
    ASSERT_EQ(shownWhileSpoken.size(), 2u);
    EXPECT_GT(shownWhileSpoken[0], 200);
    EXPECT_GT(shownWhileSpoken[1], 200);
    // The whole picture, not a strip of it.
    EXPECT_TRUE(visibleWhileSpoken);
    EXPECT_EQ(sizeWhileSpoken, QSize(243, 171));
    EXPECT_FALSE(zv::web::newsState().readingNews);
    EXPECT_EQ(main.newsPicture->pixmap().toImage(), mainWindowNewsPicture(defaultNewsPicture()).convertToFormat(
                                                        main.newsPicture->pixmap().toImage().format()));
    EXPECT_EQ(news.articlePicture->pixmap().toImage(),
              defaultNewsPicture().convertToFormat(news.articlePicture->pixmap().toImage().format()));
    EXPECT_FALSE(main.newsPicture->isVisibleTo(&main)) << "no news shows once the reading has ended";
}

TEST_F(NewsWindowTest, WithoutAFeedHostAFeedChoiceSaysTheReaderIsNotSetUp) {
    zv::programState().newsFeedHost.clear();
    NewsWindow& news = newsWindow();
    news.feedList->setCurrentRow(0);
    EXPECT_TRUE(shownText("not set up"));
    EXPECT_EQ(news.itemList->count(), 0);
    EXPECT_TRUE(server.requests().empty());
}

// A slow feed left behind: the feed chosen after it lists at once, and the slow one's items never
// join them, nor does an item then read the slow feed's article.
TEST_F(NewsWindowTest, ASlowFeedLeftBehindNeverMixesIntoTheFeedChosenAfterIt) {
    server.route("/rss/cnn_latest.rss",
                 {200,
                  QByteArray::fromStdString("<title>C</title><title>I</title><item><title>Late story here</title><link>" +
                                            server.url("/late").toString().toStdString() + "</link></item>"),
                  {},
                  1500});
    server.route("/late", served("<p>PARIS (CNN) The wrong story.</p><div>0</div><div>Comments \xC2\xBB</div>"));
    NewsWindow& news = newsWindow();
    // The user chooses the other feed while the slow one has yet to answer.
    QTimer::singleShot(200, &news, [&news] { news.feedList->setCurrentRow(1); });
    news.feedList->setCurrentRow(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return news.feedList->currentRow() == 1 && news.itemList->count() == 1; }, 20000));
    ASSERT_TRUE(zv::test::waitUntilLateAnswersArrived(server, 20000));
    ASSERT_EQ(news.itemList->count(), 1);
    EXPECT_EQ(news.itemList->item(0)->text(), "Rain in London 13 Jan");
    EXPECT_TRUE(zvtest::presenter().shown.empty());
    news.itemList->setCurrentRow(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !news.reader().articlePending(); }, 20000));
    EXPECT_EQ(spoken, (std::vector<std::string>{"LONDON , Rain fell. "}));
}

// An article still on its way when the user moves on is never shown or read: not after another
// item is chosen, nor after Stop, a reading in the Read Text window, or the news window's closing.
TEST_F(NewsWindowTest, AnArticleStillOnItsWayWhenTheUserMovesOnIsNeverShownOrRead) {
    server.route("/rss/edition.rss",
                 served(QByteArray::fromStdString(
                     "<title>Channel title</title><title>Image title</title><item><title>Late story here</title><link>" +
                     server.url("/late").toString().toStdString() + "</link></item><item><title>Rain in London</title><link>" +
                     server.url("/story").toString().toStdString() + "</link></item>")));
    server.route("/late", {200,
                           QByteArray::fromStdString("<p>PARIS (CNN) The wrong story.</p><img class=\"stryimg\" src=\"" +
                                                     server.url("/late.jpg").toString().toStdString() +
                                                     "\"><div>0</div><div>Comments \xC2\xBB</div>"),
                           {},
                           1500});
    struct Case {
        const char* what;
        std::function<void(NewsWindow&)> moveOn;
        std::vector<std::string> spoken;
    };
    const Case cases[] = {
        {"another item chosen", [](NewsWindow& news) { news.itemList->setCurrentRow(1); }, {"LONDON , Rain fell. "}},
        {"Stop", [](NewsWindow& news) { news.stopButton->onClicked(); }, {}},
        {"a Read Text reading, then Stop",
         [](NewsWindow&) {
             ReadTextWindow& text = readTextWindow();
             text.textBox->setPlainText("Read this.");
             text.speakButton->onClicked();
             text.stopButton->onClicked();
         },
         {"Read this."}},
        {"the news window closed", [](NewsWindow& news) { news.close(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spoken.clear();
        MainWindow& main = mainWindow();
        NewsWindow& news = newsWindow();
        news.feedList->setCurrentRow(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return news.itemList->count() == 2; }, 20000));
        news.itemList->setCurrentRow(0);
        c.moveOn(news);
        // Until the reader holds no article and the late page has come or been hung up on.
        const QPointer<NewsWindow> open(&news);
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 0 && (!open || !open->reader().articlePending()); }, 20000));
        EXPECT_EQ(spoken, c.spoken);
        EXPECT_FALSE(server.requests().contains("GET /late.jpg HTTP/1.1")) << "the late article's picture was fetched";
        EXPECT_FALSE(zv::web::newsState().readingNews);
        EXPECT_FALSE(main.newsPicture->isVisibleTo(&main));
        zv::destroyAllFormsForTests();
    }
}

// Choosing another feed drops an article of the list before that is still on its way: its list is
// gone from the screen, and it is never read.
TEST_F(NewsWindowTest, ChoosingAnotherFeedDropsAnArticleStillOnItsWay) {
    server.route("/rss/edition.rss",
                 served(QByteArray::fromStdString("<title>Channel title</title><title>Image title</title><item><title>Late story here</title><link>" +
                                                  server.url("/late").toString().toStdString() + "</link></item>")));
    server.route("/late", {200, "<p>PARIS (CNN) The wrong story.</p><div>0</div><div>Comments \xC2\xBB</div>", {}, 1500});
    server.route("/rss/cnn_latest.rss",
                 served(QByteArray::fromStdString("<title>Channel title</title><title>Image title</title><item><title>Rain in London</title><link>" +
                                                  server.url("/story").toString().toStdString() + "</link></item>")));
    MainWindow& main = mainWindow();
    NewsWindow& news = newsWindow();
    news.feedList->setCurrentRow(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return news.itemList->count() == 1; }, 20000));
    news.itemList->setCurrentRow(0);
    ASSERT_TRUE(news.reader().articlePending());
    news.feedList->setCurrentRow(0);
    EXPECT_FALSE(news.reader().articlePending());
    EXPECT_FALSE(zv::web::newsState().readingNews);
    ASSERT_TRUE(QTest::qWaitFor([&] { return news.itemList->count() == 1 && !news.reader().feedPending(); }, 20000));
    EXPECT_EQ(news.itemList->item(0)->text().left(14), "Rain in London");
    EXPECT_TRUE(spoken.empty());
    EXPECT_FALSE(main.newsPicture->isVisibleTo(&main));
}

// Clicking the item already chosen reads it again: once its reading has ended, and after Stop.
TEST_F(NewsWindowTest, ClickingTheChosenItemAgainReadsItAgain) {
    NewsWindow& news = newsWindow();
    news.show();
    news.feedList->setCurrentRow(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return news.itemList->count() == 1; }, 20000));
    const QPoint item = news.itemList->visualItemRect(news.itemList->item(0)).center();
    const auto readings = [&](std::size_t n) {
        return QTest::qWaitFor([&] { return spoken.size() == n && !news.reader().articlePending(); }, 20000);
    };
    QTest::mouseClick(news.itemList->viewport(), Qt::LeftButton, {}, item);
    ASSERT_TRUE(readings(1));
    QTest::mouseClick(news.itemList->viewport(), Qt::LeftButton, {}, item);
    ASSERT_TRUE(readings(2));
    news.stopButton->onClicked();
    QTest::mouseClick(news.itemList->viewport(), Qt::LeftButton, {}, item);
    ASSERT_TRUE(readings(3));
    EXPECT_EQ(spoken, std::vector<std::string>(3, "LONDON , Rain fell. "));
    // With nothing chosen, a click chooses the item and reads it once.
    news.itemList->clearSelection();
    QTest::mouseClick(news.itemList->viewport(), Qt::LeftButton, {}, item);
    ASSERT_TRUE(readings(4));
    EXPECT_EQ(server.requests().count("GET /story HTTP/1.1"), 4);
}

// A pause lives no longer than the window that shows it. While the news window is open a reading
// asked for in Read Text waits for its Resume, and Read Text says so (after Stop too); closed, the
// window takes with it what Pause held, and Read reads.
TEST_F(NewsWindowTest, APauseEndsWithTheNewsWindowAndAReadThatWaitsForItSaysWhy) {
    int pauses = 0, resumes = 0;
    zv::web::readAloudOutput().pause = [&] { ++pauses; };
    zv::web::readAloudOutput().resume = [&] { ++resumes; };
    write("TextFiles/story.txt", "Read this.");
    NewsWindow& news = newsWindow();
    news.pauseButton->onClicked();
    zv::web::readAloud("The held article.");  // a news reading begun while paused waits
    ReadTextWindow& text = readTextWindow();
    text.fileList->setCurrentRow(0);
    for (const char* how : {"Read", "Stop, then Read"}) {
        SCOPED_TRACE(how);
        zvtest::presenter().shown.clear();
        if (std::string(how) != "Read") text.stopButton->onClicked();
        text.readButton->onClicked();
        EXPECT_TRUE(spoken.empty());
        EXPECT_TRUE(shownText("paused")) << "nothing said why nothing is read";
    }
    zvtest::presenter().shown.clear();
    const int cutsBefore = cutOffs;
    news.close();
    EXPECT_FALSE(zv::web::readingPaused());
    EXPECT_EQ(resumes, 1);
    EXPECT_GT(cutOffs, cutsBefore);
    text.readButton->onClicked();
    text.stopButton->onClicked();
    text.readButton->onClicked();
    EXPECT_EQ(spoken, (std::vector<std::string>{"Read this.", "Read this."}));
    EXPECT_TRUE(zvtest::presenter().shown.empty());
    EXPECT_EQ(pauses, 1);
    // Opened again, the window shows nothing paused.
    EXPECT_EQ(newsWindow().pauseButton->frameShadow(), QFrame::Raised);
}

// Her answer to a line typed while the reading is paused is heard, and the reading stays paused
// where it was: the button still shows it paused, and Resume goes on from there.
TEST_F(NewsWindowTest, ALineTypedDuringAPausedReadingLeavesItPaused) {
    NewsWindow& news = newsWindow();
    int pauses = 0, resumes = 0;
    std::optional<std::size_t> cut;
    auto& output = zv::web::readAloudOutput();
    output.pause = [&] { ++pauses; };
    output.resume = [&] { ++resumes; };
    output.cutShortAt = [&] { return cut; };
    output.speak = [&](const std::string& text) {
        spoken.push_back(text);
        cut.reset();
        if (spoken.size() != 1) return;
        news.pauseButton->onClicked();
        cut = 11;  // her answer took the voice once "The first." had been heard
    };
    zv::web::readAloud("The first. The second.");
    EXPECT_EQ(spoken, (std::vector<std::string>{"The first. The second."}));
    EXPECT_TRUE(news.paused());
    EXPECT_EQ(news.pauseButton->frameShadow(), QFrame::Sunken);
    news.pauseButton->onClicked();
    EXPECT_EQ(spoken, (std::vector<std::string>{"The first. The second.", "The second."}));
    EXPECT_FALSE(news.paused());
    EXPECT_EQ(news.pauseButton->frameShadow(), QFrame::Raised);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 0);  // nothing held in the speech: the reading goes on by itself
}

TEST_F(NewsWindowTest, PauseResumeStopAndTheAvatarPanel) {
    int pauses = 0, resumes = 0;
    zv::web::readAloudOutput().pause = [&] { ++pauses; };
    zv::web::readAloudOutput().resume = [&] { ++resumes; };
    NewsWindow& news = newsWindow();
    news.pauseButton->onClicked();
    EXPECT_TRUE(news.paused());
    news.stopButton->onClicked();  // stop leaves the pause as it is
    EXPECT_TRUE(news.paused());
    EXPECT_EQ(cutOffs, 1);
    news.pauseButton->onClicked();
    EXPECT_FALSE(news.paused());
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);

    news.browserButton->onClicked();  // nothing read yet: nothing to open
    news.avatarPanelButton->onClicked();  // before the greeting: nothing
    EXPECT_TRUE(zvtest::presenter().shown.empty());
    resetThreeDStateForTests();
    zv::programState().startupDone = true;
    // Clicked as the user clicks it: on the window shown, so its frame is the one measured.
    news.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&news));
    news.avatarPanelButton->onClicked();  // the news view starts, and with it the head
    EXPECT_TRUE(zvtest::finishOpenings());
    EXPECT_TRUE(zv::web::newsState().avatarPanelOpen);
    EXPECT_TRUE(threeDState().renderLoopOn);
    EXPECT_TRUE(threeDState().faceLoaded);
    // As wide as made, or as the screen where that is narrower (this one is 800 pixels wide), the
    // panel inside it.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(news.frameGeometry().width(), std::min(screen.width(), NewsWindow::kWideWidth + news.frameGeometry().width() - news.width()));
    EXPECT_TRUE(news.rect().contains(news.avatarPanel->geometry()));
    // Closed while no other 3D view shows: the drawing stops and the head's look is kept.
    news.avatarPanelButton->onClicked();
    EXPECT_FALSE(zv::web::newsState().avatarPanelOpen);
    EXPECT_FALSE(threeDState().renderLoopOn);
    EXPECT_EQ(news.width(), NewsWindow::kNarrowWidth);
    EXPECT_TRUE(zv::fileExists(zv::dataPath("3DMedia\\Data\\Profiles\\LastRun.3p1")));
    resetThreeDStateForTests();
}

// Closing the news window stops the 3D frames only while neither the talking head nor the dream
// view shows (the shell answers for those windows).
TEST_F(NewsWindowTest, ClosingStopsTheFramesUnlessTheHeadOrTheDreamViewShows) {
    struct Case {
        const char* name;
        bool headShown;
        bool dreamShown;
    };
    const Case cases[] = {
        {"no other view", false, false},
        {"the head shows", true, false},
        {"the dream view shows", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.headShown) talkingHeadWindow().show();
        if (c.dreamShown) dreamViewWindow().show();
        NewsWindow& news = newsWindow();
        threeDState().renderLoopOn = true;
        news.close();
        EXPECT_EQ(threeDState().renderLoopOn, c.headShown || c.dreamShown);
        zv::destroyAllFormsForTests();
    }
    threeDState().renderLoopOn = false;
}

}  // namespace
