// The string editor's row commands: rows inserted, appended, copied, deleted
// and moved, going to a row by its number, and what the status bar says of the
// rows and of the list's size as a string file.
#include "pnameform.h"

#include "leading_number.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace string_editor {
namespace {

QString Number(std::size_t value) { return QLocale(QLocale::English).toString(static_cast<qulonglong>(value)); }

QString ByHowMany(int count) { return count == 1 ? QStringLiteral("one") : QString::number(count); }

// Other files refer to strings by their row: a change that moves rows says so.
QString RowsMoved(int first, int last, const QString& how) {
    const QString rows =
        first == last ? QStringLiteral("Row %1").arg(first) : QStringLiteral("Rows %1 to %2").arg(first).arg(last);
    return QStringLiteral("%1 %2: the game finds a string by its row.").arg(rows, how);
}

}  // namespace

void Pnameform::ShowRowStatus(int row) {
    if (row >= 0) SetStatus(QStringLiteral("Row %1 of %2").arg(row + 1).arg(document_.RowCount()));
}

// The status line says which row is current, then what moved.
void Pnameform::ReportRowChange(const QString& change) {
    const int row = CurrentRow();
    if (row < 0) return SetStatus(change);
    const QString current = QStringLiteral("Row %1 of %2").arg(row + 1).arg(document_.RowCount());
    SetStatus(change.isEmpty() ? current : QStringLiteral("%1. %2").arg(current, change));
}

void Pnameform::ShowCapacity() {
    const std::size_t size = document_.DataSize();
    QString text = QStringLiteral("%1 of %2 bytes").arg(Number(size), Number(MaxDataSize));
    if (size > MaxDataSize) text += QStringLiteral(", %1 too many for a string file").arg(Number(size - MaxDataSize));
    capacity_->setText(text);
    // A style sheet set again restyles the label: only when the list crosses the limit.
    const bool over = size > MaxDataSize;
    if (capacity_->property("over").toBool() == over) return;
    capacity_->setProperty("over", over);
    capacity_->setStyleSheet(over ? QStringLiteral("color: #c00000; font-weight: bold;") : QString());
}

std::vector<int> Pnameform::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : grid_->selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The rows selected, the first of them current and loaded, as a click loads it.
void Pnameform::SelectRows(const QList<int>& rows) {
    if (rows.isEmpty()) {
        grid_->selectionModel()->clear();
        return;
    }
    ShowRow(rows.front());
    for (int row : rows) {
        grid_->selectionModel()->select(rows_.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void Pnameform::InsertRow() {
    if (!MayLeaveEditText()) return;
    const int count = document_.RowCount();
    const int at = CurrentRow() >= 0 ? CurrentRow() : count;
    document_.InsertRows(at, {std::string()});
    ShowRow(at);
    ReportRowChange(at < count ? RowsMoved(at + 1, count, QStringLiteral("moved down by one")) : QString());
}

void Pnameform::AppendRow() {
    if (!MayLeaveEditText()) return;
    const int at = document_.RowCount();
    document_.InsertRows(at, {std::string()});
    ShowRow(at);
    ReportRowChange({});
}

void Pnameform::DuplicateRow() {
    const int row = CurrentRow();
    if (row < 0) return SetStatus(QStringLiteral("Not copied: no row is current. Pick the row to copy first."));
    if (!MayLeaveEditText()) return;
    const int count = document_.RowCount();
    document_.InsertRows(row + 1, {document_.Strings()[static_cast<std::size_t>(row)]},
                         QStringLiteral("Duplicate row %1").arg(row + 1));
    ShowRow(row + 1);
    ReportRowChange(row + 1 < count ? RowsMoved(row + 2, count, QStringLiteral("moved down by one")) : QString());
}

void Pnameform::DeleteRows() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return SetStatus(QStringLiteral("Not deleted: select the rows to delete first."));
    if (!MayLeaveEditText()) return;
    const int count = document_.RowCount();
    const auto deleted = static_cast<int>(rows.size());
    document_.RemoveRows(rows);
    const int next = std::min(rows.front(), document_.RowCount() - 1);
    if (next >= 0) ShowRow(next);
    QString change = deleted == 1 ? QStringLiteral("Deleted 1 row.") : QStringLiteral("Deleted %1 rows.").arg(deleted);
    // The rows after the first one deleted that stay move up: all by as many
    // as were deleted when those were neighbours.
    const bool neighbours = rows.back() - rows.front() + 1 == deleted;
    const int firstMoved = neighbours ? rows.back() + 2 : rows.front() + 2;
    if (firstMoved <= count) {
        change += QLatin1Char(' ') +
                  RowsMoved(firstMoved, count,
                            neighbours ? QStringLiteral("moved up by %1").arg(ByHowMany(deleted)) : QStringLiteral("moved up"));
    }
    ReportRowChange(change);
}

void Pnameform::MoveRowsUp() { MoveSelectedRows(-1); }

void Pnameform::MoveRowsDown() { MoveSelectedRows(1); }

// The selection and the current row move with the rows.
void Pnameform::MoveSelectedRows(int by) {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return SetStatus(QStringLiteral("Not moved: select the rows to move first."));
    if (by < 0 && rows.front() == 0) return SetStatus(QStringLiteral("Not moved: row 1 is the first row."));
    const int last = document_.RowCount() - 1;
    if (by > 0 && rows.back() == last) return SetStatus(QStringLiteral("Not moved: row %1 is the last row.").arg(last + 1));
    document_.MoveRows(rows, by);
    const int first = std::min(rows.front(), rows.front() + by) + 1;
    const int end = std::max(rows.back(), rows.back() + by) + 1;
    ReportRowChange(RowsMoved(first, end, QStringLiteral("changed places")));
}

void Pnameform::ShowGoToRow() {
    rowNumber_->setPlaceholderText(QStringLiteral("Row number, 1 to %1").arg(document_.RowCount()));
    ShowUnderGrid(rowNumber_);
    rowNumber_->setFocus(Qt::ShortcutFocusReason);
    rowNumber_->selectAll();
}

// The row becomes current and is loaded as a click loads it.
void Pnameform::GoToRow() {
    const std::optional<double> number = common::ReadWholeNumber(rowNumber_->text().toStdString());
    const int count = document_.RowCount();
    if (!number || *number < 1 || *number > count || *number != std::floor(*number)) {
        const QString rows =
            count == 0 ? QStringLiteral("the list has no rows") : QStringLiteral("the list has rows 1 to %1").arg(count);
        return SetStatus(QStringLiteral("Not moved: \"%1\" is no row number; %2.").arg(rowNumber_->text(), rows));
    }
    if (!SelectRow(static_cast<int>(*number) - 1))
        return SetStatus(QStringLiteral("Not moved: the edit box keeps its text, and the row stays."));
    grid_->scrollTo(grid_->currentIndex());
}

}  // namespace string_editor
