#include "personality/personality_files.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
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
    file.outcome = zv::readStoredText(path, file.text, &file.why);
    return file;
}

// One file of a save, its text as the file keeps it.
struct FileToWrite {
    std::string path;
    std::string text;
};

// Every personality file ends with a line end of its own after the text, as the readers of these
// files expect.
std::string personalityFileToSave(const std::string& extension) {
    std::string path = personalityFile(extension);
    if (path.empty()) ZV_RAISE(zv::kErrFileNotFound, "Bad file name: " + programState().personalityName);
    return path;
}

FileToWrite personalityFileToWrite(const std::string& extension, std::string_view text) {
    std::string path = personalityFileToSave(extension);
    std::string file;
    file.reserve(text.size() + kLineEnd.size());
    file.append(text).append(kLineEnd);
    return {std::move(path), std::move(file)};
}

// Writes each file; the ones that could not be written, first first. Touches nothing of the
// program's, so it may run on a thread of its own.
std::vector<std::string> writeFiles(const std::vector<FileToWrite>& files) {
    std::vector<std::string> unwritten;
    for (const FileToWrite& file : files) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(file.path).parent_path(), ec);
        if (!zv::writeFileAtomic(file.path, file.text)) unwritten.push_back(file.path);
    }
    return unwritten;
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
                               "taught in this run is saved in it.",
                               file.why);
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
                               name + " goes on without word weights. The file is kept as it is.", file.why);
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
    // In place, a stretch between runs at a time (the shrunk text never outgrows what it has read):
    // the memory may be tens of megabytes, and it is tidied at every load and save.
    std::size_t kept = 0;  // the length of the shrunk text so far
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t run = std::min(text.find(kLineEnd, at), text.size());
        std::memmove(text.data() + kept, text.data() + at, run - at);
        kept += run - at;
        std::size_t pairs = 0;
        for (at = run; text.compare(at, kLineEnd.size(), kLineEnd) == 0; at += kLineEnd.size()) ++pairs;
        const std::size_t keptPairs = pairs == 3 && at < text.size() ? 2 : pairs / 3 + pairs % 3;
        for (std::size_t i = 0; i < keptPairs; ++i, kept += kLineEnd.size())
            std::memcpy(text.data() + kept, kLineEnd.data(), kLineEnd.size());
    }
    text.resize(kept);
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
    if (zv::holdsDoubledLineBreak(memory)) {
        zv::replaceExact(memory, "\n\n", kLineEnd);
        zv::replaceExact(memory, "\r\r", kLineEnd);
    }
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
    texts.memoryCopyBehind = false;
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

void addWithoutBlankLines(const std::string& extension, std::string& text, std::vector<FileToWrite>& files) {
    if (text.empty()) return;
    zv::replaceExact(text, kBlankLine, kLineEnd);
    files.push_back(personalityFileToWrite(extension, text));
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

// The first half of a save: the engine's texts fetched and the text of every file that may be
// written. A fault of the program (the engine failing, a file kept because it could not be read)
// has its own report.
// The memory as the engine hands it out, for a save that puts it in the form its file keeps (a
// walk over the whole memory) where it writes it, off the interface thread.
struct MemoryToWrite {
    std::string path;
    std::string text;
    long long shortest = 0;  // a memory no longer than this (1,000 under the one loaded) is not written
};

std::optional<FileToWrite> memoryFileToWrite(MemoryToWrite memory) {
    tidyFetchedMemory(memory.text);
    if (static_cast<long long>(memory.text.size()) <= memory.shortest) return std::nullopt;
    memory.text.append(kLineEnd);
    return FileToWrite{std::move(memory.path), std::move(memory.text)};
}

// With memoryLater, the memory is only taken from the engine, into it, and the program's copy
// stays as it was (it is taken again when read).
std::vector<FileToWrite> personalityFilesToWrite(std::optional<MemoryToWrite>* memoryLater = nullptr) {
    auto& texts = personalityTexts();
    std::vector<FileToWrite> files;
    const long long shortestMemory = static_cast<long long>(texts.loadedMemoryLength) - 1000;
    // Its own report for each step: a fault in one must not keep the other files from being written.
    auto step = [](const std::function<void()>& statement) { reportedStep("savePersonality", statement); };
    if (!memoryLater) step([&texts] { fetchMemory(zv::engine(), texts); });
    step([&texts] { texts.relatedWordsText = zv::engineTextByLength(&zv::Engine::GetDT2Length, &zv::Engine::GetDT2String); });
    step([&] {
        if (keptUnread(texts.memoryFileUnreadable, ".mem")) return;
        if (memoryLater) {
            *memoryLater = MemoryToWrite{personalityFileToSave(".mem"),
                                         zv::engineTextByLength(&zv::Engine::GetMemoryLength, &zv::Engine::GetMemoryString),
                                         shortestMemory};
        } else if (static_cast<long long>(texts.memoryText.size()) > shortestMemory) {
            files.push_back(personalityFileToWrite(".mem", texts.memoryText));
        }
    });
    step([&] {
        if (keptUnread(texts.relatedWordsFileUnreadable, ".dt2")) return;
        addWithoutBlankLines(".dt2", texts.relatedWordsText, files);
    });
    step([&] {
        if (keptUnread(texts.wordWeightsFileUnreadable, ".dt3")) return;
        addWithoutBlankLines(".dt3", texts.wordWeightsText, files);
    });
    return files;
}

// One pass of a save: every file written that can be; a file that could not be written is
// returned, to be told in plain words.
Unwritten writePersonalityFiles() { return writeFiles(personalityFilesToWrite()); }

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

OwedSave& personalitySave() {
    static OwedSave save;
    return save;
}

// The autosave's files, written on a thread of their own: writing a large memory (and making sure it
// is on the disk) takes long enough to stop the windows. Only the texts were taken on this thread.
std::future<Unwritten>& backgroundWrite() {
    static std::future<Unwritten> write;
    return write;
}

bool backgroundWriteRunning() {
    return backgroundWrite().valid() &&
           backgroundWrite().wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

// Every other save waits for the autosave's write, so that the files are written in the order the
// saves were made. What it could not write, the save that follows writes again.
void waitForBackgroundWrite() {
    if (backgroundWrite().valid()) backgroundWrite().get();
}

// A save asked for while one runs (an autosave tick during its message, the saves of Abort in a
// report raised by it) is not made: the one running is still saving.
Saved saveTellingFailures(const std::string& next = {}) {
    Saved saved = Saved::Written;
    if (!personalityInUse() || personalityTexts().loadInProgress) return saved;
    waitForBackgroundWrite();
    personalitySave().make([&] { saved = saveUntilAnswered(next); });
    return saved;
}

// Mid-load the name and the engine's texts may belong to two different personalities; a folder the
// user went on without is left alone while it cannot be written.
bool autosaveDue() {
    return personalityInUse() && !personalityTexts().loadInProgress && personalitiesFolderWritableNow();
}

}  // namespace

void savePersonality() {
    if (!autosaveDue()) return;
    // Going on without it, the autosave asks no more while the folder cannot be written.
    if (saveTellingFailures() == Saved::WentOnWithoutIt) personalitiesFolderWritableNow(true);
}

// Only the engine's texts are taken here; the memory is put in its file's form and every file
// written on the autosave's thread.
void autosavePersonality() {
    if (!autosaveDue() || backgroundWriteRunning() || personalitySave().beingMade()) return;
    waitForBackgroundWrite();
    std::vector<FileToWrite> files;
    std::optional<MemoryToWrite> memory;
    personalitySave().make([&] { files = personalityFilesToWrite(&memory); });
    if (files.empty() && !memory) return;
    backgroundWrite() = std::async(std::launch::async, [files = std::move(files), memory = std::move(memory)]() mutable {
        if (memory)
            if (std::optional<FileToWrite> file = memoryFileToWrite(std::move(*memory))) files.insert(files.begin(), std::move(*file));
        Unwritten unwritten = writeFiles(files);
        QMetaObject::invokeMethod(
            qApp, [] { reportedStep("autosavePersonality", finishPersonalityAutosave); }, Qt::QueuedConnection);
        return unwritten;
    });
}

void finishPersonalityAutosave() {
    if (!backgroundWrite().valid()) return;
    // Why a write failed is known only to the thread that made it: the save made again here tells
    // the user why, and asks what to do.
    if (!backgroundWrite().get().empty()) savePersonality();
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
    texts.memoryCopyBehind = false;
    loadPersonality(texts.memoryFileText);
}

bool memoryCopyFollowsEngine(PersonalityTexts& texts) {
    if (!texts.heldByEngine) return false;
    texts.memoryCopyBehind = true;
    return true;
}

const std::string& memoryCopy(zv::Engine& engine, PersonalityTexts& texts) {
    if (texts.memoryCopyBehind && texts.heldByEngine) fetchMemory(engine, texts);
    return texts.memoryText;
}

const std::string& memoryCopy() {
    PersonalityTexts& texts = personalityTexts();
    // The engine is bound only when the copy must be taken from it.
    if (!texts.memoryCopyBehind) return texts.memoryText;
    return memoryCopy(zv::engine(), texts);
}

void takeMemoryCopy(std::string memoryText) {
    const std::size_t marker = zv::memoryMarkerLine(memoryText);
    if (marker == std::string::npos) return;
    // What stands before the marker less the line end of the blank line that leads to it.
    if (marker < 2) ZV_RAISE(zv::kErrGeneral, "Invalid procedure call or argument");
    auto& texts = personalityTexts();
    texts.memoryText = memoryText.substr(0, marker - 2);
    texts.memoryCopyBehind = false;
    texts.loadedMemoryLength = static_cast<int32_t>(std::min<std::size_t>(texts.memoryText.size(), INT32_MAX));
}

MemoryFile readMemoryFile(const std::string& name) {
    MemoryFile memory;
    if (!zv::isSafeFileName(name)) return memory;
    const std::string path = dataPath("Personalities\\" + name + ".mem");
    memory.path = path;
    if (!path.empty()) memory.outcome = zv::readStoredText(path, memory.text, &memory.why);
    return memory;
}

std::optional<std::string> readMemoryToLoad(const std::string& name) {
    MemoryFile memory = readMemoryFile(name);
    if (memory.outcome == zv::FileRead::Done) {
        personalityTexts().memoryFileUnreadable = false;
        return std::move(memory.text);
    }
    zv::showMessage("The memory file of " + name + " could not be read (" + zv::utf8ToCp1252(memory.path) + ": " +
                    (memory.why.empty() ? std::string("it names no file") : memory.why) + "). The personality was not loaded.");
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
                               "The note box stays empty. The file is kept as it is unless you save a note over it.", file.why);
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
