// Every whole file the program writes goes through zv::writeFileAtomic, so a crash never leaves a
// half-written data file. This reads the sources of app/, engine/ and common/ and lists every place
// that writes a file some other way; only the places named in kAllowed (each with its reason) may.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct DirectWrite {
    std::string file;
    int line = 0;
    std::string what;
};

bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The source as the compiler reads its code: comments become blanks and so do the insides of string
// and character literals (their quotes stay), newlines are kept so offsets keep their lines.
struct Lexed {
    std::string code;      // comments and literal contents blanked
    std::string literals;  // comments blanked, literals as written
};

Lexed lex(std::string_view src) {
    Lexed out{std::string(src), std::string(src)};
    auto blank = [&](std::size_t from, std::size_t to, bool literal) {
        for (std::size_t k = from; k < to && k < src.size(); ++k) {
            if (src[k] == '\n') continue;
            out.code[k] = ' ';
            if (!literal) out.literals[k] = ' ';
        }
    };
    std::size_t i = 0;
    while (i < src.size()) {
        const char c = src[i];
        const char next = i + 1 < src.size() ? src[i + 1] : '\0';
        if (c == '#' && src.substr(i).starts_with("#include")) {
            const std::size_t end = std::min(src.find('\n', i), src.size());
            blank(i, end, false);  // a header's name is no code
            i = end;
        } else if (c == '/' && next == '/') {
            const std::size_t end = std::min(src.find('\n', i), src.size());
            blank(i, end, false);
            i = end;
        } else if (c == '/' && next == '*') {
            const std::size_t close = src.find("*/", i + 2);
            const std::size_t end = close == std::string_view::npos ? src.size() : close + 2;
            blank(i, end, false);
            i = end;
        } else if (c == 'R' && next == '"' && (i == 0 || !isIdentChar(src[i - 1]) || src[i - 1] == '8' ||
                                               src[i - 1] == 'u' || src[i - 1] == 'U' || src[i - 1] == 'L')) {
            const std::size_t open = src.find('(', i + 2);
            if (open == std::string_view::npos) break;
            const std::string closing = ")" + std::string(src.substr(i + 2, open - i - 2)) + "\"";
            const std::size_t close = src.find(closing, open);
            const std::size_t end = close == std::string_view::npos ? src.size() : close + closing.size();
            blank(i + 2, end - 1, true);
            i = end;
        } else if (c == '"' || (c == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(src[i - 1]))))) {
            // A quote after a hex digit is a digit separator (0x7F'FF), not a character literal.
            std::size_t k = i + 1;
            while (k < src.size() && src[k] != c && src[k] != '\n') k += src[k] == '\\' ? 2 : 1;
            blank(i + 1, k, true);
            i = k + 1;
        } else {
            ++i;
        }
    }
    return out;
}

int lineAt(std::string_view text, std::size_t offset) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// The text between the parenthesis at `open` and its partner; empty when `open` is no parenthesis.
std::string_view argumentsAt(std::string_view code, std::size_t open) {
    if (open >= code.size() || code[open] != '(') return {};
    int depth = 0;
    for (std::size_t k = open; k < code.size(); ++k) {
        if (code[k] == '(') ++depth;
        if (code[k] == ')' && --depth == 0) return code.substr(open + 1, k - open - 1);
    }
    return code.substr(open + 1);
}

std::size_t skipBlanks(std::string_view code, std::size_t k) {
    while (k < code.size() && std::isspace(static_cast<unsigned char>(code[k]))) ++k;
    return k;
}

bool holdsAny(std::string_view text, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) {
        for (std::size_t at = text.find(w); at != std::string_view::npos; at = text.find(w, at + 1)) {
            const bool startsWord = at == 0 || !isIdentChar(text[at - 1]);
            const bool endsWord = at + w.size() >= text.size() || !isIdentChar(text[at + w.size()]);
            if (startsWord && endsWord) return true;
        }
        return false;
    });
}

// Whether `name` is declared in the file as one of `types` (QBuffer buffer, QImage& picture, ...).
bool declaredAs(const std::string& code, const std::string& name, const std::string& types) {
    const std::regex declaration("\\b(" + types + ")\\s*[&*]?\\s*\\b" + name + "\\b");
    return std::regex_search(code, declaration);
}

// One use of a name in the code, with what stands around it.
struct NameUse {
    std::string_view name;
    std::string_view before;       // all the code before the name
    std::string_view args;         // between the parentheses that follow it, if any
    std::string_view literalArgs;  // the same with its literals as written
    bool called = false;
};

bool isMember(const NameUse& use) { return use.before.ends_with(".") || use.before.ends_with("->"); }

// Window::open() is a class's own; ::open() and std::fopen() are the system's.
bool isClassQualified(const NameUse& use) {
    const std::string_view b = use.before;
    return b.ends_with("::") && b.size() > 2 && isIdentChar(b[b.size() - 3]) && !b.ends_with("std::");
}

// The name a member call is made on ("file" in file.open(...)), or "" for an expression.
std::string receiverOf(const NameUse& use) {
    const std::string_view b = use.before.substr(0, use.before.size() - (use.before.ends_with("->") ? 2 : 1));
    std::size_t start = b.size();
    while (start > 0 && isIdentChar(b[start - 1])) --start;
    return std::string(b.substr(start));
}

// The mode of an fopen: the last literal among its arguments, "?" when it has none.
std::string_view fopenMode(std::string_view literalArgs) {
    const std::size_t close = literalArgs.rfind('"');
    if (close == std::string_view::npos || close == 0) return "?";
    const std::size_t open = literalArgs.rfind('"', close - 1);
    return open == std::string_view::npos ? "?" : literalArgs.substr(open + 1, close - open - 1);
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Whether `name` is a QFile: declared as one, or given a new one.
bool isQFile(const std::string& code, const std::string& name) {
    if (name.empty()) return false;
    const std::regex made("\\b" + name + "\\s*=\\s*(new\\s+QFile\\b|std::make_unique<\\s*QFile\\s*>)");
    return declaredAs(code, name, "QFile") || std::regex_search(code, made);
}

// What kind of direct write this use of a name is, or "" when it is none.
std::string writeKind(const NameUse& use, const std::string& code) {
    const std::string name(use.name);
    const bool member = isMember(use);
    if (isOneOf(name, {"ofstream", "fstream", "basic_ofstream", "basic_fstream", "filebuf"})) return "file stream";
    if (isOneOf(name, {"QSaveFile", "QTemporaryFile", "QImageWriter"})) return name;
    if (!use.called) return "";
    if (!member && isOneOf(name, {"mkstemp", "mkostemp", "mkstemps", "mkostemps", "tmpfile", "creat"}))
        return "file created by " + name;
    if (!member && isOneOf(name, {"fopen", "freopen", "fdopen"}))
        return fopenMode(use.literalArgs).find_first_not_of("rbe") == std::string_view::npos ? "" : name + " for writing";
    if (!member && !isClassQualified(use) && isOneOf(name, {"open", "openat"}))
        return holdsAny(use.args, {"O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND"}) ? "open for writing" : "";
    if (member && name == "open") {
        const bool writes =
            holdsAny(use.args, {"WriteOnly", "ReadWrite", "Append", "Truncate", "NewOnly", "out", "app", "trunc"});
        const std::string receiver = receiverOf(use);
        // A QBuffer writes to memory.
        if (!receiver.empty() && declaredAs(code, receiver, "QBuffer")) return "";
        if (writes) return "opened for writing";
        // A QFile whose mode comes from a variable may be opened for writing in place.
        const bool reads = holdsAny(use.args, {"ReadOnly", "in"});
        return !reads && isQFile(code, receiver) ? "opened with its mode in a variable" : "";
    }
    if (member && name == "save") {
        const std::string receiver = receiverOf(use);
        const bool toDevice = use.args.substr(skipBlanks(use.args, 0)).starts_with("&");
        return !receiver.empty() && !toDevice && declaredAs(code, receiver, "QImage|QPixmap|QPicture")
                   ? "picture saved to a file"
                   : "";
    }
    const bool fileSystemCall = use.before.ends_with("filesystem::") || use.before.ends_with("fs::") ||
                                use.before.ends_with("QFile::");
    if (fileSystemCall && isOneOf(name, {"copy_file", "copy"})) return "file copied by " + name;
    return "";
}

// The writes that do not go through the atomic helper, in one source text.
std::vector<DirectWrite> directWritesIn(std::string_view source, const std::string& file) {
    const Lexed lexed = lex(source);
    const std::string_view code = lexed.code;
    std::vector<DirectWrite> found;
    std::size_t i = 0;
    while (i < code.size()) {
        if (!isIdentChar(code[i]) || (i > 0 && isIdentChar(code[i - 1]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < code.size() && isIdentChar(code[end])) ++end;
        const std::size_t paren = skipBlanks(code, end);
        NameUse use{code.substr(i, end - i), code.substr(0, i), argumentsAt(code, paren), {}, false};
        use.called = paren < code.size() && code[paren] == '(';
        if (use.called) use.literalArgs = std::string_view(lexed.literals).substr(paren, use.args.size() + 2);
        if (std::string what = writeKind(use, lexed.code); !what.empty())
            found.push_back({file, lineAt(code, i), std::move(what)});
        i = end;
    }
    return found;
}

std::vector<std::string> whats(const std::vector<DirectWrite>& writes) {
    std::vector<std::string> out;
    for (const DirectWrite& w : writes) out.push_back(w.what + " @" + std::to_string(w.line));
    return out;
}

TEST(DirectWriteScan, FindsEveryKindOfDirectWriteAndPassesReadsAndMemoryBuffers) {
    using Found = std::vector<std::string>;
    struct Case {
        const char* source;
        Found expected;
    } cases[] = {
        {"std::ofstream out(path);\nout << text;", {"file stream @1"}},
        {"std::fstream f(path, std::ios::in | std::ios::out);", {"file stream @1"}},
        {"FILE* f = fopen(path.c_str(), \"wb\");", {"fopen for writing @1"}},
        {"FILE* f = std::fopen(path.c_str(), \"a\");", {"fopen for writing @1"}},
        {"FILE* f = fopen(path, mode);", {"fopen for writing @1"}},
        {"FILE* f = fopen(path.c_str(), \"rb\");", {}},
        {"FILE* f = fdopen(fd, \"w\");", {"fdopen for writing @1"}},
        {"int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);", {"open for writing @1"}},
        {"x();\nint fd = open(p.c_str(),\n             O_RDWR, 0600);", {"open for writing @2"}},
        {"int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);", {}},
        {"void Window::open() { show(); }\nw.open();", {}},
        {"QFile file(path);\nif (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;",
         {"opened for writing @2"}},
        {"auto* file = new QFile(path);\nfile->open(QFile::ReadWrite);", {"opened for writing @2"}},
        {"QFile(path).open(QIODevice::Append);", {"opened for writing @1"}},
        {"QFile file(path);\nfile.open(QIODevice::ReadOnly);", {}},
        {"QFile file(path);\nconst auto mode = QIODevice::WriteOnly;\nfile.open(mode);",
         {"opened with its mode in a variable @3"}},
        {"QFile& file = target;\nfile.open(openMode | QIODevice::Text);", {"opened with its mode in a variable @2"}},
        {"auto* file = new QFile(path);\nfile->open(modeFor(path));", {"opened with its mode in a variable @2"}},
        {"QFile file(path);\nfile.open(QIODevice::ReadOnly | extra);", {}},
        {"std::ifstream in;\nin.open(path);", {}},
        {"QBuffer buffer(&bytes);\nbuffer.open(QIODevice::WriteOnly);", {}},
        {"QSaveFile file(path);", {"QSaveFile @1"}},
        {"int fd = mkstemp(name.data());", {"file created by mkstemp @1"}},
        {"fs::copy_file(from, to, ec);", {"file copied by copy_file @1"}},
        {"QFile::copy(from, to);", {"file copied by copy @1"}},
        {"QImage picture(8, 8, QImage::Format_RGB32);\npicture.save(path);", {"picture saved to a file @2"}},
        {"QImage picture;\npicture.save(&buffer, \"BMP\");", {}},
        {"PictureWorker worker;\nworker.save(path);", {}},
        {"zv::writeFileAtomic(path, text);", {}},
        {"// std::ofstream out(path);\n/* fopen(p, \"w\") */", {}},
        {"say(\"std::ofstream is not used, fopen(p, \\\"w\\\") neither\");", {}},
        {"const char* s = R\"(std::ofstream out; fopen(p, \"w\"))\";", {}},
        {"const int mask = 0x7F'FF;\nstd::ofstream out(path);", {"file stream @2"}},
        {"#include <fstream>\nstd::ifstream in(path);", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(whats(directWritesIn(c.source, "x.cpp")), c.expected) << c.source;
}

// The places that may write a file themselves, each with why.
struct Allowed {
    const char* file;
    const char* what;
    const char* reason;
};
constexpr Allowed kAllowed[] = {
    {"common/src/files.cpp", "open for writing",
     "the atomic helper itself: its temporary files, and the probe of whether a folder takes files"},
    {"app/platform/single_instance.cpp", "open for writing",
     "the lock file of the one running instance: held open for its lock, nothing is ever written to it"},
    {"app/platform/datafolder.cpp", "open for writing",
     "the lock a run holds in its temporary copy of the data: held open for its lock, nothing is ever written to it"},
    {"app/platform/trace.cpp", "file stream",
     "the program's trace log: lines are added as they come, and a cut write loses at most its last line"},
};

TEST(DirectWriteScan, OnlyTheListedPlacesWriteFilesOutsideTheAtomicHelper) {
    namespace fs = std::filesystem;
    const fs::path root = ZV_SOURCE_ROOT;
    std::vector<DirectWrite> found;
    std::size_t filesRead = 0;
    for (const char* folder : {"app", "engine", "common"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".c" && ext != ".hpp")) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            const std::string relative = entry.path().lexically_relative(root).generic_string();
            for (DirectWrite& w : directWritesIn(text.str(), relative)) found.push_back(std::move(w));
            ++filesRead;
        }
    }
    ASSERT_GT(filesRead, 300u) << "the source folders were not found under " << root;

    std::set<std::pair<std::string, std::string>> seen;
    for (const DirectWrite& w : found) {
        seen.insert({w.file, w.what});
        const bool allowed = std::any_of(std::begin(kAllowed), std::end(kAllowed), [&](const Allowed& a) {
            return w.file == a.file && w.what == a.what;
        });
        EXPECT_TRUE(allowed) << w.file << ":" << w.line << ": " << w.what
                             << " - write the whole file with zv::writeFileAtomic";
    }
    for (const Allowed& a : kAllowed)
        EXPECT_TRUE(seen.contains({a.file, a.what})) << a.file << " (" << a.what << ") no longer needs its exception";
}

}  // namespace
