/*
 * Turns numbers into text and text into numbers without regard to the process locale, so the
 * decimal mark is a point both ways. The numberText overloads build on plainNumberText and add a
 * leading blank where no minus stands. Reading rests on parseNumber, which takes the number a text
 * begins with and falls back to 0; wholeTextNumber checks the shape of the entire text before
 * calling it. The rounding functions differ in how they treat halves and values out of range.
 */
#include "zv/numbers.h"

#include <locale.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <system_error>

#include "zv/text.h"

namespace zv {
namespace {

// "%g" without the locale: to_chars with general format and precision 6 writes the same text as
// printf does in the C locale, whatever locale the desktop toolkit switched the process to.
std::string generalText(double v) {
    // A NaN compares false with everything, so its sign is read from the sign bit instead of with
    // v < 0.
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

// The blank takes the place of the minus sign: "5" becomes " 5", while "-5" stays as it is.
std::string withBlank(std::string text) {
    if (text.empty() || text[0] != '-') text.insert(text.begin(), ' ');
    return text;
}

// Made on first use and kept for the life of the process; null if newlocale fails, and formatText
// then leaves the thread's locale as it is.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

}  // namespace

std::string plainNumberText(int16_t v) { return std::to_string(v); }
std::string plainNumberText(int32_t v) { return std::to_string(v); }
std::string plainNumberText(float v) { return generalText(static_cast<double>(v)); }
std::string plainNumberText(double v) { return generalText(v); }

std::string numberText(int16_t v) { return withBlank(plainNumberText(v)); }
std::string numberText(int32_t v) { return withBlank(plainNumberText(v)); }
std::string numberText(uint32_t v) { return " " + std::to_string(v); }
std::string numberText(float v) { return withBlank(plainNumberText(v)); }
std::string numberText(double v) { return withBlank(plainNumberText(v)); }
std::string numberText(bool v) { return v ? " True" : " False"; }

std::string formatText(const char* format, ...) {
    // Formatting runs in the C locale on this thread only, so a decimal comma never reaches a file.
    const locale_t previous = cLocale() ? uselocale(cLocale()) : static_cast<locale_t>(nullptr);
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // This first pass only measures. It uses up its argument list, hence the copy, and a format
    // error gives a negative size, which ends as empty text.
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (size > 0) {
        // One byte more than the text, for the terminating null that vsnprintf writes; it is cut
        // off again below.
        out.resize(static_cast<std::size_t>(size) + 1);
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(static_cast<std::size_t>(size));
    }
    va_end(args);
    if (previous) uselocale(previous);
    return out;
}

// Reads as far as the text makes a number and ignores the rest: " -12.5kg" gives -12.5, and a text
// without leading digits gives 0.
double parseNumber(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && isWhiteSpace(t[i])) ++i;
    bool negative = false;
    // The sign is taken off here because from_chars does not accept a leading plus.
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    const std::size_t numberStart = i;

    // Decimal exponent of the leading significant digit, to tell overflow from underflow.
    long long magnitude = 0;
    // "123" gives magnitude 3 and "0.05" gives -1; an exponent is added later, so "123e400" ends
    // at 403 and "0.05e-400" at -401.
    bool seenSignificant = false;
    std::size_t digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
        if (t[i] != '0') seenSignificant = true;
        if (seenSignificant) ++magnitude;
        ++i;
        ++digits;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            if (!seenSignificant) {
                if (t[i] != '0') seenSignificant = true;
                else --magnitude;
            }
            ++i;
            ++digits;
        }
    }
    if (digits == 0) return 0.0;
    std::size_t numberEnd = i;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        std::size_t k = i + 1;
        bool expNegative = false;
        if (k < t.size() && (t[k] == '+' || t[k] == '-')) expNegative = t[k++] == '-';
        long long exponent = 0;
        const std::size_t expDigits = k;
        while (k < t.size() && t[k] >= '0' && t[k] <= '9') {
            // Digits past this bound are skipped but still consumed, so a very long exponent
            // cannot overflow the counter.
            if (exponent < 1000000000) exponent = exponent * 10 + (t[k] - '0');
            ++k;
        }
        // An "e" without digits after it is not part of the number: "2e+" reads as 2.
        if (k > expDigits) {
            numberEnd = k;
            magnitude += expNegative ? -exponent : exponent;
        }
    }

    double value = 0.0;
    const char* first = t.data() + numberStart;
    const char* last = t.data() + numberEnd;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    // from_chars reports too large and too small with the same error and leaves value untouched,
    // so magnitude decides between the largest double and 0.
    if (result.ec == std::errc::result_out_of_range) {
        value = (seenSignificant && magnitude > 0) ? std::numeric_limits<double>::max() : 0.0;
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

// Stricter than parseNumber: apart from spaces at the ends, everything must belong to the number,
// so "12kg", "1e" and "." give nothing.
std::optional<double> wholeTextNumber(std::string_view text) {
    const std::string t = trimBlanks(text);
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9') ++digits;
        else if (t[i] == '.' && !point) point = true;
        else break;
    }
    if (digits == 0) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) ++exponentDigits;
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;
    const double v = parseNumber(t);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// The limits are tested before the cast, since converting a double outside the int32_t range is
// undefined. 2.5 gives 3 and -2.5 gives -3.
int32_t roundToInt(double x) {
    if (std::isnan(x)) return 0;
    const double r = std::round(x);  // halves away from zero
    if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

int32_t valRounded(std::string_view t) { return roundToInt(parseNumber(t)); }

double floorValue(double x) { return std::floor(x); }

// Wraps instead of clamping: 40000 gives -25536. Beyond the 32-bit range roundToInt clamps first,
// so 3e9 gives -1.
int16_t low16(double x) {
    const auto whole = static_cast<uint32_t>(roundToInt(x));
    return static_cast<int16_t>(static_cast<uint16_t>(whole & 0xFFFFu));
}

// Clamps where low16 wraps: 40000 gives 32767, and 2.5 gives 2.
int16_t nearest16(double x) {
    const double r = std::nearbyint(x);  // halves to even in the default rounding mode
    return static_cast<int16_t>(std::clamp(r, -32768.0, 32767.0));
}

}  // namespace zv
