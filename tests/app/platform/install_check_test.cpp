// The program's own parts before it starts: an engine file cut short is refused before the loader
// maps it (the loader would end the program with SIGBUS), and each file an installation lists is
// checked against the list: missing, not a file, unreadable, empty, cut short or of another size.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/datafolder.h"
#include "platform/engine.h"
#include "platform/install_check.h"
#include "platform/library_file_check.h"

namespace fs = std::filesystem;

namespace {

// The process id in the name keeps test runs going on at the same time apart. Whatever stands
// there is removed first, so a second call with the same name in one process empties the folder
// the first call handed out.
fs::path scratchFolder(const char* name) {
    fs::path folder = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary that closes at the end of its statement, so the bytes can be read back
// from the path as soon as this returns.
void writeBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Works on its own copy, so the caller's bytes stay whole for the next case. `at` must lie below
// the size.
std::string withByte(std::string bytes, std::size_t at, char value) {
    bytes[at] = value;
    return bytes;
}

// What the engine binding says of the library at `path`, asked in a child process: a load that
// faults ends the child, not the tests. Empty words and a false `ended` when the child died.
struct ChildAnswer {
    // True only for an exit with code 0, which the child gives after its whole answer went into
    // the pipe.
    bool ended = false;
    // Stays 0 when the child exited by itself, even with a code other than 0.
    int signal = 0;
    std::string words;
};
ChildAnswer engineProblemInAChild(const std::string& path) {
    int pipeEnds[2];
    // Without a pipe the default answer goes back, and its false `ended` fails the caller's check.
    if (::pipe(pipeEnds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const std::string words = zv::engineLibraryProblem({path});
        // A write that takes fewer bytes than the answer becomes exit code 3, so half an answer
        // never counts as one. Leaving through _exit skips the exit handlers and the output
        // buffers copied from the parent, which would otherwise run and print a second time.
        const ssize_t written = ::write(pipeEnds[1], words.data(), words.size());
        ::_exit(written == static_cast<ssize_t>(words.size()) ? 0 : 3);
    }
    ::close(pipeEnds[1]);
    ChildAnswer answer;
    char buffer[4096];
    // Reads until the pipe's end, which comes only because the parent has closed its own writing
    // end. Waiting for the child comes afterwards: a child held up by a full pipe would never
    // exit.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) answer.words.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit code means something only after a normal exit, so WIFEXITED is asked first.
    answer.ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    answer.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return answer;
}

TEST(EngineFile, AnEngineCutShortIsRefusedBeforeItIsLoadedAndAWholeOneServes) {
    const fs::path folder = scratchFolder("zv-engine-file");
    const std::string engine = std::string(ZV_BUILD_ENGINE_DIR) + "/libzvcore.so";
    const std::string whole = fileBytes(engine);
    // The longest fixed cut is 1000000 bytes. On a shorter engine substr would return the whole
    // file and that case would cut nothing, so the test stops here.
    ASSERT_GT(whole.size(), 1000000u);
    struct Case {
        const char* name;
        std::string bytes;
        const char* words;
    };
    // The last two cases keep the full size and change only the ELF header: byte 16 belongs to the
    // file type, bytes 18 and 19 to the processor. The 32 byte case ends inside the 64 byte
    // header, so no full size can be told from it. The case without its last byte leaves the
    // number out of its words, since that depends on the build.
    const Case cases[] = {
        {"4 kB", whole.substr(0, 4096), " is cut short: it holds 4096 of its "},
        {"100 kB", whole.substr(0, 100000), " is cut short: it holds 100000 of its "},
        {"1 MB", whole.substr(0, 1000000), " is cut short: it holds 1000000 of its "},
        {"all but the last byte", whole.substr(0, whole.size() - 1), " is cut short: it holds "},
        {"half its header", whole.substr(0, 32), " is cut short: it holds 32 bytes, fewer than its own header."},
        {"empty", "", " is empty."},
        {"a text", "not a library at all\n", " is not a shared library."},
        {"a program, not a library", withByte(whole, 16, 2), " is not a shared library."},
        {"for another processor", withByte(withByte(whole, 18, 40), 19, 0), " is a library for another kind of computer."},
    };
    for (const Case& c : cases) {
        // Every case writes over the same path. That works because the binding runs in the child:
        // no mapping of the file stays in this process when the next case truncates it.
        const fs::path copy = folder / "libzvcore.so";
        writeBytes(copy, c.bytes);
        const std::string fileWords = zv::sharedLibraryFileProblem(copy.string());
        // Position 0 means the words begin with the path and the reason. What follows, such as the
        // full size, is left open.
        EXPECT_EQ(fileWords.find(copy.string() + c.words), 0u) << c.name << ": " << fileWords;
        const ChildAnswer answer = engineProblemInAChild(copy.string());
        EXPECT_TRUE(answer.ended) << c.name << ": the load ended the process with signal " << answer.signal;
        // Here the reason may stand anywhere in the answer, so the binding can put words of its
        // own around it.
        EXPECT_NE(answer.words.find(copy.string() + c.words), std::string::npos) << c.name << ": " << answer.words;
    }
    // The whole engine goes to the path that was refused a moment ago, so the empty answer must
    // come from the bytes there now.
    writeBytes(folder / "libzvcore.so", whole);
    EXPECT_EQ(zv::sharedLibraryFileProblem((folder / "libzvcore.so").string()), "");
    EXPECT_EQ(zv::sharedLibraryFileProblem(folder.string()), folder.string() + " is not a file.");
    fs::remove_all(folder);
}

// A small installation: an engine folder and a data folder, and the list the install writes.
class InstallList : public ::testing::Test {
protected:
    // The members below are built from this one in the order they are declared, so it has to stay
    // first.
    fs::path root = scratchFolder("zv-install-list");
    fs::path engine = root / "lib";
    fs::path data = root / "share";
    fs::path list = data / "installed-files.txt";
    // Each content is longer than 5 bytes, which the "cut short" case needs; the shortest,
    // "Back=1;", has 7. One name holds blanks, so a line's path has to be read to the end of the
    // line.
    std::vector<std::pair<fs::path, std::string>> files = {
        {engine / "libzvcore.so", "engine bytes"},
        {data / "Zuva4Std" / "Data" / "Settings.dat", "RunNum=1\r\nIntro=True\r\n"},
        {data / "Zuva4Std" / "Personalities" / "Zuva.mem", "I like rain.\r\n\r\n$MEMORY\r\n"},
        {data / "Zuva4Std" / "Scenes" / "A scene with blanks.scn", "Back=1;"},
    };

    void SetUp() override {
        std::string text = zv::installedFileListTitle() + "\n";
        for (const auto& [path, bytes] : files) {
            writeBytes(path, bytes);
            // Only a file directly in the engine folder gets the engine place; one in a folder
            // below it would be listed as data, with a path leading out of the data folder. The
            // first file gives "12 engine libzvcore.so", the last "7 data Zuva4Std/Scenes/A scene
            // with blanks.scn".
            const bool inEngine = path.parent_path() == engine;
            text += std::to_string(bytes.size()) + (inEngine ? " engine " : " data ") +
                    fs::relative(path, inEngine ? engine : data).string() + "\n";
        }
        // The end line carries the number of files, here "end 4". The list does not count or name
        // itself.
        writeBytes(list, text + "end " + std::to_string(files.size()) + "\n");
    }
    void TearDown() override { fs::remove_all(root); }

    std::vector<zv::DamagedPart> damage() { return zv::damagedInstalledParts(list.string(), engine.string(), data.string()); }
};

TEST_F(InstallList, EachListedFileThatIsNotAsInstalledIsNamedWithWhatIsWrong) {
    EXPECT_TRUE(damage().empty());
    struct Case {
        const char* name;
        // Gets the file's path and its installed bytes. A plain function pointer takes only
        // lambdas that capture nothing.
        void (*harm)(const fs::path&, const std::string&);
        std::string words;
    };
    const Case cases[] = {
        {"removed", [](const fs::path& p, const std::string&) { fs::remove(p); }, "is not there"},
        {"emptied", [](const fs::path& p, const std::string&) { writeBytes(p, ""); }, "is empty"},
        {"cut short", [](const fs::path& p, const std::string& b) { writeBytes(p, b.substr(0, 5)); },
         "is cut short: it holds 5 of its "},
        {"grown", [](const fs::path& p, const std::string& b) { writeBytes(p, b + "more"); },
         "is not the file this installation put there: it holds "},
        {"a folder in its place",
         [](const fs::path& p, const std::string&) {
             // The file has to go first, as a folder cannot be made where a file stands.
             fs::remove(p);
             fs::create_directories(p);
         },
         "is not a file"},
        {"a pipe in its place",
         [](const fs::path& p, const std::string&) {
             // mkfifo fails on a name that exists. An ordinary open for reading waits on a pipe
             // nobody writes to, so a check that opened the file before looking at its kind would
             // hang here.
             fs::remove(p);
             ::mkfifo(p.c_str(), 0600);
         },
         "is not a file"},
    };
    for (const Case& c : cases) {
        // One file is harmed at a time, so a single entry also shows that the other three are not
        // reported.
        for (const auto& [path, bytes] : files) {
            c.harm(path, bytes);
            const std::vector<zv::DamagedPart> found = damage();
            ASSERT_EQ(found.size(), 1u) << c.name << " " << path;
            EXPECT_EQ(found[0].path, path.string()) << c.name;
            EXPECT_EQ(found[0].what.find(c.words), 0u) << c.name << " " << path << ": " << found[0].what;
            // A folder or a pipe may stand here now. Writing into the pipe would wait for a
            // reader, so the place is cleared before the file is put back for the next round.
            fs::remove_all(path);
            writeBytes(path, bytes);
        }
    }
}

TEST_F(InstallList, AListThatCannotBeTrustedIsNamedItself) {
    const std::string whole = fileBytes(list);
    struct Case {
        const char* name;
        std::string text;
        std::string words;
    };
    // The end line is searched from the back, so the same letters in an earlier line would not be
    // taken for it. The two bad lines go right after the title and leave the rest whole, end line
    // included. "12 elsewhere x" has a size and a path, and only its place is unknown.
    const Case cases[] = {
        {"empty", "", "is empty"},
        {"its end line cut off", whole.substr(0, whole.rfind("end ")), "is cut short"},
        {"cut inside a line", whole.substr(0, whole.size() / 2), "is cut short"},
        {"a count that is not the files'", whole.substr(0, whole.rfind("end ")) + "end 99\n", "is cut short"},
        {"another file", "Settings=1\n" + whole, "is not the list of this program's files"},
        {"a line of junk", whole.substr(0, whole.find('\n') + 1) + "junk here\n" + whole.substr(whole.find('\n') + 1),
         "is damaged: \"junk here\" is not a file's line"},
        {"an unknown place", whole.substr(0, whole.find('\n') + 1) + "12 elsewhere x\n" + whole.substr(whole.find('\n') + 1),
         "is damaged: \"12 elsewhere x\" is not a file's line"},
    };
    for (const Case& c : cases) {
        writeBytes(list, c.text);
        const std::vector<zv::DamagedPart> found = damage();
        // The installed files are intact throughout, so the one entry has to be the list.
        ASSERT_EQ(found.size(), 1u) << c.name;
        EXPECT_EQ(found[0].path, list.string()) << c.name;
        EXPECT_EQ(found[0].what, c.words) << c.name;
    }
    fs::remove(list);
    std::vector<zv::DamagedPart> found = damage();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, list.string());
    EXPECT_EQ(found[0].what, "is not there");
    // Without the data folder the folder is what is named.
    fs::remove_all(data);
    // The list and three of the listed files went with the folder, yet one entry is expected, not
    // one for each.
    found = damage();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, data.string());
    EXPECT_EQ(found[0].what, "is not there");
}

}  // namespace

namespace {

// A memory an older program saved for a personality whose memory its installation lacked holds no
// statement: it gives way to the bundled one. Any memory holding a statement stays, as does one no
// bundled memory of its name could replace and an empty file.
TEST(MemoriesWithoutStatements, GiveWayToTheBundledMemoryAndNothingElseDoes) {
    const fs::path root = scratchFolder("zv-empty-memories");
    const fs::path bundled = root / "bundled";
    const fs::path own = root / "Zuva4Std" / "Personalities";
    const std::string endLine = "$MEMORY DISPATCH VERSION 3.07\r\n\r\n\r\n";
    const std::string bundledMemory = "It rains.\r\n\r\nI like tea.\r\n\r\n" + endLine;
    writeBytes(bundled / "Personalities" / "Zuva.mem", bundledMemory);
    // Blank lines and the end line only: a bundled memory with no statement to offer.
    writeBytes(bundled / "Personalities" / "Quiet.mem", "\r\n\r\n" + endLine);
    struct Case {
        const char* name;
        const char* file;
        std::string text;
        bool replaced;
    };
    // Text other than the known end line counts as content, so "$MEMORY OTHER" keeps its file.
    // 5000 line ends without an end line stay too.
    const Case cases[] = {
        {"its end line alone", "Zuva.mem", "\r\n\r\n" + endLine, true},
        {"its end line without line ends", "Zuva.mem", "$MEMORY DISPATCH VERSION 3.07", true},
        // No program saves a memory without its end line: an emptied file is damage, told where it is read.
        {"empty", "Zuva.mem", "", false},
        {"in other letters", "zuva.MEM", "\r\n" + endLine, true},
        {"one statement the user taught", "Zuva.mem", "Hello there.\r\n\r\n" + endLine, false},
        {"another end line", "Zuva.mem", "\r\n\r\n$MEMORY OTHER\r\n", false},
        {"long blank text", "Zuva.mem", std::string(5000, '\n'), false},
        {"a personality the program does not come with", "Mine.mem", "\r\n\r\n" + endLine, false},
        {"a bundled memory without statements", "Quiet.mem", "", false},
    };
    for (const Case& c : cases) {
        // Each case starts with its own file alone, or one left by the case before would upset the
        // counts below.
        fs::remove_all(own);
        writeBytes(own / c.file, c.text);
        const std::vector<std::string> restored = zv::restoreMemoriesWithoutStatements({bundled.string()}, (root / "Zuva4Std").string() + "/");
        EXPECT_EQ(restored.size(), c.replaced ? 1u : 0u) << c.name;
        EXPECT_EQ(fileBytes(own / c.file), c.replaced ? bundledMemory : c.text) << c.name;
        // Exactly one file may remain: for "zuva.MEM" the bundled bytes must go into that name,
        // not into a "Zuva.mem" beside it, and no working file may be left over.
        EXPECT_EQ(std::distance(fs::directory_iterator(own), fs::directory_iterator()), 1) << c.name << ": a file beside it";
    }
    fs::remove_all(root);
}

}  // namespace
