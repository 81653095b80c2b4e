#include "merged_folder.h"

#include "file_names.h"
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
    const int descriptor = ::open(BytesOfName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return false;
    const bool flushed = (everything ? ::syncfs(descriptor) : ::fsync(descriptor)) == 0;
    ::close(descriptor);
    return flushed;
}

// The folders below `root` that a file's path needs, made where missing and kept in `made`.
std::optional<QString> MakeFolders(const QString& root, const QString& path, QStringList& made) {
    const QStringList parts = path.split(QLatin1Char('/'));
    QString folder = root;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        folder = file_access::PathIn(folder, parts[i]);
        if (made.contains(folder)) continue;
        if (::mkdir(BytesOfName(folder).constData(), 0777) != 0) return file_access::SystemErrorText();
        made << folder;
    }
    return std::nullopt;
}

std::optional<QString> WriteNewFile(const QString& path, const std::string& bytes) {
    const int descriptor = ::open(BytesOfName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) return file_access::SystemErrorText();
    qint64 written = 0;
    std::optional<QString> failure;
    if (!file_access::WriteAll(descriptor, bytes, written)) failure = file_access::WriteFailure(written, bytes.size());
    if (::close(descriptor) != 0 && !failure) failure = file_access::SystemErrorText();
    return failure;
}

}  // namespace

std::optional<QString> RefuseOut(const QString& out, const std::vector<QString>& inputs) {
    const QString shown = ShownName(out);
    // OUT, or where it would be made, and every folder above it.
    QString at = out;
    while (!file_access::Exists(at) && at != file_access::FolderOf(at)) at = file_access::FolderOf(at);
    QString real = file_access::RealPath(at);
    while (!real.isEmpty()) {
        const std::optional<file_access::FileIdentity> identity = file_access::IdentityOf(real);
        for (const QString& input : inputs) {
            if (identity && identity == file_access::IdentityOf(input)) {
                return QStringLiteral(
                           "%1 is, or lies inside, %2, one of the folders it is made from; nothing is ever "
                           "written into the original or a mod.")
                    .arg(shown, ShownName(input));
            }
        }
        if (real == QStringLiteral("/")) break;
        real = file_access::FolderOf(real);
    }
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

std::optional<QString> WriteMergedFolder(const QString& out, const std::vector<MergedFile>& files) {
    QString trimmed = out;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/'))) trimmed.chop(1);
    const QString parent = file_access::FolderOf(trimmed);
    const QString couldNot = QStringLiteral("Could not write the merged files to %1: ").arg(ShownName(out));
    const QString nothingLeft = QStringLiteral(" Nothing was written.");
    QByteArray temporary =
        BytesOfName(file_access::PathIn(parent, QStringLiteral(".%1.merging-XXXXXX").arg(file_access::NameOf(trimmed))));
    if (!::mkdtemp(temporary.data())) return couldNot + file_access::SystemErrorText() + QLatin1Char('.') + nothingLeft;
    const QString building = file_access::NameOfBytes(temporary.toStdString());
    std::optional<QString> failure;
    if (::chmod(temporary.constData(), file_access::NewPermissions(0777)) != 0) failure = file_access::SystemErrorText();
    QStringList made{building};
    for (const MergedFile& file : files) {
        if (failure) break;
        if ((failure = MakeFolders(building, file.path, made))) break;
        if (std::optional<QString> written = WriteNewFile(file_access::PathIn(building, file.path), file.bytes))
            failure = QStringLiteral("%1: %2").arg(ShownName(file.path), *written);
    }
    if (!failure && !FlushFolder(building, true)) failure = file_access::SystemErrorText();
    if (!failure && ::rename(temporary.constData(), BytesOfName(trimmed).constData()) != 0)
        failure = file_access::SystemErrorText();
    if (failure) {
        RemoveTree(building);
        return couldNot + *failure + QLatin1Char('.') + nothingLeft;
    }
    (void)FlushFolder(parent);
    return std::nullopt;
}

}  // namespace folder_compare
