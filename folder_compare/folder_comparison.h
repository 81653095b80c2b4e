#pragma once
// A game's folder as it came (the original) and mods of it, each a folder of
// the files it changes, compared file by file and value by value: a record
// field by field, a string table row by row, the type list line by line, any
// other file whole. Each value goes by the one rule of versions made from the
// same original: what one mod changed is taken, what several changed alike is
// taken once, what two changed differently is a conflict.

#include "code_page.h"
#include "file_error.h"
#include "str_format.h"

#include <QString>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace folder_compare {

enum class Kind { Record, Strings, Types, Model, File };
[[nodiscard]] std::string KindName(Kind kind);  // "record", "strings", "types", "model", "file"

enum class Status { Changed, SameChange, Conflict, Added, Removed, Damaged };
[[nodiscard]] std::string StatusName(Status status);  // "changed", "same change", …

// One file across the folders, paired by its path below each in any letter
// case, as the game's file system pairs names.
struct PairedFile {
    QString shown;  // the path below the folder, as the original names it (else the first mod that has it)
    Kind kind;
    std::vector<QString> paths;  // the file in each folder, the original first; empty where a folder lacks it
};

// Every file of the folders (the original first), in path order. Errors: a
// folder that cannot be listed, and two names in one folder that differ in
// letter case only.
[[nodiscard]] file_access::FileResult<std::vector<PairedFile>> PairFiles(const std::vector<QString>& folders);

// How each mod's column is headed: its folder's name, or the path as given
// where two names are the same.
[[nodiscard]] std::vector<QString> ModHeadings(const std::vector<QString>& mods);

// One value that some mod changes.
struct Difference {
    std::string where;  // "Armor", "Header", "Tail", "byte 50", a row or type number; "" for a whole file
    std::vector<std::optional<std::string>> values;  // the original's, then each mod's; none where it lacks the file, row or line
    Status status;
    int winner;  // whose value a merge takes: -1 the original, else the mod (in a conflict, the last that changed it)
    [[nodiscard]] const std::optional<std::string>& Result() const { return values[static_cast<std::size_t>(winner + 1)]; }
};

struct FileComparison {
    std::vector<Difference> differences;
    QString damage;                     // why a version cannot be read as its kind, naming it; empty when all can
    std::optional<std::string> merged;  // the merged file's bytes, when asked for and some mod changes the file
    QString mergeRefusal;               // why the merged file cannot be written (a string table too large)
};

// A version of a file as its kind reads it.
struct Version {
    std::string bytes;
    string_editor::StringList lines;  // a string table's rows, the type list's lines
};

struct FileVersions {
    std::vector<std::optional<Version>> versions;  // the original first; none where a folder lacks the file
    QString damage;                                // the first version that cannot be read as its kind, and why
};

// Every version of the file, read as its kind.
[[nodiscard]] FileVersions ReadVersions(const PairedFile& file);

// The file's differences; with `merge`, also the merged file: the original's
// with every change taken from its winner (a string table saved in the string
// file form, the type list with CR LF line ends, any other file the winner's).
[[nodiscard]] FileComparison CompareVersions(const PairedFile& file, const FileVersions& read, common::CodePage page, bool merge);
// The same, reading the versions first; a file no mod has is not read.
[[nodiscard]] FileComparison CompareFile(const PairedFile& file, common::CodePage page, bool merge);

// The CSV lines: the header File, Kind, Where, Original, one column per mod,
// Status (and Result); a line per difference, LF-ended, names as their bytes.
[[nodiscard]] std::string ComparisonHeader(const std::vector<QString>& modHeadings, bool withResult);
[[nodiscard]] std::string DifferenceLine(const PairedFile& file, const Difference& difference, bool withResult);

}  // namespace folder_compare
