// The user's reply rules: "when I say this, you say that". Data\ISayYouSay.dat holds one
// rule a line: up to three phrases each ended by "#", then one answer, two joined by "%" or three
// joined by "$". A rule fires when one of its phrases occurs anywhere in the user's line, letter
// case ignored, and answers with one of its answers at random, avoiding the answer given last.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::chat {

inline constexpr std::size_t kReplyRuleLimit = 10001;

struct ReplyRule {
    std::array<std::string, 3> phrases;  // packed from slot 0; empty = free
    std::array<std::string, 3> answers;
    std::string phraseText;  // the phrases joined by " - " (left list)
    std::string answerText;  // the answers joined by " - " (right list)
    std::string line;        // the rule line exactly as the rule text holds it
};

struct ReplyRuleTable {
    std::vector<ReplyRule> rules;  // in file order; the rule number is the index
    // The whole rule text as last loaded (tidied and framed by CR LF); the editors change it.
    std::string ruleText;
    // The rows of both lists, sorted by phrase text: each row is one rule's number.
    std::vector<std::size_t> rows;
    // The rule line of the rule open in the edit window; empty when none is open.
    std::string editedRuleLine;
    // The answer the rules gave last, whichever rule gave it.
    std::string lastAnswer;
};

// Fills the table from the file's text; nullopt (no file) leaves ruleText as it was and clears
// the rules. Stops cleanly after kReplyRuleLimit rules.
void loadReplyRules(ReplyRuleTable& table, const std::optional<std::string>& fileText);

// The answer for the user's line, or "" when no rule fires. random gives numbers in [0, 1).
std::string matchReplyRules(ReplyRuleTable& table, std::string_view lastInput,
                           const std::function<double()>& random);

// The rule line built from three phrase boxes and three answer boxes, top to bottom.
std::string buildRuleLine(const std::array<std::string, 3>& phrases, const std::array<std::string, 3>& answers);

// The file's content for every kind of write: the rule text's lines without blank ones, so that
// the file neither grows nor keeps the blank lines an older write left.
std::string ruleFileText(const std::string& ruleText);

// The marks that part phrases and answers in a rule line. A box that holds one would be read back
// cut at it, so the editors refuse such boxes.
inline constexpr std::string_view kRuleSeparators = "#%$";

// Edits of the rule text. A refused edit changes nothing.
enum class AddRuleRefusal { None, NoPhrase, NoAnswer, HoldsSeparator };
AddRuleRefusal addRule(ReplyRuleTable& table, const std::array<std::string, 3>& phrases,
                       const std::array<std::string, 3>& answers);
// Replaces every whole line equal to editedRuleLine by the new rule line. Refused while no rule line
// is open for editing, when a box holds a separator, and when the opened rule is no longer in the
// text (deleted meanwhile): the caller may offer to add it instead.
enum class RuleEdit { Stored, NoRuleOpen, HoldsSeparator, RuleGone };
RuleEdit storeEditedRule(ReplyRuleTable& table, const std::array<std::string, 3>& phrases,
                         const std::array<std::string, 3>& answers);
// Removes the rule's line and every other whole line equal to it.
bool deleteRule(ReplyRuleTable& table, std::size_t ruleNumber);

// Replaces every whole CR LF line of text equal to oldLine by newLine (removing the line and its
// CR LF when newLine is nullopt). Returns the number of lines changed.
std::size_t replaceWholeLines(std::string& text, std::string_view oldLine, const std::optional<std::string>& newLine);

inline constexpr const char* kNoPhraseMessage = "ISay column must have at least one entry.";
inline constexpr const char* kNoAnswerMessage = "USay column must have at least one entry.";
inline constexpr const char* kRuleSeparatorMessage =
    "A rule cannot hold the marks #, % or $: the rule file uses them to part phrases and answers. "
    "Please leave them out.";
inline constexpr const char* kRuleGoneQuestion =
    "The rule you are editing is no longer in the list: it was deleted while you edited it. "
    "Do you want to add your changes as a new rule?";
// What the user is told of a refused addition; null for None.
const char* refusalMessage(AddRuleRefusal refusal);

}  // namespace zv::chat
