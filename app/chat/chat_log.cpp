#include "chat/chat_log.h"

#include "program/chat_text.h"

namespace zv::chat {

std::string chatLogEntry(std::string_view speaker, std::string_view text) {
    return std::string(speaker) + ": " + std::string(text) + kCrLf;
}

void appendReplyEntry(std::string& log, std::string_view entry, std::size_t limit) {
    if (log.size() > limit) {
        // The last entry of the log ends with its CR LF at the very end; it is kept whole.
        const std::size_t lastEntry = log.size() >= 3 ? log.rfind(kCrLf, log.size() - 3) : std::string::npos;
        const std::size_t keepFrom = lastEntry == std::string::npos ? 0 : lastEntry + 2;
        std::size_t cut = 0;
        while (cut < keepFrom && log.size() - cut + entry.size() > limit) {
            const std::size_t lineEnd = log.find(kCrLf, cut);
            if (lineEnd == std::string::npos || lineEnd + 2 > keepFrom) {
                cut = keepFrom;
                break;
            }
            cut = lineEnd + 2;
        }
        log.erase(0, cut);
    }
    log += entry;
}

std::string chatLogFileText(std::string_view log) { return std::string(log) + kCrLf; }

}  // namespace zv::chat
