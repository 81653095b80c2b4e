#include "frozen_column_view.h"

#include <QHeaderView>
#include <QScrollBar>

namespace target_model {

FrozenColumnView::FrozenColumnView(QWidget* parent) : QTableView(parent), frozen_(new QTableView(this)) {
    frozen_->setObjectName("FrozenFile");
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->verticalHeader()->hide();
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    viewport()->stackUnder(frozen_);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    frozen_->setVerticalScrollMode(ScrollPerPixel);
}

void FrozenColumnView::FreezeFirstColumn() {
    frozen_->setModel(model());
    frozen_->setSelectionModel(selectionModel());
    frozen_->setSelectionBehavior(selectionBehavior());
    frozen_->setEditTriggers(NoEditTriggers);
    frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    const auto hideAllButTheFirst = [this] {
        for (int column = 1; column < model()->columnCount(); ++column) frozen_->setColumnHidden(column, true);
        frozen_->setColumnWidth(0, columnWidth(0));
    };
    hideAllButTheFirst();
    connect(model(), &QAbstractItemModel::modelReset, this, hideAllButTheFirst);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (column == 0) frozen_->setColumnWidth(0, width);
        PlaceFrozen();
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int height) { frozen_->setRowHeight(row, height); });
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(), &QAbstractSlider::setValue);
    // Its heading sorts the table as the table's own heading does.
    frozen_->horizontalHeader()->setSortIndicatorShown(true);
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, frozen_->horizontalHeader(), &QHeaderView::setSortIndicator);
    connect(frozen_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] {
        const bool ascending =
            horizontalHeader()->sortIndicatorSection() != 0 || horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder;
        sortByColumn(0, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
    connect(frozen_, &QTableView::doubleClicked, this, &QTableView::doubleClicked);
    frozen_->show();
    PlaceFrozen();
}

void FrozenColumnView::PlaceFrozen() {
    frozen_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), columnWidth(0),
                         viewport()->height() + horizontalHeader()->height());
}

void FrozenColumnView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    PlaceFrozen();
}

// A move to the left into a cell under the frozen column scrolls it out from under.
QModelIndex FrozenColumnView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = QTableView::moveCursor(action, modifiers);
    if (action == MoveLeft && current.column() > 0 && visualRect(current).topLeft().x() < frozen_->columnWidth(0)) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + visualRect(current).topLeft().x() -
                                        frozen_->columnWidth(0));
    }
    return current;
}

// The frozen column is always in view: a cell of it needs its row in view only.
void FrozenColumnView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (index.column() == 0) horizontalScrollBar()->setValue(sideways);
}

}  // namespace target_model
