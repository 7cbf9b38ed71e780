#include "zv/keyvalue.h"

#include "zv/text.h"

namespace zv {
namespace {

// Calls visit(lineStart) for every line start (the text's start and each position after an LF)
// until visit returns true.
template <typename Visit>
bool anyLineStart(std::string_view text, Visit visit) {
    std::size_t at = 0;
    for (;;) {
        if (visit(at)) return true;
        const std::size_t lf = text.find('\n', at);
        if (lf == std::string_view::npos) return false;
        at = lf + 1;
    }
}

// Calls visit(lineStart) for every line start at which `key` (not empty) stands, in order, until
// visit returns true. Only the key's occurrences are looked at, so a text of many short lines costs
// no more than one of a few long ones.
template <typename Visit>
bool anyLineStartWith(std::string_view text, std::string_view key, bool caseSensitive, Visit visit) {
    for (std::size_t at = 0;; ++at) {
        at = caseSensitive ? findExact(text, key, at) : findNoCase(text, key, at);
        if (at == std::string_view::npos) return false;
        if ((at == 0 || text[at - 1] == '\n') && visit(at)) return true;
    }
}

}  // namespace

std::optional<std::string> findKeyValue(std::string_view text, std::string_view key,
                                        const KeyLookup& rule) {
    if (key.empty()) return std::nullopt;
    std::optional<std::string> value;
    anyLineStartWith(text, key, rule.caseSensitive, [&](std::size_t at) {
        const std::size_t from = at + key.size();
        std::size_t end = text.find_first_of(rule.valueEnds, from);
        if (rule.lineEndCrOnly) {
            if (end == std::string_view::npos && text.size() > from && text.back() == '\r') end = text.size();
            if (end != std::string_view::npos && end > from && text[end - 1] == '\r') --end;
        }
        if (end != std::string_view::npos) {
            value = std::string(text.substr(from, end - from));
        } else {
            switch (rule.unended) {
                case UnendedValue::RunsToEnd: value = std::string(text.substr(from)); break;
                case UnendedValue::Empty: value = std::string(); break;
                case UnendedValue::Missing: break;
            }
        }
        return true;
    });
    return value;
}

bool hasWholeLine(std::string_view text, std::string_view line, bool caseSensitive) {
    if (!line.empty() && line.find_first_of("\r\n") == std::string_view::npos) {
        return anyLineStartWith(text, line, caseSensitive, [&](std::size_t at) {
            std::size_t end = at + line.size();
            if (end < text.size() && text[end] == '\r') ++end;
            return end == text.size() || text[end] == '\n';
        });
    }
    return anyLineStart(text, [&](std::size_t at) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        if (end > at && text[end - 1] == '\r') --end;
        const std::string_view candidate = text.substr(at, end - at);
        return caseSensitive ? candidate == line : equalsNoCase(candidate, line);
    });
}

}  // namespace zv
