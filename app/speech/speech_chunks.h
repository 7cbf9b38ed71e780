// A long text is spoken chunk by chunk: each chunk is synthesised only when the one before it has
// been heard, so the first sound comes as soon as the first chunk is made and no more than one
// chunk's samples are held at a time, however long the text. A text that fits in one chunk is
// spoken whole, as it always was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zv::speech {

// The most characters a chunk holds: about twenty seconds of speech.
inline constexpr std::size_t kMaxChunkChars = 300;

struct TextChunk {
    std::size_t start = 0;  // in the text
    std::size_t length = 0;
    bool operator==(const TextChunk&) const = default;
};

// The chunks of `text`, in order and covering it whole: whole sentences (ending in ".", "!" or "?"
// before a blank or line break) gathered while they fit in `maxChars`; a longer sentence is cut
// after the last line break, comma or blank that fits, and a run without any only at `maxChars`.
std::vector<TextChunk> splitIntoChunks(std::string_view text, std::size_t maxChars = kMaxChunkChars);

// Whether a chunk has anything to say (a letter or a digit); chunks of only blanks and
// punctuation are passed over.
bool sayable(std::string_view chunk);

// The chunks of one speech still to be synthesised.
class ChunkQueue {
public:
    ChunkQueue() = default;
    ChunkQueue(std::string text, std::size_t maxChars = kMaxChunkChars);

    // No chunk with something to say is left.
    bool empty() const { return next_ >= chunks_.size(); }
    // The next chunk with something to say; empty when none is left.
    std::string takeNext();
    // The characters of the text before the chunk last taken (what has been handed out before it).
    std::size_t startOfLastTaken() const { return lastStart_; }
    std::size_t textLength() const { return text_.size(); }
    // Drops the text and every chunk.
    void clear();

private:
    std::string text_;
    std::vector<TextChunk> chunks_;
    std::size_t next_ = 0;
    std::size_t lastStart_ = 0;
};

}  // namespace zv::speech
