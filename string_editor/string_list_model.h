#pragma once
// The string list as a one-column table: row i shows string i as glyphs.

#include "str_format.h"

#include <QAbstractTableModel>

namespace string_editor {

class StringListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    [[nodiscard]] const StringList& Strings() const { return strings_; }
    void SetStrings(StringList strings);
    void SetString(int row, std::string text);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    StringList strings_;
};

}  // namespace string_editor
