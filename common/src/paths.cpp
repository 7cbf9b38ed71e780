#include "zv/paths.h"

#include <dirent.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "zv/cp1252.h"
#include "zv/letters.h"
#include "zv/text.h"

namespace zv {
namespace {

std::vector<std::string_view> splitComponents(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    while (at <= path.size()) {
        std::size_t end = path.find_first_of("/\\", at);
        if (end == std::string_view::npos) end = path.size();
        if (end > at) parts.push_back(path.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

// "C:", or "C:name", which Windows reads relative to that drive's current folder.
bool startsWithDrive(std::string_view part) {
    return part.size() >= 2 && part[1] == ':' &&
           ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z'));
}

// The entry of folder whose name equals name (a Windows-1252 name), an exact match preferred over
// one that differs only in letter case (equalsNoCase); empty when there is none or the folder cannot
// be read. Entries are UTF-8 on disk; one that Windows-1252 cannot spell matches only exactly.
std::string findEntry(const std::string& folder, std::string_view name) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!dir) return {};
    const std::string onDisk = cp1252ToUtf8(name);
    std::string caseless;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view candidate(entry->d_name);
        if (candidate == onDisk) return onDisk;
        if (!caseless.empty()) continue;
        const std::string spelt = utf8ToCp1252(candidate);
        // A "?" that stands for a character the code page has none for is no "?" of the name.
        const bool spelledWhole = std::count(spelt.begin(), spelt.end(), '?') == std::count(candidate.begin(), candidate.end(), '?');
        if (spelledWhole && equalsNoCase(spelt, name)) caseless = candidate;
    }
    return caseless;
}

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace

std::string resolveDataPath(const std::string& root, std::string_view relativePath) {
    if (relativePath.find('\0') != std::string_view::npos) return {};
    if (!relativePath.empty() && (relativePath[0] == '/' || relativePath[0] == '\\')) return {};
    const std::vector<std::string_view> parts = splitComponents(relativePath);
    if (!parts.empty() && startsWithDrive(parts.front())) return {};
    for (std::string_view part : parts)
        if (part == "..") return {};

    std::string path = root;
    bool onDisk = true;  // once a component is missing, nothing below it can exist
    for (std::string_view part : parts) {
        if (part == ".") continue;
        const std::string name = cp1252ToUtf8(part);
        if (onDisk) {
            const std::string found = findEntry(path, part);
            if (!found.empty()) {
                path = joined(path, found);
                continue;
            }
            onDisk = false;
        }
        path = joined(path, name);
    }
    return path;
}

bool isSafeFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace zv
