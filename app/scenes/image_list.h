// A numbered list of equally sized pictures, the way a scene keeps its frame sets: positions count
// from 1, a picture may carry a key, and a shown picture is composed on demand as one picture drawn
// over the keyed one, its pixels of the mask colour (light grey, 192/192/192) letting the keyed
// picture show through.
#pragma once

#include <QColor>
#include <QImage>
#include <optional>
#include <string>
#include <vector>

namespace zv {

inline constexpr QRgb kMaskColour = qRgb(192, 192, 192);

class ImageList {
public:
    void clear();
    int size() const { return int(pictures_.size()); }
    // Inserts at `position` (1 to size() + 1), moving later pictures back; false (and nothing
    // changes) for any other position.
    bool add(int position, const QImage& picture, const std::string& key = {});
    // The picture at `position`, or nothing outside the list.
    std::optional<QImage> at(int position) const;
    // The picture at `position` drawn over the picture that carries `key`, mask-coloured pixels
    // transparent; nothing when the key or the position is not in the list.
    std::optional<QImage> overlay(const std::string& key, int position) const;

private:
    struct Entry {
        QImage picture;
        std::string key;
    };
    std::vector<Entry> pictures_;
};

// `upper` drawn over `lower` (both taken at `lower`'s size), mask-coloured pixels of `upper` letting
// `lower` show.
QImage overlaid(const QImage& lower, const QImage& upper);

}  // namespace zv
