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

// The file's first `limit` bytes (all of them for -1); with a folder given, the
// file must lie in it (see OpenFile). Errors: "Could not open NAME: reason" and
// "Could not read NAME: reason".
[[nodiscard]] FileResult<QByteArray> ReadBytes(const QString& path, qint64 limit = -1, const QString& shownAs = {},
                                               const QString& folder = {});

// The bytes as the format code takes them.
[[nodiscard]] std::string_view View(const QByteArray& bytes);

// A file whose bytes a format refused: "Not imported from PATH: reason."
[[nodiscard]] FileError NotImported(const QString& path, const std::string& reason);

// Replaces the file (what a symbolic link leads to) with the bytes, or leaves it
// as it was: the bytes go to a new file beside it, under the name's own bytes,
// that is flushed to the disk and then takes the file's place with its
// permissions. Errors: "Could not save PATH: reason[. The file is as it was.]".
[[nodiscard]] std::optional<FileError> ReplaceWholeFile(const QString& path, std::string_view bytes);

// Writes all the bytes at the descriptor's position (and flushes them to the
// device); false with errno set, and how many were written.
[[nodiscard]] bool WriteAll(int descriptor, std::string_view bytes, qint64& written);
[[nodiscard]] bool WriteAllAndFlush(int descriptor, std::string_view bytes, qint64& written);

// "only 10 of 74 bytes could be written (No space left on device)", or the
// flush's failure, from what WriteAllAndFlush left.
[[nodiscard]] QString WriteFailure(qint64 written, std::size_t size);

}  // namespace file_access
