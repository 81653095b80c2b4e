#pragma once
// What every subcommand of wartime-files shares: its command line with --help,
// its exit codes, and printing to the standard streams.

#include "file_error.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>

namespace batch {

enum ExitCode { Success = 0, Refused = 1, UsageError = 2 };

// Errors go to standard error as "wartime-files: MESSAGE".
void PrintError(const QString& message);

// Bytes to standard output, flushed: false when they could not all be written
// (a full disk behind a redirection), which is reported.
[[nodiscard]] bool PrintOut(std::string_view bytes);
[[nodiscard]] bool PrintOut(const QString& text);

// The result's value, or none with its error printed.
template <typename Value>
[[nodiscard]] Value* ValueOrReport(file_access::FileResult<Value>& result) {
    if (const auto* error = std::get_if<file_access::FileError>(&result)) PrintError(error->message);
    return std::get_if<Value>(&result);
}

// "Could not open PATH: there is no such file or folder."
[[nodiscard]] file_access::FileError NoSuchPath(const QString& path);

class CommandLine {
public:
    CommandLine(QString command, const QString& summary);

    void AddArgument(const QString& name, const QString& help, const QString& syntax = {});
    void AddOption(const QCommandLineOption& option);

    // Parses the command's arguments (the command's name first). Gives the exit
    // code when the command is done: its help printed, or a usage error with the
    // usage on standard error.
    [[nodiscard]] std::optional<int> Parse(const QStringList& arguments, qsizetype fewest, qsizetype most);

    [[nodiscard]] const QCommandLineParser& Parser() const { return parser_; }
    // A command line that parsed but says something the command cannot take:
    // the fault and the usage on standard error; gives the exit code.
    [[nodiscard]] int Fault(const QString& fault) const;
    [[nodiscard]] QStringList Arguments() const { return parser_.positionalArguments(); }

private:
    [[nodiscard]] QString HelpText() const;
    [[nodiscard]] std::optional<QString> RepeatedOption() const;

    QString command_;
    QCommandLineParser parser_;
    QCommandLineOption help_;
    QList<QCommandLineOption> options_;
};

}  // namespace batch
