/*
 * Holds the strings as bytes and shows them to views as a one-column Qt table, turning a string
 * into glyphs only when a view asks for its display text. SetStrings resets the whole model, while
 * SetString replaces one row and signals just that cell.
 */
#include "string_list_model.h"

#include "byte_text.h"

namespace string_editor {

void StringListModel::SetStrings(StringList strings) {
    beginResetModel();
    strings_ = std::move(strings);
    endResetModel();
}

void StringListModel::SetString(int row, std::string text) {
    // A negative or too-large row is ignored, and no signal is sent.
    if (row < 0 || row >= rowCount()) return;
    strings_[static_cast<std::size_t>(row)] = std::move(text);
    emit dataChanged(index(row, 0), index(row, 0));
}

int StringListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(strings_.size());
}

int StringListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant StringListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    // ToGlyphs runs with its default code page here, whatever page the edit box uses.
    if (role == Qt::DisplayRole) return ToGlyphs(strings_[static_cast<std::size_t>(index.row())]);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

}  // namespace string_editor
