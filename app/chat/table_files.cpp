#include "chat/table_files.h"

#include <set>
#include <string_view>

#include "platform/messagebox.h"
#include "program/data_files.h"
#include "zv/files.h"

namespace zv::chat {

namespace {

// What the user is told was kept as it was when a file fails.
std::string whatStays(std::string_view relativePath) {
    return relativePath == kSpellFile ? "The spelling corrections were not changed." : "The reply rules were not changed.";
}

}  // namespace

bool writeTableFile(const std::string& relativePath, const std::string& content) {
    const std::string path = zv::dataPath(relativePath);
    std::string held;
    if (!path.empty() && zv::readTextFileChecked(path, held) == zv::FileRead::Unreadable) {
        zv::showMessage(zv::fileNotReadMessage(path) + " " + whatStays(relativePath));
        return false;
    }
    if (zv::writeDataFile(relativePath, content)) return true;
    zv::showMessage(zv::fileNotWrittenMessage(path.empty() ? relativePath : path) + " " + whatStays(relativePath));
    return false;
}

std::optional<std::string> readTableFile(const std::string& relativePath) {
    // The tables are read at start and again as their windows open: a file that cannot be read is
    // told once, until it can be read again.
    static std::set<std::string> toldUnreadable;
    const std::string path = zv::dataPath(relativePath);
    if (path.empty()) return std::nullopt;
    std::string text;
    const zv::FileRead read = zv::readTextFileChecked(path, text);
    if (read != zv::FileRead::Unreadable) {
        toldUnreadable.erase(path);
        if (read == zv::FileRead::Done) return text;
        return std::nullopt;
    }
    if (toldUnreadable.insert(path).second)
        zv::showMessage(zv::fileNotReadMessage(path) + " The list shows none of its entries.");
    return std::nullopt;
}

}  // namespace zv::chat
