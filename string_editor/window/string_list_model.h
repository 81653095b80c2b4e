#pragma once
// The document's string list as a one-column table: row i shows string i as glyphs.

#include "string_document.h"

#include <QAbstractTableModel>

namespace string_editor {

class StringListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit StringListModel(const StringDocument& document, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const StringDocument& document_;
};

}  // namespace string_editor
