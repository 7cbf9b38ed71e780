#include "platform/system_info.h"

#include <thread>

namespace zv {

int16_t countProcessors() {
    unsigned n = std::thread::hardware_concurrency();
    return static_cast<int16_t>(n > 32767 ? 32767 : n);
}

}  // namespace zv
