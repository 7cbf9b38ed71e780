/*
 * Prepares text for reading aloud: one function filters a string down to its speakable characters,
 * the other judges from raw bytes whether they are text at all.
 */
#include "web/speech_text.h"

#include "zv/text.h"

namespace zv::web {

namespace {

bool sayable(char c) {
    constexpr std::string_view kAllowed = " abcdefghijklmnopqrstuvwxyz1234567890!?.,\r\n";
    return kAllowed.find(zv::lowerChar(c)) != std::string_view::npos;
}

}  // namespace

std::string sayableText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The CR LF itself stays: "Hi\r\nyou" becomes "Hi, \r\nyou". A lone CR or LF adds no
        // pause.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') out += ", ";
        if (sayable(c)) out += c;
    }
    return out;
}

bool isReadableText(std::string_view bytes) {
    std::size_t controls = 0;
    for (const char c : bytes) {
        if (c == '\0') return false;
        const auto b = static_cast<unsigned char>(c);
        if ((b < 32 && c != '\t' && c != '\n' && c != '\f' && c != '\r') || b == 127) ++controls;
    }
    // One control character in 20 bytes passes, one in 19 fails; empty input passes.
    return controls * 20 <= bytes.size();
}

}  // namespace zv::web
