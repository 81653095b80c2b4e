/*
 * Converts between file-system names held as raw bytes and QStrings that keep every byte, then
 * opens, lists and compares files through system calls on those bytes. NameOfBytes and BytesOfName
 * undo each other: UTF-8 runs become text, and every other byte becomes a lone surrogate in
 * U+DC80..U+DCFF that BytesOfName turns back into the byte. OpenFile, ReadEntries and the stat
 * helpers all pass names through BytesOfName before touching the system, and ShownName gives the
 * form used in messages. OpenFile checks that the open descriptor lies under a given folder, so
 * the check concerns the file actually opened rather than a second lookup of its name.
 */
#include "file_names.h"

#include "escaped_text.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace file_access {
namespace {

// One lone surrogate for each byte 0x80..0xFF: byte b maps to FirstStandIn + b - 0x80, so 0xE9
// gives U+DCE9.
constexpr char16_t FirstStandIn = 0xDC80;  // byte 0x80
constexpr char16_t LastStandIn = 0xDCFF;   // byte 0xFF

bool IsStandIn(QChar character) { return character.unicode() >= FirstStandIn && character.unicode() <= LastStandIn; }

// Deleter so that, once opendir has succeeded, the unique_ptr closes the DIR stream on every
// return from ReadEntries.
struct ClosesFolder {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// realpath with a null buffer allocates its result, which the unique_ptr frees with std::free; an
// empty string means the path could not be resolved, as with a missing file or a dangling link.
std::string RealPath(const QByteArray& path) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.constData(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

// Where the open file lies, as the system resolved it when it was opened.
std::string PathOfOpenFile(int descriptor) {
    // readlink adds no terminating NUL, so the buffer is PATH_MAX long, at most size - 1 bytes are
    // read, and the string is cut to the length returned; a failure gives an empty path, which
    // OpenFile replaces with a realpath lookup.
    std::string path(PATH_MAX, '\0');
    const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), path.data(), path.size() - 1);
    if (length <= 0) return {};
    path.resize(static_cast<std::size_t>(length));
    return path;
}

// A slash is appended so that "/mods/a" does not count "/mods/ab/x" as inside it; the root "/"
// already ends in one. If either path is empty the system gave no answer, and the file counts as
// outside.
bool LiesIn(const std::string& path, const std::string& folder) {
    return !path.empty() && !folder.empty() && path.starts_with(folder == "/" ? folder : folder + '/');
}

// Read-write maps to O_RDWR, write alone to O_WRONLY, and anything else to O_RDONLY. No O_TRUNC or
// O_APPEND is added, so a write patches bytes in place; O_CLOEXEC keeps the descriptor out of
// child processes.
int OpenFlags(QIODevice::OpenMode mode) {
    const int access = (mode & QIODevice::WriteOnly) ? ((mode & QIODevice::ReadOnly) ? O_RDWR : O_WRONLY) : O_RDONLY;
    return access | O_CLOEXEC;
}

// Opens the name; a symbolic link is followed only where a folder leaves the
// check to the file opened. Gives the descriptor, or -1 with errno set.
int OpenDescriptor(const QByteArray& path, int flags, bool create, bool followLinks, bool& created) {
    // created is reset first because OpenFile may call this twice with the same field.
    created = false;
    const int noFollow = followLinks ? 0 : O_NOFOLLOW;
    // The plain open comes first so that an existing file is used as it is. O_CREAT|O_EXCL is
    // tried only on ENOENT with create set, and it fails if the file appears between the two
    // calls, so created is true only when this call made the file.
    int descriptor = ::open(path.constData(), flags | noFollow);
    if (descriptor < 0 && errno == ENOENT && create) {
        descriptor = ::open(path.constData(), flags | noFollow | O_CREAT | O_EXCL, 0666);
        created = descriptor >= 0;
    }
    // Under O_NOFOLLOW a name that is a symbolic link fails with ELOOP. Returning -2 tells
    // OpenFile to reopen the file following the link and then check where it landed; -1 is a plain
    // failure.
    if (descriptor < 0 && errno == ELOOP && !followLinks) return -2;
    return descriptor;
}

}  // namespace

// A name of ASCII bytes only is copied through Latin-1 directly. Otherwise each UTF-8 sequence
// that common::NextUtf8 accepts is decoded as text, and each byte it refuses becomes U+DC80 +
// (byte - 0x80) and is consumed alone: the bytes 'a', 0xE9, 'b' give "a", U+DCE9, "b".
QString NameOfBytes(std::string_view bytes) {
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString name;
    name.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t start = i;
        if (!common::NextUtf8(bytes, i)) {
            name += QChar(static_cast<char16_t>(FirstStandIn + static_cast<unsigned char>(bytes[i]) - 0x80));
            ++i;
            continue;
        }
        name += QString::fromUtf8(bytes.data() + start, static_cast<qsizetype>(i - start));
    }
    return name;
}

// A name that is all text goes through QFile::encodeName, as Qt would handle it. Otherwise the
// name is rebuilt character by character: a surrogate in the byte range becomes its byte again,
// and every other character is written as UTF-8, so NameOfBytes of the result gives back the same
// QString.
QByteArray BytesOfName(const QString& name) {
    if (NameIsText(name)) return QFile::encodeName(name);
    QByteArray bytes;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (IsStandIn(name[i])) {
            bytes += static_cast<char>(name[i].unicode() - FirstStandIn + 0x80);
            continue;
        }
        // A surrogate pair stays together.
        const qsizetype length = name[i].isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        bytes += name.mid(i, length).toUtf8();
        i += length - 1;
    }
    return bytes;
}

// BytesOfName and ShownName use this test to take their direct path.
bool NameIsText(const QString& name) { return std::none_of(name.begin(), name.end(), IsStandIn); }

// Each byte character is written as \x and two hex digits. toUpper capitalises the digits but also
// turns \x into \X, which the final replace undoes, so byte 0xE9 appears as \xE9.
QString ShownName(const QString& name) {
    if (NameIsText(name)) return name;
    QString shown;
    for (QChar character : name) {
        shown += IsStandIn(character)
                     ? QStringLiteral("\\x%1").arg(character.unicode() - FirstStandIn + 0x80, 2, 16, QLatin1Char('0')).toUpper()
                     : QString(character);
    }
    return shown.replace(QStringLiteral("\\X"), QStringLiteral("\\x"));
}

// Callers must call this right after the failing system call, since any later call may overwrite
// errno.
QString SystemErrorText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Resolves the byte form, so names that are not UTF-8 still resolve, and converts the result back
// the same way; the result is empty where realpath fails.
QString RealPath(const QString& path) {
    const std::string real = RealPath(BytesOfName(path));
    return real.empty() ? QString() : NameOfBytes(real);
}

// umask can only be read by setting it, so it is set to 0 and restored at once. For example, 0666
// under the mask 022 gives 0644.
unsigned NewPermissions(unsigned requested) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return requested & ~mask;
}

// Without a folder the name is opened following links, and no location is checked. With a folder,
// the first open refuses links; a link is then reopened following it, and the file it leads to is
// checked.
std::variant<OpenedFile, QString> OpenFile(QFile& file, const QString& path, QIODevice::OpenMode mode, const QString& folder,
                                           bool create) {
    const QByteArray bytes = BytesOfName(path);
    const int flags = OpenFlags(mode);
    OpenedFile opened;
    int descriptor = OpenDescriptor(bytes, flags, create, folder.isEmpty(), opened.created);
    const bool followedLink = descriptor == -2;
    if (followedLink) descriptor = OpenDescriptor(bytes, flags, false, true, opened.created);  // checked below
    if (descriptor < 0) return SystemErrorText();
    // A name of the folder's own that is no link lies in it; anything else is checked where it was opened.
    const QString name = NameOf(path);
    // A path that is exactly PathIn(folder, name), with a real name, can only point into the
    // folder when it is not a link. Any other spelling, such as "sub/../../x" or a path under
    // another folder, is checked against where the descriptor lies.
    const bool plainName = path == PathIn(folder, name) && name != QStringLiteral("..") && name != QStringLiteral(".");
    struct stat status {};
    QString refusal;
    // fstat on the descriptor describes the file that was opened, not whatever the name leads to
    // now.
    if (::fstat(descriptor, &status) != 0) {
        refusal = SystemErrorText();
    } else if (S_ISDIR(status.st_mode)) {
        refusal = QStringLiteral("it is a folder, not a file.");
    } else if (!S_ISREG(status.st_mode)) {
        refusal = (mode & QIODevice::WriteOnly)
                      ? QStringLiteral("it is a device or a pipe, not a file whose bytes can be patched in place.")
                      : QStringLiteral("it is a device or a pipe, not a file that can be read.");
    } else if (!folder.isEmpty() && (followedLink || !plainName)) {
        // The resolved path of the open descriptor is compared with the resolved folder, so links
        // within the folder's own path do not cause a false refusal.
        const std::string where = PathOfOpenFile(descriptor);
        const std::string realFolder = RealPath(BytesOfName(folder));
        if (!LiesIn(where.empty() ? RealPath(bytes) : where, realFolder)) {
            refusal = QStringLiteral("it is a link to %1, outside the folder %2; it is neither read nor written here.")
                          .arg(ShownName(NameOfBytes(where.empty() ? RealPath(bytes) : where)), ShownName(folder));
        }
    }
    // On success QFile takes the descriptor and closes it when it closes, so the descriptor must
    // not be closed here; the identity is the device and inode that fstat reported.
    if (refusal.isEmpty() && file.open(descriptor, mode, QFileDevice::AutoCloseHandle)) {
        opened.identity = {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
        return opened;
    }
    // Every refusal closes the descriptor here and removes the file only if this call created it,
    // so a refused open leaves no new empty file behind and never deletes an existing one.
    if (refusal.isEmpty()) refusal = file.errorString();
    ::close(descriptor);
    if (opened.created) ::unlink(bytes.constData());
    return refusal;
}

namespace {

// The folder's regular files (links to them followed), its folders and its
// links to folders, whose names the test accepts.
FileResult<FolderEntries> ReadEntries(const QString& folder, const std::function<bool(QStringView name)>& accepts) {
    // Entries are examined with fstatat relative to the open folder's descriptor, using the raw
    // bytes readdir gave as names, without rebuilding paths.
    const QByteArray folderBytes = BytesOfName(folder);
    const std::unique_ptr<DIR, ClosesFolder> dir(::opendir(folderBytes.constData()));
    if (!dir) {
        const QString reason = SystemErrorText();
        return FileError{QStringLiteral("Could not list the folder %1: %2").arg(ShownName(folder), reason), reason};
    }
    FolderEntries entries;
    const int folderHandle = ::dirfd(dir.get());
    while (const dirent* entry = ::readdir(dir.get())) {
        // "." and ".." are skipped before the filter, so the test never sees them.
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        const QString name = NameOfBytes(entry->d_name);
        if (!accepts(name)) continue;
        bool isFile = entry->d_type == DT_REG;
        bool isFolder = entry->d_type == DT_DIR;
        bool isLinkedFolder = false;
        // Links, and entries whose type the file system does not report, are looked up twice: once
        // following the link to learn what it leads to, and once on the entry itself to tell a
        // link from a plain entry. A link to a regular file counts as a file; a link to a folder
        // is kept apart from real folders.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat target {};
            struct stat itself {};
            const bool leads = ::fstatat(folderHandle, entry->d_name, &target, 0) == 0;
            const bool link =
                ::fstatat(folderHandle, entry->d_name, &itself, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(itself.st_mode);
            isFile = leads && S_ISREG(target.st_mode);
            isFolder = leads && S_ISDIR(target.st_mode) && !link;
            isLinkedFolder = leads && S_ISDIR(target.st_mode) && link;
        }
        if (isFile) entries.files << name;
        if (isFolder) entries.folders << name;
        if (isLinkedFolder) entries.linkedFolders << name;
        // Only entries that readdir reports as links can be broken. Such an entry is neither a
        // file nor a folder link, and faccessat, which follows the link, finds nothing at its end.
        // A link that leads to an existing device or pipe is in none of the lists.
        if (entry->d_type == DT_LNK && !isFile && !isLinkedFolder && ::faccessat(folderHandle, entry->d_name, F_OK, 0) != 0)
            entries.brokenLinks << name;
    }
    return entries;
}

// Sorts without regard to case and breaks ties with the exact comparison, so names that differ
// only in case always sort the same way: "A.dat" comes before "a.dat" since 'A' is below 'a'.
void SortIgnoringCase(QStringList& names) {
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = QString::compare(a, b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
}

}  // namespace

// Only the regular files, links to them included, are returned; the folders read along with them
// are dropped.
FileResult<QStringList> ListFiles(const QString& folder, const std::function<bool(QStringView name)>& accepts) {
    auto read = ReadEntries(folder, accepts);
    if (auto* error = std::get_if<FileError>(&read)) return std::move(*error);
    QStringList& names = std::get<FolderEntries>(read).files;
    SortIgnoringCase(names);
    return std::move(names);
}

FileResult<QStringList> ListFolders(const QString& folder) {
    auto read = ReadEntries(folder, [](QStringView) { return true; });
    if (auto* error = std::get_if<FileError>(&read)) return std::move(*error);
    QStringList& names = std::get<FolderEntries>(read).folders;
    SortIgnoringCase(names);
    return std::move(names);
}

// Unsorted: the lists keep readdir's order.
FileResult<FolderEntries> ListEntries(const QString& folder) {
    return ReadEntries(folder, [](QStringView) { return true; });
}

// stat follows links, so a link and its target give the same identity; a dangling link or a
// missing path gives none.
std::optional<FileIdentity> IdentityOf(const QString& path) {
    struct stat status {};
    if (::stat(BytesOfName(path).constData(), &status) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// Equal strings count as the same file even if nothing exists there. Otherwise both paths must
// exist and match, so two missing paths are never the same file.
bool SameFile(const QString& first, const QString& second) {
    if (first == second) return true;
    const std::optional<FileIdentity> a = IdentityOf(first);
    return a && a == IdentityOf(second);
}

bool Exists(const QString& path) { return IdentityOf(path).has_value(); }

bool IsFolder(const QString& path) {
    struct stat status {};
    return ::stat(BytesOfName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

// "a" gives ".", "/a" gives "/" so the root is kept, and "x/y/z" gives "x/y".
QString FolderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

// Without a slash, lastIndexOf gives -1, so the whole path is the name.
QString NameOf(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

// An empty folder leaves the name relative, and a folder that already ends in a slash gets no
// second one: PathIn("/", "a") is "/a".
QString PathIn(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

}  // namespace file_access
