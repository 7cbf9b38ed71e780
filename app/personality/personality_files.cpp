#include "personality/personality_files.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>

#include "options/options_window.h"
#include "personality/personality_chooser.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "startup/module1.h"
#include "zv/files.h"
#include "zv/paths.h"
#include "zv/text.h"

namespace Module1 {
namespace {
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kBlankLine = "\r\n\r\n";
constexpr std::string_view kThreeLineEnds = "\r\n\r\n\r\n";
constexpr std::string_view kMemoryMarker = "$MEMORY DISPATCH VERSION 3.07";
const std::string kMarkerLine = std::string(kMemoryMarker) + std::string(kLineEnd);

void reportedStep(const char* procedure, const std::function<void()>& statement) {
    zv::guarded("Module1", procedure, statement);
}

std::string personalityFile(const std::string& name, const std::string& extension) {
    if (!zv::isSafeFileName(name)) return {};
    return dataPath("Personalities\\" + name + extension);
}

std::string personalityFile(const std::string& extension) { return personalityFile(programState().personalityName, extension); }

// A personality's file: a folder of that name is no file, and a name that can name no file has none.
MemoryFile readPersonalityFileChecked(const std::string& name, const std::string& extension) {
    MemoryFile file;
    const std::string path = personalityFile(name, extension);
    std::error_code ec;
    if (path.empty() || std::filesystem::is_directory(path, ec)) return file;
    file.outcome = zv::readWholeFileChecked(path, file.text);
    return file;
}

[[noreturn]] void raiseUnreadable(const std::string& name, const std::string& extension) {
    ZV_RAISE(zv::kErrFileAccess, "Path/File access error: " + personalityFile(name, extension));
}

// A personality's file as text, or nothing when it is not there. A file that is there but cannot be
// read is reported.
std::optional<std::string> readPersonalityFile(const std::string& name, const std::string& extension) {
    MemoryFile file = readPersonalityFileChecked(name, extension);
    switch (file.outcome) {
        case zv::FileRead::Done: return std::move(file.text);
        case zv::FileRead::Missing: return std::nullopt;
        case zv::FileRead::Unreadable: break;
    }
    raiseUnreadable(name, extension);
}

std::optional<std::string> readPersonalityFile(const std::string& extension) {
    return readPersonalityFile(programState().personalityName, extension);
}

// Every personality file ends with a line end of its own after the text, as the readers of these
// files expect.
void writePersonalityFile(const std::string& extension, const std::string& text) {
    std::string path = personalityFile(extension);
    if (path.empty()) ZV_RAISE(zv::kErrFileNotFound, "Bad file name: " + programState().personalityName);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (!zv::writeFileAtomic(path, text + std::string(kLineEnd)))
        ZV_RAISE(zv::kErrFileAccess, "Path/File access error: " + path);
}

// Related words that are there but cannot be read are marked before they are reported, so no save
// writes the words still in use (another personality's) over them.
void readRelatedWords() {
    auto& v = programState();
    MemoryFile file = readPersonalityFileChecked(v.personalityName, ".dt2");
    v.relatedWordsFileUnreadable = file.outcome == zv::FileRead::Unreadable;
    switch (file.outcome) {
        case zv::FileRead::Done: v.relatedWordsText = std::move(file.text); return;
        case zv::FileRead::Missing: zv::showMessage("Personaltie's DT2 File is missing!"); return;
        case zv::FileRead::Unreadable: raiseUnreadable(v.personalityName, ".dt2");
    }
}

// A .dt3 file in the related-words form holds no word pairs for the engine, but it is still the
// personality's file and is written back as it was read.
void readWordWeights() {
    std::optional<std::string> text = readPersonalityFile(".dt3");
    if (!text) return;
    auto& v = programState();
    v.wordWeightsText = std::move(*text);
    if (v.wordWeightsText.find("{|") == std::string::npos) zv::engine().LoadDT3(v.wordWeightsText.c_str());
}

// The memory copy ends in exactly one blank line; a text that is only line ends after its first
// character is left alone.
void tidyMemoryCopy(std::string& memory) {
    zv::replaceExact(memory, kThreeLineEnds, kBlankLine);
    zv::replaceExact(memory, " \r\n\r\n", kBlankLine);
    for (std::size_t i = memory.size(); i-- > 1;) {
        if (memory[i] == '\r' || memory[i] == '\n') continue;
        memory.resize(i + 1);
        memory += kBlankLine;
        return;
    }
}

// The memory as the engine hands it out, in the form the memory file keeps. The load leaves the
// marker's own line end on the memory it gives the engine, so the run of line ends before the
// marker grows by one at every load; it is cut back to one blank line here, or each save would
// write a file different from the one it loaded.
void tidyFetchedMemory(std::string& memory) {
    zv::replaceExact(memory, "\n\n", kLineEnd);
    zv::replaceExact(memory, "\r\r", kLineEnd);
    zv::replaceExact(memory, kThreeLineEnds, kLineEnd);
    const std::size_t marker = memory.rfind(kMemoryMarker);
    if (marker == std::string::npos) return;
    std::size_t runStart = marker;
    while (runStart > 0 && (memory[runStart - 1] == '\r' || memory[runStart - 1] == '\n')) --runStart;
    memory.replace(runStart, marker - runStart, kBlankLine);
}

// What the program holds in place of a file it could not read is not that file's text: writing it
// would lose the file.
void keepUnreadFile(bool unread, const std::string& extension) {
    if (!unread) return;
    ZV_RAISE(zv::kErrFileAccess, "Path/File access error: " + personalityFile(extension) +
                                     " could not be read when the personality was loaded, so it is kept as it is");
}

void writeWithoutBlankLines(const std::string& extension, std::string& text) {
    if (text.empty()) return;
    zv::replaceExact(text, kBlankLine, kLineEnd);
    writePersonalityFile(extension, text);
}
}  // namespace

void savePersonality() {
    auto& v = programState();
    // No name: a scene's personality was refused before any other was loaded.
    if (!v.engineInUse || v.personalityName.empty()) return;
    // Its own report for each step: the callers that pass over failures (loading another
    // personality, the exit script) must not let a failed write pass for a save, and a file that
    // cannot be written must not keep the others from being written.
    auto step = [](const std::function<void()>& statement) { reportedStep("SavePersonality", statement); };
    step([&v] { v.memoryText = zv::engineTextByLength(&zv::Engine::GetMemoryLength, &zv::Engine::GetMemoryString); });
    step([&v] { v.relatedWordsText = zv::engineTextByLength(&zv::Engine::GetDT2Length, &zv::Engine::GetDT2String); });
    step([&v] { tidyFetchedMemory(v.memoryText); });
    step([&v] {
        keepUnreadFile(v.memoryFileUnreadable, ".mem");
        if (static_cast<long long>(v.memoryText.size()) > static_cast<long long>(v.loadedMemoryLength) - 1000)
            writePersonalityFile(".mem", v.memoryText);
    });
    step([&v] {
        keepUnreadFile(v.relatedWordsFileUnreadable, ".dt2");
        writeWithoutBlankLines(".dt2", v.relatedWordsText);
    });
    step([&v] { writeWithoutBlankLines(".dt3", v.wordWeightsText); });
}

void loadPersonality(std::string& memoryText) {
    auto& v = programState();
    auto step = [](const std::function<void()>& statement) { reportedStep("LoadPersonalitySub", statement); };
    step([&] {
        // A use count of one alone at a line start goes; a count that ends a statement's line stays.
        zv::replaceExact(memoryText, "\r\n #[1]#", kLineEnd);
        zv::replaceExact(memoryText, kThreeLineEnds, kLineEnd);
    });
    step([&] { optionsWindow().memorySizeLabel->setText(QString::number(memoryText.size() / 1000)); });
    step(readRelatedWords);
    step(readWordWeights);
    if (v.engineInUse) {
        step([&v] { zv::engine().LoadDT2(v.relatedWordsText.c_str()); });
        step([&] {
            zv::replaceExact(memoryText, kMarkerLine, "");
            zv::engine().LoadMemory(memoryText.c_str());
        });
    }
    step([&] { takeMemoryCopy(memoryText); });
    step([&v] {
        if (!v.memoryText.empty()) tidyMemoryCopy(v.memoryText);
    });
}

void takeMemoryCopy(std::string memoryText) {
    const std::size_t marker = memoryText.find(kMarkerLine);
    if (marker == std::string::npos) return;
    // What stands before the marker less the line end of the blank line that leads to it.
    if (marker < 2) ZV_RAISE(zv::kErrGeneral, "Invalid procedure call or argument");
    auto& v = programState();
    v.memoryText = memoryText.substr(0, marker - 2);
    v.loadedMemoryLength = static_cast<int32_t>(std::min<std::size_t>(v.memoryText.size(), INT32_MAX));
}

MemoryFile readMemoryFile(const std::string& name) {
    MemoryFile memory;
    if (!zv::isSafeFileName(name)) return memory;
    const std::string path = dataPath("Personalities\\" + name + ".mem");
    if (!path.empty()) memory.outcome = zv::readWholeFileChecked(path, memory.text);
    return memory;
}

std::optional<std::string> readMemoryToLoad(const std::string& name) {
    MemoryFile memory = readMemoryFile(name);
    if (memory.outcome == zv::FileRead::Done) {
        programState().memoryFileUnreadable = false;
        return std::move(memory.text);
    }
    zv::showMessage("The memory file of " + name + " could not be read. The personality was not loaded.");
    return std::nullopt;
}

void loadPersonalityNote(const std::string& name) {
    reportedStep("LoadPersonalityNote", [&name] {
        std::optional<std::string> note = readPersonalityFile(name, ".not");
        if (!note) return;
        std::erase_if(*note, [](char c) { return c == '\r' || c == '\n'; });
        programState().personalityNote = *note;
        personalityChooser().noteBox->setPlainText(zv::toQt(*note));
    });
}

void parseTrivialList(const std::string& text, int listNumber) {
    if (listNumber < 1 || listNumber > 3) return;
    std::vector<std::string>& list = programState().trivialWordLists[listNumber - 1];
    list.clear();
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        if (end > at) list.push_back(text.substr(at, end - at));
        at = end + 2;
    }
}

}  // namespace Module1
