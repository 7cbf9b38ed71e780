#include "shell/program_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>

#include "controls/storable_text.h"
#include "platform/program_identity.h"
#include "platform/qttext.h"

namespace zv {
namespace {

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
    QCommandLineOption walk{"walk", "With --close-after-start: walk the 3D views, from <seed>, for the steps given after it: --walk SEED STEPS.",
                            "seed"};
    QCommandLineOption strayEnter{"stray-enter", "With --close-after-start: send Enter's press and release to two windows."};
    QCommandLineOption heldEnter{"held-enter", "With --close-after-start: hold Enter down from the intro's Continue on."};
    QCommandLineOption tourWindows{"tour-windows", "With --close-after-start: open the tool windows one after another and judge where each stands."};

    Parser() {
        parser.setApplicationDescription(QString::fromUtf8("Zuva 4: a companion who chats with you, learns from what you say, "
                                                           "speaks her replies and lives in 2D scenes and 3D rooms."));
        parser.addOptions({closeAfterStart, say, quietMs, walk, strayEnter, heldEnter, tourWindows});
        parser.addPositionalArgument("steps", "With --walk: how many steps the walk takes.", "[STEPS]");
    }

    bool knows(const QString& name) const {
        if (name == "help-all") return true;
        for (const QCommandLineOption* option : {&help, &version, &closeAfterStart, &say, &quietMs, &walk, &strayEnter, &heldEnter, &tourWindows})
            if (option->names().contains(name)) return true;
        return false;
    }
};

ProgramOptions refused(const QString& why) {
    ProgramOptions options;
    options.action = ProgramOptions::Action::Refuse;
    options.text = why.toStdString() + "\nTry '" + kProgramName + " --help' for the options.\n";
    return options;
}

// Qt's own options, which the application takes off the line once it is made. Qt reads each with
// one dash or two; only the two-dash spelling is judged before it exists (see below).
bool isQtsOwnOption(const QString& name) {
    static const QStringList qtOptions = {"platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger",
                                          "qwindowgeometry", "qwindowicon", "qwindowtitle", "reverse", "session",
                                          "display", "geometry", "name", "title", "icon", "visual", "ncols", "cmap",
                                          "im", "inputstyle", "nograb", "dograb", "sync", "style", "stylesheet",
                                          "widgetcount", "dialogs", "fontengine", "darkmode"};
    return qtOptions.contains(name);
}

// Before the application exists: the first two-dash option that neither the program nor Qt knows.
// Judging it here refuses it even where no display could be opened (a shell without one).
std::optional<QString> unknownLongOption(const QStringList& arguments, const Parser& p) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == "--") break;
        if (!argument.startsWith("--")) continue;
        const QString name = argument.mid(2).section('=', 0, 0);
        if (!p.knows(name) && !isQtsOwnOption(name)) return name;
    }
    return std::nullopt;
}

std::optional<long long> wholeNumber(const QString& text) {
    bool ok = false;
    const long long n = text.toLongLong(&ok);
    return ok ? std::optional<long long>(n) : std::nullopt;
}

}  // namespace

ProgramOptions readProgramOptions(const QStringList& arguments, bool helpAndVersionOnly) {
    Parser p;
    ProgramOptions options;
    const bool parsed = p.parser.parse(arguments);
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
    if (helpAndVersionOnly) {
        if (const std::optional<QString> unknown = unknownLongOption(arguments, p))
            return refused("Unknown option '" + *unknown + "'.");
        return options;
    }
    if (!parsed) return refused(p.parser.errorText());

    UnattendedMode& mode = options.unattended;
    options.closeAfterStart = p.parser.isSet(p.closeAfterStart);
    mode.strayEnter = p.parser.isSet(p.strayEnter);
    mode.heldEnter = p.parser.isSet(p.heldEnter);
    mode.tourWindows = p.parser.isSet(p.tourWindows);
    for (const QString& line : p.parser.values(p.say)) {
        // A line given here reaches her as a typed one does: what the files cannot hold is refused.
        if (const std::string problem = unstorableLetterProblem(line, "line"); !problem.empty())
            return refused("--say \"" + line + "\": " + toQt(problem));
        mode.lines.push_back(fromQt(line));
    }
    if (p.parser.isSet(p.quietMs)) {
        const std::optional<long long> ms = wholeNumber(p.parser.value(p.quietMs));
        if (!ms || *ms > INT32_MAX) return refused("The value of --quiet-ms must be a whole number of milliseconds: '" + p.parser.value(p.quietMs) + "'.");
        mode.quietMs = static_cast<int>(std::max<long long>(0, *ms));
    }
    QStringList rest = p.parser.positionalArguments();
    if (p.parser.isSet(p.walk)) {
        const std::optional<long long> seed = wholeNumber(p.parser.value(p.walk));
        if (!seed || *seed < 0 || *seed > UINT32_MAX) return refused("The seed of --walk must be a whole number from 0 to 4294967295: '" + p.parser.value(p.walk) + "'.");
        if (rest.isEmpty()) return refused("--walk needs the number of steps after its seed: --walk SEED STEPS.");
        const std::optional<long long> steps = wholeNumber(rest.front());
        if (!steps || *steps < 0 || *steps > INT32_MAX) return refused("The steps of --walk must be a whole number: '" + rest.front() + "'.");
        mode.walk = WalkRequest{static_cast<uint32_t>(*seed), static_cast<int>(*steps)};
        rest.removeFirst();
    }
    if (!rest.isEmpty()) return refused("Unexpected argument '" + rest.front() + "'.");
    return options;
}

}  // namespace zv
