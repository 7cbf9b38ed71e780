#include "platform/browser_target.h"

#include <filesystem>
#include <system_error>

#include "platform/datafolder.h"
#include "zv/cp1252.h"
#include "zv/text.h"

namespace fs = std::filesystem;

namespace zv {

namespace {

bool hasWebScheme(std::string_view t) {
    for (std::string_view scheme : {"http://", "https://"})
        if (t.size() > scheme.size() && equalsNoCase(t.substr(0, scheme.size()), scheme)) return true;
    return false;
}

// Whether path lies inside folder once both are made absolute and free of "." and "..", with
// symbolic links followed as far as they exist.
bool isInside(const fs::path& path, const fs::path& folder) {
    std::error_code ec1, ec2;
    fs::path p = fs::weakly_canonical(path, ec1);
    fs::path f = fs::weakly_canonical(folder, ec2);
    if (ec1 || ec2) return false;
    auto pi = p.begin();
    for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
        if (fi->empty()) continue;  // the trailing separator of a folder
        if (pi == p.end() || *pi != *fi) return false;
    }
    return true;
}

}  // namespace

BrowserTarget classifyBrowserTarget(std::string_view target, const std::string& dataRoot) {
    std::string t = trimSpaces(target);
    if (t.empty() || t.find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos) return {};
    if (hasWebScheme(t)) {
        // An address is handed over as one argument; blanks and quotes have no place in it.
        if (t.find_first_of(" \t\"'<>`") != std::string::npos) return {};
        return {BrowserTargetKind::WebAddress, t};
    }
    if (dataRoot.empty()) return {};
    std::string path;
    if (t.front() == '/') path = cp1252ToUtf8(t);
    else if (t.find(':') != std::string::npos) return {};  // another scheme, or a drive: no data-folder path
    else path = dataFilePath(dataRoot, t);
    if (path.empty() || !isInside(path, dataRoot)) return {};
    std::error_code ec;
    if (!fs::exists(path, ec)) return {BrowserTargetKind::MissingFile, path};
    if (!fs::is_regular_file(path, ec)) return {};
    return {BrowserTargetKind::DataFile, path};
}

}  // namespace zv
