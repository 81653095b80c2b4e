#pragma once
// The comparison of an original folder and its mods as a table model: File,
// Where, Result and Status, which stay in view, then Original and a column per
// mod in load order; a
// field's values as numbers, so that they sort as numbers; each cell tinted by
// what it is to the merge and telling in its tooltip what a double-click does
// there. And the filter that keeps the conflicts only.

#include "record_compare_document.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QSortFilterProxyModel>

namespace target_model {

class RecordCompareModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordCompareModel(RecordCompareDocument& document, QObject* parent = nullptr);

    // The tints, for the legend: a value the merge takes, one it does not, a
    // conflict not yet chosen, a choice whose values changed, a file that
    // cannot be read as its kind.
    static const QColor WinsTint;
    static const QColor LosesTint;
    static const QColor ConflictTint;
    static const QColor StaleTint;
    static const QColor DamagedTint;

    static constexpr int FileColumn = 0;
    static constexpr int WhereColumn = 1;
    static constexpr int ResultColumn = 2;
    static constexpr int StatusColumn = 3;
    static constexpr int OriginalColumn = 4;  // the columns before it stay in view
    static constexpr int FirstModColumn = 5;
    [[nodiscard]] static int ModColumn(int mod) { return FirstModColumn + mod; }
    // The mod of a column, or -1; the version (0 the original, else a mod's from 1), or none.
    [[nodiscard]] int ModOf(int column) const;
    [[nodiscard]] std::optional<std::size_t> VersionOf(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // A typed Result was not taken: why.
    void refused(const QString& reason);

private:
    using Row = RecordCompareDocument::Row;
    [[nodiscard]] QVariant Shown(const Row& row, const std::optional<common::Value>& value, const std::string& text) const;
    [[nodiscard]] QVariant Tint(const Row& row, int column) const;
    [[nodiscard]] QString ToolTip(const Row& row, int column) const;
    [[nodiscard]] QString FolderName(std::size_t version) const;

    RecordCompareDocument& document_;
};

class ConflictFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ConflictFilter(const RecordCompareDocument& document, QObject* parent = nullptr);
    void SetConflictsOnly(bool only);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    const RecordCompareDocument& document_;
    bool conflictsOnly_ = false;
};

}  // namespace target_model
