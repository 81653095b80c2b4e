/*
 * Builds one merged file per compared file from the decision on it, then writes them all into a
 * fresh hidden folder beside OUT and renames that folder onto OUT, so OUT appears whole or not at
 * all. MergeFile picks the form: a version's file copied whole, a record's merged head followed by
 * one version's tail, or a list rebuilt as a type list or string image. InputsOf collects the
 * stamps of every version read, and WriteMergedFolder checks them only after all files are written
 * and before the rename. RefuseOut tells why OUT cannot take the files.
 */
#include "merged_folder.h"

#include "file_names.h"
#include "record_merge.h"
#include "str_format.h"
#include "type_list.h"
#include "whole_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

namespace folder_compare {
namespace {

using file_access::BytesOfName;
using file_access::ShownName;

// The folder and everything it holds, removed as far as it goes.
void RemoveTree(const QString& folder) {
    // Removal is best effort: unlink and rmdir errors are ignored. Files go first and subfolders
    // recursively, so the final rmdir only succeeds once the folder is empty; if listing fails,
    // only that rmdir is tried.
    auto listed = file_access::ListEntries(folder);
    if (const auto* entries = std::get_if<file_access::FolderEntries>(&listed)) {
        for (const QString& name : entries->files) ::unlink(BytesOfName(file_access::PathIn(folder, name)).constData());
        for (const QString& name : entries->folders) RemoveTree(file_access::PathIn(folder, name));
    }
    ::rmdir(BytesOfName(folder).constData());
}

// Flushes the folder's entry list, or with `everything` every file of its file
// system at once: one flush for a folder of many new files instead of one each.
bool FlushFolder(const QString& folder, bool everything = false) {
    // O_DIRECTORY makes the open fail on anything but a folder. fsync on a folder's descriptor
    // flushes its entries; syncfs flushes the whole file system holding it. On false, errno is
    // left for the caller's SystemErrorText.
    const int descriptor = ::open(BytesOfName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return false;
    const bool flushed = (everything ? ::syncfs(descriptor) : ::fsync(descriptor)) == 0;
    ::close(descriptor);
    return flushed;
}

// The folders below `root` that a file's path needs, made where missing and kept in `made`.
std::optional<QString> MakeFolders(const QString& root, const QString& path, QStringList& made) {
    // For "a/b/c.dat" the parts are a, b and c.dat; the loop stops before the last part and makes
    // root/a, then root/a/b. A folder already in `made` is skipped, so two files in one folder
    // make it once.
    const QStringList parts = path.split(QLatin1Char('/'));
    QString folder = root;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        folder = file_access::PathIn(folder, parts[i]);
        if (made.contains(folder)) continue;
        // Folders made before a failure stay, and are removed with the rest by the caller.
        if (::mkdir(BytesOfName(folder).constData(), 0777) != 0) return file_access::SystemErrorText();
        made << folder;
    }
    return std::nullopt;
}

std::optional<QString> WriteNewFile(const QString& path, const MergedFile& file) {
    // O_EXCL refuses an existing file, so two merged files with one path fail instead of one
    // replacing the other. The bytes are written first, then `rest` is appended from its offset.
    const int descriptor = ::open(BytesOfName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) return file_access::SystemErrorText();
    qint64 written = 0;
    std::optional<QString> failure;
    if (!file_access::WriteAll(descriptor, file.bytes, written)) failure = file_access::WriteFailure(written, file.bytes.size());
    if (!failure && file.rest) failure = file_access::CopyRest(file.rest->path, file.rest->offset, file.rest->stamp, descriptor);
    // A close error is kept only when nothing failed earlier, so the first failure is the one
    // reported.
    if (::close(descriptor) != 0 && !failure) failure = file_access::SystemErrorText();
    return failure;
}

std::optional<CopySource> SourceOf(const FileComparison& file, std::size_t version, std::uint64_t offset) {
    // None where the version is out of range or its file was not read (no stamp), which also
    // covers a folder that lacks the file.
    if (version >= file.stamps.size() || !file.stamps[version]) return std::nullopt;
    return CopySource{file.file.paths[version], offset, *file.stamps[version]};
}

QString Named(const FileComparison& file, const QString& why) {
    return QStringLiteral("%1: %2").arg(ShownName(file.file.shown), why);
}

// The version a whole-file place is decided for, if one is.
std::optional<std::size_t> WholeVersion(const FileComparison& file, const FileDecision& decision) {
    // Only the first difference and resolution are looked at: a whole or damaged comparison has
    // one Whole difference. A version chosen that has no value there lacks the file, so it gives
    // none.
    const common::Resolution& resolution = decision.resolutions.front();
    if (resolution.from != common::Resolution::From::Version || !file.differences.front().values[resolution.version])
        return std::nullopt;
    return resolution.version;
}

}  // namespace

std::variant<std::optional<MergedFile>, QString> MergeFile(const FileComparison& file, const FileDecision& decision) {
    // Left out, or nothing differs: no file and no error.
    if (decision.leftOut || file.differences.empty()) return std::optional<MergedFile>();
    // Every difference must be decided. A damaged open place gets its own message, checked before
    // the general open one.
    for (std::size_t i = 0; i < file.differences.size(); ++i) {
        const bool decided = decision.resolutions[i].from != common::Resolution::From::Open;
        if (!decided && file.differences[i].status == common::Status::Damaged) {
            return Named(file, QStringLiteral("it cannot be read as its kind; take a folder's whole file, or leave it out"));
        }
        if (!decided) return Named(file, QStringLiteral("a value two mods changed differently is not chosen yet"));
    }
    MergedFile merged{file.file.shown, {}, {}};
    // Whole and damaged files carry no bytes of their own; the chosen version is copied from
    // offset 0.
    if (file.whole || file.differences.front().status == common::Status::Damaged) {
        const std::optional<std::size_t> version = WholeVersion(file, decision);
        // `merged.rest` is set inside the condition. It stays empty, and this fails, when no
        // version is decided or the decided one was not read.
        if (!version || !(merged.rest = SourceOf(file, *version, 0))) return Named(file, QStringLiteral("no version is decided"));
        return std::optional(std::move(merged));
    }
    if (file.file.kind == Kind::Record) {
        target_model::FileHead original{};
        // Takes as many bytes from originalHead as FileHead holds, so originalHead must be at
        // least that long.
        std::copy_n(file.originalHead.begin(), original.size(), original.begin());
        const target_model::FileHead head = target_model::MergedRecordHead(original, file.differences, decision.resolutions);
        merged.bytes.assign(head.begin(), head.end());
        // The tail starts right after the head, so the merged file is the merged head followed by
        // the decided version's bytes from offset head.size() on.
        merged.rest = SourceOf(file, target_model::TailVersion(file.differences, decision.resolutions), head.size());
        if (!merged.rest) return Named(file, QStringLiteral("the version whose tail it takes was not read"));
        return std::optional(std::move(merged));
    }
    // Type lists and string tables are both merged row by row onto the original's rows.
    const common::Lines list = common::MergedList(file.originalLines, file.differences, decision.resolutions);
    if (file.file.kind == Kind::Types) {
        merged.bytes = target_model::BuildTypeList(list);
        return std::optional(std::move(merged));
    }
    // A list the string file form cannot hold is refused with the builder's own reason.
    if (const std::optional<std::string> refusal = string_editor::StrImageRefusal(list))
        return Named(file, QString::fromStdString(*refusal));
    merged.bytes = std::get<std::string>(string_editor::BuildStrImage(list));
    return std::optional(std::move(merged));
}

// One input per version that was read, in file order and then version order; versions lacking the
// file are skipped.
std::vector<MergeInput> InputsOf(const std::vector<FileComparison>& files) {
    std::vector<MergeInput> inputs;
    for (const FileComparison& file : files) {
        for (std::size_t i = 0; i < file.stamps.size(); ++i) {
            if (file.stamps[i]) inputs.push_back({file.file.paths[i], *file.stamps[i]});
        }
    }
    return inputs;
}

std::optional<QString> RefuseOut(const QString& out, const std::vector<QString>& inputs) {
    const QString shown = ShownName(out);
    // OUT, or where it would be made, and every folder above it.
    QString at = out;
    while (!file_access::Exists(at) && at != file_access::FolderOf(at)) at = file_access::FolderOf(at);
    // RealPath resolves links, so each folder above is compared as it really is. An empty result
    // skips the check.
    QString real = file_access::RealPath(at);
    while (!real.isEmpty()) {
        const std::optional<file_access::FileIdentity> identity = file_access::IdentityOf(real);
        for (const QString& input : inputs) {
            // An identity that cannot be read matches nothing.
            if (identity && identity == file_access::IdentityOf(input)) {
                return QStringLiteral(
                           "%1 is, or lies inside, %2, one of the folders it is made from; nothing is ever "
                           "written into the original or a mod.")
                    .arg(shown, ShownName(input));
            }
        }
        // Stops after the root is checked, since the walk would otherwise go on from it.
        if (real == QStringLiteral("/")) break;
        real = file_access::FolderOf(real);
    }
    // An existing OUT must be an empty folder. A listing that fails counts as holding nothing.
    // Seven entries show as the first five and ", …".
    if (file_access::Exists(out)) {
        if (!file_access::IsFolder(out))
            return QStringLiteral("%1 is a file, and the merged files need a new or empty folder.").arg(shown);
        auto files = file_access::ListFiles(out, [](QStringView) { return true; });
        auto folders = file_access::ListFolders(out);
        QStringList held;
        if (const auto* names = std::get_if<QStringList>(&files)) held << *names;
        if (const auto* names = std::get_if<QStringList>(&folders)) held << *names;
        if (!held.isEmpty()) {
            return QStringLiteral("%1 holds files already (%2); the merged files need a new or empty folder.")
                .arg(shown, held.mid(0, 5).join(QStringLiteral(", ")) + (held.size() > 5 ? QStringLiteral(", …") : QString()));
        }
    }
    return std::nullopt;
}

std::optional<QString> WriteMergedFolder(const QString& out, const std::vector<MergedFile>& files,
                                         const std::vector<MergeInput>& inputs) {
    QString trimmed = out;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/'))) trimmed.chop(1);
    const QString parent = file_access::FolderOf(trimmed);
    const QString couldNot = QStringLiteral("Could not write the merged files to %1: ").arg(ShownName(out));
    const QString nothingLeft = QStringLiteral(" Nothing was written.");
    // The temporary folder sits in OUT's parent, on the same file system, so rename can move it.
    // mkdtemp fills the six X's in place, so the bytes must be writable.
    QByteArray temporary =
        BytesOfName(file_access::PathIn(parent, QStringLiteral(".%1.merging-XXXXXX").arg(file_access::NameOf(trimmed))));
    if (!::mkdtemp(temporary.data())) return couldNot + file_access::SystemErrorText() + QLatin1Char('.') + nothingLeft;
    // The path mkdtemp actually made.
    const QString building = file_access::NameOfBytes(temporary.toStdString());
    std::optional<QString> failure;
    // mkdtemp makes the folder for its owner only; chmod gives it the mode NewPermissions derives
    // from 0777.
    if (::chmod(temporary.constData(), file_access::NewPermissions(0777)) != 0) failure = file_access::SystemErrorText();
    // Seeded with the building folder, so MakeFolders never tries to make it.
    QStringList made{building};
    for (const MergedFile& file : files) {
        if (failure) break;
        if ((failure = MakeFolders(building, file.path, made))) break;
        if (std::optional<QString> written = WriteNewFile(file_access::PathIn(building, file.path), file))
            failure = QStringLiteral("%1: %2").arg(ShownName(file.path), *written);
    }
    // What was compared is what is merged: an input written since stops it.
    for (const MergeInput& input : inputs) {
        // Checked after every file is written, so a change made during the copying also stops the
        // merge.
        if (failure) break;
        failure = file_access::ChangedSince(input.path, input.stamp);
    }
    // One syncfs puts every new file on the disk before any of them appears under OUT's name.
    if (!failure && !FlushFolder(building, true)) failure = file_access::SystemErrorText();
    // rename replaces OUT only when it is missing or an empty folder. An OUT that gained files in
    // the meantime makes it fail instead of being overwritten.
    if (!failure && ::rename(temporary.constData(), BytesOfName(trimmed).constData()) != 0)
        failure = file_access::SystemErrorText();
    if (failure) {
        // The whole building folder goes, partial files included, so OUT is left untouched.
        RemoveTree(building);
        return couldNot + *failure + QLatin1Char('.') + nothingLeft;
    }
    (void)FlushFolder(parent);
    // OUT is in place here. The parent's flush just above makes the rename last; its result is
    // ignored, since the merge has already happened.
    return std::nullopt;
}

}  // namespace folder_compare
