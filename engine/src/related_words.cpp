#include "related_words.h"

#include <optional>

#include "core.h"
#include "zv/taught_relation.h"
#include "zv/letters.h"
#include "zv/text.h"

namespace zv {
namespace {

RelatedWordsStore& store() {
    static RelatedWordsStore& state = lasting<RelatedWordsStore>();
    return state;
}

void resetRelatedWords() { store() = RelatedWordsStore{}; }
ZV_REGISTER_RESET(resetRelatedWords);

}  // namespace

RelatedWordsStore& relatedWords() { return store(); }

std::string collapseBlankLineRuns(std::string_view text) {
    // The search resumes at each replacement, so every longer run shrinks step by step.
    std::string collapsed = replaceAll(text, "\r\n\r\n\r\n\r\n", "\r\n\r\n");
    collapsed = replaceAll(collapsed, "\r\n\r\n\r\n", "\r\n\r\n");
    return replaceAll(collapsed, " \r\n\r\n", "\r\n\r\n");
}

void loadRelatedWords(std::string_view text) { store().text = collapseBlankLineRuns(text); }

// ---------------------------------------------------------------------------------------------
// Learning relations

namespace {

// First and last character are not letters (quotes, brackets, a full stop): "'été'" loses its
// quotes, "été" keeps its accented ends.
std::string withoutEnclosingMarks(std::string_view word) {
    std::string text(word);
    if (text.size() >= 2 && !isLetter(text.front()) && !isLetter(text.back())) text = text.substr(1, text.size() - 2);
    return text;
}

std::string asTableWord(std::string_view word) {
    std::string text = lowerCase(withoutEnclosingMarks(word));
    if (isLike(text, "* *")) text = "'" + text + "'";
    return text;
}

// New records go on lines of their own behind the last record: a closing empty line is opened
// (a text that is only an empty line becomes empty), and a last record without its line end gets
// one, so it can still be extended.
void openForAppending(std::string& table) {
    if (table == "\r\n" || table.ends_with("\r\n\r\n")) {
        table.resize(table.size() - 2);
    } else if (!table.empty() && !table.ends_with("\r\n")) {
        table += "\r\n";
    }
}

void addBothWays(std::string& table, std::string_view x, std::string_view y, NewRecord shape) {
    openForAppending(table);
    addRelation(table, x, y, shape);
    addRelation(table, y, x, shape);
    table += "\r\n";
}

}  // namespace

void addRelation(std::string& table, std::string_view word, std::string_view related, NewRecord shape) {
    const std::string key = asTableWord(word);
    const std::string entry = asTableWord(related);
    const std::size_t start = table.find("%" + key + "{");
    if (start == std::string::npos) {
        const std::string opening = shape == NewRecord::KeyFirst && key != entry ? key + "|" : std::string();
        table += "%" + key + "{|" + opening + entry + "|\r\n";
        return;
    }
    const std::size_t end = table.find("\r\n", start);
    const std::string record = end == std::string::npos ? std::string() : table.substr(start, end - start);
    if (isLike(record, "*|" + entry + "|*")) return;
    replaceExact(table, record, record + entry + "|");
}

bool learnRelation(std::string_view inMessage) {
    const std::optional<TaughtRelation> relation = taughtRelation(inMessage);
    if (!relation) return false;
    // A side that loses every word to its enclosing marks ("11") is no relation either.
    if (!holdsWordCharacter(asTableWord(relation->word)) || !holdsWordCharacter(asTableWord(relation->related))) {
        return false;
    }
    addBothWays(store().text, relation->word, relation->related, NewRecord::KeyFirst);
    return true;
}

void addParsedRelation(std::string& table, std::string_view line) {
    addBothWays(table, textBetween("", "=", line), textBetween("=", ".", line), NewRecord::RelatedFirst);
}

// ---------------------------------------------------------------------------------------------
// The parser's result as lines

namespace {

bool hasPatternCharacter(std::string_view word) { return word.find_first_of("*?#[") != std::string_view::npos; }

}  // namespace

bool ParsedRelationLines::adopt(std::string_view table) {
    lines_.clear();
    lineOfKey_.clear();
    std::size_t start = 0;
    while (start < table.size()) {
        const std::size_t end = table.find("\r\n", start);
        if (end == std::string_view::npos) return false;  // a last line without its line end
        const std::string_view line = table.substr(start, end - start);
        start = end + 2;
        Record record;
        record.line = std::string(line);
        if (!line.empty()) {
            const std::size_t open = line.find('{');
            if (line[0] != '%' || open == std::string_view::npos || line.find('%', 1) != std::string_view::npos ||
                line.size() < open + 2 || line[open + 1] != '|' || line.back() != '|') {
                return false;
            }
            const std::string key(line.substr(1, open - 1));
            if (!lineOfKey_.emplace(key, lines_.size()).second) return false;
            for (std::size_t p = open + 1; p + 1 < line.size();) {
                const std::size_t next = line.find('|', p + 1);
                record.words.emplace(line.substr(p + 1, next - p - 1));
                p = next;
            }
        }
        lines_.push_back(std::move(record));
    }
    return true;
}

void ParsedRelationLines::add(const std::string& key, const std::string& entry) {
    const auto found = lineOfKey_.find(key);
    if (found == lineOfKey_.end()) {
        lineOfKey_.emplace(key, lines_.size());
        lines_.push_back(Record{"%" + key + "{|" + entry + "|", {entry}});
        return;
    }
    Record& record = lines_[found->second];
    // A word holding pattern characters is looked for as the pattern it is, as the table always did.
    const bool known = hasPatternCharacter(entry) ? isLike(record.line, "*|" + entry + "|*") : record.words.count(entry) > 0;
    if (known) return;
    record.line += entry;
    record.line += '|';
    record.words.insert(entry);
}

void ParsedRelationLines::addBothWays(std::string_view a, std::string_view b) {
    if (!lines_.empty() && lines_.back().line.empty()) lines_.pop_back();
    const std::string x = asTableWord(a);
    const std::string y = asTableWord(b);
    add(x, y);
    add(y, x);
    lines_.push_back(Record{});
}

std::string ParsedRelationLines::text() const {
    std::string out;
    for (const Record& record : lines_) {
        out += record.line;
        out += "\r\n";
    }
    return out;
}

}  // namespace zv
