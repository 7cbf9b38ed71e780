/*
 * Parses the rule text into a table, answers the user's line from it and edits the text.
 * loadReplyRules() cuts each line that holds a # into phrases and answers, and matchReplyRules()
 * tries those rules in file order until one fires. addRule(), storeEditedRule() and deleteRule()
 * change ruleText alone, so rules and rows show the old state until the text is loaded again.
 * buildRuleLine() writes the form that readRuleLine() reads, which is why boxes holding a
 * separator are refused first.
 */
#include "chat/reply_rules.h"

#include <algorithm>

#include "program/chat_text.h"
#include "program/profile_records.h"
#include "zv/text.h"

namespace zv::chat {
namespace {

std::string joinWith(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

// Answers after the phrases: three joined by "$" when two "$" cut them, else two joined by "%",
// else one. A marker that cannot cut its form (a single "$", as in an answer "$5") stays inside
// the one answer it belongs to.
std::vector<std::string> cutAnswers(std::string_view part) {
    const std::size_t dollar1 = part.find('$');
    const std::size_t dollar2 = dollar1 == std::string_view::npos ? dollar1 : part.find('$', dollar1 + 1);
    if (dollar2 != std::string_view::npos)
        return {std::string(part.substr(0, dollar1)), std::string(part.substr(dollar1 + 1, dollar2 - dollar1 - 1)),
                std::string(part.substr(dollar2 + 1))};
    const std::size_t percent = part.find('%');
    if (percent != std::string_view::npos)
        return {std::string(part.substr(0, percent)), std::string(part.substr(percent + 1))};
    return {std::string(part)};
}

// Expects a line with at least one #, as loadReplyRules() passes. "hi#hey#hello%good day" gives
// the phrases "hi" and "hey", the answers "hello" and "good day", and the list texts "hi - hey"
// and "hello - good day".
ReplyRule readRuleLine(std::string_view line) {
    ReplyRule rule;
    rule.line = std::string(line);
    std::vector<std::string> phrases;
    std::size_t phraseEnd = std::string_view::npos;
    std::size_t from = 0;
    // Stops after three phrases; a fourth # is left inside the answer part.
    for (int i = 0; i < 3; ++i) {
        const std::size_t hash = line.find('#', from);
        if (hash == std::string_view::npos) break;
        phrases.emplace_back(line.substr(from, hash - from));
        phraseEnd = hash;
        from = hash + 1;
    }
    for (std::size_t i = 0; i < phrases.size(); ++i) rule.phrases[i] = phrases[i];
    rule.phraseText = joinWith(phrases, " - ");
    const std::vector<std::string> answers = cutAnswers(line.substr(phraseEnd + 1));
    for (std::size_t i = 0; i < answers.size(); ++i) rule.answers[i] = answers[i];
    rule.answerText = joinWith(answers, " - ");
    return rule;
}

bool holdsSeparator(const std::array<std::string, 3>& boxes) {
    return std::any_of(boxes.begin(), boxes.end(),
                       [](const std::string& box) { return box.find_first_of(kRuleSeparators) != std::string::npos; });
}

bool lessNoCase(const std::string& a, const std::string& b) { return zv::lowerCase(a) < zv::lowerCase(b); }

}  // namespace

void loadReplyRules(ReplyRuleTable& table, const std::optional<std::string>& fileText) {
    table.rules.clear();
    table.rows.clear();
    if (!fileText) return;
    // The added break ends the last rule even when the file stops without one.
    std::string text = *fileText + kCrLf;
    tidyLineBreaks(text);
    // Gives the first rule a break before it as well, so ruleText has the same frame at both ends.
    text = kCrLf + text;
    table.ruleText = text;

    std::size_t position = 0;
    while (table.rules.size() < kReplyRuleLimit) {
        const std::size_t hash = text.find('#', position);
        if (hash == std::string::npos) break;
        // Finds the line around the # by looking back and ahead for breaks. In CR LF "hi#hello" CR
        // LF the # is at 4, the breaks at 0 and 10, so the line is the 8 characters from 2. Lines
        // without a # are never picked up.
        const std::size_t before = text.rfind(kCrLf, hash);
        const std::size_t start = before == std::string::npos ? 0 : before + 2;
        std::size_t end = text.find(kCrLf, hash);
        if (end == std::string::npos) end = text.size();
        table.rules.push_back(readRuleLine(std::string_view(text).substr(start, end - start)));
        // Continues behind the whole line, so its second and third # do not start further rules.
        position = end;
    }
    table.rows.resize(table.rules.size());
    // Sorts rule numbers rather than the rules, because matching depends on file order. Rules with
    // equal phrase text keep that order among themselves.
    for (std::size_t i = 0; i < table.rows.size(); ++i) table.rows[i] = i;
    std::stable_sort(table.rows.begin(), table.rows.end(), [&](std::size_t a, std::size_t b) {
        return lessNoCase(table.rules[a].phraseText, table.rules[b].phraseText);
    });
}

std::string matchReplyRules(ReplyRuleTable& table, std::string_view lastInput, const std::function<double()>& random) {
    const std::string line = zv::lowerCase(lastInput);
    // Scales the random number to a slot: 0.7 with three answers gives 2.1, so slot 2. The cap
    // keeps the index valid should random() return 1. The count must not be 0, or count - 1 would
    // wrap round.
    auto pick = [&](std::size_t count) {
        const auto slot = static_cast<std::size_t>(random() * static_cast<double>(count));
        return std::min(slot, count - 1);
    };
    for (const ReplyRule& rule : table.rules) {
        // Phrases under two characters never fire. That also leaves out the free slots, whose
        // empty text would be found in every line.
        const bool fires = std::any_of(rule.phrases.begin(), rule.phrases.end(), [&](const std::string& phrase) {
            return phrase.size() >= 2 && line.find(zv::lowerCase(phrase)) != std::string::npos;
        });
        if (!fires) continue;
        const auto n = static_cast<std::size_t>(
            std::count_if(rule.answers.begin(), rule.answers.end(), [](const std::string& a) { return !a.empty(); }));
        // A rule without answers gives slot 0, which is empty; it still ends the search, so later
        // rules are not tried.
        std::string reply = rule.answers[n == 0 ? 0 : pick(n)];
        // With "yes", "no", "maybe" and "no" given last, drawing "no" leaves slots 0 and 2; a
        // second draw of 0.5 then takes slot 2, "maybe". A rule with a single answer repeats it.
        if (reply == table.lastAnswer && n > 1) {
            // Drawing again until the answer differs is a uniform draw among the answers that differ;
            // when every answer equals the last one, it stands.
            std::vector<std::size_t> others;
            for (std::size_t s = 0; s < n; ++s)
                if (rule.answers[s] != table.lastAnswer) others.push_back(s);
            if (!others.empty()) reply = rule.answers[others[pick(others.size())]];
        }
        // Kept in the table, not in the rule, so a repeat is also avoided when another rule gave
        // the same answer.
        table.lastAnswer = reply;
        return reply;
    }
    return {};
}

// Empty boxes close up: phrases "hi", "", "hello" with answers "yes", "", "no" give
// "hi#hello#yes%no". The number of filled answers chooses the separator, and the one left over at
// the end is dropped.
std::string buildRuleLine(const std::array<std::string, 3>& phrases, const std::array<std::string, 3>& answers) {
    std::string phrasePart;
    for (const std::string& p : phrases)
        if (!p.empty()) phrasePart += p + "#";
    std::vector<std::string> filled;
    for (const std::string& a : answers)
        if (!a.empty()) filled.push_back(a);
    std::string answerPart;
    if (filled.size() == 1) {
        answerPart = filled[0];
    } else if (filled.size() == 2) {
        for (const std::string& a : filled) answerPart += a + "%";
    } else if (filled.size() == 3) {
        for (const std::string& a : answers) answerPart += a + "$";
    }
    if (answerPart.ends_with('%')) answerPart.pop_back();
    if (answerPart.ends_with('$')) answerPart.pop_back();
    return phrasePart + answerPart;
}

std::string ruleFileText(const std::string& ruleText) { return zv::records::withoutBlankLines(ruleText); }

AddRuleRefusal addRule(ReplyRuleTable& table, const std::array<std::string, 3>& phrases,
                       const std::array<std::string, 3>& answers) {
    auto allEmpty = [](const std::array<std::string, 3>& boxes) {
        return std::all_of(boxes.begin(), boxes.end(), [](const std::string& s) { return s.empty(); });
    };
    // All refusals come before the first change to ruleText. A missing phrase is reported ahead of
    // a missing answer, and both ahead of a separator.
    if (allEmpty(phrases)) return AddRuleRefusal::NoPhrase;
    if (allEmpty(answers)) return AddRuleRefusal::NoAnswer;
    if (holdsSeparator(phrases) || holdsSeparator(answers)) return AddRuleRefusal::HoldsSeparator;
    table.ruleText += buildRuleLine(phrases, answers) + kCrLf;
    tidyLineBreaks(table.ruleText);
    return AddRuleRefusal::None;
}

const char* refusalMessage(AddRuleRefusal refusal) {
    switch (refusal) {
        case AddRuleRefusal::NoPhrase: return kNoPhraseMessage;
        case AddRuleRefusal::NoAnswer: return kNoAnswerMessage;
        case AddRuleRefusal::HoldsSeparator: return kRuleSeparatorMessage;
        case AddRuleRefusal::None: break;
    }
    return nullptr;
}

RuleEdit storeEditedRule(ReplyRuleTable& table, const std::array<std::string, 3>& phrases,
                         const std::array<std::string, 3>& answers) {
    if (table.editedRuleLine.empty()) return RuleEdit::NoRuleOpen;
    if (holdsSeparator(phrases) || holdsSeparator(answers)) return RuleEdit::HoldsSeparator;
    // Works on a copy, so ruleText stays as it was when the opened line is not found.
    std::string text = table.ruleText;
    tidyLineBreaks(text);
    // Every line equal to the opened one is rewritten, so duplicates of a rule change together.
    // editedRuleLine itself is not updated here.
    if (replaceWholeLines(text, table.editedRuleLine, buildRuleLine(phrases, answers)) == 0) return RuleEdit::RuleGone;
    tidyLineBreaks(text);
    table.ruleText = std::move(text);
    return RuleEdit::Stored;
}

// The number counts in rules as last loaded; the line's text, not its position, is what gets
// looked up in ruleText.
bool deleteRule(ReplyRuleTable& table, std::size_t ruleNumber) {
    if (ruleNumber >= table.rules.size() || table.rules[ruleNumber].line.empty()) return false;
    replaceWholeLines(table.ruleText, table.rules[ruleNumber].line, std::nullopt);
    return true;
}

std::size_t replaceWholeLines(std::string& text, std::string_view oldLine, const std::optional<std::string>& newLine) {
    std::vector<std::string> lines = splitCrLf(text);
    std::vector<std::string> kept;
    std::size_t changed = 0;
    for (std::string& line : lines) {
        // Compares exactly, letter case and blanks included, unlike the matching of phrases.
        if (line != oldLine) {
            kept.push_back(std::move(line));
            continue;
        }
        ++changed;
        if (newLine) kept.push_back(*newLine);
    }
    // Without a hit the text is not rebuilt and stays byte for byte the same.
    if (changed) text = joinCrLf(kept);
    return changed;
}

}  // namespace zv::chat
