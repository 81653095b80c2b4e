/*
 * Reads whole files, writes byte buffers to descriptors, and replaces a file by writing a
 * temporary copy beside it and renaming the copy over it. ReadBytes opens through OpenFile, so the
 * folder rule and byte-exact names apply. ReplaceWholeFile resolves a link to the file it leads
 * to, gives the copy that file's permissions, flushes it with WriteAllAndFlush and only then
 * renames it, removing the copy on any failure.
 */
#include "whole_files.h"

#include "file_names.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

namespace file_access {
namespace {

FileError Failed(const QString& what, const QString& name, const QString& reason) {
    return {QStringLiteral("%1 %2: %3").arg(what, name, reason), reason};
}

// What a name that is a symbolic link leads to, as a save replaces that file.
QByteArray ReplacedName(const QString& path) {
    QByteArray bytes = BytesOfName(path);
    struct stat link {};
    // A name that is not a link, or that cannot be inspected, is replaced as it stands. A link
    // that resolves is followed, so the rename replaces its target and the link remains; a link
    // that leads nowhere keeps its own name.
    if (::lstat(bytes.constData(), &link) != 0 || !S_ISLNK(link.st_mode)) return bytes;
    const QString real = RealPath(path);
    return real.isEmpty() ? bytes : BytesOfName(real);
}

// The permissions a new file gets: those of the file it replaces, else the usual ones.
mode_t PermissionsFor(const QByteArray& path) {
    struct stat status {};
    // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type.
    if (::stat(path.constData(), &status) == 0) return status.st_mode & 07777;
    return NewPermissions(0666);
}

}  // namespace

std::string_view View(const QByteArray& bytes) { return {bytes.constData(), static_cast<std::size_t>(bytes.size())}; }

FileError NotImported(const QString& path, const std::string& reason) {
    const QString text = QString::fromStdString(reason);
    // A full stop is added only if the reason lacks one, so "bad header" ends the message as "bad
    // header.".
    const QString stop = text.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".");
    return {QStringLiteral("Not imported from %1: %2%3").arg(ShownName(path), text, stop), text};
}

FileResult<QByteArray> ReadBytes(const QString& path, qint64 limit, const QString& shownAs, const QString& folder) {
    const QString name = shownAs.isEmpty() ? ShownName(path) : shownAs;
    QFile file;
    const std::variant<OpenedFile, QString> opened = OpenFile(file, path, QIODevice::ReadOnly, folder);
    if (const auto* reason = std::get_if<QString>(&opened)) return Failed(QStringLiteral("Could not open"), name, *reason);
    QByteArray bytes = limit < 0 ? file.readAll() : file.read(limit);
    if (file.error() != QFileDevice::NoError) return Failed(QStringLiteral("Could not read"), name, file.errorString());
    return bytes;
}

bool WriteAll(int descriptor, std::string_view bytes, qint64& written) {
    written = 0;
    // errno is cleared first so that a write returning 0 leaves no older error for WriteFailure to
    // report.
    errno = 0;
    while (static_cast<std::size_t>(written) < bytes.size()) {
        const ssize_t now = ::write(descriptor, bytes.data() + written, bytes.size() - static_cast<std::size_t>(written));
        // Interrupted writes are retried, and partial writes continue from where they stopped;
        // written counts the bytes already on the descriptor.
        if (now < 0 && errno == EINTR) continue;
        if (now <= 0) return false;
        written += now;
    }
    return true;
}

bool WriteAllAndFlush(int descriptor, std::string_view bytes, qint64& written) {
    return WriteAll(descriptor, bytes, written) && ::fsync(descriptor) == 0;
}

QString WriteFailure(qint64 written, std::size_t size) {
    const QString cause = SystemErrorText();
    // A short count means the write failed; a full count means WriteAll succeeded and fsync did
    // not.
    if (static_cast<std::size_t>(written) < size)
        return QStringLiteral("only %1 of %2 bytes could be written (%3)").arg(written).arg(size).arg(cause);
    return QStringLiteral("the bytes could not be flushed to the disk (%1)").arg(cause);
}

std::optional<FileError> ReplaceWholeFile(const QString& path, std::string_view bytes) {
    const QString couldNot = QStringLiteral("Could not save");
    const QString shown = ShownName(path);
    const QByteArray target = ReplacedName(path);
    // A file the user may not write stays, as it would under a write in place.
    if (::access(target.constData(), F_OK) == 0 && ::access(target.constData(), W_OK) != 0)
        return Failed(couldNot, shown, SystemErrorText());
    // The copy lies in the target's folder, so the rename stays on one file system and swaps the
    // target in one step. mkstemp replaces XXXXXX and creates the file with owner-only
    // permissions, which fchmod then widens.
    QByteArray temporary = target + ".XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) return Failed(couldNot, shown, SystemErrorText());
    qint64 written = 0;
    QString reason;
    if (::fchmod(descriptor, PermissionsFor(target)) != 0) {
        reason = SystemErrorText();
    } else if (!WriteAllAndFlush(descriptor, bytes, written)) {
        reason = WriteFailure(written, bytes.size());
    }
    // close is still called after a failed write, and its own error counts only when nothing
    // failed before it.
    if (::close(descriptor) != 0 && reason.isEmpty()) reason = SystemErrorText();
    if (reason.isEmpty() && ::rename(temporary.constData(), target.constData()) != 0) reason = SystemErrorText();
    if (reason.isEmpty()) return std::nullopt;
    ::unlink(temporary.constData());
    return FileError{QStringLiteral("%1 %2: %3. The file is as it was.").arg(couldNot, shown, reason), reason};
}

}  // namespace file_access
