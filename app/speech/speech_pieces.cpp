/*
 * Splits a text into consecutive ranges and queues those worth speaking. A range ends at the last
 * sentence end within the limit, failing that at a line break, a comma or a blank, and otherwise
 * at the limit itself. The queue owns the text and cuts each string from it only when asked, so
 * the ranges hold only while that text is unchanged.
 */
#include "speech/speech_pieces.h"

#include <algorithm>

namespace zv::speech {

namespace {

bool isBreak(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }
bool endsSentence(char c) { return c == '.' || c == '!' || c == '?'; }

// Where the next piece from `start` ends (one past its last character).
std::size_t pieceEnd(std::string_view text, std::size_t start, std::size_t maxChars) {
    const std::size_t limit = std::min(text.size(), start + maxChars);
    if (limit == text.size()) return limit;
    // The last sentence end that fits, with its blanks.
    std::size_t sentenceEnd = 0;
    std::size_t lineBreak = 0;
    std::size_t comma = 0;
    std::size_t blank = 0;
    for (std::size_t i = start; i < limit; ++i) {
        const char c = text[i];
        const bool breakFollows = i + 1 >= text.size() || isBreak(text[i + 1]);
        // The blank after the mark opens the next piece: with a limit of 10, "Hi there. Go on"
        // gives 0 to 9, then " Go on".
        if (endsSentence(c) && breakFollows) sentenceEnd = i + 1;
        else if (c == '\n') lineBreak = i + 1;
        else if (c == ',' && breakFollows) comma = i + 1;
        else if (isBreak(c)) blank = i + 1;
    }
    // A mark still at 0 was not found and can't pass this test, so a returned end always moves
    // forward.
    for (std::size_t end : {sentenceEnd, lineBreak, comma, blank})
        if (end > start) return end;
    return limit;
}

}  // namespace

std::vector<TextPiece> splitIntoPieces(std::string_view text, std::size_t maxChars) {
    std::vector<TextPiece> pieces;
    if (maxChars == 0) maxChars = 1;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = pieceEnd(text, start, maxChars);
        pieces.push_back({start, end - start});
        start = end;
    }
    return pieces;
}

bool sayable(std::string_view piece) {
    return std::any_of(piece.begin(), piece.end(), [](char c) {
        // Plain char may be signed, which would make the bytes of accented letters negative and
        // fail the last test.
        const auto u = static_cast<unsigned char>(c);
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0x80;
    });
}

// The split reads the member, since the parameter has been moved from by then.
PieceQueue::PieceQueue(std::string text, std::size_t maxChars) : text_(std::move(text)) {
    for (const TextPiece& piece : splitIntoPieces(text_, maxChars))
        if (sayable(std::string_view(text_).substr(piece.start, piece.length))) pieces_.push_back(piece);
}

std::string PieceQueue::takeNext() {
    if (empty()) return {};
    const TextPiece piece = pieces_[next_++];
    lastStart_ = piece.start;
    return text_.substr(piece.start, piece.length);
}

void PieceQueue::clear() {
    // Swapped out, not cleared: a long text's memory goes back at once.
    std::string().swap(text_);
    std::vector<TextPiece>().swap(pieces_);
    // Back to 0 along with the list, so the queue reads as empty.
    next_ = 0;
    lastStart_ = 0;
}

}  // namespace zv::speech
