// Data-folder path mapping: stored paths use "\" and were matched without regard to case.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// Joins a data-relative Windows-style path ("Data\Settings.dat") to root, mapping "\" to "/" and
// matching each component case-insensitively against what exists on disk; components that do not
// exist are kept as written. Never leaves root: ".." components and absolute paths are refused
// (empty result). relativePath is Windows-1252 text as stored; the result is the path on disk, whose
// names are UTF-8.
std::string resolveDataPath(const std::string& root, std::string_view relativePath);
// A name that becomes a file name (personality, scene, skin): no separators ("/" or "\"), not "."
// or "..", no NUL, not empty.
bool isSafeFileName(std::string_view name);

}  // namespace zv
