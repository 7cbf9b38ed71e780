// The related-words table as the editor sees it: one record a line, "%word{|item|item|" CR LF.
// Plain C++: the editor window shows the rows and moves the user's edits through these functions.
//
// Edits act on whole record lines only. A record is a line that starts with "%" and holds "{"; its
// word runs from the "%" to the first "{", its items are the pieces after "{|", each ended by "|".
// A text that merely contains another record's text (a longer record with the same beginning, an
// item that looks like a record) is never cut into.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct RelatedWordsRow {
    std::string word;
    std::vector<std::string> items;  // as stored, apostrophes kept
};

// The records of the text in order (lines that are no record are passed over).
std::vector<RelatedWordsRow> relatedWordsRows(std::string_view text);
// The column headers of a grid over those rows: "Word", "Related 1" .. "Related N" for the largest
// item count N, and a last column "Empty", so every row has an empty cell to add an item in.
std::vector<std::string> relatedWordsHeaders(const std::vector<RelatedWordsRow>& rows);

// Words and items may not hold the characters that build a record ("|", "%", "{", "}") nor a line
// break: such a text would split or merge records.
bool isAcceptableRelatedWord(std::string_view text);

// The first record line of the word (without its CR LF), if there is one.
std::optional<std::string> relatedWordsRecord(std::string_view text, std::string_view word);

// Gives the first record of oldWord the word newWord; false (nothing changed) without such a record.
bool renameRelatedWord(std::string& text, std::string_view oldWord, std::string_view newWord);

// How a chosen item cell changes: the new text added at the end (an empty cell was chosen), the
// chosen item removed (no new text), or replaced (between apostrophes when it holds a blank).
// Every line equal to the word's record takes the new record; a record left without items goes.
// False when the word has no record or no item equal to the chosen one.
bool changeRelatedItem(std::string& text, std::string_view word, std::string_view item, bool cellWasEmpty,
                       std::string_view newText);

enum class ItemRemoval { Removed, OnlyItem, NotFound };
// Removes the chosen item of the word's record; the last item of a record is never removed this way.
ItemRemoval removeRelatedItem(std::string& text, std::string_view word, std::string_view item);

// Removes every line equal to the word's first record; false without a record.
bool removeRelatedRecord(std::string& text, std::string_view word);

// A table written as comma-separated lines, each ended by CR LF: the header row, then each row's
// word, items and empty fields up to the header's count. A cell holding a comma or a quote is
// written between quotes, its quotes doubled, so that it reads back whole.
std::string relatedWordsCsv(const std::vector<std::string>& headers, const std::vector<std::vector<std::string>>& rows);
// The whole related-words text as such a file, one line per record.
std::string relatedWordsTableCsv(std::string_view text);

// The related-words text of a comma-separated file, or why the file is refused.
struct CsvImport {
    std::string text;      // the new table unless refused
    bool refused = false;
    int badLine = 0;       // 1-based number of the line that is refused, 0 when the file as a whole is
    std::string reason;    // why, for the user
};
// The file is UTF-8 (as spreadsheets save "CSV UTF-8", with or without a byte-order mark) or
// Windows-1252, told apart by zv::fileTextToCp1252; a letter Windows-1252 cannot hold refuses the
// line it stands on, and so does a byte that is no UTF-8 in a file whose other letters are. Lines end in CR LF (or LF alone); fields are read as a spreadsheet writes them (a quoted field
// may hold commas, and "" in it is one quote). A line that holds "Word,Related 1", or whose fields
// are "Word" and "Related 1", or "Word" followed only by "Empty" and empty fields, is a header.
// Each other line with a word and related words gives "%" + first field + "{|", each further
// non-empty field followed by "|", and CR LF; any other line gives a lone CR LF. Refused: a line
// whose quotes do not close, whose first field is empty while others are not, whose fields hold a
// character a record cannot carry, or whose one field holds semicolons or tabs (a file written
// with another separator); and a file that yields no record at all (an empty file, one word a line).
CsvImport relatedWordsFromCsv(std::string_view fileBytes);

}  // namespace zv
