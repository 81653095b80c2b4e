#pragma once
// The list on screen compared with another string table, row by row and byte
// by byte, with or without the original both come from: one row per row
// number where they differ (Row, Here, There, Original, Status), and against
// an original one for the rows a table ends before, following every change of
// the list as it happens.

#include "code_page.h"
#include "string_compare.h"
#include "string_document.h"

#include <QAbstractTableModel>
#include <optional>
#include <vector>

namespace string_editor {

class StringCompareModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit StringCompareModel(const StringDocument& document, QObject* parent = nullptr);

    struct Difference {
        std::size_t row;  // from 0; for Shorter the first of the rows
        RowDifference kind;
        std::size_t last = 0;  // for Shorter, the last of the rows
    };

    // The other table, with the file it came from, and the original both come from.
    void SetOther(StringList strings, const QString& path);
    void SetOriginal(StringList strings, const QString& path);
    [[nodiscard]] bool IsOpen() const { return other_.has_value(); }
    [[nodiscard]] bool HasOriginal() const { return original_.has_value(); }
    [[nodiscard]] const StringList& Other() const { return *other_; }
    [[nodiscard]] const QString& OtherPath() const { return otherPath_; }
    [[nodiscard]] const QString& OriginalPath() const { return originalPath_; }
    [[nodiscard]] const std::vector<Difference>& Differences() const { return differences_; }
    [[nodiscard]] std::size_t Conflicts() const;
    // The difference at a row of the list, if it has one (the rows a table ends before are none).
    [[nodiscard]] std::optional<Difference> DifferenceAt(std::size_t row) const;
    // The first difference at the row or after it, in Differences(); the rows a table ends before come first.
    [[nodiscard]] std::vector<Difference>::const_iterator FirstFrom(std::size_t row) const;
    void SetCodePage(common::CodePage page);
    // The rows of the original that a table ends before, if one does.
    [[nodiscard]] std::optional<RowSpan> Shorter() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The differences or their count changed.
    void changed();

private:
    void CompareAll();
    void CompareRowAgain(std::size_t row);
    [[nodiscard]] std::optional<RowDifference> Compared(std::size_t row) const;

    const StringDocument& document_;
    std::optional<StringList> other_;
    std::optional<StringList> original_;
    QString otherPath_;
    QString originalPath_;
    std::vector<Difference> differences_;  // in row order
    common::CodePage page_ = common::CodePage::Western;
};

}  // namespace string_editor
