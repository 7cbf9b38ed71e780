/*
 * Carries the engine's last replies from one run to the next through a data file. Loading must
 * come before saving: it notes whether an existing file could not be read, and the save then
 * leaves that file alone instead of replacing it.
 */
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
constexpr const char* kNotSaved = "The character's last replies of this run are not saved, so she may repeat them.";

// The file was there at start but could not be read: it is kept as it is.
bool& unreadableAtStart() {
    static bool unreadable = false;
    return unreadable;
}
}  // namespace

void loadLastEngineReplies() {
    std::string path = dataPath(kFile);
    std::string text, why;
    // Cleared first, so a later load that succeeds lets saving work again.
    unreadableAtStart() = false;
    if (path.empty()) return;
    const FileRead read = readStoredText(path, text, &why);
    if (read == FileRead::Done) {
        engine().LoadLastRawOutMessage(text.c_str());
    } else if (read == FileRead::Unreadable) {
        unreadableAtStart() = true;
        tellUnreadFile(path, "The character's last replies",
                       "She starts without them, so she may repeat a reply of an earlier run. The file is kept as it is: "
                       "the replies of this run are not saved in it.",
                       why);
    }
}

void saveLastEngineReplies() {
    // Its own report: callers that skip failures silently (the exit script) must not hide this one.
    guarded("LastReplies", "saveLastEngineReplies", [] {
        int32_t length = engine().GetLastRawOutMessagesLength();
        // A log of 100 or less ends here, and the file keeps the replies of an earlier run.
        if (length <= 100) return;
        std::string log = engineTextByLength(&Engine::GetLastRawOutMessagesLength, &Engine::GetLastRawOutMessages);
        std::optional<std::string> file = lastRawOutFileText(log);
        // No file text means nothing to write; the existing file stays.
        if (!file) return;
        std::string path = dataPath(kFile);
        if (path.empty()) ZV_RAISE(kErrPathNotFound, "Path not found: " + std::string(kFile));
        if (unreadableAtStart()) {
            tellKeptUnread(path, kNotSaved);
            return;
        }
        // The write is passed as a callable so that it can be run again with the same text.
        writeOrAskAgain(path, *file, kNotSaved, [&] { return writeFileAtomic(path, *file); });
    });
}

}  // namespace zv::chat
