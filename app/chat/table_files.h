// The files of the user's reply rules and spelling corrections, read and written whole.
#pragma once

#include <optional>
#include <string>

namespace zv::chat {

inline constexpr const char* kReplyRulesFile = "Data\\ISayYouSay.dat";
inline constexpr const char* kSpellFile = "Data\\Spellchecker.dat";

// Writes a rule or spelling file through a temporary file, making the Data folder when it is
// missing. A file that cannot be written, or that is there but cannot be read (writing it would
// drop rules the list never showed), is left as it is and the user is told in plain words; false then.
bool writeTableFile(const std::string& relativePath, const std::string& content);
// The file's text, or nothing when there is no such file. A file that is there but cannot be read
// is told in plain words and gives nothing.
std::optional<std::string> readTableFile(const std::string& relativePath);

}  // namespace zv::chat
