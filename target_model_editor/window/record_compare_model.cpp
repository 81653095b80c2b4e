#include "record_compare_model.h"

#include "file_names.h"

#include <QBrush>

namespace target_model {
namespace {

using Row = RecordCompareDocument::Row;

constexpr int FileColumn = 0;
constexpr int FieldColumn = 1;
constexpr int OriginalColumn = 2;

QString FromText(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString FieldText(const Row& row) {
    switch (row.part) {
    case RecordCompareDocument::Part::Header: return QStringLiteral("Header");
    case RecordCompareDocument::Part::Unit: return FromText(row.unit->name);
    case RecordCompareDocument::Part::Tail: return QStringLiteral("Tail");
    case RecordCompareDocument::Part::WholeFile: return QStringLiteral("whole file");
    }
    return {};
}

}  // namespace

const QColor RecordCompareModel::WinsTint(0xcd, 0xec, 0xc8);
const QColor RecordCompareModel::LosesTint(0xe4, 0xe4, 0xe4);
const QColor RecordCompareModel::ConflictTint(0xff, 0xc8, 0x8c);

RecordCompareModel::RecordCompareModel(RecordCompareDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {
    connect(&document_, &RecordCompareDocument::aboutToReset, this, &RecordCompareModel::beginResetModel);
    connect(&document_, &RecordCompareDocument::reset, this, &RecordCompareModel::endResetModel);
    connect(&document_, &RecordCompareDocument::rowChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
}

int RecordCompareModel::ResultColumn() const { return 3 + static_cast<int>(document_.Folders().size()) - 1; }

int RecordCompareModel::ModOf(int column) const {
    const int mod = column - 3;
    return mod >= 0 && mod + 1 < document_.Folders().size() ? mod : -1;
}

int RecordCompareModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(document_.Rows().size());
}

int RecordCompareModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || document_.Folders().isEmpty() ? 0 : StatusColumn() + 1;
}

// A number as a number, so that it sorts as one; a header's hexadecimal digits as text.
QVariant RecordCompareModel::Value(const Row& row, const std::optional<std::string>& bytes) const {
    if (!bytes) return {};
    const std::string shown = document_.Shown(row, bytes);
    if (row.part == RecordCompareDocument::Part::Header) return FromText(shown);
    return static_cast<qlonglong>(std::stoll(shown));
}

QVariant RecordCompareModel::Tint(const Row& row, int column) const {
    if (document_.IsOpenConflict(row) && (column == StatusColumn() || column == ResultColumn())) return QBrush(ConflictTint);
    const int mod = ModOf(column);
    if (mod < 0) return {};
    const std::optional<std::string> value = document_.PartOf(row, mod + 1);
    if (!value || value == document_.PartOf(row, 0)) return {};
    if (document_.IsOpenConflict(row)) return QBrush(ConflictTint);
    return QBrush(value == row.result ? WinsTint : LosesTint);
}

QVariant RecordCompareModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const Row& row = document_.Rows()[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    if (role == Qt::BackgroundRole) return Tint(row, column);
    if (role == Qt::ToolTipRole) {
        const QString& damage = document_.Files()[row.file].damage;
        if (!damage.isEmpty()) return damage;
        if (column == FieldColumn && row.unit && row.unit->field) return FromText(row.unit->field->caption);
        return {};
    }
    if (role == Qt::TextAlignmentRole && column >= OriginalColumn && column <= ResultColumn())
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    if (column == FileColumn) return file_access::ShownName(document_.Files()[row.file].paired.shown);
    if (column == FieldColumn) return FieldText(row);
    if (column == ResultColumn()) return Value(row, row.result);
    if (column == StatusColumn()) return FromText(document_.StatusText(row));
    return Value(row, document_.PartOf(row, column - OriginalColumn));
}

QVariant RecordCompareModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    if (section == FileColumn) return QStringLiteral("File");
    if (section == FieldColumn) return QStringLiteral("Field");
    if (section == OriginalColumn) return QStringLiteral("Original");
    if (section == ResultColumn()) return QStringLiteral("Result");
    if (section == StatusColumn()) return QStringLiteral("Status");
    const QStringList& folders = document_.Folders();
    const int mod = ModOf(section);
    if (mod < 0) return {};
    return file_access::ShownName(
        folder_compare::ModHeadings({folders.begin() + 1, folders.end()})[static_cast<std::size_t>(mod)]);
}

Qt::ItemFlags RecordCompareModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const bool typed = index.isValid() && index.column() == ResultColumn() &&
                       document_.Rows()[static_cast<std::size_t>(index.row())].part == RecordCompareDocument::Part::Unit;
    return typed ? flags | Qt::ItemIsEditable : flags;
}

bool RecordCompareModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != ResultColumn()) return false;
    const std::optional<std::string> refusal =
        document_.TypeResult(static_cast<std::size_t>(index.row()), value.toString().toStdString());
    if (refusal) emit refused(QStringLiteral("Not taken: %1").arg(FromText(*refusal)));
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
    return document_.Rows()[static_cast<std::size_t>(sourceRow)].status == folder_compare::Status::Conflict;
}

}  // namespace target_model
