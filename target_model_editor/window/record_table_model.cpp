/*
 * Shows a RecordTableDocument as a Qt table, one row per document row and one column per entry of
 * RecordTableColumns(), and adds a proxy that filters those rows. The model keeps no copy of the
 * data: each call reads document_ directly, and the document's reset and rowChanged signals keep
 * attached views in step. Edits pass from setData into document_.SetValue, and a refusal comes
 * back out through the refused signal. RecordFilter uses sourceRow as a document row index, so its
 * source model must have exactly the document's rows, as RecordTableModel does.
 */
#include "record_table_model.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace target_model {
namespace {

// There is no bounds check: callers pass a column from a valid index, or check it against
// columnCount first, as headerData does.
const RecordTableColumn& ColumnAt(int section) { return RecordTableColumns()[static_cast<std::size_t>(section)]; }

}  // namespace

RecordTableModel::RecordTableModel(RecordTableDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {
    // The reset signals pair with beginResetModel and endResetModel, so views drop their old
    // indexes before the document's rows change.
    connect(&document_, &RecordTableDocument::aboutToReset, this, [this] { beginResetModel(); });
    connect(&document_, &RecordTableDocument::reset, this, [this] { endResetModel(); });
    // Every column of the row is repainted, from 0 to columnCount() - 1, because a field change
    // also changes the File column's bold font and tooltip.
    connect(&document_, &RecordTableDocument::rowChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
}

int RecordTableModel::rowCount(const QModelIndex& parent) const {
    // A table has no children, so any valid parent has zero rows.
    return parent.isValid() ? 0 : static_cast<int>(document_.Rows().size());
}

int RecordTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(RecordTableColumns().size());
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const RecordFileRow& file = document_.Rows()[row];
    const RecordTableColumn& column = ColumnAt(index.column());
    switch (role) {
    case Qt::DisplayRole:
        if (column.kind == ColumnKind::Type) return file.type;
        // A qlonglong, which sorts as a number.
        if (column.kind == ColumnKind::Field)
            return file.bytes ? QVariant(static_cast<qlonglong>(FieldValue(*file.bytes, *column.field))) : QVariant();
        // Every other column shows the same text that EditRole gives.
        return QString::fromStdString(CellText(file, column));
    // Edit text is always a string, even for number fields: setData and the filter both work with
    // this text.
    case Qt::EditRole: return QString::fromStdString(CellText(file, column));
    case Qt::TextAlignmentRole:
        if (column.kind == ColumnKind::Type || column.kind == ColumnKind::Field) {
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        }
        return {};
    case Qt::BackgroundRole:
        // This is checked before the unreadable-file tint, so when both apply the changed-field
        // tint wins.
        if (column.kind == ColumnKind::Field && document_.IsFieldChanged(row, *column.field))
            return QBrush(QColor(0xff, 0xe7, 0xa0));
        if (!file.bytes) return QBrush(QColor(0xf8, 0xd8, 0xd0));  // a file that could not be read
        return {};
    case Qt::FontRole:
        if (column.kind == ColumnKind::File && document_.IsRowChanged(row)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ToolTipRole:
        // A changed file's tooltip comes before its problem text.
        if (column.kind == ColumnKind::File && document_.IsRowChanged(row))
            return QStringLiteral("Changed: SaveChanged patches the file");
        if (column.kind == ColumnKind::File && !file.bytes) return QString::fromStdString(file.problem);
        // The whole text goes into the tooltip, so it can still be read when the column is too
        // narrow to show it.
        if (column.kind == ColumnKind::Tail || column.kind == ColumnKind::Problem)
            return QString::fromStdString(CellText(file, column));
        return {};
    default: return {};
    }
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and out-of-range sections get nothing, which keeps ColumnAt within the
    // column list.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return QString::fromStdString(ColumnAt(section).header);
    if (role == Qt::ToolTipRole) return QString::fromStdString(ColumnAt(section).tooltip);
    return {};
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // A row whose file could not be read (no bytes) stays read-only in every column, even the
    // editable ones.
    if (index.isValid() && IsEditable(ColumnAt(index.column())) &&
        document_.Rows()[static_cast<std::size_t>(index.row())].bytes) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool RecordTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The check goes through flags, so invalid indexes and read-only cells are refused here. Past
    // this check, the column is editable and so is taken to have a field.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const std::optional<std::string> refusal = document_.SetValue(
        static_cast<std::size_t>(index.row()), *ColumnAt(index.column()).field, value.toString().toStdString());
    if (refusal) emit refused(QStringLiteral("Not taken: %1").arg(QString::fromStdString(*refusal)));
    // The view learns from this result whether the typed value was taken.
    return !refusal;
}

RecordFilter::RecordFilter(const RecordTableDocument& document, QObject* parent)
    : QSortFilterProxyModel(parent), document_(document) {}

void RecordFilter::SetText(const QString& text) {
    text_ = text;
    // This makes the proxy run filterAcceptsRow again over every source row.
    invalidateFilter();
}

void RecordFilter::SetChangedOnly(bool changedOnly) {
    changedOnly_ = changedOnly;
    invalidateFilter();
}

bool RecordFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    // The changed-only test runs first. With changedOnly set and the text "tank", a row must be
    // changed and must also contain "tank".
    if (changedOnly_ && !document_.IsRowChanged(static_cast<std::size_t>(sourceRow))) return false;
    if (text_.isEmpty()) return true;
    const QAbstractItemModel* model = sourceModel();
    for (int column = 0; column < model->columnCount(sourceParent); ++column) {
        // The search is a case-insensitive substring test over each column's edit text, so numbers
        // match as text: searching "12" also keeps a row whose value is 312.
        if (model->index(sourceRow, column, sourceParent).data(Qt::EditRole).toString().contains(text_, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

}  // namespace target_model
