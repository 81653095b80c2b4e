#include "record_compare_document.h"

#include "csv.h"
#include "edit_command.h"
#include "escaped_text.h"
#include "file_names.h"
#include "merged_folder.h"

#include <algorithm>

namespace target_model {
namespace {

using folder_compare::PairedFile;

constexpr std::size_t TailStart = FileHeadLength;

std::string_view Slice(const std::string& bytes, RecordCompareDocument::Part part, const RecordUnit* unit) {
    const std::string_view whole = bytes;
    switch (part) {
    case RecordCompareDocument::Part::Header: return whole.substr(0, HeaderLength);
    case RecordCompareDocument::Part::Unit:
        return whole.substr(static_cast<std::size_t>(HeaderLength + unit->column), static_cast<std::size_t>(unit->width));
    case RecordCompareDocument::Part::Tail: return whole.substr(TailStart);
    case RecordCompareDocument::Part::WholeFile: return whole;
    }
    return whole;
}

// The part a comparison's line names: "Header", "Tail", a unit's name, or "" for the whole file.
std::pair<RecordCompareDocument::Part, const RecordUnit*> PartNamed(const std::string& where) {
    using Part = RecordCompareDocument::Part;
    if (where.empty()) return {Part::WholeFile, nullptr};
    if (where == "Header") return {Part::Header, nullptr};
    if (where == "Tail") return {Part::Tail, nullptr};
    const auto& units = RecordUnits();
    return {Part::Unit, &*std::find_if(units.begin(), units.end(), [&where](const RecordUnit& u) { return u.name == where; })};
}

QString PartName(const RecordCompareDocument::Row& row) {
    switch (row.part) {
    case RecordCompareDocument::Part::Header: return QStringLiteral("Header");
    case RecordCompareDocument::Part::Unit: return QString::fromStdString(row.unit->name);
    case RecordCompareDocument::Part::Tail: return QStringLiteral("Tail");
    case RecordCompareDocument::Part::WholeFile: return QStringLiteral("whole file");
    }
    return {};
}

}  // namespace

RecordCompareDocument::RecordCompareDocument(QObject* parent) : QObject(parent) {
    // A step is counted once it is on the history: the marker follows the history, not the step.
    connect(&history_, &QUndoStack::cleanChanged, this, &RecordCompareDocument::stateChanged);
}

// The history goes last and says it is clean as it goes, to views that are gone.
RecordCompareDocument::~RecordCompareDocument() { history_.disconnect(this); }

std::optional<QString> RecordCompareDocument::Open(const QStringList& folders) {
    if (std::optional<QString> failure = Compare(folders)) return failure;
    history_.clear();
    emit stateChanged();
    return std::nullopt;
}

// Pairs and reads the folders' record files and makes a row of every value some mod changes.
std::optional<QString> RecordCompareDocument::Compare(const QStringList& folders) {
    auto paired = folder_compare::PairFiles({folders.begin(), folders.end()});
    if (const auto* error = std::get_if<file_access::FileError>(&paired)) return error->message;
    std::vector<File> files;
    std::vector<Row> rows;
    for (const PairedFile& each : std::get<std::vector<PairedFile>>(paired)) {
        const bool inAMod = std::any_of(each.paths.begin() + 1, each.paths.end(), [](const QString& p) { return !p.isEmpty(); });
        if (each.kind != folder_compare::Kind::Record || !inAMod) continue;
        folder_compare::FileVersions read = folder_compare::ReadVersions(each);
        const folder_compare::FileComparison comparison =
            folder_compare::CompareVersions(each, read, common::CodePage::Western, false);
        if (comparison.differences.empty()) continue;
        File file{each, {}, comparison.damage};
        for (auto& version : read.versions)
            file.bytes.push_back(version ? std::optional(std::move(version->bytes)) : std::nullopt);
        for (const folder_compare::Difference& difference : comparison.differences) {
            const auto [part, unit] = PartNamed(difference.where);
            Row row{files.size(), part, unit, difference.status, difference.winner, std::nullopt};
            if (difference.status != folder_compare::Status::Conflict && difference.status != folder_compare::Status::Damaged)
                row.result = std::string(Slice(*file.bytes[static_cast<std::size_t>(difference.winner + 1)], part, unit));
            rows.push_back(std::move(row));
        }
        files.push_back(std::move(file));
    }
    std::vector<Choice> choices;
    for (const Row& row : rows_) {
        if (row.source != Source::Merge) choices.push_back(ChoiceOf(row));
    }
    emit aboutToReset();
    folders_ = folders;
    files_ = std::move(files);
    rows_ = std::move(rows);
    for (const Choice& choice : choices) {
        if (choice.source == Source::Typed || folders_.contains(choice.mod)) Apply(choice, false);
    }
    emit reset();
    return std::nullopt;
}

std::optional<QString> RecordCompareDocument::AddMod(const QString& folder) {
    if (folders_.contains(folder)) return QStringLiteral("%1 is compared already.").arg(file_access::ShownName(folder));
    std::optional<QString> failure = Compare(folders_ + QStringList{folder});
    emit stateChanged();
    return failure;
}

std::optional<QString> RecordCompareDocument::RemoveMod(int mod) {
    if (mod < 0 || mod + 1 >= folders_.size()) return QStringLiteral("Pick a cell of the mod to take out first.");
    if (folders_.size() <= 2) return QStringLiteral("The last mod stays: a comparison needs one.");
    QStringList folders = folders_;
    folders.removeAt(mod + 1);
    std::optional<QString> failure = Compare(folders);
    emit stateChanged();
    return failure;
}

std::optional<std::string> RecordCompareDocument::PartOf(const Row& row, int version) const {
    const std::optional<std::string>& bytes = files_[row.file].bytes[static_cast<std::size_t>(version)];
    if (!bytes || (!files_[row.file].damage.isEmpty() && row.part != Part::WholeFile)) return std::nullopt;
    return std::string(Slice(*bytes, row.part, row.unit));
}

std::string RecordCompareDocument::Shown(const Row& row, const std::optional<std::string>& bytes) const {
    if (!bytes) return {};
    switch (row.part) {
    case Part::Header: return common::HexText(*bytes);
    case Part::Unit: {
        RecordBytes record{};
        std::copy(bytes->begin(), bytes->end(), record.begin() + row.unit->column);
        return std::to_string(UnitValue(record, *row.unit));
    }
    case Part::Tail:
    case Part::WholeFile: return std::to_string(bytes->size());
    }
    return {};
}

std::string RecordCompareDocument::StatusText(const Row& row) const {
    if (row.status == folder_compare::Status::Conflict && row.result) return "chosen";
    return folder_compare::StatusName(row.status);
}

std::size_t RecordCompareDocument::OpenConflicts() const {
    return static_cast<std::size_t>(
        std::count_if(rows_.begin(), rows_.end(), [this](const Row& row) { return IsOpenConflict(row); }));
}

QString RecordCompareDocument::KeyOf(const Row& row) const {
    return files_[row.file].paired.shown.toCaseFolded() + QLatin1Char('\n') + PartName(row);
}

RecordCompareDocument::Choice RecordCompareDocument::ChoiceOf(const Row& row) const {
    return {KeyOf(row), row.result, row.source, row.source == Source::Mod ? folders_[row.chosenMod + 1] : QString()};
}

// A choice goes to the row of its key, if the comparison still has one.
void RecordCompareDocument::Apply(const Choice& choice, bool announce) {
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        Row& row = rows_[r];
        if (KeyOf(row) != choice.key) continue;
        row.source = choice.source;
        row.chosenMod = static_cast<int>(folders_.indexOf(choice.mod)) - 1;
        row.result = choice.source == Source::Mod ? PartOf(row, row.chosenMod + 1) : choice.result;
        if (choice.source == Source::Merge) {
            const bool open = row.status == folder_compare::Status::Conflict;
            row.result = open ? std::nullopt : PartOf(row, row.winner + 1);
        }
        if (announce) emit rowChanged(static_cast<int>(r));
        return;
    }
}

void RecordCompareDocument::PushChoice(std::size_t row, Choice after, const QString& text) {
    history_.push(new document_base::EditCommand<Choice>(
        ChoiceOf(rows_[row]), std::move(after),
        [this](const Choice& choice, bool) {
            Apply(choice, true);
            emit stateChanged();
        },
        text));
}

void RecordCompareDocument::TakeFromMod(std::size_t row, int mod) {
    const std::optional<std::string> value = PartOf(rows_[row], mod + 1);
    if (!value || mod < 0) return;
    const QString heading = folder_compare::ModHeadings({folders_.begin() + 1, folders_.end()})[static_cast<std::size_t>(mod)];
    const QString what = rows_[row].part == Part::WholeFile
                             ? files_[rows_[row].file].paired.shown
                             : PartName(rows_[row]) + QLatin1Char(' ') + QString::fromStdString(Shown(rows_[row], value));
    PushChoice(row, {KeyOf(rows_[row]), value, Source::Mod, folders_[mod + 1]},
               QStringLiteral("Take %1 from %2").arg(what, file_access::ShownName(heading)));
}

std::optional<std::string> RecordCompareDocument::TypeResult(std::size_t row, std::string_view text) {
    const Row& chosen = rows_[row];
    if (chosen.part != Part::Unit)
        return "only a field or a byte takes a typed value: double-click a mod's cell to take its value";
    const auto [lowest, highest] =
        chosen.unit->field ? FieldRange(*chosen.unit->field) : std::pair<std::int64_t, std::int64_t>{0, 255};
    auto number = common::ReadCellNumber(text, lowest, highest);
    if (auto* refusal = std::get_if<std::string>(&number)) return chosen.unit->name + ": " + *refusal + ".";
    const std::optional<std::int64_t> value = std::get<std::optional<std::int64_t>>(number);
    if (!value) return std::nullopt;
    RecordBytes record{};
    if (chosen.unit->field) {
        record = WithFieldValue(record, *chosen.unit->field, *value);
    } else {
        record[static_cast<std::size_t>(chosen.unit->column)] = static_cast<std::uint8_t>(*value);
    }
    const std::string bytes(record.begin() + chosen.unit->column, record.begin() + chosen.unit->column + chosen.unit->width);
    PushChoice(row, {KeyOf(chosen), bytes, Source::Typed, {}},
               QStringLiteral("%1 %2 typed in %3").arg(PartName(chosen)).arg(*value).arg(files_[chosen.file].paired.shown));
    return std::nullopt;
}

std::string RecordCompareDocument::MergedFile(const File& file, const std::vector<const Row*>& rows) const {
    for (const Row* row : rows) {
        if (row->part == Part::WholeFile) return *row->result;
    }
    std::string merged = *file.bytes[0];
    for (const Row* row : rows) {
        if (row->part == Part::Header) merged.replace(0, HeaderLength, *row->result);
        if (row->part == Part::Unit)
            merged.replace(static_cast<std::size_t>(HeaderLength + row->unit->column), row->result->size(), *row->result);
    }
    for (const Row* row : rows) {
        if (row->part == Part::Tail) merged = merged.substr(0, TailStart) + *row->result;
    }
    return merged;
}

std::optional<QString> RecordCompareDocument::SaveRefusal() const {
    const auto open = std::find_if(rows_.begin(), rows_.end(), [this](const Row& row) { return IsOpenConflict(row); });
    if (open != rows_.end()) {
        const std::size_t count = OpenConflicts();
        return QStringLiteral("Not saved: %1 open, the first %2 %3; choose their values first.")
            .arg(count == 1 ? QStringLiteral("1 conflict is") : QStringLiteral("%1 conflicts are").arg(count),
                 file_access::ShownName(files_[open->file].paired.shown), PartName(*open));
    }
    QStringList damaged;
    for (const File& file : files_) {
        if (!file.damage.isEmpty()) damaged << file.damage;
    }
    if (!damaged.isEmpty())
        return QStringLiteral("Not saved: %1 Take out the mod that holds it.").arg(damaged.join(QLatin1Char(' ')));
    return std::nullopt;
}

std::variant<std::size_t, QString> RecordCompareDocument::SaveMerged(const QString& folder) {
    if (std::optional<QString> refusal = SaveRefusal()) return *refusal;
    if (std::optional<QString> refusal = folder_compare::RefuseOut(folder, {folders_.begin(), folders_.end()}))
        return QStringLiteral("Not saved: %1").arg(*refusal);
    std::vector<folder_compare::MergedFile> merged;
    for (std::size_t f = 0; f < files_.size(); ++f) {
        std::vector<const Row*> rows;
        bool changes = false;
        for (const Row& row : rows_) {
            if (row.file != f) continue;
            rows.push_back(&row);
            changes = changes || row.result != PartOf(row, 0);
        }
        if (changes) merged.push_back({files_[f].paired.shown, MergedFile(files_[f], rows)});
    }
    if (std::optional<QString> failure = folder_compare::WriteMergedFolder(folder, merged)) return *failure;
    history_.setClean();
    emit saved(folder);
    emit stateChanged();
    return merged.size();
}

}  // namespace target_model
