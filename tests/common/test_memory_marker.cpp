// The memory file's closing marker counts only as a line of its own.
#include <gtest/gtest.h>

#include <string>

#include "zv/memory_marker.h"

namespace {

TEST(MemoryMarker, IsFoundOnlyWhereItStandsAsALineOfItsOwn) {
    const std::string m(zv::kMemoryMarker);
    // The offsets are positions in the text. In the fourth case 9 characters, the marker, 6 more
    // and two line ends of 2 put the second marker at 19 + m.size(); the one inside the sentence
    // is passed over.
    const struct {
        std::string text;
        std::size_t first, last;
    } cases[] = {
        {m, 0, 0},
        {"a\r\n\r\n" + m + "\r\n\r\n\r\n", 5, 5},
        {"a\n" + m + "\rb", 2, 2},
        {"She said " + m + " once.\r\n\r\n" + m + "\r\n", 19 + m.size(), 19 + m.size()},
        {m + ".\r\n" + m, m.size() + 3, m.size() + 3},
        {m + "\r\n" + m + "\r\n", 0, m.size() + 2},
        {"x" + m, std::string::npos, std::string::npos},
        {"", std::string::npos, std::string::npos},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zv::memoryMarkerLine(c.text), c.first) << c.text;
        EXPECT_EQ(zv::lastMemoryMarkerLine(c.text), c.last) << c.text;
    }
    // Starting at 1 skips the marker at 0, so the next one is found behind its line end.
    EXPECT_EQ(zv::memoryMarkerLine(m + "\r\n" + m, 1), m.size() + 2);
}

}  // namespace
