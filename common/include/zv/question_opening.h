// Whether a "you" stands right behind an auxiliary that opens a question, which makes it the
// subject: "have you ever...", "what can you...", "so, have you...", "Zuva, what have you...".
// Elsewhere the same verbs keep "you" their object ("I have you now"). The engine's person switch
// and the program's own both ask here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zv {

class QuestionOpening {
public:
    // Feed every word of the text in order (a comma is a word of its own), in any letter case.
    void passed(std::string_view word);
    // The word passed last is an auxiliary that only a question word, lead words ("so", "and") and
    // addresses with their commas ("Zuva,") come before.
    bool previousOpens() const { return previousOpens_; }

private:
    bool leadsUpToAQuestion() const;
    std::vector<std::string> prefix_;  // the first words, lower-cased
    bool previousOpens_ = false;
};

}  // namespace zv
