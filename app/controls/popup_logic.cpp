/*
 * Cuts a comma-separated menu list into numbered captions, and keeps captions by id in a table
 * where a later store replaces the earlier one.
 */
#include "controls/popup_logic.h"

#include "zv/text.h"

namespace zv {

std::vector<MenuPiece> menuPieces(std::string_view list) {
    std::vector<MenuPiece> pieces;
    int32_t number = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        const std::string_view raw =
            list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // Blank pieces use up a number too: "Cut,,Paste" gives Cut 1 and Paste 3.
        ++number;
        std::string caption = trimBlanks(raw);
        if (!caption.empty()) pieces.push_back({number, std::move(caption)});
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return pieces;
}

void CaptionTable::store(int32_t id, const std::string& caption) {
    if (id < 0) return;
    captions_[id] = caption;
}

std::string CaptionTable::lookup(int32_t id) const {
    if (id < 0) return kUnknownCaption;
    const auto it = captions_.find(id);
    // An id never stored gives an empty caption, not kUnknownCaption.
    return it == captions_.end() ? std::string() : it->second;
}

}  // namespace zv
