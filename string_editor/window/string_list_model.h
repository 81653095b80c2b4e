#pragma once
// The document's string list as a one-column table: row i shows string i as glyphs, headed i + 1.

#include "code_page.h"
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
    // The code page the strings are shown in.
    void SetCodePage(common::CodePage page);
    // Rows numbered from 1, as the game and the CSV count them.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const StringDocument& document_;
    common::CodePage page_ = common::CodePage::Western;
};

}  // namespace string_editor
