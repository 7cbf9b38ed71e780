/*
 * Keeps one fault count for the whole process, which reportFault raises and the exit status reads.
 */
#include "unattended/faults.h"

#include <cstdio>

namespace zv {
namespace {
int& faults() {
    static int count = 0;
    return count;
}
}  // namespace

void reportFault(std::string_view who, std::string_view what) {
    ++faults();
    std::fprintf(stderr, "[%.*s] FAULT %.*s\n", static_cast<int>(who.size()), who.data(), static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
}

int faultsReported() { return faults(); }

// A nonzero exit code wins over faults: 0 with three faults gives 1, 4 stays 4.
int unattendedExitStatus(int exitCode) { return exitCode != 0 ? exitCode : faults() > 0 ? 1 : 0; }

}  // namespace zv
