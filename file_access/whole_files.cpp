#include "whole_files.h"

#include "file_names.h"

#include <QFile>
#include <QSaveFile>

#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace file_access {
namespace {

QString ErrnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

FileError Failed(const QString& what, const QString& name, const QString& reason) {
    return {QStringLiteral("%1 %2: %3").arg(what, name, reason), reason};
}

}  // namespace

std::string_view View(const QByteArray& bytes) { return {bytes.constData(), static_cast<std::size_t>(bytes.size())}; }

FileError NotImported(const QString& path, const std::string& reason) {
    const QString text = QString::fromStdString(reason);
    const QString stop = text.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".");
    return {QStringLiteral("Not imported from %1: %2%3").arg(ShownName(path), text, stop), text};
}

FileResult<QByteArray> ReadBytes(const QString& path, qint64 limit, const QString& shownAs) {
    const QString name = shownAs.isEmpty() ? ShownName(path) : shownAs;
    QFile file;
    if (const std::optional<QString> reason = OpenExisting(file, path, QIODevice::ReadOnly))
        return Failed(QStringLiteral("Could not open"), name, *reason);
    QByteArray bytes = limit < 0 ? file.readAll() : file.read(limit);
    if (file.error() != QFileDevice::NoError) return Failed(QStringLiteral("Could not read"), name, file.errorString());
    return bytes;
}

// Unbuffered, so that a short write (a full disk) shows in write()'s count: a
// buffered QSaveFile can commit a cut file. The commit's own flush ignores a
// failure, so the bytes are flushed before it.
std::optional<FileError> ReplaceWholeFile(const QString& path, std::string_view bytes) {
    const QString couldNot = QStringLiteral("Could not save");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return Failed(couldNot, path, file.errorString());
    errno = 0;
    const qint64 written = file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    QString reason;
    if (written != static_cast<qint64>(bytes.size())) {
        reason =
            written < 0
                ? file.errorString()
                : QStringLiteral("only %1 of %2 bytes could be written (%3)").arg(written).arg(bytes.size()).arg(ErrnoText());
    } else if (::fsync(file.handle()) != 0) {
        reason = QStringLiteral("the bytes could not be flushed to the disk (%1)").arg(ErrnoText());
    }
    if (!reason.isEmpty()) {
        file.cancelWriting();
        return FileError{QStringLiteral("%1 %2: %3. The file is as it was.").arg(couldNot, path, reason), reason};
    }
    if (!file.commit()) return Failed(couldNot, path, file.errorString());
    return std::nullopt;
}

}  // namespace file_access
