// Pictures read whole: one cut short anywhere is no picture, in every format the data folders
// hold, and a whole one is decoded once.
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

#include "platform/imaging.h"
#include "zv/files.h"

namespace {

// A picture with detail in every row, so a decoder that stops early leaves a visible difference.
QImage detailedPicture(QSize size, bool alpha) {
    QImage picture(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgba((x * 7 + y * 3) & 0xFF, (x * y) & 0xFF, (y * 11) & 0xFF, alpha ? (x + y) & 0xFF : 0xFF));
    return picture;
}

QByteArray encoded(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, format)) << format;
    return bytes;
}

struct PictureCase {
    const char* format;
    const char* extension;
    QSize size;
    bool alpha;
    // Cuts this many bytes short of the end lose pixels too (a JPEG's or PNG's last bytes may be
    // its end marker alone, which the picture does without).
    std::vector<qsizetype> cutsFromTheEnd;
};

// Sizes around the JPEG reader's 4 kB blocks and the ones the bundled scenes use. A BMP's last
// bytes are its top row.
const PictureCase kPictures[] = {
    {"JPEG", "jpg", {40, 30}, false, {}},
    {"JPEG", "jpg", {320, 240}, false, {}},
    {"JPEG", "jpg", {1050, 750}, false, {}},
    {"BMP", "bmp", {40, 30}, false, {64, 16, 4, 2, 1}},
    {"BMP", "bmp", {240, 143}, false, {64, 16, 4, 2, 1}},
    {"PNG", "png", {40, 30}, true, {64}},
    {"PNG", "png", {320, 240}, true, {64}},
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.format << " " << c.size.width() << "x" << c.size.height(); }

class WholePicture : public ::testing::TestWithParam<PictureCase> {
protected:
    std::string write(const std::string& name, const QByteArray& bytes) {
        const std::string path = folder.filePath(QString::fromStdString(name)).toStdString();
        EXPECT_TRUE(zv::writeFileAtomic(path, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
        return path;
    }
    QTemporaryDir folder;
};

// The picture as stored, decoded once: what the 2D scenes, skins and 3D views read at every
// start costs one decoding, not three.
TEST_P(WholePicture, AWholePictureIsTheStoredOneDecodedOnce) {
    const PictureCase& c = GetParam();
    const QByteArray bytes = encoded(detailedPicture(c.size, c.alpha), c.format);
    const std::string path = write(std::string("whole.") + c.extension, bytes);
    QImage plain;
    ASSERT_TRUE(plain.loadFromData(bytes, c.format));
    const int64_t before = zv::picturesDecoded();
    const QImage read = zv::wholePicture(path);
    EXPECT_EQ(zv::picturesDecoded() - before, 1);
    EXPECT_EQ(read, plain);
}

// Cut anywhere in its header or its pixels (its first bytes, every sixteenth of it up to seven
// eighths, a BMP's last row), a picture is none, whichever way its decoder reads. (A small JPEG
// cut in its last eighth may decode the same whatever follows: the blocks it lost repeat.)
TEST_P(WholePicture, APictureCutShortAnywhereIsNone) {
    const PictureCase& c = GetParam();
    const QByteArray bytes = encoded(detailedPicture(c.size, c.alpha), c.format);
    std::vector<qsizetype> cuts = {1, 2, 16, 64};
    for (int part = 1; part <= 14; ++part) cuts.push_back(bytes.size() * part / 16);
    for (const qsizetype back : c.cutsFromTheEnd) cuts.push_back(bytes.size() - back);
    for (const qsizetype cut : cuts) {
        if (cut <= 0 || cut >= bytes.size()) continue;
        const std::string path = write("cut-" + std::to_string(cut) + "." + c.extension, bytes.left(cut));
        EXPECT_TRUE(zv::wholePicture(path).isNull()) << c.format << " " << c.size.width() << "x" << c.size.height()
                                                     << " cut to " << cut << " of " << bytes.size() << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, WholePicture, ::testing::ValuesIn(kPictures));

}  // namespace
