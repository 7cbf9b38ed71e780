// The program's folders keep their layers: app/layers.txt says which folder may include which, and
// every #include "..." under app/ is held to it; each folder's headers declare only what its own
// library defines (the rules are shown failing in layer_check_test.cpp).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "layer_rules.h"

namespace {

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LayerCheck, TheProgramsFoldersKeepTheirLayers) {
    const std::filesystem::path app = std::filesystem::path(ZV_SOURCE_ROOT) / "app";
    const auto parsed = zvlayers::parseLayerTable(readAll(app / "layers.txt"));
    ASSERT_FALSE(parsed.table.layers.empty()) << "app/layers.txt holds no layer";
    EXPECT_TRUE(parsed.problems.empty()) << joined(parsed.problems);
    EXPECT_TRUE(zvlayers::tableProblems(parsed.table).empty()) << joined(zvlayers::tableProblems(parsed.table));

    const std::vector<std::string> refused = zvlayers::includeProblems(app, parsed.table);
    EXPECT_TRUE(refused.empty()) << refused.size() << " includes break app/layers.txt:\n" << joined(refused);
}

#ifdef ZV_FOLDER_LIBRARIES
// What nm lists as defined in a library; empty when it cannot run.
std::string definedSymbols(const std::string& library) {
    std::string listing;
    FILE* pipe = popen(("nm -C --defined-only '" + library + "' 2>/dev/null").c_str(), "r");
    if (!pipe) return listing;
    char chunk[4096];
    for (std::size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) listing.append(chunk, n);
    pclose(pipe);
    return listing;
}

// A feature that needs what only the shell makes asks for it through a slot; what the shell alone
// calls is declared in app/shell/, so a feature's header shows what the feature offers and asks.
TEST(LayerCheck, EachFoldersHeadersDeclareOnlyWhatItsLibraryDefines) {
    const std::filesystem::path app = std::filesystem::path(ZV_SOURCE_ROOT) / "app";
    const auto parsed = zvlayers::parseLayerTable(readAll(app / "layers.txt"));
    std::istringstream lines(readAll(ZV_FOLDER_LIBRARIES));
    int folders = 0;
    std::vector<std::string> problems;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string folder = line.substr(0, equals);
        const std::string listing = definedSymbols(line.substr(equals + 1));
        ASSERT_FALSE(listing.empty()) << "nm listed nothing for " << line;
        const auto found = zvlayers::declarationProblems(app, parsed.table, folder, zvlayers::definedFunctions(listing));
        problems.insert(problems.end(), found.begin(), found.end());
        ++folders;
    }
    EXPECT_GT(folders, 20) << "the list of the folders' libraries was not read";
    EXPECT_TRUE(problems.empty()) << problems.size() << " declarations in the wrong header:\n" << joined(problems);
}
#endif

}  // namespace
