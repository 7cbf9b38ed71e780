#include "zv/question_opening.h"

#include <algorithm>
#include <array>

#include "zv/text.h"

namespace zv {
namespace {

// "do" is missing on purpose: both switches take a "you" after it for the subject anywhere; "are"
// agrees with "am" first.
constexpr std::array<std::string_view, 17> kQuestionAuxiliaries{
    "have", "has", "had", "did", "does", "can", "could", "will", "would",
    "shall", "should", "may", "might", "must", "were", "won't", "can't"};
constexpr std::array<std::string_view, 8> kQuestionWords{"what", "where", "when", "why", "how", "who", "which", "whom"};
constexpr std::array<std::string_view, 13> kQuestionLeadWords{"so",  "and", "but",  "or",     "well", "oh", "ok",
                                                             "okay", "now", "then", "also", "anyway", "hey"};

template <std::size_t N>
bool isOneOf(const std::array<std::string_view, N>& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// Enough words for a few lead words and an address with their commas ("oh, and hey Zuva, what").
constexpr std::size_t kLongestLead = 8;

}  // namespace

void QuestionOpening::passed(std::string_view word) {
    const std::string lowered = lowerCase(word);
    previousOpens_ = isOneOf(kQuestionAuxiliaries, lowered) && leadsUpToAQuestion();
    if (prefix_.size() < kLongestLead) prefix_.push_back(lowered);
}

bool QuestionOpening::leadsUpToAQuestion() const {
    // Lead words and addresses may come one after another, as people open a question:
    // "hey Zuva, have you", "well, Zuva, what have you", "oh, and have you".
    std::size_t from = 0;
    for (;;) {
        if (from < prefix_.size() && isOneOf(kQuestionLeadWords, prefix_[from])) {
            ++from;
            if (from < prefix_.size() && prefix_[from] == ",") ++from;
        } else if (from + 1 < prefix_.size() && prefix_[from + 1] == ",") {
            from += 2;  // an address: "Zuva,"
        } else {
            break;
        }
    }
    const std::size_t rest = prefix_.size() - from;
    return rest == 0 || (rest == 1 && isOneOf(kQuestionWords, prefix_[from]));
}

}  // namespace zv
