// Colours as the windows' layouts and settings keep them: a 32-bit number with red in the low byte,
// or, with the top bit set, a system colour whose index is in the low byte. System colours are the
// platform's classic defaults, fixed, so the program looks the same on every desktop theme.
#pragma once

#include <QColor>
#include <cstdint>

namespace zv {

inline constexpr uint32_t kSysButtonFace = 0x8000000F;
inline constexpr uint32_t kSysButtonShadow = 0x80000010;
inline constexpr uint32_t kSysGrayText = 0x80000011;
inline constexpr uint32_t kSysButtonText = 0x80000012;
inline constexpr uint32_t kSys3DHighlight = 0x80000014;
inline constexpr uint32_t kSys3DDarkShadow = 0x80000015;
inline constexpr uint32_t kSys3DLight = 0x80000016;
inline constexpr uint32_t kSysWindowText = 0x80000008;

// The colour a stored number names (unknown system indexes give black).
QColor storedColor(uint32_t value);
// The stored number of an RGB colour (red in the low byte).
uint32_t storedRgb(const QColor& color);

}  // namespace zv
