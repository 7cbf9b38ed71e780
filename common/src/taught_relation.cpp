#include "zv/taught_relation.h"

#include "zv/letters.h"
#include "zv/text.h"

namespace zv {
namespace {

// "*[letters]=[letters]*": a letter on each side of the "=", accented ones too.
constexpr std::string_view kAnyThenOpen = "*[";
constexpr std::string_view kCloseEqualsOpen = "]=[";
constexpr std::string_view kCloseThenAny = "]*";
constexpr std::string_view kLetterEqualsLetter = kJoinedText<kAnyThenOpen, kLetterMembers, kCloseEqualsOpen, kLetterMembers, kCloseThenAny>;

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

// The marks a user ends a word or a sentence with. The related side ends at the first of them, as at
// a full stop ("skiff=boat! It floats." teaches boat), and neither side keeps one at its ends.
constexpr std::string_view kBlankAndEndMarks = " .!?,;:";
constexpr std::string_view kEndMarks = kBlankAndEndMarks.substr(1);

std::string relatedSide(std::string_view afterMarker) {
    return trimSpaces(afterMarker.substr(0, afterMarker.find_first_of(kEndMarks)));
}

std::string withoutEndMarks(std::string_view side) {
    const std::size_t first = side.find_first_not_of(kBlankAndEndMarks);
    if (first == std::string_view::npos) return {};
    return std::string(side.substr(first, side.find_last_not_of(kBlankAndEndMarks) + 1 - first));
}

// The text after the first occurrence of marker.
std::string_view after(std::string_view text, std::string_view marker) {
    return text.substr(text.find(marker) + marker.size());
}

}  // namespace

std::optional<TaughtRelation> taughtRelation(std::string_view line) {
    if (isLike(line, "*[?]*")) return std::nullopt;  // questions teach nothing
    // The marker is found in any letter case, so the words are cut from the lowered line.
    const std::string lowered = lowerCase(line);
    TaughtRelation relation;
    if (isLike(lowered, "* relates to *")) {
        relation.word = withoutEndMarks(textBetween("", "relates to", lowered));
        relation.related = relatedSide(after(lowered, "relates to"));
    } else {
        const std::string joined = withoutBlanksAroundEquals(lowered);
        // A letter on each side, accented ones too: "café=coffee" teaches as "cafe=coffee" does.
        if (!isLike(joined, kLetterEqualsLetter)) return std::nullopt;
        relation.word = withoutEndMarks(textBetween("", "=", joined));
        relation.related = relatedSide(after(joined, "="));
    }
    if (!holdsWordCharacter(relation.word) || !holdsWordCharacter(relation.related)) return std::nullopt;
    return relation;
}

}  // namespace zv
