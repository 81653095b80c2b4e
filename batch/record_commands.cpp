// wartime-files records and apply: TModXYZ.dat files as grelmont's record table
// in CSV, and such a CSV file's changes patched into the files.

#include "command_line.h"
#include "commands.h"
#include "csv.h"
#include "target_model_files.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace batch {
namespace {

using target_model::PatchRecordFileRow;
using target_model::RecordFileRow;
using target_model::SavedRecordFilesReport;
using TypeNames = std::vector<std::string>;

QCommandLineOption TypesOption() {
    return {QStringLiteral("types"),
            QStringLiteral("The type list to name the types from; by default the Tartypes.txt (in any letter case) of "
                           "each file's folder."),
            QStringLiteral("FILE")};
}

// The names of --types, else of the folder's Tartypes.txt, else none.
file_access::FileResult<TypeNames> TypeNamesFor(const QString& folder, const CommandLine& line) {
    if (line.Parser().isSet(QStringLiteral("types"))) {
        return target_model::ReadTypeListFile(line.Parser().value(QStringLiteral("types")));
    }
    if (const std::optional<QString> found = target_model::FindTypeList(folder)) return target_model::ReadTypeListFile(*found);
    return TypeNames{};
}

// A folder's TModXYZ.dat files, or one file, as table rows.
file_access::FileResult<std::vector<RecordFileRow>> RowsOf(const QString& path, const CommandLine& line) {
    const QFileInfo info(path);
    if (!info.exists()) return NoSuchPath(path);
    auto names = TypeNamesFor(info.isDir() ? path : info.path(), line);
    if (auto* error = std::get_if<file_access::FileError>(&names)) return std::move(*error);
    if (info.isDir()) return target_model::ReadRecordFolder(path, std::get<TypeNames>(names));
    return std::vector{target_model::ReadRecordFileRow(path, std::get<TypeNames>(names))};
}

// Each changed field as a line: File, Field, Old, New.
std::string ChangesCsv(const std::vector<RecordFileRow>& table, const std::vector<target_model::RecordChange>& changes) {
    std::string csv = common::CsvLine({"File", "Field", "Old", "New"});
    for (const target_model::RecordChange& change : changes) {
        const RecordFileRow& row = table[change.row];
        for (const target_model::RecordTableColumn& column : target_model::RecordTableColumns()) {
            if (column.kind != target_model::ColumnKind::Field) continue;
            const std::int64_t before = target_model::FieldValue(*row.bytes, *column.field);
            const std::int64_t after = target_model::FieldValue(change.bytes, *column.field);
            if (before != after) csv += common::CsvLine({row.file, column.header, std::to_string(before), std::to_string(after)});
        }
    }
    return csv;
}

}  // namespace

int Records(const QStringList& arguments) {
    CommandLine line(QStringLiteral("records"),
                     QStringLiteral("Prints grelmont's record table as CSV, header first: one line per TModXYZ.dat file, a "
                                    "folder standing for its files named TMod???.dat in any letter case. A file that "
                                    "cannot be read is left out, named on standard error, and makes the exit code 1."));
    line.AddArgument(QStringLiteral("PATH"), QStringLiteral("A TModXYZ.dat file, or a folder of them."),
                     QStringLiteral("PATH..."));
    line.AddOption(TypesOption());
    if (const std::optional<int> done = line.Parse(arguments, 1, std::numeric_limits<qsizetype>::max())) return *done;

    std::vector<RecordFileRow> rows;
    for (const QString& path : line.Arguments()) {
        auto read = RowsOf(path, line);
        std::vector<RecordFileRow>* found = ValueOrReport(read);
        if (!found) return Refused;
        std::move(found->begin(), found->end(), std::back_inserter(rows));
    }
    std::vector<const RecordFileRow*> shown;
    bool unread = false;
    for (const RecordFileRow& row : rows) {
        shown.push_back(&row);
        if (!row.bytes) {
            PrintError(QStringLiteral("Could not read %1: %2")
                           .arg(QString::fromStdString(row.file), QString::fromStdString(row.problem)));
            unread = true;
        }
    }
    if (!PrintOut(target_model::RecordTableCsv(shown))) return Refused;
    return unread ? Refused : Success;
}

int Apply(const QStringList& arguments) {
    CommandLine line(QStringLiteral("apply"),
                     QStringLiteral("Applies a record CSV to the TModXYZ.dat files its File column names, as grelmont's "
                                    "record table imports it and saves the changed files: every cell of every row is "
                                    "checked before any file is touched, then each changed file has its header and record "
                                    "(bytes 0 to 73) patched in place."));
    line.AddArgument(QStringLiteral("CSV"), QStringLiteral("The CSV file, as \"records\" or the record table writes it."));
    line.AddOption(
        {QStringLiteral("folder"), QStringLiteral("The folder of the files; by default the CSV file's."), QStringLiteral("DIR")});
    line.AddOption(TypesOption());
    line.AddOption({QStringLiteral("dry-run"), QStringLiteral("Prints each change (File, Field, Old, New) and writes nothing.")});
    if (const std::optional<int> done = line.Parse(arguments, 1, 1)) return *done;
    const QString csvPath = line.Arguments().at(0);
    const QString folder =
        line.Parser().isSet(QStringLiteral("folder")) ? line.Parser().value(QStringLiteral("folder")) : QFileInfo(csvPath).path();

    auto names = TypeNamesFor(folder, line);
    const TypeNames* typeNames = ValueOrReport(names);
    if (!typeNames) return Refused;
    auto read = target_model::ReadRecordFolder(folder, *typeNames);
    const std::vector<RecordFileRow>* table = ValueOrReport(read);
    if (!table) return Refused;
    auto parsed = target_model::ReadRecordsCsv(csvPath, *table);
    const std::vector<target_model::RecordChange>* changes = ValueOrReport(parsed);
    if (!changes) return Refused;
    if (line.Parser().isSet(QStringLiteral("dry-run"))) return PrintOut(ChangesCsv(*table, *changes)) ? Success : Refused;
    if (changes->empty()) return PrintOut(QStringLiteral("No file has changed.\n")) ? Success : Refused;

    QStringList saved;
    bool failed = false;
    for (const target_model::RecordChange& change : *changes) {
        RecordFileRow row = (*table)[change.row];
        row.bytes = change.bytes;
        if (const std::optional<file_access::FileError> error = PatchRecordFileRow(folder, row)) {
            PrintError(error->message);
            failed = true;
        } else {
            saved << QString::fromStdString(row.file);
        }
    }
    if (!saved.isEmpty() && !PrintOut(SavedRecordFilesReport(saved) + QLatin1Char('\n'))) return Refused;
    return failed ? Refused : Success;
}

}  // namespace batch
