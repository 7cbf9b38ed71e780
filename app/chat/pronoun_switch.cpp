/*
 * Turns a sentence round between speaker and listener, so that "I" becomes "you" and "you" becomes
 * "I" or "me". The text is split into tokens, which are switched from left to right; a decision
 * sees the tokens before it already switched and those after it still unswitched. A "you" is
 * settled by word lists first and by part-of-speech codes last. Quoted stretches stay as they are,
 * and the joined text is then cleared of surplus blanks.
 */
#include "chat/pronoun_switch.h"

#include <algorithm>
#include <array>
#include <vector>

#include "program/chat_text.h"
#include "zv/letters.h"
#include "zv/question_opening.h"
#include "zv/text.h"

namespace zv::chat {
namespace {

constexpr std::array<std::string_view, 4> kSubjectNextWords{"just", "hope", "would", "can"};
// Matched with exact case against tokens already switched. That is why "am" belongs here: in "Are
// you", "Are" has become "am" by the time "you" is looked at, which gives "am I".
constexpr std::array<std::string_view, 25> kSubjectPrevWords{
    "When", "when", "Well", "well", "If", "if", "Why", "why", "think", "and", "And", "sometimes",
    "Sometimes", "because", "Because", "do", "Do", "am", "Am", "but", "But", "that", "That", "guess",
    "hope"};
constexpr std::array<std::string_view, 23> kObjectPrevWords{
    "love", "Love", "getting", "tell", "Tell", "tells", "with", "With", "loves", "help", "Help", "are",
    "Are", "Let", "let", "make", "Make", "makes", "Makes", "making", "Making", "inside", "Inside"};
constexpr std::array<std::string_view, 2> kObjectNextWords{"sometimes", "baby"};

constexpr char kPartOfSpeechMark = static_cast<char>(0xD7);

template <std::size_t N>
bool isOneOf(const std::array<std::string_view, N>& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

bool containsNoCase(std::string_view text, std::string_view part) {
    return zv::findNoCase(text, part) != std::string::npos;
}

bool isLowerAlnum(char c) { return zv::isSmallLetter(c) || (c >= '0' && c <= '9'); }

// "I" or "me" for a "you" at index i; tokens before i are already switched. afterOpeningAuxiliary:
// the token before is an auxiliary that opens a question ("have you ever", "so, can you").
std::string subjectOrObjectYou(const std::vector<std::string>& tokens, std::size_t i, bool afterOpeningAuxiliary,
                               std::string_view partOfSpeechList) {
    // The first matching test wins, so the order of the tests is part of the rule.
    const std::string_view next = i + 1 < tokens.size() ? std::string_view(tokens[i + 1]) : "";
    const bool hasPrevious = i >= 1;
    const std::string_view previous = hasPrevious ? std::string_view(tokens[i - 1]) : "";
    // "telling you" gives "me", while "something you" and "anything you" pass on to the later
    // tests, since their "ing" is no verb ending.
    if (hasPrevious && containsNoCase(previous, "ing") && !containsNoCase(previous, "som") &&
        !containsNoCase(previous, "any"))
        return "me";
    if (isOneOf(kSubjectNextWords, next)) return "I";
    if (hasPrevious && isOneOf(kSubjectPrevWords, previous)) return "I";
    if (afterOpeningAuxiliary) return "I";
    if (hasPrevious && isOneOf(kObjectPrevWords, previous)) return "me";
    if (isOneOf(kObjectNextWords, next)) return "me";
    if (!hasPrevious) return "I";
    std::string before(previous);
    // Takes off a single final s to look up the base word: "sees" becomes "see", but "miss" stays
    // whole.
    if (before.size() >= 2 && before.back() == 's' && before[before.size() - 2] != 's') before.pop_back();
    const std::string beforeCodes = partOfSpeechCodes(partOfSpeechList, before);
    // A previous word missing from the list has no codes and so also gives "I". Past this point
    // "me" is the answer unless the next word has the code V.
    if (beforeCodes.find_first_of("VitPCA") == std::string::npos) return "I";
    const std::string nextCodes = next.empty() ? std::string() : partOfSpeechCodes(partOfSpeechList, next);
    return nextCodes.find('V') != std::string::npos ? "I" : "me";
}

// The switched form of token i, or the token itself. original holds the tokens as the text had them.
std::string switchedToken(const std::vector<std::string>& tokens, const std::vector<std::string>& original,
                          std::size_t i, bool afterOpeningAuxiliary, std::string_view partOfSpeechList) {
    const std::string& t = tokens[i];
    const bool hasPrevious = i >= 1;
    const std::string_view previous = hasPrevious ? std::string_view(tokens[i - 1]) : "";
    const std::string_view next = i + 1 < tokens.size() ? std::string_view(tokens[i + 1]) : "";
    if (t == "yours" || t == "Yours") return "mine";
    if (t == "I'm") return "You are";
    if (t == "mine" || t == "Mine") return "yours";
    if (t == "I") return "you";
    if (t == "me" || t == "Me") return "you";
    if (t == "myself" || t == "Myself") return "yourself";
    // Agreement follows the subject as the text had it: "I was" -> "you were", "you were" -> "I was".
    if (hasPrevious && t == "was" && original[i - 1] == "I") return "were";
    if (hasPrevious && t == "were" && original[i - 1] == "you") return "was";
    if (t == "yourself" || t == "Yourself") return "myself";
    if ((t == "are" || t == "Are") && next == "you") return "am";
    // In "you are", "you" has already become "I", so "are" follows it to "am".
    if ((t == "are" || t == "Are") && hasPrevious && previous == "I") return "am";
    // A previous token starting with a digit marks a time, so "8 am" keeps its "am".
    if ((t == "am" || t == "Am") && hasPrevious && !(previous.size() && previous[0] >= '0' && previous[0] <= '9'))
        return "are";
    if (t == "you" || t == "You") return subjectOrObjectYou(tokens, i, afterOpeningAuxiliary, partOfSpeechList);
    if (t == "my" || t == "My") return "your";
    if (t == "your" || t == "Your") return "my";
    if (t == "you're" || t == "You're") return "I am";
    return t;
}

}  // namespace

// Looks for a line end, the word and the mark, ignoring case, and returns what follows up to the
// next line end. If the word is listed more than once, the last entry wins; an unlisted word gives
// an empty string. An entry on the first line is found only if a line end stands before it.
std::string partOfSpeechCodes(std::string_view listText, std::string_view word) {
    const std::string key = std::string(kCrLf) + std::string(word) + kPartOfSpeechMark;
    std::string codes;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = zv::findNoCase(listText, key, from);
        if (at == std::string::npos) return codes;
        const std::size_t start = at + key.size();
        std::size_t end = listText.find(kCrLf, start);
        // The list's last line has no line end after it: its codes run to the end of the text.
        if (end == std::string::npos) end = listText.size();
        codes.assign(listText.substr(start, end - start));
        from = at + 1;
    }
}

void switchPersons(std::string& text, std::string_view partOfSpeechList) {
    if (text.empty()) return;
    std::vector<std::string> tokens = splitIntoTokens(text, kWordTokenBound);
    const std::vector<std::string> original = tokens;
    text.clear();
    bool quoted = false;
    zv::QuestionOpening opening;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i] == "\"" || tokens[i] == "'") quoted = !quoted;
        // previousOpens is asked before passed records token i, so it speaks of the tokens before
        // this one. passed gets the original word because the switched one could hide a question's
        // opening.
        if (!quoted) tokens[i] = switchedToken(tokens, original, i, opening.previousOpens(), partOfSpeechList);
        opening.passed(original[i]);
        text += ' ';
        text += tokens[i];
    }
    // The blanks must be tidied first, because the phrase mended next is matched with single
    // blanks.
    removeUnwantedSpaces(text);
    mendMisswitchedPhrase(text);
}

void removeUnwantedSpaces(std::string& text) {
    std::string t = trimBlanks(text);
    std::string packed;
    packed.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        // Drops a blank followed by another blank or by a comma, full stop, question mark or
        // exclamation mark: "Hi , you" becomes "Hi, you". Of several blanks in a row before a
        // word, the last stays.
        if (t[i] == ' ' && i + 1 < t.size()) {
            const char next = t[i + 1];
            if (next == ' ' || next == ',' || next == '.' || next == '?' || next == '!') continue;
        }
        packed += t[i];
    }
    t = std::move(packed);

    bool quoted = false;
    std::size_t p = 0;
    auto isQuoteApostrophe = [&](std::size_t at) {
        if (t[at] != '\'') return false;
        if (at == 0 || at + 1 == t.size()) return true;
        // An apostrophe between small letters or digits, as in "don't", belongs to the word and
        // does not open or close a quotation.
        return !(isLowerAlnum(t[at - 1]) && isLowerAlnum(t[at + 1]));
    };
    // An opening mark takes the blank after it, a closing mark the blank before it; after a closing
    // mark that lost its blank, p stands on the character that followed the mark.
    auto pullMark = [&] {
        quoted = !quoted;
        if (quoted) {
            if (p + 1 < t.size() && t[p + 1] == ' ') t.erase(p + 1, 1);
        } else if (p >= 1 && t[p - 1] == ' ') {
            t.erase(p - 1, 1);
        }
    };
    while (p < t.size()) {
        if (t[p] == '"') pullMark();
        // A separate test, not an else: a closing mark that lost its blank leaves p on the next
        // character, which may be an apostrophe or lie past the end.
        if (p < t.size() && isQuoteApostrophe(p)) pullMark();
        ++p;
    }
    text = std::move(t);
}

void mendMisswitchedPhrase(std::string& text) { text = zv::replaceAll(text, "love I just ", "love me just "); }

}  // namespace zv::chat
