// The program's folders keep their layers: app/layers.txt says which folder may include which, and
// every #include "..." under app/ is held to it (the rules are shown failing in layer_check_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "layer_rules.h"

namespace {

// Includes that still cross the layers while the features they join are taken apart, each as
// "<file> -> <included file>". The list may only shrink: an include not listed here fails. An entry
// whose include is gone is named in the test's output, to be taken off (failing on it would turn
// the check red for whoever takes an include away without knowing of this list).
const std::set<std::string> kNotYetTakenApart = {};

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

// "<file> -> <included file>" of a problem naming an include, or the problem itself.
std::string includeOf(const std::string& problem) {
    static const std::regex named(R"re(^([^:]+):\d+ includes (\S+), but )re");
    std::smatch m;
    return std::regex_search(problem, m, named) ? m[1].str() + " -> " + m[2].str() : problem;
}

TEST(LayerCheck, TheProgramsFoldersKeepTheirLayers) {
    const std::filesystem::path app = std::filesystem::path(ZV_SOURCE_ROOT) / "app";
    const auto parsed = zvlayers::parseLayerTable(readAll(app / "layers.txt"));
    ASSERT_FALSE(parsed.table.layers.empty()) << "app/layers.txt holds no layer";
    EXPECT_TRUE(parsed.problems.empty()) << joined(parsed.problems);
    EXPECT_TRUE(zvlayers::tableProblems(parsed.table).empty()) << joined(zvlayers::tableProblems(parsed.table));

    std::vector<std::string> refused;
    std::set<std::string> stillThere;
    for (const auto& problem : zvlayers::includeProblems(app, parsed.table)) {
        const std::string include = includeOf(problem);
        if (kNotYetTakenApart.count(include)) stillThere.insert(include);
        else refused.push_back(problem);
    }
    EXPECT_TRUE(refused.empty()) << refused.size() << " includes break app/layers.txt:\n" << joined(refused);
    std::vector<std::string> gone;
    std::set_difference(kNotYetTakenApart.begin(), kNotYetTakenApart.end(), stillThere.begin(), stillThere.end(),
                        std::back_inserter(gone));
    if (!gone.empty()) std::cout << "No longer included, so take them off kNotYetTakenApart:\n" << joined(gone);
}

}  // namespace
