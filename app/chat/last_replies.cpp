#include "chat/last_replies.h"

#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/helper_rules.h"
#include "program/data_files.h"
#include "zv/files.h"

namespace zv::chat {
namespace {
constexpr const char* kFile = "Data\\LastRawOutMsgs.dat";
}

void loadLastEngineReplies() {
    std::string path = dataPath(kFile);
    std::string text;
    if (!path.empty() && fileExists(path) && readTextFile(path, text)) engine().LoadLastRawOutMessage(text.c_str());
}

void saveLastEngineReplies() {
    // Its own report: callers that skip failures silently (the exit script) must not hide this one.
    guarded("LastReplies", "saveLastEngineReplies", [] {
        int32_t length = engine().GetLastRawOutMessagesLength();
        if (length <= 100) return;
        std::string log = engineTextByLength(&Engine::GetLastRawOutMessagesLength, &Engine::GetLastRawOutMessages);
        std::optional<std::string> file = lastRawOutFileText(log);
        if (!file) return;
        std::string path = dataPath(kFile);
        if (path.empty()) ZV_RAISE(kErrPathNotFound, "Path not found: " + std::string(kFile));
        writeOrAskAgain(path, *file, "The character's last replies of this run are not saved, so she may repeat them.",
                        [&] { return writeFileAtomic(path, *file); });
    });
}

}  // namespace zv::chat
