#include "chat/table_files.h"

#include "platform/guard.h"
#include "program/data_files.h"
#include "zv/files.h"

namespace zv::chat {

void writeTableFile(const std::string& relativePath, const std::string& content) {
    const std::string path = zv::dataPath(relativePath);
    if (path.empty() || !zv::writeFileAtomic(path, content)) ZV_RAISE(zv::kErrPathNotFound, "Path not found: " + path);
}

std::optional<std::string> readTableFile(const std::string& relativePath) {
    const std::string path = zv::dataPath(relativePath);
    if (path.empty() || !zv::fileExists(path)) return std::nullopt;
    std::string text;
    if (!zv::readTextFile(path, text)) ZV_RAISE(zv::kErrFileAccess, "Path/File access error: " + path);
    return text;
}

}  // namespace zv::chat
