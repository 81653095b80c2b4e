#include "target_model_files.h"

#include "type_list.h"
#include "whole_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace target_model {
namespace {

using file_access::FileError;
using file_access::View;

FileError CouldNotSave(const QString& path, const QString& reason, const QString& after = {}) {
    return {QStringLiteral("Could not save %1: %2%3").arg(path, reason, after), reason};
}

// Writes the bytes at offset 0 and flushes them to the device.
bool WriteAtStartAndFlush(QFile& file, const QByteArray& bytes, qint64& written) {
    errno = 0;
    written = file.seek(0) ? file.write(bytes) : -1;
    return written == bytes.size() && ::fsync(file.handle()) == 0;
}

}  // namespace

file_access::FileResult<RecordBytes> ReadRecordBytes(const QString& path) {
    auto read = file_access::ReadBytes(path, FileHeadLength);
    if (auto* error = std::get_if<FileError>(&read)) return std::move(*error);
    const QByteArray& head = std::get<QByteArray>(read);
    if (head.size() < FileHeadLength) {
        const QString reason =
            QStringLiteral("it is %1 bytes long, a target model file holds at least %2.").arg(head.size()).arg(FileHeadLength);
        return FileError{QStringLiteral("Could not read %1: %2").arg(path, reason), reason};
    }
    RecordBytes bytes{};
    std::copy(head.begin() + HeaderLength, head.end(), bytes.begin());
    return bytes;
}

file_access::FileResult<RecordRow> ReadRecordFile(const QString& path) {
    auto read = ReadRecordBytes(path);
    if (auto* error = std::get_if<FileError>(&read)) return std::move(*error);
    RecordRow row;
    const RecordBytes& bytes = std::get<RecordBytes>(read);
    for (std::size_t c = 0; c < bytes.size(); ++c) row[c] = std::to_string(bytes[c]);
    return row;
}

file_access::FileResult<std::vector<std::string>> ReadTypeListFile(const QString& path) {
    auto read = file_access::ReadBytes(path);
    if (const auto* error = std::get_if<FileError>(&read)) {
        return FileError{QStringLiteral("Could not read the type list %1: %2").arg(path, error->reason), error->reason};
    }
    return ParseTypeList(View(std::get<QByteArray>(read)));
}

std::optional<FileError> PatchRecordFile(const QString& path, const FileHead& head) {
    const bool existed = QFileInfo::exists(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) return CouldNotSave(path, file.errorString());
    if (file.isSequential()) {
        return CouldNotSave(path, QStringLiteral("it is a device or a pipe, not a file whose bytes can be patched in place."));
    }
    const qint64 originalSize = file.size();
    const QByteArray original = file.read(FileHeadLength);
    if (file.error() != QFileDevice::NoError) return CouldNotSave(path, file.errorString());
    qint64 written = 0;
    if (WriteAtStartAndFlush(file, QByteArray(reinterpret_cast<const char*>(head.data()), FileHeadLength), written)) {
        return std::nullopt;
    }

    const QString cause = QString::fromLocal8Bit(std::strerror(errno));
    QString reason;
    if (written < 0) {
        reason = file.errorString();
    } else if (written < FileHeadLength) {
        reason = QStringLiteral("only %1 of %2 bytes could be written (%3)").arg(written).arg(FileHeadLength).arg(cause);
    } else {
        reason = QStringLiteral("the bytes could not be flushed to the disk (%1)").arg(cause);
    }
    // Only the bytes the write reached need putting back.
    qint64 restored = 0;
    const bool rolledBack = !existed       ? file.remove()
                            : written <= 0 ? true
                                           : WriteAtStartAndFlush(file, original.left(written), restored) &&
                                                 file.resize(originalSize) && ::fsync(file.handle()) == 0;
    if (rolledBack) return CouldNotSave(path, reason, QStringLiteral(". The file is as it was."));
    return CouldNotSave(path, reason,
                        QStringLiteral(". Putting back what was there failed too, so %1 may now hold the new header and record "
                                       "only in part.")
                            .arg(path));
}

RecordFileRow ReadRecordFileRow(const QString& path, const std::vector<std::string>& typeNames) {
    RecordFileRow row;
    row.file = QFileInfo(path).fileName().toStdString();
    row.type = FileNumber(row.file);
    if (static_cast<std::size_t>(row.type) < typeNames.size()) {
        const std::string& typeName = typeNames[static_cast<std::size_t>(row.type)];  // 8-bit text
        row.typeName = QString::fromLatin1(typeName.data(), static_cast<qsizetype>(typeName.size())).toStdString();
    }
    auto read = ReadRecordBytes(path);
    if (const auto* error = std::get_if<FileError>(&read)) {
        row.problem = error->reason.toStdString();
    } else {
        row.bytes = std::get<RecordBytes>(read);
    }
    return row;
}

file_access::FileResult<std::vector<RecordFileRow>> ReadRecordFolder(const QString& folder,
                                                                     const std::vector<std::string>& typeNames) {
    auto listed = file_access::ListFiles(folder, {QStringLiteral("TMod???.dat")});
    if (auto* error = std::get_if<FileError>(&listed)) return std::move(*error);
    const QDir dir(folder);
    std::vector<RecordFileRow> rows;
    for (const QString& name : std::get<QStringList>(listed)) rows.push_back(ReadRecordFileRow(dir.filePath(name), typeNames));
    return rows;
}

std::optional<FileError> PatchRecordFileRow(const QString& folder, const RecordFileRow& row) {
    const QString path = QDir(folder).filePath(QString::fromStdString(row.file));
    if (!QFileInfo(path).isFile()) return CouldNotSave(path, QStringLiteral("it is no longer in the folder."));
    return PatchRecordFile(path, FileHeadOf(*row.bytes));
}

QString SavedRecordFilesReport(const QStringList& names) {
    const QString files = names.size() == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(names.size());
    return QStringLiteral("Saved %1 (%2 bytes each): %3.").arg(files).arg(FileHeadLength).arg(names.join(QStringLiteral(", ")));
}

file_access::FileResult<std::vector<RecordChange>> ReadRecordsCsv(const QString& path, const std::vector<RecordFileRow>& table) {
    auto read = file_access::ReadBytes(path);
    if (auto* error = std::get_if<FileError>(&read)) return std::move(*error);
    auto parsed = ParseRecordsCsv(View(std::get<QByteArray>(read)), table);
    if (const auto* refused = std::get_if<RecordCsvError>(&parsed)) return file_access::NotImported(path, refused->message);
    return std::move(std::get<std::vector<RecordChange>>(parsed));
}

std::optional<QString> FindTypeList(const QString& folder) {
    auto listed = file_access::ListFiles(folder, {QStringLiteral("Tartypes.txt")});
    const auto* names = std::get_if<QStringList>(&listed);
    if (!names || names->isEmpty()) return std::nullopt;
    return QDir(folder).filePath(names->front());
}

}  // namespace target_model
