/*
 * Builds each subcommand's command line on QCommandLineParser and prints errors to standard error
 * and checked bytes to standard output. A command constructs a CommandLine (which adds the help
 * option), adds its arguments and options, then calls Parse. Parse either gives an exit code, when
 * help was printed or a fault was reported with the usage, or gives nothing, and the command goes
 * on through Parser() and Arguments(). Options added through AddOption are also kept in options_,
 * so RepeatedOption can fold a short and a long name into one.
 */
#include "command_line.h"

#include "file_names.h"

#include <cstdio>
#include <utility>

namespace batch {

void PrintError(const QString& message) {
    std::fputs(QStringLiteral("wartime-files: %1\n").arg(message).toLocal8Bit().constData(), stderr);
}

bool PrintOut(std::string_view bytes) {
    // Both the whole write and the flush must succeed; a short fwrite or a failed fflush counts as
    // not written.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
    if (!written) PrintError(QStringLiteral("Could not write to the standard output."));
    return written;
}

bool PrintOut(const QString& text) { return PrintOut(text.toLocal8Bit().toStdString()); }

file_access::FileError NoSuchPath(const QString& path) {
    const QString reason = QStringLiteral("there is no such file or folder.");
    return {QStringLiteral("Could not open %1: %2").arg(file_access::ShownName(path), reason), reason};
}

CommandLine::CommandLine(QString command, const QString& summary)
    : command_(std::move(command)),
      help_(QStringList{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help and exits.")) {
    parser_.setApplicationDescription(summary);
    parser_.addOption(help_);
}

void CommandLine::AddArgument(const QString& name, const QString& help, const QString& syntax) {
    parser_.addPositionalArgument(name, help, syntax);
}

void CommandLine::AddOption(const QCommandLineOption& option) {
    parser_.addOption(option);
    options_.push_back(option);
}

// The parser keeps an option's last value alone: one given twice is refused, not read as one.
std::optional<QString> CommandLine::RepeatedOption() const {
    QStringList seen;
    // optionNames lists a name once for each time it was typed, so "-d a --decisions b" gives d
    // and decisions; both map to the option's last name and the second is refused.
    for (const QString& name : parser_.optionNames()) {
        QString longest = name;
        for (const QCommandLineOption& option : options_) {
            if (option.names().contains(name)) longest = option.names().back();
        }
        if (seen.contains(longest)) return QStringLiteral("--%1 is given twice; give it once.").arg(longest);
        seen << longest;
    }
    return std::nullopt;
}

// The parser knows no subcommands: its usage line names the program alone.
QString CommandLine::HelpText() const {
    return parser_.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("wartime-files ") + command_);
}

std::optional<int> CommandLine::Parse(const QStringList& arguments, qsizetype fewest, qsizetype most) {
    QString fault;
    // A malformed line is reported first, then --help wins over any later fault, so "merge --help"
    // with no folders still prints help.
    if (!parser_.parse(arguments)) {
        fault = parser_.errorText();
    } else if (parser_.isSet(help_)) {
        // Help goes to standard output with exit 0; only a failed write turns it into 1.
        return PrintOut(HelpText()) ? Success : Refused;
    } else if (const std::optional<QString> repeated = RepeatedOption()) {
        fault = *repeated;
    } else if (const qsizetype given = parser_.positionalArguments().size(); given < fewest || given > most) {
        fault = given < fewest ? QStringLiteral("Too few arguments.") : QStringLiteral("Too many arguments.");
    } else {
        return std::nullopt;
    }
    return Fault(fault);
}

int CommandLine::Fault(const QString& fault) const {
    PrintError(fault);
    // The usage follows the fault on standard error, so standard output carries only the command's
    // data.
    std::fputs(HelpText().toLocal8Bit().constData(), stderr);
    return UsageError;
}

}  // namespace batch
