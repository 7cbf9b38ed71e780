// An index of the words of many texts (the memory's statements, or the lowered sentences of a
// memory text): each distinct run of characters between blanks, with the texts it stands in, and
// three-character pieces with the words holding them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {

// An allocator whose resize() leaves new elements as they are, for buffers that are written whole
// right after: their pages are then first touched by the threads that write them, not cleared
// beforehand on one.
template <typename T>
struct UnclearedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UnclearedAllocator<U>;
    };
    UnclearedAllocator() = default;
    template <typename U>
    UnclearedAllocator(const UnclearedAllocator<U>&) noexcept {}
    template <typename U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

// The words of a list of texts (runs of characters between blanks), each distinct word once with
// the texts it stands in. A text without a blank occurs in a statement exactly when it
// occurs inside one of the statement's words, so a turn finds the statements that contain any of
// its search words from the few words of the list that contain them, and scores only those.
class WordIndex {
public:
    // Text i is loweredTexts[loweredStart[i], loweredStart[i + 1]). The index keeps its own copy
    // of each distinct word, so the texts may go once it is built.
    void build(std::string_view loweredTexts, const std::vector<std::size_t>& loweredStart);
    // Text i is loweredTexts[start[i], start[i] + length[i] + extra).
    void build(std::string_view loweredTexts, const std::vector<std::size_t>& start,
               const std::vector<std::size_t>& length, std::size_t extra);
    // The same for statements as written: statement i is written[start[i], start[i] + length[i]),
    // read with A to Z lowered and line breaks parting words as blanks do (the index's words are
    // lowered; no lowered copy of the text is made). Each posting also tells where the word stands in the statement (kInside: between two
    // characters; kAtStart: at its first character only; kAtEnd: at its last only; kAlone: the
    // word is the statement), kAtStartCapitalised / kAloneCapitalised where the word at the start
    // is written with a capital first letter and no other, and kCapital where it is written with
    // any other capital letter somewhere in it. A test of the statement as written reads as the
    // same test of the word as written in those places, unless kCapital is marked.
    // The statements are read on up to `threads` threads; the index is the same for any count.
    void buildForStatements(std::string_view written, const std::vector<std::size_t>& start,
                            const std::vector<std::size_t>& length, std::size_t threads = 1);

    static constexpr uint32_t kInside = 1u << 25;
    static constexpr uint32_t kAtStart = 1u << 26;
    static constexpr uint32_t kAtEnd = 1u << 27;
    static constexpr uint32_t kAlone = 1u << 28;
    static constexpr uint32_t kAtStartCapitalised = 1u << 29;
    static constexpr uint32_t kAloneCapitalised = 1u << 30;
    static constexpr uint32_t kCapital = 1u << 31;
    static constexpr uint32_t kStatementBits = kInside - 1;
    static constexpr int kMarkShift = 25;
    static_assert(kInside == 1u << kMarkShift);
    // More statements than this cannot be indexed with marks: buildForStatements() then leaves the
    // index empty, and every look-up reports that the needle cannot be looked up. build() numbers
    // any count of texts.
    static constexpr std::size_t kMaxTexts = kStatementBits;

    // Calls found(id, word) for every distinct word that contains the needle. False when the
    // needle cannot be looked up by words (empty, or holding a blank); nothing is found then.
    template <typename Found>
    bool eachWordContaining(std::string_view needle, Found found) const;
    // The statements a word stands in, ascending, each with its place marks.
    const uint32_t* postingsBegin(uint32_t id) const { return postings_.data() + postingStart_[id]; }
    const uint32_t* postingsEnd(uint32_t id) const { return postings_.data() + postingStart_[id + 1]; }

    // Calls visit(statement) for every statement whose lowered text contains the needle (a
    // statement may come more than once). False when the needle cannot be looked up by words
    // (empty, or holding a blank); nothing is visited then.
    template <typename Visit>
    bool visitContaining(std::string_view needle, Visit visit) const;

    bool operator==(const WordIndex&) const = default;

private:
    // place(begin, end, rangeBegin, rangeEnd): the marks of a word at [begin, end) of a text.
    // Reading tells which bytes part words and how each byte of a word is kept.
    template <typename Reading, typename Range, typename Place>
    void buildFrom(std::string_view texts, std::size_t count, Range range, Place place, std::size_t threads);
    static constexpr uint32_t kGramBuckets = 1u << 16;
    static uint32_t gramBucket(const char* gram) {
        const uint32_t key = static_cast<uint32_t>(static_cast<unsigned char>(gram[0])) << 16 |
                             static_cast<uint32_t>(static_cast<unsigned char>(gram[1])) << 8 |
                             static_cast<unsigned char>(gram[2]);
        return (key * 2654435761u) >> 16;
    }
    std::string_view word(uint32_t id) const { return std::string_view(words_).substr(wordStart_[id], wordLength_[id]); }
    template <typename Visit>
    void visitWord(uint32_t id, Visit& visit) const {
        for (uint32_t p = postingStart_[id]; p < postingStart_[id + 1]; ++p) visit(postings_[p] & statementMask_);
    }

    bool built_ = false;
    bool tooMany_ = false;  // more texts than the postings can number
    uint32_t statementMask_ = UINT32_MAX;  // the bits of a posting that number its text
    struct NoMarks {
        uint32_t operator()(std::size_t, std::size_t, std::size_t, std::size_t) const { return 0; }
    };
    std::string words_;                 // each distinct word once
    std::vector<uint32_t> wordStart_;   // into words_
    std::vector<uint32_t> wordLength_;
    std::vector<uint32_t> postingStart_;
    // Statement numbers, ascending within a word, with place marks; every one is written by the build.
    std::vector<uint32_t, UnclearedAllocator<uint32_t>> postings_;
    std::vector<uint32_t> gramStart_;   // per bucket of three-character pieces: the words holding one
    std::vector<uint32_t> gramWords_;
};

template <typename Visit>
bool WordIndex::visitContaining(std::string_view needle, Visit visit) const {
    return eachWordContaining(needle, [&](uint32_t id, std::string_view) { visitWord(id, visit); });
}

template <typename Found>
bool WordIndex::eachWordContaining(std::string_view needle, Found found) const {
    if (needle.empty() || needle.find(' ') != std::string_view::npos || tooMany_) return false;
    if (!built_) return true;
    const auto words = static_cast<uint32_t>(wordStart_.size());
    if (needle.size() < 3) {
        for (uint32_t id = 0; id < words; ++id) {
            if (word(id).find(needle) != std::string_view::npos) found(id, word(id));
        }
        return true;
    }
    // The piece of the needle that the fewest words hold narrows the words to look at.
    uint32_t best = gramBucket(needle.data());
    for (std::size_t i = 1; i + 3 <= needle.size(); ++i) {
        const uint32_t bucket = gramBucket(needle.data() + i);
        if (gramStart_[bucket + 1] - gramStart_[bucket] < gramStart_[best + 1] - gramStart_[best]) best = bucket;
    }
    for (uint32_t g = gramStart_[best]; g < gramStart_[best + 1]; ++g) {
        const uint32_t id = gramWords_[g];
        if (word(id).find(needle) != std::string_view::npos) found(id, word(id));
    }
    return true;
}

}  // namespace zv
