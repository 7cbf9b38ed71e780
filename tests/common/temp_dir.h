// A fresh folder per test, removed with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace zvtest {

// Each test works below root_: SetUp creates it, path() puts it before every relative name the
// helpers take, and TearDown deletes the tree.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "zvcommon-XXXXXX").string();
        // mkdtemp fills in the X's in place, so pattern holds the real name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::string path(const std::string& relative) const { return root_ + "/" + relative; }

    void makeFile(const std::string& relative, const std::string& content) const {
        const std::filesystem::path p = path(relative);
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the content is written out
        // before the caller reads the file.
        std::ofstream(p, std::ios::binary) << content;
    }

    std::set<std::string> namesIn(const std::string& relative) const {
        std::set<std::string> names;
        // Lists one level only, subfolders included, and throws if the folder is missing.
        for (const auto& entry : std::filesystem::directory_iterator(path(relative)))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::string root_;
};

}  // namespace zvtest
