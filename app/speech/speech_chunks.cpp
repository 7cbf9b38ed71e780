/*
 * Cuts a text into spans of bounded length at the best break it finds, then hands them out in
 * order as strings. The spans are offsets, not copies, so the queue keeps the whole text beside
 * them until it is cleared. Spans with nothing to say are dropped while the queue is built, so an
 * empty string from it means only that the end is reached.
 */
#include "speech/speech_chunks.h"

#include <algorithm>

namespace zv::speech {

namespace {

bool isBreak(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }
bool endsSentence(char c) { return c == '.' || c == '!' || c == '?'; }

// Where the next chunk from `start` ends (one past its last character).
std::size_t chunkEnd(std::string_view text, std::size_t start, std::size_t maxChars) {
    const std::size_t limit = std::min(text.size(), start + maxChars);
    if (limit == text.size()) return limit;
    // The last sentence end that fits, with its blanks.
    std::size_t sentenceEnd = 0;
    std::size_t lineBreak = 0;
    std::size_t comma = 0;
    std::size_t blank = 0;
    for (std::size_t i = start; i < limit; ++i) {
        const char c = text[i];
        // Looks one character past the limit if need be, so a full stop in the last place still
        // counts, while the one in "3.5" does not.
        const bool breakFollows = i + 1 >= text.size() || isBreak(text[i + 1]);
        if (endsSentence(c) && breakFollows) sentenceEnd = i + 1;
        else if (c == '\n') lineBreak = i + 1;
        else if (c == ',' && breakFollows) comma = i + 1;
        else if (isBreak(c)) blank = i + 1;
    }
    // Kind outranks position: with a limit of 10, "one, two three" ends after the comma at 4, not
    // after the later blank at 9.
    for (std::size_t end : {sentenceEnd, lineBreak, comma, blank})
        if (end > start) return end;
    return limit;
}

}  // namespace

std::vector<TextChunk> splitIntoChunks(std::string_view text, std::size_t maxChars) {
    std::vector<TextChunk> chunks;
    // At 0 a chunk would end where it starts and the loop below would never finish.
    if (maxChars == 0) maxChars = 1;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = chunkEnd(text, start, maxChars);
        chunks.push_back({start, end - start});
        start = end;
    }
    return chunks;
}

bool sayable(std::string_view chunk) {
    return std::any_of(chunk.begin(), chunk.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0x80;
    });
}

ChunkQueue::ChunkQueue(std::string text, std::size_t maxChars) : text_(std::move(text)) {
    for (const TextChunk& chunk : splitIntoChunks(text_, maxChars))
        if (sayable(std::string_view(text_).substr(chunk.start, chunk.length))) chunks_.push_back(chunk);
}

std::string ChunkQueue::takeNext() {
    if (empty()) return {};
    const TextChunk chunk = chunks_[next_++];
    // Counts from the start of the whole text, so skipped chunks are included in it.
    lastStart_ = chunk.start;
    return text_.substr(chunk.start, chunk.length);
}

void ChunkQueue::clear() {
    // Swapped out, not cleared: a long text's memory goes back at once.
    std::string().swap(text_);
    std::vector<TextChunk>().swap(chunks_);
    next_ = 0;
    lastStart_ = 0;
}

}  // namespace zv::speech
