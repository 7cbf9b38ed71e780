/*
 * Works on the related-words text as a string of CR LF lines and keeps no parsed copy between
 * calls. Reading functions split the text afresh and pick out the record lines. Item edits take
 * the first record of a word, build its changed line and put that in place of the whole old line,
 * so other lines come through unchanged. For comma-separated files, one path writes rows as quoted
 * fields; the other decodes a file, checks it line by line and gives back either a new text or the
 * reason for refusing it. The caller owns the text, and edits change it in place.
 */
#include "personality/related_words.h"

#include <algorithm>

#include "zv/letters.h"

namespace zv {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// One line of the text: where it starts and how long it is without its CR LF.
struct Line {
    std::size_t start = 0;
    std::size_t length = 0;
    bool ended = false;  // a CR LF follows
};

// Splits at CR LF pairs only; a lone CR or LF stays inside its line. A closing CR LF starts no
// further empty line, and ended tells whether one was there, so the text can be put together again
// exactly: "a\r\nb" gives {0, 1, true} and {3, 1, false}.
std::vector<Line> linesOf(std::string_view text) {
    std::vector<Line> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find(kCrLf, at);
        if (end == std::string_view::npos) {
            lines.push_back({at, text.size() - at, false});
            break;
        }
        lines.push_back({at, end - at, true});
        at = end + kCrLf.size();
    }
    return lines;
}

std::string_view lineText(std::string_view text, const Line& line) { return text.substr(line.start, line.length); }

bool isRecord(std::string_view line) { return line.starts_with('%') && line.find('{') != std::string_view::npos; }

// Needs a line that passed isRecord: without a "{" the whole rest of the line would pass for the
// word. In "%cat{|dog|" the "{" stands at 4, so three characters from 1 on give "cat".
std::string_view recordWord(std::string_view record) { return record.substr(1, record.find('{') - 1); }

std::vector<std::string> recordItems(std::string_view record) {
    std::vector<std::string> items;
    // In "%cat{|dog|cow|" the first item starts at 6, after the "{|". The bar at 13 ends the last
    // item and the loop stops at 14, so the closing bar adds no empty item; two bars side by side
    // do give one.
    std::size_t at = record.find('{') + 1;
    if (at < record.size() && record[at] == '|') ++at;
    while (at < record.size()) {
        std::size_t bar = record.find('|', at);
        if (bar == std::string_view::npos) bar = record.size();
        items.emplace_back(record.substr(at, bar - at));
        at = bar + 1;
    }
    return items;
}

// Replaces every whole line equal to oldLine by newLine; an empty newLine removes the lines with
// their CR LF.
void replaceLines(std::string& text, std::string_view oldLine, const std::optional<std::string>& newLine) {
    // The result is built apart and moved in at the end, since the line offsets hold only for the
    // unchanged text.
    std::string out;
    out.reserve(text.size());
    for (const Line& line : linesOf(text)) {
        const std::string_view piece = lineText(text, line);
        if (piece == oldLine) {
            if (!newLine) continue;
            out += *newLine;
        } else {
            out += piece;
        }
        if (line.ended) out += kCrLf;
    }
    text = std::move(out);
}

// Where the item stands whole between two bars after the record's "{", or npos.
std::size_t itemPosition(std::string_view record, std::string_view item) {
    // The bars on both sides keep "cat" from matching inside "|catfish|", and the search starts at
    // the "{" so that the word is passed over. Of several equal items the first is found; the + 1
    // below steps from the bar to the item.
    const std::string whole = "|" + std::string(item) + "|";
    const std::size_t at = record.find(whole, record.find('{'));
    return at == std::string_view::npos ? at : at + 1;
}

void putRecord(std::string& text, const std::string& oldRecord, const std::string& newRecord, std::string_view word) {
    replaceLines(text, oldRecord, newRecord);
    // Taking the only item out of "%cat{|dog|" leaves "%cat{|". A second pass removes that line,
    // and with it any line that already read so.
    const std::string empty = "%" + std::string(word) + "{|";
    if (newRecord == empty) replaceLines(text, empty, std::nullopt);
}

// The fields of one line as a spreadsheet writes them: separated by commas; a field that starts
// with a quote runs to its closing quote, may hold commas, and "" in it stands for one quote.
struct CsvLine {
    std::vector<std::string> fields;
    std::string problem;  // why the line cannot be read as fields, or empty
};

// A readable line gives at least one field: an empty line gives one empty field, and a comma at
// the end gives an empty last one, so a,"b,c", reads as a, then b,c, then an empty field. With a
// problem there are no fields, so the caller must check problem before it touches fields.front().
CsvLine csvFields(std::string_view line) {
    CsvLine result;
    std::size_t at = 0;
    while (true) {
        std::string field;
        if (at < line.size() && line[at] == '"') {
            ++at;
            while (true) {
                if (at >= line.size()) return {{}, "a quote is not closed on its line"};
                if (line[at] == '"') {
                    // The next character decides what a quote means: a second quote makes the pair
                    // one quote of the text, anything else makes it the closing quote.
                    if (at + 1 < line.size() && line[at + 1] == '"') {
                        field += '"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                field += line[at++];
            }
            if (at < line.size() && line[at] != ',') return {{}, "text follows a closing quote"};
        } else {
            const std::size_t comma = line.find(',', at);
            const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
            field.assign(line.substr(at, end - at));
            at = end;
        }
        result.fields.push_back(std::move(field));
        if (at >= line.size()) return result;
        ++at;  // the comma
    }
}

std::string csvField(const std::string& text) {
    // A text that starts with a quote is caught here too; written bare, csvFields would take that
    // quote for an opening one. The text say "hi" becomes "say ""hi""".
    if (text.find_first_of(",\"") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

bool isHeaderLine(std::string_view line, const std::vector<std::string>& fields) {
    if (line.find("Word,Related 1") != std::string_view::npos) return true;
    if (fields.size() < 2 || fields.front() != "Word") return false;
    if (fields[1] == "Related 1") return true;
    // relatedWordsHeaders gives just Word and Empty for a table without items. Without this case
    // such a header would be imported as the record "%Word{|Empty|".
    return std::all_of(fields.begin() + 1, fields.end(), [](const std::string& f) { return f.empty() || f == "Empty"; });
}

}  // namespace

std::vector<RelatedWordsRow> relatedWordsRows(std::string_view text) {
    std::vector<RelatedWordsRow> rows;
    for (const Line& line : linesOf(text)) {
        const std::string_view piece = lineText(text, line);
        if (isRecord(piece)) rows.push_back({std::string(recordWord(piece)), recordItems(piece)});
    }
    return rows;
}

std::vector<std::string> relatedWordsHeaders(const std::vector<RelatedWordsRow>& rows) {
    std::size_t most = 0;
    for (const RelatedWordsRow& row : rows) most = std::max(most, row.items.size());
    // For rows of two and three items the headers are Word, Related 1 to Related 3, and Empty:
    // five columns, one more than the longest row fills.
    std::vector<std::string> headers{"Word"};
    for (std::size_t c = 1; c <= most; ++c) headers.push_back("Related " + std::to_string(c));
    headers.emplace_back("Empty");
    return headers;
}

// An empty text passes, which the import needs for blank cells; a caller that needs a word has to
// test for that itself.
bool isAcceptableRelatedWord(std::string_view text) { return text.find_first_of("|%{}\r\n") == std::string_view::npos; }

std::optional<std::string> relatedWordsRecord(std::string_view text, std::string_view word) {
    for (const Line& line : linesOf(text)) {
        const std::string_view piece = lineText(text, line);
        // The comparison is exact, letter case included. The record is returned as a copy, so it
        // stays valid while the caller changes the text.
        if (isRecord(piece) && recordWord(piece) == word) return std::string(piece);
    }
    return std::nullopt;
}

bool renameRelatedWord(std::string& text, std::string_view oldWord, std::string_view newWord) {
    for (const Line& line : linesOf(text)) {
        const std::string_view piece = lineText(text, line);
        if (!isRecord(piece) || recordWord(piece) != oldWord) continue;
        // The offset skips the "%". The replacement can move the string's characters and shift the
        // lines after it, so piece and the remaining line offsets are out of date from here on,
        // and the function returns at once.
        text.replace(line.start + 1, oldWord.size(), newWord);
        return true;
    }
    return false;
}

bool changeRelatedItem(std::string& text, std::string_view word, std::string_view item, bool cellWasEmpty,
                       std::string_view newText) {
    const std::optional<std::string> record = relatedWordsRecord(text, word);
    if (!record) return false;
    std::string changed = *record;
    if (cellWasEmpty) {
        // Without this bar a new item would run into the last one: "%cat{|dog" and cow would give
        // "dogcow". With it the record becomes "%cat{|dog|cow|".
        if (!changed.ends_with('|')) changed += '|';
        changed += std::string(newText) + "|";
    } else {
        const std::size_t at = itemPosition(changed, item);
        if (at == std::string::npos) return false;
        // Erases the item together with the bar after it, so that the bar before it still
        // separates its neighbours: dog taken out of "%cat{|dog|cow|" leaves "%cat{|cow|".
        if (newText.empty()) changed.erase(at, item.size() + 1);
        else if (newText.find(' ') == std::string_view::npos) changed.replace(at, item.size(), newText);
        else changed.replace(at, item.size(), "'" + std::string(newText) + "'");
    }
    putRecord(text, *record, changed, word);
    return true;
}

ItemRemoval removeRelatedItem(std::string& text, std::string_view word, std::string_view item) {
    const std::optional<std::string> record = relatedWordsRecord(text, word);
    if (!record) return ItemRemoval::NotFound;
    // Counted before the item is looked for, so a record with one item answers OnlyItem whichever
    // item is asked for. Without this test changeRelatedItem would empty the record and putRecord
    // would drop it, word and all.
    if (recordItems(*record).size() <= 1) return ItemRemoval::OnlyItem;
    return changeRelatedItem(text, word, item, false, "") ? ItemRemoval::Removed : ItemRemoval::NotFound;
}

bool removeRelatedRecord(std::string& text, std::string_view word) {
    const std::optional<std::string> record = relatedWordsRecord(text, word);
    if (!record) return false;
    // Lines are compared whole, so another record of the same word with different items stays.
    replaceLines(text, *record, std::nullopt);
    return true;
}

std::string relatedWordsCsv(const std::vector<std::string>& headers, const std::vector<std::vector<std::string>>& rows) {
    auto line = [&headers](const std::vector<std::string>& cells) {
        std::string out;
        // The headers set the width: a shorter row is padded, so cat alone under three headers
        // gives "cat,,", and cells past the last header are left out.
        for (std::size_t c = 0; c < headers.size(); ++c) {
            if (c > 0) out += ',';
            if (c < cells.size()) out += csvField(cells[c]);
        }
        return out + std::string(kCrLf);
    };
    std::string csv = line(headers);
    for (const auto& row : rows) csv += line(row);
    return csv;
}

std::string relatedWordsTableCsv(std::string_view text) {
    const std::vector<RelatedWordsRow> rows = relatedWordsRows(text);
    std::vector<std::vector<std::string>> cells;
    cells.reserve(rows.size());
    for (const RelatedWordsRow& row : rows) {
        std::vector<std::string>& line = cells.emplace_back();
        line.push_back(row.word);
        line.insert(line.end(), row.items.begin(), row.items.end());
    }
    return relatedWordsCsv(relatedWordsHeaders(rows), cells);
}

CsvImport relatedWordsFromCsv(std::string_view fileBytes) {
    const FileText decoded = fileTextToCp1252(fileBytes);
    // Turns a position in the decoded text into a line number by counting the LFs before it, which
    // matches how number counts lines in the loop below.
    const auto lineAt = [&decoded](std::size_t at) {
        const std::string_view before = std::string_view(decoded.text).substr(0, at);
        return 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    };
    if (decoded.unstorable != 0)
        return {{}, true, lineAt(decoded.unstorableAt),
                "it holds the letter " + characterCode(decoded.unstorable) + ", which the personality files cannot store"};
    if (decoded.strayByte != 0) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        // The high four bits and then the low four each pick one digit: 0xE9 gives "E9".
        const std::string byte = {kHex[decoded.strayByte >> 4], kHex[decoded.strayByte & 0xF]};
        return {{}, true, lineAt(decoded.strayByteAt),
                "it holds the byte " + byte + ", which is no UTF-8 letter, while other letters of the file are UTF-8. "
                "Save the file again as \"CSV UTF-8\", or all of it in Windows-1252, and load it then"};
    }
    const std::string_view fileText = decoded.text;
    CsvImport result;
    std::size_t at = 0;
    int number = 0;
    int loneWordLine = 0;  // the first line that holds a word and nothing else
    bool anyRecord = false;
    while (true) {
        ++number;
        // Lines are cut before fields are read, so a quoted field cannot run over a line break. A
        // file that ends in a line break gets one more pass over an empty line: "cat,dog" with its
        // CR LF gives the record line and then a lone CR LF.
        const std::size_t lf = fileText.find('\n', at);
        std::string_view line = fileText.substr(at, lf == std::string_view::npos ? std::string_view::npos : lf - at);
        if (line.ends_with('\r')) line.remove_suffix(1);
        const CsvLine parsed = csvFields(line);
        if (!parsed.problem.empty()) return {{}, true, number, parsed.problem};
        const std::vector<std::string>& fields = parsed.fields;
        // Header lines are passed over wherever they stand and leave no line in the result.
        if (!isHeaderLine(line, fields)) {
            for (const std::string& field : fields) {
                if (isAcceptableRelatedWord(field)) continue;
                return {{}, true, number, "a word holds one of the characters | % { } or a line break"};
            }
            // A row of commas alone has no filled field and becomes an empty line; a word deleted
            // in the grid leaves such a row in an exported file.
            const auto filled = std::count_if(fields.begin(), fields.end(), [](const std::string& f) { return !f.empty(); });
            if (fields.front().empty() && filled > 0) return {{}, true, number, "it has related words but no word"};
            // A spreadsheet set to another separator writes the whole row into one field.
            if (filled == 1 && fields.front().find(';') != std::string::npos)
                return {{}, true, number, "its words are separated by semicolons, not by commas"};
            if (filled == 1 && fields.front().find('\t') != std::string::npos)
                return {{}, true, number, "its words are separated by tabs, not by commas"};
            // Remembered rather than refused, since it matters only when no line of the file makes
            // a record. Otherwise the lone word is dropped and an empty line stands in its place.
            if (filled == 1 && loneWordLine == 0) loneWordLine = number;
            // A word without related words makes no record, as the editor drops a record that
            // loses its last item.
            if (filled > 1) {
                anyRecord = true;
                result.text += "%" + fields.front() + "{|";
                // Blank cells between items are skipped, so "cat,dog,,cow" gives "%cat{|dog|cow|".
                for (std::size_t f = 1; f < fields.size(); ++f)
                    if (!fields[f].empty()) result.text += fields[f] + "|";
            }
            result.text += kCrLf;
        }
        if (lf == std::string_view::npos) break;
        at = lf + 1;
    }
    if (anyRecord) return result;
    if (loneWordLine > 0)
        return {{}, true, loneWordLine, "it holds a word but no related word, and no line of the file holds both"};
    return {{}, true, 0, "it holds no word with related words"};
}

}  // namespace zv
