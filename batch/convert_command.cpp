// wartime-files convert: a string list between the string file form, the text
// form and lunvarre's CSV, read and saved as lunvarre reads and saves them.

#include "command_line.h"
#include "commands.h"
#include "string_files.h"

#include <QFileInfo>

namespace batch {
namespace {

using string_editor::StringList;

bool IsCsvName(const QString& path) { return QFileInfo(path).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0; }

file_access::FileResult<StringList> ReadList(const QString& path) {
    if (IsCsvName(path)) {
        auto imported = string_editor::ImportStringsCsv(path);
        if (auto* error = std::get_if<file_access::FileError>(&imported)) return std::move(*error);
        auto& strings = std::get<string_editor::ImportedStrings>(imported);
        if (strings.readAsCodePage) {
            PrintError(
                QStringLiteral("%1 is not UTF-8: read as Windows-1252, as a spreadsheet on Windows saves plain CSV.").arg(path));
        }
        return std::move(strings.strings);
    }
    auto read = string_editor::ReadStringListFile(path);
    if (auto* error = std::get_if<file_access::FileError>(&read)) return std::move(*error);
    auto& file = std::get<string_editor::StringListFile>(read);
    if (file.lfLineEndsOnly) {
        PrintError(QStringLiteral("%1: its lines end in LF only, and the text form ends a line at CR, so each LF stays "
                                  "inside its string.")
                       .arg(path));
    }
    return std::move(file.strings);
}

// Rows numbered from 1, as lunvarre shows them: "3, 7 and 9", the first twenty at most.
QString RowNumbers(const std::vector<std::size_t>& rows) {
    constexpr std::size_t Shown = 20;
    QStringList numbers;
    for (std::size_t i = 0; i < rows.size() && i < Shown; ++i) numbers << QString::number(rows[i] + 1);
    if (rows.size() > Shown) return numbers.join(QStringLiteral(", ")) + QStringLiteral(" and %1 more").arg(rows.size() - Shown);
    const QString last = numbers.takeLast();
    return numbers.isEmpty() ? last : numbers.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// Why the list cannot go whole into the file's form, naming the rows; or nothing.
std::optional<QString> Refusal(const StringList& list, const QString& out) {
    if (string_editor::IsStringFileName(out)) {
        return string_editor::StringFileRefusal(list);
    }
    if (IsCsvName(out)) return std::nullopt;
    std::vector<std::size_t> withCr;
    for (std::size_t row = 0; row < list.size(); ++row) {
        if (list[row].find('\r') != std::string::npos) withCr.push_back(row);
    }
    if (withCr.empty()) return std::nullopt;
    return QStringLiteral(
               "Not saved: %1 %2 %3 a CR, which the text form reads as a line end; read back, %4 would split into "
               "more strings. Convert to .csv or .str to keep them whole.")
        .arg(withCr.size() == 1 ? QStringLiteral("row") : QStringLiteral("rows"), RowNumbers(withCr),
             withCr.size() == 1 ? QStringLiteral("holds") : QStringLiteral("hold"),
             withCr.size() == 1 ? QStringLiteral("it") : QStringLiteral("each"));
}

file_access::FileResult<std::size_t> SaveList(const QString& path, const StringList& list) {
    if (string_editor::IsStringFileName(path)) return string_editor::SaveStringFile(path, list);
    if (IsCsvName(path)) return string_editor::ExportStringsCsv(path, list);
    return string_editor::SaveTextFile(path, list);
}

}  // namespace

int Convert(const QStringList& arguments) {
    CommandLine line(QStringLiteral("convert"),
                     QStringLiteral("Converts a string list between the string file form (a name ending in .str), lunvarre's "
                                    "CSV (.csv) and the text form (any other name), reading and saving as lunvarre does. "
                                    "A list that the form of OUT cannot hold whole is refused, and OUT is left as it was."));
    line.AddArgument(QStringLiteral("IN"), QStringLiteral("The list to read."));
    line.AddArgument(QStringLiteral("OUT"), QStringLiteral("The file to write, replaced whole."));
    if (const std::optional<int> done = line.Parse(arguments, 2, 2)) return *done;
    const QString in = line.Arguments().at(0);
    const QString out = line.Arguments().at(1);

    auto read = ReadList(in);
    const StringList* list = ValueOrReport(read);
    if (!list) return Refused;
    if (const std::optional<QString> refusal = Refusal(*list, out)) {
        PrintError(*refusal);
        return Refused;
    }
    auto written = SaveList(out, *list);
    return ValueOrReport(written) ? Success : Refused;
}

}  // namespace batch
