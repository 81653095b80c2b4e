/*
 * Presents a RecordCompareDocument as a flat table for the compare window: each row is one
 * document Row, and the columns are five fixed ones followed by one per mod. ModOf and VersionOf
 * turn a column into a mod index or a version, where version 0 is the original and mod m is
 * version m + 1, matching Folders() as the original followed by the mods. data() hands each role
 * to Tint, ToolTip or Shown. The document's reset signals bracket a model reset, and a typed
 * Result goes back to the document through setData. ConflictFilter sits between the model and the
 * view to hide every row but conflicts on request.
 */
#include "record_compare_model.h"

#include "file_names.h"
#include "record_merge.h"

#include <QBrush>
#include <QDir>

namespace target_model {
namespace {

// The size is passed with the pointer, so the whole string is converted, bytes after an embedded
// zero included.
QString FromText(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A tooltip shows a long string's start: the whole of it is in the file.
QString Clipped(const QString& text) { return text.size() > 300 ? text.left(300) + QStringLiteral("…") : text; }

}  // namespace

// Shared by Tint() and the window's legend, so a colour changed here changes in both.
const QColor RecordCompareModel::WinsTint(0xcd, 0xec, 0xc8);
const QColor RecordCompareModel::LosesTint(0xe4, 0xe4, 0xe4);
const QColor RecordCompareModel::ConflictTint(0xff, 0xc8, 0x8c);
const QColor RecordCompareModel::StaleTint(0xd8, 0xc8, 0xf0);
const QColor RecordCompareModel::DamagedTint(0xf4, 0xa8, 0xa8);

RecordCompareModel::RecordCompareModel(RecordCompareDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {
    // The document's aboutToReset and reset bracket a model reset, so views and the filter drop
    // their indexes before the document's rows change and rebuild afterwards.
    connect(&document_, &RecordCompareDocument::aboutToReset, this, &RecordCompareModel::beginResetModel);
    connect(&document_, &RecordCompareDocument::reset, this, &RecordCompareModel::endResetModel);
    // Any change is reported as every cell changed, not only the rows touched; the check skips an
    // empty table, where index(-1, …) would be invalid.
    connect(&document_, &RecordCompareDocument::rowsChanged, this, [this] {
        if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    });
}

// Counts mods from FirstModColumn and accepts one only while a folder exists for it after the
// original. With three folders, columns 5 and 6 give mods 0 and 1; column 7 gives 2, and 2 + 1 < 3
// fails, so -1; columns below 5 go negative and give -1.
int RecordCompareModel::ModOf(int column) const {
    const int mod = column - FirstModColumn;
    return mod >= 0 && mod + 1 < document_.Folders().size() ? mod : -1;
}

// The Original column gives version 0 and a mod column mod + 1, so with two mods column 6 is
// version 2; File, Where, Result and Status give none.
std::optional<std::size_t> RecordCompareModel::VersionOf(int column) const {
    if (column == OriginalColumn) return 0;
    const int mod = ModOf(column);
    if (mod < 0) return std::nullopt;
    return static_cast<std::size_t>(mod + 1);
}

int RecordCompareModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(document_.Rows().size());
}

// Five fixed columns plus one per mod, that is 4 + Folders().size(): three folders give seven
// columns, 0 to 6, and no folders give none.
int RecordCompareModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || document_.Folders().isEmpty() ? 0
                                                             : FirstModColumn + static_cast<int>(document_.Folders().size()) - 1;
}

// Headings() is indexed by mod, so version v, being mod v − 1, reads Headings()[v − 1]; the
// original has no heading and uses the fixed phrase.
QString RecordCompareModel::FolderName(std::size_t version) const {
    return version == 0 ? QStringLiteral("the original") : file_access::ShownName(document_.Headings()[version - 1]);
}

// A field's value as a number, so that it sorts as one; anything else as the document shows it.
QVariant RecordCompareModel::Shown(const Row& row, const std::optional<common::Value>& value, const std::string& text) const {
    if (!value) return {};
    const common::Place& place = document_.DifferenceOf(row).place;
    // Only a Unit place held as bytes becomes a number, read by UnitValueOf with the unit the
    // place indexes; a Unit held any other way, and every other part, shows the document's text.
    const auto* bytes = std::get_if<std::string>(&*value);
    if (place.part == common::Part::Unit && bytes) return static_cast<qlonglong>(UnitValueOf(RecordUnits()[place.index], *bytes));
    return FromText(text);
}

QVariant RecordCompareModel::Tint(const Row& row, int column) const {
    const common::Difference& difference = document_.DifferenceOf(row);
    const bool open = document_.IsOpen(row);
    if (column == StatusColumn && !document_.StaleTextOf(row).isEmpty()) return QBrush(StaleTint);
    if ((column == StatusColumn || column == ResultColumn) && open) {
        // An open row marks both its Status and Result cells: red when the difference is Damaged,
        // otherwise orange.
        return QBrush(difference.status == common::Status::Damaged ? DamagedTint : ConflictTint);
    }
    const std::optional<std::size_t> version = VersionOf(column);
    if (!version) return {};
    for (const folder_compare::Damage& damage : document_.FileOf(row).damage) {
        if (damage.version == *version) return QBrush(DamagedTint);
    }
    const std::optional<common::Value>& value = difference.values[*version];
    const bool taken = document_.TakenVersion(row) == version;
    // The Original's cell is green only when the original is taken and ChoiceOf gives a choice;
    // otherwise it stays plain.
    if (*version == 0) return taken && document_.ChoiceOf(row) ? QBrush(WinsTint) : QVariant();
    // A mod cell with no value, with the original's value, or on a Shorter difference stays plain.
    if (!value || value == difference.values[0] || difference.status == common::Status::Shorter) return {};
    if (open) return QBrush(ConflictTint);
    // Green when this cell is the taken one or equals the taken version's value, grey otherwise.
    // With the original at 5, mod 1 and mod 2 at 7 and version 2 taken, both mod cells are green;
    // had mod 1 been 9, its cell would be grey.
    const bool sameAsTaken = taken || (document_.TakenVersion(row) && value == difference.values[*document_.TakenVersion(row)]);
    return QBrush(sameAsTaken ? WinsTint : LosesTint);
}

QString RecordCompareModel::ToolTip(const Row& row, int column) const {
    const common::Difference& difference = document_.DifferenceOf(row);
    const folder_compare::FileComparison& file = document_.FileOf(row);
    if (column == WhereColumn && difference.place.part == common::Part::Unit) {
        const RecordUnit& unit = RecordUnits()[difference.place.index];
        return unit.field ? FromText(unit.field->caption) : QString();
    }
    if (column == FileColumn) {
        const QString name = QDir::toNativeSeparators(file_access::ShownName(file.file.shown));
        return file.notes.isEmpty() ? name : name + QLatin1Char('\n') + file.notes.join(QLatin1Char('\n'));
    }
    if (column == StatusColumn) {
        const QString stale = document_.StaleTextOf(row);
        if (!stale.isEmpty()) return QStringLiteral("A choice here no longer holds: %1.").arg(stale);
        if (document_.IsOpen(row) && difference.status == common::Status::Conflict)
            return QStringLiteral("Two mods changed it differently: double-click the value to take.");
        return {};
    }
    if (column == ResultColumn) {
        if (document_.DecisionOf(row).leftOut) return QStringLiteral("The file is left out: the merged folder has none.");
        if (difference.place.part == common::Part::Unit) {
            const auto [lowest, highest] = UnitRange(RecordUnits()[difference.place.index]);
            return QStringLiteral("Type a whole number from %1 to %2 (F2), or double-click a folder's value.")
                .arg(lowest)
                .arg(highest);
        }
        if (difference.place.part == common::Part::Row) {
            return QStringLiteral(
                "Type a string (F2): \\n, \\r, \\t, \\0, \\\\ and \\xHH stand for their bytes; or "
                "double-click a folder's value.");
        }
        return QStringLiteral("Double-click a folder's value to take it.");
    }
    const std::optional<std::size_t> version = VersionOf(column);
    if (!version) return {};
    for (const folder_compare::Damage& damage : file.damage) {
        if (damage.version == *version) return damage.reason;
    }
    if (difference.status == common::Status::Shorter)
        return QStringLiteral("A table that ends early leaves those rows alone: nothing to take here.");
    if (!difference.values[*version]) {
        // A whole file missing from the Original is the one absent value that can still be taken:
        // taking it leaves the file out.
        if (*version == 0 && difference.place.part == common::Part::Whole)
            return QStringLiteral("Double-click or Ctrl+Return: leave the file out, as the original has none");
        return QStringLiteral("%1 has no value here (it lacks the file, or its table ends before the row).")
            .arg(FolderName(*version));
    }
    // Clipped holds the tip to 300 characters and an ellipsis, as a value can be long.
    return Clipped(QStringLiteral("Double-click or Ctrl+Return: take %1 from %2")
                       .arg(FromText(document_.ValueTextOf(row, *version)), FolderName(*version)));
}

QVariant RecordCompareModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // The index comes from this model, not the filter, so its row indexes the document's Rows
    // directly.
    const Row& row = document_.Rows()[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    if (role == Qt::BackgroundRole) return Tint(row, column);
    if (role == Qt::ToolTipRole) return ToolTip(row, column);
    // Numbers of Unit rows are right-aligned in the Original, Result and mod columns only.
    const bool number = document_.DifferenceOf(row).place.part == common::Part::Unit;
    if (role == Qt::TextAlignmentRole && number && (column == OriginalColumn || column == ResultColumn || ModOf(column) >= 0))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    switch (column) {
    case FileColumn: return file_access::ShownName(document_.FileOf(row).file.shown);
    case WhereColumn: return FromText(document_.WhereOf(row));
    case StatusColumn: return FromText(document_.StatusText(row));
    case ResultColumn:
        if (document_.DecisionOf(row).leftOut) return QStringLiteral("left out");
        return Shown(row, document_.ResultOf(row), document_.ResultTextOf(row));
    default: break;
    }
    const std::optional<std::size_t> version = VersionOf(column);
    if (!version) return {};
    return Shown(row, document_.DifferenceOf(row).values[*version], document_.ValueTextOf(row, *version));
}

QVariant RecordCompareModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    const int mod = ModOf(section);
    // Header tooltips give the full folder path; value(0) yields an empty string when no folder is
    // open.
    if (role == Qt::ToolTipRole && mod >= 0)
        return QDir::toNativeSeparators(file_access::ShownName(document_.Folders()[mod + 1]));
    if (role == Qt::ToolTipRole && section == OriginalColumn)
        return QDir::toNativeSeparators(file_access::ShownName(document_.Folders().value(0)));
    if (role != Qt::DisplayRole) return {};
    switch (section) {
    case FileColumn: return QStringLiteral("File");
    case WhereColumn: return QStringLiteral("Where");
    case OriginalColumn: return QStringLiteral("Original");
    case ResultColumn: return QStringLiteral("Result");
    case StatusColumn: return QStringLiteral("Status");
    default: break;
    }
    if (mod < 0) return {};
    return file_access::ShownName(document_.Headings()[static_cast<std::size_t>(mod)]);
}

Qt::ItemFlags RecordCompareModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid() || index.column() != ResultColumn) return flags;
    // Only the Result cell of a Unit or Row difference can be typed into; other parts are settled
    // by taking a folder's value.
    const common::Part part = document_.DifferenceOf(document_.Rows()[static_cast<std::size_t>(index.row())]).place.part;
    return part == common::Part::Unit || part == common::Part::Row ? flags | Qt::ItemIsEditable : flags;
}

bool RecordCompareModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != ResultColumn) return false;
    // The typed text goes to the document as UTF-8; a refusal comes back as its reason, is emitted
    // for the window's status line, and makes the call report false.
    const std::optional<QString> refusal =
        document_.TypeResult(static_cast<std::size_t>(index.row()), value.toString().toStdString());
    if (refusal) emit refused(*refusal);
    return !refusal;
}

ConflictFilter::ConflictFilter(const RecordCompareDocument& document, QObject* parent)
    : QSortFilterProxyModel(parent), document_(document) {}

void ConflictFilter::SetConflictsOnly(bool only) {
    conflictsOnly_ = only;
    invalidateFilter();
}

bool ConflictFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (!conflictsOnly_) return true;
    // A source row is an index into the document's Rows, as the model maps them one to one. Only
    // status Conflict passes, whether or not the conflict is still open; Damaged and other
    // statuses are hidden.
    return document_.DifferenceOf(document_.Rows()[static_cast<std::size_t>(sourceRow)]).status == common::Status::Conflict;
}

}  // namespace target_model
