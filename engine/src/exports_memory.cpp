// The memory family: loading and reading back the memory text, its type and the learning switches.
#include "core.h"
#include "memory.h"

namespace {

void storeFlag(bool zv::MemoryState::*flag, bool on) {
    ZV_ENGINE_LOCK;
    zv::memory().*flag = on;
}

}  // namespace

ZV_EXPORT void LoadMemory(const char* text) {
    ZV_ENGINE_LOCK;
    // Read in place: the load copies the text once for itself.
    zv::loadMemory(text ? std::string_view(text) : std::string_view());
}

ZV_EXPORT void LoadMemoryDirect(const char* text) {
    ZV_ENGINE_LOCK;
    zv::loadMemoryDirect(zv::textIn(text));
}

ZV_EXPORT int32_t GetMemoryLength(void) {
    ZV_ENGINE_LOCK;
    return static_cast<int32_t>(zv::memoryFileLength());
}

ZV_EXPORT void GetMemoryString(char* buffer) {
    ZV_ENGINE_LOCK;
    zv::copyMemoryFileTextOut(buffer);
}

ZV_EXPORT void GetMemoryStringDirect(char* buffer) {
    ZV_ENGINE_LOCK;
    zv::copyOut(buffer, zv::memory().text);
}

ZV_EXPORT int32_t GetMemoryPosition(void) {
    ZV_ENGINE_LOCK;
    return zv::memoryPosition();
}

ZV_EXPORT void SetMemoryType(const char* type) {
    ZV_ENGINE_LOCK;
    zv::setMemoryType(zv::textIn(type));
}

ZV_EXPORT void GetMemoryType(char* buffer) {
    ZV_ENGINE_LOCK;
    const std::string code = zv::memoryTypeCode();
    if (!code.empty()) zv::copyOut(buffer, code);  // no type yet: the caller's buffer stays as it was
}

ZV_EXPORT void AddSentenceToMemory(const char* sentence) {
    ZV_ENGINE_LOCK;
    zv::storeInMemory(zv::textIn(sentence));
}

ZV_EXPORT void LearningEnable(void) { storeFlag(&zv::MemoryState::learningOn, true); }
ZV_EXPORT void LearningDisable(void) { storeFlag(&zv::MemoryState::learningOn, false); }
ZV_EXPORT void LearningMeYouExcludeEnable(void) { storeFlag(&zv::MemoryState::learningMeYouExclude, true); }
ZV_EXPORT void LearningMeYouExcludeDisable(void) { storeFlag(&zv::MemoryState::learningMeYouExclude, false); }
