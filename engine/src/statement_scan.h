// The statement scan: the inner loop of the statement search. It walks the memory's statements,
// drops those the turn's trait dice, the awareness settings or the form of the exchange rule out,
// scores the rest against the search text and ranks those that reach the minimum score. With fewer
// than two candidates it tries once more with the exchange rules relaxed, and then stands in the
// last two statements of the memory.
//
// What the filters and the score need of a statement alone (its me/you/question form, its word
// classes, whether it has a subject, its lowered text) is worked out once when the memory is
// loaded, because the statement list only changes then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class KeywordTable;
struct WeightedWordRows;

struct ScanSettings {
    int32_t minimumScore = 0;
    int32_t sameWordValue = 0;
    double relatedWordValue = 0;
};

// A statement's score from its three terms: the keyword terms always count; the same-word and
// word-weight terms count only for a statement that has a subject, so one about nothing in
// particular is scored on its keywords alone. `hasSubject` is asked only when those two terms add
// something, because working the subject out costs more than the terms.
template <class HasSubject>
double statementScore(double keywordTerms, double sameWordTerm, double weightTerm, HasSubject&& hasSubject) {
    const double subjectTerms = sameWordTerm + weightTerm;
    if (subjectTerms == 0 || !hasSubject()) return keywordTerms;
    return keywordTerms + subjectTerms;
}

// The statement score for statements that are not the memory's (the threaded search's slots):
// the same terms, each worked out from the statement's text. Made for one search text, with the
// keyword rows and word-pair rows found for it and the engine's values as they stand; one thread
// uses it at a time.
class TextScore {
public:
    TextScore(std::string_view searchText, const std::vector<std::string>& words, const KeywordTable& keywords,
              const WeightedWordRows& pairRows, const ScanSettings& settings);
    ~TextScore();
    TextScore(const TextScore&) = delete;
    TextScore& operator=(const TextScore&) = delete;
    // hasSubject: whether the statement has a subject (StatementFacts::subject).
    double operator()(std::string_view statement, bool hasSubject);

private:
    struct Terms;
    std::unique_ptr<Terms> terms_;
};

// Scores and ranks the memory statements against the search text (the in-message with persons
// switched); fills the candidate arrays of the search.
void scanStatements(std::string searchText, const ScanSettings& settings);

// Form of a text, as the filters read it (case-sensitive substring tests).
bool hasYouWord(std::string_view text);   // "you" or "You"
bool hasMeWord(std::string_view text);    // " me ", "My", "my", " me?", " me." or a capital "I"
bool hasQuestionMark(std::string_view text);
bool meBeforeYou(std::string_view text);  // a "you" and a me-word, the me-word first
bool youBeforeMe(std::string_view text);  // a "you" or "You" and a me-word, the you-word first

// A line's form: whether it speaks of me, of you, which comes first, and whether it asks.
struct InMessageForm {
    bool me = false;
    bool you = false;
    bool youFirst = false;
    bool meFirst = false;
    bool question = false;
};
InMessageForm inMessageForm(std::string_view text);

// The words a search scores with: those of the (simplified) search text, at most 41, the first
// in lower case unless it is "I" or "You".
std::vector<std::string> searchWordsOf(std::string_view searchText);

// Reduces a search text to what it is about: "the sky is not blue" is searched as "blue", a line
// that does not want to talk about something as the previous in-message, and "you know." goes.
void simplifySearchText(std::string& text);

// What the scan needs of one statement alone.
struct StatementFacts {
    bool teaching = false;  // contains "=": no statement
    bool doI = false;       // contains "Do I"
    bool me = false;
    bool you = false;
    bool youFirst = false;
    bool meFirst = false;
    bool question = false;
    bool naughty = false;
    bool romantic = false;
    bool subject = false;
};
StatementFacts statementFacts(std::string_view statement);

// Works out the per-statement facts for the memory's current statement list. Runs after every
// memory load; the scan also redoes it when the list changed some other way. A large memory is
// prepared on a thread of its own: the call returns once the statements are copied.
void prepareStatementIndex();
// Returns when the last preparation is complete.
void waitForStatementPreparation();
// Ends the threads that sum ahead of the walks over a large memory (after the block each sums) and
// joins them; the next such walk starts them again.
void endScanHelpers();

// Tests compare the prepared scan with one that works everything out afresh for each statement.
void setScanUsesPreparedIndexForTests(bool prepared);
// Tests: a large memory's preparation thread first calls hold (until it returns, nothing is
// prepared); an empty function holds nothing.
void holdStatementPreparationForTests(std::function<void()> hold);
// Tests compare a walk whose blocks are summed ahead on `helpers` threads with one that sums them
// itself (0); below 0, as many helpers as the machine's cores allow.
void setScanSumsAheadForTests(int helpers);

}  // namespace zv
