#include "folder_comparison.h"

#include "csv.h"
#include "escaped_text.h"
#include "file_kinds.h"
#include "file_names.h"
#include "record_merge.h"
#include "str_format.h"
#include "string_compare.h"
#include "string_files.h"
#include "type_list.h"
#include "whole_files.h"

#include <QFileInfo>
#include <algorithm>
#include <map>

namespace folder_compare {
namespace {

using file_access::FileError;

Kind KindOf(const QString& path) {
    switch (file_access::KindOfName(path)) {
    case file_access::FileKind::Record: return Kind::Record;
    case file_access::FileKind::Strings: return Kind::Strings;
    case file_access::FileKind::Types: return Kind::Types;
    case file_access::FileKind::Model: return Kind::Model;
    default: return Kind::File;
    }
}

// The game's file system pairs names in any letter case.
QString Key(const QString& relative) { return relative.toCaseFolded(); }

// Every file below the folder, by the key of its path; two names of one folder
// that differ in letter case only are refused.
std::optional<FileError> ListTree(const QString& root, const QString& below, std::map<QString, QString>& files) {
    const QString folder = below.isEmpty() ? root : file_access::PathIn(root, below);
    auto listed = file_access::ListEntries(folder);
    if (auto* error = std::get_if<FileError>(&listed)) return std::move(*error);
    const auto& [names, subfolders] = std::get<file_access::FolderEntries>(listed);
    std::vector<std::pair<QString, QString>> keyed;  // the key of each name, and the name
    keyed.reserve(static_cast<std::size_t>(names.size() + subfolders.size()));
    for (const QStringList* list : {&names, &subfolders}) {
        for (const QString& name : *list) keyed.emplace_back(Key(name), name);
    }
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t i = 1; i < keyed.size(); ++i) {
        if (keyed[i].first != keyed[i - 1].first) continue;
        const QString reason = QStringLiteral(
                                   "it holds %1 and %2, whose names differ in letter case only, and the game takes "
                                   "them for one")
                                   .arg(file_access::ShownName(keyed[i - 1].second), file_access::ShownName(keyed[i].second));
        return FileError{QStringLiteral("Not compared: %1: %2.").arg(file_access::ShownName(folder), reason), reason};
    }
    for (const QString& name : names) {
        const QString relative = below.isEmpty() ? name : below + QLatin1Char('/') + name;
        files.emplace(Key(relative), relative);
    }
    for (const QString& name : subfolders) {
        if (auto error = ListTree(root, below.isEmpty() ? name : below + QLatin1Char('/') + name, files)) return error;
    }
    return std::nullopt;
}

std::optional<std::string> Hex(std::string_view bytes) { return common::HexText(bytes); }

Status StatusOf(const common::VersionOutcome& outcome) {
    if (outcome.verdict == common::Verdict::Conflict) return Status::Conflict;
    if (outcome.added) return Status::Added;
    if (outcome.removed) return Status::Removed;
    return outcome.verdict == common::Verdict::SameChange ? Status::SameChange : Status::Changed;
}

// A version as its kind reads it, or why it cannot be one.
std::variant<Version, QString> ReadVersion(const QString& path, Kind kind) {
    auto read = file_access::ReadBytes(path);
    if (const auto* error = std::get_if<FileError>(&read)) return error->message;
    Version version{std::string(file_access::View(std::get<QByteArray>(read))), {}};
    const QString shown = file_access::ShownName(path);
    if (kind == Kind::Record && version.bytes.size() < static_cast<std::size_t>(target_model::FileHeadLength)) {
        return QStringLiteral("%1: it is %2 bytes long, a target model file holds at least %3.")
            .arg(shown)
            .arg(version.bytes.size())
            .arg(target_model::FileHeadLength);
    }
    if (kind == Kind::Strings) {
        auto parsed = string_editor::ParseStrImage(version.bytes);
        if (const auto* damaged = std::get_if<string_editor::StrError>(&parsed))
            return QStringLiteral("%1: %2.").arg(shown, QString::fromStdString(damaged->message));
        version.lines = std::move(std::get<string_editor::StringList>(parsed));
    }
    if (kind == Kind::Types) version.lines = target_model::ParseTypeList(version.bytes);
    return version;
}

// The versions of the mods that have the file, null for the others.
template <typename Value, typename Of>
std::vector<const Value*> ModVersions(const std::vector<std::optional<Version>>& versions, Of of) {
    std::vector<const Value*> mods;
    mods.reserve(versions.size());
    for (std::size_t i = 1; i < versions.size(); ++i) mods.push_back(versions[i] ? &of(*versions[i]) : nullptr);
    return mods;
}

// One value of every version, none where a version lacks the file.
template <typename Show>
std::vector<std::optional<std::string>> ValuesOf(const std::vector<std::optional<Version>>& versions, Show show) {
    std::vector<std::optional<std::string>> values;
    values.reserve(versions.size());
    for (const std::optional<Version>& version : versions) values.push_back(version ? show(*version) : std::nullopt);
    return values;
}

// A part of the file compared whole (a whole file, a record's header or tail), shown by `show`.
template <typename Part, typename Show>
void ComparePart(const std::vector<std::optional<Version>>& versions, const std::string& where, Part part, Show show,
                 std::vector<Difference>& differences) {
    std::vector<std::optional<std::string_view>> parts;
    parts.reserve(versions.size());
    for (const std::optional<Version>& version : versions)
        parts.push_back(version ? std::optional(part(*version)) : std::nullopt);
    std::vector<const std::optional<std::string_view>*> mods;
    mods.reserve(parts.size());
    for (std::size_t i = 1; i < parts.size(); ++i) mods.push_back(versions[i] ? &parts[i] : nullptr);
    const common::VersionOutcome outcome = common::Decide(parts[0], mods);
    if (outcome.verdict == common::Verdict::Unchanged) return;
    std::vector<std::optional<std::string>> values;
    values.reserve(parts.size());
    for (const auto& each : parts) values.push_back(each ? show(*each) : std::nullopt);
    differences.push_back({where, std::move(values), StatusOf(outcome), outcome.winner});
}

std::string_view Whole(const Version& version) { return version.bytes; }
std::string_view HeaderPart(const Version& version) {
    return std::string_view(version.bytes).substr(0, target_model::HeaderLength);
}
std::string_view TailPart(const Version& version) { return std::string_view(version.bytes).substr(target_model::FileHeadLength); }
std::optional<std::string> SizeOf(std::string_view bytes) { return std::to_string(bytes.size()); }

target_model::RecordBytes RecordOf(const Version& version) {
    target_model::FileHead head{};
    std::copy_n(version.bytes.begin(), head.size(), head.begin());
    return target_model::RecordBytesOf(head);
}

void CompareRecordFile(const std::vector<std::optional<Version>>& versions, FileComparison& comparison, bool merge) {
    ComparePart(versions, "Header", HeaderPart, Hex, comparison.differences);
    std::vector<std::optional<target_model::RecordBytes>> records;
    records.reserve(versions.size());
    for (const auto& version : versions) records.push_back(version ? std::optional(RecordOf(*version)) : std::nullopt);
    std::vector<const target_model::RecordBytes*> mods;
    mods.reserve(records.size());
    for (std::size_t i = 1; i < records.size(); ++i) mods.push_back(records[i] ? &*records[i] : nullptr);
    const std::vector<target_model::UnitOutcome> outcomes = target_model::CompareRecords(*records[0], mods);
    for (const target_model::UnitOutcome& each : outcomes) {
        std::vector<std::optional<std::string>> values;
        values.reserve(records.size());
        for (const auto& record : records)
            values.push_back(record ? std::optional(std::to_string(target_model::UnitValue(*record, *each.unit))) : std::nullopt);
        comparison.differences.push_back({each.unit->name, std::move(values), StatusOf(each.outcome), each.outcome.winner});
    }
    ComparePart(versions, "Tail", TailPart, SizeOf, comparison.differences);
    if (!merge || comparison.differences.empty()) return;
    const auto winnerOf = [&comparison](const char* where) {
        const auto found = std::find_if(comparison.differences.begin(), comparison.differences.end(),
                                        [where](const Difference& d) { return d.where == where; });
        return found == comparison.differences.end() ? -1 : found->winner;
    };
    const auto partOf = [&versions](int winner, auto part) { return part(*versions[static_cast<std::size_t>(winner + 1)]); };
    const target_model::RecordBytes record = target_model::MergedRecord(*records[0], mods, outcomes);
    std::string merged(partOf(winnerOf("Header"), HeaderPart));
    merged.append(record.begin(), record.end());
    merged += partOf(winnerOf("Tail"), TailPart);
    comparison.merged = std::move(merged);
}

void CompareLines(const PairedFile& file, const std::vector<std::optional<Version>>& versions, common::CodePage page,
                  FileComparison& comparison, bool merge) {
    const auto linesOf = [](const Version& version) -> const string_editor::StringList& { return version.lines; };
    const std::vector<const string_editor::StringList*> mods = ModVersions<string_editor::StringList>(versions, linesOf);
    const string_editor::StringList& original = versions[0]->lines;
    const std::vector<string_editor::RowOutcome> outcomes = string_editor::CompareStringLists(original, mods);
    for (const string_editor::RowOutcome& each : outcomes) {
        const auto show = [&each, page](const Version& version) -> std::optional<std::string> {
            if (each.row >= version.lines.size()) return std::nullopt;
            return common::EscapedText(version.lines[each.row], page);
        };
        // Rows are counted from 1, as the grid counts them; types from 0, as their numbers run.
        const std::size_t where = file.kind == Kind::Types ? each.row : each.row + 1;
        comparison.differences.push_back(
            {std::to_string(where), ValuesOf(versions, show), StatusOf(each.outcome), each.outcome.winner});
    }
    if (!merge || outcomes.empty()) return;
    const string_editor::StringList merged = string_editor::MergedList(original, mods, outcomes);
    if (file.kind == Kind::Types) {
        comparison.merged = string_editor::BuildTextForm(merged);
        return;
    }
    if (const std::optional<QString> refusal = string_editor::StringFileRefusal(merged)) {
        comparison.mergeRefusal = QStringLiteral("%1: %2").arg(file_access::ShownName(file.shown), *refusal);
        return;
    }
    comparison.merged = std::get<std::string>(string_editor::BuildStrImage(merged));
}

}  // namespace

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

std::string StatusName(Status status) {
    switch (status) {
    case Status::Changed: return "changed";
    case Status::SameChange: return "same change";
    case Status::Conflict: return "conflict";
    case Status::Added: return "added";
    case Status::Removed: return "removed";
    case Status::Damaged: return "damaged";
    }
    return {};
}

file_access::FileResult<std::vector<PairedFile>> PairFiles(const std::vector<QString>& folders) {
    std::map<QString, PairedFile> paired;
    for (std::size_t f = 0; f < folders.size(); ++f) {
        std::map<QString, QString> files;
        if (std::optional<FileError> error = ListTree(folders[f], {}, files)) return std::move(*error);
        for (const auto& [key, relative] : files) {
            PairedFile& file = paired[key];
            if (file.paths.empty()) {
                file = {relative, KindOf(relative), std::vector<QString>(folders.size())};
            }
            file.paths[f] = file_access::PathIn(folders[f], relative);
        }
    }
    std::vector<PairedFile> files;
    files.reserve(paired.size());
    for (auto& [key, file] : paired) files.push_back(std::move(file));
    return files;
}

std::vector<QString> ModHeadings(const std::vector<QString>& mods) {
    std::vector<QString> names;
    names.reserve(mods.size());
    for (const QString& mod : mods) {
        QString trimmed = mod;
        while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/'))) trimmed.chop(1);
        names.push_back(file_access::NameOf(trimmed));
    }
    std::vector<QString> headings;
    headings.reserve(mods.size());
    for (std::size_t i = 0; i < mods.size(); ++i)
        headings.push_back(std::count(names.begin(), names.end(), names[i]) > 1 ? mods[i] : names[i]);
    return headings;
}

FileVersions ReadVersions(const PairedFile& file) {
    FileVersions read{std::vector<std::optional<Version>>(file.paths.size()), {}};
    for (std::size_t i = 0; i < file.paths.size(); ++i) {
        if (file.paths[i].isEmpty()) continue;
        std::variant<Version, QString> version = ReadVersion(file.paths[i], file.kind);
        if (auto* damage = std::get_if<QString>(&version)) {
            if (read.damage.isEmpty()) read.damage = std::move(*damage);
        } else {
            read.versions[i] = std::move(std::get<Version>(version));
        }
    }
    return read;
}

FileComparison CompareFile(const PairedFile& file, common::CodePage page, bool merge) {
    // A mod holds only what it changes: a file no mod has is not read.
    if (std::all_of(file.paths.begin() + 1, file.paths.end(), [](const QString& path) { return path.isEmpty(); })) return {};
    return CompareVersions(file, ReadVersions(file), page, merge);
}

FileComparison CompareVersions(const PairedFile& file, const FileVersions& read, common::CodePage page, bool merge) {
    FileComparison comparison;
    const std::vector<std::optional<Version>>& versions = read.versions;
    comparison.damage = read.damage;
    if (!comparison.damage.isEmpty()) {
        std::vector<std::optional<std::string>> values;
        values.reserve(file.paths.size());
        for (const QString& path : file.paths)
            values.push_back(path.isEmpty() ? std::nullopt : std::optional<std::string>(std::string()));
        comparison.differences.push_back({{}, std::move(values), Status::Damaged, -1});
        return comparison;
    }
    if (!versions[0] || file.kind == Kind::Model || file.kind == Kind::File) {
        // A file the original lacks is compared whole too: with no original there is nothing to merge it against.
        ComparePart(versions, {}, Whole, SizeOf, comparison.differences);
        if (merge && !comparison.differences.empty())
            comparison.merged = std::string(Whole(*versions[static_cast<std::size_t>(comparison.differences[0].winner + 1)]));
        return comparison;
    }
    if (file.kind == Kind::Record) {
        CompareRecordFile(versions, comparison, merge);
    } else {
        CompareLines(file, versions, page, comparison, merge);
    }
    return comparison;
}

std::string ComparisonHeader(const std::vector<QString>& modHeadings, bool withResult) {
    common::CsvRow header = {"File", "Kind", "Where", "Original"};
    for (const QString& heading : modHeadings) header.push_back(file_access::BytesOfName(heading).toStdString());
    header.emplace_back("Status");
    if (withResult) header.emplace_back("Result");
    return common::CsvLine(header);
}

std::string DifferenceLine(const PairedFile& file, const Difference& difference, bool withResult) {
    common::CsvRow fields = {file_access::BytesOfName(file.shown).toStdString(), KindName(file.kind), difference.where};
    for (const std::optional<std::string>& value : difference.values) fields.push_back(value.value_or(std::string()));
    fields.push_back(StatusName(difference.status));
    if (withResult)
        fields.push_back(difference.status == Status::Damaged ? std::string() : difference.Result().value_or(std::string()));
    return common::CsvLine(fields);
}

}  // namespace folder_compare
