#include "subject.h"

#include <array>

#include "zv/text.h"

namespace zv {
namespace {

// Single words that open a question or merely answer one: they name nothing.
constexpr std::array<std::string_view, 13> kNoSubjectWordPatterns = {
    "Which*", "Why*",        "Where*",      "When*",           "What*",
    "Who*",   "How*",        "did*",        "yes[!a-z]*",      "no[!a-z]*",
    "maybe[!a-z]*", "because[!a-z]*", "perhaps[!a-z]*"};

struct Verb {
    std::string_view pattern;    // "* v *"
    std::string_view separator;  // " v "
};
constexpr std::array<Verb, 10> kVerbs = {{{"* are *", " are "},
                                          {"* has *", " has "},
                                          {"* is *", " is "},
                                          {"* was *", " was "},
                                          {"* were *", " were "},
                                          {"* could *", " could "},
                                          {"* will *", " will "},
                                          {"* might *", " might "},
                                          {"* may *", " may "},
                                          {"* can *", " can "}}};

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

bool contains(std::string_view t, std::string_view s) { return t.find(s) != std::string_view::npos; }

Subject findSubject(std::string_view t) {
    if (t.empty()) return {};
    if (!contains(t, " ")) {
        for (std::string_view pattern : kNoSubjectWordPatterns) {
            if (isLike(t, pattern)) return {};
        }
        if (isLike(t, "[a-z0-9]*")) return {{}, t};
        return {};
    }
    if (isLike(t, "* means *")) return {{}, betweenView({}, "means", t)};
    if (isLike(t, "*'s * *")) {
        for (const Verb& verb : kVerbs) {
            if (isLike(t, verb.pattern)) return {{}, betweenView({}, verb.separator, t)};
        }
        return {{}, "I"};
    }
    if (isLike(t, "*subject*[?]*")) return {};
    if (isLike(t, "Who is it[?]*") || isLike(t, "Who am I speaking to[?]*") ||
        isLike(t, "Who am I talking to[?]*")) {
        return {{}, "My name"};
    }
    if (isLike(t, "Is it you *[?]*") || isLike(t, "Is that you *[?]*")) {
        if (isLike(t, "* who *") || isLike(t, "* that *")) return {};
        return {{}, "My name"};
    }
    if (isLike(t, "* the *est [a-z]*[?]*")) return {"the ", betweenView("the ", "?", t)};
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
