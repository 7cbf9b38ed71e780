#include "personality_files.h"

#include <algorithm>

#include "core.h"
#include "engine_settings.h"
#include "memory.h"
#include "person_switch.h"
#include "related_words.h"
#include "zv/files.h"
#include "zv/text.h"

namespace zv {
namespace {

DataTexts& texts() {
    static DataTexts& state = lasting<DataTexts>();
    return state;
}

void resetDataTexts() { texts() = DataTexts{}; }
ZV_REGISTER_RESET(resetDataTexts);

void reportMissingPath(const std::string& message) { showMessageBox(message, "Error", ZV_MB_ICONERROR); }

// Appends every line of the file, each followed by `lineEnd`.
void appendFileLines(std::string& target, const std::string& path, std::string_view lineEnd) {
    for (const std::string& line : readFileLines(path)) {
        target += line;
        target += lineEnd;
    }
}

std::string fileLinesText(const std::string& path, std::string_view lineEnd) {
    std::string text;
    appendFileLines(text, path, lineEnd);
    return text;
}

bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

// The memory ends right after its last statement with CR CR, the separator the memory file
// writer turns into a blank line. A memory of one character plus line breaks is left alone.
void endMemoryWithSeparator(std::string& text) {
    for (std::size_t i = text.size(); i-- > 1;) {
        if (!isLineBreak(text[i])) {
            text.resize(i + 1);
            text += "\r\r";
            return;
        }
    }
}

void reportUnwritten(const std::string& path, std::string_view what) {
    showMessageBox(std::string(what) + " file could not be written: " + path, "Error", ZV_MB_ICONERROR);
}

}  // namespace

DataTexts& dataTexts() { return texts(); }

const std::string& trivialWords(int category) {
    static const std::string& kNone = lasting<std::string>();
    if (category < 1 || category > kTrivialCategoryCount) return kNone;
    return texts().trivialWords[static_cast<std::size_t>(category - 1)];
}

bool isTrivialWord(std::string_view listText, std::string_view word) {
    if (word.empty()) return true;
    const std::string line = std::string(word) + "\r\n";
    for (std::size_t at = listText.find(line); at != std::string_view::npos; at = listText.find(line, at + 1)) {
        if (at == 0 || listText[at - 1] == '\n') return true;
    }
    return false;
}

std::vector<std::string> readFileLines(const std::string& path) {
    std::string content;
    // Every text leaves the engine as a zero-terminated string, so a zero byte of a file would cut
    // what the copy exports give short of what the length exports count.
    if (!readTextFile(path, content)) return {};
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = content.find('\n', start);
        if (lf == std::string::npos) break;
        std::size_t end = lf;
        if (end > start && content[end - 1] == '\r') --end;
        lines.push_back(content.substr(start, end - start));
        start = lf + 1;
    }
    if (start < content.size() || content.empty()) lines.push_back(content.substr(start));
    return lines;
}

void loadPersonalityFiles(const std::string& memoryPath, const std::string& relatedWordsPath,
                          const std::string& wordWeightsPath) {
    if (memoryPath.empty()) return reportMissingPath("Personality file does not exist");
    // What a save of these files killed before its renames left beside them goes now.
    for (const std::string* path : {&memoryPath, &relatedWordsPath, &wordWeightsPath}) removeUnfinishedWritesOf(*path);
    const std::string memoryFile = fileLinesText(memoryPath, "\r\n");
    if (relatedWordsPath.empty()) return reportMissingPath("DT2 file does not exist");
    appendFileLines(relatedWords().text, relatedWordsPath, "\r\n");
    if (wordWeightsPath.empty()) return reportMissingPath("DT3 file does not exist");
    appendFileLines(texts().personalityWordWeights, wordWeightsPath, "\r\n");

    readMemoryText(memoryFile);
    if (memory().text.empty()) return;
    std::string& memoryText = memory().text.edit();
    memoryText = replaceAll(memoryText, "\r\n\r\n\r\n", "\r\n\r\n");
    memoryText = replaceAll(memoryText, " \r\n\r\n", "\r\n\r\n");
    relatedWords().text = collapseBlankLineRuns(relatedWords().text);
    endMemoryWithSeparator(memoryText);
}

bool savePersonalityFiles(const std::string& memoryPath, const std::string& relatedWordsPath,
                          const std::string& wordWeightsPath) {
    // The memory goes out as it stands; only the reader for the program normalises blank lines.
    const std::string memoryFile = memory().text + memoryFileTrailer();
    // All three are written out before any replaces its old file: a save cut short while writing
    // leaves the old personality whole.
    const std::vector<bool> saved = writeFilesAtomic({{memoryPath, memoryFile},
                                                      {relatedWordsPath, relatedWords().text},
                                                      {wordWeightsPath, texts().personalityWordWeights}});
    const std::pair<const std::string*, std::string_view> files[] = {
        {&memoryPath, "Memory"}, {&relatedWordsPath, "DT2"}, {&wordWeightsPath, "DT3"}};
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (!saved[i]) reportUnwritten(*files[i].first, files[i].second);
    }
    return std::find(saved.begin(), saved.end(), false) == saved.end();
}

void loadDataFiles(const std::string& settingsPath, const std::string& dictionaryPath,
                   const std::string& trivialPath1, const std::string& trivialPath2,
                   const std::string& trivialPath3) {
    if (settingsPath.empty()) return reportMissingPath("Settings file does not exist");
    // Settings keys are looked for at line starts, which follow an LF; every line gets its CR so
    // that a last line without a line end still has its value.
    const std::string settingsText = fileLinesText(settingsPath, "\r\n");
    if (dictionaryPath.empty()) return reportMissingPath("Moby file does not exist");
    // CR LF between entries: the dictionary lookup finds a word only after one.
    appendFileLines(dictionaryState().dictionaryString, dictionaryPath, "\r\n");
    readSettingsKeys(settingsText);
    const std::array<const std::string*, kTrivialCategoryCount> listPaths{&trivialPath1, &trivialPath2,
                                                                           &trivialPath3};
    for (int i = 0; i < kTrivialCategoryCount; ++i) {
        if (listPaths[i]->empty()) return reportMissingPath("Triv" + std::to_string(i + 1) + " file does not exist");
        appendFileLines(texts().trivialWords[i], *listPaths[i], "\r\n");
    }
}

void setTrivialWords(int category, std::string_view text) {
    if (category < 1 || category > kTrivialCategoryCount) return;
    texts().trivialWords[static_cast<std::size_t>(category - 1)].assign(text);
}

void loadTrivials(std::string_view /*text*/, int category) {
    // The lists come through setTrivialWords; this old entry point only ever complained.
    if (category == 1) showMessageBox("!", "Error", ZV_MB_ICONERROR);
}

std::size_t splitLineList(std::string_view text, std::vector<std::string>& slots) {
    if (slots.empty()) return 0;
    std::size_t current = text.find('\r');
    slots[0] = current == std::string_view::npos ? std::string() : std::string(text.substr(0, current));
    std::size_t written = 1;
    while (current != std::string_view::npos && written < slots.size()) {
        // The character after a CR is taken for its LF, whatever it is.
        const std::size_t from = current + 2;
        if (from > text.size()) break;
        const std::size_t next = text.find('\r', from);
        if (next == std::string_view::npos) break;
        slots[written++] = std::string(text.substr(from, next - from));
        current = next;
    }
    return written;
}

}  // namespace zv
