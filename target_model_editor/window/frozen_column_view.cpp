/*
 * Keeps a table's leading columns in place while the rest scroll sideways. A second table view,
 * FrozenPart, lies over the left edge of the main view and shows the same model and selection,
 * with every other column hidden. FreezeFirstColumns needs the model already set, because it
 * copies the view's model, selection model, edit triggers and row height at that moment. After
 * that, signal connections keep column widths, row heights, vertical scrolling and the sort
 * indicator matched between the two views. The edit, moveCursor and scrollTo overrides send
 * editing to the frozen part and keep the current cell from hiding under it.
 */
#include "frozen_column_view.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyleOptionHeader>

namespace target_model {
namespace {

// A heading wider than its column is cut in the middle, where a folder's path
// says least; the model's tooltip holds it whole.
class ElidingHeader : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

protected:
    // The text gets the section minus one margin on each side, and four margins less when a sort
    // arrow shows. For example, a 100-pixel section with 4-pixel margins and an arrow leaves
    // 100-8-16 = 76 pixels.
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, option, this);
        const int indicator = option->sortIndicator == QStyleOptionHeader::None ? 0 : 4 * margin;
        option->text =
            option->fontMetrics.elidedText(option->text, Qt::ElideMiddle, sectionSize(logicalIndex) - 2 * margin - indicator);
    }
};

}  // namespace

// The view over the frozen columns, which opens the editors of their cells.
class FrozenColumnView::FrozenPart : public QTableView {
public:
    using QTableView::QTableView;
    // QTableView::edit is protected; this forwarder lets FrozenColumnView open an editor inside
    // the frozen part.
    bool EditFrom(const QModelIndex& index, EditTrigger trigger, QEvent* event) { return edit(index, trigger, event); }
};

// The frozen part is a child of this view, and stackUnder puts the main viewport beneath it so the
// frozen cells paint on top.
FrozenColumnView::FrozenColumnView(QWidget* parent) : QTableView(parent), frozen_(new FrozenPart(this)) {
    setHorizontalHeader(new ElidingHeader(Qt::Horizontal, this));
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(true);
    frozen_->setObjectName("FrozenFile");
    // Keyboard focus stays with the main view, whose moveCursor and scrollTo handle movement for
    // both.
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->verticalHeader()->hide();
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    viewport()->stackUnder(frozen_);
    // Both views scroll per pixel, so the vertical values the scroll-bar connections copy mean the
    // same in each.
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    frozen_->setVerticalScrollMode(ScrollPerPixel);
}

void FrozenColumnView::FreezeFirstColumns(int count) {
    frozenCount_ = count;
    frozen_->setModel(model());
    frozen_->setSelectionModel(selectionModel());
    frozen_->setSelectionBehavior(selectionBehavior());
    frozen_->setEditTriggers(editTriggers());
    frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    // Hides every column from count onwards in the frozen part and copies the main view's widths
    // for the rest. It runs again after a model reset or layout change to restore them.
    const auto hideAllButTheFirst = [this] {
        for (int column = 0; column < model()->columnCount(); ++column) {
            frozen_->setColumnHidden(column, column >= frozenCount_);
            if (column < frozenCount_) frozen_->setColumnWidth(column, columnWidth(column));
        }
        PlaceFrozen();
    };
    hideAllButTheFirst();
    connect(model(), &QAbstractItemModel::modelReset, this, hideAllButTheFirst);
    connect(model(), &QAbstractItemModel::layoutChanged, this, hideAllButTheFirst);
    // The widths of frozen columns follow the main heading, and PlaceFrozen resizes the overlay to
    // match.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (column < frozenCount_) frozen_->setColumnWidth(column, width);
        PlaceFrozen();
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int height) { frozen_->setRowHeight(row, height); });
    // The two vertical bars set each other. valueChanged fires only on a real change, so the
    // exchange stops after one round.
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(), &QAbstractSlider::setValue);
    // Its heading sorts the table as the table's own heading does.
    frozen_->horizontalHeader()->setSortIndicatorShown(true);
    frozen_->horizontalHeader()->setSortIndicator(horizontalHeader()->sortIndicatorSection(),
                                                  horizontalHeader()->sortIndicatorOrder());
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, frozen_->horizontalHeader(), &QHeaderView::setSortIndicator);
    // Clicking a new column sorts it ascending; clicking the sorted column flips its order.
    // Ascending on column 0 becomes descending, and the connection above updates the frozen arrow.
    connect(frozen_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        const bool ascending = horizontalHeader()->sortIndicatorSection() != column ||
                               horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder;
        sortByColumn(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
    // Double-clicks on frozen cells reach the main view's doubleClicked, with an index from the
    // same model.
    connect(frozen_, &QTableView::doubleClicked, this, &QTableView::doubleClicked);
    frozen_->show();
    PlaceFrozen();
}

int FrozenColumnView::FrozenWidth() const {
    int width = 0;
    // The sum of the first frozenCount_ column widths, or 0 before any column is frozen.
    for (int column = 0; column < frozenCount_; ++column) width += columnWidth(column);
    return width;
}

void FrozenColumnView::PlaceFrozen() {
    // Placed just right of the vertical header and inside the frame, tall enough to cover both the
    // heading and the viewport.
    frozen_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), FrozenWidth(),
                         viewport()->height() + horizontalHeader()->height());
}

// A frozen cell lies under the frozen part: its editor opens there, where it is seen.
bool FrozenColumnView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Only when the frozen part shows the current model; otherwise the main view edits the cell
    // itself.
    if (index.isValid() && index.column() < frozenCount_ && frozen_->model() == model())
        return frozen_->EditFrom(index, trigger, event);
    return QTableView::edit(index, trigger, event);
}

void FrozenColumnView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    PlaceFrozen();
}

// A move to the left into a cell under the frozen columns scrolls it out from under.
QModelIndex FrozenColumnView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = QTableView::moveCursor(action, modifiers);
    const int frozen = FrozenWidth();
    // Scrolls left by the overlap. For example, a cell starting at x 120 under a 180-pixel frozen
    // part scrolls 60 pixels.
    if (action == MoveLeft && current.column() >= frozenCount_ && visualRect(current).topLeft().x() < frozen)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + visualRect(current).topLeft().x() - frozen);
    return current;
}

// The frozen columns are always in view: a cell of them needs its row in view
// only; any other is brought out from under them.
void FrozenColumnView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // QTableView::scrollTo may move sideways even for a frozen cell, which is always visible, so
    // the position is saved and restored.
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (index.column() < frozenCount_) {
        horizontalScrollBar()->setValue(sideways);
    } else if (const int left = visualRect(index).left(); left < FrozenWidth()) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left - FrozenWidth());
    }
}

}  // namespace target_model
