#include "platform/imaging.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <atomic>
#include <cstring>

#include "zv/files.h"

namespace zv {
namespace {

std::atomic<int64_t> decodes{0};

// The format a file name's extension names, as Qt's writers know it; empty when none.
QByteArray formatOf(const std::string& path) {
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    if (suffix == "bmp") return "BMP";
    if (suffix == "jpg" || suffix == "jpeg") return "JPEG";
    if (suffix == "png") return "PNG";
    return {};
}

// The picture in bytes, in that format (found from the bytes when empty).
QImage decoded(const QByteArray& bytes, const QByteArray& format) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(true);
    ++decodes;
    return reader.read();
}

// A picture's bytes as a decoder reads them, noting every read that asked for more than was left.
class WatchedBytes : public QIODevice {
public:
    explicit WatchedBytes(const QByteArray& bytes) : bytes_(bytes) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    qint64 size() const override { return bytes_.size(); }
    // A read that got less than it asked for.
    bool readShort() const { return readShort_; }
    // A read asked for bytes once every byte had been read.
    bool readAtEnd() const { return readAtEnd_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 at = pos();
        const qint64 count = std::clamp<qint64>(bytes_.size() - at, 0, maxSize);
        if (count < maxSize) readShort_ = true;
        if (count == 0 && maxSize > 0) readAtEnd_ = true;
        if (count > 0) std::memcpy(data, bytes_.constData() + at, static_cast<std::size_t>(count));
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    bool readShort_ = false;
    bool readAtEnd_ = false;
};

// Whether a decoder that read the picture through `watched` had every byte it needed. Most
// decoders ask for exactly what they need next, so a read that came back short means the file
// ended too soon. The JPEG decoder reads in blocks and asks for the next only when it needs more,
// so the last block coming back short is the file's end, and a read asked at the very end is
// the decoder running out.
bool hadAllItNeeded(const WatchedBytes& watched, const QByteArray& format) {
    if (format == "jpeg") return !watched.readAtEnd();
    return !watched.readShort();
}

}  // namespace

int64_t picturesDecoded() { return decodes.load(); }

QImage pictureFile(const std::string& path) {
    std::string read;
    if (path.empty() || !readWholeFile(path, read)) return {};
    return decoded(QByteArray(read.data(), static_cast<qsizetype>(read.size())), formatOf(path));
}

QImage photoFile(const std::string& path) {
    std::string read;
    if (path.empty() || !readWholeFile(path, read)) return {};
    QByteArray bytes(read.data(), static_cast<qsizetype>(read.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, formatOf(path));
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    ++decodes;
    return reader.read();
}

QImage wholePicture(const std::string& path) {
    std::string read;
    if (!readWholeFile(path, read)) return {};
    const QByteArray bytes(read.data(), static_cast<qsizetype>(read.size()));
    // A file that names its format by its extension alone is read as that format.
    const QByteArray format = QImageReader(QString::fromStdString(path)).format();
    WatchedBytes watched(bytes);
    QImageReader reader(&watched, format);
    reader.setDecideFormatFromContent(true);
    ++decodes;
    QImage picture = reader.read();
    if (picture.isNull()) return picture;
    // Decoded once when the decoder found every byte it asked for (a whole picture, nearly always).
    if (hadAllItNeeded(watched, reader.format())) return picture;
    // A decoder that runs out of bytes leaves the rest of the picture as it happens to be; one
    // that had all it needs never looks past the end. So the picture is whole when what follows
    // the end cannot change it: two different fillings behind it must give the same picture.
    const qsizetype filling = std::max<qsizetype>(bytes.size(), 4096);
    if (decoded(bytes + QByteArray(filling, '\0'), format) != decoded(bytes + QByteArray(filling, '\xFF'), format))
        return {};
    return picture;
}

bool PictureWorker::take(const std::string& path) {
    QImage picture = pictureFile(path);
    if (picture.isNull()) {
        const std::string why = fileReadProblemOrEmpty(path);
        error_ = "The picture \"" + path + "\" could not be read: " + (why.empty() ? std::string("it is not a picture, or it is damaged") : why);
        return false;
    }
    picture_ = std::move(picture);
    error_.clear();
    return true;
}

void PictureWorker::take(const QImage& picture) { picture_ = picture; }

void PictureWorker::prepare() {
    if (picture_.isNull()) return;
    picture_ = picture_.convertToFormat(picture_.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

void PictureWorker::resize(int width, int height) {
    if (picture_.isNull() || width < 1 || height < 1) return;
    picture_ = picture_.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool PictureWorker::save(const std::string& path) {
    savedExactly_ = QImage();
    if (picture_.isNull()) {
        error_ = "There is no picture to save as \"" + path + "\".";
        return false;
    }
    const QByteArray format = formatOf(path);
    if (format.isEmpty()) {
        error_ = "\"" + path + "\" names no picture format that can be written.";
        return false;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A JPEG has no alpha; one at full quality so that the grass placement reads the grey it was given.
    const QImage written = format == "JPEG" ? picture_.convertToFormat(QImage::Format_RGB32) : picture_;
    if (!written.save(&buffer, format.constData(), format == "JPEG" ? 100 : -1)) {
        error_ = "The picture could not be encoded for \"" + path + "\".";
        return false;
    }
    if (!writeFileAtomic(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))) {
        error_ = "The picture could not be written to \"" + path + "\".";
        return false;
    }
    // Qt writes a picture without alpha to a BMP as it is, pixel for pixel.
    if (format == "BMP" && !written.hasAlphaChannel()) savedExactly_ = written;
    error_.clear();
    return true;
}

}  // namespace zv
