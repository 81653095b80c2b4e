#pragma once
// The element byte grid as a table model: one row per element, headed by its
// number; byte j of the element in column j (shown headed j + 1). "Show only"
// keeps the rows whose first byte reads as the filter text.

#include "model_reader.h"

#include <QAbstractTableModel>
#include <optional>
#include <string>
#include <vector>

namespace model_measure {

class ElementGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Fills the grid from a model and the file's bytes (both copied); elements
    // are cut at 150 bytes.
    void ShowElements(const ModelSummary& model, std::string file);
    // Back to the heading row alone, headed 0 to 150, as at start-up.
    void Clear();

    // Keeps only the rows whose first cell's text equals the filter exactly.
    void ShowOnly(const std::string& filter);
    void ShowAll();

    // The grid's own coordinates: row 0 and column 0 are the headings.
    [[nodiscard]] int GridRows() const { return static_cast<int>(elements_.size()) + 1; }
    [[nodiscard]] int GridCols() const { return widest_ + 1; }
    [[nodiscard]] std::string TextMatrix(int row, int col) const;
    [[nodiscard]] bool IsRowShown(int row) const;
    [[nodiscard]] int CutElements() const { return cut_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Span {
        std::size_t offset = 0;
        int length = 0;
    };

    [[nodiscard]] std::string ByteText(int element, int byte) const;

    std::string file_;
    std::vector<Span> elements_;
    std::vector<int> shown_;  // element numbers of the rows in view
    int widest_ = MaxElementBytesShown;
    int cut_ = 0;
};

}  // namespace model_measure
