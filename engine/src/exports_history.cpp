// Exports of the reply history: the two logs of this run, the out-message log of an earlier run,
// and the user's corrections of recently used statements.
#include "core.h"
#include "memory.h"
#include "reply_history.h"

namespace {

// Bytes, without a terminating zero.
int32_t lengthOf(const std::string& text) { return static_cast<int32_t>(text.size()); }

}  // namespace

// The out log belongs to the memory state, while the in log below belongs to the reply history.
ZV_EXPORT void GetLastRawOutMessages(char* buffer) {
    ZV_ENGINE_LOCK;
    zv::copyOut(buffer, zv::memory().outLog);
}

ZV_EXPORT int32_t GetLastRawOutMessagesLength(void) {
    ZV_ENGINE_LOCK;
    return lengthOf(zv::memory().outLog);
}

ZV_EXPORT void GetLastRawInMessages(char* buffer) {
    ZV_ENGINE_LOCK;
    zv::copyOut(buffer, zv::replyHistory().rawInLog);
}

ZV_EXPORT int32_t GetLastRawInMessagesLength(void) {
    ZV_ENGINE_LOCK;
    return lengthOf(zv::replyHistory().rawInLog);
}

// Goes into a field of its own, so GetLastRawOutMessages() does not return this text. A second
// call replaces the first.
ZV_EXPORT void LoadLastRawOutMessage(const char* text) {
    ZV_ENGINE_LOCK;
    zv::replyHistory().loadedRawOutLog = zv::textIn(text);
}

// The number says how far back the statement lies: 1 here, then 2 and 3 in the next two exports.
ZV_EXPORT void ReplacePrevOutMessage(const char* correction) {
    ZV_ENGINE_LOCK;
    zv::replaceRecentStatement(1, zv::textIn(correction));
}

ZV_EXPORT void ReplacePrevPrevOutMessage(const char* correction) {
    ZV_ENGINE_LOCK;
    zv::replaceRecentStatement(2, zv::textIn(correction));
}

ZV_EXPORT void ReplacePrevPrevPrevOutMessage(const char* correction) {
    ZV_ENGINE_LOCK;
    zv::replaceRecentStatement(3, zv::textIn(correction));
}

// Finds its target by the old text, not by how recently it was used.
ZV_EXPORT void ReplaceMemorySentence(const char* oldText, const char* newText) {
    ZV_ENGINE_LOCK;
    zv::replaceMemorySentence(zv::textIn(oldText), zv::textIn(newText));
}
