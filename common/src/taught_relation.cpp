#include "zv/taught_relation.h"

#include "zv/text.h"

namespace zv {
namespace {

// Blanks next to an "=" are dropped: "a = b" is read as "a=b".
std::string withoutBlanksAroundEquals(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') {
            std::size_t end = i;
            while (end < text.size() && text[end] == ' ') ++end;
            const bool afterEquals = !out.empty() && out.back() == '=';
            const bool beforeEquals = end < text.size() && text[end] == '=';
            // The run is passed in one step, kept or dropped whole: a long run is read once.
            if (!afterEquals && !beforeEquals) out.append(text.substr(i, end - i));
            i = end - 1;
            continue;
        }
        out += text[i];
    }
    return out;
}

}  // namespace

std::optional<TaughtRelation> taughtRelation(std::string_view line) {
    if (isLike(line, "*[?]*")) return std::nullopt;  // questions teach nothing
    // The marker is found in any letter case, so the words are cut from the lowered line.
    const std::string lowered = lowerCase(line);
    TaughtRelation relation;
    if (isLike(lowered, "* relates to *")) {
        relation.word = textBetween("", "relates to", lowered);
        relation.related = textBetween("relates to", ".", lowered);
    } else {
        const std::string joined = withoutBlanksAroundEquals(lowered);
        if (!isLike(joined, "*[a-z]=[a-z]*")) return std::nullopt;
        relation.word = textBetween("", "=", joined);
        relation.related = textBetween("=", ".", joined);
    }
    if (!holdsWordCharacter(relation.word) || !holdsWordCharacter(relation.related)) return std::nullopt;
    return relation;
}

}  // namespace zv
