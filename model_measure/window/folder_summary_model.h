#pragma once
// The folder summary as a table model: a row per model of the folder, numbers
// as numbers so that they sort as numbers.

#include "model_summary_table.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace model_measure {

class FolderSummaryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Reads every model of the list in the folder.
    void Fill(const QString& folder, const QStringList& names);
    [[nodiscard]] const ModelSummaryRow& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<ModelSummaryRow> rows_;
};

}  // namespace model_measure
