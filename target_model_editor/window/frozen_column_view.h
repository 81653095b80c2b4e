#pragma once
// A table view whose first columns stay in view while the table scrolls
// sideways: a second view over it shows those columns alone, with the same
// model, selection and rows (as in Qt's frozen-column example).

#include <QTableView>

namespace target_model {

class FrozenColumnView : public QTableView {
    Q_OBJECT
public:
    explicit FrozenColumnView(QWidget* parent = nullptr);
    // Call once the model is set.
    void FreezeFirstColumn() { FreezeFirstColumns(1); }
    void FreezeFirstColumns(int count);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    void PlaceFrozen();
    [[nodiscard]] int FrozenWidth() const;

    class FrozenPart;
    FrozenPart* frozen_;
    int frozenCount_ = 1;
};

}  // namespace target_model
