// The word-picture editor and the picture a reply brings up, over a data folder of the test's own.
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "../support/local_http_server.h"
#include "../support/permission_override.h"
#include "../support/stray_bytes.h"
#include "web/paintings.h"
#include "web/picture_window.h"
#include "web/word_picture_editor.h"
#include "web/word_picture_state.h"
#include "../windows_fixture.h"

namespace {

using zv::web::wordPictureState;

class WordPicturesTest : public zvtest::WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        wordPictureState() = {};
    }
    void TearDown() override {
        wordPictureState() = {};
        WindowsTest::TearDown();
    }
    // A picture of the given size in pixels.
    void picture(const std::string& relative, int width, int height) {
        std::filesystem::create_directories((dataRoot / relative).parent_path());
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(QString::fromStdString((dataRoot / relative).string()), "JPG"));
    }
};

TEST_F(WordPicturesTest, FirstOpeningMakesTheMapFile) {
    std::filesystem::create_directories(dataRoot / "WordImages");
    WordPictureEditor& editor = wordPictureEditor();
    EXPECT_EQ(wordPictureState().mapText, "\r\n");
    EXPECT_EQ(read("WordImages/WordImages.Cfg"), "\r\n\r\n");
    EXPECT_EQ(editor.pictureList->count(), 0);
    EXPECT_TRUE(editor.selectedPicture().empty());
    EXPECT_TRUE(zvtest::presenter().shown.empty());
    // Opening again changes nothing: the file's own line end is not read into the text.
    editor.unload();
    QApplication::processEvents();
    wordPictureEditor();
    EXPECT_EQ(read("WordImages/WordImages.Cfg"), "\r\n\r\n");
}

// A fresh data folder has no WordImages folder: the editor makes it, with its map, so that the
// user finds where pictures go and the words saved for them are kept.
TEST_F(WordPicturesTest, OnAFreshDataFolderTheEditorMakesTheFolderAndItsMap) {
    std::filesystem::remove_all(dataRoot / "WordImages");
    WordPictureEditor& editor = wordPictureEditor();
    EXPECT_TRUE(std::filesystem::is_directory(dataRoot / "WordImages"));
    EXPECT_EQ(read("WordImages/WordImages.Cfg"), "\r\n\r\n");
    EXPECT_EQ(editor.pictureList->count(), 0);
    EXPECT_TRUE(zvtest::presenter().shown.empty());
}

TEST_F(WordPicturesTest, OpeningListsPicturesTidiesTheMapAndShowsTheFirstWords) {
    picture("WordImages/beach.jpg", 40, 20);
    picture("WordImages/Cat.JPG", 20, 40);
    write("WordImages/notes.txt", "not a picture");
    write("WordImages/WordImages.Cfg", "beach.jpg= beach, sea,\r\ngone.jpg= lost,\r\ncat.jpg= pet,\r\n=&@\r\n");
    WordPictureEditor& editor = wordPictureEditor();
    ASSERT_EQ(editor.pictureList->count(), 2);
    EXPECT_EQ(editor.pictureList->item(0)->text(), "Cat.JPG");
    EXPECT_EQ(editor.pictureList->item(1)->text(), "beach.jpg");
    // The leading line break is added and the gone picture's line dropped (names in any case).
    const std::string tidy = "\r\nbeach.jpg= beach, sea,\r\ncat.jpg= pet,\r\n=&@";
    EXPECT_EQ(wordPictureState().mapText, tidy);
    EXPECT_EQ(read("WordImages/WordImages.Cfg"), tidy + "\r\n");
    EXPECT_EQ(editor.selectedPicture(), "Cat.JPG");
    EXPECT_EQ(editor.wordsBox->text(), " pet,");

    editor.pictureList->item(1)->setSelected(true);
    EXPECT_EQ(editor.selectedPicture(), "beach.jpg");
    EXPECT_EQ(editor.wordsBox->text(), " beach, sea,");
    editor.wordsBox->setText("shore, waves,");
    editor.onSaveClicked();
    const std::string saved = "\r\nbeach.jpg= shore, waves,\r\ncat.jpg= pet,\r\n=&@";
    EXPECT_EQ(wordPictureState().mapText, saved);
    EXPECT_EQ(read("WordImages/WordImages.Cfg"), saved + "\r\n");
}

// Stray bytes in the map, and no line end after its last line: the opening's tidy-up and a saved
// entry keep every line after them.
TEST_F(WordPicturesTest, StrayBytesInTheMapSurviveTheOpeningAndASavedEntry) {
    picture("WordImages/beach.jpg", 40, 20);
    picture("WordImages/cat.jpg", 20, 40);
    const std::string beach = "beach.jpg= sea" + zvtest::kStrayBytes + ",";
    const std::string note = "a note " + zvtest::kStrayBytes;
    write("WordImages/WordImages.Cfg", "\r\n" + beach + "\r\n" + note + "\r\ncat.jpg= pet,\r\n=&@");
    WordPictureEditor& editor = wordPictureEditor();
    const std::string opened = zvtest::withoutNul("\r\n" + beach + "\r\n" + note + "\r\ncat.jpg= pet,\r\n=&@");
    EXPECT_EQ(zvtest::withoutNul(read("WordImages/WordImages.Cfg")), opened + "\r\n");
    editor.pictureList->item(1)->setSelected(true);
    ASSERT_EQ(editor.selectedPicture(), "cat.jpg");
    editor.wordsBox->setText("kitten,");
    editor.onSaveClicked();
    EXPECT_EQ(zvtest::withoutNul(read("WordImages/WordImages.Cfg")),
              zvtest::withoutNul("\r\n" + beach + "\r\n" + note + "\r\ncat.jpg= kitten,\r\n=&@\r\n"));
    EXPECT_TRUE(zvtest::presenter().shown.empty()) << zvtest::presenter().shown.front().text;
}

TEST_F(WordPicturesTest, AMapThatCannotBeReadIsNeverWritten) {
    picture("WordImages/beach.jpg", 40, 20);
    write("WordImages/WordImages.Cfg", "\r\nbeach.jpg= beach,\r\nold.jpg= kept,\r\n=&@\r\n");
    const auto file = dataRoot / "WordImages/WordImages.Cfg";
    std::filesystem::permissions(file, std::filesystem::perms::none);
    {
        zvtest::WithoutPermissionOverride noOverride;
        WordPictureEditor& editor = wordPictureEditor();
        editor.wordsBox->setText("new,");
        editor.onSaveClicked();
        EXPECT_TRUE(shownText("could not be read"));
    }
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(read("WordImages/WordImages.Cfg"), "\r\nbeach.jpg= beach,\r\nold.jpg= kept,\r\n=&@\r\n");
}

TEST_F(WordPicturesTest, SwitchesLastTheRunAndStockPhotosNeedTheirAddress) {
    std::filesystem::create_directories(dataRoot / "WordImages");
    WordPictureEditor& editor = wordPictureEditor();
    editor.wordPicturesCheck->setChecked(true);
    editor.stockPhotosCheck->setChecked(true);
    EXPECT_TRUE(wordPictureState().wordPicturesOn);
    EXPECT_FALSE(wordPictureState().stockPhotosOn);
    EXPECT_FALSE(editor.stockPhotosCheck->isChecked());
    EXPECT_TRUE(shownText("not set up"));
    // The settings file as it is named on this system, not in the files' own backslashed form.
    EXPECT_TRUE(shownText("\"StockPhotoSearchAddress=\" in " + (dataRoot / "Data" / "Settings.dat").string() + " while"));

    zv::programState().stockPhotoSearchAddress = "http://127.0.0.1:1";
    editor.stockPhotosCheck->setChecked(true);
    editor.unload();
    QApplication::processEvents();
    WordPictureEditor& again = wordPictureEditor();
    EXPECT_TRUE(again.wordPicturesCheck->isChecked());
    EXPECT_TRUE(again.stockPhotosCheck->isChecked());
    EXPECT_TRUE(wordPictureState().stockPhotosOn);
}

TEST_F(WordPicturesTest, AReplyBringsUpItsPicture) {
    picture("WordImages/beach.jpg", 192, 96);
    auto& state = wordPictureState();
    state.wordPicturesOn = true;
    state.mapText = "\r\nbeach.jpg= beach, sea,\r\n=&@";
    EXPECT_TRUE(zv::web::showPictureForReply("I like the Beach."));
    PictureWindow& window = pictureWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "ImageShow");
    EXPECT_FALSE(window.bannerCaption->isVisible());
    // 5500 layout units high in its own proportions, the window 425 layout units taller.
    EXPECT_EQ(window.picture->height(), 367);
    EXPECT_EQ(window.picture->width(), 733);
    EXPECT_EQ(window.height(), 395);
    EXPECT_EQ(window.width(), 733);
    EXPECT_TRUE(zvtest::presenter().shown.empty());
}

TEST_F(WordPicturesTest, SeveralCandidatesClearTheCaption) {
    picture("WordImages/tom.jpg", 20, 20);
    picture("WordImages/box.jpg", 20, 20);
    auto& state = wordPictureState();
    state.wordPicturesOn = true;
    state.mapText = "\r\ntom.jpg= cat,\r\nbox.jpg= category,\r\n=&@";
    EXPECT_TRUE(zv::web::showPictureForReply("cat"));
    EXPECT_EQ(pictureWindow().windowTitle(), "");
}

TEST_F(WordPicturesTest, NothingShowsWithoutAMatchingPictureOrWithTheSwitchesOff) {
    picture("WordImages/beach.jpg", 20, 20);
    auto& state = wordPictureState();
    state.mapText = "\r\nbeach.jpg= beach,\r\ngone.jpg= sea,\r\nup.jpg= ../x,\r\n=&@";
    EXPECT_FALSE(zv::web::showPictureForReply("beach"));  // both switches off
    EXPECT_FALSE(pictureWindow().isVisible());
    EXPECT_FALSE(pictureWindow().bannerCaption->isVisible());
    state.wordPicturesOn = true;
    // A picture whose file is gone is passed over quietly.
    EXPECT_FALSE(zv::web::showPictureForReply("sea"));
    EXPECT_FALSE(zv::web::showPictureForReply(""));
    EXPECT_FALSE(pictureWindow().isVisible());
    EXPECT_TRUE(zvtest::presenter().shown.empty());
    // A window on show keeps its picture when the next reply matches nothing.
    ASSERT_TRUE(zv::web::showPictureForReply("beach"));
    const qint64 shown = pictureWindow().picture->pixmap().cacheKey();
    EXPECT_FALSE(zv::web::showPictureForReply("nothing here"));
    EXPECT_TRUE(pictureWindow().isVisible());
    EXPECT_EQ(pictureWindow().picture->pixmap().cacheKey(), shown);
}

TEST_F(WordPicturesTest, StockPhotosWithoutTheirAddressSaySo) {
    wordPictureState().stockPhotosOn = true;
    EXPECT_FALSE(zv::web::showPictureForReply("red car"));
    EXPECT_TRUE(shownText("not set up"));
    EXPECT_TRUE(pictureWindow().bannerCaption->isVisibleTo(&pictureWindow()));
    EXPECT_EQ(pictureWindow().windowTitle(), "FotoliaShow");
}

TEST_F(WordPicturesTest, StockPhotosComeFromTheSearchServiceWithTheirBanner) {
    zv::test::ClearProxyVariables noProxy;
    zv::test::LocalHttpServer server;
    const QByteArray path = "/api-fotolia/getSearchResults.php?language_id=2&thumbnail_size=400&limit=64&words=";
    write("Data/TrivialWords.dat", "the\r\n");
    write("Data/TrivialWords2.dat", "is\r\n");
    server.route(path + "red+car+fast+",
                 {200, "<a href=getMediaData.php?id=9><img src=\"/t/400_F_9876_car.jpg\"></a>", {}, 0});
    QImage image(96, 192, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    server.route("/t/400_F_9876_car.jpg", {200, jpeg, {}, 0});
    auto& settings = zv::programState();
    settings.stockPhotoSearchAddress = server.url("").toString().toStdString();
    settings.stockPhotoSiteAddress = "https://photos.example/";
    settings.stockPhotoPartnerAddress = "https://photos.example/partner/7";
    zv::web::stockSearchTiming() = {std::chrono::milliseconds(2000), std::chrono::milliseconds(2000)};
    std::vector<std::string> opened;
    zv::web::setBannerPageOpenerForTests([&](const std::string& page) { opened.push_back(page); });
    zv::web::setBrowserPauseForTests(1);
    auto& state = wordPictureState();
    state.stockPhotosOn = true;

    // The reply goes on at once; the picture comes when the search ends.
    EXPECT_FALSE(zv::web::showPictureForReply("The red car is fast."));
    ASSERT_TRUE(QTest::qWaitFor([] { return !zv::web::stockPhotoSearchRunning(); }, 60000));
    PictureWindow& window = pictureWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "FotoliaShow");
    EXPECT_TRUE(window.bannerCaption->isVisible());
    EXPECT_EQ(state.stockPictureFile, "400_F_9876_car.jpg");
    EXPECT_EQ(state.stockMediaId, "9876");
    EXPECT_TRUE(std::filesystem::exists(dataRoot / "Data/Fotolia/400_F_9876_car.jpg"));
    // Twice as high as wide: 2750 layout units wide, in a window never narrower than 5655 layout units.
    EXPECT_EQ(window.picture->size(), QSize(183, 367));
    EXPECT_EQ(window.width(), 377);
    EXPECT_TRUE(zvtest::presenter().shown.empty());

    // The first click opens the partner page once (remembered in the settings), then the cart.
    window.onBannerClicked();
    window.onBannerClicked();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://photos.example/partner/7",
                                                "https://photos.example/AddToShoppingcart/9876/",
                                                "https://photos.example/AddToShoppingcart/9876/"}));
    EXPECT_TRUE(settings.stockPhotosFirst);
    zv::web::setBannerPageOpenerForTests({});
    zv::web::stockSearchTiming() = {};
}

TEST_F(WordPicturesTest, AStockPhotoThatCannotBeShownIsToldOnceARunWithoutAnEmptyWindow) {
    zv::test::ClearProxyVariables noProxy;
    zv::test::LocalHttpServer server;  // answers 404 to every search
    zv::programState().stockPhotoSearchAddress = server.url("").toString().toStdString();
    zv::web::stockSearchTiming() = {std::chrono::milliseconds(2000), std::chrono::milliseconds(2000)};
    wordPictureState().stockPhotosOn = true;
    EXPECT_FALSE(zv::web::showPictureForReply("red car"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !zv::web::stockPhotoSearchRunning(); }, 60000));
    EXPECT_TRUE(shownText("Error Displaying Fotolia Image. Are you connected to the internet? Please turn off Fotolia!"));
    // Told without holding the windows up, and no empty picture window stays.
    ASSERT_EQ(zvtest::presenter().shown.size(), 1u);
    EXPECT_FALSE(zvtest::presenter().shown.front().waits);
    EXPECT_FALSE(pictureWindow().isVisible());
    // Offline, every reply fails the same way: the run has been told already.
    for (const char* reply : {"blue sky", "green tree"}) {
        EXPECT_FALSE(zv::web::showPictureForReply(reply));
        ASSERT_TRUE(QTest::qWaitFor([] { return !zv::web::stockPhotoSearchRunning(); }, 60000));
    }
    EXPECT_EQ(zvtest::presenter().shown.size(), 1u);
    EXPECT_FALSE(pictureWindow().isVisible());
    zv::web::stockSearchTiming() = {};
}

// A slow image service holds neither the reply nor the user: the reply step returns at once, the
// whole search ends within its own limit however many words are left to drop, and a reply that
// comes meanwhile gives the running search up for its own words.
TEST_F(WordPicturesTest, ASlowStockPhotoServiceHoldsNothingBack) {
    zv::test::ClearProxyVariables noProxy;
    zv::test::LocalHttpServer server;
    const QByteArray path = "/api-fotolia/getSearchResults.php?language_id=2&thumbnail_size=400&limit=64&words=";
    for (const QByteArray words : {"red+car+fast+", "red+car+fast", "red+car", "red", "blue+"})
        server.route(path + words, {200, "<p>nothing</p>", {}, 5000});
    zv::programState().stockPhotoSearchAddress = server.url("").toString().toStdString();
    zv::web::stockSearchTiming() = {std::chrono::milliseconds(1000), std::chrono::milliseconds(1000),
                                    std::chrono::milliseconds(1500)};
    wordPictureState().stockPhotosOn = true;

    // The reply does not wait for the search: it is still running when the call returns.
    EXPECT_FALSE(zv::web::showPictureForReply("red car fast"));
    EXPECT_TRUE(zv::web::stockPhotoSearchRunning());
    ASSERT_TRUE(QTest::qWaitFor([] { return !zv::web::stockPhotoSearchRunning(); }, 60000));
    EXPECT_TRUE(shownText("Error Displaying Fotolia Image."));
    const qsizetype firstRound = server.requests().size();
    // A second's attempt, then the half second left (a last sliver may start a third).
    EXPECT_GE(firstRound, 2);
    EXPECT_LE(firstRound, 3);

    // A second reply while the first search waits: only the later one is answered.
    zvtest::presenter().shown.clear();
    wordPictureState().stockFailureTold = false;  // so that the later search's failure is told again
    EXPECT_FALSE(zv::web::showPictureForReply("red car fast"));
    EXPECT_FALSE(zv::web::showPictureForReply("blue"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !zv::web::stockPhotoSearchRunning(); }, 60000));
    // The given-up search asked once at most, before the later reply's words were asked.
    const QList<QByteArray> secondRound = server.requests().mid(firstRound);
    const auto askedRed = std::count_if(secondRound.begin(), secondRound.end(),
                                        [](const QByteArray& line) { return line.contains("words=red"); });
    EXPECT_LE(askedRed, 1);
    ASSERT_GT(secondRound.size(), askedRed);
    EXPECT_EQ(secondRound[askedRed].toStdString(), ("GET " + path + "blue+ HTTP/1.0").toStdString());
    EXPECT_EQ(zvtest::presenter().shown.size(), 1u);  // the given-up search shows nothing
    zv::web::stockSearchTiming() = {};
}

TEST_F(WordPicturesTest, PaintingsNeedBothKindsOfPicture) {
    PaintingWindow& window = paintingWindow();
    EXPECT_FALSE(window.makePainting());  // no folder at all
    EXPECT_TRUE(shownText("No painting can be made"));
    QImage sky(30, 20, QImage::Format_RGB32);
    sky.fill(Qt::cyan);
    std::filesystem::create_directories(dataRoot / "Data/Fotolia/AiPaintingData");
    ASSERT_TRUE(sky.save(QString::fromStdString((dataRoot / "Data/Fotolia/AiPaintingData/ZSky.bmp").string()), "BMP"));
    zvtest::presenter().shown.clear();
    EXPECT_FALSE(window.makePainting());  // a background but no overlay
    EXPECT_TRUE(shownText("No painting can be made"));
    QImage rose(10, 10, QImage::Format_RGB32);
    rose.fill(Qt::red);
    ASSERT_TRUE(rose.save(QString::fromStdString((dataRoot / "Data/Fotolia/AiPaintingData/rose.bmp").string()), "BMP"));
    write("Data/Fotolia/AiPaintingData/ZSky2.jpg", "only .bmp files take part");
    zvtest::presenter().shown.clear();
    ASSERT_TRUE(window.makePainting());
    EXPECT_TRUE(zvtest::presenter().shown.empty());
    const QImage painting = window.paintingBox->pixmap().toImage();
    ASSERT_EQ(painting.size(), QSize(30, 20));
    EXPECT_EQ(painting.pixel(5, 5), QColor(Qt::red).rgb());
    EXPECT_EQ(painting.pixel(20, 15), QColor(Qt::cyan).rgb());
}

// The editor's Paintings button opens the window only on a painting; when none can be made the user
// is told why and no empty window opens.
TEST_F(WordPicturesTest, PaintingsOpensOnlyOnAPainting) {
    WordPictureEditor& editor = wordPictureEditor();
    editor.paintingsButton->onClicked();
    EXPECT_TRUE(shownText("No painting can be made"));
    EXPECT_FALSE(paintingWindow().isVisible());

    std::filesystem::create_directories(dataRoot / "Data/Fotolia/AiPaintingData");
    for (const auto& [name, colour] : {std::pair{"ZSky.bmp", Qt::cyan}, std::pair{"rose.bmp", Qt::red}}) {
        QImage picture(20, 20, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(QString::fromStdString((dataRoot / "Data/Fotolia/AiPaintingData" / name).string()), "BMP"));
    }
    zvtest::presenter().shown.clear();
    editor.paintingsButton->onClicked();
    EXPECT_TRUE(zvtest::presenter().shown.empty());
    EXPECT_TRUE(paintingWindow().isVisible());
    EXPECT_FALSE(paintingWindow().paintingBox->pixmap().isNull());
}

}  // namespace
