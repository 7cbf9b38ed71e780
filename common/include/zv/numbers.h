// Number formatting and parsing in the C locale, the way the stored files expect.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

// Decimal text with one blank before non-negative values ("%hd", "%d", "%u" (blank always),
// "%g", "%lg", " True"/" False").
std::string numberText(int16_t v);
std::string numberText(int32_t v);
std::string numberText(uint32_t v);
std::string numberText(float v);
std::string numberText(double v);
std::string numberText(bool v);
// The same without the blank.
std::string plainNumberText(int16_t v);
std::string plainNumberText(int32_t v);
std::string plainNumberText(float v);
std::string plainNumberText(double v);
// printf-style formatting into a new text (C locale).
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The number at the start of t: leading white space, then sign, digits, point and exponent only
// (no hex, no inf/nan); 0 when t does not start with a number. Never depends on the locale.
double parseNumber(std::string_view t);
// The number a whole text stands for: blanks round it, then sign, digits with at most one point and
// an optional exponent, nothing else; nothing when the text is no such number. A number beyond the
// double range reads as the largest double of its sign. Never depends on the locale.
std::optional<double> wholeTextNumber(std::string_view t);
// parseNumber rounded half away from zero, saturated to the 32-bit range.
int32_t valRounded(std::string_view t);
// x rounded half away from zero, saturated to the 32-bit range (NaN gives 0).
int32_t roundToInt(double x);
double floorValue(double x);
// A 16-bit value from any number: rounded and saturated as roundToInt, then the low 16 bits kept
// (70000 gives 4464).
int16_t low16(double x);
// x rounded to the nearest whole number, halves to even, saturated to the 16-bit range.
int16_t nearest16(double x);

}  // namespace zv
