#pragma once
// How each window program starts: its names for the desktop, --help and
// --version, and the one file or folder its command line may name.

#include <QApplication>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace window_controls {

struct ProgramFacts {
    QString name;      // grelmont
    QString summary;   // the first line of --help
    QString pathName;  // FILE, or FILE|FOLDER
    QString pathHelp;  // what a path given is opened as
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

// The whole start of a window program: the command line, the window, the path.
template <typename Window>
int RunWindowProgram(const ProgramFacts& facts, int argc, char* argv[]) {
    NameProgram(facts);
    if (const std::optional<int> done = AnswerWithoutWindow(facts, argc, argv)) return *done;
    const QApplication app(argc, argv);
    const std::variant<std::optional<QString>, int> start = PathToOpen(facts, QApplication::arguments());
    if (const int* exitCode = std::get_if<int>(&start)) return *exitCode;
    Window window;
    window.show();
    if (const auto* path = std::get_if<std::optional<QString>>(&start); path && *path) window.OpenPath(**path);
    return QApplication::exec();
}

}  // namespace window_controls
