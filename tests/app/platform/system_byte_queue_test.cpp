// The byte queue in blocks of its own: bytes come out in the order they went in, whatever the
// pieces and however they meet the blocks' edges.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/freed_memory.h"

namespace {

constexpr std::size_t kBlock = zv::SystemByteQueue::kBlockBytes;

TEST(SystemByteQueue, GivesBackTheBytesInOrderAcrossBlockEdges) {
    struct Case {
        const char* what;
        std::vector<std::size_t> appended;
        std::vector<std::size_t> taken;  // the sizes asked for, in turn
    };
    const std::vector<Case> cases = {
        {"one byte", {1}, {1, 1}},
        {"pieces filling a block exactly, taken whole", {kBlock - 1, 1}, {kBlock, 1}},
        {"a piece over several blocks, taken in odd sizes", {3 * kBlock + 5}, {7, kBlock, kBlock + 3, 2 * kBlock}},
        {"taken while filled", {kBlock + 1, 5, kBlock}, {kBlock + 2, 3, kBlock + 10}},
        {"emptied, then filled again", {10, kBlock}, {10, kBlock - 1, 1, 0}},
    };
    for (const Case& c : cases) {
        zv::SystemByteQueue queue;
        std::vector<uint8_t> in;
        std::vector<uint8_t> out;
        std::size_t next = 0;
        const auto takeOne = [&](std::size_t asked) {
            std::vector<uint8_t> got(asked + 1, 0xEE);
            const std::size_t before = queue.size();
            const std::size_t n = queue.take(got.data(), asked);
            EXPECT_EQ(n, std::min(asked, before)) << c.what;
            EXPECT_EQ(got[n], 0xEE) << c.what << ": wrote past what it took";
            out.insert(out.end(), got.begin(), got.begin() + long(n));
        };
        for (std::size_t i = 0; i < c.appended.size(); ++i) {
            std::vector<uint8_t> piece(c.appended[i]);
            for (uint8_t& b : piece) b = uint8_t(in.size() + (&b - piece.data()) * 7 % 251);
            ASSERT_TRUE(queue.append(piece.data(), piece.size())) << c.what;
            in.insert(in.end(), piece.begin(), piece.end());
            // Some of it is taken between the pieces, as the mixer plays while the synthesis goes on.
            if (next < c.taken.size() && i + 1 < c.appended.size()) takeOne(c.taken[next++]);
        }
        while (next < c.taken.size()) takeOne(c.taken[next++]);
        while (queue.size() > 0) takeOne(kBlock / 3);
        EXPECT_EQ(out, in) << c.what;
        EXPECT_EQ(queue.take(nullptr, 5), 0u) << c.what;
        // A queue emptied or cleared takes bytes again.
        const uint8_t more[3] = {1, 2, 3};
        ASSERT_TRUE(queue.append(more, 3));
        queue.clear();
        EXPECT_EQ(queue.size(), 0u);
        ASSERT_TRUE(queue.append(more, 3));
        uint8_t back[3] = {};
        EXPECT_EQ(queue.take(back, 3), 3u);
        EXPECT_EQ(std::vector<uint8_t>(back, back + 3), std::vector<uint8_t>(more, more + 3)) << c.what;
    }
}

}  // namespace
