// The per-thread random source: state := state * 214013 + 2531011 (mod 2^32), result := bits 16..30.
// Each thread starts at state 1.
#pragma once

#include <cstdint>

namespace zv {

int randomInt();                  // 0..32767
int randomIntFrom(uint32_t& state);  // the same draw from a state the caller keeps
void reseedRandom(uint32_t seed);  // sets this thread's state
float randomUnit();               // randomInt() / 32767: 0 and 1 are both possible
int randomPick(int count);        // randomInt() % count; 0 when count <= 0 (no draw is made then)
// A position among count that can reach every one of them: randomPick while count fits the
// generator's range (32768), otherwise two draws joined into a 30-bit number, modulo count.
int randomPosition(int count);

}  // namespace zv
