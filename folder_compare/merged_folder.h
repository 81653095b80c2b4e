#pragma once
// The folder a merge of mods writes: new, whole or not at all, and never one
// of the folders it was made from.

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace folder_compare {

// Why OUT cannot take the merged files, or nothing: it must not exist or be an
// empty folder, and must not be, or lie inside, one of the input folders
// (compared by device and inode, so a link or another spelling of one is one).
[[nodiscard]] std::optional<QString> RefuseOut(const QString& out, const std::vector<QString>& inputs);

struct MergedFile {
    QString path;  // below OUT
    std::string bytes;
};

// Writes the files into a new folder beside OUT, each flushed to the disk, and
// then puts that folder in OUT's place. A failure removes everything written
// and says why, naming the file.
[[nodiscard]] std::optional<QString> WriteMergedFolder(const QString& out, const std::vector<MergedFile>& files);

}  // namespace folder_compare
