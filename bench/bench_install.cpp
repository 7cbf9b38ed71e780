// The first start's install: the program's copy of its bundled data into an empty home, beside a
// plain copy of the same files (std::filesystem::copy, as `cp -r` makes it) into the same disk.
// bench/README.md records the figures; --help lists the arguments.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_args.h"
#include "platform/datafolder.h"

namespace fs = std::filesystem;

namespace {

// Times two ways of filling an empty folder from the same source trees and prints how they
// compare. The trees are gathered once and measured for size, then passed to both copiers. Each
// round gets its own temporary folder, and only the copy into it is on the clock. A bad source
// folder or an install that is not whole ends the run with a non-zero exit code, before any
// timings are printed.
const char* const kUsage =
    "Usage: bench_install [ROUNDS] [SOURCE_ROOT]\n"
    "Times the first start's install of the bundled data (Zuva4Std and Zuva4Pro) into an empty folder,\n"
    "beside a plain recursive copy of the same trees; prints the best and the median of the rounds.\n"
    "  ROUNDS       rounds of each (5)\n"
    "  SOURCE_ROOT  a folder holding Zuva4Std and Zuva4Pro, such as an installed share/zuva4\n"
    "               (this build's own data, hand-made and generated)\n"
    "The copies go under $TMPDIR (/tmp) and are removed after each round.\n";

struct Trees {
    std::vector<std::string> data, room;
};

// With no root, both build folders are searched, so each list can hold two trees that merge into
// one destination; with a root, at most one each. Order matters to plainCopy, where the earlier
// tree wins.
Trees sourceTrees(const std::string& root) {
    Trees trees;
    auto add = [](std::vector<std::string>& to, const fs::path& tree) {
        // A missing folder is dropped without a message; main refuses only an empty data list, so
        // a source without Zuva4Pro still runs.
        if (fs::is_directory(tree)) to.push_back(tree.string());
    };
    if (root.empty()) {
        for (const char* base : {ZV_BUNDLED_DATA_DIR, ZV_GENERATED_DATA_DIR}) {
            add(trees.data, fs::path(base) / "Zuva4Std");
            add(trees.room, fs::path(base) / "Zuva4Pro");
        }
    } else {
        add(trees.data, fs::path(root) / "Zuva4Std");
        add(trees.room, fs::path(root) / "Zuva4Pro");
    }
    return trees;
}

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

fs::path freshFolder() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp overwrites the six X's in place, so the string must
    // be writable and afterwards holds the real folder's name.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench-install-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

void plainCopy(const Trees& trees, const fs::path& home) {
    for (const std::string& tree : trees.data)
        fs::copy(tree, home / "Zuva4Std", fs::copy_options::recursive | fs::copy_options::skip_existing);
    for (const std::string& tree : trees.room)
        fs::copy(tree, home / "Zuva4Pro", fs::copy_options::recursive | fs::copy_options::skip_existing);
}

void programInstall(const Trees& trees, const fs::path& home) {
    const zv::InstallResult data = zv::installDataTree(trees.data, (home / "Zuva4Std").string() + "/", zv::kDataFolderMarks);
    const zv::InstallResult room = zv::installDataTree(trees.room, (home / "Zuva4Pro").string() + "/", zv::kRoomFolderMarks);
    // A partial copy would give a time that means nothing beside the plain one. If both installs
    // fall short, the data tree's problem is the one printed.
    if (!data.whole() || !room.whole()) {
        std::fprintf(stderr, "the install was not whole: %s\n", (data.whole() ? room : data).firstProblem.c_str());
        std::exit(1);
    }
}

struct Figures {
    double best = 0, median = 0;
};

Figures timed(int rounds, const std::function<void(const fs::path&)>& copy) {
    std::vector<double> seconds;
    for (int round = 0; round < rounds; ++round) {
        const fs::path home = freshFolder();
        seconds.push_back(secondsOf([&] { copy(home); }));
        // Removal stays outside the timed call, and the next round starts from an empty folder
        // again.
        fs::remove_all(home);
    }
    std::sort(seconds.begin(), seconds.end());
    // Needs at least one round. Of 5 sorted times the median is index 2, the middle one; of 4 it
    // is also index 2, the slower of the middle pair.
    return {seconds.front(), seconds[seconds.size() / 2]};
}

}  // namespace

int main(int argc, char** argv) {
    zvbench::answerHelp(argc, argv, kUsage);
    int rounds = 5;
    std::string root;
    if (argc > 1) rounds = static_cast<int>(zvbench::wholeNumber(argv[1], "number of rounds"));
    if (argc > 2) root = argv[2];
    // An empty SOURCE_ROOT argument passes here and means the build's own data, as if it were left
    // out.
    if (!root.empty() && !fs::is_directory(root)) {
        std::fprintf(stderr, "\"%s\" is no folder: SOURCE_ROOT names the folder holding Zuva4Std and Zuva4Pro\n",
                     root.c_str());
        return 2;
    }
    const Trees trees = sourceTrees(root);
    if (trees.data.empty()) {
        std::fprintf(stderr, "no Zuva4Std folder to copy\n");
        return 1;
    }
    std::uintmax_t bytes = 0, files = 0;
    for (const auto* list : {&trees.data, &trees.room})
        for (const std::string& tree : *list)
            for (const auto& entry : fs::recursive_directory_iterator(tree))
                if (entry.is_regular_file()) bytes += entry.file_size(), ++files;
    std::printf("%ju files, %.1f MB, %d rounds each\n", files, bytes / 1e6, rounds);
    const Figures plain = timed(rounds, [&](const fs::path& home) { plainCopy(trees, home); });
    const Figures install = timed(rounds, [&](const fs::path& home) { programInstall(trees, home); });
    std::printf("plain copy:       best %7.1f ms, median %7.1f ms\n", plain.best * 1e3, plain.median * 1e3);
    std::printf("program install:  best %7.1f ms, median %7.1f ms (%.1f times the plain copy)\n", install.best * 1e3,
                install.median * 1e3, install.median / plain.median);
    return 0;
}
