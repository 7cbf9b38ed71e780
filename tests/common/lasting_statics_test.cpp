// The engine's threads may still be inside the library while another thread runs the process's
// exit (from inside the out-message callback, say), and the exit destroys every static object with
// a destructor. So no static object of engine/ or common/ (both linked into the engine) may have
// one: each text or table they keep is a constant that is never destroyed (made with new, or kept
// by the engine until its unload). This reads their sources and lists every static that breaks it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The standard types with a destructor that frees: a static of one of them, held by value.
const char* const kFreeingTypes =
    "std::(?:string|wstring|vector|map|multimap|set|multiset|unordered_map|unordered_set|deque|list|function|regex|"
    "shared_ptr|unique_ptr|optional|array)\\b(?:<[^;&*=]*>)?";

// Statics the exit may destroy, each with its reason: nothing but a test's reset reads them.
struct AllowedStatic {
    const char* file;
    const char* line;
};
const AllowedStatic kAllowedStatics[] = {
    // The lists of state resets: registered at load, read only by the tests' resets.
    {"engine/src/core.cpp", "static std::vector<ResetFn> functions;"},
};

bool allowedStatic(const std::string& file, const std::string& line) {
    for (const AllowedStatic& allowed : kAllowedStatics)
        if (file == allowed.file && line.find(allowed.line) != std::string::npos) return true;
    return false;
}

std::vector<std::string> destroyedStaticsIn(const std::string& source, const std::string& name) {
    // A function's static, or an object at namespace scope (declared from the line's start).
    static const std::regex* const local = new std::regex(std::string("\\bstatic\\s+(?:const\\s+)?") + kFreeingTypes + "\\s+\\w+\\s*(?:=|;|\\{)");
    static const std::regex* const atNamespace =
        new std::regex(std::string("^(?:static\\s+)?(?:const\\s+)?(?:inline\\s+)?") + kFreeingTypes + "\\s+\\w+\\s*(?:=|;|\\{)");
    std::vector<std::string> found;
    std::istringstream lines(source);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        const std::string code = line.substr(0, line.find("//"));
        if ((std::regex_search(code, *local) || std::regex_search(code, *atNamespace)) && !allowedStatic(name, line))
            found.push_back(name + ":" + std::to_string(number) + ": " + line);
    }
    return found;
}

TEST(LastingStatics, TheCheckFindsAStaticThatTheExitWouldDestroy) {
    struct Case {
        const char* source;
        bool found;
    } const cases[] = {
        {"    static const std::string kEmpty;", true},
        {"        static const std::string kPattern =", true},
        {"    static std::vector<int> counts{1, 2};", true},
        {"const std::map<std::string, int> kTable = {};", true},
        {"std::string gLastLine;", true},
        {"    static const std::string& kEmpty = lasting<std::string>();", false},
        {"    static const auto* const kPattern = new std::string(\"x\");", false},
        {"    static std::string recordStart(const std::string& key) { return key; }", false},
        {"constexpr std::string_view kName = \"x\";", false},
        {"    const std::string line = text;  // a local, not a static", false},
        {"// static const std::string kOld;", false},
    };
    for (const Case& c : cases) EXPECT_EQ(destroyedStaticsIn(c.source, "planted").empty(), !c.found) << c.source;
}

TEST(LastingStatics, NoStaticOfTheEngineOrCommonIsDestroyedAtExit) {
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    int files = 0;
    for (const char* folder : {"engine/src", "engine/include", "common/src", "common/include"}) {
        const fs::path root = fs::path(ZV_SOURCE_ROOT) / folder;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            ++files;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            for (std::string& line : destroyedStaticsIn(text.str(), fs::relative(entry.path(), ZV_SOURCE_ROOT).string()))
                found.push_back(std::move(line));
        }
    }
    EXPECT_GT(files, 20);
    std::string listed;
    for (const std::string& line : found) listed += line + "\n";
    EXPECT_TRUE(found.empty()) << listed;
}

}  // namespace
