#include "frame_sets.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace zv::sceneart {

namespace {

// Unchanged pixels kept around each change, so that a frame resized before it is composed blends
// its see-through edge into pixels that match frame 01, not into the edge of the change itself.
constexpr int kKeptMargin = 2;
constexpr QRgb kNextToMask = 0xFFC1C0C0;

// A painted pixel that happens to be the mask colour would turn see-through: move it by one step.
QImage withoutMaskColour(QImage image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == kMaskColour) image.setPixel(x, y, kNextToMask);
    return image;
}

// Where frame differs from base, grown by kKeptMargin pixels in every direction.
std::vector<bool> changedArea(const QImage& base, const QImage& frame) {
    const int w = base.width();
    const int h = base.height();
    std::vector<bool> changed(size_t(w) * h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (base.pixel(x, y) == frame.pixel(x, y)) continue;
            for (int dy = -kKeptMargin; dy <= kKeptMargin; ++dy)
                for (int dx = -kKeptMargin; dx <= kKeptMargin; ++dx) {
                    int cx = x + dx;
                    int cy = y + dy;
                    if (cx >= 0 && cy >= 0 && cx < w && cy < h) changed[size_t(cy) * w + cx] = true;
                }
        }
    return changed;
}

QImage maskedFrame(const QImage& base, const QImage& frame) {
    std::vector<bool> keep = changedArea(base, frame);
    QImage overlay = withoutMaskColour(frame);
    for (int y = 0; y < overlay.height(); ++y)
        for (int x = 0; x < overlay.width(); ++x)
            if (!keep[size_t(y) * overlay.width() + x]) overlay.setPixel(x, y, kMaskColour);
    return overlay;
}

// A frame set shows only what lies in its box: a pose that changes anything outside it would be
// cut off on screen, so the box is wrong, not the pose.
void requireChangesInside(const QImage& base, const QImage& frame, const QRect& box, const QString& name) {
    const QImage a = base.convertToFormat(QImage::Format_RGB32);
    const QImage b = frame.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (rowA[x] != rowB[x] && !box.adjusted(kKeptMargin, kKeptMargin, -kKeptMargin, -kKeptMargin).contains(x, y))
                throw std::logic_error(name.toStdString() + " changes the picture outside its box");
    }
}

QString framePath(const QString& folder, const QString& baseName, int n, const QString& extension) {
    return QDir(folder).filePath(baseName + frameNumber(n) + extension);
}

}  // namespace

QString frameNumber(int n) { return n < 10 ? QStringLiteral("0%1").arg(n) : QString::number(n); }

void saveOrThrow(const QImage& image, const QString& path, const char* format, int quality) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, format, quality)) throw std::runtime_error("cannot write " + path.toStdString());
}

QString writeMaskedFrameSet(const QString& folder, const QString& baseName, const QRect& box,
                        const std::vector<QImage>& wholePictures) {
    if (wholePictures.empty()) throw std::logic_error("a frame set needs frame 01");
    const QImage base = wholePictures.front().copy(box).convertToFormat(QImage::Format_RGB32);
    for (size_t i = 0; i < wholePictures.size(); ++i) {
        requireChangesInside(wholePictures.front(), wholePictures[i], box, baseName + frameNumber(int(i) + 1));
        QImage cut = wholePictures[i].copy(box).convertToFormat(QImage::Format_RGB32);
        QImage frame = i == 0 ? withoutMaskColour(cut) : maskedFrame(base, cut);
        saveOrThrow(frame.convertToFormat(QImage::Format_RGB888), framePath(folder, baseName, int(i) + 1, ".bmp"),
                    "BMP");
    }
    return baseName + frameNumber(1) + ".bmp";
}

QString writeJpegFrames(const QString& folder, const QString& baseName, const std::vector<QImage>& pictures) {
    for (size_t i = 0; i < pictures.size(); ++i)
        saveOrThrow(pictures[i], framePath(folder, baseName, int(i) + 1, ".jpg"), "JPEG", kJpegQuality);
    return baseName + frameNumber(1) + ".jpg";
}

}  // namespace zv::sceneart
