// wartime-files: the three tools' file conversions for scripts and version
// control, with no window.

#include "command_line.h"
#include "commands.h"
#include "file_names.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdio>

namespace {

// One subcommand: its name as typed, a line for the usage, and the function that runs it with the
// whole argument list.
struct Command {
    const char* name;
    const char* summary;
    int (*run)(const QStringList& arguments);
};

// This order is the order of the usage list and of the name matching.
constexpr std::array Commands{
    Command{"convert", "a string list between the .str, text and CSV forms", batch::Convert},
    Command{"measure", "models as CSV lines of quenlow's folder summary", batch::Measure},
    Command{"records", "TModXYZ.dat files as CSV lines of grelmont's record table", batch::Records},
    Command{"apply", "a record CSV to its TModXYZ.dat files", batch::Apply},
    Command{"compare", "an original game folder with mods, value by value, as CSV", batch::Compare},
    Command{"merge", "mods of an original game folder into a new folder", batch::Merge},
};

QString Usage() {
    QString usage = QStringLiteral(
        "Usage: wartime-files COMMAND [options] ARGUMENTS\n"
        "Reads and writes the game's string files, 3DZ models and TModXYZ.dat files as\n"
        "lunvarre, quenlow and grelmont do, for scripts.\n\nCommands:\n");
    for (const Command& command : Commands)
        usage += QStringLiteral("  %1  %2\n").arg(QLatin1String(command.name), -8).arg(QLatin1String(command.summary));
    usage += QStringLiteral(
        "\n\"wartime-files COMMAND --help\" tells more of each. Exit codes: 0 done, 1 an input\n"
        "refused or damaged (nothing is written), 2 a wrong command line, 3 (merge) conflicts.\n");
    return usage;
}

}  // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    // A path keeps its bytes, UTF-8 or not.
    for (int i = 1; i < argc; ++i) arguments << file_access::NameOfBytes(argv[i]);
    // value(0) gives an empty string when no argument is given, which ends at "Give a command.".
    const QString first = arguments.value(0);
    // Program-wide help and version are looked for only as the first argument; anywhere later they
    // belong to the subcommand.
    if (first == QStringLiteral("--help") || first == QStringLiteral("-h")) {
        return batch::PrintOut(Usage()) ? batch::Success : batch::Refused;
    }
    if (first == QStringLiteral("--version") || first == QStringLiteral("-v")) {
        return batch::PrintOut(QStringLiteral("wartime-files " TOOLS_VERSION "\n")) ? batch::Success : batch::Refused;
    }
    for (const Command& command : Commands) {
        if (first == QLatin1String(command.name)) return command.run(arguments);
    }
    batch::PrintError(first.isEmpty() ? QStringLiteral("Give a command.")
                                      : QStringLiteral("There is no command \"%1\".").arg(first));
    // A missing or unknown command gets the usage on standard error and exit 2, like any wrong
    // command line.
    std::fputs(Usage().toLocal8Bit().constData(), stderr);
    return batch::UsageError;
}
