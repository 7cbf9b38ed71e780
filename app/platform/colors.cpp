/*
 * Turns stored colour numbers into QColor and back; system colours come from a fixed table, and
 * storedRgb() gives their plain RGB number, not the index.
 */
#include "platform/colors.h"

#include <array>

namespace zv {

namespace {

struct Rgb {
    int r, g, b;
};

// Indexes 0 to 30 of the platform's system colour table, default scheme.
constexpr std::array<Rgb, 31> kSystemColors{{
    {200, 200, 200}, {0, 0, 0},       {153, 180, 209}, {191, 205, 219}, {240, 240, 240},
    {255, 255, 255}, {100, 100, 100}, {0, 0, 0},       {0, 0, 0},       {0, 0, 0},
    {180, 180, 180}, {244, 247, 252}, {171, 171, 171}, {51, 153, 255},  {255, 255, 255},
    {240, 240, 240}, {160, 160, 160}, {109, 109, 109}, {0, 0, 0},       {67, 78, 84},
    {255, 255, 255}, {105, 105, 105}, {227, 227, 227}, {0, 0, 0},       {255, 255, 225},
    {180, 180, 180}, {0, 102, 204},   {185, 209, 234}, {215, 228, 242}, {51, 153, 255},
    {240, 240, 240},
}};

}  // namespace

QColor storedColor(uint32_t value) {
    if (value & 0x80000000u) {
        // Bits 8 to 30 are ignored: 0x8000000F gives index 15, which is {240, 240, 240}.
        const uint32_t index = value & 0xFFu;
        if (index >= kSystemColors.size()) return QColor(0, 0, 0);
        const Rgb c = kSystemColors[index];
        return QColor(c.r, c.g, c.b);
    }
    // 0x000000FF is pure red and 0x00FF0000 pure blue; bits 24 to 30 are dropped.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

uint32_t storedRgb(const QColor& color) {
    // Alpha is lost, and the top byte stays zero, so storedColor() never takes the result for a
    // system colour.
    return uint32_t(color.red()) | uint32_t(color.green()) << 8 | uint32_t(color.blue()) << 16;
}

}  // namespace zv
