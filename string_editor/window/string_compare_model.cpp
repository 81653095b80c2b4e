/*
 * Keeps a list, in row order, of the rows where the document's strings differ from another table,
 * optionally judged against an original, and shows it as a table model. SetOther and SetOriginal
 * store the tables and call CompareAll, which resets the model and rebuilds the whole list. A
 * document signal that adds, removes, moves or replaces rows also runs CompareAll, while
 * stringChanged only compares that one row again through CompareRowAgain, using fine-grained
 * insert, remove or dataChanged calls. A Shorter entry covers rows first..last and sits just
 * before the ordinary difference of its first row. Nothing is compared until SetOther has been
 * called.
 */
#include "string_compare_model.h"

#include "byte_text.h"

#include <QFileInfo>
#include <algorithm>

namespace string_editor {
namespace {

// Column indices. With an original, column 3 is Original and Status is 4. Without one, Status is
// 3, so Status is always columnCount() - 1.
enum Column { RowColumn, HereColumn, ThereColumn };

}  // namespace

StringCompareModel::StringCompareModel(const StringDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {
    // Rows that come or go move every later row, and the game counts rows: all of them are compared again.
    for (const auto signal :
         {&StringDocument::listReplaced, &StringDocument::rowsInserted, &StringDocument::rowsRemoved, &StringDocument::rowsMoved})
        connect(&document_, signal, this, &StringCompareModel::CompareAll);
    connect(&document_, &StringDocument::stringChanged, this,
            [this](int row) { CompareRowAgain(static_cast<std::size_t>(row)); });
}

void StringCompareModel::SetOther(StringList strings, const QString& path) {
    // Setting another table also drops the original and its path, so SetOriginal has to follow
    // SetOther, not come before it.
    other_ = std::move(strings);
    otherPath_ = path;
    original_.reset();
    originalPath_.clear();
    CompareAll();
}

void StringCompareModel::SetOriginal(StringList strings, const QString& path) {
    original_ = std::move(strings);
    originalPath_ = path;
    CompareAll();
}

std::optional<RowDifference> StringCompareModel::Compared(std::size_t row) const {
    // Dereferences other_ without a check. Both of its callers return early while other_ is empty.
    return CompareRow(document_.Strings(), *other_, original_ ? &*original_ : nullptr, row);
}

void StringCompareModel::CompareAll() {
    if (!other_) return;
    beginResetModel();
    differences_.clear();
    // Compares up to the longest table, so rows that exist in only one table are listed too. For
    // example, 10 rows here and 12 there compare rows 0 to 11.
    std::size_t rows = std::max(document_.Strings().size(), other_->size());
    if (original_) rows = std::max(rows, original_->size());
    const std::optional<RowSpan> shorter = Shorter();
    for (std::size_t row = 0; row < rows; ++row) {
        // The Shorter span goes in before its first row's own difference, which keeps differences_
        // sorted by row.
        if (shorter && shorter->first == row) differences_.push_back({row, RowDifference::Shorter, shorter->last});
        if (const std::optional<RowDifference> kind = Compared(row)) differences_.push_back({row, *kind});
    }
    endResetModel();
    emit changed();
}

// One string changed: its row alone is compared again.
void StringCompareModel::CompareRowAgain(std::size_t row) {
    if (!other_) return;
    const std::optional<RowDifference> kind = Compared(row);
    auto first = FirstFrom(row);
    // FirstFrom gives the first entry at or after the row. If that entry is the Shorter span
    // starting at this row, it is skipped, because only the row's own difference is replaced here.
    if (first != differences_.cend() && first->kind == RowDifference::Shorter && first->row == row) ++first;
    // The position is taken from a const iterator and turned back into a mutable one, so the
    // vector can be edited at the same place.
    const int index = static_cast<int>(first - differences_.cbegin());
    const auto at = differences_.begin() + index;
    // The row is updated if it stays a difference, removed if it no longer differs, and inserted
    // if it newly differs. A row that was not listed and still matches changes nothing.
    const bool listed = at != differences_.end() && at->row == row;
    if (listed && kind) {
        at->kind = *kind;
        emit dataChanged(this->index(index, 0), this->index(index, columnCount() - 1));
    } else if (listed) {
        beginRemoveRows({}, index, index);
        differences_.erase(at);
        endRemoveRows();
    } else if (kind) {
        beginInsertRows({}, index, index);
        differences_.insert(at, {row, *kind});
        endInsertRows();
    }
    // Emitted even when nothing changed, so listeners may recount without need.
    emit changed();
}

std::size_t StringCompareModel::Conflicts() const {
    return static_cast<std::size_t>(std::count_if(differences_.begin(), differences_.end(),
                                                  [](const Difference& d) { return d.kind == RowDifference::Conflict; }));
}

std::vector<StringCompareModel::Difference>::const_iterator StringCompareModel::FirstFrom(std::size_t row) const {
    // This binary search only works because differences_ is kept in row order.
    return std::lower_bound(differences_.begin(), differences_.end(), row,
                            [](const Difference& d, std::size_t r) { return d.row < r; });
}

std::optional<StringCompareModel::Difference> StringCompareModel::DifferenceAt(std::size_t row) const {
    auto at = FirstFrom(row);
    // The Shorter span is not the row's own difference, so it is stepped over.
    if (at != differences_.end() && at->kind == RowDifference::Shorter) ++at;
    if (at == differences_.end() || at->row != row) return std::nullopt;
    return *at;
}

std::optional<RowSpan> StringCompareModel::Shorter() const {
    if (!other_ || !original_) return std::nullopt;
    return ShorterRows(document_.Strings(), *other_, *original_);
}

void StringCompareModel::SetCodePage(common::CodePage page) {
    page_ = page;
    // Only the display text depends on the code page, so just that role is refreshed, across every
    // cell.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

int StringCompareModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(differences_.size());
}

int StringCompareModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : original_ ? 5 : 4; }

QVariant StringCompareModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    const Difference& difference = differences_[static_cast<std::size_t>(index.row())];
    if (role == Qt::TextAlignmentRole && index.column() == RowColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const int status = columnCount() - 1;
    // Picks the table for the column: Here is the document, There is the other table, Status has
    // no table, and column 3 is the original when there is one.
    const StringList* list = index.column() == HereColumn    ? &document_.Strings()
                             : index.column() == ThereColumn ? &*other_
                             : index.column() == status      ? nullptr
                                                             : (original_ ? &*original_ : nullptr);
    if (index.column() == RowColumn) {
        // Row numbers are shown from 1. A Shorter span over rows 4 to 6 reads "rows 5 to 7".
        if (difference.kind != RowDifference::Shorter) return static_cast<qulonglong>(difference.row + 1);
        return difference.row == difference.last
                   ? QStringLiteral("row %1").arg(difference.row + 1)
                   : QStringLiteral("rows %1 to %2").arg(difference.row + 1).arg(difference.last + 1);
    }
    if (index.column() == status) return QString::fromStdString(RowDifferenceName(difference.kind));
    if (!list) return {};
    if (difference.kind == RowDifference::Shorter)
        return list->empty() ? QStringLiteral("has no rows") : QStringLiteral("ends after row %1").arg(list->size());
    // A row past the end of this table's strings shows an empty cell.
    if (difference.row >= list->size()) return {};
    return ToGlyphs((*list)[difference.row], page_);
}

QVariant StringCompareModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const QStringList headers =
        original_ ? QStringList{"Row", "Here", "There", "Original", "Status"} : QStringList{"Row", "Here", "There", "Status"};
    // value() returns an empty string for a section out of range.
    return headers.value(section);
}

}  // namespace string_editor
