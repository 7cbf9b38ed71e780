/*
 * Finds which of a fixed set of strings occur in a text, reading the text once for all members
 * short enough for the table. The constructor builds a trie of those members and completes it into
 * an automaton in which each state has a next state for every byte class; longer members are
 * searched for one by one. Searches leave the set unchanged: the marks that keep a member from
 * being reported twice live in the caller's Matches, which can serve one search after another.
 */
#include "substring_set.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "zv/text.h"

namespace zv {

uint32_t SubstringSet::Matches::startSearch(std::size_t memberCount) {
    if (stamps_.size() < memberCount) stamps_.resize(memberCount, 0);
    // Raising the stamp makes all earlier marks stale without clearing them. When the counter
    // wraps to 0, old marks could match again, so they are wiped and counting restarts at 1; 0 is
    // left to mean never seen.
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0);
        stamp_ = 1;
    }
    return stamp_;
}

// An automaton over byte classes: bytes that occur in no member share class 0 and always lead
// back to the start, so the table stays small however many distinct bytes the subject holds.
SubstringSet::SubstringSet(const std::vector<std::string>& members) : memberCount_(members.size()) {
    aliasOf_.resize(members.size());
    std::unordered_map<std::string_view, int32_t> firstOf;
    std::vector<bool> inTable(members.size(), false);
    for (std::size_t i = 0; i < members.size(); ++i) {
        auto [it, inserted] = firstOf.emplace(members[i], static_cast<int32_t>(i));
        // Repeated members share the number of their first occurrence: "a", "b", "a" gives 0, 1,
        // 0. Only that first one is searched for, so findAll reports 0 and never 2.
        aliasOf_[i] = it->second;
        if (!inserted) continue;
        if (members[i].empty()) emptyMember_ = static_cast<int32_t>(i);
        if (members[i].size() > kLongestInTable) {
            longMembers_.emplace_back(members[i], i);
        } else {
            inTable[i] = true;
            for (unsigned char c : members[i]) {
                if (byteClass_[c] == 0) byteClass_[c] = static_cast<uint16_t>(classCount_++);
            }
        }
    }
    // The row width of the table, so it is read only after every byte has its class.
    const std::size_t cc = classCount_;

    auto addState = [&]() {
        next_.resize(next_.size() + cc, -1);
        memberAt_.push_back(-1);
        outputLink_.push_back(-1);
        return static_cast<int32_t>(memberAt_.size() - 1);
    };
    addState();
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (!inTable[i] || members[i].empty()) continue;
        int32_t state = 0;
        for (unsigned char c : members[i]) {
            std::size_t slot = static_cast<std::size_t>(state) * cc + byteClass_[c];
            if (next_[slot] < 0) {
                int32_t created = addState();
                // The index is worked out afresh because addState may have moved the table.
                next_[static_cast<std::size_t>(state) * cc + byteClass_[c]] = created;
            }
            state = next_[static_cast<std::size_t>(state) * cc + byteClass_[c]];
        }
        memberAt_[static_cast<std::size_t>(state)] = static_cast<int32_t>(i);
    }

    // Breadth first: each state's fall-back is known before its children are completed.
    std::vector<int32_t> fallback(memberAt_.size(), 0);
    std::deque<int32_t> queue;
    for (std::size_t c = 0; c < cc; ++c) {
        int32_t child = next_[c];
        if (child < 0) {
            next_[c] = 0;
        } else {
            fallback[static_cast<std::size_t>(child)] = 0;
            queue.push_back(child);
        }
    }
    while (!queue.empty()) {
        int32_t state = queue.front();
        queue.pop_front();
        const std::size_t base = static_cast<std::size_t>(state) * cc;
        const std::size_t fbBase = static_cast<std::size_t>(fallback[static_cast<std::size_t>(state)]) * cc;
        for (std::size_t c = 0; c < cc; ++c) {
            int32_t child = next_[base + c];
            if (child < 0) {
                // The fall-back state is shallower, so its row is already complete and can be
                // copied from.
                next_[base + c] = next_[fbBase + c];
                continue;
            }
            int32_t fb = next_[fbBase + c];
            fallback[static_cast<std::size_t>(child)] = fb;
            // Links to the longest proper suffix that is a member. With "she" and "he", the state
            // for "she" links to the state for "he".
            outputLink_[static_cast<std::size_t>(child)] =
                memberAt_[static_cast<std::size_t>(fb)] >= 0 ? fb : outputLink_[static_cast<std::size_t>(fb)];
            queue.push_back(child);
        }
    }
}

void SubstringSet::findAll(std::string_view text, Matches& found) const {
    if (memberCount_ == 0) return;
    // Matches are appended; what the caller left in the list stays. An empty member occurs in
    // every text.
    if (emptyMember_ >= 0) found.members_.push_back(static_cast<std::size_t>(emptyMember_));
    for (const auto& [member, number] : longMembers_) {
        if (contains(text, member)) found.members_.push_back(number);
    }
    if (memberAt_.size() <= 1) return;
    const uint32_t stamp = found.startSearch(memberCount_);
    uint32_t* seen = found.stamps_.data();
    const std::size_t cc = classCount_;
    int32_t state = 0;
    for (unsigned char c : text) {
        state = next_[static_cast<std::size_t>(state) * cc + byteClass_[c]];
        int32_t at = memberAt_[static_cast<std::size_t>(state)] >= 0
                         ? state
                         : outputLink_[static_cast<std::size_t>(state)];
        while (at >= 0) {
            auto member = static_cast<std::size_t>(memberAt_[static_cast<std::size_t>(at)]);
            // A member already seen was reported together with every member that ends it.
            if (seen[member] == stamp) break;
            seen[member] = stamp;
            found.members_.push_back(member);
            at = outputLink_[static_cast<std::size_t>(at)];
        }
    }
}

bool SubstringSet::containsAny(std::string_view text) const {
    if (emptyMember_ >= 0) return true;
    for (const auto& [member, number] : longMembers_) {
        if (contains(text, member)) return true;
    }
    if (memberAt_.size() <= 1) return false;
    const std::size_t cc = classCount_;
    int32_t state = 0;
    for (unsigned char c : text) {
        state = next_[static_cast<std::size_t>(state) * cc + byteClass_[c]];
        // The link counts too: with "shed" and "he", the text "she" stops in a state that ends no
        // member itself but links to "he".
        if (memberAt_[static_cast<std::size_t>(state)] >= 0 || outputLink_[static_cast<std::size_t>(state)] >= 0) {
            return true;
        }
    }
    return false;
}

}  // namespace zv
