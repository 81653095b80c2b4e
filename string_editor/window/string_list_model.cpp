/*
 * Mirrors the StringDocument as a one-column Qt table. Each of the document's about-to and done
 * signals is forwarded to the matching begin and end model call, so attached views see inserts,
 * removes, moves and resets as they happen. The model keeps only the code page; every string is
 * read from the document when it is asked for.
 */
#include "string_list_model.h"

#include "byte_text.h"

namespace string_editor {

StringListModel::StringListModel(const StringDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {
    connect(&document_, &StringDocument::aboutToReplaceList, this, [this] { beginResetModel(); });
    connect(&document_, &StringDocument::listReplaced, this, [this] { endResetModel(); });
    connect(&document_, &StringDocument::stringChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, 0)); });
    connect(&document_, &StringDocument::aboutToInsertRows, this,
            [this](int first, int count) { beginInsertRows({}, first, first + count - 1); });
    connect(&document_, &StringDocument::rowsInserted, this, [this] { endInsertRows(); });
    connect(&document_, &StringDocument::aboutToRemoveRows, this,
            [this](int first, int count) { beginRemoveRows({}, first, first + count - 1); });
    connect(&document_, &StringDocument::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(&document_, &StringDocument::aboutToMoveRows, this,
            [this](int first, int last, int destination) { beginMoveRows({}, first, last, {}, destination); });
    connect(&document_, &StringDocument::rowsMoved, this, [this] { endMoveRows(); });
}

int StringListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : document_.RowCount(); }

int StringListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant StringListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid)) return {};  // the view asks for no index at times
    if (role == Qt::DisplayRole) return ToGlyphs(document_.Strings()[static_cast<std::size_t>(index.row())], page_);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

void StringListModel::SetCodePage(common::CodePage page) {
    page_ = page;
    // Only the display text depends on the code page, so just that role is refreshed.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DisplayRole});
}

QVariant StringListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headers count from 1: section 0 shows 1.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole) return section + 1;
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace string_editor
