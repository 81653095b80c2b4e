/*
 * Builds a read-only table with one row for each model file named in a folder, and serves it to Qt
 * views. Fill resets the table and builds each ModelSummaryRow with SummarizeModel, in the order
 * of the names it is given. The Qt view methods only read those rows. A cell is either a number,
 * returned as a qlonglong and right-aligned, or text. Rows that carry a problem get a tooltip and
 * a tinted background. The table changes only when Fill is called again.
 */
#include "folder_summary_model.h"

#include "file_names.h"
#include "model_folder.h"

#include <QBrush>
#include <QColor>

namespace model_measure {

void FolderSummaryModel::Fill(const QString& folder, const QStringList& names) {
    // The reset bracket makes attached views and proxies, such as the window's sorting proxy, drop
    // their old indexes before rows_ is rebuilt.
    beginResetModel();
    rows_.clear();
    rows_.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names) rows_.push_back(SummarizeModel(folder, name));
    endResetModel();
}

int FolderSummaryModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent would be a child level, and that has no rows or columns.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FolderSummaryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(ModelSummaryHeaders().size());
}

QVariant FolderSummaryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const ModelSummaryRow& row = rows_[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<std::size_t>(index.column());
    // SummaryNumber decides, column by column, whether the cell is a number; an empty optional
    // means the cell is text.
    const std::optional<std::int64_t> number = SummaryNumber(row, column);
    // A qlonglong, which sorts as a number.
    if (role == Qt::DisplayRole) {
        if (number) return static_cast<qlonglong>(*number);
        // The file column holds the name's bytes.
        if (column == 0) return file_access::ShownName(file_access::NameOfBytes(row.file));
        return QString::fromStdString(SummaryText(row, column));
    }
    if (role == Qt::TextAlignmentRole && number) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole && !row.problem.empty()) return QString::fromStdString(row.problem);
    // A model that could not be read stands out.
    if (role == Qt::BackgroundRole && !row.problem.empty()) return QBrush(QColor(0xf8, 0xd8, 0xd0));
    return {};
}

QVariant FolderSummaryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers, other roles and sections outside the header list all get an empty variant
    // from here.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount()) return {};
    return QString::fromStdString(ModelSummaryHeaders()[static_cast<std::size_t>(section)]);
}

}  // namespace model_measure
