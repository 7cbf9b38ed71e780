// The picture worker the world builder copies its level pictures with: a failed read keeps the
// picture held, the format follows the extension, a refused save leaves the old file.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include "3d/model_fixtures.h"
#include "platform/imaging.h"
#include "zv/files.h"

namespace {

// One even colour over the whole picture, so a single pixel is enough to check it after resizing.
// A QImage made from a size starts with undefined pixels, hence the fill.
QImage filled(int width, int height, QRgb color) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(color);
    return picture;
}

}  // namespace

TEST(PictureWorker, ReadsResizesAndSavesByExtension) {
    zvtest::TempFolder folder;
    ASSERT_TRUE(filled(30, 20, qRgb(200, 100, 50)).save(QString::fromStdString(folder.file("in.bmp"))));
    zv::PictureWorker worker;
    ASSERT_TRUE(worker.take(folder.file("in.bmp")));
    EXPECT_EQ(worker.width(), 30);
    EXPECT_EQ(worker.height(), 20);
    worker.prepare();
    // 30x20 becomes exactly 64x64: the sides are set as given and the proportions aren't kept.
    worker.resize(64, 64);
    struct Case {
        const char* file;
        const char* format;
    } cases[] = {{"out.bmp", "bmp"}, {"out.jpg", "jpeg"}, {"OUT.JPEG", "jpeg"}, {"out.png", "png"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(worker.save(folder.file(c.file))) << worker.error();
        // Qt's reader checks the file's content, so BMP data saved under the name out.jpg would be
        // reported as bmp and fail the test.
        QImageReader reader(QString::fromStdString(folder.file(c.file)));
        EXPECT_EQ(reader.format().toStdString(), c.format) << c.file;
        const QImage back = reader.read();
        EXPECT_EQ(back.size(), QSize(64, 64)) << c.file;
        // The colour survives, within a JPEG's loss.
        EXPECT_NEAR(qRed(back.pixel(32, 32)), 200, 4) << c.file;
        EXPECT_NEAR(qBlue(back.pixel(32, 32)), 50, 4) << c.file;
    }
}

TEST(PictureWorker, FailuresSayWhyAndChangeNothing) {
    zvtest::TempFolder folder;
    ASSERT_TRUE(filled(8, 8, qRgb(10, 20, 30)).save(QString::fromStdString(folder.file("in.bmp"))));
    ASSERT_TRUE(zv::writeFileAtomic(folder.file("old.bmp"), "old"));
    ASSERT_TRUE(zv::writeFileAtomic(folder.file("broken.jpg"), "this is no picture"));

    // A worker that never took a picture has nothing to save: it must refuse, give an error text
    // and leave old.bmp alone.
    zv::PictureWorker empty;
    EXPECT_FALSE(empty.save(folder.file("old.bmp")));
    EXPECT_FALSE(empty.error().empty());

    zv::PictureWorker worker;
    // A good picture is taken first, so the failed reads below have something to keep.
    ASSERT_TRUE(worker.take(folder.file("in.bmp")));
    for (const char* unreadable : {"missing.bmp", "broken.jpg"}) {
        EXPECT_FALSE(worker.take(folder.file(unreadable))) << unreadable;
        // The error has to name the file that couldn't be read.
        EXPECT_NE(worker.error().find(unreadable), std::string::npos) << worker.error();
        EXPECT_EQ(worker.width(), 8) << "the picture held before stays";
    }
    EXPECT_FALSE(worker.save(folder.file("old.dds")));  // no writer for that format
    // Without an extension there is no format to choose, so this is refused too.
    EXPECT_FALSE(worker.save(folder.file("old")));
    std::string old;
    // Proves that the empty worker's refused save didn't even truncate the existing file.
    ASSERT_TRUE(zv::readWholeFile(folder.file("old.bmp"), old));
    EXPECT_EQ(old, "old");
    // After all the failures the same worker still saves its 8x8 picture, this time replacing the
    // old file.
    ASSERT_TRUE(worker.save(folder.file("old.bmp")));
    EXPECT_EQ(QImage(QString::fromStdString(folder.file("old.bmp"))).size(), QSize(8, 8));
}
