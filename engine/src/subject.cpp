#include "subject.h"

#include <array>

#include "zv/letters.h"
#include "zv/text.h"

namespace zv {
namespace {

// Single words that open a question or merely answer one: they name nothing.
constexpr std::array<std::string_view, 8> kNoSubjectWordOpenings = {
    "Which", "Why", "Where", "When", "What", "Who", "How", "did"};
// These only as whole words: something that is no small letter must follow.
constexpr std::array<std::string_view, 5> kNoSubjectWholeWords = {"yes", "no", "maybe", "because", "perhaps"};

bool namesNoSubject(std::string_view t) {
    for (std::string_view opening : kNoSubjectWordOpenings)
        if (t.starts_with(opening)) return true;
    for (std::string_view word : kNoSubjectWholeWords)
        if (t.size() > word.size() && t.starts_with(word) && !isSmallLetter(t[word.size()])) return true;
    return false;
}

// " v " with blanks; "* v *" holds exactly when the text contains it.
constexpr std::array<std::string_view, 10> kVerbs = {" are ",   " has ",  " is ",   " was ",
                                                     " were ",  " could ", " will ", " might ",
                                                     " may ",   " can "};

std::string_view trimmedView(std::string_view t) {
    std::size_t b = 0;
    std::size_t e = t.size();
    while (b < e && isWhiteSpace(t[b])) ++b;
    while (e > b && isWhiteSpace(t[e - 1])) --e;
    return t.substr(b, e - b);
}

// The shared text-between rule, without copying: an absent `after` starts behind as many
// characters as it has; an absent `before` runs to the end.
std::string_view betweenView(std::string_view after, std::string_view before, std::string_view t) {
    std::size_t start = 0;
    if (!after.empty()) {
        const std::size_t at = t.find(after);
        start = (at == std::string_view::npos ? 0 : at) + after.size();
    }
    if (start >= t.size()) return {};
    std::size_t end = t.size();
    if (!before.empty()) {
        const std::size_t at = t.find(before, start);
        if (at != std::string_view::npos) end = at;
    }
    return trimmedView(t.substr(start, end - start));
}

// A subject is `prefix` followed by `piece`; both empty means there is none.
struct Subject {
    std::string_view prefix;
    std::string_view piece;
};

// The patterns with several "*" as direct searches (the statement scan asks this of every
// statement): the first occurrence of each fixed piece leaves the most room for the rest.

bool containsFrom(std::string_view t, std::string_view s, std::size_t from) {
    return from <= t.size() && t.find(s, from) != std::string_view::npos;
}

// "*" + a + "*" + b + "*"
bool containsInOrder(std::string_view t, std::string_view a, std::string_view b) {
    const std::size_t at = t.find(a);
    return at != std::string_view::npos && containsFrom(t, b, at + a.size());
}

// start + "*[?]*"
bool startsAndAsks(std::string_view t, std::string_view start) {
    return t.starts_with(start) && containsFrom(t, "?", start.size());
}

// "* the *est " + a small letter + "*[?]*"
bool asksForASuperlative(std::string_view t) {
    const std::size_t the = t.find(" the ");
    if (the == std::string_view::npos) return false;
    for (std::size_t at = t.find("est ", the + 5); at != std::string_view::npos; at = t.find("est ", at + 1)) {
        const std::size_t letter = at + 4;
        if (letter < t.size() && isSmallLetter(t[letter])) return containsFrom(t, "?", letter + 1);
    }
    return false;
}

Subject findSubject(std::string_view t) {
    if (t.empty()) return {};
    if (!contains(t, " ")) {
        if (namesNoSubject(t)) return {};
        if (isSmallLetter(t.front()) || (t.front() >= '0' && t.front() <= '9')) return {{}, t};
        return {};
    }
    if (contains(t, " means ")) return {{}, betweenView({}, "means", t)};
    if (containsInOrder(t, "'s ", " ")) {
        for (std::string_view verb : kVerbs) {
            if (contains(t, verb)) return {{}, betweenView({}, verb, t)};
        }
        return {{}, "I"};
    }
    if (containsInOrder(t, "subject", "?")) return {};
    if (t.starts_with("Who is it?") || t.starts_with("Who am I speaking to?") ||
        t.starts_with("Who am I talking to?")) {
        return {{}, "My name"};
    }
    if (startsAndAsks(t, "Is it you ") || startsAndAsks(t, "Is that you ")) {
        if (contains(t, " who ") || contains(t, " that ")) return {};
        return {{}, "My name"};
    }
    if (asksForASuperlative(t)) return {"the ", betweenView("the ", "?", t)};
    return {{}, betweenView("talk about", {}, t)};
}

bool isEndMark(char c) { return c == '.' || c == '?' || c == '!'; }

// Full stops, question and exclamation marks at the end are no part of a subject.
Subject withoutEndMarks(Subject subject) {
    while (!subject.piece.empty() && isEndMark(subject.piece.back())) subject.piece.remove_suffix(1);
    if (subject.piece.empty()) {
        while (!subject.prefix.empty() && isEndMark(subject.prefix.back())) {
            subject.prefix.remove_suffix(1);
        }
    }
    return subject;
}

}  // namespace

std::string extractSubject(std::string_view statement) {
    Subject subject = withoutEndMarks(findSubject(statement));
    std::string text;
    text.reserve(subject.prefix.size() + subject.piece.size());
    text.append(subject.prefix).append(subject.piece);
    return text;
}

bool hasSubject(std::string_view statement) {
    Subject subject = withoutEndMarks(findSubject(statement));
    return !subject.prefix.empty() || !subject.piece.empty();
}

}  // namespace zv
