#include "file_names.h"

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

namespace file_access {
namespace {

constexpr char16_t FirstStandIn = 0xDC80;  // byte 0x80
constexpr char16_t LastStandIn = 0xDCFF;   // byte 0xFF

bool IsStandIn(QChar character) { return character.unicode() >= FirstStandIn && character.unicode() <= LastStandIn; }

// The length of the UTF-8 sequence at the start of the bytes, or 0 where it is none.
std::size_t Utf8Length(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || length > bytes.size()) return 0;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[k]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < Smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

struct ClosesFolder {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

QString ErrnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

std::string RealPath(const QByteArray& path) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.constData(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

}  // namespace

QString NameOfBytes(std::string_view bytes) {
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString name;
    name.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t length = Utf8Length(bytes.substr(i));
        if (length == 0) {
            name += QChar(static_cast<char16_t>(FirstStandIn + static_cast<unsigned char>(bytes[i]) - 0x80));
            ++i;
            continue;
        }
        name += QString::fromUtf8(bytes.data() + i, static_cast<qsizetype>(length));
        i += length;
    }
    return name;
}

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

bool NameIsText(const QString& name) { return std::none_of(name.begin(), name.end(), IsStandIn); }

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

std::optional<QString> OpenExisting(QFile& file, const QString& path, QIODevice::OpenMode mode) {
    if (NameIsText(path)) {
        file.setFileName(path);
        if (file.open(mode | QIODevice::ExistingOnly)) return std::nullopt;
        return file.errorString();
    }
    // Qt would turn the stand-ins into other bytes: the system opens the name's own.
    const int flags = (mode & QIODevice::WriteOnly) ? ((mode & QIODevice::ReadOnly) ? O_RDWR : O_WRONLY) : O_RDONLY;
    const int descriptor = ::open(BytesOfName(path).constData(), flags | O_CLOEXEC);
    if (descriptor < 0) return ErrnoText();
    if (file.open(descriptor, mode, QFileDevice::AutoCloseHandle)) return std::nullopt;
    ::close(descriptor);
    return file.errorString();
}

FileResult<QStringList> ListFiles(const QString& folder, const std::function<bool(QStringView name)>& accepts,
                                  QStringList* links) {
    const QByteArray folderBytes = BytesOfName(folder);
    const std::unique_ptr<DIR, ClosesFolder> dir(::opendir(folderBytes.constData()));
    if (!dir) {
        const QString reason = ErrnoText();
        return FileError{QStringLiteral("Could not list the folder %1: %2").arg(ShownName(folder), reason), reason};
    }
    QStringList names;
    const int folderHandle = ::dirfd(dir.get());
    while (const dirent* entry = ::readdir(dir.get())) {
        const QString name = NameOfBytes(entry->d_name);
        if (!accepts(name)) continue;
        bool isFile = entry->d_type == DT_REG;
        bool isLink = entry->d_type == DT_LNK;
        if (isLink || entry->d_type == DT_UNKNOWN) {
            struct stat target {};
            isFile = ::fstatat(folderHandle, entry->d_name, &target, 0) == 0 && S_ISREG(target.st_mode);
            isLink =
                isLink || (::fstatat(folderHandle, entry->d_name, &target, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(target.st_mode));
        }
        if (!isFile) continue;
        names << name;
        if (isLink && links) *links << name;
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = QString::compare(a, b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

std::optional<QString> PathOutside(const QString& folder, const QString& name) {
    const QByteArray path = BytesOfName(PathIn(folder, name));
    struct stat link {};
    if (::lstat(path.constData(), &link) != 0 || !S_ISLNK(link.st_mode)) return std::nullopt;
    const std::string real = RealPath(path);
    const std::string realFolder = RealPath(BytesOfName(folder));
    if (!real.empty() && !realFolder.empty() && real.starts_with(realFolder == "/" ? realFolder : realFolder + '/'))
        return std::nullopt;
    return real.empty() ? QStringLiteral("a place that does not exist") : NameOfBytes(real);
}

bool SameFile(const QString& first, const QString& second) {
    if (first == second) return true;
    struct stat a {};
    struct stat b {};
    return ::stat(BytesOfName(first).constData(), &a) == 0 && ::stat(BytesOfName(second).constData(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool Exists(const QString& path) {
    struct stat status {};
    return ::stat(BytesOfName(path).constData(), &status) == 0;
}

bool IsFolder(const QString& path) {
    struct stat status {};
    return ::stat(BytesOfName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

QString FolderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString PathIn(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

}  // namespace file_access
