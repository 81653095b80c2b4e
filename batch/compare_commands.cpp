// wartime-files compare and merge: an original game folder and mods of it,
// compared value by value as CSV, and merged into a new folder.

#include "code_page.h"
#include "command_line.h"
#include "commands.h"
#include "file_names.h"
#include "folder_comparison.h"
#include "merged_folder.h"

#include <limits>

namespace batch {
namespace {

using folder_compare::FileComparison;
using folder_compare::PairedFile;
using folder_compare::Status;

enum { Conflicts = 3 };

QCommandLineOption CodePageOption() {
    return {QStringLiteral("code-page"),
            QStringLiteral("The code page of bytes 128 to 255 in strings and type names: 1252 (Western, the default), 1250 "
                           "(Central European) or 1251 (Cyrillic)."),
            QStringLiteral("NUMBER"), QStringLiteral("1252")};
}

// The folders of the command line, each checked to be one; or the exit code.
std::variant<std::vector<QString>, int> Folders(const CommandLine& line) {
    std::vector<QString> folders;
    for (const QString& path : line.Arguments()) {
        if (!file_access::IsFolder(path)) {
            PrintError(file_access::Exists(path) ? QStringLiteral("%1 is no folder.").arg(file_access::ShownName(path))
                                                 : NoSuchPath(path).message);
            return Refused;
        }
        folders.push_back(path);
    }
    return folders;
}

struct Compared {
    std::vector<PairedFile> files;
    std::vector<FileComparison> comparisons;
    int damaged = 0;
    int conflicts = 0;
};

// Every file of the folders compared, the damaged ones named on standard error.
std::optional<Compared> CompareAll(const std::vector<QString>& folders, common::CodePage page, bool merge) {
    auto paired = folder_compare::PairFiles(folders);
    std::vector<PairedFile>* files = ValueOrReport(paired);
    if (!files) return std::nullopt;
    Compared compared{std::move(*files), {}, 0, 0};
    for (const PairedFile& file : compared.files) {
        compared.comparisons.push_back(folder_compare::CompareFile(file, page, merge));
        const FileComparison& comparison = compared.comparisons.back();
        if (!comparison.damage.isEmpty()) {
            PrintError(QStringLiteral("Damaged: %1").arg(comparison.damage));
            ++compared.damaged;
        }
        for (const folder_compare::Difference& difference : comparison.differences)
            compared.conflicts += difference.status == Status::Conflict ? 1 : 0;
    }
    return compared;
}

// The CSV of the differences; with `onlyConflicts`, of those alone.
std::string DifferencesCsv(const Compared& compared, const std::vector<QString>& mods, bool withResult, bool onlyConflicts) {
    std::string csv = folder_compare::ComparisonHeader(folder_compare::ModHeadings(mods), withResult);
    for (std::size_t i = 0; i < compared.files.size(); ++i) {
        for (const folder_compare::Difference& difference : compared.comparisons[i].differences) {
            if (!onlyConflicts || difference.status == Status::Conflict)
                csv += folder_compare::DifferenceLine(compared.files[i], difference, withResult);
        }
    }
    return csv;
}

std::optional<common::CodePage> PageOf(const CommandLine& line) {
    return common::CodePageNumbered(line.Parser().value(QStringLiteral("code-page")).toInt());
}

}  // namespace

int Compare(const QStringList& arguments) {
    CommandLine line(QStringLiteral("compare"),
                     QStringLiteral("Compares an original game folder with one or more mods, each a folder of the files it "
                                    "changes, paired by their paths in any letter case, and prints CSV: a line per value "
                                    "that some mod changes (File, Kind, Where, Original, a column per mod, Status). A "
                                    "record is compared field by field, a string table row by row, Tartypes.txt line by "
                                    "line, any other file whole. Status: changed, same change, conflict (two mods differ "
                                    "from the original and from each other), added, removed, damaged. Exit code 0 once "
                                    "compared; 1 when a file cannot be read as its kind."));
    line.AddArgument(QStringLiteral("ORIGINAL"), QStringLiteral("The game's folder as it came."));
    line.AddArgument(QStringLiteral("MOD"), QStringLiteral("A mod's folder, in load order."), QStringLiteral("MOD..."));
    line.AddOption(CodePageOption());
    if (const std::optional<int> done = line.Parse(arguments, 2, std::numeric_limits<qsizetype>::max())) return *done;
    const std::optional<common::CodePage> page = PageOf(line);
    if (!page) return line.Fault(QStringLiteral("--code-page takes 1252, 1250 or 1251."));
    auto folders = Folders(line);
    if (const int* exit = std::get_if<int>(&folders)) return *exit;
    const std::vector<QString>& all = std::get<std::vector<QString>>(folders);
    const std::optional<Compared> compared = CompareAll(all, *page, false);
    if (!compared) return Refused;
    if (!PrintOut(DifferencesCsv(*compared, {all.begin() + 1, all.end()}, false, false))) return Refused;
    return compared->damaged > 0 ? Refused : Success;
}

int Merge(const QStringList& arguments) {
    CommandLine line(QStringLiteral("merge"),
                     QStringLiteral("Merges mods of an original game folder into a new folder: every file that some mod "
                                    "changes or adds, and no other, each value taken from the mod that changed it (a "
                                    "record field by field, a string table row by row, Tartypes.txt line by line, any other "
                                    "file whole). Prints compare's CSV with the value written (Result). A value two mods "
                                    "changed differently is a conflict: nothing is written and the exit code is 3, unless "
                                    "--prefer-later. The folder is built beside OUT and put in its place whole."));
    line.AddArgument(QStringLiteral("ORIGINAL"), QStringLiteral("The game's folder as it came; never written."));
    line.AddArgument(QStringLiteral("MOD"), QStringLiteral("A mod's folder, in load order; never written."),
                     QStringLiteral("MOD..."));
    const QCommandLineOption into(QStringLiteral("into"),
                                  QStringLiteral("The merged folder: one that does not exist, or an empty one, outside the "
                                                 "original and the mods."),
                                  QStringLiteral("OUT"));
    const QCommandLineOption preferLater(QStringLiteral("prefer-later"),
                                         QStringLiteral("Resolves each conflict with the value of the last mod on the command "
                                                        "line that changed it, as a mod manager's load order does."));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"),
                                    QStringLiteral("Prints what would be written, and writes nothing."));
    line.AddOption(into);
    line.AddOption(preferLater);
    line.AddOption(dryRun);
    line.AddOption(CodePageOption());
    if (const std::optional<int> done = line.Parse(arguments, 2, std::numeric_limits<qsizetype>::max())) return *done;
    if (!line.Parser().isSet(into)) return line.Fault(QStringLiteral("Give the merged folder with --into OUT."));
    const std::optional<common::CodePage> page = PageOf(line);
    if (!page) return line.Fault(QStringLiteral("--code-page takes 1252, 1250 or 1251."));
    auto folders = Folders(line);
    if (const int* exit = std::get_if<int>(&folders)) return *exit;
    const std::vector<QString>& all = std::get<std::vector<QString>>(folders);
    const std::vector<QString> mods(all.begin() + 1, all.end());
    const QString out = line.Parser().value(into);
    if (const std::optional<QString> refusal = folder_compare::RefuseOut(out, all)) {
        PrintError(QStringLiteral("Not merged: %1").arg(*refusal));
        return Refused;
    }

    const std::optional<Compared> compared = CompareAll(all, *page, true);
    if (!compared) return Refused;
    if (compared->damaged > 0) {
        (void)PrintOut(DifferencesCsv(*compared, mods, false, false));
        PrintError(QStringLiteral("Not merged: a damaged file cannot be merged. Nothing was written."));
        return Refused;
    }
    if (compared->conflicts > 0 && !line.Parser().isSet(preferLater)) {
        (void)PrintOut(DifferencesCsv(*compared, mods, false, true));
        PrintError(QStringLiteral("Not merged: %1 %2 changed differently by two mods, so nothing was written. --prefer-later "
                                  "takes, for each, the value of the last mod on the command line that changed it.")
                       .arg(compared->conflicts)
                       .arg(compared->conflicts == 1 ? QStringLiteral("value is") : QStringLiteral("values are")));
        return Conflicts;
    }
    std::vector<folder_compare::MergedFile> merged;
    QStringList refusals;
    for (std::size_t i = 0; i < compared->files.size(); ++i) {
        const FileComparison& comparison = compared->comparisons[i];
        if (!comparison.mergeRefusal.isEmpty()) refusals << comparison.mergeRefusal;
        if (comparison.merged) merged.push_back({compared->files[i].shown, *comparison.merged});
    }
    if (!refusals.isEmpty()) {
        for (const QString& refusal : refusals) PrintError(refusal);
        PrintError(QStringLiteral("Not merged: nothing was written."));
        return Refused;
    }
    if (!PrintOut(DifferencesCsv(*compared, mods, true, false))) return Refused;
    if (line.Parser().isSet(dryRun)) return Success;
    if (const std::optional<QString> failure = folder_compare::WriteMergedFolder(out, merged)) {
        PrintError(*failure);
        return Refused;
    }
    PrintError(QStringLiteral("Merged %1 into %2.")
                   .arg(merged.size() == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(merged.size()),
                        file_access::ShownName(out)));
    return Success;
}

}  // namespace batch
