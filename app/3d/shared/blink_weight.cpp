/*
 * Looks the weight up in steps of about a third; outside the table it gives no value rather than
 * 0, which would mean open eyelids.
 */
#include "3d/shared/blink_weight.h"

namespace zv::three_d {

std::optional<float> blinkMorphWeight(int step) {
    switch (step) {
        case 1: return 0.0f;
        case 2: return 0.33f;
        case 3: return 0.66f;
        case 4: return 1.0f;
        default: return std::nullopt;
    }
}

}  // namespace zv::three_d
