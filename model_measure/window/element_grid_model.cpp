/*
 * Keeps one model file's bytes and, for each element, the offset and shown length of its bytes,
 * and serves them as a Qt table. Each row is an element listed in shown_, and each column is a
 * byte, up to the widest element. ShowElements and Clear reset everything, while ShowOnly and
 * ShowAll rebuild only shown_, which stays in ascending order as IsRowShown's binary search needs.
 */
#include "element_grid_model.h"

#include <algorithm>
#include <numeric>

namespace model_measure {

void ElementGridModel::ShowElements(const ModelSummary& model, std::string file) {
    beginResetModel();
    file_ = std::move(file);
    elements_.clear();
    widest_ = 0;
    cut_ = 0;
    // Elements of 12, 200 and 40 bytes with a 150-byte limit keep lengths 12, 150 and 40, giving
    // widest_ 150 and cut_ 1. Offsets are taken within file_ after the move, so they index the
    // string kept here.
    for (int i = 0; i < static_cast<int>(model.ElementPositions.size()); ++i) {
        const std::string_view bytes = ReadElementBytes(file_, i, model);
        const int length = static_cast<int>(std::min<std::size_t>(bytes.size(), MaxElementBytesShown));
        if (bytes.size() > MaxElementBytesShown) ++cut_;
        elements_.push_back({static_cast<std::size_t>(bytes.data() - file_.data()), length});
        widest_ = std::max(widest_, length);
    }
    shown_.resize(elements_.size());
    std::iota(shown_.begin(), shown_.end(), 0);
    endResetModel();
}

void ElementGridModel::Clear() {
    beginResetModel();
    file_.clear();
    elements_.clear();
    shown_.clear();
    widest_ = MaxElementBytesShown;
    cut_ = 0;
    endResetModel();
}

void ElementGridModel::ShowOnly(const std::string& filter) {
    beginResetModel();
    shown_.clear();
    for (int i = 0; i < static_cast<int>(elements_.size()); ++i) {
        // Filter 2 matches a first byte of 2 but not 02, and an element of no bytes matches only
        // an empty filter.
        if (ByteText(i, 0) == filter) shown_.push_back(i);
    }
    endResetModel();
}

void ElementGridModel::ShowAll() {
    beginResetModel();
    shown_.resize(elements_.size());
    std::iota(shown_.begin(), shown_.end(), 0);
    endResetModel();
}

std::string ElementGridModel::ByteText(int element, int byte) const {
    const Span& span = elements_[static_cast<std::size_t>(element)];
    if (byte < 0 || byte >= span.length) return {};
    // The cast makes bytes above 127 read 128 to 255; cells past an element's length stay blank.
    return std::to_string(static_cast<unsigned char>(file_[span.offset + static_cast<std::size_t>(byte)]));
}

std::string ElementGridModel::TextMatrix(int row, int col) const {
    if (row < 0 || row >= GridRows() || col < 0 || col >= GridCols()) return {};
    // TextMatrix(3, 1) is byte 0 of element 2; this covers every element, shown or not.
    if (row == 0) return std::to_string(col);
    if (col == 0) return std::to_string(row - 1);
    return ByteText(row - 1, col - 1);
}

bool ElementGridModel::IsRowShown(int row) const { return row == 0 || std::binary_search(shown_.begin(), shown_.end(), row - 1); }

int ElementGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(shown_.size()); }

int ElementGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : widest_; }

QVariant ElementGridModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    return QString::fromStdString(ByteText(shown_[static_cast<std::size_t>(index.row())], index.column()));
}

QVariant ElementGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0) return {};
    if (orientation == Qt::Horizontal) return section < widest_ ? QVariant(section + 1) : QVariant();
    return section < static_cast<int>(shown_.size()) ? QVariant(shown_[static_cast<std::size_t>(section)]) : QVariant();
}

}  // namespace model_measure
