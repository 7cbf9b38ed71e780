#include "zv/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "zv/letters.h"

namespace zv {

namespace {

// Every letter Windows-1252 holds in two cases to its small form: A-Z, 0xC0-0xDE but the
// multiplication sign, and the pairs S/s and Z/z with caron, OE/oe, Y with diaeresis. A letter with
// no capital in the code page (sharp s, micro sign) stays itself, so a word keeps its spelling
// ("STRASSE" folds to "strasse", not to a sharp s).
constexpr char smallForm(unsigned char b) {
    if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 0x20);
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 0x20);
    switch (b) {
        case 0x8A: case 0x8C: case 0x8E: return static_cast<char>(b + 0x10);
        case 0x9F: return static_cast<char>(0xFF);
        default: return static_cast<char>(b);
    }
}

struct SmallForms {
    char of[256] = {};
    constexpr SmallForms() {
        for (int b = 0; b < 256; ++b) of[b] = smallForm(static_cast<unsigned char>(b));
    }
};
constexpr SmallForms kSmallForms{};

// The way back: each small letter that has a capital in the code page to that capital, so a word
// lowered and raised again keeps its first letter ("\xC9mile" lowered is "\xE9mile", raised
// "\xC9mile" again). Sharp s, the micro sign and the ordinals have no capital and stay.
struct CapitalForms {
    char of[256] = {};
    constexpr CapitalForms() {
        for (int b = 0; b < 256; ++b) of[b] = static_cast<char>(b);
        for (int b = 0; b < 256; ++b) {
            const char small = smallForm(static_cast<unsigned char>(b));
            if (small != static_cast<char>(b)) of[static_cast<unsigned char>(small)] = static_cast<char>(b);
        }
    }
};
constexpr CapitalForms kCapitalForms{};

}  // namespace

char lowerChar(char c) { return kSmallForms.of[static_cast<unsigned char>(c)]; }
char upperChar(char c) { return kCapitalForms.of[static_cast<unsigned char>(c)]; }

std::string lowerCase(std::string_view t) {
    std::string out(t);
    for (char& c : out) c = lowerChar(c);
    return out;
}

std::string upperCase(std::string_view t) {
    std::string out(t);
    for (char& c : out) c = upperChar(c);
    return out;
}

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool holdsWordCharacter(std::string_view t) {
    return std::any_of(t.begin(), t.end(), isLetterOrDigit);
}

std::string trimSpaces(std::string_view t) {
    std::size_t b = 0;
    std::size_t e = t.size();
    while (b < e && isWhiteSpace(t[b])) ++b;
    while (e > b && isWhiteSpace(t[e - 1])) --e;
    return std::string(t.substr(b, e - b));
}

std::string trimBlanks(std::string_view t) {
    const std::size_t b = t.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    const std::size_t e = t.find_last_not_of(' ');
    return std::string(t.substr(b, e - b + 1));
}

std::string withoutLastLineEnd(std::string t) {
    if (t.ends_with("\r\n")) t.resize(t.size() - 2);
    else if (t.ends_with('\n')) t.pop_back();
    return t;
}

void replaceText(std::string& held, std::string_view text) { std::string(text).swap(held); }

int firstCharCode(std::string_view t) { return t.empty() ? 0 : static_cast<unsigned char>(t[0]); }

std::string listedInWords(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

std::string piece(std::string_view t, long long pos, long long count) {
    if (pos < 0) pos = 0;
    if (count < 0) count = 0;
    const auto size = static_cast<long long>(t.size());
    if (pos >= size) return {};
    count = std::min(count, size - pos);
    return std::string(t.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(count)));
}

std::string leftChars(std::string_view t, long long count) { return piece(t, 0, count); }

std::string rightChars(std::string_view t, long long count) {
    if (count < 0) count = 0;
    const auto size = static_cast<long long>(t.size());
    count = std::min(count, size);
    return std::string(t.substr(static_cast<std::size_t>(size - count)));
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerChar(a[i]) != lowerChar(b[i])) return false;
    return true;
}

namespace {

// Knuth-Morris-Pratt over letter-folded bytes: a match is found in time linear in the text and the
// sought text together, whatever both hold.
class FoldedMatcher {
public:
    explicit FoldedMatcher(std::string_view sought) : sought_(sought.size(), '\0'), border_(sought.size() + 1, 0) {
        for (std::size_t i = 0; i < sought.size(); ++i) sought_[i] = lowerChar(sought[i]);
        std::size_t k = 0;
        for (std::size_t i = 1; i < sought_.size(); ++i) {
            while (k > 0 && sought_[i] != sought_[k]) k = border_[k];
            if (sought_[i] == sought_[k]) ++k;
            border_[i + 1] = k;
        }
    }
    std::size_t size() const { return sought_.size(); }
    // The state after one more byte; size() means a match ends at that byte.
    std::size_t step(std::size_t state, char c) const {
        const char folded = lowerChar(c);
        if (state == sought_.size()) state = border_[state];
        while (state > 0 && sought_[state] != folded) state = border_[state];
        return sought_[state] == folded ? state + 1 : 0;
    }

private:
    std::string sought_;
    std::vector<std::size_t> border_;  // border_[i]: longest proper border of the first i bytes
};

}  // namespace

std::size_t findNoCase(std::string_view t, std::string_view s, std::size_t from) {
    if (from > t.size() || s.size() > t.size() - from) return std::string_view::npos;
    if (s.empty()) return from;
    const FoldedMatcher matcher(s);
    std::size_t state = 0;
    for (std::size_t i = from; i < t.size(); ++i) {
        state = matcher.step(state, t[i]);
        if (state == matcher.size()) return i + 1 - s.size();
    }
    return std::string_view::npos;
}

bool contains(std::string_view text, std::string_view part) {
    return findExact(text, part) != std::string_view::npos;
}

std::size_t findExact(std::string_view t, std::string_view s, std::size_t from) {
    if (from > t.size() || s.size() > t.size() - from) return std::string_view::npos;
    if (s.empty()) return from;
    // The C library's search is linear in the text for any sought text.
    const void* at = ::memmem(t.data() + from, t.size() - from, s.data(), s.size());
    return at ? static_cast<std::size_t>(static_cast<const char*>(at) - t.data()) : std::string_view::npos;
}

bool holdsDoubledLineBreak(std::string_view text) {
    // From one line break to the next with the C library's scan for a byte, instead of a search
    // for a pair, which reads every byte at a time.
    for (const char mark : {'\r', '\n'}) {
        const char* at = text.data();
        const char* const end = text.data() + text.size();
        while (at < end) {
            const void* found = std::memchr(at, mark, static_cast<std::size_t>(end - at));
            if (!found) break;
            at = static_cast<const char*>(found) + 1;
            if (at < end && *at == mark) return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Wildcard patterns
//
// Every element other than "*" consumes exactly one character, so a pattern is compiled into a
// list of one-character tests and stars, and matched with the classic single-backtrack walk:
// on a mismatch only the latest star is widened. That is O(pattern * text) at worst, which keeps
// patterns built from user text from taking exponential time.

namespace {

enum class ElementKind : uint8_t { Star, AnyChar, Digit, Literal, List, NegatedList, Nothing };

struct Element {
    ElementKind kind;
    unsigned char literal = 0;    // Literal
    std::string_view members;     // List, NegatedList: what lies between "[" (or "[!") and "]"
};

Element element(ElementKind kind, unsigned char literal = 0, std::string_view members = {}) {
    return Element{kind, literal, members};
}

int signedCode(unsigned char c) { return static_cast<int8_t>(c); }

// Decides for one text character what a list accepts, reading the members the way the stored
// patterns were written: a range's lower end is the member before the "-" (none: code 0) and its
// upper end is read again as a member. Ranges compare signed codes.
bool listAccepts(std::string_view members, bool negated, unsigned char c) {
    int previous = 0;
    std::size_t i = 0;
    bool hit = false;
    while (i < members.size()) {
        const auto m = static_cast<unsigned char>(members[i]);
        if (m == '-') {
            if (i + 1 >= members.size()) return false;  // "-" right before "]": malformed
            const auto upper = static_cast<unsigned char>(members[i + 1]);
            if (previous <= signedCode(c) && signedCode(c) <= signedCode(upper)) {
                hit = true;
                break;
            }
            ++i;  // the upper end is read again as a member
            continue;
        }
        if (m == c) {
            hit = true;
            break;
        }
        previous = signedCode(m);
        ++i;
    }
    return negated ? !hit : hit;
}

// Splits a pattern into elements; the views point into pattern.
void compilePattern(std::string_view pattern, std::vector<Element>& out) {
    out.clear();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const auto c = static_cast<unsigned char>(pattern[i]);
        switch (c) {
            case '*':
                if (out.empty() || out.back().kind != ElementKind::Star) out.push_back(element(ElementKind::Star));
                break;
            case '?': out.push_back(element(ElementKind::AnyChar)); break;
            case '#': out.push_back(element(ElementKind::Digit)); break;
            case '[': {
                std::size_t start = i + 1;
                bool negated = false;
                if (start < pattern.size() && pattern[start] == '!') {
                    negated = true;
                    ++start;
                }
                const std::size_t close = pattern.find(']', start);
                if (close == std::string_view::npos) {
                    // An open list swallows the rest of the pattern and matches nothing.
                    out.push_back(element(ElementKind::Nothing));
                    return;
                }
                out.push_back(element(negated ? ElementKind::NegatedList : ElementKind::List, 0,
                                      pattern.substr(start, close - start)));
                i = close;
                break;
            }
            default: out.push_back(element(ElementKind::Literal, c)); break;
        }
    }
}

thread_local std::size_t tLikeSteps = 0;

bool elementAccepts(const Element& e, unsigned char c) {
    ++tLikeSteps;
    switch (e.kind) {
        case ElementKind::AnyChar: return true;
        case ElementKind::Digit: return c >= '0' && c <= '9';
        case ElementKind::Literal: return c == e.literal;
        case ElementKind::List: return listAccepts(e.members, false, c);
        case ElementKind::NegatedList: return listAccepts(e.members, true, c);
        case ElementKind::Star:
        case ElementKind::Nothing: return false;
    }
    return false;
}

// The character an element takes when it takes exactly one ("[?]" takes only "?"), or -1.
int onlyCharacter(const Element& e) {
    if (e.kind == ElementKind::Literal) return e.literal;
    if (e.kind == ElementKind::List && e.members.size() == 1 && e.members[0] != '-') {
        return static_cast<unsigned char>(e.members[0]);
    }
    return -1;
}

// Where the part of the pattern after a star can start matching: a part that holds a character it
// must take at offset k can start only k characters before that character stands in the text, so
// the walk jumps there with memchr instead of trying every place ("*[a-z]=[a-z]*" on a megabyte
// without "=" is one memchr, not a megabyte of tries).
class PartStarts {
public:
    PartStarts(const std::vector<Element>& el, std::size_t star, std::size_t end) {
        for (std::size_t k = star + 1; k < end && el[k].kind != ElementKind::Star; ++k) {
            const int c = onlyCharacter(el[k]);
            if (c >= 0) {
                offset_ = k - star - 1;
                character_ = c;
                return;
            }
        }
    }
    // The first place at or after `from` where the part may start, or npos.
    std::size_t next(std::string_view text, std::size_t from) const {
        if (character_ < 0) return from;
        if (from + offset_ >= text.size()) return std::string_view::npos;
        const void* found = std::memchr(text.data() + from + offset_, character_, text.size() - from - offset_);
        if (found == nullptr) return std::string_view::npos;
        return static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) - offset_;
    }

private:
    std::size_t offset_ = 0;
    int character_ = -1;
};

bool matchElements(const std::vector<Element>& el, std::string_view text) {
    std::size_t m = el.size();
    // What follows the last star consumes exactly the text's last characters, so it is tested
    // there first, and the walk then stops as soon as it reaches that star: "*ing" costs three
    // tests on any text, not a walk over all of it.
    std::size_t lastStar = m;  // m: no star
    for (std::size_t k = m; k-- > 0;) {
        if (el[k].kind == ElementKind::Star) {
            lastStar = k;
            break;
        }
    }
    const bool hasStar = lastStar != m;
    if (hasStar) {
        const std::size_t tail = m - lastStar - 1;
        if (text.size() < tail) return false;
        const std::size_t tailStart = text.size() - tail;
        for (std::size_t t = 0; t < tail; ++t) {
            if (!elementAccepts(el[lastStar + 1 + t], static_cast<unsigned char>(text[tailStart + t]))) return false;
        }
        text = text.substr(0, tailStart);
        m = lastStar + 1;
    }
    std::size_t i = 0;
    std::size_t j = 0;
    std::size_t star = m;  // none yet
    std::size_t resume = 0;
    PartStarts starts(el, m, m);
    while (j < text.size()) {
        if (hasStar && i == lastStar) return true;  // the last star takes whatever is left
        if (i < m && el[i].kind == ElementKind::Star) {
            star = i++;
            starts = PartStarts(el, star, m);
            resume = starts.next(text, j);
            if (resume == std::string_view::npos) return false;
            j = resume;
        } else if (i < m && elementAccepts(el[i], static_cast<unsigned char>(text[j]))) {
            ++i;
            ++j;
        } else if (star != m) {
            i = star + 1;
            resume = starts.next(text, resume + 1);
            if (resume == std::string_view::npos) return false;
            j = resume;
        } else {
            return false;
        }
    }
    while (i < m && el[i].kind == ElementKind::Star) ++i;
    return i == m;
}

}  // namespace

bool likeMatch(std::string_view text, std::string_view pattern, bool fold) {
    // Made per call: the engine is a library that must unload, and a thread-local with a
    // destructor would tie every thread that matched a pattern to the library's unloading.
    std::vector<Element> elements;
    elements.reserve(pattern.size());
    if (fold) {
        const std::string upperPattern = upperCase(pattern);
        compilePattern(upperPattern, elements);
        return matchElements(elements, upperCase(text));
    }
    compilePattern(pattern, elements);
    return matchElements(elements, text);
}

bool isLike(std::string_view text, std::string_view pattern) { return likeMatch(text, pattern, false); }

std::size_t likeMatchSteps() { return tLikeSteps; }

// ---------------------------------------------------------------------------------------------

int inStrRev(std::string_view t, std::string_view s, int start) {
    long long n = start >= 0 ? start : static_cast<long long>(t.size());
    n = std::min<long long>(n, static_cast<long long>(t.size()));
    const auto m = static_cast<long long>(s.size());
    if (m == 0) return static_cast<int>(n + 1);
    if (n < m) return 0;
    for (long long pos = n - m; pos >= 0; --pos)
        if (t.compare(static_cast<std::size_t>(pos), s.size(), s) == 0) return static_cast<int>(pos + 1);
    return 0;
}

std::string replaceAll(std::string_view t, std::string_view s, std::string_view r) {
    if (s.empty()) return std::string(t);
    // Built in one pass: a matcher follows the text while it is copied out, and a match takes its
    // bytes back off the end of the copy. Resuming at the start of the inserted text lets
    // runs collapse ("aaaa", "aa" -> "a" gives "a"). That only ends for certain when every
    // replacement shortens the text; otherwise the search resumes behind the inserted text, so each
    // occurrence is replaced once.
    const bool resumeAtInsert = r.size() < s.size();
    const FoldedMatcher matcher(s);
    // After a replacement the search starts afresh at the insert (or behind it), so the state it
    // continues in is always the same. An insert shorter than the sought text cannot hold a match.
    std::size_t stateAfterInsert = 0;
    if (resumeAtInsert) {
        for (char c : r) stateAfterInsert = matcher.step(stateAfterInsert, c);
    }
    // The copy is out followed by the bytes of t from `copied` on, which are appended in one piece
    // only when a match needs its bytes taken back.
    std::string out;
    out.reserve(t.size());
    std::size_t copied = 0;
    std::size_t state = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        state = matcher.step(state, t[i]);
        if (state != matcher.size()) continue;
        out.append(t, copied, i + 1 - copied);
        copied = i + 1;
        out.resize(out.size() - s.size());
        out.append(r);
        state = stateAfterInsert;
    }
    out.append(t, copied);
    return out;
}

void replaceExact(std::string& t, std::string_view s, std::string_view r) {
    if (s.empty()) return;
    std::string out;
    std::size_t from = 0;
    std::size_t p;
    while ((p = findExact(t, s, from)) != std::string::npos) {
        out.append(t, from, p - from);
        out.append(r);
        from = p + s.size();
    }
    if (from == 0) return;
    out.append(t, from, std::string::npos);
    t = std::move(out);
}

std::string textBetween(std::string_view after, std::string_view before, std::string_view t) {
    const auto len = static_cast<long long>(t.size());
    long long start = 1;
    if (!after.empty()) {
        const std::size_t at = t.find(after);
        start = (at == std::string_view::npos ? 1 : static_cast<long long>(at) + 1) +
                static_cast<long long>(after.size());
    }
    long long end = len + 1;
    if (!before.empty() && start - 1 <= len) {
        const std::size_t at = t.find(before, static_cast<std::size_t>(start - 1));
        if (at != std::string_view::npos) end = static_cast<long long>(at) + 1;
    }
    return trimSpaces(piece(t, start - 1, end - start));
}

}  // namespace zv
