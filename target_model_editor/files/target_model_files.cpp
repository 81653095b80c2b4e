#include "target_model_files.h"

#include "file_names.h"
#include "record_merge.h"
#include "type_list.h"
#include "whole_files.h"

#include <QFile>

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace target_model {
namespace {

using file_access::FileError;
using file_access::ShownName;
using file_access::View;

QString ErrnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

QString CouldNotSave(const QString& path, const QString& reason) {
    return QStringLiteral("Could not save %1: %2").arg(ShownName(path), reason);
}

// A file a save has opened, what it held, and what goes there.
struct Target {
    explicit Target(const RecordSave& given) : save(given) {}
    const RecordSave& save;
    QFile file;
    bool created = false;
    qint64 originalSize = 0;
    QByteArray original;  // bytes 0 to 73 as the file held them
    RecordPatch patch;
};

FileHead HeadOf(const QByteArray& bytes) {
    FileHead head{};
    std::copy_n(bytes.begin(), std::min<qsizetype>(bytes.size(), FileHeadLength), head.begin());
    return head;
}

// What the file holds now with the editor's changes put onto it, or why it cannot take them.
std::optional<QString> Merge(Target& target) {
    const RecordSave& save = target.save;
    if (!save.base) {
        target.patch.after = FileHeadOf(save.bytes);
        return std::nullopt;
    }
    const QString changed = QStringLiteral("Not saved: %1 changed on disk since it was read").arg(ShownName(save.path));
    if (target.original.size() < FileHeadLength) {
        return QStringLiteral("%1: it is now %2 bytes long, and a target model file holds at least %3. Read it again.")
            .arg(changed)
            .arg(target.original.size())
            .arg(FileHeadLength);
    }
    const RecordMerge merge = MergeRecord(*save.base, save.bytes, RecordBytesOf(HeadOf(target.original)));
    if (!merge.conflicts.empty()) {
        return QStringLiteral("%1, and both changed the same values: %2. Read the file again to take its values.")
            .arg(changed, QString::fromStdString(ConflictText(merge.conflicts)));
    }
    target.patch.after = FileHeadOf(merge.merged);
    return std::nullopt;
}

// Opens the file (for writing unless only looked at), reads bytes 0 to 73 and
// works out what goes there; or why the file is not saved.
std::optional<QString> Prepare(Target& target, bool writing) {
    const RecordSave& save = target.save;
    target.patch.path = save.path;
    if (!save.folder.isEmpty()) {
        const QString name = save.path.mid(save.path.lastIndexOf(QLatin1Char('/')) + 1);
        if (const std::optional<QString> outside = file_access::PathOutside(save.folder, name)) {
            return CouldNotSave(save.path, QStringLiteral("it is a link to %1, outside the folder %2, and is never written.")
                                               .arg(ShownName(*outside), ShownName(save.folder)));
        }
    }
    const bool exists = file_access::Exists(save.path);
    if (save.base && !exists) return CouldNotSave(save.path, QStringLiteral("it is no longer there."));
    target.created = !exists;
    if (!exists && !writing) {
        target.patch.before = FileHead{};
        return Merge(target);
    }
    const QIODevice::OpenMode mode = writing ? QIODevice::ReadWrite | QIODevice::Unbuffered : QIODevice::ReadOnly;
    if (exists) {
        if (const std::optional<QString> reason = file_access::OpenExisting(target.file, save.path, mode)) {
            return CouldNotSave(save.path, file_access::Exists(save.path) ? *reason : QStringLiteral("it is no longer there."));
        }
    } else {
        target.file.setFileName(save.path);
        if (!target.file.open(mode)) return CouldNotSave(save.path, target.file.errorString());
    }
    if (target.file.isSequential()) {
        return CouldNotSave(save.path,
                            QStringLiteral("it is a device or a pipe, not a file whose bytes can be patched in place."));
    }
    target.originalSize = target.file.size();
    target.original = target.file.read(FileHeadLength);
    if (target.file.error() != QFileDevice::NoError) return CouldNotSave(save.path, target.file.errorString());
    target.patch.before = HeadOf(target.original);
    return Merge(target);
}

// Writes the bytes at offset 0 and flushes them to the device.
bool WriteAtStartAndFlush(QFile& file, const QByteArray& bytes, qint64& written) {
    errno = 0;
    written = file.seek(0) ? file.write(bytes) : -1;
    return written == bytes.size() && ::fsync(file.handle()) == 0;
}

// Puts back what the file held: a file the save made goes again.
bool PutBack(Target& target, qint64 written) {
    if (target.created) return ::unlink(file_access::BytesOfName(target.save.path).constData()) == 0;
    if (written <= 0) return true;
    qint64 restored = 0;
    return WriteAtStartAndFlush(target.file, target.original.left(written), restored) &&
           target.file.resize(target.originalSize) && ::fsync(target.file.handle()) == 0;
}

// Writes the patch; a write or flush that fails puts back what it changed.
std::optional<QString> Write(Target& target) {
    const FileHead& after = target.patch.after;
    qint64 written = 0;
    if (WriteAtStartAndFlush(target.file, QByteArray(reinterpret_cast<const char*>(after.data()), FileHeadLength), written)) {
        return std::nullopt;
    }
    const QString cause = ErrnoText();
    QString reason;
    if (written < 0) {
        reason = target.file.errorString();
    } else if (written < FileHeadLength) {
        reason = QStringLiteral("only %1 of %2 bytes could be written (%3)").arg(written).arg(FileHeadLength).arg(cause);
    } else {
        reason = QStringLiteral("the bytes could not be flushed to the disk (%1)").arg(cause);
    }
    const QString path = ShownName(target.save.path);
    if (PutBack(target, written)) return CouldNotSave(target.save.path, reason + QStringLiteral(". The file is as it was."));
    return CouldNotSave(target.save.path,
                        reason + QStringLiteral(". Putting back what was there failed too, so %1 may now hold the new header "
                                                "and record only in part.")
                                     .arg(path));
}

// The files written before one failed are put back; the report says which are as they were.
QString PutBackAll(std::vector<std::unique_ptr<Target>>& written) {
    QStringList asTheyWere;
    QStringList notPutBack;
    for (std::size_t i = written.size(); i-- > 0;) {  // the last written first
        (PutBack(*written[i], FileHeadLength) ? asTheyWere : notPutBack) << ShownName(written[i]->save.path);
    }
    if (notPutBack.isEmpty()) return QStringLiteral("Put back %1: every file is as it was.").arg(asTheyWere.join(", "));
    QString text =
        QStringLiteral("Could not put back %1, which may now hold the new header and record.").arg(notPutBack.join(", "));
    if (!asTheyWere.isEmpty()) text += QStringLiteral(" Put back %1, which are as they were.").arg(asTheyWere.join(", "));
    return text;
}

// A row's name, number and type name, before its file is read.
RecordFileRow NamedRow(const QString& name, const std::vector<std::string>& typeNames) {
    RecordFileRow row;
    row.file = name.toStdString();
    row.type = FileNumber(row.file);
    if (static_cast<std::size_t>(row.type) < typeNames.size()) {
        row.typeName = typeNames[static_cast<std::size_t>(row.type)];
    }
    return row;
}

}  // namespace

file_access::FileResult<RecordBytes> ReadRecordBytes(const QString& path) {
    auto read = file_access::ReadBytes(path, FileHeadLength);
    if (auto* error = std::get_if<FileError>(&read)) return std::move(*error);
    const QByteArray& head = std::get<QByteArray>(read);
    if (head.size() < FileHeadLength) {
        const QString reason =
            QStringLiteral("it is %1 bytes long, a target model file holds at least %2.").arg(head.size()).arg(FileHeadLength);
        return FileError{QStringLiteral("Could not read %1: %2").arg(ShownName(path), reason), reason};
    }
    return RecordBytesOf(HeadOf(head));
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
        return FileError{QStringLiteral("Could not read the type list %1: %2").arg(ShownName(path), error->reason),
                         error->reason};
    }
    return ParseTypeList(View(std::get<QByteArray>(read)));
}

TypeNames TypeNamesFor(const QString& folder, const std::optional<TypeNames>& given) {
    if (given) return *given;
    const std::optional<QString> list = FindTypeList(folder);
    if (!list) return {{}, QStringLiteral("no names: no type list was read, and the folder holds no Tartypes.txt")};
    auto read = ReadTypeListFile(*list);
    if (const auto* error = std::get_if<FileError>(&read)) return {{}, QStringLiteral("no names: ") + error->message};
    return {std::move(std::get<std::vector<std::string>>(read)), QStringLiteral("the names of %1").arg(ShownName(*list))};
}

bool IsRecordFileName(QStringView name) {
    if (name.size() != 11 || !name.startsWith(u"tmod", Qt::CaseInsensitive) || !name.endsWith(u".dat", Qt::CaseInsensitive))
        return false;
    return std::all_of(name.begin() + 4, name.begin() + 7, [](QChar c) { return c >= u'0' && c <= u'9'; });
}

RecordFileRow ReadRecordFileRow(const QString& path, const std::vector<std::string>& typeNames) {
    RecordFileRow row = NamedRow(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1), typeNames);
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
    QStringList links;
    auto listed = file_access::ListFiles(folder, IsRecordFileName, &links);
    if (auto* error = std::get_if<FileError>(&listed)) return std::move(*error);
    std::vector<RecordFileRow> rows;
    const QStringList& names = std::get<QStringList>(listed);
    rows.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names) {
        const std::optional<QString> outside = links.contains(name) ? file_access::PathOutside(folder, name) : std::nullopt;
        if (outside) {
            RecordFileRow row = NamedRow(name, typeNames);
            row.problem = QStringLiteral("it is a link to %1, outside the folder; it is neither read nor written here.")
                              .arg(ShownName(*outside))
                              .toStdString();
            rows.push_back(std::move(row));
            continue;
        }
        rows.push_back(ReadRecordFileRow(file_access::PathIn(folder, name), typeNames));
    }
    return rows;
}

QString RecordFilePath(const QString& folder, const RecordFileRow& row) {
    return file_access::PathIn(folder, QString::fromStdString(row.file));
}

PatchReport PatchRecordFiles(const std::vector<RecordSave>& saves, PatchMode mode) {
    PatchReport report;
    if (mode == PatchMode::EachFile) {
        for (const RecordSave& save : saves) {
            Target target(save);
            std::optional<QString> failure = Prepare(target, true);
            if (!failure) failure = Write(target);
            if (failure) {
                report.failures << *failure;
            } else {
                report.patched.push_back(target.patch);
            }
        }
        return report;
    }
    // Every file is opened and read before the first is written.
    std::vector<std::unique_ptr<Target>> targets;
    for (const RecordSave& save : saves) {
        targets.push_back(std::make_unique<Target>(save));
        if (const std::optional<QString> failure = Prepare(*targets.back(), mode != PatchMode::DryRun))
            report.failures << *failure;
    }
    if (!report.failures.isEmpty() && mode == PatchMode::AllOrNothing) report.failures << QStringLiteral("No file was written.");
    if (report.failures.isEmpty() && mode == PatchMode::AllOrNothing) {
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (const std::optional<QString> failure = Write(*targets[i])) {
                std::vector<std::unique_ptr<Target>> written(std::make_move_iterator(targets.begin()),
                                                             std::make_move_iterator(targets.begin() + static_cast<long>(i)));
                report.failures << *failure;
                if (!written.empty()) report.failures << PutBackAll(written);
                return report;
            }
        }
    }
    if (report.failures.isEmpty()) {
        for (const auto& target : targets) report.patched.push_back(target->patch);
    }
    return report;
}

QString PatchedFilesReport(const QStringList& names) {
    const QString files = names.size() == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(names.size());
    return QStringLiteral("Patched bytes 0 to %1 of %2: %3.")
        .arg(FileHeadLength - 1)
        .arg(files, names.join(QStringLiteral(", ")));
}

file_access::FileResult<RecordsCsv> ReadRecordsCsv(const QString& path, const std::vector<RecordFileRow>& table,
                                                   const QString& folder, const QString& hint) {
    auto read = file_access::ReadBytes(path);
    if (auto* error = std::get_if<FileError>(&read)) return std::move(*error);
    const std::string searched = QStringLiteral(" in the folder %1%2").arg(ShownName(folder), hint).toStdString();
    auto parsed = ParseRecordsCsv(View(std::get<QByteArray>(read)), table, searched);
    if (const auto* refused = std::get_if<RecordCsvError>(&parsed)) return file_access::NotImported(path, refused->message);
    return std::move(std::get<RecordsCsv>(parsed));
}

std::optional<QString> FindTypeList(const QString& folder) {
    auto listed =
        file_access::ListFiles(folder, [](QStringView name) { return name.compare(u"tartypes.txt", Qt::CaseInsensitive) == 0; });
    const auto* names = std::get_if<QStringList>(&listed);
    if (!names || names->isEmpty()) return std::nullopt;
    return file_access::PathIn(folder, names->front());
}

}  // namespace target_model
