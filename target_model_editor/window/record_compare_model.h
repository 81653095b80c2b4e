#pragma once
// The comparison of record folders as a table model: File, Field, Original, a
// column per mod, Result and Status; numbers as numbers, so that they sort as
// numbers; each cell tinted by what it is to the merge. And the filter that
// keeps the open and chosen conflicts only.

#include "record_compare_document.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QSortFilterProxyModel>

namespace target_model {

class RecordCompareModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordCompareModel(RecordCompareDocument& document, QObject* parent = nullptr);

    // The tints, for the legend: a mod's value the merge takes, one it does not, a conflict not yet chosen.
    static const QColor WinsTint;
    static const QColor LosesTint;
    static const QColor ConflictTint;

    // The columns of values: 2 the original, then one per mod, then Result and Status.
    [[nodiscard]] int ModColumn(int mod) const { return 3 + mod; }
    [[nodiscard]] int ResultColumn() const;
    [[nodiscard]] int StatusColumn() const { return ResultColumn() + 1; }
    // The mod of a column, or -1.
    [[nodiscard]] int ModOf(int column) const;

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
    [[nodiscard]] QVariant Value(const RecordCompareDocument::Row& row, const std::optional<std::string>& bytes) const;
    [[nodiscard]] QVariant Tint(const RecordCompareDocument::Row& row, int column) const;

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
