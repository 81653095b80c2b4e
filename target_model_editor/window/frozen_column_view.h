#pragma once
// A table view whose first column stays in view while the table scrolls
// sideways: a second view over it shows that column alone, with the same
// model, selection and rows (as in Qt's frozen-column example).

#include <QTableView>

namespace target_model {

class FrozenColumnView : public QTableView {
    Q_OBJECT
public:
    explicit FrozenColumnView(QWidget* parent = nullptr);
    // Call once the model is set.
    void FreezeFirstColumn();

protected:
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    void PlaceFrozen();

    QTableView* frozen_;
};

}  // namespace target_model
