/*
 * Holds the small text rules shared by the parser and the world: reading numbers and key values,
 * rewriting a key's line in place, loading and saving the whole text, and judging names taken from
 * the file. The functions keep no state and report failure by an empty optional or false, so the
 * caller decides what to tell the user.
 */
#include "3d/world/level_text.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "program/data_files.h"
#include "zv/files.h"
#include "zv/numbers.h"
#include "zv/text.h"

namespace zv::world {

// A "/" outranks a "\" wherever they stand: "maps/old\hill.jpg" gives "old\hill.jpg".
std::string lastPathComponent(std::string_view path) {
    size_t cut = path.rfind('/');
    if (cut == std::string_view::npos) cut = path.rfind('\\');
    if (cut == std::string_view::npos) return std::string(path);
    return std::string(path.substr(cut + 1));
}

// A run of three CR LF leaves two, since the result of a replacement is not looked at again.
std::string collapseBlankLines(std::string_view text) {
    std::string out = std::string(text);
    replaceExact(out, "\r\n\r\n", "\r\n");
    return out;
}


std::optional<int32_t> wholeNumber(std::string_view text) {
    std::optional<double> v = wholeTextNumber(text);
    if (!v) return std::nullopt;
    double rounded = std::nearbyint(*v);  // the default rounding: halves to even
    // Compared while still a double, because converting a value outside the 32-bit range to an
    // integer is undefined.
    if (rounded < std::numeric_limits<int32_t>::min() || rounded > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(rounded);
}

std::optional<float> singleNumber(std::string_view text) {
    std::optional<double> v = wholeTextNumber(text);
    if (!v || std::abs(*v) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*v);
}

std::string singleText(float value) {
    // The comparison with 0 also holds for minus zero, which would otherwise be written with its
    // sign. Infinity and NaN become "0" too, so the text is a number that reads back.
    if (value == 0 || !std::isfinite(value)) return "0";
    return formatText("%.7G", static_cast<double>(value));
}

std::optional<std::string> keyValue(std::string_view text, std::string_view key, size_t from) {
    size_t at = text.find(key, from);
    if (at == std::string_view::npos) return std::nullopt;
    size_t start = at + key.size();
    size_t end = text.find(kCrLf, start);
    return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

bool rewriteKeyLine(std::string& text, std::string_view section, std::string_view key, std::string_view value) {
    size_t marker = text.find(section);
    if (marker == std::string::npos) return false;
    size_t at = text.find(key, marker);
    if (at == std::string::npos) return false;
    size_t end = text.find(kCrLf, at);
    if (end == std::string::npos) return false;
    // The old line is taken without its CR LF, so the line end outlives the replacement and the
    // value must not bring its own.
    std::string oldLine = text.substr(at, end - at);
    replaceExact(text, oldLine, std::string(key) + std::string(value));
    return true;
}

bool readLevelFile(const std::string& path, std::string& text, std::string* why) {
    std::error_code error;
    const uintmax_t bytes = std::filesystem::file_size(path, error);
    // The size is asked before a byte is read. If asking fails, the read below goes ahead and
    // supplies the reason.
    if (!error && bytes > kMostLevelBytes) {
        if (why)
            *why = "it holds " + std::to_string(bytes) + " bytes, more than any level the editor writes (" +
                   std::to_string(kMostLevelBytes) + " at most)";
        return false;
    }
    std::string problem;
    if (readStoredText(path, text, &problem) == FileRead::Done) return true;
    if (why) *why = problem.empty() ? fileReadProblem(path) : problem;
    return false;
}

bool saveLevelFile(const std::string& path, std::string_view text) {
    return writeFileAtomic(path, std::string(text) + std::string(kCrLf));
}

bool staysInsideFolder(std::string_view name) {
    if (name.empty()) return true;
    if (name.find('\0') != std::string_view::npos) return false;
    if (name.front() == '/' || name.front() == '\\') return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    size_t start = 0;
    // The "<=" lets a name ending in a separator run one last round with an empty part, which is
    // harmless and ends the loop.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        std::string_view part = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Whole components are compared, with blanks trimmed: "a/.. /b" is refused, while "a..b"
        // passes.
        if (trimBlanks(part) == "..") return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}

}  // namespace zv::world
