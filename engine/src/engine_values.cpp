/*
 * Holds the one EngineValues object the engine shares and converts independence to and from its
 * two factors.
 */
#include "engine_values.h"

#include <cmath>

#include "core.h"
#include "zv/numbers.h"

namespace zv {
namespace {

EngineValues& storedValues() {
    static EngineValues& values = lasting<EngineValues>();
    return values;
}

void resetEngineValues() { storedValues() = EngineValues{}; }
ZV_REGISTER_RESET(resetEngineValues);

}  // namespace

EngineValues& engineValues() { return storedValues(); }

// At most one factor is non-zero: 7 gives A = 0.3 and B = 0, 15 gives A = 0 and B = 0.5.
void setIndependence(double v) {
    EngineValues& values = engineValues();
    // Whole values only reach here; anything between 9 and 11 but not 10 counts as neutral.
    if (v <= 9) {
        values.independenceFactorA = (10 - v) / 10;
        values.independenceFactorB = 0;
    } else if (v >= 11) {
        values.independenceFactorA = 0;
        values.independenceFactorB = (v - 10) / 10;
    } else {
        values.independenceFactorA = 0;
        values.independenceFactorB = 0;
    }
}

int32_t independence() {
    const EngineValues& values = engineValues();
    // A of 0 means neutral or above: B = 0.5 gives 15, while A = 0.3 gives 7. Rounding removes the
    // floating-point remainder.
    const double v = values.independenceFactorA == 0 ? 10 + 10 * values.independenceFactorB
                                                    : 10 - 10 * values.independenceFactorA;
    return roundToInt(v);
}

}  // namespace zv
