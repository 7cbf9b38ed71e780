// The files of the user's reply rules and spelling corrections, read and written whole.
#pragma once

#include <optional>
#include <string>

namespace zv::chat {

inline constexpr const char* kReplyRulesFile = "Data\\ISayYouSay.dat";
inline constexpr const char* kSpellFile = "Data\\Spellchecker.dat";

// Writes a rule or spelling file through a temporary file; a failure is reported as an error.
void writeTableFile(const std::string& relativePath, const std::string& content);
// The file's text, or nothing when there is no such file.
std::optional<std::string> readTableFile(const std::string& relativePath);

}  // namespace zv::chat
