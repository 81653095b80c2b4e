// wartime-files records and apply: TModXYZ.dat files as grelmont's record table
// in CSV, and such a CSV file's changes patched into the files.

#include "command_line.h"
#include "commands.h"
#include "csv.h"
#include "escaped_text.h"
#include "file_names.h"
#include "record_merge.h"
#include "target_model_files.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace batch {
namespace {

using target_model::RecordFileRow;
using TypeNames = target_model::TypeNames;

// Shared by records and apply, so both read the same --types FILE.
QCommandLineOption TypesOption() {
    return {QStringLiteral("types"),
            QStringLiteral("The type list to name the types from; by default the Tartypes.txt (in any letter case) of "
                           "each file's folder."),
            QStringLiteral("FILE")};
}

// The list of --types, if given.
file_access::FileResult<std::optional<TypeNames>> GivenTypeNames(const CommandLine& line) {
    // Without --types the result is an empty optional, and TypeNamesFor then picks the names for
    // each folder itself.
    if (!line.Parser().isSet(QStringLiteral("types"))) return std::optional<TypeNames>();
    const QString path = line.Parser().value(QStringLiteral("types"));
    auto read = target_model::ReadTypeListFile(path);
    // A type list that cannot be read is an error for the whole command, not just for one file.
    if (auto* error = std::get_if<file_access::FileError>(&read)) return std::move(*error);
    // Besides the names, it carries a description of where they came from: "the names of" followed
    // by the path as given.
    return std::optional<TypeNames>(
        {std::move(std::get<std::vector<std::string>>(read)), QStringLiteral("the names of %1").arg(path)});
}

// A folder's TModXYZ.dat files, or one file, as table rows.
file_access::FileResult<std::vector<RecordFileRow>> RowsOf(const QString& path, const std::optional<TypeNames>& given) {
    // Checked first, so a missing path reports NoSuchPath rather than a read error. For a single
    // file, the type names come from its containing folder, as they would for that folder.
    if (!file_access::Exists(path)) return NoSuchPath(path);
    const bool folder = file_access::IsFolder(path);
    const TypeNames names = target_model::TypeNamesFor(folder ? path : file_access::FolderOf(path), given);
    if (folder) return target_model::ReadRecordFolder(path, names.names);
    // A file that cannot be read still comes back as one row. Records finds it by its empty bytes
    // and reports it there.
    return std::vector{target_model::ReadRecordFileRow(path, names.names)};
}

// Every byte a patch changes: the header, as hexadecimal bytes, and each value
// that changes, as File, Field, Old, New lines.
std::string ChangesCsv(const std::vector<target_model::RecordPatch>& patches) {
    // The header line is written even when no patch changes anything.
    std::string csv = common::CsvLine({"File", "Field", "Old", "New"});
    const auto hex = [](const target_model::FileHead& head) {
        return common::HexText({reinterpret_cast<const char*>(head.data()), target_model::HeaderLength}, " ");
    };
    // The File column holds only the file's name, not its folder.
    for (const target_model::RecordPatch& patch : patches) {
        const std::string file = file_access::BytesOfName(file_access::NameOf(patch.path)).toStdString();
        // Only the first HeaderLength bytes are compared. The header gets a single line with all
        // its bytes as space-separated hexadecimal, before and after.
        if (!std::equal(patch.before.begin(), patch.before.begin() + target_model::HeaderLength, patch.after.begin()))
            csv += common::CsvLine({file, "Header", hex(patch.before), hex(patch.after)});
        const target_model::RecordBytes before = target_model::RecordBytesOf(patch.before);
        const target_model::RecordBytes after = target_model::RecordBytesOf(patch.after);
        // Each record unit is decoded from both images and listed only when it differs. Old and
        // New are printed as decimal numbers.
        for (const target_model::RecordUnit& unit : target_model::RecordUnits()) {
            if (!target_model::UnitDiffers(before, after, unit)) continue;
            csv += common::CsvLine({file, unit.name, std::to_string(target_model::UnitValue(before, unit)),
                                    std::to_string(target_model::UnitValue(after, unit))});
        }
    }
    return csv;
}

}  // namespace

int Records(const QStringList& arguments) {
    CommandLine line(QStringLiteral("records"),
                     QStringLiteral("Prints grelmont's record table as CSV, header first: one line per TModXYZ.dat file, a "
                                    "folder standing for its files named TMod, three digits and .dat in any letter case. A "
                                    "file that cannot be read is left out, named on standard error, and makes the exit code 1."));
    line.AddArgument(QStringLiteral("PATH"), QStringLiteral("A TModXYZ.dat file, or a folder of them."),
                     QStringLiteral("PATH..."));
    line.AddOption(TypesOption());
    // Same argument rules as measure: one or more PATHs.
    if (const std::optional<int> done = line.Parse(arguments, 1, std::numeric_limits<qsizetype>::max())) return *done;

    // --types is read once, before any path. If it fails, the command refuses before any output.
    auto given = GivenTypeNames(line);
    if (!ValueOrReport(given)) return Refused;
    std::vector<RecordFileRow> rows;
    for (const QString& path : line.Arguments()) {
        // Rows are gathered in argument order. A path that is missing, or a folder that cannot be
        // listed, stops the command before output. An unreadable file inside a folder does not
        // stop it.
        auto read = RowsOf(path, std::get<std::optional<TypeNames>>(given));
        std::vector<RecordFileRow>* found = ValueOrReport(read);
        if (!found) return Refused;
        std::move(found->begin(), found->end(), std::back_inserter(rows));
    }
    std::vector<const RecordFileRow*> shown;
    bool unread = false;
    // Every row is kept in the table. Each unreadable one is also named on standard error and sets
    // exit code 1 once the table is printed.
    for (const RecordFileRow& row : rows) {
        shown.push_back(&row);
        if (!row.bytes) {
            PrintError(QStringLiteral("Could not read %1: %2")
                           .arg(QString::fromStdString(row.file), QString::fromStdString(row.problem)));
            unread = true;
        }
    }
    if (!PrintOut(target_model::RecordTableCsv(target_model::AsRead(shown)))) return Refused;
    return unread ? Refused : Success;
}

int Apply(const QStringList& arguments) {
    CommandLine line(QStringLiteral("apply"),
                     QStringLiteral("Applies a record CSV to the TModXYZ.dat files its File column names, as grelmont's "
                                    "record table imports it and saves the changed files, all or none: every cell of every "
                                    "row is checked, every file opened and read, and only then is each changed file's "
                                    "header and record (bytes 0 to 73) patched in place. A row's Base (what its file "
                                    "held when it was exported) tells what the CSV changed: only those values are "
                                    "written, onto what the file holds now, and a value changed in both to different "
                                    "values stops it. A CSV without a Base column is taken as given. If a write fails, "
                                    "the files written before are put back."));
    line.AddArgument(QStringLiteral("CSV"), QStringLiteral("The CSV file, as \"records\" or the record table writes it."));
    line.AddOption(
        {QStringLiteral("folder"), QStringLiteral("The folder of the files; by default the CSV file's."), QStringLiteral("DIR")});
    line.AddOption(TypesOption());
    line.AddOption({QStringLiteral("dry-run"),
                    QStringLiteral("Prints each change (File, Field, Old, New; the header as hexadecimal bytes) and writes "
                                   "nothing.")});
    // Exactly one argument, the CSV path.
    if (const std::optional<int> done = line.Parse(arguments, 1, 1)) return *done;
    const QString csvPath = line.Arguments().at(0);
    const QString folder = line.Parser().isSet(QStringLiteral("folder")) ? line.Parser().value(QStringLiteral("folder"))
                                                                         : file_access::FolderOf(csvPath);

    auto given = GivenTypeNames(line);
    if (!ValueOrReport(given)) return Refused;
    // The type names are resolved for the files' folder, which is not necessarily the CSV file's
    // folder.
    const TypeNames names = target_model::TypeNamesFor(folder, std::get<std::optional<TypeNames>>(given));
    // The folder's current contents are read first. ReadRecordsCsv parses the CSV against that
    // table, which is what Base differences are merged onto. The last argument is a hint added to
    // its messages, pointing to --folder.
    auto read = target_model::ReadRecordFolder(folder, names.names);
    const std::vector<RecordFileRow>* table = ValueOrReport(read);
    if (!table) return Refused;
    auto parsed = target_model::ReadRecordsCsv(
        csvPath, *table, folder, QStringLiteral(" (the CSV file's folder, unless --folder names the folder of the files)"));
    const target_model::RecordsCsv* csv = ValueOrReport(parsed);
    if (!csv) return Refused;
    const QString csvName = file_access::ShownName(file_access::NameOf(csvPath));
    // The Windows-1252 fallback is only a note on standard error. The command goes on.
    if (csv->readAsWindows1252) {
        PrintError(QStringLiteral("%1 is not UTF-8: read as Windows-1252, as a spreadsheet on Windows saves plain CSV.")
                       .arg(file_access::ShownName(csvPath)));
    }
    // An empty note means there is nothing to say about the Base column.
    if (const QString note = target_model::BaseNote(*csv, csvName); !note.isEmpty()) PrintError(note);
    const bool dryRun = line.Parser().isSet(QStringLiteral("dry-run"));
    // With nothing to change, a real run writes no file and reports success. A dry run still goes
    // on and prints ChangesCsv.
    if (csv->changes.empty() && !dryRun) return PrintOut(QStringLiteral("No file has changed.\n")) ? Success : Refused;

    const std::vector<target_model::RecordSave> saves = target_model::SavesOfCsv(*csv, *table, folder, csvName);
    // Dry run and all-or-nothing go through the same PatchRecordFiles call, so a dry run reports
    // the same patches and failures without writing.
    const target_model::PatchReport report =
        target_model::PatchRecordFiles(saves, dryRun ? target_model::PatchMode::DryRun : target_model::PatchMode::AllOrNothing);
    // Every failure is printed before refusing, and neither the change list nor the patched file
    // list is printed.
    for (const QString& failure : report.failures) PrintError(failure);
    if (!report.failures.isEmpty()) return Refused;
    if (dryRun) return PrintOut(ChangesCsv(report.patched)) ? Success : Refused;
    // Only names are shown, not paths. PatchedFilesReport words the list, and the newline ends
    // that output.
    QStringList patched;
    for (const target_model::RecordPatch& patch : report.patched)
        patched << file_access::ShownName(file_access::NameOf(patch.path));
    return PrintOut(target_model::PatchedFilesReport(patched) + QLatin1Char('\n')) ? Success : Refused;
}

}  // namespace batch
