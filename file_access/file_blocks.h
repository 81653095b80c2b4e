#pragma once
// Files of any size read and copied in blocks, never held whole: what a
// comparison of versions needs of a file (its first bytes, and what lies past
// them told apart by size and SHA-256), and a copy that refuses a file changed
// since it was read.

#include "file_error.h"
#include "version_rule.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

namespace file_access {

// What a file was when it was read: the file on its disk, its size and its
// times (a write changes its ctime, which no program can set back).
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds
    std::int64_t changed = 0;   // nanoseconds
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

struct FileInBlocks {
    std::string kept;        // the first bytes, up to what was asked for
    common::Contents rest;   // the bytes from the offset asked for to the end
    std::uint64_t size = 0;  // the whole file's
    FileStamp stamp;
};

// Reads the file once in blocks: keeps its first `keep` bytes and takes the
// contents of what lies from `restFrom` on. Errors: "Could not open NAME:
// reason", "Could not read NAME: reason", and a file that changed while it
// was read.
[[nodiscard]] FileResult<FileInBlocks> ReadInBlocks(const QString& path, std::size_t keep, std::size_t restFrom);

// The file's contents, as ReadInBlocks takes them.
[[nodiscard]] FileResult<common::Contents> ContentsOf(const QString& path);

// The file's bytes from `offset` on, appended in blocks at the descriptor's
// position, provided the file is still what `stamp` says; or why not.
[[nodiscard]] std::optional<QString> CopyRest(const QString& path, std::uint64_t offset, const FileStamp& stamp, int descriptor);

// Why the file is no longer what `stamp` says, or nothing.
[[nodiscard]] std::optional<QString> ChangedSince(const QString& path, const FileStamp& stamp);

}  // namespace file_access
