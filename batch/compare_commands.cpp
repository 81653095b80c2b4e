// wartime-files compare and merge: an original game folder and mods of it,
// compared value by value as CSV, and merged into a new folder by the rule and
// the choices of a choices file.

#include "choices.h"
#include "code_page.h"
#include "command_line.h"
#include "commands.h"
#include "file_names.h"
#include "folder_comparison.h"
#include "merged_folder.h"
#include "whole_files.h"

#include <limits>
#include <set>

namespace batch {
namespace {

using folder_compare::FileComparison;
using folder_compare::FileDecision;

// The exit code for open conflicts, one past the shared codes 0 to 2, so a script can tell a merge
// that needs choices from a refused input or a wrong command line.
enum { Conflicts = 3 };

QCommandLineOption CodePageOption() {
    return {QStringLiteral("code-page"),
            QStringLiteral("The code page of bytes 128 to 255 in strings and type names: 1252 (Western, the default), 1250 "
                           "(Central European) or 1251 (Cyrillic)."),
            QStringLiteral("NUMBER"), QStringLiteral("1252")};
}

void AddFolderArguments(CommandLine& line) {
    line.AddArgument(QStringLiteral("ORIGINAL"), QStringLiteral("The game's folder as it came; never written."));
    // The MOD syntax shows the argument as repeatable; the count itself is checked by Parse, which
    // the commands call with at least two positionals.
    line.AddArgument(QStringLiteral("MOD"), QStringLiteral("A mod's folder, in load order; never written."),
                     QStringLiteral("MOD..."));
    line.AddOption(CodePageOption());
}

// The folders of the command line, each checked to be one; or the exit code.
std::variant<std::vector<QString>, int> Folders(const CommandLine& line) {
    // ORIGINAL is checked along with the mods, and the first path that is no folder ends the
    // command with exit 1, telling a missing path from one that exists.
    std::vector<QString> folders;
    for (const QString& path : line.Arguments()) {
        if (!file_access::IsFolder(path)) {
            PrintError(file_access::Exists(path) ? QStringLiteral("%1 is no folder.").arg(file_access::ShownName(path))
                                                 : NoSuchPath(path).message);
            return Refused;
        }
        // Order is kept: index 0 is the original and the rest are the mods as given, which
        // CompareAll relies on when it takes the headings from index 1 on.
        folders.push_back(path);
    }
    return folders;
}

// The folders compared, what the game would not read as the files say named
// on standard error, and how many files are damaged.
struct Compared {
    folder_compare::FolderComparison folders;
    std::vector<QString> headings;
    // Counts files with at least one damage, not the damages themselves.
    std::size_t damaged = 0;
};

std::optional<Compared> CompareAll(const std::vector<QString>& folders) {
    auto compared = folder_compare::CompareFolders(folders);
    // A comparison that fails as a whole is printed here, and the caller turns the empty result
    // into exit 1.
    auto* comparison = ValueOrReport(compared);
    if (!comparison) return std::nullopt;
    // The headings are built from the mods alone, skipping the original at index 0.
    Compared all{std::move(*comparison), folder_compare::ModHeadings({folders.begin() + 1, folders.end()}), 0};
    for (const FileComparison& file : all.folders.files) {
        // Notes and damage go to standard error so standard output holds only CSV; an unread
        // file's reason is printed as it is, and any other damage gets the "Damaged:" prefix.
        for (const QString& note : file.notes) PrintError(note);
        for (const folder_compare::Damage& damage : file.damage)
            PrintError(damage.unread ? damage.reason : QStringLiteral("Damaged: %1").arg(damage.reason));
        // Example: one file with three damages and one with none give damaged 1.
        all.damaged += file.damage.empty() ? 0 : 1;
    }
    return all;
}

std::optional<common::CodePage> PageOf(const CommandLine& line) {
    return common::CodePageNumbered(line.Parser().value(QStringLiteral("code-page")).toInt());
}

// The choices file of --decisions, read against the folders; none when there is
// none, or the exit code.
std::variant<folder_compare::DecisionsFile, int> Decisions(const QString& path, const Compared& compared, common::CodePage page) {
    // Without --decisions the value is empty, and an empty choices file leaves every place to the
    // rule.
    if (path.isEmpty()) return folder_compare::DecisionsFile{};
    auto read = file_access::ReadBytes(path);
    if (const auto* error = std::get_if<file_access::FileError>(&read)) {
        // A file that cannot be read is a refusal with exit 1, not a usage fault, and nothing was
        // written since the merge has not begun.
        PrintError(QStringLiteral("Not merged: %1. No file was written.").arg(error->message));
        return Refused;
    }
    const QByteArray* bytes = &std::get<QByteArray>(read);
    std::variant<folder_compare::DecisionsFile, QString> decisions =
        folder_compare::ReadDecisions(file_access::View(*bytes), compared.folders.folders, compared.headings, page);
    if (const auto* refusal = std::get_if<QString>(&decisions)) {
        PrintError(QStringLiteral("Not merged: %1, %2. No file was written.").arg(file_access::ShownName(path), *refusal));
        return Refused;
    }
    // A file read through the code page instead of UTF-8 is still used; the message only warns.
    if (std::get<folder_compare::DecisionsFile>(decisions).readAsCodePage) {
        PrintError(QStringLiteral("%1 is not UTF-8; it was read as %2.")
                       .arg(file_access::ShownName(path), QString::fromStdString(common::CodePageName(page))));
    }
    return std::move(std::get<folder_compare::DecisionsFile>(decisions));
}

// Every file decided by the choices that hold and the rule, the stale choices
// named on standard error.
std::vector<FileDecision> DecideAll(const Compared& compared, const folder_compare::DecisionsFile& decisions, bool preferLater,
                                    common::CodePage page) {
    // The keys of every choice the lambda found, so the last loop can name the choices that
    // matched no difference at all.
    std::set<folder_compare::PlaceKey> used;
    // Called by DecideFile for each difference; it gives a pointer into decisions.choices, which
    // the caller holds for the whole merge, or null when no choice names that place.
    const folder_compare::ChoiceAt choiceAt = [&](const FileComparison& file, const common::Difference& difference) {
        const folder_compare::PlaceKey key = folder_compare::KeyOf(file, difference);
        const auto found = decisions.choices.find(key);
        // The cast gives both returns the same pointer type, so the lambda's return type is
        // deduced as a const Choice pointer.
        if (found == decisions.choices.end()) return static_cast<const folder_compare::Choice*>(nullptr);
        used.insert(key);
        return &found->second.choice;
    };
    std::vector<FileDecision> decided;
    for (const FileComparison& file : compared.folders.files) {
        decided.push_back(
            folder_compare::DecideFile(compared.folders.folders, compared.headings, file, choiceAt, preferLater, page));
        for (std::size_t i = 0; i < file.differences.size(); ++i) {
            // stale is indexed like file.differences; a value there is a choice that matched this
            // place, but whose values changed since, and it is reported as not applied.
            if (const auto& stale = decided.back().stale[i]) {
                const std::string where = folder_compare::WhereText(file.file.kind, file.differences[i].place);
                PrintError(QStringLiteral("Stale choice, not applied: %1.")
                               .arg(folder_compare::StaleText(file.file.shown, where, *stale)));
            }
        }
    }
    // A choice never looked up names a place that is no longer among the differences, so it is
    // reported as gone, with the file and the where text it was recorded with.
    for (const auto& [key, line] : decisions.choices) {
        if (used.contains(key)) continue;
        const folder_compare::Staleness gone{folder_compare::Staleness::Why::PlaceGone, {}, {}, {}};
        PrintError(QStringLiteral("Stale choice, not applied: %1.").arg(folder_compare::StaleText(line.file, line.where, gone)));
    }
    return decided;
}

struct Merged {
    std::vector<folder_compare::MergedFile> files;
    std::size_t open = 0;  // places no choice or rule decides
    // Messages from files that MergeFile could not build; any one of them stops the whole merge.
    QStringList refusals;
};

Merged MergeAll(const Compared& compared, const std::vector<FileDecision>& decided) {
    Merged merged;
    for (std::size_t f = 0; f < compared.folders.files.size(); ++f) {
        const FileComparison& file = compared.folders.files[f];
        // decided holds one FileDecision per file, pushed by DecideAll in the same order as
        // compared.folders.files, so the index f matches.
        for (std::size_t i = 0; i < file.differences.size(); ++i)
            merged.open += folder_compare::IsOpenConflict(file, decided[f], i) ? 1 : 0;
        // MergeFile gives a refusal message, an empty optional that adds no file, or the file to
        // write.
        std::variant<std::optional<folder_compare::MergedFile>, QString> made = folder_compare::MergeFile(file, decided[f]);
        if (const auto* refusal = std::get_if<QString>(&made)) {
            merged.refusals << *refusal;
        } else if (const auto& each = std::get<std::optional<folder_compare::MergedFile>>(made)) {
            merged.files.push_back(*each);
        }
    }
    return merged;
}

// The CSV of the differences, with what the merge takes where it was decided; with `onlyOpen`, of the open conflicts alone.
std::string DifferencesCsv(const Compared& compared, common::CodePage page, const std::vector<FileDecision>* decided,
                           bool onlyOpen = false) {
    // The header is asked for the merge's columns exactly when decisions are passed, as CsvLine is
    // then given the decision.
    std::string csv = folder_compare::CsvHeader(compared.headings, decided != nullptr);
    for (std::size_t f = 0; f < compared.folders.files.size(); ++f) {
        const FileComparison& file = compared.folders.files[f];
        const FileDecision* decision = decided ? &(*decided)[f] : nullptr;
        for (std::size_t i = 0; i < file.differences.size(); ++i) {
            // With onlyOpen the decision is dereferenced, so a caller that passes onlyOpen also
            // passes decided.
            if (!onlyOpen || folder_compare::IsOpenConflict(file, *decision, i))
                csv += folder_compare::CsvLine(file, i, page, decision, compared.folders.folders, compared.headings);
        }
    }
    return csv;
}

}  // namespace

int Compare(const QStringList& arguments) {
    CommandLine line(QStringLiteral("compare"),
                     QStringLiteral("Compares an original game folder with one or more mods, each a folder of the files it "
                                    "changes, paired by their paths in any letter case, and prints CSV: a line per value "
                                    "that some mod changes (File, Kind, Where, Original, a column per mod, Status). A "
                                    "record is compared field by field, a string table row by row, Tartypes.txt line by "
                                    "line, any other file whole, by its size and SHA-256. Status: changed, same change, "
                                    "conflict (two mods differ from the original and from each other), added, shorter (a "
                                    "mod's table ends before the original's; it leaves those rows alone), damaged. Exit "
                                    "code 0 once compared; 1 when a file cannot be read as its kind."));
    AddFolderArguments(line);
    // At least ORIGINAL and one MOD, with no upper bound.
    if (const std::optional<int> done = line.Parse(arguments, 2, std::numeric_limits<qsizetype>::max())) return *done;
    const std::optional<common::CodePage> page = PageOf(line);
    // Checked after Parse, so help and argument count come first; a page it does not know is a
    // usage fault with exit 2.
    if (!page) return line.Fault(QStringLiteral("--code-page takes 1252, 1250 or 1251."));
    auto folders = Folders(line);
    if (const int* exit = std::get_if<int>(&folders)) return *exit;
    const std::optional<Compared> compared = CompareAll(std::get<std::vector<QString>>(folders));
    if (!compared) return Refused;
    // The CSV is printed even when files are damaged; the damage then turns the exit code into 1.
    if (!PrintOut(DifferencesCsv(*compared, *page, nullptr))) return Refused;
    return compared->damaged > 0 ? Refused : Success;
}

int Merge(const QStringList& arguments) {
    CommandLine line(QStringLiteral("merge"),
                     QStringLiteral("Merges mods of an original game folder into a new folder: every file that some mod "
                                    "changes or adds, and no other, each value taken from the mod that changed it (a "
                                    "record field by field, a string table row by row, Tartypes.txt line by line, any other "
                                    "file whole), or as a choices file (--decisions) says. Prints compare's CSV with the "
                                    "value written (Result) and the choice applied (Take). A value two mods changed "
                                    "differently is a conflict: nothing is written and the exit code is 3, unless a choice "
                                    "or --prefer-later decides it. The folder is built beside OUT and put in its place whole."));
    AddFolderArguments(line);
    const QCommandLineOption into(QStringLiteral("into"),
                                  QStringLiteral("The merged folder: one that does not exist, or an empty one, outside the "
                                                 "original and the mods."),
                                  QStringLiteral("OUT"));
    const QCommandLineOption decisionsFile(
        QStringLiteral("decisions"),
        QStringLiteral("A choices file: compare's (or merge's) CSV with a Take column. On each line whose Take is not empty, "
                       "a mod's column name takes that mod's value there, Original the original's, Result the line's "
                       "Result column, and \"leave out\" writes no such file. A choice whose values changed since is "
                       "stale: it is named on standard error and not applied."),
        QStringLiteral("FILE"));
    const QCommandLineOption preferLater(QStringLiteral("prefer-later"),
                                         QStringLiteral("Resolves each conflict no choice decides with the value of the last "
                                                        "mod on the command line that changed it, as a mod manager's load "
                                                        "order does."));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"),
                                    QStringLiteral("Prints what would be written, and writes nothing."));
    // Added through AddOption, so RepeatedOption can fold their short and long names.
    for (const QCommandLineOption& option : {into, decisionsFile, preferLater, dryRun}) line.AddOption(option);
    if (const std::optional<int> done = line.Parse(arguments, 2, std::numeric_limits<qsizetype>::max())) return *done;
    // --into has no default, so leaving it out is a usage fault rather than a refusal.
    if (!line.Parser().isSet(into)) return line.Fault(QStringLiteral("Give the merged folder with --into OUT."));
    const std::optional<common::CodePage> page = PageOf(line);
    if (!page) return line.Fault(QStringLiteral("--code-page takes 1252, 1250 or 1251."));
    auto folders = Folders(line);
    if (const int* exit = std::get_if<int>(&folders)) return *exit;
    const std::vector<QString>& all = std::get<std::vector<QString>>(folders);
    const QString out = line.Parser().value(into);
    // OUT is checked against all the folders before any of them is compared, so an unusable OUT
    // costs no comparison.
    if (const std::optional<QString> refusal = folder_compare::RefuseOut(out, all)) {
        PrintError(QStringLiteral("Not merged: %1").arg(*refusal));
        return Refused;
    }

    const std::optional<Compared> compared = CompareAll(all);
    if (!compared) return Refused;
    // An unset --decisions gives an empty path, which Decisions turns into no choices.
    auto decisions = Decisions(line.Parser().value(decisionsFile), *compared, *page);
    if (const int* exit = std::get_if<int>(&decisions)) return *exit;
    const std::vector<FileDecision> decided =
        DecideAll(*compared, std::get<folder_compare::DecisionsFile>(decisions), line.Parser().isSet(preferLater), *page);
    const Merged merged = MergeAll(*compared, decided);
    // Open conflicts come before refusals: only the open places are printed as CSV and the exit
    // code is 3. Example: two open places give "Not merged: 2 values are changed differently...".
    if (merged.open > 0) {
        (void)PrintOut(DifferencesCsv(*compared, *page, &decided, true));
        PrintError(QStringLiteral("Not merged: %1 %2 changed differently by two mods, so nothing was written. A choices "
                                  "file (--decisions) decides each, or --prefer-later takes, for each, the value of the "
                                  "last mod on the command line that changed it.")
                       .arg(merged.open)
                       .arg(merged.open == 1 ? QStringLiteral("value is") : QStringLiteral("values are")));
        return Conflicts;
    }
    if (!merged.refusals.isEmpty()) {
        (void)PrintOut(DifferencesCsv(*compared, *page, &decided));
        for (const QString& refusal : merged.refusals) PrintError(refusal);
        PrintError(QStringLiteral("Not merged: nothing was written."));
        return Refused;
    }
    // Here a failed CSV write stops the merge before any file is written, unlike the refusal paths
    // above.
    if (!PrintOut(DifferencesCsv(*compared, *page, &decided))) return Refused;
    // A dry run ends after the same CSV a real merge prints, with nothing written.
    if (line.Parser().isSet(dryRun)) return Success;
    const std::vector<folder_compare::MergeInput> inputs = folder_compare::InputsOf(compared->folders.files);
    // WriteMergedFolder gives a message on failure and nothing on success.
    if (const std::optional<QString> failure = folder_compare::WriteMergedFolder(out, merged.files, inputs)) {
        PrintError(*failure);
        return Refused;
    }
    // The closing note goes to standard error, so standard output stays pure CSV. Example: three
    // files give "Merged 3 files into OUT.".
    PrintError(QStringLiteral("Merged %1 into %2.")
                   .arg(merged.files.size() == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(merged.files.size()),
                        file_access::ShownName(out)));
    return Success;
}

}  // namespace batch
