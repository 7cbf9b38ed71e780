// A fixed set of texts, searched for in a subject text all at once: one pass over the subject
// names every member that occurs in it (as a plain, case-sensitive substring). The statement scan
// builds one per turn from the keyword words and weighted words and runs it over each statement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {

class SubstringSet {
public:
    // The members one search named, each once. Whoever searches keeps one (each thread its own), so
    // neither a set nor a thread keeps state between searches: no thread-local storage that would
    // tie a thread's exit to the library's unloading.
    class Matches {
    public:
        void clear() { members_.clear(); }
        bool empty() const { return members_.empty(); }
        std::size_t size() const { return members_.size(); }
        std::vector<std::size_t>::const_iterator begin() const { return members_.begin(); }
        std::vector<std::size_t>::const_iterator end() const { return members_.end(); }

    private:
        friend class SubstringSet;
        // Marks the members of a new search with a new stamp.
        uint32_t startSearch(std::size_t memberCount);

        std::vector<std::size_t> members_;
        std::vector<uint32_t> stamps_;  // per member: the stamp of the last search that named it
        uint32_t stamp_ = 0;
    };

    SubstringSet() = default;
    // Members are numbered in the order given; equal members share the first one's number.
    explicit SubstringSet(const std::vector<std::string>& members);

    std::size_t size() const { return memberCount_; }

    // Appends to `found` the number of every member that occurs in text, each once, in no
    // particular order. The empty member occurs in every text. Safe to call on one set from
    // several threads at once, each with its own `found`.
    void findAll(std::string_view text, Matches& found) const;
    // Whether any member occurs in text; stops at the first.
    bool containsAny(std::string_view text) const;

    // Members longer than this are looked for one by one, so that the automaton's table, which
    // grows with the members' length times the distinct bytes they hold, stays small whatever a
    // search word holds; a member longer than the subject costs nothing then.
    static constexpr std::size_t kLongestInTable = 64;

private:
    std::size_t memberCount_ = 0;
    std::vector<std::pair<std::string, std::size_t>> longMembers_;  // text and member number
    std::size_t classCount_ = 1;
    uint16_t byteClass_[256] = {};  // 0: a byte no member holds
    std::vector<int32_t> next_;          // state x class -> state
    std::vector<int32_t> memberAt_;      // member ending exactly at a state, or -1
    std::vector<int32_t> outputLink_;    // nearest proper suffix state that ends a member, or -1
    std::vector<int32_t> aliasOf_;       // member -> the member number it shares
    int32_t emptyMember_ = -1;
};

}  // namespace zv
