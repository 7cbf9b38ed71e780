// What the browser helper may open: web addresses, and files inside the data folder.
#pragma once

#include <string>
#include <string_view>

namespace zv {

enum class BrowserTargetKind { WebAddress, DataFile, MissingFile, Refused };
struct BrowserTarget {
    BrowserTargetKind kind = BrowserTargetKind::Refused;
    std::string location;  // the address, or the file's real path (also a missing one's); empty when refused
};
// http and https addresses, and existing files inside the data folder (a data-relative path such
// as "Docs\Docs.html", or a full path below dataRoot). A path inside the data folder that names
// no file is missing; everything else is refused.
BrowserTarget classifyBrowserTarget(std::string_view target, const std::string& dataRoot);

}  // namespace zv
