/*
 * Turns the command line into a ProgramOptions: an action, a text to print, or the settings of an
 * unattended run. readProgramOptions first drops Qt's own options if they are still on the line,
 * lets the parser read the rest, and then judges in a fixed order: help, version, parse errors,
 * options that need --close-after-start, and the values one after another. The first fault ends
 * the reading with a refusal. Nothing is printed here; the text goes back in the result.
 */
#include "shell/program_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>
#include <vector>

#include "controls/storable_text.h"
#include "platform/program_identity.h"
#include "platform/qttext.h"

namespace zv {
namespace {

// The members are initialised in the order they stand in, so the parser must come first: the help
// and version options are added to it by their own initialisers. The list at the end points at
// members of this same object, which holds because QCommandLineParser, and so this struct, cannot
// be copied.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help = parser.addHelpOption();
    QCommandLineOption version = parser.addVersionOption();
    QCommandLineOption closeAfterStart{"close-after-start",
                                       "Run unattended: press Start (and the intro's Continue), wait for the greeting, do what the "
                                       "options below ask, then close as the close button does. Message boxes are answered with "
                                       "their defaults and written to standard error."};
    QCommandLineOption say{"say",
                           "With --close-after-start: type <line> once the greeting (or the reply before) is said; may be "
                           "given again. Each line and the reply shown go to standard output.",
                           "line"};
    QCommandLineOption quietMs{"quiet-ms", "With --close-after-start: quiet before each line and before the close (default 1000).",
                               "milliseconds"};
    // The option itself takes one value, the seed. The steps reach the parser as a positional
    // argument and are picked up in readProgramOptions.
    QCommandLineOption walk{"walk", "With --close-after-start: walk the 3D views, from <seed>, for the steps given after it: --walk SEED STEPS.",
                            "seed"};
    QCommandLineOption strayEnter{"stray-enter", "With --close-after-start: send Enter's press and release to two windows."};
    QCommandLineOption heldEnter{"held-enter", "With --close-after-start: hold Enter down from the intro's Continue on."};
    QCommandLineOption tourWindows{"tour-windows", "With --close-after-start: open the tool windows one after another and judge where each stands."};
    QCommandLineOption tourOrders{"tour-orders",
                                  "With --close-after-start: open every window of the menu's list in an order drawn from <seed>, "
                                  "each left open, and judge where each stands.",
                                  "seed"};
    QCommandLineOption everyWindow{"open-every-window",
                                   "With --close-after-start: open every window and view one after another, then type the --say "
                                   "lines."};
    QCommandLineOption noReadAhead{"no-read-ahead",
                                   "With --close-after-start: read nothing ahead for the 3D views; each opening reads its files "
                                   "as it opens, so the files the run reads are those it uses."};

    // The program's own options, the one list the parser goes by.
    const std::vector<const QCommandLineOption*> own{&closeAfterStart, &say,        &quietMs,     &walk,
                                                     &strayEnter,      &heldEnter,  &tourWindows, &tourOrders,
                                                     &everyWindow,     &noReadAhead};

    Parser() {
        parser.setApplicationDescription(QString::fromUtf8("Zuva 4: a companion who chats with you, learns from what you say, "
                                                           "speaks her replies and lives in 2D scenes and 3D rooms."));
        // An option declared above but left out of the list would be unknown to the parser, and
        // the check for --close-after-start would miss it too.
        for (const QCommandLineOption* option : own) parser.addOption(*option);
        parser.addPositionalArgument("steps", "With --walk: how many steps the walk takes.", "[STEPS]");
    }
};

// Starts from fresh options, so a refused line carries none of the settings read before the fault.
ProgramOptions refused(const QString& why) {
    ProgramOptions options;
    options.action = ProgramOptions::Action::Refuse;
    options.text = why.toStdString() + "\nTry '" + kProgramName + " --help' for the options.\n";
    return options;
}

// Qt's own options, which the application takes off the line once it is made, with one dash or
// two; those that take a value take the next argument unless it is joined with "=".
struct QtsOwnOption {
    const char* name;
    bool takesValue;
};
// Names stand without dashes. The flag decides how much of the line goes: were "platform" marked
// as taking no value, "-platform offscreen" would leave "offscreen" behind, to be refused as an
// unexpected argument.
constexpr QtsOwnOption kQtsOwnOptions[] = {
    {"platform", true},  {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true}, {"qwindowicon", true},   {"qwindowtitle", true},
    {"reverse", false},  {"session", true},            {"display", true},       {"geometry", true},
    {"name", true},      {"title", true},              {"icon", true},          {"visual", true},
    {"ncols", true},     {"cmap", false},              {"im", true},            {"inputstyle", true},
    {"nograb", false},   {"dograb", false},            {"sync", false},         {"style", true},
    {"stylesheet", true}, {"widgetcount", false},      {"dialogs", true},       {"fontengine", true},
    {"darkmode", true}};

const QtsOwnOption* qtsOwnOption(const QString& argument) {
    if (!argument.startsWith('-')) return nullptr;
    // Drops one or two dashes and whatever follows the first "=": "--platform=offscreen" gives
    // "platform". The whole name must match, so a lone "-" finds nothing.
    const QString name = argument.mid(argument.startsWith("--") ? 2 : 1).section('=', 0, 0);
    for (const QtsOwnOption& option : kQtsOwnOptions)
        if (name == QLatin1String(option.name)) return &option;
    return nullptr;
}

// The line as the application leaves it once it is made: without Qt's own options and their values.
QStringList withoutQtsOwnOptions(const QStringList& arguments) {
    QStringList left;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // From a bare "--" on, the arguments are no longer options, so the rest is kept as it is,
        // the "--" included.
        if (i > 0 && arguments[i] == "--") {
            left << arguments.mid(i);
            break;
        }
        // The first argument is the program's name and is kept whatever it looks like.
        const QtsOwnOption* qts = i > 0 ? qtsOwnOption(arguments[i]) : nullptr;
        if (!qts) {
            left << arguments[i];
            continue;
        }
        // Steps over the value as well: "prog -platform offscreen --walk 7 20" leaves "prog --walk
        // 7 20". With "--style=fusion" the value is part of the argument and the next one stays. A
        // missing value at the end of the line just ends the loop.
        if (qts->takesValue && !arguments[i].contains('=')) ++i;
    }
    return left;
}

// A negative number where a value is read ("--walk 7 -3"): the parser takes it for an option.
bool isNegativeNumber(const QString& argument) {
    // A lone dash is not a number, and the size check also keeps an empty argument from being
    // indexed. "-3" passes; "-3.5" and "-x" do not.
    return argument.size() > 1 && argument[0] == '-' && std::all_of(argument.begin() + 1, argument.end(), [](QChar c) { return c.isDigit(); });
}

// Nothing for an empty text, for trailing letters or for a number beyond 64 bits. The wide type
// lets the callers check their 32-bit limits before narrowing: 4294967296 arrives whole and can be
// refused.
std::optional<long long> wholeNumber(const QString& text) {
    bool ok = false;
    const long long n = text.toLongLong(&ok);
    return ok ? std::optional<long long>(n) : std::nullopt;
}

}  // namespace

ProgramOptions readProgramOptions(const QStringList& arguments, bool qtsOwnStillOnLine) {
    Parser p;
    ProgramOptions options;
    // Before the application exists Qt's own options are still on the line; everything else is
    // judged as it will be then, so that a line that is refused is refused even where no display
    // could be opened.
    const QStringList line = qtsOwnStillOnLine ? withoutQtsOwnOptions(arguments) : arguments;
    // parse() and not process(), which would print and end the program itself; here a fault comes
    // back as false and its message is kept for later.
    const bool parsed = p.parser.parse(line);
    // Looked at before the parse result, so that "--help" beside an unknown option still shows the
    // help. addHelpOption also adds "help-all", which has no member here and is asked for by name.
    if (p.parser.isSet(p.help) || p.parser.isSet("help-all")) {
        options.action = ProgramOptions::Action::ShowHelp;
        QString text = p.parser.helpText();
        // Asked before the application exists, the parser does not know the program's name.
        if (!QCoreApplication::instance()) text.replace("<executable_name>", kProgramName);
        options.text = text.toStdString();
        return options;
    }
    if (p.parser.isSet(p.version)) {
        options.action = ProgramOptions::Action::ShowVersion;
        options.text = std::string(kProgramName) + " " + kProgramVersion + "\n";
        return options;
    }
    if (!parsed) {
        const QStringList unknown = p.parser.unknownOptionNames();
        // The search starts after the program's name, so the line must hold at least that.
        const auto negative = std::find_if(line.begin() + 1, line.end(), isNegativeNumber);
        // For "--walk 7 -3" the parser takes 7 as the seed and reports an unknown option "3". The
        // number found is "-3", which without its dash is the same "3", so the message can speak
        // of the steps instead of an option nobody meant.
        if (!unknown.isEmpty() && negative != line.end() && unknown.front() == negative->mid(1)) {
            if (line.contains("--walk"))
                return refused("The steps of --walk must be a whole number from 0 to 2147483647: '" + *negative + "'.");
            return refused("Unexpected argument '" + *negative + "'.");
        }
        return refused(p.parser.errorText());
    }

    // A reference into the result: what is set through it below is returned with the options.
    UnattendedMode& mode = options.unattended;
    options.closeAfterStart = p.parser.isSet(p.closeAfterStart);
    // The others only shape an unattended run: without one they would be passed over unseen.
    if (!options.closeAfterStart)
        for (const QCommandLineOption* option : p.own)
            if (option != &p.closeAfterStart && p.parser.isSet(*option))
                return refused("--" + option->names().front() + " works only with --close-after-start.");
    mode.strayEnter = p.parser.isSet(p.strayEnter);
    mode.heldEnter = p.parser.isSet(p.heldEnter);
    mode.tourWindows = p.parser.isSet(p.tourWindows);
    mode.everyWindow = p.parser.isSet(p.everyWindow);
    // The option switches off what is on by default, hence the negation.
    mode.readAhead = !p.parser.isSet(p.noReadAhead);
    if (p.parser.isSet(p.tourOrders)) {
        const std::optional<long long> seed = wholeNumber(p.parser.value(p.tourOrders));
        // The range is checked before the cast, which would turn -1 into 4294967295 without a
        // word. If the option is given twice, value() gives the last one.
        if (!seed || *seed < 0 || *seed > UINT32_MAX)
            return refused("The seed of --tour-orders must be a whole number from 0 to 4294967295: '" + p.parser.value(p.tourOrders) + "'.");
        mode.tourOrderSeed = static_cast<uint32_t>(*seed);
    }
    // values() gives the lines in the order they were typed, which is the order they are queued
    // in. One line that cannot be stored refuses the whole command line, not just itself.
    for (const QString& said : p.parser.values(p.say)) {
        // A line given here reaches her as a typed one does: what the files cannot hold is refused.
        if (const std::string problem = unstorableLetterProblem(said, "line"); !problem.empty())
            return refused("--say \"" + said + "\": " + toQt(problem));
        mode.lines.push_back(fromQt(said));
    }
    if (p.parser.isSet(p.quietMs)) {
        const std::optional<long long> ms = wholeNumber(p.parser.value(p.quietMs));
        // Only text that is no whole number and values above 2147483647 are refused. A negative
        // one passes and becomes 0 below, so "--quiet-ms=-5" means no wait. Without the option the
        // default of 1000 stays.
        if (!ms || *ms > INT32_MAX) return refused("The value of --quiet-ms must be a whole number of milliseconds: '" + p.parser.value(p.quietMs) + "'.");
        mode.quietMs = static_cast<int>(std::max<long long>(0, *ms));
    }
    // What is left here must be used up by the end: --walk takes the first one as its steps, and
    // anything still in the list is refused.
    QStringList rest = p.parser.positionalArguments();
    if (p.parser.isSet(p.walk)) {
        const std::optional<long long> seed = wholeNumber(p.parser.value(p.walk));
        if (!seed || *seed < 0 || *seed > UINT32_MAX) return refused("The seed of --walk must be a whole number from 0 to 4294967295: '" + p.parser.value(p.walk) + "'.");
        // Must come before front() is called, which needs a list that is not empty.
        if (rest.isEmpty()) return refused("--walk needs the number of steps after its seed: --walk SEED STEPS.");
        const std::optional<long long> steps = wholeNumber(rest.front());
        if (!steps || *steps < 0 || *steps > INT32_MAX) return refused("The steps of --walk must be a whole number from 0 to 2147483647: '" + rest.front() + "'.");
        mode.walk = WalkRequest{static_cast<uint32_t>(*seed), static_cast<int>(*steps)};
        // Takes the steps off the list, so that "--walk 7 20" ends with nothing left over, while
        // "--walk 7 20 x" is refused for "x".
        rest.removeFirst();
    }
    if (!rest.isEmpty()) return refused("Unexpected argument '" + rest.front() + "'.");
    return options;
}

}  // namespace zv
