#pragma once
// The target-model editor's files: a TModXYZ.dat record read and patched in
// place, and the type list Tartypes.txt. Errors name the path and the reason.

#include "file_error.h"
#include "record_layout.h"
#include "record_table.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace target_model {

// Bytes 0 to 73; a file shorter than 74 bytes is refused. With a folder given,
// the file must lie in it (a link out of it is refused).
[[nodiscard]] file_access::FileResult<FileHead> ReadFileHead(const QString& path, const QString& folder = {});
// Record bytes 0 to 69 from offsets 4 to 73.
[[nodiscard]] file_access::FileResult<RecordBytes> ReadRecordBytes(const QString& path, const QString& folder = {});
// The same as the record row.
[[nodiscard]] file_access::FileResult<RecordRow> ReadRecordFile(const QString& path);

// The type names, one a line.
[[nodiscard]] file_access::FileResult<std::vector<std::string>> ReadTypeListFile(const QString& path);

struct TypeNames {
    std::vector<std::string> names;
    QString source;  // "the names of PATH", or why there are none
};

// The one order in which every path finds its type names: the list given (read
// by the user, or named on the command line), else the Tartypes.txt in any
// letter case in the records' folder, else none.
[[nodiscard]] TypeNames TypeNamesFor(const QString& folder, const std::optional<TypeNames>& given);

// A TModXYZ.dat name: "TMod", three digits and ".dat", in any letter case.
[[nodiscard]] bool IsRecordFileName(QStringView name);

// One file as a table row, named by its name alone: a file that cannot be read
// (or lies outside the folder given) keeps its row with the reason.
[[nodiscard]] RecordFileRow ReadRecordFileRow(const QString& path, const std::vector<std::string>& typeNames,
                                              const QString& folder = {});

// The folder's record files, by name, each read as a table row. A link that
// leads out of the folder keeps its row with the reason, unread.
// Error: "Could not list the folder PATH: reason".
[[nodiscard]] file_access::FileResult<std::vector<RecordFileRow>> ReadRecordFolder(const QString& folder,
                                                                                   const std::vector<std::string>& typeNames);

// The path of a table row's file.
[[nodiscard]] QString RecordFilePath(const QString& folder, const RecordFileRow& row);

// A record an editor saves into a file.
struct RecordSave {
    QString path;
    // What the editor read from this file or last wrote to it. None for a file
    // of the user's choosing, which takes the whole record and is made when missing.
    std::optional<RecordBytes> base;
    RecordBytes bytes;    // the editor's record
    QString folder;       // where the file must lie: a link out of it is never written; empty for any place
    QString changesFrom;  // the exchange file the changes come from ("r.csv"); empty for an editor's
};

// A file as a save finds it and leaves it: bytes 0 to 73.
struct RecordPatch {
    QString path;
    FileHead before;  // zeros past the end of a short or new file
    FileHead after;   // the header 01 00 00 00 and the record
};

enum class PatchMode {
    EachFile,      // each file is patched or not on its own
    AllOrNothing,  // every file is opened and read first; a failed write puts the others back
    DryRun,        // every file is read and nothing is written
};

struct PatchReport {
    std::vector<RecordPatch> patched;  // the files patched (for a dry run: that would be)
    QStringList failures;              // why the others were not, one message a file (or one for them all)
};

// Patches bytes 0 to 73 of each file in one write and flushes them to the disk;
// every later byte, the length, permissions and hard links stay. Every file is
// opened once and read before any is written. A file with a base is opened as
// it is now, in the same open as the write, never made anew: the editor's
// changes since its base go onto what it holds, and a value both changed to
// different values stops that file ("Not saved: PATH changed on disk …").
// Saves into one file under two names (a link, a hard link) stop every file. A
// write that fails puts back what it changed, and the message says whether
// that worked.
[[nodiscard]] PatchReport PatchRecordFiles(const std::vector<RecordSave>& saves, PatchMode mode);

// "Patched bytes 0 to 73 of 2 files: TMod001.dat, TMod002.dat."
[[nodiscard]] QString PatchedFilesReport(const QStringList& names);

// What a CSV file changes in the table of the folder, every cell checked (see
// ParseRecordsCsv). Errors: "Could not open PATH: reason", and for a refused
// cell "Not imported from PATH: row R of the file (line L), column "C": what is
// wrong." A file the table does not hold is named with the folder searched and `hint`.
[[nodiscard]] file_access::FileResult<RecordsCsv> ReadRecordsCsv(const QString& path, const std::vector<RecordFileRow>& table,
                                                                 const QString& folder, const QString& hint = {});

// The saves a record CSV asks for: each changed row's file, with the row's Base
// where the CSV has one (its changes go onto what the file holds then), else
// with what the table read.
[[nodiscard]] std::vector<RecordSave> SavesOfCsv(const RecordsCsv& csv, const std::vector<RecordFileRow>& table,
                                                 const QString& folder, const QString& csvName);

// What a CSV without a Base, or with rows without one, means for its values:
// "r.csv has no Base column, so each value in it is taken as given …"; empty
// when every row has its Base.
[[nodiscard]] QString BaseNote(const RecordsCsv& csv, const QString& csvName);

// The folder's file named Tartypes.txt in any letter case, or none.
[[nodiscard]] std::optional<QString> FindTypeList(const QString& folder);

}  // namespace target_model
