#include "logic_words.h"

#include "core.h"
#include "keyword_table.h"
#include "person_switch.h"
#include "reply_turn.h"
#include "statement_search.h"
#include "zv/random.h"
#include "zv/text.h"

namespace zv {
namespace {

LogicWordsState& state() {
    static LogicWordsState& logic = lasting<LogicWordsState>();
    return logic;
}

void resetLogicWords() { state() = LogicWordsState{}; }
ZV_REGISTER_RESET(resetLogicWords);

constexpr std::size_t kClearedRows = 35;
constexpr std::size_t kClearedCells = 40;
constexpr std::size_t kCompetingRows = 36;
// A redraw that keeps meeting the question itself gives up after this many draws and takes the
// first cell that differs from it.
constexpr int kMaxRedraws = 1000;

// A cell of the row drawn at random, drawn again while it is the question itself and the row has
// other words. A row without words gives cell 0 without a draw.
std::size_t drawCell(const KeywordTable& table, std::size_t row, const std::string& question) {
    const int32_t count = table.count(row);
    auto cell = static_cast<std::size_t>(randomPick(count));
    if (count <= 1) return cell;
    bool anyOther = false;
    for (int32_t i = 0; i < count; ++i) anyOther = anyOther || table.cell(row, static_cast<std::size_t>(i)) != question;
    if (!anyOther) return cell;
    for (int draws = 0; table.cell(row, cell) == question; ++draws) {
        if (draws == kMaxRedraws) {
            cell = 0;
            while (table.cell(row, cell) == question) ++cell;
            break;
        }
        cell = static_cast<std::size_t>(randomPick(count));
    }
    return cell;
}

}  // namespace

LogicWordsState& logicWords() { return state(); }

void clearLogicTables() {
    keywordTables().logicWordsA.clearRows(kClearedRows, kClearedCells);
    keywordTables().logicWordsB.clearRows(kClearedRows, kClearedCells);
}

int16_t bestLogicRow() {
    const KeywordTable& table = keywordTables().logicWordsA;
    std::size_t best = 0;
    int32_t bestCount = table.count(0);
    for (std::size_t row = 1; row < kCompetingRows; ++row) {
        if (table.cell(row, 0).empty()) break;
        if (table.count(row) > bestCount) {
            best = row;
            bestCount = table.count(row);
        }
    }
    return static_cast<int16_t>(best);
}

void buildLogicAnswer() {
    LogicWordsState& s = state();
    s.relatedWord.clear();
    s.subjectLine.clear();
    clearLogicTables();

    ReplyTurn& turn = replyTurn();
    const std::string lowered = lowerCase(turn.currentInMessage);
    if (!contains(lowered, "what is ") && !contains(lowered, "what are ")) return;
    turn.currentInMessage = lowered;
    if (contains(turn.currentInMessage, "what is ")) turn.currentInMessage = replaceAll(turn.currentInMessage, "what is ", "");
    if (contains(turn.currentInMessage, "what are ")) turn.currentInMessage = replaceAll(turn.currentInMessage, "what are ", "");

    std::string question = lowerCase(turn.currentInMessage);
    switchPerson(question);
    if (contains(question, "?")) question = replaceAll(question, "?", "");

    extractLogicWords(question);
    extractLogicWordsDT3(question);
    const auto row = static_cast<std::size_t>(bestLogicRow());

    const KeywordTable& related = keywordTables().logicWordsA;
    const KeywordTable& weighted = keywordTables().logicWordsB;
    const std::size_t a = drawCell(related, row, question);
    std::string prefix;
    // A row with no related word (only its keyword, or nothing at all) names none; the word-weight
    // table is asked instead.
    if (related.count(row) <= 1 || related.cell(row, a) == question) {
        const std::size_t b = drawCell(weighted, row, question);
        if (weighted.count(row) > 1) {
            prefix = "I know that " + question + " is sometimes used with " + weighted.cell(row, b) + ", ";
        } else {
            prefix = "I'm not sure but ";
        }
        s.relatedWord = weighted.count(row) > 0 ? weighted.cell(row, b) : std::string();
    } else {
        prefix = "I know that " + question + " relates to " + related.cell(row, a) + ", ";
        s.relatedWord = related.cell(row, a);
    }

    s.subjectLine = question;
    searchStatements();
    std::string answer = " " + lowerCase(turn.chosenReply);
    replaceExact(answer, " i ", " I ");
    turn.chosenReply = prefix + answer;
}

}  // namespace zv
