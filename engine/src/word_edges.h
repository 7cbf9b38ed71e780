// Where a piece of text stands as words of another: a piece that begins with a letter counts only
// where no letter stands right before it, one that ends with a letter only where none follows it.
// So "ok" is found in "ok, fine" but not in "book", "art" not in "party", and "no." still in "no.".
// Letters are a to z in either case; the text's own ends count as edges.
#pragma once

#include <cstddef>
#include <string_view>

namespace zv {

inline bool isEdgeLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// What the occurrences of `piece` in `text` are: at least one begins a word (the piece's first
// character starts it), at least one is whole (it also ends the word). An empty piece is neither.
struct PieceEdges {
    bool startsWord = false;
    bool wholeWord = false;
};

inline PieceEdges pieceEdges(std::string_view text, std::string_view piece) {
    PieceEdges edges;
    if (piece.empty()) return edges;
    const bool checkBefore = isEdgeLetter(piece.front());
    const bool checkAfter = isEdgeLetter(piece.back());
    for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1)) {
        if (checkBefore && at > 0 && isEdgeLetter(text[at - 1])) continue;
        edges.startsWord = true;
        const std::size_t after = at + piece.size();
        if (!checkAfter || after == text.size() || !isEdgeLetter(text[after])) {
            edges.wholeWord = true;
            break;
        }
    }
    return edges;
}

inline bool containsAsWords(std::string_view text, std::string_view piece) {
    return pieceEdges(text, piece).wholeWord;
}

}  // namespace zv
