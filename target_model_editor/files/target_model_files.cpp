/*
 * Reads target-model record files (bytes 0 to 73) and the type list into table rows, and patches
 * record files in place. PatchRecordFiles makes one Target per save and runs Prepare on each,
 * which opens the file, reads its head and calls Merge to work out the patch. After every file is
 * prepared, it refuses saves that share a file, then writes with Write, undoing failures through
 * PutBack or PutBackAll. The CSV helpers turn a parsed CSV into RecordSave entries for that same
 * patch path.
 */
#include "target_model_files.h"

#include "file_kinds.h"
#include "file_names.h"
#include "record_merge.h"
#include "type_list.h"
#include "whole_files.h"

#include <QFile>

#include <unistd.h>
#include <algorithm>
#include <memory>

namespace target_model {
namespace {

using file_access::FileError;
using file_access::ShownName;
using file_access::View;

// Every save failure starts with this text; the reason passed in is expected to carry its own
// ending.
QString CouldNotSave(const QString& path, const QString& reason) {
    return QStringLiteral("Could not save %1: %2").arg(ShownName(path), reason);
}

// A file a save has opened, what it held, and what goes there.
struct Target {
    // Holds a reference to the caller's RecordSave, so the saves vector must outlive the Target;
    // PatchRecordFiles keeps both for the whole call.
    explicit Target(const RecordSave& given) : save(given) {}
    const RecordSave& save;
    QFile file;
    file_access::FileIdentity identity;
    bool opened = false;
    bool created = false;
    // The length before any write: PutBack resizes back to it, which shrinks a short file that a
    // 74-byte write lengthened.
    qint64 originalSize = 0;
    QByteArray original;  // bytes 0 to 73 as the file held them
    RecordPatch patch;
};

// Copies at most FileHeadLength bytes; the rest stay zero from value-initialisation, so a 10-byte
// array gives bytes 10 to 73 as zeros.
FileHead HeadOf(const QByteArray& bytes) {
    FileHead head{};
    std::copy_n(bytes.begin(), std::min<qsizetype>(bytes.size(), FileHeadLength), head.begin());
    return head;
}

// What the file holds now with the editor's changes put onto it, or why it cannot take them.
std::optional<QString> Merge(Target& target) {
    const RecordSave& save = target.save;
    // Without a base there is nothing to merge against: the editor's whole record is written, and
    // no conflict can arise.
    if (!save.base) {
        target.patch.after = FileHeadOf(save.bytes);
        return std::nullopt;
    }
    const QString file = ShownName(save.path);
    // The wording depends on whether the changes come from the editor (empty changesFrom) or from
    // a named CSV.
    const QString changed = save.changesFrom.isEmpty()
                                ? QStringLiteral("Not saved: %1 changed on disk since it was read").arg(file)
                                : QStringLiteral("Not applied: %1 changed since %2 was made").arg(file, save.changesFrom);
    // A file with a base that has shrunk below the head length is refused rather than merged
    // against padded zeros.
    if (target.original.size() < FileHeadLength) {
        return QStringLiteral("%1: it is now %2 bytes long, and a target model file holds at least %3. Read it again.")
            .arg(changed)
            .arg(target.original.size())
            .arg(FileHeadLength);
    }
    // Three-way merge: the base, the editor's record, and the record the file holds now, taken
    // from its freshly read head.
    const RecordMerge merge = MergeRecord(*save.base, save.bytes, RecordBytesOf(HeadOf(target.original)));
    if (!merge.conflicts.empty()) {
        ConflictPlaces places;
        if (!save.changesFrom.isEmpty()) places.editor = "in " + save.changesFrom.toStdString();
        const QString text = QString::fromStdString(ConflictText(merge.conflicts, places));
        // Only an editor save is told to read the file again; a CSV's message ends with the
        // conflicting values.
        return save.changesFrom.isEmpty()
                   ? QStringLiteral("%1, and both changed the same values: %2. Read the file again to take its values.")
                         .arg(changed, text)
                   : QStringLiteral("%1, and both changed the same values: %2.").arg(changed, text);
    }
    // The merged record is written back with its header via FileHeadOf.
    target.patch.after = FileHeadOf(merge.merged);
    return std::nullopt;
}

// Opens the file (for writing unless only looked at), reads bytes 0 to 73 and
// works out what goes there; or why the file is not saved.
std::optional<QString> Prepare(Target& target, bool writing) {
    const RecordSave& save = target.save;
    target.patch.path = save.path;
    // A read-write open is unbuffered because Write and PutBack write through the raw handle, not
    // through QFile.
    const QIODevice::OpenMode mode = writing ? QIODevice::ReadWrite | QIODevice::Unbuffered : QIODevice::ReadOnly;
    // Only a save without a base may create its file; a file with a base must already exist.
    const bool mayCreate = !save.base;
    const std::variant<file_access::OpenedFile, QString> opened =
        file_access::OpenFile(target.file, save.path, mode, save.folder, mayCreate && writing);
    if (const auto* reason = std::get_if<QString>(&opened)) {
        // In a dry run, a missing file that the save could make is treated as new: its before is
        // all zeros and Merge supplies after.
        if (mayCreate && !writing && !file_access::Exists(save.path)) {
            target.created = true;  // a dry run of a file the save would make
            target.patch.before = FileHead{};
            return Merge(target);
        }
        // A file with a base that has vanished gets its own reason; otherwise the open's reason is
        // passed on.
        return CouldNotSave(save.path,
                            file_access::Exists(save.path) || mayCreate ? *reason : QStringLiteral("it is no longer there."));
    }
    const auto& file = std::get<file_access::OpenedFile>(opened);
    target.opened = true;
    target.identity = file.identity;
    // Recorded so that a refused or failed save unlinks a file its own open made.
    target.created = file.created;
    target.originalSize = target.file.size();
    // Reads at most 74 bytes, fewer for a short file; Merge refuses that case when there is a
    // base.
    target.original = target.file.read(FileHeadLength);
    if (target.file.error() != QFileDevice::NoError) return CouldNotSave(save.path, target.file.errorString());
    target.patch.before = HeadOf(target.original);
    return Merge(target);
}

// Writes the bytes at offset 0 and flushes them to the device.
bool WriteAtStartAndFlush(QFile& file, const QByteArray& bytes, qint64& written) {
    // A failed seek sets written to -1, so Write reports the QFile error string instead of a byte
    // count.
    if (!file.seek(0)) {
        written = -1;
        return false;
    }
    return file_access::WriteAllAndFlush(file.handle(), View(bytes), written);
}

// Puts back what the file held: a file the save made goes again.
bool PutBack(Target& target, qint64 written) {
    // A file this save made is removed whatever was written; the put-back succeeds only if unlink
    // does.
    if (target.created) return ::unlink(file_access::BytesOfName(target.save.path).constData()) == 0;
    // Nothing reached the file, so there is nothing to restore.
    if (written <= 0) return true;
    qint64 restored = 0;
    // Restores only the first written bytes of the old head, then the old length, then fsyncs;
    // left() yields the whole head when the file was shorter.
    return WriteAtStartAndFlush(target.file, target.original.left(written), restored) &&
           target.file.resize(target.originalSize) && ::fsync(target.file.handle()) == 0;
}

// A write that failed, and whether its own put-back worked.
struct WriteFailure {
    QString reason;
    bool putBack = false;
};

// Writes the patch; a write or flush that fails puts back what it changed.
std::optional<WriteFailure> Write(Target& target) {
    const FileHead& after = target.patch.after;
    qint64 written = 0;
    // The whole 74-byte head goes in one write at offset 0.
    if (WriteAtStartAndFlush(target.file, QByteArray(reinterpret_cast<const char*>(after.data()), FileHeadLength), written)) {
        return std::nullopt;
    }
    // A negative count means the seek or write call failed; a count of zero or more reports how
    // much of the head went out.
    const QString reason =
        written < 0 ? target.file.errorString() : file_access::WriteFailure(written, static_cast<std::size_t>(FileHeadLength));
    // PutBack receives the count, so only the bytes that may have changed are restored.
    return WriteFailure{reason, PutBack(target, written)};
}

QString MayHoldPart(const QStringList& names) {
    return QStringLiteral("Could not put back %1, which may now hold the new header and record only in part.")
        .arg(names.join(QStringLiteral(", ")));
}

// One file's failed write, alone.
QString WriteFailureText(const Target& target, const WriteFailure& failure) {
    const QString text = CouldNotSave(target.save.path, failure.reason + QLatin1Char('.'));
    return text + QLatin1Char(' ') +
           (failure.putBack ? QStringLiteral("The file is as it was.") : MayHoldPart({ShownName(target.save.path)}));
}

// A write failed after others had been written: they are put back, and the
// report names each file once, as it now is.
QString PutBackAll(std::vector<std::unique_ptr<Target>>& targets, std::size_t failed, const WriteFailure& failure) {
    QStringList asTheyWere;
    QStringList notPutBack;
    (failure.putBack ? asTheyWere : notPutBack) << ShownName(targets[failed]->save.path);
    // Walks back from the file before the failed one down to the first. Each earlier file wrote
    // its whole head, hence FileHeadLength; for a failure at index 2 it restores 1, then 0.
    for (std::size_t i = failed; i-- > 0;) {  // the last written first
        (PutBack(*targets[i], FileHeadLength) ? asTheyWere : notPutBack) << ShownName(targets[i]->save.path);
    }
    QString text = CouldNotSave(targets[failed]->save.path, failure.reason + QLatin1Char('.'));
    if (!asTheyWere.isEmpty()) {
        // Singular or plural wording by the number of files restored.
        text += (asTheyWere.size() == 1 ? QStringLiteral(" Put back what was written: %1 is as it was.")
                                        : QStringLiteral(" Put back what was written: %1 are as they were."))
                    .arg(asTheyWere.join(QStringLiteral(", ")));
    }
    if (!notPutBack.isEmpty()) text += QLatin1Char(' ') + MayHoldPart(notPutBack);
    return text;
}

// Saves whose files are one file (a link, a hard link, two spellings): each pair named.
QStringList SameFileRefusals(const std::vector<std::unique_ptr<Target>>& targets) {
    QStringList refusals;
    // Each pair is compared once; unopened targets (failed or dry-run new files) are skipped, so
    // they never match.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (!targets[i]->opened || !targets[j]->opened || targets[i]->identity != targets[j]->identity) continue;
            refusals << QStringLiteral("Not saved: %1 and %2 are one file, and only one of them can be written.")
                            .arg(ShownName(targets[j]->save.path), ShownName(targets[i]->save.path));
        }
    }
    return refusals;
}

// A row's name, number and type name, before its file is read.
RecordFileRow NamedRow(const QString& name, const std::vector<std::string>& typeNames) {
    RecordFileRow row;
    row.file = name.toStdString();
    // The number taken from the name indexes the type list; a number not below the list's size
    // leaves typeName empty.
    row.type = FileNumber(row.file);
    if (static_cast<std::size_t>(row.type) < typeNames.size()) {
        row.typeName = typeNames[static_cast<std::size_t>(row.type)];
    }
    return row;
}

}  // namespace

file_access::FileResult<FileHead> ReadFileHead(const QString& path, const QString& folder) {
    auto read = file_access::ReadBytes(path, FileHeadLength, {}, folder);
    if (auto* error = std::get_if<FileError>(&read)) return std::move(*error);
    const QByteArray& head = std::get<QByteArray>(read);
    // A short file is refused. The FileError carries the full message and the bare reason, and a
    // table row keeps only the reason.
    if (head.size() < FileHeadLength) {
        const QString reason =
            QStringLiteral("it is %1 bytes long, a target model file holds at least %2.").arg(head.size()).arg(FileHeadLength);
        return FileError{QStringLiteral("Could not read %1: %2").arg(ShownName(path), reason), reason};
    }
    return HeadOf(head);
}

file_access::FileResult<RecordBytes> ReadRecordBytes(const QString& path, const QString& folder) {
    auto read = ReadFileHead(path, folder);
    if (auto* error = std::get_if<FileError>(&read)) return std::move(*error);
    return RecordBytesOf(std::get<FileHead>(read));
}

file_access::FileResult<RecordRow> ReadRecordFile(const QString& path) {
    auto read = ReadRecordBytes(path);
    if (auto* error = std::get_if<FileError>(&read)) return std::move(*error);
    RecordRow row;
    const RecordBytes& bytes = std::get<RecordBytes>(read);
    // Each record byte becomes the decimal text of its numeric value, one column per byte.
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
    // A given list always wins, even an empty one.
    if (given) return *given;
    const std::optional<QString> list = FindTypeList(folder);
    // Failing to find or read a list yields no names with the reason in source, never an error.
    if (!list) return {{}, QStringLiteral("no names: no type list was read, and the folder holds no Tartypes.txt")};
    auto read = ReadTypeListFile(*list);
    if (const auto* error = std::get_if<FileError>(&read)) return {{}, QStringLiteral("no names: ") + error->message};
    return {std::move(std::get<std::vector<std::string>>(read)), QStringLiteral("the names of %1").arg(ShownName(*list))};
}

bool IsRecordFileName(QStringView name) { return file_access::KindOfName(name) == file_access::FileKind::Record; }

RecordFileRow ReadRecordFileRow(const QString& path, const std::vector<std::string>& typeNames, const QString& folder) {
    RecordFileRow row = NamedRow(file_access::NameOf(path), typeNames);
    auto read = ReadFileHead(path, folder);
    // An unreadable file keeps its row with the problem and no bytes, so it still shows in the
    // table.
    if (const auto* error = std::get_if<FileError>(&read)) {
        row.problem = error->reason.toStdString();
    } else {
        row.bytes = RecordBytesOf(std::get<FileHead>(read));
        row.header = HeaderOf(std::get<FileHead>(read));
    }
    return row;
}

file_access::FileResult<std::vector<RecordFileRow>> ReadRecordFolder(const QString& folder,
                                                                     const std::vector<std::string>& typeNames) {
    // Keeps only names classed as records, in the order ListFiles returns them.
    auto listed = file_access::ListFiles(folder, IsRecordFileName);
    if (auto* error = std::get_if<FileError>(&listed)) return std::move(*error);
    std::vector<RecordFileRow> rows;
    const QStringList& names = std::get<QStringList>(listed);
    rows.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names) rows.push_back(ReadRecordFileRow(file_access::PathIn(folder, name), typeNames, folder));
    return rows;
}

QString RecordFilePath(const QString& folder, const RecordFileRow& row) {
    return file_access::PathIn(folder, QString::fromStdString(row.file));
}

PatchReport PatchRecordFiles(const std::vector<RecordSave>& saves, PatchMode mode) {
    PatchReport report;
    // Every file is opened and read before the first is written.
    std::vector<std::unique_ptr<Target>> targets;
    std::vector<bool> ready;
    // Every save is prepared even after one fails, so failures hold every file's reason.
    for (const RecordSave& save : saves) {
        targets.push_back(std::make_unique<Target>(save));
        const std::optional<QString> failure = Prepare(*targets.back(), mode != PatchMode::DryRun);
        if (failure) report.failures << *failure;
        ready.push_back(!failure);
    }
    // Same-file checks need every identity, so they run only after all opens.
    const QStringList sameFile = SameFileRefusals(targets);
    report.failures << sameFile;
    // A dry run also counts as all-or-nothing, so any failure returns before patches are reported.
    const bool allOrNothing = mode != PatchMode::EachFile;
    // Saves sharing a file stop every mode, EachFile included.
    if ((!report.failures.isEmpty() && allOrNothing) || !sameFile.isEmpty()) {
        if (mode != PatchMode::DryRun) report.failures << QStringLiteral("No file was written.");
        for (const auto& target : targets) {
            if (target->created) (void)PutBack(*target, 0);  // a file opened to be made goes again
        }
        return report;
    }
    // Reaching here in a dry run means every target prepared, so each patch is reported.
    if (mode == PatchMode::DryRun) {
        for (const auto& target : targets) report.patched.push_back(target->patch);
        return report;
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // Reached only in EachFile mode: an unprepared file is skipped, and one its open made is
        // removed.
        if (!ready[i]) {
            if (targets[i]->created) (void)PutBack(*targets[i], 0);
            continue;
        }
        const std::optional<WriteFailure> failure = Write(*targets[i]);
        if (!failure) {
            report.patched.push_back(targets[i]->patch);
            continue;
        }
        // In EachFile mode, or when the first file fails and nothing else was written, the message
        // names that file alone.
        if (!allOrNothing || i == 0) {
            report.failures << WriteFailureText(*targets[i], *failure);
            continue;
        }
        // Earlier writes are undone and patched is cleared, so the report names no file as saved.
        report.failures << PutBackAll(targets, i, *failure);
        report.patched.clear();
        return report;
    }
    return report;
}

QString PatchedFilesReport(const QStringList& names) {
    const QString files = names.size() == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(names.size());
    // FileHeadLength - 1 gives 73, the last patched offset.
    return QStringLiteral("Patched bytes 0 to %1 of %2: %3.")
        .arg(FileHeadLength - 1)
        .arg(files, names.join(QStringLiteral(", ")));
}

file_access::FileResult<RecordsCsv> ReadRecordsCsv(const QString& path, const std::vector<RecordFileRow>& table,
                                                   const QString& folder, const QString& hint) {
    auto read = file_access::ReadBytes(path);
    if (auto* error = std::get_if<FileError>(&read)) return std::move(*error);
    // This text is appended to errors about a file the table does not hold.
    const std::string searched = QStringLiteral(" in the folder %1%2").arg(ShownName(folder), hint).toStdString();
    auto parsed = ParseRecordsCsv(View(std::get<QByteArray>(read)), table, searched);
    if (const auto* refused = std::get_if<RecordCsvError>(&parsed)) return file_access::NotImported(path, refused->message);
    return std::move(std::get<RecordsCsv>(parsed));
}

std::vector<RecordSave> SavesOfCsv(const RecordsCsv& csv, const std::vector<RecordFileRow>& table, const QString& folder,
                                   const QString& csvName) {
    std::vector<RecordSave> saves;
    for (const RecordChange& change : csv.changes) {
        const RecordFileRow& row = table[change.row];
        // The CSV's Base if the row has one, else what the table read. An unreadable row has no
        // bytes, so its save has no base, writes the whole record, and may create the file.
        const std::optional<RecordBytes> base = change.base ? std::optional(RecordBytesOf(*change.base)) : row.bytes;
        // changesFrom is set only with a Base, so only then do messages name the CSV as the
        // source.
        saves.push_back({RecordFilePath(folder, row), base, change.bytes, folder, change.base ? csvName : QString()});
    }
    return saves;
}

QString BaseNote(const RecordsCsv& csv, const QString& csvName) {
    if (!csv.baseColumn) {
        return QStringLiteral(
                   "%1 has no Base column, so each value in it is taken as given, and a value it holds otherwise "
                   "than the file does is written.")
            .arg(csvName);
    }
    // Every row carries its Base, so there is nothing to note.
    if (csv.rowsWithoutBase == 0) return {};
    // With one row and "r.csv" this gives "1 of r.csv row has no Base, so each value in it is
    // taken as given."
    return QStringLiteral("%1 of %2 %3 no Base, so each value in %4 is taken as given.")
        .arg(csv.rowsWithoutBase)
        .arg(csvName, csv.rowsWithoutBase == 1 ? QStringLiteral("row has") : QStringLiteral("rows have"),
             csv.rowsWithoutBase == 1 ? QStringLiteral("it") : QStringLiteral("them"));
}

std::optional<QString> FindTypeList(const QString& folder) {
    auto listed = file_access::ListFiles(
        folder, [](QStringView name) { return file_access::KindOfName(name) == file_access::FileKind::Types; });
    const auto* names = std::get_if<QStringList>(&listed);
    // A listing error counts as no list; with several matches, the first listed is taken.
    if (!names || names->isEmpty()) return std::nullopt;
    return file_access::PathIn(folder, names->front());
}

}  // namespace target_model
