// The chat log: the running transcript, one entry a line ("name: text" CR LF), appended at the end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zv::chat {

// A log longer than this is cut back when the next reply is added (the user's own lines are
// never refused).
inline constexpr std::size_t kChatLogLimit = 64500;

std::string chatLogEntry(std::string_view speaker, std::string_view text);

// Appends a reply's entry. A log that has outgrown the limit first loses its oldest entries until
// the log with the new entry fits again, but never its last entry (the user's line of this turn).
void appendReplyEntry(std::string& log, std::string_view entry, std::size_t limit = kChatLogLimit);

// What a save writes: the whole log and one CR LF.
std::string chatLogFileText(std::string_view log);

}  // namespace zv::chat
