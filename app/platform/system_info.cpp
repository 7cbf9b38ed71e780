#include "platform/system_info.h"

#include <sys/utsname.h>

#include <cstdio>
#include <thread>

#include "platform/helper_rules.h"

namespace zv {

int16_t countProcessors() {
    unsigned n = std::thread::hardware_concurrency();
    return static_cast<int16_t>(n > 32767 ? 32767 : n);
}

std::string systemVersion() {
    utsname info{};
    int major = 0, minor = 0;
    if (uname(&info) == 0) std::sscanf(info.release, "%d.%d", &major, &minor);
    return versionText(major, minor);
}

}  // namespace zv
