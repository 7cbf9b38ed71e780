#include "platform/output_gain.h"

#include <atomic>
#include <cmath>

namespace zv {
namespace {
std::atomic<uint16_t> gainLeft{0xFFFF};
std::atomic<uint16_t> gainRight{0xFFFF};
}  // namespace

void setOutputGain(uint16_t left, uint16_t right) {
    gainLeft = left;
    gainRight = right;
}
uint16_t outputGainLeft() { return gainLeft; }
uint16_t outputGainRight() { return gainRight; }

uint16_t gainForPercent(int percent) {
    if (percent <= 0) return 0;
    if (percent >= 100) return 0xFFFF;
    // Rounded, halves to even, so that the middle of the slider is exactly half of full (32768).
    return static_cast<uint16_t>(std::nearbyint(percent / 100.0 * 0xFFFF));
}

}  // namespace zv
