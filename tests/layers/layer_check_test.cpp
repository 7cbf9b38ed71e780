// The layer rules on small planted trees: the table's reading and its own faults, and a clean tree
// passing while each planted back-include fails, so the check on app/ is known to be able to fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layer_rules.h"
#include "temp_dir.h"

namespace {

using zvlayers::includeProblems;
using zvlayers::parseLayerTable;
using zvlayers::tableProblems;

// Most tests here build on this table, and some index into it, so the order of its lines matters.
// The layers run lowest first: index 0 is bottom, 2 is features, 4 is entry. Its first line is a
// comment, which the parser has to pass over. The one edge joins two folders of the same layer, a
// use the layer order alone would refuse.
constexpr const char* kSmallTable = R"(# a planted table
layer bottom: platform
layer middle: program
layer features: chat speech web
layer top: shell
layer entry: .
edge web -> speech: the reader speaks its article
)";

// The check is EXPECT and not ASSERT because gtest's ASSERT macros return without a value, which a
// function with a result cannot do.
zvlayers::LayerTable smallTable() {
    const auto parsed = parseLayerTable(kSmallTable);
    EXPECT_TRUE(parsed.problems.empty());
    return parsed.table;
}

// Puts one problem on each line for the failure messages; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

// The sizes are checked with ASSERT before anything is indexed, so a table read too short ends the
// test instead of reading past the end of a vector.
TEST(LayerTable, ReadsLayersLowestFirstAndEdgesWithTheirReasons) {
    const auto parsed = parseLayerTable(kSmallTable);
    ASSERT_TRUE(parsed.problems.empty()) << joined(parsed.problems);
    ASSERT_EQ(parsed.table.layers.size(), 5u);
    EXPECT_EQ(parsed.table.layers[0].name, "bottom");
    EXPECT_EQ(parsed.table.layers[2].folders, (std::vector<std::string>{"chat", "speech", "web"}));
    EXPECT_EQ(parsed.table.layers[4].folders, (std::vector<std::string>{"."}));
    ASSERT_EQ(parsed.table.edges.size(), 1u);
    EXPECT_EQ(parsed.table.edges[0].from, "web");
    EXPECT_EQ(parsed.table.edges[0].to, "speech");
    EXPECT_EQ(parsed.table.edges[0].reason, "the reader speaks its article");
}

// These are faults of form, which parseLayerTable itself reports; faults of meaning, such as a
// cycle, are left to tableProblems and tested below.
TEST(LayerTable, NamesEachLineItCannotRead) {
    const char* const badLines[] = {
        "layer features chat speech",  // no colon
        "layer features:",             // no folder
        "edge web speech: no arrow",
        "edge web -> : no target",
        "edge web -> speech chat: two targets",
        "folder chat",
    };
    for (const char* bad : badLines) {
        const auto parsed = parseLayerTable(std::string("layer bottom: platform\n") + bad + "\n");
        ASSERT_EQ(parsed.problems.size(), 1u) << bad;
        EXPECT_NE(parsed.problems[0].find("line 2"), std::string::npos) << parsed.problems[0];
    }
}

// Each case adds lines that parse well but make the table wrong as a whole. They join the edge web
// -> speech that the small table already has, which is why the second case expects only the word
// "cycle": with speech -> web added there is more than one ring, and which is named depends on the
// search order.
TEST(LayerTable, FindsItsOwnFaults) {
    struct Case {
        const char* extra;
        const char* expected;
    };
    const Case cases[] = {
        {"edge chat -> web: replies open pages\nedge web -> chat: pages quote replies\n",
         "cycle: chat -> web -> chat"},
        {"edge speech -> web: a\nedge web -> chat: b\nedge chat -> speech: c\n", "cycle"},
        {"edge platform -> chat: an edge up makes a cycle with the layers\n", "cycle: platform -> chat -> platform"},
        {"edge chat -> dream: x\n", "edge chat -> dream names a folder in no layer"},
        {"edge chat -> web:\n", "edge chat -> web gives no reason"},
        {"layer again: chat\n", "chat stands in more than one layer"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseLayerTable(std::string(kSmallTable) + c.extra);
        // The parser must accept the extra lines, or the fault would be found by the wrong step
        // and tableProblems would not be tested at all.
        ASSERT_TRUE(parsed.problems.empty()) << c.extra;
        const auto problems = tableProblems(parsed.table);
        ASSERT_FALSE(problems.empty()) << c.extra;
        EXPECT_NE(joined(problems).find(c.expected), std::string::npos) << c.extra << joined(problems);
    }
    // The same table without extra lines has no fault, so the problems above come from what each
    // case added.
    EXPECT_TRUE(tableProblems(smallTable()).empty()) << joined(tableProblems(smallTable()));
}

// "3d" and "3d/room" both hold 3d/room/room_window.h, and the longer name must win although the
// two stand in different layers. "chatter/x.h" begins with the letters of "chat" but lies in
// another folder, so it belongs to none and gives an empty string.
TEST(LayerTable, PlacesAFileInTheDeepestFolderThatHoldsIt) {
    auto table = smallTable();
    table.layers[2].folders.push_back("3d/room");
    table.layers[1].folders.push_back("3d");
    EXPECT_EQ(zvlayers::folderOf(table, "chat/chat_turn.h"), "chat");
    EXPECT_EQ(zvlayers::folderOf(table, "3d/room/room_window.h"), "3d/room");
    EXPECT_EQ(zvlayers::folderOf(table, "3d/room/parts/wall.h"), "3d/room");
    EXPECT_EQ(zvlayers::folderOf(table, "3d/view_start.h"), "3d");
    EXPECT_EQ(zvlayers::folderOf(table, "main.cpp"), ".");
    EXPECT_EQ(zvlayers::folderOf(table, "chatter/x.h"), "");
}

// The pairs cover each way to an answer: the folder itself, a lower layer, a listed edge, that
// edge backwards, a neighbour in the same layer and a higher layer. web may use speech, yet speech
// may not use web, since an edge holds in one direction.
TEST(LayerTable, LetsAFolderUseItselfLowerLayersAndItsEdgesOnly) {
    const auto table = smallTable();
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    const Case cases[] = {
        {"chat", "chat", true},       {"chat", "program", true},   {"chat", "platform", true},
        {"shell", "chat", true},      {".", "shell", true},       {"web", "speech", true},
        {"speech", "web", false},     {"chat", "speech", false},   {"chat", "shell", false},
        {"program", "chat", false},   {"platform", "program", false}, {"shell", ".", false},
    };
    for (const auto& c : cases) EXPECT_EQ(zvlayers::mayUse(table, c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

// Plants a small source tree under root_, which is then handed to the rules in place of app/, with
// paths that fit the folders of kSmallTable.
class LayerCheckTree : public zvtest::TempDirTest {
protected:
    // A small program that keeps its layers: each file includes only what it may.
    void plantCleanTree() {
        makeFile("main.cpp", "#include \"shell/main_window.h\"\n");
        // Nothing in the clean tree includes this file, but the shell/menu.h case below needs it:
        // an include that names no file in the tree is taken for an outside header and passed
        // over.
        makeFile("main.h", "#include \"platform/guard.h\"\n");
        // The first two includes name nothing in the tree and are passed over; the third leads
        // back to the file's own folder, which a folder may always use.
        makeFile("platform/guard.h", "#include <string>\n#include \"zv/text.h\"\n#include <platform/guard.h>\n");
        makeFile("program/program_state.h", "#include \"platform/guard.h\"\n");
        // The second include has no folder in its name, so it is found only by looking beside the
        // including file.
        makeFile("chat/chat_turn.h", "#include \"program/program_state.h\"\n#include \"chat_text.h\"\n");
        // The commented line would be a forbidden use of shell by chat if it were read as an
        // include.
        makeFile("chat/chat_text.h", "// #include \"shell/main_window.h\" in a comment is no include\n"
                                     "#include <program/program_state.h>\n");
        makeFile("speech/speaking.h", "#include \"platform/guard.h\"\n");
        // This include is allowed by the edge web -> speech alone, as both folders stand in the
        // features layer.
        makeFile("web/read_aloud.cpp", "#include \"speech/speaking.h\"\n");
        makeFile("shell/main_window.h",
                 "#include \"chat/chat_turn.h\"\n#include \"speech/speaking.h\"\n#include \"web/read_aloud.cpp\"\n");
        makeFile("shell/readme.txt", "#include \"chat/chat_turn.h\"\n");  // not a source file
    }
};

// The baseline for the next test: with no problem in the clean tree, a problem found there must
// come from the planted file.
TEST_F(LayerCheckTree, ACleanTreePasses) {
    plantCleanTree();
    EXPECT_TRUE(includeProblems(root_, smallTable()).empty()) << joined(includeProblems(root_, smallTable()));
}

// Each case adds one file with one forbidden use to the clean tree, and the message must name the
// file, the line and both folders. The spellings differ on purpose: spaces around the '#', no
// space before '<', a path through "..", and a file in a subfolder that counts as its parent's.
// The last case has a folder the table does not know, so its message names no line.
TEST_F(LayerCheckTree, APlantedBackIncludeFailsAndIsNamed) {
    struct Case {
        const char* file;
        const char* content;
        const char* expected;
    };
    const Case cases[] = {
        {"platform/guard.cpp", "#include \"program/program_state.h\"\n",
         "platform/guard.cpp:1 includes program/program_state.h, but platform may not use program"},
        {"chat/chat_turn.cpp", "#include <vector>\n  #  include \"shell/main_window.h\"\n",
         "chat/chat_turn.cpp:2 includes shell/main_window.h, but chat may not use shell"},
        {"chat/chat_window.cpp", "#include <QWidget>\n#include <shell/main_window.h>\n",
         "chat/chat_window.cpp:2 includes shell/main_window.h, but chat may not use shell"},
        {"chat/chat_window.cpp", "#include<speech/speaking.h> // the voice\n",
         "chat/chat_window.cpp:1 includes speech/speaking.h, but chat may not use speech"},
        {"chat/chat_turn.cpp", "#include \"speech/speaking.h\"\n",
         "chat/chat_turn.cpp:1 includes speech/speaking.h, but chat may not use speech"},
        {"speech/speaking.cpp", "#include \"../web/read_aloud.cpp\"\n",
         "speech/speaking.cpp:1 includes web/read_aloud.cpp, but speech may not use web"},
        {"program/deep/state.h", "#include \"chat/chat_text.h\"\n",
         "program/deep/state.h:1 includes chat/chat_text.h, but program may not use chat"},
        {"shell/menu.h", "#include \"main.h\"\n", "shell/menu.h:1 includes main.h, but shell may not use the root's files"},
        {"dream/dream_window.h", "#include \"platform/guard.h\"\n", "dream/dream_window.h: its folder is in no layer"},
    };
    for (const auto& c : cases) {
        plantCleanTree();
        makeFile(c.file, c.content);
        const auto problems = includeProblems(root_, smallTable());
        // Exactly one problem is asked for, so a rule that also refused one of the clean includes
        // would fail here.
        ASSERT_EQ(problems.size(), 1u) << c.file << "\n" << joined(problems);
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
        // Without this the planted file would still be there for the next case and add a second
        // problem. An emptied folder such as dream/ may stay, because only regular files are
        // looked at.
        std::filesystem::remove(path(c.file));
    }
}

// Only functions declared at namespace scope and defined elsewhere count: not members, not what the
// header defines itself, not slots or other objects, not what a comment or a string holds.
TEST(HeaderDeclarations, NameTheFunctionsAHeaderLeavesToALibrary) {
    const char* header = R"(// runInComment();
#pragma once
#define ZV_MACRO(x) void macroMade(x);
#include "platform/handed_in.h"

class Window;

void plainFunction();
int  spread(int a,
            int b);
namespace zv::room {
class Room {
public:
    void member();
    static Room& make();
};
struct Hooks { void (*callback)(); };
enum class Kind { A, B };
inline constinit zv::HandedIn<void()> sendTick{"sendTick"};
inline int defined() { return 1; }
template <class T> T made();
const char* const kText = "not(a) function;";
std::string typedBoxText();
Window& roomWindow();
extern "C" {
int exported(void);
}
namespace {
void hidden();
}
}  // namespace zv::room
namespace zv {
static void local();
using Alias = void (*)(int);
bool quietly(const std::function<void()>& step,
             std::source_location where = std::source_location::current());
}
)";
    // Name and line are joined into one string, so a single comparison checks the names, their
    // lines and their order.
    std::vector<std::string> found;
    for (const zvlayers::FunctionDeclaration& d : zvlayers::declaredFunctions(header)) {
        found.push_back(d.name + ":" + std::to_string(d.line));
    }
    // spread runs over two lines and is given the first. exported and hidden carry only zv::room,
    // since extern "C" and an unnamed namespace add no name of their own. quietly is found
    // although its parameters hold an '=' and further brackets, because only the text before the
    // first '(' is judged.
    const std::vector<std::string> expected = {"plainFunction:8",        "spread:9",     "zv::room::typedBoxText:23",
                                               "zv::room::roomWindow:24", "zv::room::exported:26", "zv::room::hidden:29",
                                               "zv::quietly:35"};
    EXPECT_EQ(found, expected);
}

// The listing has the shape of nm -C run on a library: a blank line and an object's name, then
// symbols. The two data symbols, B and D, must be left out. The destructor keeps its template
// arguments, the unnamed namespace keeps its brackets, and the abi tag goes, so that typedBoxText
// matches the name a header declares.
TEST(HeaderDeclarations, ReadTheDefinedFunctionsOfALibrarysListing) {
    const char* listing =
        "\n"
        "room_wiring.cpp.o:\n"
        "0000000000000000 T zv::room::buildRoom()\n"
        "0000000000000040 T zv::room::setAvatarMorphWeight(zv::speech::MorphTarget, float)\n"
        "0000000000000080 W std::vector<int, std::allocator<int> >::~vector()\n"
        "00000000000000c0 t zv::room::(anonymous namespace)::local()\n"
        "0000000000000100 T zv::room::typedBoxText[abi:cxx11]()\n"
        "0000000000000000 B zv::room::gState\n"
        "0000000000000000 D zv::room::kTable\n";
    const std::set<std::string> defined = zvlayers::definedFunctions(listing);
    EXPECT_EQ(defined, (std::set<std::string>{"zv::room::buildRoom", "zv::room::setAvatarMorphWeight",
                                              "std::vector<int, std::allocator<int> >::~vector",
                                              "zv::room::(anonymous namespace)::local", "zv::room::typedBoxText"}));
}

// Two headers declare three functions and the set lacks one of them. The header in chat/deep/
// shows that subfolders are read as part of chat.
TEST_F(LayerCheckTree, AHeaderDeclaringWhatItsLibraryLacksFailsAndIsNamed) {
    plantCleanTree();
    makeFile("chat/chat_turn.h",
             "#pragma once\nnamespace zv {\nvoid runTurn();\n// Only the shell defines it.\nvoid openChatWindow();\n}\n");
    makeFile("chat/deep/chat_text.h", "namespace zv {\nvoid textOnly();\n}\n");
    const std::set<std::string> defined = {"zv::runTurn", "zv::textOnly"};
    const auto problems = zvlayers::declarationProblems(root_, smallTable(), "chat", defined);
    ASSERT_EQ(problems.size(), 1u) << joined(problems);
    // rfind with position 0 matches only at the very start, so this checks how the message begins
    // and leaves its closing advice free to change.
    EXPECT_EQ(problems[0].rfind("chat/chat_turn.h:5 declares zv::openChatWindow, which the chat library does not define", 0),
              0u)
        << problems[0];
    // The same tree passes once the set holds the third name, so the problem above was due to that
    // name alone.
    EXPECT_TRUE(zvlayers::declarationProblems(root_, smallTable(), "chat", {"zv::runTurn", "zv::textOnly", "zv::openChatWindow"})
                    .empty());
}

}  // namespace
