#pragma once
// The folder a merge of mods writes: new, whole or not at all, never one of
// the folders it was made from, and never from a file that changed since it
// was compared.

#include "choices.h"
#include "file_blocks.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace folder_compare {

// Why OUT cannot take the merged files, or nothing: it must not exist or be an
// empty folder, and must not be, or lie inside, one of the input folders
// (compared by device and inode, so a link or another spelling of one is one).
[[nodiscard]] std::optional<QString> RefuseOut(const QString& out, const std::vector<QString>& inputs);

// Bytes of a version's file from an offset on, copied in blocks as it was compared.
struct CopySource {
    QString path;
    std::uint64_t offset = 0;
    file_access::FileStamp stamp;
};

struct MergedFile {
    QString path;                    // below OUT
    std::string bytes;               // written first
    std::optional<CopySource> rest;  // then copied
};

// The merged file of a compared file as the decision says: the original's
// record with each place as decided and the tail of the version decided, a
// list with each row as decided (a string table in the string file form, the
// type list with CR LF), else a version's file whole. None where it is left
// out or nothing differs; or why it cannot be written (a place still open, a damaged file no
// choice takes whole, a string table too large).
[[nodiscard]] std::variant<std::optional<MergedFile>, QString> MergeFile(const FileComparison& file,
                                                                         const FileDecision& decision);

// A file the merge was made from, as it was read.
struct MergeInput {
    QString path;
    file_access::FileStamp stamp;
};
// Every version of the files, as they were read.
[[nodiscard]] std::vector<MergeInput> InputsOf(const std::vector<FileComparison>& files);

// Writes the files into a new folder beside OUT, each flushed to the disk, and
// then, if no input changed since it was read, puts that folder in OUT's
// place. A failure removes everything written and says why, naming the file.
[[nodiscard]] std::optional<QString> WriteMergedFolder(const QString& out, const std::vector<MergedFile>& files,
                                                       const std::vector<MergeInput>& inputs);

}  // namespace folder_compare
