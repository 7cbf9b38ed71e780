/*
 * Holds the one MagicBalls record, built on the first call.
 */
#include "balls/magic_balls.h"

namespace zv {

MagicBalls& magicBalls() {
    static MagicBalls balls;
    return balls;
}

}  // namespace zv
