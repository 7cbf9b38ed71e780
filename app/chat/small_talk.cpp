// The conversation rules that answer a line without the engine, and the steps that look at the
// user's line before the engine does (spelling corrections, teaching related words).
#include <array>
#include <string_view>

#include "program/chat_text.h"
#include "chat/chat_turn.h"
#include "chat/reply_rules.h"
#include "chat/spelling.h"
#include "personality/personality_files.h"
#include "zv/greetings.h"
#include "zv/letters.h"
#include "zv/text.h"

namespace zv::chat {
namespace {

// Wildcard test against the whole text, case-sensitive. A pattern built from user text that is
// malformed matches nothing.
bool like(std::string_view text, std::string_view pattern) { return zv::likeMatch(text, pattern, false); }

template <std::size_t N>
bool likeAny(std::string_view text, const std::array<std::string_view, N>& patterns) {
    for (std::string_view p : patterns)
        if (like(text, p)) return true;
    return false;
}

// The end of the terminal escape sequence that starts with the ESC at `at` (ECMA-48): a control
// sequence ("ESC [" parameters, then a final byte), a control string ("ESC ]", "ESC P", "ESC X",
// "ESC ^", "ESC _", up to BEL or "ESC \\"), or an escape with its intermediate and final bytes. One
// broken off by a byte that cannot end it ends before that byte; one cut off by the end of the
// text runs to the end.
std::size_t escapeSequenceEnd(std::string_view text, std::size_t at) {
    auto byteAt = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t i = at + 1;
    if (i >= text.size()) return i;
    const unsigned char kind = byteAt(i);
    if (kind == '[') {
        for (++i; i < text.size() && byteAt(i) >= 0x20 && byteAt(i) <= 0x3F; ++i) {}
        return i < text.size() && byteAt(i) >= 0x40 && byteAt(i) <= 0x7E ? i + 1 : i;
    }
    if (kind == ']' || kind == 'P' || kind == 'X' || kind == '^' || kind == '_') {
        for (++i; i < text.size(); ++i) {
            if (byteAt(i) == 0x07) return i + 1;
            if (byteAt(i) == 0x1B && i + 1 < text.size() && text[i + 1] == '\\') return i + 2;
        }
        return text.size();
    }
    for (; i < text.size() && byteAt(i) >= 0x20 && byteAt(i) <= 0x2F; ++i) {}
    return i < text.size() && byteAt(i) >= 0x30 && byteAt(i) <= 0x7E ? i + 1 : i;
}

bool isLineBreakOrTab(char c) { return c == '\r' || c == '\n' || c == '\t' || c == '\v' || c == '\f'; }

// Bytes that show nothing: control bytes and those Windows-1252 leaves unassigned.
bool showsNothing(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// A name as a paste may bring it, made printable: a run of blanks with a line break or a tab in it
// becomes one space (words on two lines stay two words), a terminal escape sequence goes whole
// (its parameters are no part of the name), and every other byte that shows nothing goes.
std::string printableName(std::string_view text) {
    std::string name;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == 0x1B) {
            i = escapeSequenceEnd(text, i);
        } else if (text[i] == ' ' || isLineBreakOrTab(text[i])) {
            const std::size_t start = i;
            bool breaks = false;
            for (; i < text.size() && (text[i] == ' ' || isLineBreakOrTab(text[i])); ++i) breaks |= text[i] != ' ';
            name.append(breaks ? std::string_view(" ") : text.substr(start, i - start));
        } else {
            if (!showsNothing(text[i])) name += text[i];
            ++i;
        }
    }
    return name;
}

}  // namespace

void ChatTurn::learnUserName() {
    // Her own words sent back by an empty Enter name no one: a name comes only from a typed line.
    if (talk_.lineRepeatsReply) return;
    const std::string& line = talk_.currentInput;
    const bool answersFirstTalkQuestion = talk_.previousReply == zv::kFirstTalkQuestion;
    std::string candidate;
    if (like(line, "*ou are speaking to *")) {
        candidate = wordsBetween("speaking to", ".", line);
    } else if (like(line, "*y name is *")) {
        candidate = wordsBetween("name is", ".", line);
    } else if (like(line, "*t is me *")) {
        candidate = wordsBetween("is me", ".", line);
    } else if (like(line, "*t is " + program_.userName + "[!" + std::string(zv::kSmallLetterMembers) + "]*")) {
        candidate = program_.userName;
    } else if (answersFirstTalkQuestion) {
        candidate = line;
    } else {
        return;
    }
    // A name is what can be shown and said, and a pasted page is not taken whole. A line with
    // nothing left names no one.
    constexpr std::size_t kLongestName = 40;
    candidate = zv::trimSpaces(zv::leftChars(zv::trimSpaces(printableName(candidate)), kLongestName));
    // The name keeps no full stop, nor the blank one leaves at its end ("Ann ." from a paste that
    // ends in a line break); a line of full stops names no one.
    std::string name = candidate;
    capitalise(name);
    name = zv::trimSpaces(withoutChar(name, '.'));
    if (name.empty()) return;
    talk_.awaitingAnswer = true;
    if (like(candidate, program_.userName)) {
        talk_.pendingReply = "And my name is " + program_.characterName + ".";
    } else {
        program_.userName = name;
        screen_.userNameEntered(name);
        const std::size_t which = pick(zv::kNameGreetings.size() + 1);
        const std::string followUp = which < zv::kNameGreetings.size()
                                         ? std::string(zv::kNameGreetings[which])
                                         : std::string(zv::kNameGreetingWithName) + name;
        talk_.pendingReply = "Hi " + name + "." + followUp;
    }
    // The question is answered now, not when this turn ends: a line typed while the answer is
    // spoken runs its own turn inside this one and is an ordinary line, not a second name.
    if (answersFirstTalkQuestion) talk_.previousReply = talk_.pendingReply;
}

void ChatTurn::greetByTimeOfDay() {
    talk_.awaitingAnswer = true;
    const std::string& name = program_.userName;
    talk_.pendingReply = "Hello " + name + ". I can't wait to talk.";
    const int t = services_.secondsSinceMidnight();
    constexpr int minute = 60, hour = 3600;
    if (t > minute && t < 11 * hour + 59 * minute) talk_.pendingReply = "Good morning " + name + ".";
    else if (t == 0) talk_.pendingReply = "Oh wow " + name + ". Its exactly midnight!";
    else if (t > 12 * hour && t < 18 * hour) talk_.pendingReply = "Good afternoon " + name + ".";
    else if (t > 18 * hour && t < 23 * hour + 59 * minute) talk_.pendingReply = "Good evening " + name + ".";
}

void ChatTurn::answerHello() {
    if (!zv::isHello(talk_.currentInput)) return;
    talk_.pendingReply = zv::kHelloReplies[pick(zv::kHelloReplies.size())];
    talk_.awaitingAnswer = true;
}

void ChatTurn::answerGoodbye() {
    if (zv::isGoodbye(talk_.currentInput))
        talk_.pendingReply = zv::kGoodbyeReplies[pick(zv::kGoodbyeReplies.size())];
}

void ChatTurn::answerHowAreYouOrThanks() {
    const std::string& line = talk_.currentInput;
    if (likeAny(line, zv::kHowAreYouPatterns)) {
        talk_.pendingReply = zv::kHowAreYouReplies[pick(zv::kHowAreYouReplies.size())];
        return;
    }
    if (like(line, "*hanks*") || like(line, "*hank you*")) {
        const std::array<std::string, 5> thanks{"Grin.", "You are so welcomed " + program_.userName + ".", "I mean it.",
                                                "Its only the truth.", "You are so nice to me."};
        talk_.pendingReply = thanks[pick(thanks.size())];
    }
}

void ChatTurn::answerNameQuestion() {
    if (like(talk_.currentInput, "*your name*[?]*"))
        talk_.pendingReply = "My name is " + program_.characterName + " and you are " + program_.userName + ".";
    if (like(talk_.currentInput, "*my name*[?]*"))
        talk_.pendingReply = "You are called " + program_.userName + " and I am " + program_.characterName + ".";
}

void ChatTurn::answerByReplyRules() {
    const std::string answer =
        matchReplyRules(state_.replyRules, talk_.lastInput, [this] { return services_.randomUnit(); });
    if (!answer.empty()) talk_.pendingReply = answer;
}

void ChatTurn::correctInputSpelling() { talk_.currentInput = correctSpelling(state_.spelling, talk_.currentInput); }

void ChatTurn::askAboutUnknownWord() {
    if (!program_.askAboutUnknownWordsOn) return;
    const std::string& memory = zv::memoryCopy(services_.engine(), personality_);
    for (const std::string& token : splitIntoTokens(talk_.currentInput, kWordTokenBound)) {
        if (zv::findNoCase(memory, token) != std::string::npos) continue;
        talk_.pendingReply = "I don't know this word: " + token + ". Please expain and use some sentences with it.";
        return;
    }
}

void ChatTurn::learnRelatedWords(const std::string& line) {
    const std::string before = personality_.relatedWordsText;
    teachRelatedWords(personality_.relatedWordsText, line);
    if (personality_.relatedWordsText != before) screen_.relatedWordsChanged();
}

}  // namespace zv::chat
