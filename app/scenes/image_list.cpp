/*
 * Keeps the pictures in a plain vector, position n at index n - 1, and composes a shown picture
 * afresh at each request, leaving the stored ones unchanged. A key moves with its picture when an
 * insertion shifts it.
 */
#include "scenes/image_list.h"

namespace zv {

void ImageList::clear() { pictures_.clear(); }

bool ImageList::add(int position, const QImage& picture, const std::string& key) {
    if (position < 1 || position > size() + 1) return false;
    pictures_.insert(pictures_.begin() + (position - 1), Entry{picture, key});
    return true;
}

std::optional<QImage> ImageList::at(int position) const {
    if (position < 1 || position > size()) return std::nullopt;
    return pictures_[position - 1].picture;
}

std::optional<QImage> ImageList::overlay(const std::string& key, int position) const {
    const std::optional<QImage> upper = at(position);
    if (!upper) return std::nullopt;
    // The first entry with the key wins. An empty key matches nothing, since it marks pictures
    // without one.
    for (const Entry& entry : pictures_)
        if (!entry.key.empty() && entry.key == key) return overlaid(entry.picture, *upper);
    return std::nullopt;
}

QImage overlaid(const QImage& lower, const QImage& upper) {
    QImage result = lower.convertToFormat(QImage::Format_RGB32);
    const QImage top = upper.convertToFormat(QImage::Format_RGB32);
    // Only the shared top-left area is drawn, so a smaller upper picture leaves the rest of the
    // lower one as it was.
    const int width = std::min(result.width(), top.width());
    const int height = std::min(result.height(), top.height());
    for (int y = 0; y < height; ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(top.constScanLine(y));
        QRgb* to = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x)
            if ((from[x] & 0xFFFFFF) != (kMaskColour & 0xFFFFFF)) to[x] = from[x];
    }
    return result;
}

}  // namespace zv
