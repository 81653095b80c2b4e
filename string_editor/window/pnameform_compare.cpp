// The string editor's comparison of the list with another string table, and
// with the original both come from: the pane beside the grid, walking the rows
// that differ and taking the other table's strings.
#include "byte_edit.h"
#include "counted.h"
#include "editor_conventions.h"
#include "file_dialog.h"
#include "pnameform.h"
#include "stand_in_look.h"
#include "string_files.h"

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace string_editor {

using window_controls::Counted;

void Pnameform::BuildComparePane() {
    comparePane_ = new QDockWidget(QStringLiteral("Comparison"), this);
    comparePane_->setObjectName("StringCompare");
    // The pane can be closed and moved to another side of the window, but it cannot float as a
    // window of its own.
    comparePane_->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    auto* inside = new QWidget(comparePane_);
    auto* layout = new QVBoxLayout(inside);
    layout->setContentsMargins(4, 4, 4, 4);
    // Every mod's table has the game's name: the path tells them apart.
    compareHeading_ = new window_controls::ElidedLabel(inside);
    compareHeading_->setObjectName("CompareHeading");
    layout->addWidget(compareHeading_);
    differenceCount_ = new QLabel(inside);
    differenceCount_->setObjectName("DifferenceCount");
    // Plain text keeps a path or file name with markup-like characters from being read as rich
    // text.
    differenceCount_->setTextFormat(Qt::PlainText);
    layout->addWidget(differenceCount_);
    differences_ = new QTableView(inside);
    differences_->setObjectName("Differences");
    // The pane lists the rows of compare_, which is built on document_, so the pane shows the list
    // as it is now.
    differences_->setModel(&compare_);
    differences_->setItemDelegate(new GlyphDelegate(differences_, true));
    differences_->setSelectionBehavior(QAbstractItemView::SelectRows);
    differences_->setSelectionMode(QAbstractItemView::SingleSelection);
    differences_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    differences_->setWordWrap(false);
    differences_->verticalHeader()->hide();
    // The minimum width is sixty zero digits in the table's font; for example, a font with a
    // 7-pixel-wide zero gives 420 pixels.
    comparePane_->setMinimumWidth(QFontMetrics(differences_->font()).horizontalAdvance(QStringLiteral("0")) * 60);
    // The row height and style sheet are copied from grid_, so grid_ must exist before this runs;
    // both tables then look alike.
    differences_->verticalHeader()->setDefaultSectionSize(grid_->verticalHeader()->defaultSectionSize());
    differences_->setStyleSheet(grid_->styleSheet());
    layout->addWidget(differences_);
    comparePane_->setWidget(inside);
    addDockWidget(Qt::RightDockWidgetArea, comparePane_);
    // The pane stays hidden until ShowComparison or CompareOriginal shows it.
    comparePane_->hide();
    // Each change in the compare model refreshes the count line and the heading.
    connect(&compare_, &StringCompareModel::changed, this, &Pnameform::ShowDifferenceCount);
    // A click makes the row current in the grid, as a click in the grid would.
    connect(differences_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        // Each pane row is taken as the difference at the same position in Differences().
        const StringCompareModel::Difference& difference = compare_.Differences()[static_cast<std::size_t>(index.row())];
        const std::size_t row = difference.row;
        // A grid row can only be made current if it exists in the list; for rows past the list's
        // end, the status line explains the row instead.
        if (row < document_.Strings().size()) {
            SelectRow(static_cast<int>(row));
        } else {
            SetStatus(
                difference.kind == RowDifference::Shorter
                    ? QStringLiteral("The list ends after row %1; the rows after it stay as the other tables have them.")
                          .arg(document_.Strings().size())
                    : QStringLiteral("Row %1 is only in %2: Take the other string appends it.").arg(row + 1).arg(OtherName()));
        }
    });
}

// The actions are added to the pane and use its toggle action, so BuildComparePane must run first.
void Pnameform::BuildCompareMenus(QMenu* file, QMenu* edit, QMenu* view) {
    using window_controls::AddMenuAction;
    file->addSeparator();
    AddMenuAction(this, file, "CompareWith", QStringLiteral("Co&mpare with…"), {}, [this] { CompareWith(); });
    AddMenuAction(this, file, "CompareOriginal", QStringLiteral("Compare against an &original…"), {},
                  [this] { CompareOriginal(); });
    AddMenuAction(this, file, "CloseCompare", QStringLiteral("Close the comparison"), {}, [this] { CloseCompare(); });
    edit->addSeparator();
    // Both keys are bound, so the main Return key and the keypad Enter key both take the string.
    QAction* take =
        AddMenuAction(this, edit, "TakeThere", QStringLiteral("Take the other &string"),
                      {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}, [this] { TakeThere(); });
    // Ctrl+Return is the pane's: in the edit box it stays the box's own.
    take->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // With the shortcut context limited to widget and children, the action fires only while focus
    // is in the pane, so it must be added to the pane itself.
    comparePane_->addAction(take);
    AddMenuAction(this, edit, "TakeChangedThere", QStringLiteral("Take every row &changed only there"), {},
                  [this] { TakeChangedThere(); });
    AddMenuAction(this, view, "NextDifference", QStringLiteral("&Next difference"), {QKeySequence(Qt::Key_F8)},
                  [this] { NextDifference(); });
    AddMenuAction(this, view, "PreviousDifference", QStringLiteral("&Previous difference"),
                  {QKeySequence(Qt::SHIFT | Qt::Key_F8)}, [this] { PreviousDifference(); });
    // The dock's own toggle action keeps the menu's check mark in step when the pane's close
    // button hides it.
    QAction* shown = comparePane_->toggleViewAction();
    shown->setObjectName("ShowCompare");
    shown->setText(QStringLiteral("&Comparison"));
    view->addAction(shown);
}

// Only the file name, without its folder, is used in status messages.
QString Pnameform::OtherName() const { return QFileInfo(compare_.OtherPath()).fileName(); }

std::optional<QString> Pnameform::AskTable(const QString& title) {
    // This opens a file for reading (not saving), with the same filter as Read and no proposed
    // name.
    return AskExchangeFile(false, title, QString::fromLatin1(ReadFilter), QString());
}

// A table read as Read reads it; none when it cannot be (the status line says why).
std::optional<StringList> Pnameform::ReadTable(const QString& path) {
    file_access::FileResult<StringListFile> read = ReadStringListFile(path);
    // The result holds either the read file or an error; on an error, the message goes to the
    // status line.
    if (const auto* error = std::get_if<file_access::FileError>(&read)) {
        SetStatus(error->message);
        return std::nullopt;
    }
    // Only the strings are moved out; the rest of the read file is dropped.
    return std::move(std::get<StringListFile>(read).strings);
}

void Pnameform::CompareWith() {
    // A cancelled dialog changes nothing.
    if (const std::optional<QString> path = AskTable(QStringLiteral("Choose a string table to compare with")))
        OpenComparison(*path);
}

bool Pnameform::OpenComparison(const QString& path) {
    std::optional<StringList> other = ReadTable(path);
    // When the table cannot be read, the status line already holds the reason and compare_ is left
    // untouched.
    if (!other) return false;
    ShowComparison(std::move(*other), path);
    return true;
}

// The strings share the pane's width; the row number and the status take what
// their widest text needs, from the font: the pane may list thousands of rows.
void Pnameform::FitPaneColumns() {
    const QFontMetrics metrics(differences_->font());
    QHeaderView* header = differences_->horizontalHeader();
    // The last column holds each row's status.
    const int status = compare_.columnCount() - 1;
    for (int column = 0; column < compare_.columnCount(); ++column)
        header->setSectionResizeMode(column, column == 0 || column == status ? QHeaderView::Fixed : QHeaderView::Stretch);
    // Against an original, a row may name the rows a table ends before.
    differences_->setColumnWidth(
        0,
        metrics.horizontalAdvance(compare_.HasOriginal() ? QStringLiteral("rows 00000 to 00000") : QStringLiteral("000000")) + 8);
    differences_->setColumnWidth(status, metrics.horizontalAdvance(QStringLiteral("changed there")) + 12);
}

void Pnameform::ShowComparison(StringList other, const QString& path) {
    // SetOther comes before FitPaneColumns, so the widths are fitted to the model as it now
    // stands.
    compare_.SetOther(std::move(other), path);
    FitPaneColumns();
    comparePane_->show();
    // The status repeats the count label's text as it stands after SetOther.
    SetStatus(QStringLiteral("Comparing the list with %1: %2.").arg(path, differenceCount_->text()));
}

void Pnameform::CompareOriginal() {
    // An original only means something alongside another table, so it is refused until a
    // comparison is open.
    if (!compare_.IsOpen()) return SetStatus(QStringLiteral("Compare the list with another table first (Compare with…)."));
    const std::optional<QString> path = AskTable(QStringLiteral("Choose the original both come from"));
    if (!path) return;
    std::optional<StringList> original = ReadTable(*path);
    if (!original) return;
    // Setting the original can widen the row column (see FitPaneColumns), so the columns are
    // fitted again after it.
    compare_.SetOriginal(std::move(*original), *path);
    FitPaneColumns();
    comparePane_->show();
    SetStatus(QStringLiteral("Comparing the list and %1 against the original %2: %3.")
                  .arg(OtherName(), *path, differenceCount_->text()));
}

// Only the pane is hidden; compare_ keeps its tables, and the pane's toggle action can show it
// again.
void Pnameform::CloseCompare() { comparePane_->hide(); }

// The paths are ignored; a relative --compare path is resolved against the current working
// directory, and a failed read only shows in the status line.
void Pnameform::StartWith(const QMap<QString, QString>& options, const QStringList&) {
    if (options.contains(QStringLiteral("compare")))
        OpenComparison(QDir::current().absoluteFilePath(options.value(QStringLiteral("compare"))));
}

void Pnameform::ShowDifferenceCount() {
    const std::size_t rows = compare_.Differences().size();
    // The verb is "differs" for exactly one row and "differ" for any other count, including zero.
    differenceCount_->setText(QStringLiteral("%1 %2, %3")
                                  .arg(Counted(rows, "row"), rows == 1 ? QStringLiteral("differs") : QStringLiteral("differ"),
                                       Counted(compare_.Conflicts(), "conflict")));
    const QString original =
        compare_.HasOriginal()
            ? QStringLiteral(", against the original %1").arg(QDir::toNativeSeparators(compare_.OriginalPath()))
            : QString();
    // The full path is set on the elided label, because tables from different mods share one file
    // name.
    compareHeading_->SetWholeText(QStringLiteral("With %1%2").arg(QDir::toNativeSeparators(compare_.OtherPath()), original));
}

// From the grid's current row to the next (or previous) row that differs, in the grid.
void Pnameform::MoveToDifference(int step) {
    if (!compare_.IsOpen()) return SetStatus(QStringLiteral("Nothing is compared: Compare with… first."));
    const auto& differences = compare_.Differences();
    // With no current row, CurrentRow gives -1, so a forward search starts at FirstFrom(0) and a
    // backward search finds nothing.
    const int current = CurrentRow();
    // A Shorter entry names rows that a table ends before, not a row the grid can go to, so both
    // directions skip it.
    const auto isRow = [](const StringCompareModel::Difference& d) { return d.kind != RowDifference::Shorter; };
    auto found = differences.end();
    if (step > 0) {
        // Example: with row 4 current, the search starts at the first difference FirstFrom gives
        // for row 5.
        const auto next = std::find_if(compare_.FirstFrom(static_cast<std::size_t>(current + 1)), differences.end(), isRow);
        // If that next row difference lies past the list's end, the grid cannot show it, and
        // nothing is found.
        if (next != differences.end() && next->row < document_.Strings().size()) found = next;
    }
    if (step < 0 && current >= 0) {
        // The reverse iterator walks the entries before FirstFrom(current), so the current row
        // itself is never found; std::prev(before.base()) turns the hit back into a forward
        // iterator at the same entry.
        const auto before = std::find_if(std::make_reverse_iterator(compare_.FirstFrom(static_cast<std::size_t>(current))),
                                         differences.rend(), isRow);
        if (before != differences.rend()) found = std::prev(before.base());
    }
    if (found == differences.end()) {
        return SetStatus(step > 0 ? QStringLiteral("No row after this one differs in the list.")
                                  : QStringLiteral("No row before this one differs."));
    }
    // SelectRow returns false when the question about pending edit text keeps the current row; the
    // pane's selection then stays as it was.
    if (!SelectRow(static_cast<int>(found->row))) return;
    // The pane row is the entry's position in Differences().
    const int index = static_cast<int>(found - differences.begin());
    differences_->selectionModel()->setCurrentIndex(compare_.index(index, 0),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    differences_->scrollTo(compare_.index(index, 0));
}

void Pnameform::NextDifference() { MoveToDifference(1); }
void Pnameform::PreviousDifference() { MoveToDifference(-1); }

// The pane's current difference, else the grid's current row where it differs.
std::optional<StringCompareModel::Difference> Pnameform::PaneDifference() const {
    // The pane's current entry takes precedence; only without one is the grid's current row looked
    // up.
    const QModelIndex index = differences_->currentIndex();
    if (index.isValid()) return compare_.Differences()[static_cast<std::size_t>(index.row())];
    if (CurrentRow() < 0) return std::nullopt;
    return compare_.DifferenceAt(static_cast<std::size_t>(CurrentRow()));
}

void Pnameform::TakeThere() {
    if (!compare_.IsOpen()) return SetStatus(QStringLiteral("Nothing is compared: Compare with… first."));
    const std::optional<StringCompareModel::Difference> difference = PaneDifference();
    if (!difference) return SetStatus(QStringLiteral("Not taken: pick a row that differs first."));
    const std::size_t row = difference->row;
    const StringList& there = compare_.Other();
    // A Shorter entry has no string in the other table to take.
    if (difference->kind == RowDifference::Shorter) {
        return SetStatus(QStringLiteral("Not taken: a table that ends before rows %1 to %2 leaves them alone; there is "
                                        "nothing to take.")
                             .arg(row + 1)
                             .arg(difference->last + 1));
    }
    if (row >= there.size()) return SetStatus(QStringLiteral("Not taken: %1 ends before row %2.").arg(OtherName()).arg(row + 1));
    // The pending edit text is asked about before the document changes; if the answer is to stay,
    // nothing is taken.
    if (!MayLeaveEditText()) return;
    const std::size_t have = document_.Strings().size();
    // Example: with 10 rows in the list and row index 12, the other table's rows 10 to 12 are
    // inserted as one step, shown as rows 11 to 13.
    if (row >= have) {
        // Rows past the list's end: every one up to it, so that each keeps its number.
        const QString step = row == have
                                 ? QStringLiteral("Take row %1 from %2").arg(row + 1).arg(OtherName())
                                 : QStringLiteral("Take rows %1 to %2 from %3").arg(have + 1).arg(row + 1).arg(OtherName());
        document_.InsertRows(static_cast<int>(have),
                             StringList(there.begin() + static_cast<long>(have), there.begin() + static_cast<long>(row) + 1),
                             step);
    } else {
        // Inside the list, only this one row's string is replaced.
        document_.TakeString(static_cast<int>(row), there[row],
                             QStringLiteral("Take row %1 from %2").arg(row + 1).arg(OtherName()));
    }
    SetStatus(QStringLiteral("Took row %1 from %2.").arg(row + 1).arg(OtherName()));
}

// Every row only there changed or added: rows past the list's end come with
// every row before them, so that each keeps its number.
void Pnameform::TakeChangedThere() {
    // Changed-only-there and added-there kinds exist only against an original.
    if (!compare_.HasOriginal()) {
        return SetStatus(
            QStringLiteral("Not taken: only against an original does a row change only there "
                           "(Compare against an original…)."));
    }
    if (!MayLeaveEditText()) return;
    // A copy is edited and then swapped in with ReplaceStrings, so every row taken is one history
    // step.
    StringList taken = document_.Strings();
    const StringList& there = compare_.Other();
    std::size_t count = 0;
    for (const StringCompareModel::Difference& difference : compare_.Differences()) {
        const std::size_t row = difference.row;
        // Conflicts and rows that changed in the list are left as they are.
        if (difference.kind != RowDifference::ChangedThere && difference.kind != RowDifference::AddedThere) continue;
        if (row < taken.size()) {
            taken[row] = there[row];
        } else {
            // This appends the other table's rows from the copy's current end through this row, so
            // a later difference past the end appends only the rows after those.
            taken.insert(taken.end(), there.begin() + static_cast<long>(taken.size()),
                         there.begin() + static_cast<long>(row) + 1);
        }
        ++count;
    }
    const std::size_t conflicts = compare_.Conflicts();
    QString shorter;
    if (const std::optional<RowSpan> span = compare_.Shorter()) {
        shorter = QStringLiteral(" Rows %1 to %2, which a table ends before, stay as they are.")
                      .arg(span->first + 1)
                      .arg(span->last + 1);
    }
    // When nothing was taken, the document is left untouched and no history step is recorded.
    if (count == 0) {
        return SetStatus(
            QStringLiteral("No row changed only in %1; %2 left.%3").arg(OtherName(), Counted(conflicts, "conflict"), shorter));
    }
    // The edit box is emptied, and after the replacement the grid is left with no current row, so
    // neither keeps showing a string from before.
    editBox_->SetBytes({});
    document_.ReplaceStrings(std::move(taken),
                             QStringLiteral("Take %1 changed only in %2").arg(Counted(count, "row"), OtherName()));
    grid_->setCurrentIndex({});
    SetStatus(QStringLiteral("Took %1 changed only in %2; %3 left.%4")
                  .arg(Counted(count, "row"), OtherName(), Counted(conflicts, "conflict"), shorter));
}

}  // namespace string_editor
