#pragma once
// File names as the file system holds them: bytes. Qt reads a name as UTF-8 and
// leaves a name that is not out of a folder's listing; these keep every name. A
// byte that is not part of UTF-8 text stands in the name as the lone surrogate
// U+DC80 + (byte - 0x80), so that it goes back to the same byte.

#include "file_error.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <optional>
#include <string_view>

namespace file_access {

[[nodiscard]] QString NameOfBytes(std::string_view bytes);
[[nodiscard]] QByteArray BytesOfName(const QString& name);

// The name holds text only: no byte stands for itself.
[[nodiscard]] bool NameIsText(const QString& name);

// The name for messages: a byte that is not text as \xHH.
[[nodiscard]] QString ShownName(const QString& name);

// Opens a file that exists (never creates it), whatever bytes its name holds;
// the reason when it cannot.
[[nodiscard]] std::optional<QString> OpenExisting(QFile& file, const QString& path, QIODevice::OpenMode mode);

// The folder's files (links followed) whose names the test accepts, in name
// order ignoring case; those that are symbolic links also go into `links`.
// Error: "Could not list the folder PATH: reason".
[[nodiscard]] FileResult<QStringList> ListFiles(const QString& folder, const std::function<bool(QStringView name)>& accepts,
                                                QStringList* links = nullptr);

// Where a link of the folder leads, when that is outside the folder: its real
// path. None for a file that lies in the folder (or below it), links included.
[[nodiscard]] std::optional<QString> PathOutside(const QString& folder, const QString& name);

// The two paths name the same file on the disk (a link and its target, two spellings).
[[nodiscard]] bool SameFile(const QString& first, const QString& second);

[[nodiscard]] bool Exists(const QString& path);
[[nodiscard]] bool IsFolder(const QString& path);
// The folder part of a path: "." for a bare name.
[[nodiscard]] QString FolderOf(const QString& path);

// The path of a name in a folder.
[[nodiscard]] QString PathIn(const QString& folder, const QString& name);

}  // namespace file_access
