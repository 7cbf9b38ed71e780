/*
 * Reads the spelling table's text into pairs, applies those pairs to a typed line, and edits the
 * text when pairs are added, replaced or deleted. The edits work on tableText alone and leave the
 * parsed pairs as they were, so loadSpellTable has to run again before the pairs reflect a change.
 * Loading and replacing share one parser, which is why a row taken from the pairs can be found
 * again in the text.
 */
#include "chat/spelling.h"

#include "program/chat_text.h"
#include "zv/text.h"

namespace zv::chat {
namespace {

// One pair as it stands in the table text: from the end of the previous pair up to and with the
// CR LF that ends this one (so lines without "#" before it belong to it).
struct SpellRecord {
    std::size_t start = 0, end = 0;
    std::string wrongRow, rightRow;
};

std::vector<SpellRecord> spellRecords(const std::string& text, std::size_t limit) {
    std::vector<SpellRecord> records;
    std::size_t p = 0;
    while (records.size() < limit) {
        // The first "#" parts the pair, so "a#b#c" reads as "a" and "b#c". A last line without its
        // CR LF is not taken as a pair.
        const std::size_t hash = text.find('#', p);
        if (hash == std::string::npos) break;
        const std::size_t lineEnd = text.find(kCrLf, hash);
        if (lineEnd == std::string::npos) break;
        SpellRecord r;
        r.start = p;
        // In "teh#the" plus CR LF the "#" is at 3 and the CR at 7, so the correction is 7 - 3 - 1
        // = 3 characters long and the next pair starts at 9.
        r.end = lineEnd + 2;
        r.wrongRow = withoutChar(std::string_view(text).substr(p, hash - p), '\r');
        r.rightRow = withoutChar(std::string_view(text).substr(hash + 1, lineEnd - hash - 1), '\r');
        records.push_back(std::move(r));
        p = lineEnd + 2;
    }
    return records;
}

// Rebuilds the text with every pair equal to (wrongRow, rightRow) replaced by `replacement`;
// returns how many were.
std::size_t replacePairs(std::string& text, const std::string& wrongRow, const std::string& rightRow,
                         const std::string& replacement) {
    std::string out;
    std::size_t copied = 0, replaced = 0;
    // Searches without the load limit, so copies beyond the last loaded pair are replaced too. The
    // offsets stay valid because the result is built in a separate string.
    for (const SpellRecord& r : spellRecords(text, std::string::npos)) {
        if (r.wrongRow != wrongRow || r.rightRow != rightRow) continue;
        out.append(text, copied, r.start - copied);
        out += replacement;
        copied = r.end;
        ++replaced;
    }
    // Keeps whatever follows the last replaced pair, including text that forms no pair.
    out.append(text, copied, std::string::npos);
    text = std::move(out);
    return replaced;
}

}  // namespace

void loadSpellTable(SpellTable& table, const std::optional<std::string>& fileText) {
    table.pairs.clear();
    if (!fileText) return;
    table.tableText = *fileText;
    // Must come before the parsing: later edits look for these rows in the tidied text.
    tidyLineBreaks(table.tableText);
    for (SpellRecord& r : spellRecords(table.tableText, kSpellPairLimit)) {
        SpellPair pair;
        pair.wrongRow = std::move(r.wrongRow);
        pair.rightRow = std::move(r.rightRow);
        // Rows keep a line feed that came from a line without "#", while the compared words drop
        // it: "foo", CR LF, "teh#the" gives the row "foo", LF, "teh" but the word "footeh".
        pair.wrong = withoutChar(pair.wrongRow, '\n');
        pair.right = withoutChar(pair.rightRow, '\n');
        pair.wrongLowered = zv::lowerCase(pair.wrong);
        table.pairs.push_back(std::move(pair));
    }
}

std::string correctSpelling(const SpellTable& table, std::string_view line) {
    std::string result;
    // Every word of the line is looked up: a long paste is corrected whole, never cut short.
    for (std::string token : splitIntoTokens(line, kEveryToken)) {
        for (const SpellPair& pair : table.pairs) {
            if (pair.wrong.empty()) break;  // an empty misspelling ends the table
            // The search goes on with the corrected word, so corrections can chain. With a to b
            // followed by b to c, "a" ends as "c"; with the pairs the other way round it ends as
            // "b".
            if (pair.wrongLowered == zv::lowerCase(token)) token = pair.right;
        }
        result += ' ';
        result += token;
    }
    // Each token was added with a blank before it, so the tokens "hi" and "." give " hi .", which
    // becomes " hi." here and "hi." after the trim.
    zv::replaceExact(result, " .", ".");
    zv::replaceExact(result, " ?", "?");
    zv::replaceExact(result, " !", "!");
    return trimBlanks(result);
}

// The closing CR LF matters because a last pair without one would not be read back.
std::string spellFileText(const std::string& tableText) { return kCrLf + tableText + kCrLf; }

SpellRefusal spellPairRefusal(const std::string& wrong, const std::string& right) {
    if (wrong.empty() || right.empty()) return SpellRefusal::EmptyBox;
    // Storing "c#" with "C sharp" would give "c##C sharp", which reads back as "c" and "#C sharp".
    // Line breaks are not tested here, so the caller must turn them away first.
    if (wrong.find('#') != std::string::npos) return SpellRefusal::HoldsSeparator;
    return SpellRefusal::None;
}

const char* refusalMessage(SpellRefusal refusal) {
    switch (refusal) {
        case SpellRefusal::EmptyBox: return kSpellBoxesMessage;
        case SpellRefusal::HoldsSeparator: return kSpellSeparatorMessage;
        case SpellRefusal::None: break;
    }
    return nullptr;
}

SpellRefusal addSpellPair(SpellTable& table, const std::string& wrong, const std::string& right) {
    const SpellRefusal refusal = spellPairRefusal(wrong, right);
    if (refusal != SpellRefusal::None) return refusal;
    table.tableText += wrong + "#" + right + kCrLf;
    tidyLineBreaks(table.tableText);
    return SpellRefusal::None;
}

bool deleteSpellPair(SpellTable& table, std::size_t row) {
    if (row >= table.pairs.size()) return false;
    const SpellPair pair = table.pairs[row];
    replacePairs(table.tableText, pair.wrongRow, pair.rightRow, "");
    return true;
}

SpellEdit storeEditedSpellPair(SpellTable& table, const std::string& openedWrong, const std::string& openedRight,
                               const std::string& wrong, const std::string& right) {
    if (spellPairRefusal(wrong, right) != SpellRefusal::None) return SpellEdit::Refused;
    // The opened texts must be the row forms, with any line feeds kept, since those are what is
    // compared. When nothing matches, the text stays as it was.
    if (replacePairs(table.tableText, openedWrong, openedRight, wrong + "#" + right + kCrLf) == 0)
        return SpellEdit::PairGone;
    tidyLineBreaks(table.tableText);
    return SpellEdit::Stored;
}

}  // namespace zv::chat
