#include "string_list_model.h"

#include "byte_text.h"

namespace string_editor {

StringListModel::StringListModel(const StringDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {
    connect(&document_, &StringDocument::aboutToReplaceList, this, [this] { beginResetModel(); });
    connect(&document_, &StringDocument::listReplaced, this, [this] { endResetModel(); });
    connect(&document_, &StringDocument::stringChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, 0)); });
}

int StringListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : document_.RowCount(); }

int StringListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant StringListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    if (role == Qt::DisplayRole) return ToGlyphs(document_.Strings()[static_cast<std::size_t>(index.row())]);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

}  // namespace string_editor
