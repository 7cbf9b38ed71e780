// The related-words text: records of a word and the words related to it, records separated by one
// blank line. Loaded whole from the program or appended from a personality's file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zv {

struct RelatedWordsStore {
    std::string text;
};

RelatedWordsStore& relatedWords();

// Replaces the text and collapses its blank-line runs.
void loadRelatedWords(std::string_view text);
// Every run of two or more CR LF pairs becomes exactly two, and a blank before such a run goes.
std::string collapseBlankLineRuns(std::string_view text);

// Table records: "%" key "{|" word "|" word "|" ... CR LF; keys and words in lower case, a word
// with a blank between apostrophes. The record of a word starts at the first "%" + word + "{".

// Learns the relation a statement states ("x relates to y", "x=y", "x = y"), in both directions,
// into the related-words text; true when the line taught one. Questions teach nothing. New records always start on a line of their own,
// and the text again ends with an empty line. A new record opens with its own key, as the bundled
// records do ("%forest{|forest|woods|"): the keyword table never matches the first word a row
// takes after its key, so a record holding only the related word would change no reply.
bool learnRelation(std::string_view inMessage);
// How a new record starts: with the related word (the parser's records), or with the key itself
// and then the related word (taught records).
enum class NewRecord { RelatedFirst, KeyFirst };
// Adds `related` to the record of `word` in `table` (a new record at the end when there is none);
// a word already in the record is not added twice.
void addRelation(std::string& table, std::string_view word, std::string_view related,
                 NewRecord shape = NewRecord::RelatedFirst);
// Learns "x=y" from a line into `table` (the word-table parser's result), in both directions.
void addParsedRelation(std::string& table, std::string_view line);

// The word-table parser's result held as lines with an index of their keys, so that learning a
// relation costs as much as the relation and not the whole table, with exactly the text that
// addParsedRelation(table, a + "=" + b) gives. It holds only texts whose every line is empty or one
// record, "%" key "{|" words "|", no key twice, and no "%" but at line starts.
class ParsedRelationLines {
public:
    // False (and nothing held) when the text is not of that form.
    bool adopt(std::string_view table);
    // Both words hold no line break, "%", "{", "|", "=", "." and no white space.
    void addBothWays(std::string_view a, std::string_view b);
    std::string text() const;

private:
    void add(const std::string& key, const std::string& entry);
    struct Record {
        std::string line;
        std::unordered_set<std::string> words;
    };
    std::vector<Record> lines_;
    std::unordered_map<std::string, std::size_t> lineOfKey_;
};

}  // namespace zv
