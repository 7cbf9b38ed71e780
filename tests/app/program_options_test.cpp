// The command line as the tests, tools and benchmarks that drive the program give it: each of
// their options is read into the unattended run it asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/program_options.h"

namespace {

using zv::ProgramOptions;

// Hands argument lists to readProgramOptions and judges the action, the text and the unattended
// values that come back; no program is started here. Most checks go through optionsOf, which puts
// the program name in front as a command line has it. Checks of the early pass call
// readProgramOptions themselves with true as second argument, so they must give that name too. The
// last test builds its lines from the help text the reader returns, so the layout of that text
// matters to it.
ProgramOptions optionsOf(QStringList arguments) {
    // The list is taken by value, so the caller's row, which is printed when a check fails, does
    // not gain the name.
    arguments.prepend("Zuva4");
    return zv::readProgramOptions(arguments);
}

TEST(ProgramOptions, TheOptionsTheToolsUseAreRead) {
    const ProgramOptions none = optionsOf({});
    EXPECT_EQ(none.action, ProgramOptions::Action::Run);
    EXPECT_FALSE(none.closeAfterStart);

    // Repeated --say values are kept in order. The second holds "--help" inside one argument and
    // must stay text: were it split, the action would be ShowHelp. Its é comes in as UTF-8 and is
    // kept as the single byte E9.
    const ProgramOptions said = optionsOf({"--close-after-start", "--quiet-ms", "0", "--say", "Sam", "--say", "caf\u00e9 --help"});
    EXPECT_EQ(said.action, ProgramOptions::Action::Run) << said.text;
    EXPECT_TRUE(said.closeAfterStart);
    EXPECT_EQ(said.unattended.quietMs, 0);
    EXPECT_EQ(said.unattended.lines, (std::deque<std::string>{"Sam", "caf\xE9 --help"}));  // Windows-1252

    // The seed is the option's own value and the steps are the argument after it: 77, then 150.
    const ProgramOptions walk = optionsOf({"--close-after-start", "--walk", "77", "150"});
    EXPECT_EQ(walk.action, ProgramOptions::Action::Run) << walk.text;
    // ASSERT, since the next lines look into walk, which is not there when this fails.
    ASSERT_TRUE(walk.unattended.walk);
    EXPECT_EQ(walk.unattended.walk->seed, 77u);
    EXPECT_EQ(walk.unattended.walk->steps, 150);
    // With no --quiet-ms on the line the quiet is 1000 ms; the 0 above had to be asked for.
    EXPECT_EQ(walk.unattended.quietMs, 1000);

    // Each flag is given alone and all five fields are compared every time, so a flag that also
    // sets a neighbour's field fails.
    for (const char* flag : {"--stray-enter", "--held-enter", "--tour-windows", "--open-every-window", "--no-read-ahead"}) {
        const ProgramOptions one = optionsOf({"--close-after-start", flag});
        EXPECT_EQ(one.action, ProgramOptions::Action::Run) << flag;
        EXPECT_EQ(one.unattended.strayEnter, std::string(flag) == "--stray-enter");
        EXPECT_EQ(one.unattended.heldEnter, std::string(flag) == "--held-enter");
        EXPECT_EQ(one.unattended.tourWindows, std::string(flag) == "--tour-windows");
        EXPECT_EQ(one.unattended.everyWindow, std::string(flag) == "--open-every-window");
        // The one field that starts true: its flag clears it, hence != where the others have ==.
        EXPECT_EQ(one.unattended.readAhead, std::string(flag) != "--no-read-ahead");
    }
    // A negative quiet is raised to 0, not refused, unlike a negative seed or step count in the
    // table of refusals below.
    EXPECT_EQ(optionsOf({"--close-after-start", "--quiet-ms", "-5"}).unattended.quietMs, 0);

    // 4294967295 is the largest uint32_t, so the seed must not pass through a signed 32-bit
    // number; 4294967296 is refused further down.
    const ProgramOptions orders = optionsOf({"--close-after-start", "--tour-orders", "4294967295"});
    EXPECT_EQ(orders.action, ProgramOptions::Action::Run) << orders.text;
    EXPECT_EQ(orders.unattended.tourOrderSeed, std::optional<uint32_t>(4294967295u));
    EXPECT_FALSE(orders.unattended.tourWindows);
    EXPECT_FALSE(optionsOf({"--close-after-start", "--tour-windows"}).unattended.tourOrderSeed);
}

// A line given with --say reaches her as a typed line does: a letter the files cannot hold, or a
// NUL, is refused in plain words (the refusal itself is UTF-8), never turned into "?".
TEST(ProgramOptions, ASaidLineTheFilesCannotHoldIsRefused) {
    struct Case {
        QString line;
        const char* said;  // part of the refusal
    };
    // U+1F600 takes two UTF-16 units in a QString (D83D DE00), yet the refusal must name the whole
    // letter. The NUL is added as a QChar because a plain literal would end at it.
    const Case cases[] = {
        {QString::fromUtf8("\u03A9=omega"), "cannot hold the letter U+03A9 (letter 1 of the line)"},
        {QString::fromUtf8("ab\U0001F600"), "cannot hold the letter U+1F600 (letter 3 of the line)"},
        {QString("a") + QChar(u'\0') + "b", "cannot hold the NUL character U+0000 (character 2 of the line)"},
    };
    for (const Case& c : cases) {
        const ProgramOptions said = optionsOf({"--close-after-start", "--say", c.line});
        EXPECT_EQ(said.action, ProgramOptions::Action::Refuse) << c.said;
        EXPECT_NE(said.text.find(c.said), std::string::npos) << said.text;
        // The refusal quotes the line unchanged. The std::string knows its length, so a NUL inside
        // it is part of the search too.
        EXPECT_NE(said.text.find(("--say \"" + c.line + "\"").toStdString()), std::string::npos) << said.text;
        EXPECT_TRUE(said.unattended.lines.empty());
    }
}

TEST(ProgramOptions, HelpAndVersionComeFirstAndAnythingUnknownIsRefused) {
    // Before the application exists Qt's own options are still on the line: only help and version
    // are looked for then.
    const QStringList withQtsOwn = {"Zuva4", "-platform", "offscreen", "--help"};
    EXPECT_EQ(zv::readProgramOptions(withQtsOwn, true).action, ProgramOptions::Action::ShowHelp);
    // Run from the early pass means only that there was nothing to show or refuse: "-platform" is
    // no unknown option here and "offscreen" no stray word.
    EXPECT_EQ(zv::readProgramOptions({"Zuva4", "-platform", "offscreen"}, true).action, ProgramOptions::Action::Run);
    EXPECT_EQ(zv::readProgramOptions({"Zuva4", "--platform", "offscreen", "--close-after-start"}, true).action,
              ProgramOptions::Action::Run);
    // An option nobody knows is refused before then too, so a shell without a display hears why.
    const ProgramOptions early = zv::readProgramOptions({"Zuva4", "--frobnicate"}, true);
    EXPECT_EQ(early.action, ProgramOptions::Action::Refuse);
    EXPECT_NE(early.text.find("Unknown option 'frobnicate'."), std::string::npos) << early.text;
    const ProgramOptions version = optionsOf({"--close-after-start", "--version"});
    EXPECT_EQ(version.action, ProgramOptions::Action::ShowVersion);
    EXPECT_EQ(version.text, "Zuva4 4.55\n");
    const ProgramOptions help = optionsOf({"-h"});
    EXPECT_EQ(help.action, ProgramOptions::Action::ShowHelp);
    for (const char* option : {"--close-after-start", "--say <line>", "--quiet-ms", "--walk <seed>", "--stray-enter", "--held-enter", "--tour-windows",
                               "--tour-orders <seed>", "--open-every-window", "--no-read-ahead"})
        EXPECT_NE(help.text.find(option), std::string::npos) << option;

    // A number with a minus is judged by its place: after --walk it is the seed, after the seed
    // the steps, and anywhere else an unexpected argument.
    const struct {
        QStringList arguments;
        const char* told;
    } refused[] = {
        {{"--frobnicate"}, "Unknown option 'frobnicate'."},
        {{"-close-after-start"}, "Unknown option"},
        {{"--say"}, "Missing value after '--say'."},
        {{"--close-after-start", "--quiet-ms", "soon"}, "--quiet-ms must be a whole number"},
        {{"--close-after-start", "--walk", "-1", "5"}, "The seed of --walk"},
        {{"--close-after-start", "--walk", "7"}, "--walk needs the number of steps"},
        {{"--close-after-start", "--walk", "7", "many"}, "The steps of --walk"},
        {{"--close-after-start", "--walk", "7", "8", "9"}, "Unexpected argument '9'."},
        {{"stray"}, "Unexpected argument 'stray'."},
        {{"--close-after-start", "--walk", "1", "-3"}, "The steps of --walk must be a whole number from 0 to 2147483647: '-3'."},
        {{"--close-after-start", "-3"}, "Unexpected argument '-3'."},
        {{"--say", "hello"}, "--say works only with --close-after-start."},
        {{"--walk", "1", "3"}, "--walk works only with --close-after-start."},
        {{"--quiet-ms", "0"}, "--quiet-ms works only with --close-after-start."},
        {{"--tour-windows"}, "--tour-windows works only with --close-after-start."},
        {{"--open-every-window"}, "--open-every-window works only with --close-after-start."},
        {{"--no-read-ahead"}, "--no-read-ahead works only with --close-after-start."},
        {{"--tour-orders", "3"}, "--tour-orders works only with --close-after-start."},
        {{"--close-after-start", "--tour-orders"}, "Missing value after '--tour-orders'."},
        {{"--close-after-start", "--tour-orders", "4294967296"}, "The seed of --tour-orders must be a whole number from 0 to 4294967295: '4294967296'."},
        {{"--close-after-start", "--tour-orders", "first"}, "The seed of --tour-orders must be a whole number from 0 to 4294967295: 'first'."},
        {{"--close-after-start", "--tour-orders", "-1"}, "The seed of --tour-orders"},
    };
    for (const auto& r : refused) {
        const ProgramOptions read = optionsOf(r.arguments);
        EXPECT_EQ(read.action, ProgramOptions::Action::Refuse) << r.arguments.join(' ').toStdString();
        EXPECT_NE(read.text.find(r.told), std::string::npos) << read.text;
        EXPECT_NE(read.text.find("Try 'Zuva4 --help' for the options."), std::string::npos) << read.text;
    }
}

// Each option the help lists, and each line the tables above judge, is judged the same before the
// application exists (Qt's own options still on the line) as after: an option known to one pass
// only would be refused by the other.
TEST(ProgramOptions, BothPassesJudgeEveryLineAlike) {
    const std::string help = optionsOf({"--help"}).text;
    std::vector<QStringList> lines;
    // Finds lines that begin with two spaces and a long option; an entry that puts a short form
    // first is passed over.
    for (std::size_t at = help.find("\n  --"); at != std::string::npos; at = help.find("\n  --", at + 1)) {
        // The name starts 3 past the line end found. With that at 100, "--walk" runs from 103 to
        // 109, and 109 - 100 - 3 gives its 6 letters.
        const std::string entry = help.substr(at + 3, help.find_first_of(" \n", at + 3) - at - 3);
        if (entry == "--help" || entry == "--version" || entry == "--help-all") continue;
        QStringList line{"Zuva4", "--close-after-start"};
        if (entry != "--close-after-start") line << QString::fromStdString(entry);
        // A " <" straight after the name marks an option that takes a value; 7 does for a number
        // and for a said line alike.
        if (help.compare(at + 3 + entry.size(), 2, " <") == 0) line << "7";  // its value
        // The help shows only the seed beside --walk, so the steps are added by hand: "--walk 7
        // 3".
        if (entry == "--walk") line << "3";                                    // its steps
        lines.push_back(line);
    }
    // If the help's layout changed and the search found nothing, the loop below would have no
    // listed option to judge and still pass.
    ASSERT_GE(lines.size(), 7u) << help;
    for (const QStringList& extra : {QStringList{"--frobnicate"}, QStringList{"--say"}, QStringList{"--walk", "1", "-3"}, QStringList{"stray"}})
        lines.push_back(QStringList{"Zuva4", "--close-after-start"} + extra);
    for (const QStringList& line : lines) {
        SCOPED_TRACE(line.join(' ').toStdString());
        const ProgramOptions after = zv::readProgramOptions(line);
        // Qt's option goes in right after the program name, and mid(1) keeps that name from coming
        // twice: "Zuva4 -platform offscreen --close-after-start --walk 7 3".
        const ProgramOptions before = zv::readProgramOptions(QStringList{line.front(), "-platform", "offscreen"} + line.mid(1), true);
        EXPECT_EQ(before.action, after.action) << before.text << after.text;
        EXPECT_EQ(before.text, after.text);
    }
}

}  // namespace
