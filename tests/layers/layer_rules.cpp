/*
 * Reads the table of layers and holds a source tree to it, in two separate checks. parseLayerTable
 * turns the text into layers and edges, tableProblems looks for faults in the result, and
 * includeProblems resolves each include to a file of the tree, finds both folders with folderOf
 * and asks mayUse. The second check compares names: declaredFunctions scans a header's text,
 * definedFunctions reads an nm listing, and declarationProblems reports the declared names that
 * the given set lacks. Problems come back as lines of text, in an order that does not depend on
 * the file system. Nothing is kept between calls except compiled regular expressions.
 */
#include "layer_rules.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace zvlayers {

namespace {

// '\r' is cut too, so a table with Windows line ends reads the same. A blank string has to return
// early: find_first_not_of gives npos there, and substr from npos would throw.
std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return std::string(s.substr(first, last - first + 1));
}

// Splits at any run of white space and gives no empty words, so an empty result means the text was
// blank.
std::vector<std::string> words(std::string_view s) {
    std::istringstream in{std::string(s)};
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// "edge a -> b: reason" after its keyword; false when the arrow or the colon is missing.
bool readEdge(std::string_view rest, Edge& edge) {
    // The first colon ends the folders and starts the reason, so the arrow must come before it; a
    // "->" or a second colon within the reason does no harm. In "web -> speech: why" the arrow is
    // at 4 and the colon at 13, so the target is the 7 characters from 6 on, " speech", trimmed.
    const auto colon = rest.find(':');
    const auto arrow = rest.find("->");
    if (colon == std::string_view::npos || arrow == std::string_view::npos || arrow > colon) return false;
    edge.from = trimmed(rest.substr(0, arrow));
    edge.to = trimmed(rest.substr(arrow + 2, colon - arrow - 2));
    edge.reason = trimmed(rest.substr(colon + 1));
    // Each side must be exactly one word. An empty reason is let through here, because
    // tableProblems reports it with a clearer message. On false the edge may be partly filled, and
    // the caller drops it.
    return !edge.from.empty() && !edge.to.empty() && words(edge.from).size() == 1 &&
           words(edge.to).size() == 1;
}

// The index is the folder's rank, a smaller one being lower. A folder listed twice gets its first
// place; -1 means it is in no layer.
int layerIndex(const LayerTable& table, const std::string& folder) {
    for (std::size_t i = 0; i < table.layers.size(); ++i) {
        const auto& folders = table.layers[i].folders;
        if (std::find(folders.begin(), folders.end(), folder) != folders.end()) return static_cast<int>(i);
    }
    return -1;
}

// Keeps the table's order and any duplicates; tableProblems finds a folder listed twice by meeting
// it here a second time.
std::vector<std::string> allFolders(const LayerTable& table) {
    std::vector<std::string> out;
    for (const auto& layer : table.layers) out.insert(out.end(), layer.folders.begin(), layer.folders.end());
    return out;
}

// The first cycle found among the permitted uses, as "a -> b -> a", or empty.
std::string firstCycle(const LayerTable& table) {
    // A depth-first walk along the uses mayUse permits, so layers and edges both count: an edge
    // from platform up to chat closes a ring, because chat may use platform by its layer.
    const auto folders = allFolders(table);
    std::map<std::string, int> state;  // 0 unseen, 1 on the current path, 2 done
    std::vector<std::string> path;
    std::string cycle;
    std::function<bool(const std::string&)> visit = [&](const std::string& at) {
        state[at] = 1;
        path.push_back(at);
        for (const auto& next : folders) {
            // mayUse lets a folder use itself, so without the first test each folder would be
            // reported as a cycle of one.
            if (next == at || !mayUse(table, at, next)) continue;
            // A folder still on the current path has been reached again, so the ring runs from its
            // place on the path to the end. With the path chat, web and next being chat, the text
            // is "chat -> web -> chat".
            if (state[next] == 1) {
                const auto start = std::find(path.begin(), path.end(), next);
                for (auto it = start; it != path.end(); ++it) cycle += *it + " -> ";
                cycle += next;
                return true;
            }
            if (state[next] == 0 && visit(next)) return true;
        }
        // From here on nothing reached from this folder can lead to a cycle, so state 2 keeps
        // later walks from entering it again.
        path.pop_back();
        state[at] = 2;
        return false;
    };
    // One start is not enough: a low folder often reaches nothing, so the walk begins anew at each
    // folder not yet seen.
    for (const auto& folder : folders)
        if (state[folder] == 0 && visit(folder)) return cycle;
    return {};
}

// "chat/deep/a.h" gives "chat/deep"; a file right in the root gives an empty string, which
// folderOf matches with ".".
std::string relativeDir(const std::string& relativePath) {
    const auto slash = relativePath.rfind('/');
    return slash == std::string::npos ? std::string() : relativePath.substr(0, slash);
}

// The tree's file an include names: "..." beside the including file first, then from the root;
// <...> from the root only.
std::string resolveInclude(const std::filesystem::path& root, const std::string& includer, const std::string& name,
                           bool quoted) {
    // Normalizing folds "..": "../web/read_aloud.cpp" included from speech/speaking.cpp becomes
    // web/read_aloud.cpp, a path folderOf can place. For <...> both candidates are the same, so
    // only the root is searched.
    const std::filesystem::path fromRoot = std::filesystem::path(name).lexically_normal();
    const std::filesystem::path besideIt = quoted ? (std::filesystem::path(relativeDir(includer)) / name).lexically_normal() : fromRoot;
    for (const auto& candidate : {besideIt, fromRoot}) {
        const std::string text = candidate.generic_string();
        // A path that still starts with ".." after normalizing leads out of the tree, where the
        // table has no say.
        if (text.starts_with("..")) continue;
        // The file must exist. This is what tells the program's own headers from those of the
        // system or a library, which give an empty result.
        if (std::filesystem::is_regular_file(root / candidate)) return text;
    }
    return {};
}

std::string folderName(const std::string& folder) { return folder == "." ? "the root's files" : folder; }

}  // namespace

// Reads line by line and goes on after a bad line, so one run names each line it could not read.
// Only the form is judged here; the table may still contradict itself until tableProblems has
// passed it.
ParsedTable parseLayerTable(std::string_view text) {
    ParsedTable out;
    std::istringstream in{std::string(text)};
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        // Counted before blank lines and comments are skipped, so the number is the one an editor
        // shows.
        ++number;
        // The rest of the line after a '#' is dropped wherever it stands, so a reason cannot
        // contain one. Without a '#', find gives npos and substr keeps the whole line.
        const std::string line = trimmed(std::string_view(raw).substr(0, raw.find('#')));
        if (line.empty()) continue;
        const auto keywordEnd = line.find(' ');
        const std::string keyword = line.substr(0, keywordEnd);
        // A view into line, good only while line lives, which is to the end of this pass.
        const std::string_view rest =
            keywordEnd == std::string::npos ? std::string_view() : std::string_view(line).substr(keywordEnd + 1);
        const auto colon = rest.find(':');
        // A layer needs a name before the colon and at least one folder after it; otherwise the
        // line falls through to the problem below.
        if (keyword == "layer" && colon != std::string_view::npos && !trimmed(rest.substr(0, colon)).empty() &&
            !words(rest.substr(colon + 1)).empty()) {
            // Layers are stored in the order they are read, and that order is their rank, so
            // moving a line in the table changes who may use whom.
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

// Gathers the faults instead of stopping at the first, except that only one cycle is named. An
// edge with an unknown folder cannot show up in that cycle, as the search walks only folders that
// stand in a layer.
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
    if (const std::string cycle = firstCycle(table); !cycle.empty())
        problems.push_back("the table lets folders use each other in a cycle: " + cycle);
    return problems;
}

std::string folderOf(const LayerTable& table, const std::string& relativePath) {
    const std::string dir = relativeDir(relativePath);
    std::string best;
    for (const auto& folder : allFolders(table)) {
        // The root's entry "." holds only files that lie directly in the root; if it matched like
        // other folders, a file in an unlisted folder would pass as the root's. The "/" added to
        // the name keeps "chat" from holding "chatter/x.h".
        const bool holds = folder == "." ? dir.empty()
                                         : dir == folder || dir.starts_with(folder + "/");
        // The longest match wins whatever the order in the table: for 3d/room/parts/wall.h,
        // "3d/room" beats "3d". With no match best stays empty, which callers take as "in no
        // layer".
        if (holds && folder.size() > best.size()) best = folder;
    }
    return best;
}

bool mayUse(const LayerTable& table, const std::string& from, const std::string& to) {
    if (from == to) return true;
    const int fromLayer = layerIndex(table, from);
    const int toLayer = layerIndex(table, to);
    // The comparison is strict, so neighbours in one layer need an edge. Both indexes are tested
    // first, because an unknown folder has -1 and would otherwise count as lower than every layer.
    if (fromLayer >= 0 && toLayer >= 0 && toLayer < fromLayer) return true;
    // Edges do not chain: chat -> web and web -> speech together do not let chat use speech.
    return std::any_of(table.edges.begin(), table.edges.end(),
                       [&](const Edge& e) { return e.from == from && e.to == to; });
}

std::vector<std::string> includeProblems(const std::filesystem::path& root, const LayerTable& table) {
    // Both forms: the build searches app/ for <...> too, so <shell/main_window.h> is as much an include.
    static const std::regex includeLine(R"re(^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>))re");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        // Paths are kept relative to the root with '/' between the parts, the form in which the
        // table names folders.
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
            files.push_back(entry.path().lexically_relative(root).generic_string());
    }
    // A directory is walked in no fixed order; sorting gives the same report on each run.
    std::sort(files.begin(), files.end());
    std::vector<std::string> problems;
    for (const auto& file : files) {
        const std::string from = folderOf(table, file);
        // The file is reported once and its includes are not read, since without a layer nothing
        // can be said about them.
        if (from.empty()) {
            problems.push_back(file + ": its folder is in no layer of the table");
            continue;
        }
        std::ifstream in(root / file, std::ios::binary);
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            std::smatch m;
            // The pattern is tied to the start of the line, so an include behind "//" does not
            // match. Conditions such as #if are not followed, so an include in either branch is
            // held to the table.
            if (!std::regex_search(line, m, includeLine)) continue;
            // Group 1 is filled for the quoted form and group 2 for the angled one; the form
            // decides whether the file's own folder is searched first.
            const bool quoted = m[1].matched;
            const std::string target = resolveInclude(root, file, quoted ? m[1].str() : m[2].str(), quoted);
            if (target.empty()) continue;  // a header from outside the tree
            const std::string to = folderOf(table, target);
            // A target in no layer is not charged to the file that includes it; if it is a .h or
            // .cpp file it gets its own line through the test above.
            if (to.empty() || mayUse(table, from, to)) continue;
            problems.push_back(file + ":" + std::to_string(number) + " includes " + target + ", but " +
                               folderName(from) + " may not use " + folderName(to));
        }
    }
    return problems;
}

namespace {

// The text with comments, string and character literals and preprocessor lines blanked out; line
// breaks stay, so positions keep their lines.
std::string codeOnly(std::string_view text) {
    std::string out(text);
    // One state per kind of text. Code is the only state whose characters are kept, and the others
    // lead back to it when their text ends.
    enum class In { Code, LineComment, BlockComment, String, Char, Directive } in = In::Code;
    bool lineStart = true;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        const char next = i + 1 < out.size() ? out[i + 1] : '\0';
        const bool newline = c == '\n';
        // Taken before lineStart is updated, so a '#' after nothing but blanks still counts as
        // first on its line and opens a directive.
        const bool atLineStart = lineStart;
        if (newline) lineStart = true;
        else if (c != ' ' && c != '\t') lineStart = false;
        switch (in) {
            case In::Code:
                if (c == '/' && next == '/') in = In::LineComment;
                else if (c == '/' && next == '*') in = In::BlockComment;
                else if (c == '"') in = In::String;
                else if (c == '\'') in = In::Char;
                else if (c == '#' && atLineStart) in = In::Directive;
                // The state has just changed, so this character opened something and is blanked
                // with it.
                if (in != In::Code) out[i] = ' ';
                break;
            case In::LineComment:
            case In::Directive:
                if (newline && !(in == In::Directive && i > 0 && text[i - 1] == '\\')) in = In::Code;
                else out[i] = ' ';
                break;
            case In::BlockComment:
                if (c == '*' && next == '/') {
                    // Both characters of the end mark are used up at once; otherwise the '/' could
                    // be read as the start of a new comment.
                    out[i] = out[i + 1] = ' ';
                    ++i;
                    in = In::Code;
                } else if (!newline) {
                    out[i] = ' ';
                }
                break;
            case In::String:
            case In::Char:
                // An escaped character is stepped over with its backslash, so the \" in "a\"b"
                // does not end the string. A backslash before a line break is excluded, so that
                // the break is not blanked.
                if (c == '\\' && next != '\n') {
                    out[i] = out[i + 1] = ' ';
                    ++i;
                } else {
                    if ((in == In::String && c == '"') || (in == In::Char && c == '\'')) in = In::Code;
                    if (!newline) out[i] = ' ';
                }
                break;
        }
    }
    return out;
}

// The cast is needed because isalnum is undefined for a negative char, which a byte outside ASCII
// can be.
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Joins a statement spread over lines with single spaces, so the patterns and the search for the
// name need not care about layout.
std::string squeezed(std::string_view s) {
    std::string out;
    for (const std::string& w : words(s)) out += (out.empty() ? "" : " ") + w;
    return out;
}

// The function a namespace-scope statement (without its ';') declares, or empty.
std::string declaredName(const std::string& statement) {
    const std::string s = squeezed(statement);
    // A statement that opens with one of these words is left out. The \b at the end makes it match
    // whole words only: a result type named classifier is not refused for starting with "class".
    static const std::regex notAFunction(
        R"(^(using|typedef|friend|template|static_assert|inline|constexpr|consteval|static|extern "C"|enum|class|struct|union|namespace)\b)");
    if (s.empty() || std::regex_search(s, notAFunction)) return {};
    const std::size_t open = s.find('(');
    if (open == std::string::npos) return {};
    const std::string head = s.substr(0, open);
    // An '=' before the first '(' means a variable set from a call, as in "int n = count()". One
    // after it belongs to a default argument and is never seen here.
    if (head.find('=') != std::string::npos || head.find("operator") != std::string::npos) return {};
    // The name is found by walking back from the '('. In "std::string typedBoxText()" the walk
    // stops at the space, leaving "std::string" in front as the result type. Colons count as part
    // of the name, so a qualified name stays whole.
    std::size_t end = head.size();
    while (end > 0 && head[end - 1] == ' ') --end;
    std::size_t begin = end;
    while (begin > 0 && (isNameChar(head[begin - 1]) || head[begin - 1] == ':')) --begin;
    // A name alone is a macro's use or a constructor's call, not a declaration with its result type.
    if (begin == end || trimmed(head.substr(0, begin)).empty()) return {};
    return head.substr(begin, end - begin);
}

}  // namespace

// A single pass that gathers characters into statement until a ';', '{' or '}' decides what they
// were. Only text directly in namespaces is gathered, which is how members and function bodies
// stay out. The result is in the header's order, with names qualified the way the listing of a
// library shows them.
std::vector<FunctionDeclaration> declaredFunctions(std::string_view headerText) {
    const std::string code = codeOnly(headerText);
    std::vector<FunctionDeclaration> found;
    // Per open brace: the namespace it opens, or nullopt for anything else (skipped whole).
    std::vector<std::optional<std::string>> scopes;
    int skippedDepth = 0;  // braces open inside something other than a namespace
    std::string statement;
    int line = 1;
    int statementLine = 0;
    // Unnamed scopes are left out, so a function in extern "C" inside zv::room is still
    // zv::room::exported.
    auto qualified = [&](const std::string& name) {
        std::string out;
        for (const auto& scope : scopes) {
            if (scope && !scope->empty()) out += *scope + "::";
        }
        return out + name;
    };
    for (const char c : code) {
        // Counted before the skip below, so lines inside classes and bodies still move the number
        // on.
        if (c == '\n') ++line;
        // Only braces matter in here: nested ones raise the depth, and the scan goes back to
        // gathering when the one that started the skip is closed.
        if (skippedDepth > 0) {
            if (c == '{') ++skippedDepth;
            if (c == '}') --skippedDepth;
            continue;
        }
        if (c == '{') {
            static const std::regex namespaceHead(R"(^\s*(inline\s+)?namespace\s*([A-Za-z_:][A-Za-z0-9_:]*)?\s*$)");
            static const std::regex externC(R"(^\s*extern\s*$)");  // extern "C" with its string blanked
            std::smatch match;
            if (std::regex_match(statement, match, namespaceHead)) {
                scopes.emplace_back(match[2].str());
            } else if (std::regex_match(statement, externC)) {
                // The scope adds no name, but it must be pushed so that its '}' does not pop the
                // namespace around it.
                scopes.emplace_back(std::string());
            } else {
                // A class, a function's body or an initializer in braces: its content is skipped
                // up to the matching '}'.
                skippedDepth = 1;
            }
            // What stood before the brace is dropped as well. The ';' that closes a class then
            // finds an empty statement, and the head of an inline function does not run into the
            // next declaration.
            statement.clear();
            statementLine = 0;
        } else if (c == '}') {
            // An extra '}' finds the list empty and is ignored.
            if (!scopes.empty()) scopes.pop_back();
            statement.clear();
            statementLine = 0;
        } else if (c == ';') {
            if (const std::string name = declaredName(statement); !name.empty()) {
                found.push_back({qualified(name), statementLine});
            }
            statement.clear();
            statementLine = 0;
        } else {
            // The line is that of the first character that is not blank, so a declaration over
            // several lines is reported where it begins.
            if (statementLine == 0 && !std::isspace(static_cast<unsigned char>(c))) statementLine = line;
            statement += c;
        }
    }
    return found;
}

std::set<std::string> definedFunctions(std::string_view nmListing) {
    std::set<std::string> names;
    std::istringstream in{std::string(nmListing)};
    for (std::string line; std::getline(in, line);) {
        // "<address> <type> <name>": code is T or W (t and w when local to the object).
        const std::size_t first = line.find(' ');
        // Also drops the blank lines and object names between the symbols, which do not have a
        // single letter between two spaces.
        if (first == std::string::npos || first + 2 >= line.size() || line[first + 2] != ' ') continue;
        const char type = line[first + 1];
        if (type != 'T' && type != 't' && type != 'W' && type != 'w') continue;
        std::string name = line.substr(first + 3);
        // Counts open template brackets, because a '(' within them belongs to an argument, as in
        // std::function<void()>, and does not start the parameters.
        int depth = 0;
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (name[i] == '<') ++depth;
            if (name[i] == '>') --depth;
            // This piece of a name has brackets of its own, 21 characters in all. Adding 20 and
            // the loop's own step lands just behind it; without the jump the name would be cut at
            // its '('.
            if (name.compare(i, 21, "(anonymous namespace)") == 0) {
                i += 20;
                continue;
            }
            // The first '(' outside template brackets opens the parameters. Cutting there makes
            // all overloads one name, so the check compares names and not signatures.
            if (name[i] == '(' && depth == 0) {
                name.resize(i);
                break;
            }
        }
        // nm shows such a tag as part of the name, as in typedBoxText[abi:cxx11], while the
        // header's declaration has none, so the two would not match.
        static const std::regex abiTag(R"(\[abi:[^\]]*\])");
        names.insert(std::regex_replace(name, abiTag, ""));
    }
    return names;
}

// The set in defined must come from this folder's own library, with names in the form
// definedFunctions gives them. An empty set makes each declaration found a problem.
std::vector<std::string> declarationProblems(const std::filesystem::path& root, const LayerTable& table,
                                             const std::string& folder, const std::set<std::string>& defined) {
    std::vector<std::string> problems;
    const std::filesystem::path top = folder == "." ? root : root / folder;
    // A folder without a directory has no headers and so no problems; walking a missing directory
    // would throw.
    if (!std::filesystem::is_directory(top)) return problems;
    std::vector<std::filesystem::path> headers;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(top)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
        const std::string relative = std::filesystem::relative(entry.path(), root).generic_string();
        // A subfolder with its own entry in the table is left to its own check: with "3d" and
        // "3d/room" both listed, the headers of the second are not held to the library of the
        // first. For "." the whole tree is walked and only the root's own headers stay.
        if (folderOf(table, relative) == folder) headers.push_back(entry.path());
    }
    std::sort(headers.begin(), headers.end());
    for (const auto& header : headers) {
        std::ifstream in(header, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string relative = std::filesystem::relative(header, root).generic_string();
        for (const FunctionDeclaration& d : declaredFunctions(text.str())) {
            // Both sides are fully qualified, so a function of the same name in another namespace
            // does not count as the definition.
            if (defined.count(d.name)) continue;
            problems.push_back(relative + ":" + std::to_string(d.line) + " declares " + d.name + ", which the " +
                               folderName(folder) +
                               " library does not define: a function only the shell defines is declared in the "
                               "shell's headers, one the folder calls is a zv::HandedIn slot");
        }
    }
    return problems;
}

}  // namespace zvlayers
