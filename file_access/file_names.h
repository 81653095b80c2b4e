#pragma once
// File names as the file system holds them: bytes. Qt reads a name as UTF-8 and
// leaves a name that is not out of a folder's listing; these keep every name. A
// byte that is not part of UTF-8 text stands in the name as the lone surrogate
// U+DC80 + (byte - 0x80), so that it goes back to the same byte.

#include "file_error.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>

namespace file_access {

[[nodiscard]] QString NameOfBytes(std::string_view bytes);
[[nodiscard]] QByteArray BytesOfName(const QString& name);

// The name holds text only: no byte stands for itself.
[[nodiscard]] bool NameIsText(const QString& name);

// The name for messages: a byte that is not text as \xHH.
[[nodiscard]] QString ShownName(const QString& name);

// The system's words for the last failure (errno).
[[nodiscard]] QString SystemErrorText();

// The path with every link, "." and ".." resolved; empty where it leads nowhere.
[[nodiscard]] QString RealPath(const QString& path);

// The permissions a new file or folder gets from `requested` (0666, 0777) under the user's mask.
[[nodiscard]] unsigned NewPermissions(unsigned requested);

// Which file a name leads to on its device: two names of one file (a link, a
// hard link, two spellings) have the same.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct OpenedFile {
    FileIdentity identity;
    bool created = false;  // the open made the file
};

// Opens a regular file (never a folder, a device or a pipe) whatever bytes its
// name holds. With a folder given, the file opened must lie in it or below it:
// a name that is a symbolic link is followed only where what it leads to does,
// and that is checked on the file opened, so the check and the read or write are
// one step. A missing file is made only when `create` says so. Error: the reason
// alone ("No such file or directory", "it is a link to …, outside the folder …").
[[nodiscard]] std::variant<OpenedFile, QString> OpenFile(QFile& file, const QString& path, QIODevice::OpenMode mode,
                                                         const QString& folder = {}, bool create = false);

// The folder's files (links followed) whose names the test accepts, in name
// order ignoring case. Error: "Could not list the folder PATH: reason".
[[nodiscard]] FileResult<QStringList> ListFiles(const QString& folder, const std::function<bool(QStringView name)>& accepts);

// The folder's own subfolders (links to folders are not followed), by name.
// Error as ListFiles'.
[[nodiscard]] FileResult<QStringList> ListFolders(const QString& folder);

// Both at once, in the order the folder lists them, and apart the links to
// folders and the links that lead nowhere.
struct FolderEntries {
    QStringList files;
    QStringList folders;
    QStringList linkedFolders;
    QStringList brokenLinks;
};
[[nodiscard]] FileResult<FolderEntries> ListEntries(const QString& folder);

// The file the path names now, or none where it names nothing.
[[nodiscard]] std::optional<FileIdentity> IdentityOf(const QString& path);

// The two paths name the same file on the disk (a link and its target, two spellings).
[[nodiscard]] bool SameFile(const QString& first, const QString& second);

[[nodiscard]] bool Exists(const QString& path);
[[nodiscard]] bool IsFolder(const QString& path);
// The folder part of a path: "." for a bare name.
[[nodiscard]] QString FolderOf(const QString& path);
// The last part of a path.
[[nodiscard]] QString NameOf(const QString& path);

// The path of a name in a folder.
[[nodiscard]] QString PathIn(const QString& folder, const QString& name);

}  // namespace file_access
