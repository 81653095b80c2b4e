/*
 * Keeps one record row per file of a folder, next to the bytes and header each file held when it
 * was read or saved, and changes values through undoable steps. SetValue and Import build
 * FieldChanges that PushFieldChanges wraps into one history step; applying a step copies only its
 * units' bytes onto the rows as they are then. RereadFile and Rebase bring in what another program
 * wrote to a file, and SaveChanged patches every changed row into its file and makes the result
 * the new saved copy. Open comes first: the other methods index rows_ and savedBytes_, which it
 * fills side by side.
 */
#include "record_table_document.h"

#include "edit_command.h"
#include "file_names.h"
#include "target_model_files.h"

#include <QFileInfo>
#include <algorithm>
#include <set>

namespace target_model {
namespace {

QString FromText(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

RecordTableDocument::RecordTableDocument(QObject* parent) : QObject(parent) {}

// A row whose file could not be read, or that has no saved copy, has no field changed, whatever
// its bytes hold.
bool RecordTableDocument::IsFieldChanged(std::size_t row, const RecordField& field) const {
    const std::optional<RecordBytes>& bytes = rows_[row].bytes;
    const std::optional<RecordBytes>& saved = savedBytes_[row];
    return bytes && saved && FieldValue(*bytes, field) != FieldValue(*saved, field);
}

bool RecordTableDocument::IsModified() const {
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (IsRowChanged(row)) return true;
    }
    return false;
}

std::optional<file_access::FileError> RecordTableDocument::Open(const QString& folder,
                                                                const std::vector<std::string>& typeNames) {
    // The folder is read before anything is touched, so a failure returns with the old rows,
    // copies and history intact; aboutToReset is emitted only after the read succeeded.
    auto read = ReadRecordFolder(folder, typeNames);
    if (auto* error = std::get_if<file_access::FileError>(&read)) return std::move(*error);
    emit aboutToReset();
    folder_ = folder;
    rows_ = std::move(std::get<std::vector<RecordFileRow>>(read));
    savedBytes_.clear();
    savedBytes_.reserve(rows_.size());
    savedHeaders_.clear();
    // savedBytes_ and savedHeaders_ start as copies of each row, index for index, so a freshly
    // opened table has nothing changed.
    for (const RecordFileRow& row : rows_) {
        savedBytes_.push_back(row.bytes);
        savedHeaders_.push_back(row.header);
    }
    history_.clear();
    emit reset();
    emit stateChanged();
    return std::nullopt;
}

void RecordTableDocument::SetBytes(std::size_t row, const std::optional<RecordBytes>& bytes) {
    rows_[row].bytes = bytes;
    emit rowChanged(static_cast<int>(row));
}

// A step puts its fields' values onto the rows' bytes as they are then: what
// came into the other fields since (a file grelmont saved) stays.
void RecordTableDocument::PushFieldChanges(FieldChanges before, FieldChanges after, const QString& text) {
    history_.push(new document_base::EditCommand<FieldChanges>(
        std::move(before), std::move(after),
        [this](const FieldChanges& changes, bool) {
            std::set<std::size_t> rows;
            for (const FieldChange& change : changes) {
                std::optional<RecordBytes>& bytes = rows_[change.row].bytes;
                // A row whose file has since become unreadable takes nothing from the step, while
                // the step's other rows still change.
                if (!bytes) continue;
                // Each change carries a whole record's bytes, but only its unit's width bytes from
                // its column are copied, so undoing one step leaves later changes to other units
                // in place.
                std::copy_n(change.bytes.begin() + change.unit->column, change.unit->width, bytes->begin() + change.unit->column);
                rows.insert(change.row);
            }
            for (std::size_t row : rows) {
                // Back where the file was read or saved: it shows what the file holds now.
                if (!IsRowChanged(row)) Rebase(row);
                emit rowChanged(static_cast<int>(row));
            }
            emit stateChanged();
        },
        text));
}

// Returns a message when the row's file was not read or the field refuses the text; a value equal
// to what the unit already holds pushes no step and returns nothing, just as a success does.
std::optional<std::string> RecordTableDocument::SetValue(std::size_t row, const RecordField& field, std::string_view text) {
    const std::optional<RecordBytes>& bytes = rows_[row].bytes;
    if (!bytes) return rows_[row].file + " could not be read: " + rows_[row].problem;
    std::variant<RecordBytes, std::string> typed = WithCellValue(*bytes, field, text);
    if (auto* refusal = std::get_if<std::string>(&typed))
        return field.name + std::string(" of ") + rows_[row].file + ": " + *refusal + ".";
    const RecordBytes& after = std::get<RecordBytes>(typed);
    const RecordUnit* unit = &UnitOf(field);
    if (!UnitDiffers(*bytes, after, *unit)) return std::nullopt;
    // Names the step like "Armor 6 → 7 in TMod002.dat", from the field's value before and after.
    const QString step = QStringLiteral("%1 %2 → %3 in %4")
                             .arg(QLatin1String(field.name))
                             .arg(FieldValue(*bytes, field))
                             .arg(FieldValue(after, field))
                             .arg(FromText(rows_[row].file));
    PushFieldChanges({{row, unit, *bytes}}, {{row, unit, after}}, step);
    return std::nullopt;
}

std::variant<RecordTableDocument::ImportReport, QString> RecordTableDocument::Import(const QString& path) {
    auto read = ReadRecordsCsv(path, rows_, folder_);
    if (const auto* error = std::get_if<file_access::FileError>(&read)) return error->message;
    const RecordsCsv& csv = std::get<RecordsCsv>(read);
    const QString csvName = file_access::ShownName(file_access::NameOf(path));
    ImportReport report;
    report.readAsWindows1252 = csv.readAsWindows1252;
    report.baseNote = BaseNote(csv, csvName);
    FieldChanges before;
    FieldChanges after;
    QStringList conflicts;
    for (const RecordChange& change : csv.changes) {
        const RecordBytes& now = *rows_[change.row].bytes;
        // What the CSV changed since its Base goes onto what the row holds now.
        const RecordMerge merge = MergeRecord(change.base ? RecordBytesOf(*change.base) : now, change.bytes, now);
        // Without a Base the row itself is the base, so every value the CSV holds otherwise than
        // the row goes in. A conflicting row is only noted here; after the loop any conflict stops
        // the whole import, and no step is pushed.
        if (!merge.conflicts.empty()) {
            conflicts << QStringLiteral("%1: %2").arg(
                FromText(rows_[change.row].file),
                QString::fromStdString(ConflictText(merge.conflicts, {"in the table", "in " + csvName.toStdString()})));
            continue;
        }
        // A row counts once in report.rows when at least one of its units differs after the merge;
        // report.values counts the units.
        const std::size_t changedBefore = after.size();
        for (const RecordUnit& unit : RecordUnits()) {
            if (!UnitDiffers(now, merge.merged, unit)) continue;
            before.push_back({change.row, &unit, now});
            after.push_back({change.row, &unit, merge.merged});
        }
        if (after.size() > changedBefore) ++report.rows;
    }
    if (!conflicts.isEmpty()) {
        return QStringLiteral(
                   "Not imported from %1: it changes values the table holds otherwise than when it was exported: "
                   "%2. No value changed.")
            .arg(file_access::ShownName(path), conflicts.join(QStringLiteral("; ")));
    }
    report.values = after.size();
    if (!after.empty()) {
        PushFieldChanges(std::move(before), std::move(after),
                         QStringLiteral("Import of %1").arg(file_access::ShownName(QFileInfo(path).fileName())));
    }
    return report;
}

// Does nothing before a folder is open or when the path is none of the table's files; otherwise
// the row found is rebased and shown again.
void RecordTableDocument::RereadFile(const QString& path) {
    if (folder_.isEmpty()) return;
    const auto found = std::find_if(rows_.begin(), rows_.end(), [this, &path](const RecordFileRow& row) {
        return file_access::SameFile(RecordFilePath(folder_, row), path);
    });
    if (found == rows_.end()) return;
    const auto row = static_cast<std::size_t>(found - rows_.begin());
    Rebase(row);
    emit rowChanged(static_cast<int>(row));
    emit stateChanged();
}

// An unchanged row becomes what its file holds. A changed one takes in what
// others changed where it did not, and the file becomes its base; where both
// changed a value it stays, and its next save says what differs.
void RecordTableDocument::Rebase(std::size_t row) {
    RecordFileRow& file = rows_[row];
    auto read = ReadFileHead(RecordFilePath(folder_, file), folder_);
    const auto* head = std::get_if<FileHead>(&read);
    const std::optional<RecordBytes> disk = head ? std::optional(RecordBytesOf(*head)) : std::nullopt;
    // An unchanged row follows the file even when it cannot be read: its bytes and saved copy then
    // become empty and problem holds the reason, while its saved header stays as it was.
    if (!IsRowChanged(row)) {
        savedBytes_[row] = disk;
        file.bytes = disk;
        if (head) savedHeaders_[row] = HeaderOf(*head);
        file.problem = head ? std::string() : std::get<file_access::FileError>(read).reason.toStdString();
        return;
    }
    // A changed row stays as it is when the file, the row or its saved copy is missing, or when
    // the merge of saved copy, row and file finds a conflict; problem is not updated on this path.
    if (!disk || !file.bytes || !savedBytes_[row]) return;
    const RecordMerge merge = MergeRecord(*savedBytes_[row], *file.bytes, *disk);
    if (!merge.conflicts.empty()) return;
    file.bytes = merge.merged;
    savedBytes_[row] = disk;
    savedHeaders_[row] = HeaderOf(*head);
}

RecordTableDocument::SaveReport RecordTableDocument::SaveChanged() {
    std::vector<RecordSave> saves;
    std::vector<std::size_t> savedRows;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        // Only changed rows with both bytes and a saved copy are saved; the saved copy goes along
        // so the patch can put just what changed onto what the file holds.
        if (!IsRowChanged(row) || !rows_[row].bytes || !savedBytes_[row]) continue;
        saves.push_back({RecordFilePath(folder_, rows_[row]), savedBytes_[row], *rows_[row].bytes, folder_, {}});
        savedRows.push_back(row);
    }
    const PatchReport patched = PatchRecordFiles(saves, PatchMode::EachFile);
    SaveReport report;
    report.failures = patched.failures;
    for (const RecordPatch& patch : patched.patched) {
        // Patches are matched back to their rows by path; the bytes after the patch, which include
        // what others wrote, become both the saved copy and the row's bytes.
        const auto at = static_cast<std::size_t>(
            std::find_if(saves.begin(), saves.end(), [&patch](const RecordSave& save) { return save.path == patch.path; }) -
            saves.begin());
        const std::size_t row = savedRows[at];
        savedBytes_[row] = RecordBytesOf(patch.after);
        savedHeaders_[row] = HeaderOf(patch.after);
        SetBytes(row, savedBytes_[row]);
        report.saved << patch.path;
    }
    // Failures stay in the report; saved is emitted with the written paths only when at least one
    // was written, stateChanged every time.
    if (!report.saved.isEmpty()) emit saved(report.saved);
    emit stateChanged();
    return report;
}

}  // namespace target_model
