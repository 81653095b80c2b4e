#pragma once
// A game's folder as it came (the original) and mods of it, each a folder of
// the files it changes, paired file by file and compared by each kind's own
// comparison: a record field by field, a string table row by row, the type
// list line by line, any other file whole, told apart by its size and SHA-256.
// What each finds is plain values; the text of a value is made here once, for
// the CSV the command line prints and the windows alike.

#include "code_page.h"
#include "file_blocks.h"
#include "file_error.h"
#include "list_versions.h"
#include "version_rule.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace folder_compare {

enum class Kind { Record, Strings, Types, Model, File };
[[nodiscard]] std::string KindName(Kind kind);  // "record", "strings", "types", "model", "file"
[[nodiscard]] Kind KindOfPath(const QString& path);

// One file across the folders, paired by its path below each in any letter
// case, as the game's file system pairs names.
struct PairedFile {
    QString shown;  // the path below the folders: each folder of it spelled as the original spells it, else as
                    // the first mod that has it; the name as the original's, else the first mod's
    Kind kind;
    std::vector<QString> paths;  // the file in each folder, the original first; empty where a folder lacks it
};

// Every file of the folders (the original first), in path order; a link to a
// folder is followed, and one that leads nowhere is a file that cannot be read.
// Errors: a folder that cannot be listed, two names in one folder that differ
// in letter case only, a file of one folder in the place of a folder of
// another, and a link that leads back to a folder above it.
[[nodiscard]] file_access::FileResult<std::vector<PairedFile>> PairFiles(const std::vector<QString>& folders);

// How each mod's column is headed: its folder's name, or where that is
// another mod's (in any letter case) or a column of the comparison's own, its
// path as given, numbered where that is not enough: every heading differs.
[[nodiscard]] std::vector<QString> ModHeadings(const std::vector<QString>& mods);
// The comparison's own columns: File, Kind, Where, Original, Status, Result, Take.
[[nodiscard]] bool IsOwnColumn(const QString& heading);

struct Damage {
    std::size_t version;  // 0 the original
    QString reason;       // names the file
    bool unread = false;  // the file could not be read at all (its reason says so), not as its kind
};

// A file some mod has, compared across the folders.
struct FileComparison {
    PairedFile file;
    std::vector<common::Difference> differences;                // in place order; a damaged file's one Whole difference
    std::vector<Damage> damage;                                 // the versions that cannot be read as the kind, and why
    QStringList notes;                                          // what the game would read otherwise: a type list's LF line ends
    bool whole = false;                                         // compared whole (a model, another file, one the original lacks)
    std::vector<std::optional<file_access::FileStamp>> stamps;  // each version as it was read; none where it lacks the file
    std::string originalHead;                                   // a record's bytes 0 to 73, to merge onto
    common::Lines originalLines;                                // a list's rows, to merge onto
};

// The file compared across its versions: no differences where every version is
// byte for byte the same, whatever it holds.
[[nodiscard]] FileComparison CompareFile(const PairedFile& file);

struct FolderComparison {
    std::vector<QString> folders;       // the original, then the mods
    std::vector<FileComparison> files;  // every file that some mod changes or cannot be read, in path order
};

// Pairs the folders' files and compares each that some mod has.
[[nodiscard]] file_access::FileResult<FolderComparison> CompareFolders(const std::vector<QString>& folders);

// The text of a place ("Armor", "Header", "Tail", "byte 50", a row counted
// from 1, a type number, "rows 6 to 7", "" for the whole file) and of a
// version's value there ("7", "07000000", "17 bytes, sha256 9f86d081", a
// string as lunvarre's CSV escapes it, "ends after row 5"; "" where it lacks it).
[[nodiscard]] std::string WhereText(Kind kind, const common::Place& place);
[[nodiscard]] std::string ValueText(Kind kind, const common::Place& place, const std::optional<common::Value>& value,
                                    common::CodePage page);
// The place a Where text names in a file of the kind, if it names one.
[[nodiscard]] std::optional<common::Place> PlaceOfWhere(Kind kind, std::string_view where);

}  // namespace folder_compare
