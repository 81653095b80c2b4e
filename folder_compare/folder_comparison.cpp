/*
 * Pairs the files of an original folder and its mods by their case-folded relative paths, then
 * reads each pairing and records where the versions differ. PairFiles walks each folder with
 * TreeWalk, which refuses names that clash by letter case and links that loop, and builds one
 * PairedFile per key with a path slot per folder, the original at slot 0. CompareFolders keeps
 * only files some mod has and runs CompareFile on each in parallel. CompareFile reads every
 * version as its kind needs and hands it to the whole, record or list comparison; when any version
 * cannot be read as its kind, one Damaged line replaces all differences. WhereText and
 * PlaceOfWhere turn a place into the Where column's text and back, and ValueText shows a value.
 */
#include "folder_comparison.h"

#include "escaped_text.h"
#include "file_kinds.h"
#include "file_names.h"
#include "record_merge.h"
#include "str_format.h"
#include "type_list.h"

#include <QDir>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <charconv>
#include <map>

namespace folder_compare {
namespace {

using common::Part;
using file_access::FileError;
using file_access::FileInBlocks;
using file_access::ShownName;

// A string table holds at most 65,543 bytes the game reads, and a type list of
// this size would name hundreds of thousands of types: what lies past it is
// told by its contents only, and a list that long is not read as one.
constexpr std::size_t ListLimit = std::size_t{4} * 1024 * 1024;

// The CSV's own headings; ModHeadings renames any mod heading that matches one in any letter case,
// so a mod column never shares a name with these.
const QStringList OwnColumns = {"File", "Kind", "Where", "Original", "Status", "Result", "Take"};

// The game's file system pairs names in any letter case.
QString Key(const QString& relative) { return relative.toCaseFolded(); }

// An empty `below` means the folder's root: ("", "a.dat") gives "a.dat", and ("data", "a.dat")
// gives "data/a.dat".
QString Below(const QString& below, const QString& name) { return below.isEmpty() ? name : below + QLatin1Char('/') + name; }

// Every file below a folder, by the key of its path, with the path as that folder spells it.
class TreeWalk {
public:
    // Paths handed to Walk and stored in files_ are relative to this root.
    explicit TreeWalk(QString root) : root_(std::move(root)) {}

    // Walks depth first and stops at the first error, returning it; files_ gathers every file met
    // on the way. walked_ gets the folder's real path before its children are walked and loses it
    // after, so while a child is walked it holds the chain LinkLoop checks against.
    std::optional<FileError> Walk(const QString& below) {
        const QString folder = below.isEmpty() ? root_ : file_access::PathIn(root_, below);
        auto listed = file_access::ListEntries(folder);
        if (auto* error = std::get_if<FileError>(&listed)) return std::move(*error);
        const auto& entries = std::get<file_access::FolderEntries>(listed);
        // The clash check runs before any name of this folder is added or descended into.
        if (std::optional<FileError> clash = NamesThatClash(folder, entries)) return clash;
        walked_.push_back(file_access::RealPath(folder));
        // A link that leads nowhere stands for a file the mod meant: read, it says why it cannot be.
        for (const QStringList* names : {&entries.files, &entries.brokenLinks}) {
            for (const QString& name : *names) files_.emplace(Key(Below(below, name)), Below(below, name));
        }
        // Plain folders are walked directly; a linked folder is first checked for leading back up
        // the chain.
        for (const QString& name : entries.folders) {
            if (std::optional<FileError> error = Walk(Below(below, name))) return error;
        }
        for (const QString& name : entries.linkedFolders) {
            if (std::optional<FileError> loop = LinkLoop(file_access::PathIn(folder, name))) return loop;
            if (std::optional<FileError> error = Walk(Below(below, name))) return error;
        }
        walked_.pop_back();
        return std::nullopt;
    }

    [[nodiscard]] const std::map<QString, QString>& Files() const { return files_; }

private:
    // Two names of one folder that differ in letter case only are one name to the game.
    static std::optional<FileError> NamesThatClash(const QString& folder, const file_access::FolderEntries& entries) {
        // Sorting by key puts names that differ only in letter case next to each other, so one
        // pass over neighbours finds any pair: "A.dat" and "a.dat" both fold to "a.dat".
        std::vector<std::pair<QString, QString>> keyed;  // the key of each name, and the name
        for (const QStringList* list : {&entries.files, &entries.folders, &entries.linkedFolders, &entries.brokenLinks}) {
            for (const QString& name : *list) keyed.emplace_back(Key(name), name);
        }
        std::sort(keyed.begin(), keyed.end());
        for (std::size_t i = 1; i < keyed.size(); ++i) {
            if (keyed[i].first != keyed[i - 1].first) continue;
            const QString reason =
                QStringLiteral("it holds %1 and %2, whose names differ in letter case only, and the game takes them for one")
                    .arg(ShownName(keyed[i - 1].second), ShownName(keyed[i].second));
            // The message names the folder for display, and the bare reason is kept apart for
            // wherever it is shown on its own.
            return FileError{QStringLiteral("Not compared: %1: %2.").arg(ShownName(folder), reason), reason};
        }
        return std::nullopt;
    }

    // A link to a folder above it, or to one being walked, would be listed without end.
    std::optional<FileError> LinkLoop(const QString& link) const {
        const QString target = file_access::RealPath(link);
        if (target.isEmpty()) return std::nullopt;  // it leads nowhere now: listed as nothing
        const bool loops = std::any_of(walked_.begin(), walked_.end(), [&target](const QString& folder) {
            // A walked folder loops when it is the target or lies inside it at a path boundary:
            // target "/mods/a" matches "/mods/a/b" but not "/mods/ab". For the root "/", no second
            // slash is appended, because "//" would match nothing.
            return folder == target || folder.startsWith(target == QStringLiteral("/") ? target : target + QLatin1Char('/'));
        });
        if (!loops) return std::nullopt;
        const QString reason =
            QStringLiteral("it leads back to %1, a folder above it, and would be listed without end").arg(ShownName(target));
        return FileError{QStringLiteral("Not compared: the link %1: %2.").arg(ShownName(link), reason), reason};
    }

    QString root_;
    QStringList walked_;                // the real paths of the folders being walked, outermost first
    std::map<QString, QString> files_;  // by key
};

// The versions of the file as its kind is read: its first bytes, and what lies past them.
struct Reading {
    // How many leading bytes of a version are kept, and where the rest begins, as passed to
    // ReadInBlocks.
    std::size_t keep;
    std::size_t restFrom;
};
Reading ReadingOf(const FileComparison& comparison) {
    // A whole file keeps nothing apart, so CompareWhole reads all of it from `rest`. A record
    // keeps its head apart from what follows, and a list keeps up to ListLimit bytes to parse.
    if (comparison.whole) return {0, 0};
    if (comparison.file.kind == Kind::Record) return {target_model::FileHeadLength, target_model::FileHeadLength};
    return {ListLimit, ListLimit};
}

// None where the folder lacks the file, else the value valueOf takes from the read version.
std::optional<common::Value> Maybe(const std::optional<FileInBlocks>& read, const auto& valueOf) {
    return read ? std::optional<common::Value>(valueOf(*read)) : std::nullopt;
}

// The one line of a file that cannot be read as its kind: each version's whole contents.
void MarkDamaged(FileComparison& comparison) {
    // The place is Whole and the status Damaged. Each folder adds a value in order: none where it
    // lacks the file or its contents cannot be read now.
    common::Difference line{{Part::Whole, 0, 0}, {}, common::Status::Damaged};
    for (const QString& path : comparison.file.paths) {
        std::optional<common::Value> value;
        if (!path.isEmpty()) {
            file_access::FileResult<common::Contents> contents = file_access::ContentsOf(path);
            if (const auto* read = std::get_if<common::Contents>(&contents)) value = *read;
        }
        line.values.push_back(std::move(value));
    }
    // Any differences found earlier are replaced by this one line.
    comparison.differences = {std::move(line)};
}

void Damaged(FileComparison& comparison, std::size_t version, const QString& reason) {
    // The reason is prefixed with the version's shown path and kept with its folder index.
    comparison.damage.push_back({version, QStringLiteral("%1: %2").arg(ShownName(comparison.file.paths[version]), reason)});
}

// Every mod that has the file holds the original's bytes: no difference, whatever the file holds.
bool AllAlike(const std::vector<std::optional<FileInBlocks>>& read) {
    // True only when the original was read; a mod that lacks the file does not count against it.
    // Both the kept head and the rest must match.
    const auto& original = read.front();
    return original && std::all_of(read.begin() + 1, read.end(), [&original](const std::optional<FileInBlocks>& version) {
               return !version || (version->kept == original->kept && version->rest == original->rest);
           });
}

// Index 0 is the original and the rest are mods in folder order, with null where a version is
// missing. An Unchanged verdict records nothing; any other verdict gives one Whole difference
// carrying every value and the status derived from the verdict.
void CompareWhole(const std::vector<std::optional<FileInBlocks>>& read, FileComparison& comparison) {
    std::vector<std::optional<common::Value>> values;
    values.reserve(read.size());
    for (const auto& version : read) values.push_back(Maybe(version, [](const FileInBlocks& v) { return v.rest; }));
    std::vector<const common::Value*> mods;
    mods.reserve(values.size());
    for (std::size_t i = 1; i < values.size(); ++i) mods.push_back(values[i] ? &*values[i] : nullptr);
    const common::VersionOutcome outcome = common::Decide(values[0] ? &*values[0] : nullptr, mods);
    if (outcome.verdict == common::Verdict::Unchanged) return;
    comparison.differences.push_back({{Part::Whole, 0, 0}, std::move(values), common::StatusOf(outcome)});
}

void CompareRecords(const std::vector<std::optional<FileInBlocks>>& read, FileComparison& comparison) {
    for (std::size_t i = 0; i < read.size(); ++i) {
        // A version shorter than the head is damage; it also keeps the copy_n below from reading
        // past the kept bytes.
        if (read[i] && read[i]->size < static_cast<std::uint64_t>(target_model::FileHeadLength)) {
            Damaged(comparison, i,
                    QStringLiteral("it is %1 bytes long, a target model file holds at least %2.")
                        .arg(read[i]->size)
                        .arg(target_model::FileHeadLength));
        }
    }
    // If any version is too short, nothing is compared, and CompareFile turns the recorded damage
    // into the Damaged line.
    if (!comparison.damage.empty()) return;
    std::vector<std::optional<target_model::RecordFileVersion>> records;
    for (const auto& version : read) {
        if (!version) {
            records.emplace_back();
            continue;
        }
        target_model::RecordFileVersion record{{}, version->rest};
        // The head is the first FileHeadLength kept bytes; `rest` holds what follows.
        std::copy_n(version->kept.begin(), record.head.size(), record.head.begin());
        records.emplace_back(record);
    }
    std::vector<const target_model::RecordFileVersion*> versions;
    versions.reserve(records.size());
    for (const auto& record : records) versions.push_back(record ? &*record : nullptr);
    comparison.differences = target_model::CompareRecordFiles(versions);
    // read[0] is set here: a record is only compared when the original has the file, and a failed
    // read would have stopped CompareFile earlier.
    comparison.originalHead = read[0]->kept;
}

// A version's rows, or why it has none.
std::variant<common::Lines, QString> ListOf(const FileInBlocks& read, Kind kind, bool& lfAlone) {
    // Refused before parsing: since only ListLimit bytes are kept, a longer file could not be
    // parsed whole.
    if (read.size > ListLimit) {
        return QStringLiteral("it is %1 bytes long; a string table or type list of more than %2 bytes is not read as one.")
            .arg(read.size)
            .arg(ListLimit);
    }
    if (kind == Kind::Types) {
        // Type lists report whether lines end with LF alone; string tables are parsed as a string
        // image instead.
        target_model::TypeListLines lines = target_model::ReadTypeListLines(read.kept);
        lfAlone = lines.lfAlone;
        return std::move(lines.lines);
    }
    std::variant<string_editor::StringList, string_editor::StrError> parsed = string_editor::ParseStrImage(read.kept);
    if (const auto* damaged = std::get_if<string_editor::StrError>(&parsed))
        return QString::fromStdString(damaged->message) + QLatin1Char('.');
    return std::move(std::get<string_editor::StringList>(parsed));
}

// Each present version is parsed; each one that fails is recorded as damage, and each that ends
// lines with LF alone adds a note. Differences are computed only when every version parsed.
void CompareListFiles(const std::vector<std::optional<FileInBlocks>>& read, FileComparison& comparison) {
    std::vector<std::optional<common::Lines>> lists(read.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (!read[i]) continue;
        bool lfAlone = false;
        std::variant<common::Lines, QString> list = ListOf(*read[i], comparison.file.kind, lfAlone);
        if (const auto* reason = std::get_if<QString>(&list)) {
            Damaged(comparison, i, *reason);
            continue;
        }
        lists[i] = std::move(std::get<common::Lines>(list));
        if (lfAlone) {
            comparison.notes << QStringLiteral("%1 ends its lines with LF alone; the game reads CR LF")
                                    .arg(ShownName(comparison.file.paths[i]));
        }
    }
    if (!comparison.damage.empty()) return;
    std::vector<const common::Lines*> mods;
    for (std::size_t i = 1; i < lists.size(); ++i) mods.push_back(lists[i] ? &*lists[i] : nullptr);
    // lists[0] is filled: list files are not read whole, so the original has the file, and any
    // failure to parse it would have returned above.
    comparison.differences = common::CompareLists(*lists[0], mods);
    comparison.originalLines = std::move(*lists[0]);
}

// "1 byte", "0 bytes", "3 bytes".
std::string Counted(std::uint64_t count, const char* what) {
    return std::to_string(count) + ' ' + what + (count == 1 ? "" : "s");
}

// The first 8 hexadecimal digits of the SHA-256, as sha256sum writes them.
std::string DigestText(const common::Contents& contents) {
    // Four digest bytes give eight digits, high nibble first: a byte of 0xA3 gives "a3".
    constexpr std::string_view Digits = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < 4; ++i) {
        text += Digits[contents.sha256[i] >> 4];
        text += Digits[contents.sha256[i] & 15];
    }
    return text;
}

// ("row", "rows", 3, 3) gives "row 3"; (…, 3, 5) gives "rows 3 to 5".
std::string SpanText(const char* one, const char* many, std::size_t first, std::size_t last) {
    if (first == last) return std::string(one) + ' ' + std::to_string(first);
    return std::string(many) + ' ' + std::to_string(first) + " to " + std::to_string(last);
}

// Strings count rows from 1, as the grid does; a type list names its lines by type number, from 0.
std::size_t Shown(Kind kind, std::size_t row) { return kind == Kind::Types ? row : row + 1; }

// Only text made wholly of digits is a number; "", "12a" and values too large for size_t give
// none.
std::optional<std::size_t> NumberOf(std::string_view text) {
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return number;
}

}  // namespace

// An unnamed value gives an empty name.
std::string KindName(Kind kind) {
    switch (kind) {
    case Kind::Record: return "record";
    case Kind::Strings: return "strings";
    case Kind::Types: return "types";
    case Kind::Model: return "model";
    case Kind::File: return "file";
    }
    return {};
}

// The kind goes by the file's name alone; any name not of a known kind is a plain file.
Kind KindOfPath(const QString& path) {
    switch (file_access::KindOfName(path)) {
    case file_access::FileKind::Record: return Kind::Record;
    case file_access::FileKind::Strings: return Kind::Strings;
    case file_access::FileKind::Types: return Kind::Types;
    case file_access::FileKind::Model: return Kind::Model;
    default: return Kind::File;
    }
}

// Folders are walked in order and the first error returns at once. Each file has one path slot per
// folder, empty where that folder lacks it. The shown path takes each parent folder's first
// spelling across all folders and the file name from the first folder that has it. With
// "Data/a.dat" in the original and "DATA/b.dat" in a mod, b shows as "Data/b.dat".
file_access::FileResult<std::vector<PairedFile>> PairFiles(const std::vector<QString>& folders) {
    std::map<QString, PairedFile> paired;
    std::map<QString, QString> spelled;  // each folder below the folders, by key, as it is spelled once
    for (std::size_t f = 0; f < folders.size(); ++f) {
        TreeWalk walk(folders[f]);
        if (std::optional<FileError> error = walk.Walk({})) return std::move(*error);
        for (const auto& [key, relative] : walk.Files()) {
            PairedFile& file = paired[key];
            if (file.paths.empty()) {
                const QStringList parts = relative.split(QLatin1Char('/'));
                QString shown;
                for (qsizetype p = 0; p + 1 < parts.size(); ++p) {
                    const QString below = Below(shown, parts[p]);
                    shown = spelled.try_emplace(Key(below), below).first->second;
                }
                file = {Below(shown, parts.back()), KindOfPath(relative), std::vector<QString>(folders.size())};
            }
            // The real path keeps this folder's own spelling, whatever the shown name is.
            file.paths[f] = file_access::PathIn(folders[f], relative);
        }
    }
    // A file of one folder and a folder of another in one place would be one name to the game.
    for (const auto& [key, file] : paired) {
        // `spelled` holds every folder path by key, so a file whose key is also a folder's key
        // clashes: a file "data" in one mod and a folder "Data" in the original.
        const auto folder = spelled.find(key);
        if (folder == spelled.end()) continue;
        const QString reason = QStringLiteral(
                                   "%1 is a file in one folder and %2 a folder in another, and the game takes "
                                   "them for one")
                                   .arg(ShownName(file.shown), ShownName(folder->second));
        return FileError{QStringLiteral("Not compared: %1.").arg(reason), reason};
    }
    std::vector<PairedFile> files;
    files.reserve(paired.size());
    // The files come out in the order of their case-folded keys.
    for (auto& [key, file] : paired) files.push_back(std::move(file));
    return files;
}

bool IsOwnColumn(const QString& heading) { return OwnColumns.contains(heading, Qt::CaseInsensitive); }

// A heading is the folder's last name after trailing slashes are trimmed; a lone "/" is kept. A
// name that is an own column or shared with another mod in any case becomes the trimmed full path.
// If that still clashes, " (mod N)" is added with N counted from 1: "/a/x" and "/a/x/" give "/a/x
// (mod 1)" and "/a/x (mod 2)".
std::vector<QString> ModHeadings(const std::vector<QString>& mods) {
    const auto trimmed = [](QString path) {
        while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
        return path;
    };
    std::vector<QString> headings;
    headings.reserve(mods.size());
    for (const QString& mod : mods) headings.push_back(file_access::NameOf(trimmed(mod)));
    const auto taken = [&headings](std::size_t i) {
        return IsOwnColumn(headings[i]) || std::count_if(headings.begin(), headings.end(), [&](const QString& other) {
                                               return other.compare(headings[i], Qt::CaseInsensitive) == 0;
                                           }) > 1;
    };
    std::vector<QString> named = headings;
    for (std::size_t i = 0; i < mods.size(); ++i) {
        if (taken(i)) named[i] = trimmed(mods[i]);
    }
    headings = named;
    for (std::size_t i = 0; i < mods.size(); ++i) {
        // taken is checked again against the paths chosen by the first pass, since `headings` now
        // holds them.
        if (taken(i)) named[i] = QStringLiteral("%1 (mod %2)").arg(headings[i]).arg(i + 1);
    }
    return named;
}

FileComparison CompareFile(const PairedFile& file) {
    FileComparison comparison;
    comparison.file = file;
    comparison.stamps.resize(file.paths.size());
    // A file the original lacks is compared whole whatever its kind, as is any model or plain
    // file.
    comparison.whole = file.paths[0].isEmpty() || file.kind == Kind::Model || file.kind == Kind::File;
    const Reading reading = ReadingOf(comparison);
    std::vector<std::optional<FileInBlocks>> read(file.paths.size());
    for (std::size_t i = 0; i < file.paths.size(); ++i) {
        if (file.paths[i].isEmpty()) continue;
        file_access::FileResult<FileInBlocks> version = file_access::ReadInBlocks(file.paths[i], reading.keep, reading.restFrom);
        if (const auto* error = std::get_if<FileError>(&version)) {
            // A version that cannot be read is damage; it leaves its slot empty and its stamp
            // unset.
            comparison.damage.push_back({i, error->message, true});
            continue;
        }
        read[i] = std::move(std::get<FileInBlocks>(version));
        comparison.stamps[i] = read[i]->stamp;
    }
    // Identical versions return with no differences, and CompareFolders then drops the file.
    if (comparison.damage.empty() && AllAlike(read)) return comparison;
    if (comparison.damage.empty()) {
        if (comparison.whole) {
            CompareWhole(read, comparison);
        } else if (file.kind == Kind::Record) {
            CompareRecords(read, comparison);
        } else {
            CompareListFiles(read, comparison);
        }
    }
    // Damage from reading or parsing replaces all differences with one Damaged line, so the file
    // stays in the comparison.
    if (!comparison.damage.empty()) MarkDamaged(comparison);
    return comparison;
}

file_access::FileResult<FolderComparison> CompareFolders(const std::vector<QString>& folders) {
    auto paired = PairFiles(folders);
    if (auto* error = std::get_if<FileError>(&paired)) return std::move(*error);
    // A mod holds only what it changes: a file no mod has is not read.
    std::vector<FileComparison> compared;
    for (PairedFile& file : std::get<std::vector<PairedFile>>(paired)) {
        // Only mod slots are checked; slot 0 is the original.
        if (std::any_of(file.paths.begin() + 1, file.paths.end(), [](const QString& path) { return !path.isEmpty(); })) {
            compared.emplace_back();
            compared.back().file = std::move(file);
        }
    }
    // Files are read and their contents told on every core: hashing a mod's
    // models is most of the work, and no file's comparison needs another's.
    QtConcurrent::blockingMap(compared, [](FileComparison& file) { file = CompareFile(file.file); });
    FolderComparison comparison{folders, {}};
    for (FileComparison& file : compared) {
        // Files with no differences are dropped; the rest keep their pairing order.
        if (!file.differences.empty()) comparison.files.push_back(std::move(file));
    }
    return comparison;
}

std::string WhereText(Kind kind, const common::Place& place) {
    switch (place.part) {
    case Part::Whole: return {};
    case Part::Header: return "Header";
    case Part::Tail: return "Tail";
    case Part::Unit: return target_model::RecordUnits()[place.index].name;
    case Part::Row: return std::to_string(Shown(kind, place.index));
    case Part::Rows:
        return kind == Kind::Types ? SpanText("line", "lines", place.index, place.last)
                                   : SpanText("row", "rows", place.index + 1, place.last + 1);
    }
    return {};
}

// A missing value shows as "". Contents show as e.g. "1024 bytes, sha256 " plus eight digits. A
// row count N shows the last row counted from 1, or for types the last line N-1. Bytes show as hex
// for a header, as a number for a unit, and otherwise escaped in the code page.
std::string ValueText(Kind kind, const common::Place& place, const std::optional<common::Value>& value, common::CodePage page) {
    if (!value) return {};
    if (const auto* contents = std::get_if<common::Contents>(&*value)) {
        return Counted(contents->size, "byte") + ", sha256 " + DigestText(*contents);
    }
    if (const auto* rows = std::get_if<std::size_t>(&*value)) {
        if (kind == Kind::Types) return *rows == 0 ? "has no lines" : "ends after line " + std::to_string(*rows - 1);
        return *rows == 0 ? "has no rows" : "ends after row " + std::to_string(*rows);
    }
    const auto& bytes = std::get<std::string>(*value);
    switch (place.part) {
    case Part::Header: return common::HexText(bytes);
    case Part::Unit: return std::to_string(target_model::UnitValueOf(target_model::RecordUnits()[place.index], bytes));
    default: return common::EscapedText(bytes, page);
    }
}

std::optional<common::Place> PlaceOfWhere(Kind kind, std::string_view where) {
    if (where.empty()) return common::Place{Part::Whole, 0, 0};
    if (kind == Kind::Record) {
        if (where == "Header") return common::Place{Part::Header, 0, 0};
        if (where == "Tail") return common::Place{Part::Tail, 0, 0};
        const auto& units = target_model::RecordUnits();
        const auto unit = std::find_if(units.begin(), units.end(), [where](const auto& u) { return u.name == where; });
        if (unit == units.end()) return std::nullopt;
        const auto index = static_cast<std::size_t>(unit - units.begin());
        return common::Place{Part::Unit, index, index};
    }
    if (kind != Kind::Strings && kind != Kind::Types) return std::nullopt;
    const std::size_t from = kind == Kind::Types ? 0 : 1;
    // Strings count from 1, so "0" is not a Row; it falls through to the span forms, which it also
    // fails.
    if (const std::optional<std::size_t> row = NumberOf(where); row && *row >= from)
        return common::Place{Part::Row, *row - from, *row - from};
    const std::string one = kind == Kind::Types ? "line " : "row ";
    const std::string many = kind == Kind::Types ? "lines " : "rows ";
    std::optional<std::size_t> first;
    std::optional<std::size_t> last;
    if (where.starts_with(one)) {
        first = last = NumberOf(where.substr(one.size()));
    } else if (where.starts_with(many)) {
        const std::string_view span = where.substr(many.size());
        const std::size_t to = span.find(" to ");
        if (to != std::string_view::npos) {
            first = NumberOf(span.substr(0, to));
            last = NumberOf(span.substr(to + 4));
        }
    }
    // A span that runs backwards, such as "rows 5 to 3", or starts below the first row is refused.
    if (!first || !last || *first < from || *last < *first) return std::nullopt;
    return common::Place{Part::Rows, *first - from, *last - from};
}

}  // namespace folder_compare
