/*
 * Makes garment pictures in memory and writes them as BMP files. The two makers return a QImage
 * that saveBitmapAtomic can store; a null one, from an unreadable file, is refused there with
 * false.
 */
#include "3d/avatars/avatar_pictures.h"

#include <QBuffer>

#include "3d/engine/pictures.h"
#include "3d/shared/text_wrap.h"
#include "skins/skin_hue.h"
#include "zv/files.h"

namespace zv::avatars {

QImage oneColourPicture(int width, int height, int32_t colourNumber) {
    three_d::ColorBytes c = three_d::colorCodeToBytes(colourNumber);
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(QColor(c.red, c.green, c.blue));
    return picture;
}

QImage hueTurnedPictureFile(const std::string& path, int hue) {
    std::optional<QImage> picture = three_d::readPicture(path);
    if (!picture) return {};
    // The skins' turn keeps the brightness of every pixel, so a skirt keeps its folds.
    return huedPicture(*picture, hue).convertToFormat(QImage::Format_RGB888);
}

bool saveBitmapAtomic(const QImage& picture, const std::string& path) {
    if (picture.isNull() || path.empty()) return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoding goes to memory first, so a failure here leaves the file on disk untouched.
    if (!picture.save(&buffer, "BMP")) return false;
    // The size is passed along because BMP data contains zero bytes, which would cut a plain C
    // string short.
    return writeFileAtomic(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace zv::avatars
