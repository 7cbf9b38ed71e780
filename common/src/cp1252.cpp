/*
 * Converts text between the 8-bit Windows-1252 bytes the program keeps and UTF-8 or UTF-16. Each
 * conversion goes through single code points: byteToUnicode and decodeUtf8 produce them,
 * unicodeToByte and appendUtf8 turn them into output. The plain conversions always give a result,
 * with "?" for a character the code page lacks. firstUnstorable and fileTextToCp1252 instead
 * report the first thing that does not fit, so a caller can refuse the text rather than lose
 * letters. No state is kept between calls.
 */
#include "zv/cp1252.h"

#include <cstdint>

#include "zv/letters.h"

namespace zv {
namespace {

// 0x80..0x9F. The five codes Windows-1252 leaves undefined keep their C1 control characters, so
// every byte survives a trip through Unicode and back.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char32_t byteToUnicode(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) return kHighControls[b - 0x80];
    return b;
}

// The byte for a code point, or -1 when Windows-1252 has none.
int unicodeToByte(char32_t u) {
    // Code points 0x80..0x9F must go on to the table: U+0081 is found there at index 1 and gives
    // 0x81, while U+0080 stands in no entry and gives -1.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<int>(u);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == u) return 0x80 + i;
    return -1;
}

void appendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        // The euro sign, 0x20AC, splits into 4, 6 and 6 bits and becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

void appendByteFor(std::string& out, char32_t u) {
    const int b = unicodeToByte(u);
    out += b < 0 ? '?' : static_cast<char>(b);
}

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when it is not valid UTF-8
// (overlong forms, surrogates and values above U+10FFFF are not valid).
std::size_t decodeUtf8(std::string_view text, std::size_t i, char32_t& u) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length;
    // The smallest code point that needs this length: C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    char32_t minimum;
    if (lead < 0x80) {
        u = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        u = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        u = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        u = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        // C3 A9 starts with u = 3 and becomes 3 * 64 + 0x29 = 0xE9. When a later check fails, u
        // holds a partial value, so callers may use it only if the length is not 0.
        u = (u << 6) | (c & 0x3F);
    }
    if (u < minimum || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) appendUtf8(out, byteToUnicode(static_cast<unsigned char>(c)));
    return out;
}

// Never longer than its input: each valid sequence, whatever its length, gives one byte, and so
// does each stray byte.
std::string utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t u = 0;
        const std::size_t length = decodeUtf8(text, i, u);
        if (length == 0) {
            out += text[i];  // not UTF-8: the byte is taken as Latin-1, i.e. kept
            ++i;
            continue;
        }
        appendByteFor(out, u);
        i += length;
    }
    return out;
}

// The result is valid UTF-8 throughout: valid sequences are copied unchanged, and a byte outside
// them is read as Windows-1252, so a lone 0x80 becomes the three bytes of the euro sign.
std::string utf8WithStrayBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t u = 0;
        const std::size_t length = decodeUtf8(text, i, u);
        if (length == 0) {
            appendUtf8(out, byteToUnicode(static_cast<unsigned char>(text[i])));
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

std::u16string cp1252ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text) out += static_cast<char16_t>(byteToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string utf16ToCp1252(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            ++i;  // a pair: outside the 8-bit range in any case
            out += '?';
            continue;
        }
        // A surrogate without its partner arrives here as a code point of its own, has no byte and
        // also becomes "?".
        appendByteFor(out, unit);
    }
    return out;
}

Unstorable firstUnstorable(std::u16string_view text) {
    // Counts characters, not UTF-16 units: a surrogate pair moves i by two but place by one.
    std::size_t place = 0;
    for (std::size_t i = 0; i < text.size(); ++i, ++place) {
        char32_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            u = 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (unicodeToByte(u) < 0) return {u, place};
    }
    return {};
}

std::string characterCode(char32_t character) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string digits;
    // Digits are put in front from the lowest up, padded to at least four: 0xE9 gives "U+00E9",
    // 0x1F600 gives "U+1F600".
    for (char32_t v = character; v != 0 || digits.size() < 4; v >>= 4) digits.insert(digits.begin(), kHex[v & 0xF]);
    return "U+" + digits;
}

FileText fileTextToCp1252(std::string_view bytes) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    bool utf8 = bytes.starts_with(kByteOrderMark);
    if (utf8) bytes.remove_prefix(kByteOrderMark.size());
    // UTF-8 letters and a byte that is no UTF-8 in one file: read by either rule, some of its
    // letters would come out wrong ("cafÃ©" beside "thé"), so the file is read by neither.
    bool multiByte = false;
    // Offset of the first byte that is no UTF-8, counted after the byte order mark is removed.
    std::size_t stray = std::string_view::npos;
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t u = 0;
        const std::size_t length = decodeUtf8(bytes, i, u);
        if (length == 0) {
            if (stray == std::string_view::npos) stray = i;
            ++i;
            continue;
        }
        // Plain ASCII reads the same by both rules, so only a longer sequence counts as a sign of
        // UTF-8.
        multiByte = multiByte || length > 1;
        i += length;
    }
    utf8 = utf8 || multiByte;
    FileText result;
    if (!utf8) {
        // With neither a mark nor a multi-byte sequence, the bytes are taken as Windows-1252
        // already, stray ones included.
        result.text = std::string(bytes);
        return result;
    }
    result.text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        // This pass steps through the same sequences as the first, so it lands exactly on stray
        // and stops there. decodeUtf8 below therefore never returns 0, which would keep i from
        // advancing.
        if (i == stray) {
            result.strayByte = static_cast<unsigned char>(bytes[i]);
            // A position in the converted text, not in the file: after C3 A9 it is 1. The text
            // converted so far stays in the result.
            result.strayByteAt = result.text.size();
            return result;
        }
        char32_t u = 0;
        const std::size_t length = decodeUtf8(bytes, i, u);
        const int b = unicodeToByte(u);
        if (b < 0) {
            result.unstorable = u;
            result.unstorableAt = result.text.size();
            return result;
        }
        result.text += static_cast<char>(b);
        i += length;
    }
    return result;
}

}  // namespace zv
