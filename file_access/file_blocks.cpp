/*
 * Reads files in blocks, hashing with SHA-256 through OpenSSL. A stamp of device, inode, size and
 * modification and change times in nanoseconds is taken to notice a file changing underfoot.
 * ReadInBlocks keeps the first `keep` bytes, hashes everything from `restFrom` on, and fails
 * unless the stamps before and after match. CopyRest and ChangedSince later check the file against
 * the stamp recorded when it was compared, before its bytes are copied or relied on.
 */
#include "file_blocks.h"

#include "file_names.h"
#include "whole_files.h"

#include <QFile>

#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <memory>

namespace file_access {
namespace {

// 256 KiB.
constexpr std::size_t BlockSize = std::size_t{256} * 1024;

FileStamp StampOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::int64_t>(status.st_size),
            static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
            static_cast<std::int64_t>(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec};
}

std::optional<FileStamp> StampOf(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return std::nullopt;
    return StampOf(status);
}

FileError Failed(const QString& what, const QString& path, const QString& reason) {
    return {QStringLiteral("%1 %2: %3").arg(what, ShownName(path), reason), reason};
}

const QString ChangedWhileRead = QStringLiteral("it changed while it was read; try again once nothing writes it");

}  // namespace

FileResult<FileInBlocks> ReadInBlocks(const QString& path, std::size_t keep, std::size_t restFrom) {
    QFile file;
    const std::variant<OpenedFile, QString> opened = OpenFile(file, path, QIODevice::ReadOnly);
    if (const auto* reason = std::get_if<QString>(&opened)) return Failed(QStringLiteral("Could not open"), path, *reason);
    const std::optional<FileStamp> before = StampOf(file.handle());
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> hash(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!hash || EVP_DigestInit_ex(hash.get(), EVP_sha256(), nullptr) != 1)
        return Failed(QStringLiteral("Could not read"), path, QStringLiteral("SHA-256 is not at hand"));
    FileInBlocks read;
    // Most files are small: a block no larger than the file (and one byte to see its end), never cleared.
    const std::size_t blockSize =
        before ? static_cast<std::size_t>(std::min<std::int64_t>(before->size + 1, BlockSize)) : BlockSize;
    const std::unique_ptr<char[]> block(new char[blockSize]);
    std::uint64_t at = 0;
    for (;;) {
        const qint64 got = file.read(block.get(), static_cast<qint64>(blockSize));
        if (got < 0) return Failed(QStringLiteral("Could not read"), path, file.errorString());
        if (got == 0) break;
        const std::string_view bytes(block.get(), static_cast<std::size_t>(got));
        // With keep 4, only the first four bytes of the first block are kept.
        if (at < keep)
            read.kept.append(bytes.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(keep - at, bytes.size()))));
        if (at + bytes.size() > restFrom) {
            // Example: at 0, restFrom 70 and a 100-byte block skip 70 bytes and hash 30.
            const std::size_t skip = at >= restFrom ? 0 : static_cast<std::size_t>(restFrom - at);
            EVP_DigestUpdate(hash.get(), bytes.data() + skip, bytes.size() - skip);
            read.rest.size += bytes.size() - skip;
        }
        at += bytes.size();
    }
    const std::optional<FileStamp> after = StampOf(file.handle());
    // A byte count that differs from the final size also counts as a change.
    if (!before || !after || before != after || static_cast<std::int64_t>(at) != after->size)
        return Failed(QStringLiteral("Could not read"), path, ChangedWhileRead);
    EVP_DigestFinal_ex(hash.get(), read.rest.sha256.data(), nullptr);
    read.size = at;
    read.stamp = *after;
    return read;
}

FileResult<common::Contents> ContentsOf(const QString& path) {
    // keep 0 and restFrom 0 hash the whole file and keep nothing.
    FileResult<FileInBlocks> read = ReadInBlocks(path, 0, 0);
    if (auto* error = std::get_if<FileError>(&read)) return std::move(*error);
    return std::get<FileInBlocks>(read).rest;
}

std::optional<QString> CopyRest(const QString& path, std::uint64_t offset, const FileStamp& stamp, int descriptor) {
    QFile file;
    const std::variant<OpenedFile, QString> opened = OpenFile(file, path, QIODevice::ReadOnly);
    if (const auto* reason = std::get_if<QString>(&opened))
        return QStringLiteral("could not open %1: %2").arg(ShownName(path), *reason);
    // The stamp is checked before seeking, so a file changed since the comparison is not copied.
    if (StampOf(file.handle()) != stamp) return QStringLiteral("%1 changed since it was compared").arg(ShownName(path));
    if (!file.seek(static_cast<qint64>(offset)))
        return QStringLiteral("could not read %1: %2").arg(ShownName(path), file.errorString());
    const std::unique_ptr<char[]> block(new char[BlockSize]);
    for (;;) {
        const qint64 got = file.read(block.get(), static_cast<qint64>(BlockSize));
        if (got < 0) return QStringLiteral("could not read %1: %2").arg(ShownName(path), file.errorString());
        if (got == 0) break;
        qint64 written = 0;
        // written reports how far the write got, for WriteFailure's message.
        if (!WriteAll(descriptor, std::string_view(block.get(), static_cast<std::size_t>(got)), written))
            return WriteFailure(written, static_cast<std::size_t>(got));
    }
    // A second check catches a change during the copy.
    if (StampOf(file.handle()) != stamp) return QStringLiteral("%1 changed while it was copied").arg(ShownName(path));
    return std::nullopt;
}

std::optional<QString> ChangedSince(const QString& path, const FileStamp& stamp) {
    struct stat status {};
    // Uses stat on the path, without opening the file.
    if (::stat(BytesOfName(path).constData(), &status) != 0)
        return QStringLiteral("%1: %2").arg(ShownName(path), SystemErrorText());
    if (StampOf(status) != stamp) return QStringLiteral("%1 changed since it was compared").arg(ShownName(path));
    return std::nullopt;
}

}  // namespace file_access
