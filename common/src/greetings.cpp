#include "zv/greetings.h"

#include "zv/text.h"

namespace zv {
namespace {

bool endsALine(char c) { return c == ' ' || c == '.' || c == '!' || c == '?' || c == ','; }

template <std::size_t N>
bool likeAny(std::string_view text, const std::array<std::string_view, N>& patterns) {
    for (std::string_view pattern : patterns) {
        if (isLike(text, pattern)) return true;
    }
    return false;
}

}  // namespace

std::string greetingForm(std::string_view line) {
    std::size_t end = line.size();
    while (end > 0 && endsALine(line[end - 1])) --end;
    return lowerCase(line.substr(0, end));
}

bool isHello(std::string_view line) { return likeAny(greetingForm(line), kHelloPatterns); }

bool isGoodbye(std::string_view line) { return likeAny(greetingForm(line), kGoodbyePatterns); }

}  // namespace zv
