// A long text is spoken piece by piece: each piece is synthesised only when the one before it has
// been heard, so the first sound comes as soon as the first piece is made and no more than one
// piece's samples are held at a time, however long the text. A text that fits in one piece is
// spoken whole, as it always was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zv::speech {

// The most characters a piece holds: about twenty seconds of speech.
inline constexpr std::size_t kMaxPieceChars = 300;

struct TextPiece {
    std::size_t start = 0;  // in the text
    std::size_t length = 0;
    bool operator==(const TextPiece&) const = default;
};

// The pieces of `text`, in order and covering it whole: whole sentences (ending in ".", "!" or "?"
// before a blank or line break) gathered while they fit in `maxChars`; a longer sentence is cut
// after the last line break, comma or blank that fits, and a run without any only at `maxChars`.
std::vector<TextPiece> splitIntoPieces(std::string_view text, std::size_t maxChars = kMaxPieceChars);

// Whether a piece has anything to say (a letter or a digit); pieces of only blanks and
// punctuation are passed over.
bool sayable(std::string_view piece);

// The pieces of one speech still to be synthesised.
class PieceQueue {
public:
    PieceQueue() = default;
    PieceQueue(std::string text, std::size_t maxChars = kMaxPieceChars);

    // No piece with something to say is left.
    bool empty() const { return next_ >= pieces_.size(); }
    // The next piece with something to say; empty when none is left.
    std::string takeNext();
    // The characters of the text before the piece last taken (what has been handed out before it).
    std::size_t startOfLastTaken() const { return lastStart_; }
    std::size_t textLength() const { return text_.size(); }
    // Drops the text and every piece.
    void clear();

private:
    std::string text_;
    std::vector<TextPiece> pieces_;
    std::size_t next_ = 0;
    std::size_t lastStart_ = 0;
};

}  // namespace zv::speech
