// Where a piece of text stands as words of another: a piece that begins with a letter counts only
// where no letter stands right before it, one that ends with a letter only where none follows it.
// So "ok" is found in "ok, fine" but not in "book", "art" not in "party", and "no." still in "no.".
// Letters are those of zv::isLetter; the text's own ends count as edges.
#pragma once

#include <cstddef>
#include <string_view>

#include "zv/letters.h"

namespace zv {

inline bool isEdgeLetter(char c) { return isLetter(c); }

// What the occurrences of `piece` in `text` are: at least one begins a word (the piece's first
// character starts it), at least one is whole (it also ends the word). An empty piece is neither.
struct PieceEdges {
    bool startsWord = false;
    bool wholeWord = false;
};

// Whether no letter stands right before `piece` placed at `at` (a piece that begins with a letter
// must begin a word there), and whether none follows it (one that ends with a letter must end it).
inline bool edgeBefore(std::string_view text, std::string_view piece, std::size_t at) {
    return !isEdgeLetter(piece.front()) || at == 0 || !isEdgeLetter(text[at - 1]);
}
inline bool edgeAfter(std::string_view text, std::string_view piece, std::size_t at) {
    const std::size_t after = at + piece.size();
    return !isEdgeLetter(piece.back()) || after == text.size() || !isEdgeLetter(text[after]);
}

inline PieceEdges pieceEdges(std::string_view text, std::string_view piece) {
    PieceEdges edges;
    if (piece.empty()) return edges;
    for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1)) {
        if (!edgeBefore(text, piece, at)) continue;
        edges.startsWord = true;
        if (edgeAfter(text, piece, at)) {
            edges.wholeWord = true;
            break;
        }
    }
    return edges;
}

// Calls `found(at)` for every place where `piece` stands in `text` as words, first to last.
template <typename Found>
void forEachWholeWordPlace(std::string_view text, std::string_view piece, Found found) {
    if (piece.empty()) return;
    for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1)) {
        if (edgeBefore(text, piece, at) && edgeAfter(text, piece, at)) found(at);
    }
}

inline bool containsAsWords(std::string_view text, std::string_view piece) {
    return pieceEdges(text, piece).wholeWord;
}

}  // namespace zv
