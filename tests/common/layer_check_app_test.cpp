// The program's folders keep their layers: app/layers.txt says which folder may include which, and
// every #include "..." under app/ is held to it (the rules are shown failing in layer_check_test.cpp).
#include <gtest/gtest.h>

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

}  // namespace
