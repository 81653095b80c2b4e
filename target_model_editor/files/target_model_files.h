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

// Record bytes 0 to 69 from offsets 4 to 73; a file shorter than 74 bytes is refused.
[[nodiscard]] file_access::FileResult<RecordBytes> ReadRecordBytes(const QString& path);
// The same as the record row.
[[nodiscard]] file_access::FileResult<RecordRow> ReadRecordFile(const QString& path);

// The type names, one a line.
[[nodiscard]] file_access::FileResult<std::vector<std::string>> ReadTypeListFile(const QString& path);

// Writes the header and the record bytes over offsets 0 to 73 in one write and
// flushes them to the disk; every later byte, the length, permissions and hard
// links stay, and a missing file is created with 74 bytes. A write or flush that
// fails puts back what it changed (or removes a file it created), and the error
// says whether that worked.
[[nodiscard]] std::optional<file_access::FileError> PatchRecordFile(const QString& path, const FileHead& head);

// One file as a table row, named by its name alone: a file that cannot be read
// keeps its row with the reason.
[[nodiscard]] RecordFileRow ReadRecordFileRow(const QString& path, const std::vector<std::string>& typeNames);

// The folder's files named TMod???.dat in any letter case, by name, each read
// as a table row.
// Error: "Could not list the folder PATH: reason".
[[nodiscard]] file_access::FileResult<std::vector<RecordFileRow>> ReadRecordFolder(const QString& folder,
                                                                                   const std::vector<std::string>& typeNames);

// Patches the row's file in the folder with the row's bytes as PatchRecordFile
// does, but never creates it: "Could not save PATH: it is no longer in the folder."
[[nodiscard]] std::optional<file_access::FileError> PatchRecordFileRow(const QString& folder, const RecordFileRow& row);

// "Saved 2 files (74 bytes each): TMod001.dat, TMod002.dat."
[[nodiscard]] QString SavedRecordFilesReport(const QStringList& names);

// What a CSV file changes in the table, every cell checked (see ParseRecordsCsv).
// Errors: "Could not open PATH: reason", and for a refused cell "Not imported
// from PATH: row R of the file (line L), column "C": what is wrong."
[[nodiscard]] file_access::FileResult<std::vector<RecordChange>> ReadRecordsCsv(const QString& path,
                                                                                const std::vector<RecordFileRow>& table);

// The folder's file named Tartypes.txt in any letter case, or none.
[[nodiscard]] std::optional<QString> FindTypeList(const QString& folder);

}  // namespace target_model
