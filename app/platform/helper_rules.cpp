/*
 * Stateless rules on plain values; only the folder test touches the disk.
 */
#include "platform/helper_rules.h"

#include <filesystem>
#include <system_error>

namespace zv {

bool byteFlag(uint8_t value) { return value == 1; }

std::optional<std::string> lastRawOutFileText(std::string_view log) {
    if (log.size() <= 100) return std::nullopt;
    return std::string(log) + "\r\n";
}

bool folderExists(const std::string& path) {
    if (path.empty()) return false;
    // With an error_code, a failed lookup answers false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

}  // namespace zv
