/*
 * Turns a text table of layers and permitted edges into rules, then holds a source tree's #include
 * lines to them. Text goes through parseLayerTable into a LayerTable, which tableProblems checks
 * for contradictions and includeProblems applies to the files under a root. Both rest on mayUse,
 * the one place that decides whether a folder may use another, so the cycle search and the include
 * check cannot disagree. Nothing throws on a bad table or a forbidden include: each finding
 * becomes a line of text, and an empty list means none was found. Folders and files are compared
 * as text relative to the root, with forward slashes.
 */
#include "layer_rules.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace zvlayers {

namespace {

// The carriage return is in the set because getline leaves it on the lines of a CRLF file.
std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return std::string(s.substr(first, last - first + 1));
}

std::vector<std::string> words(std::string_view s) {
    std::istringstream in{std::string(s)};
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// "edge a -> b: reason" after its keyword; false when the arrow or the colon is missing.
bool readEdge(std::string_view rest, Edge& edge) {
    const auto colon = rest.find(':');
    const auto arrow = rest.find("->");
    // An arrow after the first colon belongs to the reason, so "a: b -> c" is refused. This order
    // also keeps the length below from wrapping: in "a -> b: why" the arrow is at 2 and the colon
    // at 6, so two characters, " b", are taken.
    if (colon == std::string_view::npos || arrow == std::string_view::npos || arrow > colon) return false;
    edge.from = trimmed(rest.substr(0, arrow));
    edge.to = trimmed(rest.substr(arrow + 2, colon - arrow - 2));
    edge.reason = trimmed(rest.substr(colon + 1));
    // An empty reason still passes here; tableProblems reports it by the edge's name.
    return !edge.from.empty() && !edge.to.empty() && words(edge.from).size() == 1 &&
           words(edge.to).size() == 1;
}

// The position of the first layer that lists the folder, or -1. A folder listed twice counts as
// being in the earlier layer.
int layerIndex(const LayerTable& table, const std::string& folder) {
    for (std::size_t i = 0; i < table.layers.size(); ++i) {
        const auto& folders = table.layers[i].folders;
        if (std::find(folders.begin(), folders.end(), folder) != folders.end()) return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::string> allFolders(const LayerTable& table) {
    std::vector<std::string> out;
    for (const auto& layer : table.layers) out.insert(out.end(), layer.folders.begin(), layer.folders.end());
    return out;
}

// The first cycle found among the permitted uses, as "a -> b -> a", or empty.
std::string firstCycle(const LayerTable& table) {
    const auto folders = allFolders(table);
    std::map<std::string, int> state;  // 0 unseen, 1 on the current path, 2 done
    std::vector<std::string> path;
    std::string cycle;
    // Depth-first walk in which path holds the folders from the start to the current one. A
    // std::function is used so that the lambda can call itself by name.
    std::function<bool(const std::string&)> visit = [&](const std::string& at) {
        state[at] = 1;
        path.push_back(at);
        for (const auto& next : folders) {
            // mayUse lets every folder use itself, so without the first test each folder would
            // count as a cycle.
            if (next == at || !mayUse(table, at, next)) continue;
            // Meeting a folder still on the path closes a cycle. With path x, a, b and next a, the
            // text starts at a, leaving out x, and becomes "a -> b -> a".
            if (state[next] == 1) {
                const auto start = std::find(path.begin(), path.end(), next);
                for (auto it = start; it != path.end(); ++it) cycle += *it + " -> ";
                cycle += next;
                return true;
            }
            if (state[next] == 0 && visit(next)) return true;
        }
        // Reached only when no cycle goes through this folder, so state 2 spares later walks from
        // entering it again.
        path.pop_back();
        state[at] = 2;
        return false;
    };
    for (const auto& folder : folders)
        if (state[folder] == 0 && visit(folder)) return cycle;
    return {};
}

std::string relativeDir(const std::string& relativePath) {
    const auto slash = relativePath.rfind('/');
    return slash == std::string::npos ? std::string() : relativePath.substr(0, slash);
}

// The tree's file an include names: "..." beside the including file first, then from the root;
// <...> from the root only.
std::string resolveInclude(const std::filesystem::path& root, const std::string& includer, const std::string& name,
                           bool quoted) {
    const std::filesystem::path fromRoot = std::filesystem::path(name).lexically_normal();
    const std::filesystem::path besideIt = quoted ? (std::filesystem::path(relativeDir(includer)) / name).lexically_normal() : fromRoot;
    for (const auto& candidate : {besideIt, fromRoot}) {
        const std::string text = candidate.generic_string();
        // A normalized path that still begins with ".." leads out of the root and is not the
        // tree's. From "shell/a.cpp", "../ui/b.h" becomes "ui/b.h" and stays in.
        if (text.starts_with("..")) continue;
        if (std::filesystem::is_regular_file(root / candidate)) return text;
    }
    return {};
}

std::string folderName(const std::string& folder) { return folder == "." ? "the root's files" : folder; }

}  // namespace

ParsedTable parseLayerTable(std::string_view text) {
    ParsedTable out;
    std::istringstream in{std::string(text)};
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        // A '#' starts a comment anywhere in the line, also inside an edge's reason.
        const std::string line = trimmed(std::string_view(raw).substr(0, raw.find('#')));
        if (line.empty()) continue;
        const auto keywordEnd = line.find(' ');
        const std::string keyword = line.substr(0, keywordEnd);
        // A view into line, so it is valid only within this turn of the loop; what the table keeps
        // is copied out of it.
        const std::string_view rest =
            keywordEnd == std::string::npos ? std::string_view() : std::string_view(line).substr(keywordEnd + 1);
        const auto colon = rest.find(':');
        // A layer needs both a name and at least one folder; "layer base:" falls through to the
        // problems.
        if (keyword == "layer" && colon != std::string_view::npos && !trimmed(rest.substr(0, colon)).empty() &&
            !words(rest.substr(colon + 1)).empty()) {
            out.table.layers.push_back({trimmed(rest.substr(0, colon)), words(rest.substr(colon + 1))});
            continue;
        }
        Edge edge;
        if (keyword == "edge" && readEdge(rest, edge)) {
            out.table.edges.push_back(edge);
            continue;
        }
        out.problems.push_back("line " + std::to_string(number) + " is neither a layer nor an edge: " + line);
    }
    return out;
}

std::vector<std::string> tableProblems(const LayerTable& table) {
    std::vector<std::string> problems;
    std::set<std::string> seen;
    for (const auto& folder : allFolders(table))
        if (!seen.insert(folder).second) problems.push_back(folder + " stands in more than one layer");
    for (const auto& edge : table.edges) {
        const std::string name = "edge " + edge.from + " -> " + edge.to;
        if (layerIndex(table, edge.from) < 0 || layerIndex(table, edge.to) < 0)
            problems.push_back(name + " names a folder in no layer");
        if (edge.reason.empty()) problems.push_back(name + " gives no reason");
    }
    // Layers alone cannot form a cycle, since each use goes to a strictly earlier layer; it takes
    // an edge to close one.
    if (const std::string cycle = firstCycle(table); !cycle.empty())
        problems.push_back("the table lets folders use each other in a cycle: " + cycle);
    return problems;
}

// The longest matching folder wins: with "ui" and "ui/widgets" listed, "ui/widgets/a.h" belongs to
// the latter. The added slash keeps "ui" from claiming "uikit/a.h", and "." holds only files
// directly in the root. Empty when no folder matches.
std::string folderOf(const LayerTable& table, const std::string& relativePath) {
    const std::string dir = relativeDir(relativePath);
    std::string best;
    for (const auto& folder : allFolders(table)) {
        const bool holds = folder == "." ? dir.empty()
                                         : dir == folder || dir.starts_with(folder + "/");
        if (holds && folder.size() > best.size()) best = folder;
    }
    return best;
}

// Layers are listed from the bottom up: a folder may use those of earlier layers, while its own
// layer's other folders and later layers need an edge. Edges are not followed onward, so a -> b
// and b -> c do not permit a -> c.
bool mayUse(const LayerTable& table, const std::string& from, const std::string& to) {
    if (from == to) return true;
    const int fromLayer = layerIndex(table, from);
    const int toLayer = layerIndex(table, to);
    if (fromLayer >= 0 && toLayer >= 0 && toLayer < fromLayer) return true;
    return std::any_of(table.edges.begin(), table.edges.end(),
                       [&](const Edge& e) { return e.from == from && e.to == to; });
}

std::vector<std::string> includeProblems(const std::filesystem::path& root, const LayerTable& table) {
    // Both forms: the build searches app/ for <...> too, so <shell/main_window.h> is as much an include.
    static const std::regex includeLine(R"re(^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>))re");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
            files.push_back(entry.path().lexically_relative(root).generic_string());
    }
    // Directory iteration has no set order; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    std::vector<std::string> problems;
    for (const auto& file : files) {
        const std::string from = folderOf(table, file);
        if (from.empty()) {
            problems.push_back(file + ": its folder is in no layer of the table");
            continue;
        }
        std::ifstream in(root / file, std::ios::binary);
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            std::smatch m;
            if (!std::regex_search(line, m, includeLine)) continue;
            const bool quoted = m[1].matched;
            const std::string target = resolveInclude(root, file, quoted ? m[1].str() : m[2].str(), quoted);
            if (target.empty()) continue;  // a header from outside the tree
            const std::string to = folderOf(table, target);
            // A target in no layer is passed over here, as a .h or .cpp file there gets its own
            // line when the loop comes to it.
            if (to.empty() || mayUse(table, from, to)) continue;
            problems.push_back(file + ":" + std::to_string(number) + " includes " + target + ", but " +
                               folderName(from) + " may not use " + folderName(to));
        }
    }
    return problems;
}

}  // namespace zvlayers
