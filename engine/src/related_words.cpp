#include "related_words.h"

#include "core.h"
#include "zv/text.h"

namespace zv {
namespace {

RelatedWordsStore& store() {
    static RelatedWordsStore state;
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

// "[!a-z]*[!a-z]": first and last character are not letters (quotes, brackets, a full stop).
std::string withoutEnclosingMarks(std::string_view word) {
    std::string text(word);
    if (isLike(lowerCase(text), "[!a-z]*[!a-z]")) text = text.substr(1, text.size() - 2);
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

void addBothWays(std::string& table, std::string_view x, std::string_view y) {
    openForAppending(table);
    addRelation(table, x, y);
    addRelation(table, y, x);
    table += "\r\n";
}

}  // namespace

void addRelation(std::string& table, std::string_view word, std::string_view related) {
    const std::string key = asTableWord(word);
    const std::string entry = asTableWord(related);
    const std::size_t start = table.find("%" + key + "{");
    if (start == std::string::npos) {
        table += "%" + key + "{|" + entry + "|\r\n";
        return;
    }
    const std::size_t end = table.find("\r\n", start);
    const std::string record = end == std::string::npos ? std::string() : table.substr(start, end - start);
    if (isLike(record, "*|" + entry + "|*")) return;
    replaceExact(table, record, record + entry + "|");
}

void learnRelation(std::string_view inMessage) {
    if (isLike(inMessage, "*[?]*")) return;  // questions teach nothing
    // The marker is found in any letter case, so the words are cut from the lowered line.
    const std::string lowered = lowerCase(inMessage);
    std::string x;
    std::string y;
    if (isLike(lowered, "* relates to *")) {
        x = textBetween("", "relates to", lowered);
        y = textBetween("relates to", ".", lowered);
    } else if (isLike(lowered, "*[a-z]=[a-z]*")) {
        x = textBetween("", "=", lowered);
        y = textBetween("=", ".", lowered);
    } else {
        return;
    }
    // A side with no word in it ("* relates to *") is no relation.
    if (!holdsWordCharacter(asTableWord(x)) || !holdsWordCharacter(asTableWord(y))) return;
    addBothWays(store().text, x, y);
}

void addParsedRelation(std::string& table, std::string_view line) {
    addBothWays(table, textBetween("", "=", line), textBetween("=", ".", line));
}

}  // namespace zv
