// The library as the desktop program sees it: loaded by name at run time, each export looked up by
// its name. This runs in a child process so the library's state never meets the engine objects that
// the test program links directly.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class Library {
public:
    explicit Library(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}
    ~Library() {
        if (handle_) dlclose(handle_);
    }
    bool loaded() const { return handle_ != nullptr; }

    // Looks the export up by name, as the program binds it on first use.
    template <typename Fn>
    Fn get(const char* name) {
        void* symbol = handle_ ? dlsym(handle_, name) : nullptr;
        if (!symbol) missing_ += std::string(name) + " ";
        return reinterpret_cast<Fn>(symbol);
    }
    const std::string& missing() const { return missing_; }

private:
    void* handle_;
    std::string missing_;
};

using SetText = void (*)(const char*);
using GetText = void (*)(char*);
using GetLength = int32_t (*)();
using SetNumber = void (*)(const int16_t*);
using GetNumber = int32_t (*)();
using GetAddress = const char* (*)();

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Everything the desktop program does through the loaded library; returns what went wrong.
std::string exerciseLibrary(const std::string& folder) {
    Library lib(ZV_ENGINE_LIBRARY);
    if (!lib.loaded()) return std::string("dlopen failed: ") + dlerror();
    auto setUsersName = lib.get<SetText>("SetUsersName");
    auto getUsersName = lib.get<GetAddress>("GetUsersName");
    auto getUsersNameLength = lib.get<GetLength>("GetUsersNameLength");
    auto setBotsName = lib.get<SetText>("SetBotsName");
    auto getBotsName = lib.get<GetText>("GetBotsName");
    auto getBotsNameLength = lib.get<GetLength>("GetBotsNameLength");
    auto loadSettings = lib.get<SetText>("LoadZuvaSettings");
    auto saveSettings = lib.get<SetText>("SaveZuvaSettings");
    auto changeQuestionFrequency = lib.get<SetNumber>("ChangeQuestionFrequencyValue");
    auto loadMemory = lib.get<SetText>("LoadMemory");
    auto getMemoryLength = lib.get<GetLength>("GetMemoryLength");
    auto getMemoryString = lib.get<GetText>("GetMemoryString");
    auto setIndependence = lib.get<SetNumber>("SetIndependence");
    auto getIndependence = lib.get<GetNumber>("GetIndependence");
    if (!lib.missing().empty()) return "missing exports: " + lib.missing();

    std::string problems;
    auto check = [&](bool ok, const std::string& what) {
        if (!ok) problems += what + "\n";
    };

    check(getIndependence() == 10, "independence before any call");
    for (int16_t v : {1, 2, 20}) {
        setIndependence(&v);
        check(getIndependence() == v, "independence " + std::to_string(v));
    }

    setUsersName("Alex");
    const char* first = getUsersName();
    setUsersName("Bo");
    check(std::string(getUsersName()) == "Bo" && getUsersNameLength() == 2, "users name");
    check(std::string(first) == "Alex", "earlier users name address");

    const std::string bot(1000, 'Z');
    setBotsName(bot.c_str());
    std::string botBuffer(static_cast<std::size_t>(getBotsNameLength()) + 1, '\x7f');
    getBotsName(botBuffer.data());
    check(botBuffer == bot + '\0', "bots name copy");

    loadSettings("QuestFreq=25\r\nLove=7\r\nDefaultReply1=Hello.\r\nMemoryPriority=long\r\nWordWeights=True\r\n");
    const std::string firstFile = folder + "/first.dat", secondFile = folder + "/second.dat";
    saveSettings(firstFile.c_str());
    const std::string saved = readFile(firstFile);
    check(saved.find("QuestFreq=25\r\n") != std::string::npos, "saved question frequency");
    check(saved.find("DefaultReply1=Hello.\r\n") != std::string::npos, "saved default reply");
    check(saved.find("MemoryPriority=long\r\n") != std::string::npos, "saved memory type");
    const int16_t zero = 0;
    changeQuestionFrequency(&zero);
    loadSettings(saved.c_str());
    saveSettings(secondFile.c_str());
    check(readFile(secondFile) == saved, "settings file round trip");

    loadMemory("A\r\rB");
    const int32_t length = getMemoryLength();
    std::string memoryBuffer(static_cast<std::size_t>(length) + 1, '\x7f');
    getMemoryString(memoryBuffer.data());
    check(length == 45, "memory length");
    check(memoryBuffer == "A\r\n\r\nB\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n\r\n\r\n" + std::string(1, '\0'),
          "memory text");
    return problems;
}

TEST(LoadedLibrary, ExportsWorkWhenLookedUpByName) {
    char pattern[] = "/tmp/zv-dlopen-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(channel[0]);
        const std::string problems = exerciseLibrary(folder);
        if (!problems.empty()) (void)!write(channel[1], problems.data(), problems.size());
        close(channel[1]);
        _exit(problems.empty() ? 0 : 1);
    }
    close(channel[1]);
    std::string report;
    char chunk[512];
    for (ssize_t n; (n = read(channel[0], chunk, sizeof chunk)) > 0;) report.append(chunk, static_cast<std::size_t>(n));
    close(channel[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    fs::remove_all(folder);
    ASSERT_TRUE(WIFEXITED(status)) << "the child did not end normally";
    EXPECT_EQ(WEXITSTATUS(status), 0) << report;
    EXPECT_EQ(report, "");
}

std::set<std::string> declaredExports() {
    const fs::path header = fs::path(__FILE__).parent_path() / ".." / ".." / "engine" / "include" / "zvcore.h";
    std::ifstream in(header);
    std::set<std::string> names;
    const std::regex declaration(R"(^ZV_API [^(]*?([A-Za-z_][A-Za-z0-9_]*)\s*\()");
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (std::regex_search(line, match, declaration)) names.insert(match[1]);
    }
    return names;
}

std::set<std::string> definedDynamicSymbols() {
    const std::string command = std::string("nm -D --defined-only '") + ZV_ENGINE_LIBRARY + "' 2>/dev/null";
    std::set<std::string> names;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return names;
    char line[1024];
    while (fgets(line, sizeof line, pipe)) {
        std::istringstream fields(line);
        std::string address, kind, name;
        if (fields >> address >> kind >> name) names.insert(name.substr(0, name.find('@')));
    }
    pclose(pipe);
    return names;
}

TEST(LoadedLibrary, ExportsOnlyWhatTheHeaderDeclares) {
    const std::set<std::string> declared = declaredExports();
    ASSERT_GT(declared.size(), 100u) << "the header was not found or not understood";
    const std::set<std::string> exported = definedDynamicSymbols();
    ASSERT_FALSE(exported.empty()) << "nm gave no symbols";
    for (const std::string& name : exported) EXPECT_TRUE(declared.count(name)) << name << " is exported but not declared";
    for (const char* name : {"SetUsersName", "GetUsersName", "LoadZuvaSettings", "SaveZuvaSettings", "LoadMemory",
                             "GetMemoryString", "SetIndependence", "GetIndependence"}) {
        EXPECT_TRUE(exported.count(name)) << name;
    }
}

}  // namespace
