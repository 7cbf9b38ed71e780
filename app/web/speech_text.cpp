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
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') out += ", ";
        if (sayable(c)) out += c;
    }
    return out;
}

}  // namespace zv::web
