#include "personality/personality_files.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "controls/storable_text.h"
#include "personality/personality_chooser.h"
#include "personality/personality_state.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/owed_save.h"
#include "platform/qttext.h"
#include "program/data_files.h"
#include "program/program_events.h"
#include "program/program_state.h"
#include "zv/cp1252.h"
#include "zv/files.h"
#include "zv/memory_marker.h"
#include "zv/paths.h"
#include "zv/text.h"

namespace zv {
namespace {
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kBlankLine = "\r\n\r\n";
constexpr std::string_view kThreeLineEnds = "\r\n\r\n\r\n";

// Takes out each marker line with its CR LF; a statement holding the marker's letters stays whole.
void withoutMarkerLines(std::string& memory) {
    for (std::size_t at = zv::memoryMarkerLine(memory); at != std::string::npos; at = zv::memoryMarkerLine(memory, at)) {
        std::size_t end = at + zv::kMemoryMarker.size();
        if (memory.compare(end, kLineEnd.size(), kLineEnd) == 0) end += kLineEnd.size();
        memory.erase(at, end - at);
    }
}

void reportedStep(const char* procedure, const std::function<void()>& statement) {
    zv::guarded("PersonalityFiles", procedure, statement);
}

std::string personalityFile(const std::string& name, const std::string& extension) {
    if (!zv::isSafeFileName(name)) return {};
    return dataPath("Personalities\\" + name + extension);
}

std::string personalityFile(const std::string& extension) { return personalityFile(programState().personalityName, extension); }

// A personality's file; a name that can name no file has none. Anything else in its place (a
// folder, a link to nothing, a named pipe) is a file that cannot be read, told and kept.
MemoryFile readPersonalityFileChecked(const std::string& name, const std::string& extension) {
    MemoryFile file;
    const std::string path = personalityFile(name, extension);
    file.path = path;
    if (path.empty()) return file;
    file.outcome = zv::readTextFileChecked(path, file.text);
    return file;
}

// Every personality file ends with a line end of its own after the text, as the readers of these
// files expect. False when the file could not be written.
bool writePersonalityFile(const std::string& extension, const std::string& text) {
    std::string path = personalityFile(extension);
    if (path.empty()) ZV_RAISE(zv::kErrFileNotFound, "Bad file name: " + programState().personalityName);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return zv::writeFileAtomic(path, text + std::string(kLineEnd));
}

// Related words that are there but cannot be read are marked, so no save writes other words over
// them, and told; the personality goes on without related words.
void readRelatedWords() {
    const std::string& name = programState().personalityName;
    auto& texts = personalityTexts();
    MemoryFile file = readPersonalityFileChecked(name, ".dt2");
    texts.relatedWordsFileUnreadable = file.outcome == zv::FileRead::Unreadable;
    switch (file.outcome) {
        case zv::FileRead::Done: texts.relatedWordsText = std::move(file.text); return;
        case zv::FileRead::Missing: zv::showMessage("Personaltie's DT2 File is missing!"); return;
        case zv::FileRead::Unreadable:
            texts.relatedWordsText.clear();
            zv::tellUnreadFile(file.path, "The related words of " + name,
                               name + " goes on without related words. The file is kept as it is: no related word "
                               "taught in this run is saved in it.");
            return;
    }
}

// A .dt3 file in the related-words form holds no word pairs for the engine, but it is still the
// personality's file and is written back as it was read. A personality without one goes on with
// the word weights in force, in the engine and in wordWeightsText, and its next save writes them
// as its own. Word weights that cannot be read are marked and told, as related words are; the
// engine's table is emptied for them.
void readWordWeights() {
    const std::string& name = programState().personalityName;
    auto& texts = personalityTexts();
    MemoryFile file = readPersonalityFileChecked(name, ".dt3");
    texts.wordWeightsFileUnreadable = file.outcome == zv::FileRead::Unreadable;
    switch (file.outcome) {
        case zv::FileRead::Missing: return;
        case zv::FileRead::Unreadable:
            texts.wordWeightsText.clear();
            zv::tellUnreadFile(file.path, "The word weights of " + name,
                               name + " goes on without word weights. The file is kept as it is.");
            zv::engine().LoadDT3("");
            return;
        case zv::FileRead::Done: break;
    }
    texts.wordWeightsText = std::move(file.text);
    if (texts.wordWeightsText.find("{|") == std::string::npos) zv::engine().LoadDT3(texts.wordWeightsText.c_str());
}

// Runs of line ends shrink as three line ends becoming one would shrink them, never looking back
// (six give two, five give three), except that a run of exactly three between two statements (two
// blank lines) keeps one blank line: closed up to a single line end, it would make the two
// statements one.
void shrinkLineEndRuns(std::string& text) {
    std::string shrunk;
    shrunk.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        std::size_t pairs = 0;
        while (text.compare(at + pairs * kLineEnd.size(), kLineEnd.size(), kLineEnd) == 0) ++pairs;
        if (pairs == 0) {
            shrunk += text[at++];
            continue;
        }
        at += pairs * kLineEnd.size();
        const std::size_t kept = pairs == 3 && at < text.size() ? 2 : pairs / 3 + pairs % 3;
        for (std::size_t i = 0; i < kept; ++i) shrunk += kLineEnd;
    }
    text = std::move(shrunk);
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
    shrinkLineEndRuns(memory);
    const std::size_t marker = zv::lastMemoryMarkerLine(memory);
    if (marker == std::string::npos) return;
    std::size_t runStart = marker;
    while (runStart > 0 && (memory[runStart - 1] == '\r' || memory[runStart - 1] == '\n')) --runStart;
    memory.replace(runStart, marker - runStart, kBlankLine);
}

// The engine's memory into the program's copy, in the form the memory file keeps.
void fetchMemory(zv::Engine& engine, PersonalityTexts& texts) {
    texts.memoryText = zv::engineTextByLength(engine, &zv::Engine::GetMemoryLength, &zv::Engine::GetMemoryString);
    tidyFetchedMemory(texts.memoryText);
}

// What the program holds in place of a file it could not read is not that file's text: writing it
// would lose the file. True when the file is kept so (and the user told).
bool keptUnread(bool unread, const std::string& extension) {
    if (!unread) return false;
    zv::tellKeptUnread(personalityFile(extension),
                       "What " + programState().personalityName + " learnt since it was loaded is not saved in it.");
    return true;
}

// The personality's files that a save could not write, first first.
using Unwritten = std::vector<std::string>;

void writeFileOf(const std::string& extension, const std::string& text, Unwritten& unwritten) {
    if (!writePersonalityFile(extension, text)) unwritten.push_back(personalityFile(extension));
}

void writeWithoutBlankLines(const std::string& extension, std::string& text, Unwritten& unwritten) {
    if (text.empty()) return;
    zv::replaceExact(text, kBlankLine, kLineEnd);
    writeFileOf(extension, text, unwritten);
}

// The Personalities folder could not be written at start (the user was told then), or the user
// went on without an autosave (`ask`). She may have mended it since, so every save asks again
// instead of dropping the run's learning.
bool personalitiesFolderWritableNow(bool ask = false) {
    auto& program = programState();
    if (program.personalitiesFolderUnwritable || ask) {
        const std::vector<zv::FolderProblem> problems =
            zv::unwritableFolders({dataPath("Personalities")}, zv::folderWriteProblem);
        program.personalitiesFolderUnwritable = !problems.empty();
    }
    return !program.personalitiesFolderUnwritable;
}

bool personalityInUse() {
    const auto& program = programState();
    // No name: a scene's personality was refused before any other was loaded.
    return program.engineInUse && !program.personalityName.empty();
}

}  // namespace

namespace {

// One pass of a save: the engine's texts fetched and every file written that can be. A fault of
// the program (the engine failing, a file kept because it could not be read) has its own report;
// a file that could not be written is returned, to be told in plain words.
Unwritten writePersonalityFiles() {
    auto& texts = personalityTexts();
    Unwritten unwritten;
    // Its own report for each step: a fault in one must not keep the other files from being written.
    auto step = [](const std::function<void()>& statement) { reportedStep("savePersonality", statement); };
    step([&texts] { fetchMemory(zv::engine(), texts); });
    step([&texts] { texts.relatedWordsText = zv::engineTextByLength(&zv::Engine::GetDT2Length, &zv::Engine::GetDT2String); });
    step([&] {
        if (keptUnread(texts.memoryFileUnreadable, ".mem")) return;
        if (static_cast<long long>(texts.memoryText.size()) > static_cast<long long>(texts.loadedMemoryLength) - 1000)
            writeFileOf(".mem", texts.memoryText, unwritten);
    });
    step([&] {
        if (keptUnread(texts.relatedWordsFileUnreadable, ".dt2")) return;
        writeWithoutBlankLines(".dt2", texts.relatedWordsText, unwritten);
    });
    step([&] {
        if (keptUnread(texts.wordWeightsFileUnreadable, ".dt3")) return;
        writeWithoutBlankLines(".dt3", texts.wordWeightsText, unwritten);
    });
    return unwritten;
}

// The first file that could not be written and why, the others by name, and what is not saved.
std::string unwrittenMessage(const Unwritten& unwritten) {
    std::string told = fileNotWrittenMessage(unwritten.front());
    if (unwritten.size() > 1) {
        std::vector<std::string> others;
        for (std::size_t i = 1; i < unwritten.size(); ++i)
            others.push_back(utf8ToCp1252(std::filesystem::path(unwritten[i]).filename().string()));
        told += " " + listedInWords(others) + (unwritten.size() > 2 ? " were" : " was") + " not written either.";
    }
    return told + " What " + programState().personalityName + " learnt since the last save is not saved.";
}

enum class Saved { Written, WentOnWithoutIt, GaveUp };

// A save whose files could not be written is told in plain words; the user may try again, go on
// without it, or, with `next` (a personality about to be loaded), keep the one in use.
Saved saveUntilAnswered(const std::string& next) {
    for (;;) {
        const Unwritten unwritten = writePersonalityFiles();
        if (unwritten.empty()) return Saved::Written;
        std::string told = unwrittenMessage(unwritten);
        const std::string& name = programState().personalityName;
        if (!next.empty())
            told += " Go on without it to load " + next + " all the same (what " + name + " learnt is then lost), or Cancel to keep " +
                    name + " loaded.";
        switch (askAboutFailedSave(told, !next.empty())) {
            case FailedSaveAnswer::TryAgain: continue;
            case FailedSaveAnswer::GoOnWithoutIt: return Saved::WentOnWithoutIt;
            case FailedSaveAnswer::GiveUp: return Saved::GaveUp;
        }
    }
}

// A save asked for while one runs (an autosave tick during its message, the saves of Abort in a
// report raised by it) is not made: the one running is still saving.
Saved saveTellingFailures(const std::string& next = {}) {
    static OwedSave personalitySave;
    Saved saved = Saved::Written;
    if (!personalityInUse() || personalityTexts().loadInProgress) return saved;
    personalitySave.make([&] { saved = saveUntilAnswered(next); });
    return saved;
}

}  // namespace

void savePersonality() {
    // Mid-load the name and the engine's texts may belong to two different personalities.
    if (!personalityInUse() || personalityTexts().loadInProgress) return;
    if (!personalitiesFolderWritableNow()) return;
    // Going on without it, the autosave asks no more while the folder cannot be written.
    if (saveTellingFailures() == Saved::WentOnWithoutIt) personalitiesFolderWritableNow(true);
}

void savePersonalityAtExit() { saveTellingFailures(); }

bool savePersonalityBeforeLoading(const std::string& next) { return saveTellingFailures(next) != Saved::GaveUp; }

void savePersonalityBeforeSwitch() {
    if (personalityTexts().heldByEngine) saveTellingFailures();
}

void loadPersonality(std::string& memoryText) {
    auto& texts = personalityTexts();
    struct LoadMark {
        bool& mark;
        explicit LoadMark(bool& m) : mark(m) { mark = true; }
        ~LoadMark() { mark = false; }
    } loading(texts.loadInProgress);
    auto step = [](const std::function<void()>& statement) { reportedStep("loadPersonality", statement); };
    step([&] {
        // A use count of one alone at a line start goes; a count that ends a statement's line stays.
        zv::replaceExact(memoryText, "\r\n #[1]#", kLineEnd);
        shrinkLineEndRuns(memoryText);
    });
    step([&] { programEvents().personalityLoaded(static_cast<qsizetype>(memoryText.size())); });
    step(readRelatedWords);
    step(readWordWeights);
    if (programState().engineInUse) {
        step([&texts] { zv::engine().LoadDT2(texts.relatedWordsText.c_str()); });
        step([&] {
            withoutMarkerLines(memoryText);
            zv::engine().LoadMemory(memoryText.c_str());
            texts.heldByEngine = true;
        });
    }
    step([&] { takeMemoryCopy(memoryText); });
    step([&texts] {
        if (!texts.memoryText.empty()) tidyMemoryCopy(texts.memoryText);
    });
    step([] { programEvents().personalityTextsReplaced(); });
}

void usePersonalityMemory(const std::string& memoryText) {
    auto& texts = personalityTexts();
    texts.memoryFileText = memoryText;
    texts.memoryText = memoryText;
    loadPersonality(texts.memoryFileText);
}

bool takeMemoryFromEngine(zv::Engine& engine, PersonalityTexts& texts) {
    if (!texts.heldByEngine) return false;
    fetchMemory(engine, texts);
    return true;
}

void takeMemoryCopy(std::string memoryText) {
    const std::size_t marker = zv::memoryMarkerLine(memoryText);
    if (marker == std::string::npos) return;
    // What stands before the marker less the line end of the blank line that leads to it.
    if (marker < 2) ZV_RAISE(zv::kErrGeneral, "Invalid procedure call or argument");
    auto& texts = personalityTexts();
    texts.memoryText = memoryText.substr(0, marker - 2);
    texts.loadedMemoryLength = static_cast<int32_t>(std::min<std::size_t>(texts.memoryText.size(), INT32_MAX));
}

MemoryFile readMemoryFile(const std::string& name) {
    MemoryFile memory;
    if (!zv::isSafeFileName(name)) return memory;
    const std::string path = dataPath("Personalities\\" + name + ".mem");
    memory.path = path;
    if (!path.empty()) memory.outcome = zv::readTextFileChecked(path, memory.text);
    return memory;
}

std::optional<std::string> readMemoryToLoad(const std::string& name) {
    MemoryFile memory = readMemoryFile(name);
    if (memory.outcome == zv::FileRead::Done) {
        personalityTexts().memoryFileUnreadable = false;
        return std::move(memory.text);
    }
    zv::showMessage("The memory file of " + name + " could not be read. The personality was not loaded.");
    return std::nullopt;
}

// The note keeps its lines: only the line end the save puts after it goes.
std::string noteOfFile(std::string fileText) { return zv::withoutLastLineEnd(std::move(fileText)); }

void loadPersonalityNote(const std::string& name) {
    reportedStep("loadPersonalityNote", [&name] {
        MemoryFile file = readPersonalityFileChecked(name, ".not");
        if (file.outcome == zv::FileRead::Missing) return;
        if (file.outcome == zv::FileRead::Unreadable) {
            file.text.clear();
            zv::tellUnreadFile(file.path, "The note of " + name,
                               "The note box stays empty. The file is kept as it is unless you save a note over it.");
        }
        const std::string note = noteOfFile(std::move(file.text));
        personalityTexts().note = note;
        std::string shown = note;
        zv::replaceExact(shown, "\r\n", "\n");
        personalityChooser().noteBox->setPlainText(zv::toQt(shown));
    });
}

std::string memoryStatementProblem(std::string_view statement, std::string_view what) {
    std::string problem = recordBreakProblem(statement, what, "", "the memory file");
    if (!problem.empty()) return problem;
    const std::string field(what);
    const std::string start = "The " + field + " " + quotedAsStored(statement);
    const std::string closing = " Nothing was stored: please write the " + field + " without it.";
    if (statement.find("#[") != std::string_view::npos)
        return start + " holds \"#[\", which the memory file reads as the start of a statement's use count." + closing;
    if (memoryMarkerLine(statement) != std::string_view::npos)
        return start + " is the line that ends the statements of the memory file." + closing;
    return {};
}

}  // namespace zv
