#pragma once
// How each window program starts: its names for the desktop, --help and
// --version, and the one file or folder its command line may name.

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <variant>

namespace window_controls {

struct ProgramFacts {
    QString name;                            // grelmont
    QString summary;                         // the first line of --help
    QString pathName;                        // FILE, or FILE|FOLDER
    QString pathHelp;                        // what a path given is opened as
    QList<QCommandLineOption> options = {};  // the program's own, beside --help and --version
    // Why the options given cannot be taken, or nothing.
    std::function<std::optional<QString>(const QCommandLineParser&)> checkOptions = {};
    // An option whose value and every path after it go together (grelmont's
    // --compare ORIGINAL MOD...): given, the paths are its, and none is opened.
    QString pathsOption = {};
};

// Names the program for the desktop (so that Wayland finds its entry and icon).
void NameProgram(const ProgramFacts& facts);

// The command line is checked before the application exists, so that --help,
// --version and a usage error need no display: gives the exit code when the
// program is done (an unknown option or more than one path: 2, with the usage
// on standard error). The application's own options (-platform, -style …)
// are left to it.
std::optional<int> AnswerWithoutWindow(const ProgramFacts& facts, int argc, char* argv[]);

// The path to open at start (made absolute), none, or the exit code of a usage
// error, whose usage goes to standard error. Takes the arguments the
// application leaves once it has taken its own (-platform and the like).
std::variant<std::optional<QString>, int> PathToOpen(const ProgramFacts& facts, const QStringList& arguments);

// The program's own options given, by name, with their values.
QMap<QString, QString> OptionsGiven(const ProgramFacts& facts, const QStringList& arguments);
// The paths given, made absolute.
QStringList PathsGiven(const ProgramFacts& facts, const QStringList& arguments);

// The whole start of a window program: the command line, the window, its
// options (UseOptions, where it has some), the window shown (unless
// ShownAtStart says the options open another in its place), the path, and what
// the options ask for once it is open (StartWith, where it has that).
template <typename Window>
int RunWindowProgram(const ProgramFacts& facts, int argc, char* argv[]) {
    NameProgram(facts);
    if (const std::optional<int> done = AnswerWithoutWindow(facts, argc, argv)) return *done;
    const QApplication app(argc, argv);
    const std::variant<std::optional<QString>, int> start = PathToOpen(facts, QApplication::arguments());
    if (const int* exitCode = std::get_if<int>(&start)) return *exitCode;
    Window window;
    if constexpr (requires { window.UseOptions(QMap<QString, QString>()); }) {
        window.UseOptions(OptionsGiven(facts, QApplication::arguments()));
    }
    bool shown = true;
    if constexpr (requires { window.ShownAtStart(QMap<QString, QString>()); }) {
        shown = window.ShownAtStart(OptionsGiven(facts, QApplication::arguments()));
    }
    if (shown) window.show();
    if (const auto* path = std::get_if<std::optional<QString>>(&start); path && *path) window.OpenPath(**path);
    if constexpr (requires { window.StartWith(QMap<QString, QString>(), QStringList()); }) {
        window.StartWith(OptionsGiven(facts, QApplication::arguments()), PathsGiven(facts, QApplication::arguments()));
    }
    return QApplication::exec();
}

}  // namespace window_controls
