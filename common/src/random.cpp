/*
 * Draws 15-bit pseudo-random numbers from a linear congruential state kept per thread, so
 * reseeding repeats a sequence without disturbing other threads.
 */
#include "zv/random.h"

namespace zv {
namespace {
thread_local uint32_t randomState = 1;
}

int randomIntFrom(uint32_t& state) {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

int randomInt() { return randomIntFrom(randomState); }

void reseedRandom(uint32_t seed) { randomState = seed; }

float randomUnit() { return static_cast<float>(randomInt()) / 32767.0f; }

int randomPick(int count) {
    if (count <= 0) return 0;
    return randomInt() % count;
}

int randomPosition(int count) {
    if (count <= 32768) return randomPick(count);
    // One draw reaches only 32767, so two are joined into 30 bits, the first one on top.
    const int high = randomInt();
    const int low = randomInt();
    return static_cast<int>(((static_cast<uint32_t>(high) << 15) | static_cast<uint32_t>(low)) %
                            static_cast<uint32_t>(count));
}

}  // namespace zv
