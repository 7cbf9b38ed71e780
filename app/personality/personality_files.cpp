#include "personality/personality_files.h"

#include <filesystem>
#include <functional>
#include <system_error>

#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "personality/personality_chooser.h"
#include "startup/options.h"
#include "startup/module1.h"
#include "zv/files.h"
#include "zv/paths.h"

namespace zv {

std::string memoryWithoutEndMarker(const std::string& memoryFileText) {
    static const std::string kMarker = "$MEMORY DISPATCH VERSION 3.07";
    std::size_t at = memoryFileText.rfind(kMarker);
    if (at == std::string::npos) return memoryFileText;
    std::size_t lineEnd = memoryFileText.find("\r\n", at);
    std::string rest = lineEnd == std::string::npos ? std::string() : memoryFileText.substr(lineEnd + 2);
    return memoryFileText.substr(0, at) + rest;
}

bool memoryWorthSaving(std::size_t fetchedLength, std::size_t lengthAtLoad) {
    return fetchedLength + 1000 > lengthAtLoad;
}

}  // namespace zv

namespace Module1 {
namespace {
std::string personalityFile(const std::string& extension) {
    const std::string& name = vars().PersonalityName;
    if (!zv::isSafeFileName(name)) return {};
    return dataPath("Personalities\\" + name + extension);
}

void writePersonalityFile(const std::string& extension, const std::string& text) {
    std::string path = personalityFile(extension);
    if (path.empty()) ZV_RAISE(zv::kErrFileNotFound, "Bad file name: " + vars().PersonalityName);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (!zv::writeFileAtomic(path, text)) ZV_RAISE(zv::kErrFileAccess, "Path/File access error: " + path);
}
}  // namespace

void SavePersonality() {
    auto& v = vars();
    // No name: a scene's personality was refused before any other was loaded.
    if (!v.UseCPPEngine || v.PersonalityName.empty()) return;
    // Its own report for each step: the callers that pass over failures (loading another
    // personality, the exit script) must not let a failed write pass for a save, and a file that
    // cannot be written must not keep the others from being written.
    auto step = [](const std::function<void()>& statement) { zv::guarded("Module1", "SavePersonality", statement); };
    step([&v] { v.MemoryText = zv::engineTextByLength(&zv::Engine::GetMemoryLength, &zv::Engine::GetMemoryString); });
    step([&v] { v.RelatedWordsText = zv::engineTextByLength(&zv::Engine::GetDT2Length, &zv::Engine::GetDT2String); });
    step([&v] { v.WordWeightsText = zv::engineTextByLength(&zv::Engine::GetDT3Length, &zv::Engine::GetDT3String); });
    step([&v] {
        // The memory in use started empty in place of the unread one: writing it would lose that file.
        if (v.PersonalityMemoryUnreadable)
            ZV_RAISE(zv::kErrFileAccess,
                     "Path/File access error: " + personalityFile(".mem") +
                         " could not be read when the personality was loaded, so it is kept as it is");
        if (zv::memoryWorthSaving(v.MemoryText.size(), v.MemoryLengthAtLoad)) writePersonalityFile(".mem", v.MemoryText);
    });
    step([&v] {
        if (!v.RelatedWordsText.empty()) writePersonalityFile(".dt2", v.RelatedWordsText);
    });
    step([&v] {
        if (!v.WordWeightsText.empty()) writePersonalityFile(".dt3", v.WordWeightsText);
    });
}

void LoadPersonalitySub(std::string& memoryText) {
    auto& v = vars();
    std::string dt2Path = personalityFile(".dt2");
    std::string dt2;
    if (dt2Path.empty() || !zv::readWholeFile(dt2Path, dt2))
        zv::msgBox("Personaltie's DT2 File is missing!");
    v.RelatedWordsText = dt2;
    std::string dt3;
    std::string dt3Path = personalityFile(".dt3");
    if (!dt3Path.empty()) zv::readWholeFile(dt3Path, dt3);
    v.WordWeightsText = dt3;
    if (dt3.find("{|") != std::string::npos) zv::engine().LoadDT3(dt3.c_str());
    v.MemoryLengthAtLoad = memoryText.size();
    if (v.UseCPPEngine) {
        zv::engine().LoadDT2(dt2.c_str());
        zv::engine().LoadMemory(zv::memoryWithoutEndMarker(memoryText).c_str());
    }
    pOptions().Label1->setText(QString::number(memoryText.size() / 1000));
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
        vars().PersonalityMemoryUnreadable = false;
        return std::move(memory.text);
    }
    zv::msgBox("The memory file of " + name + " could not be read. The personality was not loaded.");
    return std::nullopt;
}

void LoadPersonalityNote(const std::string& name) {
    if (!zv::isSafeFileName(name)) return;
    std::string note;
    if (!zv::readWholeFile(dataPath("Personalities\\" + name + ".not"), note)) return;
    std::erase_if(note, [](char c) { return c == '\r' || c == '\n'; });
    vars().PersonalityNote = note;
    loadPersonality().Text1->setPlainText(zv::toQt(note));
}

void ParseTriv(const std::string& text, int listNumber) {
    if (listNumber < 1 || listNumber > 3) return;
    std::vector<std::string>& list = vars().TrivialList[listNumber - 1];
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
