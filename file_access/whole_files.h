#pragma once
// Reading files, replacing them whole, and listing folders, with errors that
// name the file (as `shownAs`, its path unless given) and the reason.

#include "file_error.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace file_access {

// The file's first `limit` bytes (all of them for -1). Errors: "Could not open
// NAME: reason" and "Could not read NAME: reason".
[[nodiscard]] FileResult<QByteArray> ReadBytes(const QString& path, qint64 limit = -1, const QString& shownAs = {});

// The bytes as the format code takes them.
[[nodiscard]] std::string_view View(const QByteArray& bytes);

// A file whose bytes a format refused: "Not imported from PATH: reason."
[[nodiscard]] FileError NotImported(const QString& path, const std::string& reason);

// Replaces the file with the bytes, or leaves it as it was: the bytes go to a
// new file beside it that is flushed to the disk and then takes the file's
// place. Errors: "Could not save PATH: reason[. The file is as it was.]".
[[nodiscard]] std::optional<FileError> ReplaceWholeFile(const QString& path, std::string_view bytes);

}  // namespace file_access
