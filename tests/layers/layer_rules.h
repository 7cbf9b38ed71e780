// Which folder of the program's sources may include which: the layer table (app/layers.txt) read
// into rules, and every #include "..." and #include <...> of a source tree checked against them. Kept apart from the
// test that runs it on app/ so the same rules can be shown failing on small planted trees.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zvlayers {

struct Layer {
    std::string name;
    std::vector<std::string> folders;
};

// A one-way permission between two folders that the layers alone would refuse.
struct Edge {
    std::string from;
    std::string to;
    std::string reason;
};

struct LayerTable {
    std::vector<Layer> layers;  // lowest first
    std::vector<Edge> edges;
};

struct ParsedTable {
    LayerTable table;
    std::vector<std::string> problems;  // lines that could not be read, with their numbers
};

// Lines: "layer <name>: <folder> <folder> ...", lowest layer first, and
// "edge <from> -> <to>: <reason>"; '#' starts a comment. A folder is a path under the tree's root
// ("chat", "3d/room"); "." stands for the files right at the root.
ParsedTable parseLayerTable(std::string_view text);

// The table's own faults: a folder in two layers, an edge naming an unknown folder or lacking its
// reason, and any cycle among the folders the table lets use each other.
std::vector<std::string> tableProblems(const LayerTable& table);

// The folder a path under the root belongs to: the longest folder of the table that holds it, or
// empty when none does.
std::string folderOf(const LayerTable& table, const std::string& relativePath);

// Whether a file of folder `from` may include one of folder `to`: its own folder, any folder of a
// lower layer, or an edge of the table.
bool mayUse(const LayerTable& table, const std::string& from, const std::string& to);

// Every include of a .h/.cpp file under root that names a file of the tree ("..." looked for beside
// the including file, then from the root; <...> from the root) and breaks the table, and every such file in no folder of
// the table; each as "<file>:<line> ...".
std::vector<std::string> includeProblems(const std::filesystem::path& root, const LayerTable& table);

// ---- What a folder's headers declare ----
// A folder's header declares what the folder's own library defines (and the slots the shell fills,
// which are objects, not functions); a function only the shell defines is declared in the shell's
// headers.

struct FunctionDeclaration {
    std::string name;  // qualified by its namespaces: "zv::room::buildRoom"
    int line = 0;
};

// The functions a header declares at namespace scope without defining them: no class members, no
// inline, template, static, constexpr or friend functions, no variables (a zv::HandedIn slot is one).
std::vector<FunctionDeclaration> declaredFunctions(std::string_view headerText);

// The functions, by qualified name without their arguments, that a listing of `nm -C --defined-only`
// shows as defined code.
std::set<std::string> definedFunctions(std::string_view nmListing);

// Every function a header of `folder` under root declares that `defined` (its library's functions)
// lacks, as "<file>:<line> ...". Headers of a deeper folder of the table are that folder's.
std::vector<std::string> declarationProblems(const std::filesystem::path& root, const LayerTable& table,
                                             const std::string& folder, const std::set<std::string>& defined);

}  // namespace zvlayers
