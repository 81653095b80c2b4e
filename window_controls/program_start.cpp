/*
 * Reads a window program's command line in stages. A Parser is built fresh from the ProgramFacts
 * for each call, so every stage accepts the same options. AnswerWithoutWindow runs before the
 * application exists: it drops the application's own options, then answers --help, --version, a
 * path count over one and the program's own check. Once the application has removed its options,
 * PathToOpen, OptionsGiven and PathsGiven parse the remaining arguments again. Each usage error
 * prints the fault and the whole help to standard error and yields exit code 2.
 */
#include "program_start.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

namespace window_controls {
namespace {

enum ExitCode { Done = 0, UsageError = 2 };

struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help{QStringList{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Shows this help and exits.")};
    QCommandLineOption version{QStringList{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Shows the version and exits.")};

    // The positional argument shows in the usage line in brackets, as "[FILE]", because giving a
    // path is optional.
    explicit Parser(const ProgramFacts& facts) {
        parser.setApplicationDescription(facts.summary);
        parser.addOption(help);
        parser.addOption(version);
        for (const QCommandLineOption& option : facts.options) parser.addOption(option);
        parser.addPositionalArgument(facts.pathName, facts.pathHelp, QStringLiteral("[%1]").arg(facts.pathName));
    }

    // Before the application exists the parser cannot know the program's name.
    [[nodiscard]] QString HelpText(const ProgramFacts& facts) const {
        return parser.helpText().replace(QStringLiteral("<executable_name>"), facts.name);
    }
};

// Converts to the local 8-bit encoding and adds no newline, so callers end their text with one.
void Print(std::FILE* stream, const QString& text) { std::fputs(text.toLocal8Bit().constData(), stream); }

// The options the application takes for itself (QGuiApplication and
// QApplication), with a dash or two: those that take a value, and those that do not.
const QStringList QtOptionsWithValue = {"platform",      "platformpluginpath",
                                        "platformtheme", "plugin",
                                        "qmljsdebugger", "qwindowgeometry",
                                        "geometry",      "qwindowicon",
                                        "icon",          "qwindowtitle",
                                        "title",         "session",
                                        "display",       "name",
                                        "style",         "stylesheet",
                                        "visual"};
const QStringList QtFlags = {"reverse", "nograb", "dograb", "sync", "widgetcount", "testability"};

// The arguments without the application's own options, which it takes later.
QStringList WithoutQtOptions(const QStringList& arguments) {
    QStringList left;
    // Traced: "-style=fusion" yields "style" and drops only itself, while "--platform offscreen"
    // has no '=', so ++i drops "offscreen" too. A plain argument yields an empty option, matches
    // no list and is kept.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        QString option = argument.startsWith(QStringLiteral("--")) ? argument.mid(2)
                         : argument.startsWith(QLatin1Char('-'))   ? argument.mid(1)
                                                                   : QString();
        option = option.section(QLatin1Char('='), 0, 0);
        // The test on i > 0 keeps the first argument, the program's own path, whatever it is
        // called.
        if (i > 0 && QtFlags.contains(option)) continue;
        if (i > 0 && QtOptionsWithValue.contains(option)) {
            if (!argument.contains(QLatin1Char('='))) ++i;  // its value
            continue;
        }
        left << argument;
    }
    return left;
}

// The paths given belong to the option that takes them.
bool TakesPaths(const Parser& parsed, const ProgramFacts& facts) {
    // An empty pathsOption means the program has no such option, so the paths are never an
    // option's.
    return !facts.pathsOption.isEmpty() && parsed.parser.isSet(facts.pathsOption);
}

// The fault comes first as "name: fault", then the full help; the caller returns UsageError.
int UsageFault(const Parser& parsed, const ProgramFacts& facts, const QString& fault) {
    Print(stderr, QStringLiteral("%1: %2\n").arg(facts.name, fault));
    Print(stderr, parsed.HelpText(facts));
    return UsageError;
}

}  // namespace

void NameProgram(const ProgramFacts& facts) {
    QCoreApplication::setApplicationName(facts.name);
    QCoreApplication::setApplicationVersion(QStringLiteral(TOOLS_VERSION));
    // The desktop file name is the fixed prefix followed by the program's name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.wartimetools.") + facts.name);
}

std::optional<int> AnswerWithoutWindow(const ProgramFacts& facts, int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    Parser parsed(facts);
    // Every option is checked here, before the application needs a display; its own are left to it.
    if (!parsed.parser.parse(WithoutQtOptions(arguments))) return UsageFault(parsed, facts, parsed.parser.errorText());
    if (parsed.parser.isSet(parsed.help)) {
        Print(stdout, parsed.HelpText(facts));
        return Done;
    }
    if (parsed.parser.isSet(parsed.version)) {
        Print(stdout, QStringLiteral("%1 %2\n").arg(facts.name, QStringLiteral(TOOLS_VERSION)));
        return Done;
    }
    // More than one path is allowed only when the paths belong to pathsOption.
    if (parsed.parser.positionalArguments().size() > 1 && !TakesPaths(parsed, facts)) {
        return UsageFault(parsed, facts, QStringLiteral("Give at most one %1.").arg(facts.pathName));
    }
    if (facts.checkOptions) {
        // A program without checkOptions skips this step; a returned text is the fault that is
        // printed.
        if (const std::optional<QString> fault = facts.checkOptions(parsed.parser)) return UsageFault(parsed, facts, *fault);
    }
    return std::nullopt;
}

QMap<QString, QString> OptionsGiven(const ProgramFacts& facts, const QStringList& arguments) {
    Parser parsed(facts);
    QMap<QString, QString> given;
    // A failed parse gives an empty map; PathToOpen has already reported that failure and ended
    // the start.
    if (!parsed.parser.parse(arguments)) return given;
    for (const QCommandLineOption& option : facts.options) {
        // The map is keyed by the option's first name. A flag that takes no value is stored with
        // an empty value.
        if (parsed.parser.isSet(option)) given.insert(option.names().front(), parsed.parser.value(option));
    }
    return given;
}

std::variant<std::optional<QString>, int> PathToOpen(const ProgramFacts& facts, const QStringList& arguments) {
    Parser parsed(facts);
    if (!parsed.parser.parse(arguments)) return UsageFault(parsed, facts, parsed.parser.errorText());
    const QStringList paths = parsed.parser.positionalArguments();
    // Checked before the count, so any number of paths is accepted for pathsOption and none is
    // opened.
    if (TakesPaths(parsed, facts)) return std::optional<QString>();
    if (paths.size() > 1) return UsageFault(parsed, facts, QStringLiteral("Give at most one %1.").arg(facts.pathName));
    if (paths.isEmpty()) return std::optional<QString>();
    // A relative path is resolved against the working directory, so "docs/a.txt" becomes that
    // directory's docs/a.txt.
    return std::optional(QDir::current().absoluteFilePath(paths.front()));
}

QStringList PathsGiven(const ProgramFacts& facts, const QStringList& arguments) {
    Parser parsed(facts);
    QStringList paths;
    if (!parsed.parser.parse(arguments)) return paths;
    // Each path is resolved like PathToOpen's, and a failed parse gives an empty list.
    for (const QString& path : parsed.parser.positionalArguments()) paths << QDir::current().absoluteFilePath(path);
    return paths;
}

}  // namespace window_controls
