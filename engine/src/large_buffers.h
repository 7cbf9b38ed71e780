// Buffers of many megabytes that are filled right after they are allocated (the memory text, the
// statements' places, the scan's lowered text and postings). On a virtual machine every first touch
// of a 4 KiB page is a fault that costs tens of microseconds, so a fresh 55 MB buffer costs a quarter
// of a second before any work is done; backed by 2 MiB pages it costs a twentieth of that.
#pragma once

#include <cstddef>

namespace zv {

// Below this, a buffer holds at most one large page: the advice is not worth its system call.
inline constexpr std::size_t kLargePageAdviceFrom = std::size_t{4} << 20;

// Asks the kernel to back the 2 MiB-aligned stretches inside [data, data + bytes) with large pages.
// Does nothing below kLargePageAdviceFrom or where the system offers none; the contents stay as
// they are. Worth it only before the pages are first touched.
void adviseLargePages(const void* data, std::size_t bytes);

// reserve(n), and the advice over the room it gives (std::string, std::vector).
template <typename Container>
void reserveLarge(Container& container, std::size_t n) {
    container.reserve(n);
    adviseLargePages(container.data(), container.capacity() * sizeof(*container.data()));
}

}  // namespace zv
