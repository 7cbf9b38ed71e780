#include "chat/table_files.h"

#include <string_view>

#include "platform/messagebox.h"
#include "program/data_files.h"
#include "zv/cp1252.h"
#include "zv/files.h"

namespace zv::chat {

namespace {

// What the user is told was kept as it was when a file fails.
std::string whatStays(std::string_view relativePath) {
    return relativePath == kSpellFile ? "The spelling corrections were not changed." : "The reply rules were not changed.";
}

// The file and why it gives nothing to read (its own problem, or a text such a file never holds).
std::string unreadMessage(const std::string& path, const std::string& why) {
    return "The file " + zv::utf8ToCp1252(path) + " could not be read (" + why + ").";
}

}  // namespace

bool writeTableFile(const std::string& relativePath, const std::string& content) {
    const std::string path = zv::dataPath(relativePath);
    std::string held, why;
    if (!path.empty() && zv::readStoredText(path, held, &why) == zv::FileRead::Unreadable) {
        zv::showMessage(unreadMessage(path, why) + " " + whatStays(relativePath));
        return false;
    }
    if (zv::writeDataFile(relativePath, content)) return true;
    zv::showMessage(zv::fileNotWrittenMessage(path.empty() ? relativePath : path) + " " + whatStays(relativePath));
    return false;
}

std::optional<std::string> readTableFile(const std::string& relativePath) {
    // The tables are read at start and again as their windows open: a file that cannot be read is
    // told once, until it can be read again.
    const std::string path = zv::dataPath(relativePath);
    if (path.empty()) return std::nullopt;
    std::string text, why;
    const zv::FileRead read = zv::readStoredText(path, text, &why);
    if (read != zv::FileRead::Unreadable) {
        zv::forgetUnreadFileTold(path);
        if (read == zv::FileRead::Done) return text;
        return std::nullopt;
    }
    zv::tellUnreadFileOnce(path, relativePath == kSpellFile ? "The spelling corrections" : "The reply rules",
                           "The list shows none of its entries. The file is kept as it is.", why);
    return std::nullopt;
}

}  // namespace zv::chat
