#pragma once
// The record table document as a table model: numbers as numbers, so that they
// sort as numbers; the fields grelmont's window edits editable; changed cells
// tinted and changed files in bold. And the filter that keeps the rows whose
// file, name or any value holds a text.

#include "record_table_document.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

namespace target_model {

class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordTableModel(RecordTableDocument& document, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // A typed value was not taken: why.
    void refused(const QString& reason);

private:
    RecordTableDocument& document_;
};

class RecordFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit RecordFilter(const RecordTableDocument& document, QObject* parent = nullptr);
    void SetText(const QString& text);
    // Keeps the changed rows only.
    void SetChangedOnly(bool changedOnly);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    const RecordTableDocument& document_;
    QString text_;
    bool changedOnly_ = false;
};

}  // namespace target_model
