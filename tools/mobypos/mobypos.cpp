// Builds the word-class list Data\Mobypos.txt from the WordNet database and a hand-made list of
// function words. One line per word: the word, the byte 0xD7, then one code letter per class
// the word belongs to, CR LF. Lines are sorted by their bytes and every word stands once, so the
// readers' "last line of this word" lookup always finds all of a word's classes.
//
// Code letters: N noun, p plural noun, V verb, t transitive verb, i intransitive verb,
// A adjective, v adverb, C conjunction, P preposition, ! interjection, r pronoun,
// D definite article, I indefinite article.
//
// Usage: zv_mobypos <wordnet dir> <function words file> <output list> <output licence text>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "zv/files.h"

namespace {

// The order the letters are written in, so that equal input gives byte-equal output.
constexpr std::string_view kCodeOrder = "NpVtiAvCP!rDI";

using WordClasses = std::map<std::string, std::set<char>>;

std::string readTextFile(const std::filesystem::path& path) {
    std::string text;
    if (!zv::readWholeFile(path.string(), text)) throw std::runtime_error("cannot read " + path.string());
    return text;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; in >> field;) fields.push_back(field);
    return fields;
}

// The database files open with their licence, every line of it indented by two blanks.
bool isLicenceLine(const std::string& line) { return line.rfind("  ", 0) == 0; }

// Only single words can ever be looked up: the readers split sentences at blanks, and WordNet
// joins the words of a phrase with "_".
bool isSingleWord(const std::string& word) {
    if (word.empty()) return false;
    for (char c : word) {
        const bool letter = c >= 'a' && c <= 'z';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '\'' && c != '-' && c != '.' && c != '/') return false;
    }
    return true;
}

void addCode(WordClasses& classes, const std::string& word, char code) {
    if (isSingleWord(word)) classes[word].insert(code);
}

void readIndex(const std::filesystem::path& path, char code, WordClasses& classes) {
    for (const std::string& line : splitLines(readTextFile(path))) {
        if (isLicenceLine(line)) continue;
        const auto fields = splitFields(line);
        if (!fields.empty()) addCode(classes, fields[0], code);
    }
}

// Generic verb frames whose verb takes a direct object ("Somebody ----s something",
// "Somebody ----s somebody to INFINITIVE", "Somebody ----s that CLAUSE", ...); every other frame
// is used without one.
bool isTransitiveFrame(int frame) {
    static const std::set<int> transitive = {5,  8,  9,  10, 11, 14, 15, 16, 17,
                                             18, 19, 20, 21, 24, 25, 26, 30, 31};
    return transitive.count(frame) > 0;
}

std::string lowerAscii(std::string word) {
    for (char& c : word)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return word;
}

// Reads data.verb: per synset its words and the frames that apply to all or to one of them.
// Gives each verb the letters t and/or i by the frames it is used in.
std::map<std::string, std::set<char>> readVerbTransitivity(const std::filesystem::path& path) {
    std::map<std::string, std::set<char>> result;
    for (const std::string& line : splitLines(readTextFile(path))) {
        if (isLicenceLine(line)) continue;
        const auto fields = splitFields(line);
        if (fields.size() < 6) continue;
        const int wordCount = std::stoi(fields[3], nullptr, 16);
        std::vector<std::string> words;
        std::size_t at = 4;
        for (int w = 0; w < wordCount && at + 1 < fields.size(); ++w, at += 2) words.push_back(lowerAscii(fields[at]));
        if (at >= fields.size()) continue;
        const int pointerCount = std::stoi(fields[at]);
        at += 1 + 4 * static_cast<std::size_t>(pointerCount);
        if (at >= fields.size() || fields[at] == "|") continue;
        const int frameCount = std::stoi(fields[at]);
        ++at;
        for (int f = 0; f < frameCount && at + 2 < fields.size(); ++f, at += 3) {
            const int frame = std::stoi(fields[at + 1]);
            const int wordNumber = std::stoi(fields[at + 2], nullptr, 16);
            const char code = isTransitiveFrame(frame) ? 't' : 'i';
            for (int w = 0; w < static_cast<int>(words.size()); ++w)
                if (wordNumber == 0 || wordNumber == w + 1) result[words[w]].insert(code);
        }
    }
    return result;
}

// Exception lists: an irregular form followed by its base form(s), e.g. "told tell".
void readExceptions(const std::filesystem::path& path, const WordClasses& classes, char baseCode,
                    const std::set<char>& formCodes, const std::map<std::string, std::set<char>>* extraByBase,
                    WordClasses& out) {
    for (const std::string& line : splitLines(readTextFile(path))) {
        const auto fields = splitFields(line);
        if (fields.size() < 2 || !isSingleWord(fields[0])) continue;
        for (std::size_t b = 1; b < fields.size(); ++b) {
            const auto base = classes.find(fields[b]);
            if (base == classes.end() || base->second.count(baseCode) == 0) continue;
            for (char code : formCodes) out[fields[0]].insert(code);
            if (extraByBase == nullptr) continue;
            const auto extra = extraByBase->find(fields[b]);
            if (extra != extraByBase->end()) out[fields[0]].insert(extra->second.begin(), extra->second.end());
        }
    }
}

// The hand-made list: "word codes" per line; "#" starts a comment line.
void readFunctionWords(const std::filesystem::path& path, WordClasses& classes) {
    int lineNumber = 0;
    for (const std::string& line : splitLines(readTextFile(path))) {
        ++lineNumber;
        const auto fields = splitFields(line);
        if (fields.empty() || fields[0][0] == '#') continue;
        if (fields.size() != 2)
            throw std::runtime_error(path.string() + ":" + std::to_string(lineNumber) + ": expected a word and its codes");
        for (char code : fields[1]) {
            if (kCodeOrder.find(code) == std::string_view::npos)
                throw std::runtime_error(path.string() + ":" + std::to_string(lineNumber) + ": unknown code letter");
            classes[fields[0]].insert(code);
        }
    }
}

std::string renderList(const WordClasses& classes) {
    std::string text;
    for (const auto& [word, codes] : classes) {
        text += word;
        text += '\xD7';
        for (char code : kCodeOrder)
            if (codes.count(code) > 0) text += code;
        text += "\r\n";
    }
    return text;
}

// The database's licence asks for its notice to travel with every copy of data made from it.
std::string renderLicence(const std::filesystem::path& indexPath) {
    std::string text;
    for (const std::string& line : splitLines(readTextFile(indexPath))) {
        if (!isLicenceLine(line)) break;
        std::size_t start = line.find_first_not_of(' ');
        start = line.find(' ', start);  // past the line number
        std::string body = start == std::string::npos ? std::string() : line.substr(start + 1);
        while (!body.empty() && body.back() == ' ') body.pop_back();
        text += body + "\r\n";
    }
    return "The word-class list Mobypos.txt is made from WordNet 3.0, under this licence:\r\n\r\n" + text;
}

void writeOutput(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    if (!zv::writeFileAtomic(path.string(), text)) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: zv_mobypos <wordnet dir> <function words file> <output list> <output licence>\n";
        return 2;
    }
    try {
        const std::filesystem::path wordnet = argv[1];
        WordClasses classes;
        readIndex(wordnet / "index.noun", 'N', classes);
        readIndex(wordnet / "index.verb", 'V', classes);
        readIndex(wordnet / "index.adj", 'A', classes);
        readIndex(wordnet / "index.adv", 'v', classes);

        const auto transitivity = readVerbTransitivity(wordnet / "data.verb");
        for (auto& [word, codes] : classes) {
            if (codes.count('V') == 0) continue;
            const auto found = transitivity.find(word);
            if (found != transitivity.end()) codes.insert(found->second.begin(), found->second.end());
        }

        WordClasses forms;
        readExceptions(wordnet / "noun.exc", classes, 'N', {'p'}, nullptr, forms);
        readExceptions(wordnet / "verb.exc", classes, 'V', {'V'}, &transitivity, forms);
        readExceptions(wordnet / "adj.exc", classes, 'A', {'A'}, nullptr, forms);
        readExceptions(wordnet / "adv.exc", classes, 'v', {'v'}, nullptr, forms);
        for (const auto& [word, codes] : forms) classes[word].insert(codes.begin(), codes.end());

        readFunctionWords(argv[2], classes);

        writeOutput(argv[3], renderList(classes));
        writeOutput(argv[4], renderLicence(wordnet / "index.noun"));
    } catch (const std::exception& e) {
        std::cerr << "zv_mobypos: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
