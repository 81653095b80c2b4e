/*
 * Runs the comparison window: it holds the document, the model over it and the conflict filter,
 * and shows the filter in a view whose File, Where, Result and Status columns stay in view. Open
 * must come first; it fills the document, then sets the title, column widths and a summary. Each
 * menu action runs through a wrapper that clears the status line, and actions on the current cell
 * map the view's index through the filter to a document row before calling the document, whose
 * refusals come back as text for the status line. Document and filter signals keep the count,
 * title and unsaved marker current, and closing asks about unsaved choices before emitting closed.
 */
#include "record_compare_window.h"

#include "counted.h"
#include "editor_conventions.h"
#include "file_dialog.h"
#include "file_names.h"
#include "frozen_column_view.h"
#include "plain_labels.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>
#include <QVBoxLayout>

namespace target_model {
namespace {

// Four non-breaking spaces on the colour's #rrggbb background make the swatch, followed by its
// label.
QString Swatch(const QColor& colour, const QString& what) {
    return QStringLiteral("<span style=\"background-color:%1\">&nbsp;&nbsp;&nbsp;&nbsp;</span>&nbsp;%2").arg(colour.name(), what);
}

const QString ChoicesFilter = QStringLiteral("CSV files|*.csv|All files|*.*");

}  // namespace

// BuildWindow must run before the connections, since it creates differences_, which the last
// connect needs.
RecordCompareWindow::RecordCompareWindow(window_controls::FileDialog& dialog, QWidget* parent)
    : QMainWindow(parent, Qt::Window), dialog_(dialog) {
    BuildWindow();
    BuildMenus();
    // Each state change of the document updates the unsaved marker in the title and the count
    // line.
    connect(&document_, &RecordCompareDocument::stateChanged, this, [this] {
        setWindowModified(document_.IsModified());
        ShowCount();
    });
    connect(&model_, &RecordCompareModel::refused, this, &RecordCompareWindow::SetStatus);
    // The count follows rows the filter adds or hides, resets and re-sorts; the title is rebuilt
    // from the document's folders on each reset.
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&filter_, signal, this, &RecordCompareWindow::ShowCount);
    connect(&filter_, &QAbstractItemModel::modelReset, this, &RecordCompareWindow::ShowCount);
    connect(&filter_, &QAbstractItemModel::modelReset, this, &RecordCompareWindow::ShowTitle);
    connect(&filter_, &QAbstractItemModel::layoutChanged, this, &RecordCompareWindow::ShowCount);
    // A double-click takes the value under it, or opens the editor on a typed Result; see Take.
    connect(differences_, &QTableView::doubleClicked, this, &RecordCompareWindow::Take);
}

void RecordCompareWindow::BuildWindow() {
    setObjectName("RecordCompare");
    // Closing hides the window rather than deleting it; closeEvent emits closed for whoever holds
    // it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* top = new QHBoxLayout;
    count_ = new QLabel(central);
    count_->setObjectName("DifferenceCount");
    top->addWidget(count_);
    top->addStretch();
    auto* legend = new QLabel(central);
    legend->setObjectName("Legend");
    top->addWidget(legend);
    layout->addLayout(top);
    // The view is given the filter, not the model, so each view row must be mapped to a source row
    // before it indexes the document.
    filter_.setSourceModel(&model_);
    auto* view = new FrozenColumnView(central);
    differences_ = view;
    differences_->setObjectName("Differences");
    differences_->setModel(&filter_);
    differences_->setSortingEnabled(true);
    // A sort indicator of -1 leaves no column sorted, so rows keep the document's order until a
    // header is clicked.
    differences_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);  // file order, then place order
    differences_->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Double-click is left out of the edit triggers: Take decides whether a double-click edits or
    // takes.
    differences_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    differences_->setWordWrap(false);
    // Rows are a fixed 6 pixels taller than the font rather than fitted to their content.
    differences_->verticalHeader()->setDefaultSectionSize(differences_->fontMetrics().height() + 6);
    // OriginalColumn is 4, so File, Where, Result and Status are the frozen columns.
    view->FreezeFirstColumns(RecordCompareModel::OriginalColumn);
    layout->addWidget(differences_);
    setCentralWidget(central);
    statusLine_ = window_controls::AddStatusLine(this);
    window_controls::ShowLabelsAsPlainText(this);
    legend->setTextFormat(Qt::RichText);  // the swatches of the legend alone
    legend->setText(Swatch(RecordCompareModel::WinsTint, QStringLiteral("taken")) + QStringLiteral("&nbsp;&nbsp; ") +
                    Swatch(RecordCompareModel::LosesTint, QStringLiteral("not taken")) + QStringLiteral("&nbsp;&nbsp; ") +
                    Swatch(RecordCompareModel::ConflictTint, QStringLiteral("conflict to choose")) +
                    QStringLiteral("&nbsp;&nbsp; ") + Swatch(RecordCompareModel::StaleTint, QStringLiteral("stale choice")) +
                    QStringLiteral("&nbsp;&nbsp; ") + Swatch(RecordCompareModel::DamagedTint, QStringLiteral("damaged")));
    resize(1100, 620);
}

void RecordCompareWindow::BuildMenus() {
    using window_controls::AddMenuAction;
    // Wraps a member action so the status line is cleared before it runs, and the action's own
    // message then stands alone instead of beside an earlier one.
    const auto act = [this](void (RecordCompareWindow::*run)()) {
        return [this, run] {
            statusLine_->clear();
            (this->*run)();
        };
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    AddMenuAction(this, file, "OpenDecisions", QStringLiteral("&Open choices…"), {QKeySequence(Qt::CTRL | Qt::Key_O)},
                  act(&RecordCompareWindow::OpenDecisions));
    AddMenuAction(this, file, "SaveDecisions", QStringLiteral("Save c&hoices…"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
                  act(&RecordCompareWindow::SaveDecisions));
    file->addSeparator();
    AddMenuAction(this, file, "SaveMerged", QStringLiteral("&Save merged files…"), {QKeySequence(Qt::CTRL | Qt::Key_S)},
                  act(&RecordCompareWindow::SaveMerged));
    file->addSeparator();
    AddMenuAction(this, file, "CloseCompare", QStringLiteral("C&lose"), {QKeySequence(Qt::CTRL | Qt::Key_W)},
                  [this] { close(); });
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    window_controls::AddUndoActions(this, edit, &document_.History());
    // Any undo, redo or new step clears the status line, since its message may describe a state no
    // longer shown.
    connect(&document_.History(), &QUndoStack::indexChanged, statusLine_, &QLabel::clear);
    edit->addSeparator();
    AddMenuAction(this, edit, "TakeValue", QStringLiteral("&Take this value"),
                  {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
                  act(&RecordCompareWindow::TakeValue));
    AddMenuAction(this, edit, "LeaveOut", QStringLiteral("&Leave this file out"), {}, act(&RecordCompareWindow::LeaveOut));
    AddMenuAction(this, edit, "TakeLaterForAll", QStringLiteral("&Resolve open conflicts by load order"), {},
                  act(&RecordCompareWindow::TakeLaterForAll));
    QMenu* mods = menuBar()->addMenu(QStringLiteral("&Mods"));
    AddMenuAction(this, mods, "AddModFolder", QStringLiteral("&Add mod folder…"), {}, act(&RecordCompareWindow::AddModFolder));
    AddMenuAction(this, mods, "RemoveModFolder", QStringLiteral("&Remove this mod folder"), {},
                  act(&RecordCompareWindow::RemoveModFolder));
    mods->addSeparator();
    AddMenuAction(this, mods, "MoveModEarlier", QStringLiteral("Move mod &earlier"),
                  {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left)}, act(&RecordCompareWindow::MoveModEarlier));
    AddMenuAction(this, mods, "MoveModLater", QStringLiteral("Move mod &later"),
                  {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Right)}, act(&RecordCompareWindow::MoveModLater));
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setToolTipsVisible(true);
    // Not wrapped in act, so switching the filter leaves the status line as it is; the handler
    // reads the check state the toggle has just set.
    conflictsOnly_ = AddMenuAction(this, view, "ConflictsOnly", QStringLiteral("&Conflicts only"), {},
                                   [this] { filter_.SetConflictsOnly(conflictsOnly_->isChecked()); });
    conflictsOnly_->setCheckable(true);
    conflictsOnly_->setToolTip(
        QStringLiteral("Rows of values two mods changed differently: green cells are taken, grey ones not, orange ones are a "
                       "conflict still to choose, purple a choice whose values changed, red a file that cannot be read"));
    AddMenuAction(this, view, "NextConflict", QStringLiteral("&Next conflict"), {QKeySequence(Qt::Key_F8)},
                  act(&RecordCompareWindow::NextConflict));
    AddMenuAction(this, view, "PreviousConflict", QStringLiteral("&Previous conflict"), {QKeySequence(Qt::SHIFT | Qt::Key_F8)},
                  act(&RecordCompareWindow::PreviousConflict));
}

void RecordCompareWindow::SetStatus(const QString& text) { statusLine_->setText(text); }

void RecordCompareWindow::ShowCount() {
    // The English locale groups digits, so 12345 shows as 12,345 whatever the system locale.
    const QLocale english(QLocale::English);
    // The first count is of rows the filter shows, the second of all the document's rows.
    count_->setText(QStringLiteral("Showing %1 of %2 differences, %3 open")
                        .arg(english.toString(filter_.rowCount()), english.toString(model_.rowCount()),
                             window_controls::Counted(document_.OpenConflicts(), "conflict")));
}

// The unsaved marker stands apart from the folders' names.
void RecordCompareWindow::ShowTitle() {
    const QStringList& folders = document_.Folders();
    QStringList mods;
    // Folder 0 is the original; each later folder is a mod, listed in load order.
    for (qsizetype i = 1; i < folders.size(); ++i) mods << QDir::toNativeSeparators(file_access::ShownName(folders[i]));
    setWindowTitle(QStringLiteral("[*]Compare %1 with %2 - grelmont " TOOLS_VERSION)
                       .arg(QDir::toNativeSeparators(file_access::ShownName(folders.value(0))), mods.join(QStringLiteral(", "))));
}

// Each column as wide as its widest text, measured over the first rows (those in view) rather
// than laid out once a row; a value column no wider than leaves room for
// several mods, its longer strings cut with an ellipsis.
void RecordCompareWindow::FitColumns() {
    const QFontMetrics metrics(differences_->font());
    // Only the first 100 source rows are measured, which keeps a large comparison quick to fit.
    const int rows = std::min(model_.rowCount(), 100);
    for (int column = 0; column < model_.columnCount(); ++column) {
        int widest = differences_->horizontalHeader()->sectionSizeHint(column);
        for (int row = 0; row < rows; ++row)
            widest = std::max(widest, metrics.horizontalAdvance(model_.index(row, column).data().toString()) + 12);
        const bool value = column == RecordCompareModel::ResultColumn || column >= RecordCompareModel::OriginalColumn;
        // The cap is a sample string's width plus padding; Result, Original and mod columns are
        // held to it and the others to twice it. Were the sample 188 pixels wide, value columns
        // would stop at 200 and File, Where or Status at 400.
        const int widestAllowed = metrics.horizontalAdvance(QStringLiteral("65535 bytes, sha256 00000000")) + 12;
        differences_->setColumnWidth(column, std::min(widest, value ? widestAllowed : 2 * widestAllowed));
    }
}

std::optional<QString> RecordCompareWindow::Open(const QStringList& folders) {
    // A failure leaves the title, widths and status line as they were and is handed back to the
    // caller.
    if (std::optional<QString> failure = document_.Open(folders)) return failure;
    ShowTitle();
    FitColumns();
    // What the game would read otherwise than the comparison does: a type list's LF line ends.
    QStringList notes;
    // Notes are gathered over every file so a single status line reports them all, joined by
    // semicolons.
    for (const folder_compare::FileComparison& file : document_.Files()) notes << file.notes;
    SetStatus(QStringLiteral("%1 in %2 differ; %3 open.%4")
                  .arg(window_controls::Counted(document_.Rows().size(), "value"),
                       window_controls::Counted(document_.Files().size(), "file"),
                       window_controls::Counted(document_.OpenConflicts(), "conflict"),
                       notes.isEmpty() ? QString() : QLatin1Char(' ') + notes.join(QStringLiteral("; ")) + QLatin1Char('.')));
    return std::nullopt;
}

std::optional<std::size_t> RecordCompareWindow::CurrentRow() const {
    // The current cell is mapped through the filter, so the row indexes the document's Rows even
    // when sorted or filtered; no current cell gives none.
    const QModelIndex index = filter_.mapToSource(differences_->currentIndex());
    if (!index.isValid()) return std::nullopt;
    return static_cast<std::size_t>(index.row());
}

void RecordCompareWindow::AddModFolder() {
    const window_controls::KeepDialogSettings kept(dialog_);
    dialog_.Owner = this;
    dialog_.Title = QStringLiteral("Choose a mod folder");
    dialog_.InitDir = file_access::FolderOf(document_.Folders().value(0));
    // A cancelled dialog or an empty name ends quietly, with no status message.
    if (dialog_.ShowFolder() == window_controls::DialogOutcome::Cancelled || dialog_.FileName.isEmpty()) return;
    if (std::optional<QString> failure = document_.AddMod(dialog_.FileName)) return SetStatus(*failure);
    // A new mod adds a column, so widths are fitted again.
    FitColumns();
    SetStatus(QStringLiteral("Added %1 as the last mod; every choice made stays where it still holds.")
                  .arg(file_access::ShownName(dialog_.FileName)));
}

void RecordCompareWindow::RemoveModFolder() {
    // The filter moves only rows, so the view's column index is also the model's and can go
    // straight to ModOf.
    const int mod = model_.ModOf(differences_->currentIndex().column());
    if (mod < 0) return SetStatus(QStringLiteral("Not removed: pick a cell of the mod to take out first."));
    // The folder's name is read before removal, as afterwards index mod + 1 belongs to another
    // folder or to none.
    const QString folder = document_.Folders().value(mod + 1);
    if (std::optional<QString> failure = document_.RemoveMod(mod)) return SetStatus(*failure);
    SetStatus(QStringLiteral("Took out %1; Ctrl+Z puts it back.").arg(file_access::ShownName(folder)));
}

void RecordCompareWindow::MoveMod(int step) {
    const QModelIndex current = differences_->currentIndex();
    const int mod = model_.ModOf(current.column());
    if (mod < 0) return SetStatus(QStringLiteral("Not moved: pick a cell of the mod to move first."));
    if (std::optional<QString> failure = document_.MoveMod(mod, step)) return SetStatus(*failure);
    // The current cell follows the mod it was on: moving the mod at column 6 earlier puts the
    // cursor on column 5 of the same view row.
    const QModelIndex moved = filter_.index(current.row(), current.column() + step);
    differences_->selectionModel()->setCurrentIndex(moved, QItemSelectionModel::ClearAndSelect);
    differences_->scrollTo(moved);
    // Headings() is in load order after the move, so the message lists the new order.
    SetStatus(QStringLiteral("The load order is now %1: a later mod's value is taken by load order.")
                  .arg(QStringList(document_.Headings().begin(), document_.Headings().end()).join(QStringLiteral(", "))));
}

void RecordCompareWindow::MoveModEarlier() { MoveMod(-1); }
void RecordCompareWindow::MoveModLater() { MoveMod(1); }

void RecordCompareWindow::Take(const QModelIndex& viewIndex) {
    const QModelIndex index = filter_.mapToSource(viewIndex);
    // Edit triggers exclude double-click, so an editable Result cell is opened here instead of
    // being taken.
    if (index.isValid() && index.column() == RecordCompareModel::ResultColumn && (model_.flags(index) & Qt::ItemIsEditable)) {
        differences_->edit(viewIndex);
        return;
    }
    // A cell with no version (File, Where, Status, a non-editable Result or no current cell) gets
    // the hint; an invalid index has column -1, which VersionOf also rejects.
    const std::optional<std::size_t> version = model_.VersionOf(index.column());
    if (!index.isValid() || !version) return SetStatus(QStringLiteral("Not taken: pick the Original's or a mod's value first."));
    if (std::optional<QString> refusal = document_.Take(static_cast<std::size_t>(index.row()), *version)) SetStatus(*refusal);
}

// Ctrl+Return takes the same path as a double-click on the current cell.
void RecordCompareWindow::TakeValue() { Take(differences_->currentIndex()); }

void RecordCompareWindow::LeaveOut() {
    const std::optional<std::size_t> row = CurrentRow();
    if (!row) return SetStatus(QStringLiteral("Not left out: pick a row of the file first."));
    if (std::optional<QString> refusal = document_.LeaveOut(*row)) return SetStatus(*refusal);
    SetStatus(QStringLiteral("%1 is left out: the merged folder will not hold it.")
                  .arg(file_access::ShownName(document_.FileOf(document_.Rows()[*row]).file.shown)));
}

void RecordCompareWindow::TakeLaterForAll() {
    // The returned count is of open conflicts resolved; zero means none was open.
    const std::size_t taken = document_.TakeLaterForAll();
    if (taken == 0) return SetStatus(QStringLiteral("No conflict is open."));
    SetStatus(QStringLiteral("Took the value of the last mod that changed it for %1, as the load order says.")
                  .arg(window_controls::Counted(taken, "open conflict")));
}

// The next (or previous) open conflict in the order on screen, from the current row.
void RecordCompareWindow::MoveToConflict(int step) {
    const int rows = filter_.rowCount();
    // With no current cell the search starts just outside the table: at -1 going forward so row 0
    // is checked first, at rows going back so the last row is.
    const int from = differences_->currentIndex().isValid() ? differences_->currentIndex().row() : (step > 0 ? -1 : rows);
    for (int row = from + step; row >= 0 && row < rows; row += step) {
        // Rows are walked in the view's sorted and filtered order, and each is mapped to its
        // document row to ask whether it is open.
        const QModelIndex source = filter_.mapToSource(filter_.index(row, 0));
        if (!document_.IsOpen(document_.Rows()[static_cast<std::size_t>(source.row())])) continue;
        // The current column is kept but no further left than Where; an invalid current index has
        // column -1, which becomes 1.
        const int column = std::max(differences_->currentIndex().column(), RecordCompareModel::WhereColumn);
        differences_->selectionModel()->setCurrentIndex(filter_.index(row, column), QItemSelectionModel::ClearAndSelect);
        differences_->scrollTo(filter_.index(row, column));
        return;
    }
    SetStatus(step > 0 ? QStringLiteral("No open conflict after this row.")
                       : QStringLiteral("No open conflict before this row."));
}

void RecordCompareWindow::NextConflict() { MoveToConflict(1); }
void RecordCompareWindow::PreviousConflict() { MoveToConflict(-1); }

void RecordCompareWindow::SaveMerged() {
    // Refused before the dialog: nothing can be saved while a value is undecided.
    if (std::optional<QString> refusal = document_.SaveRefusal()) return SetStatus(*refusal);
    const window_controls::KeepDialogSettings kept(dialog_);
    dialog_.Owner = this;
    dialog_.Title = QStringLiteral("Choose or name a new folder for the merged files");
    dialog_.InitDir = file_access::FolderOf(document_.Folders().value(0));
    if (dialog_.ShowNewFolder() == window_controls::DialogOutcome::Cancelled || dialog_.FileName.isEmpty()) return;
    const QString folder = dialog_.FileName;
    // The result is either a refusal or a report: whether a folder changed, the choices dropped
    // and the number of files written.
    const std::variant<RecordCompareDocument::Saved, QString> saved = document_.SaveMerged(folder);
    if (const auto* refusal = std::get_if<QString>(&saved)) return SetStatus(*refusal);
    const auto& done = std::get<RecordCompareDocument::Saved>(saved);
    // When a folder changed since it was read nothing is written; the message lists dropped
    // choices if there are any, otherwise says only that the table was refreshed and to save
    // again.
    if (done.changed && !done.dropped.isEmpty()) {
        return SetStatus(QStringLiteral("%1 dropped: %2; nothing was written. The table shows the folders as they are now: "
                                        "save again.")
                             .arg(window_controls::Counted(static_cast<std::size_t>(done.dropped.size()), "choice"),
                                  done.dropped.join(QStringLiteral("; "))));
    }
    if (done.changed) {
        return SetStatus(
            QStringLiteral("Nothing was written: a folder changed since it was read, and the table shows it as "
                           "it is now. Save again."));
    }
    SetStatus(
        QStringLiteral("Wrote %1 to %2.").arg(window_controls::Counted(done.files, "file"), file_access::ShownName(folder)));
}

bool RecordCompareWindow::SaveDecisionsAsked() {
    const window_controls::KeepDialogSettings kept(dialog_);
    dialog_.Owner = this;
    dialog_.Title = QStringLiteral("Save the choices");
    dialog_.Filter = ChoicesFilter;
    // The suggested name is choices.csv in the folder FolderOf gives for the original.
    dialog_.FileName = file_access::PathIn(file_access::FolderOf(document_.Folders().value(0)), QStringLiteral("choices.csv"));
    dialog_.InitDir = file_access::FolderOf(document_.Folders().value(0));
    // Returns false on cancel or failure and true only once the file is written.
    if (dialog_.ShowSave() == window_controls::DialogOutcome::Cancelled || dialog_.FileName.isEmpty()) return false;
    const QString path = dialog_.FileName;
    if (std::optional<QString> failure = document_.SaveDecisions(path)) {
        SetStatus(*failure);
        return false;
    }
    std::size_t choices = 0;
    // The reported count is of rows that have a choice, counted after the save.
    for (const RecordCompareDocument::Row& row : document_.Rows()) choices += document_.ChoiceOf(row) ? 1 : 0;
    SetStatus(QStringLiteral("Saved %1 with the comparison to %2.")
                  .arg(window_controls::Counted(choices, "choice"), file_access::ShownName(path)));
    return true;
}

// The menu needs no result, so it is discarded.
void RecordCompareWindow::SaveDecisions() { (void)SaveDecisionsAsked(); }

void RecordCompareWindow::OpenDecisions() {
    const window_controls::KeepDialogSettings kept(dialog_);
    dialog_.Owner = this;
    dialog_.Title = QStringLiteral("Open choices");
    dialog_.Filter = ChoicesFilter;
    // The name is cleared so the dialog does not start on one left by an earlier use.
    dialog_.FileName.clear();
    dialog_.InitDir = file_access::FolderOf(document_.Folders().value(0));
    if (dialog_.ShowOpen() == window_controls::DialogOutcome::Cancelled || dialog_.FileName.isEmpty()) return;
    const QString path = dialog_.FileName;
    const auto opened = document_.OpenDecisions(path);
    if (const auto* refusal = std::get_if<QString>(&opened)) return SetStatus(*refusal);
    const auto& done = std::get<RecordCompareDocument::OpenedDecisions>(opened);
    QString report =
        QStringLiteral("Took %1 from %2.").arg(window_controls::Counted(done.taken, "choice"), file_access::ShownName(path));
    // Choices whose values changed are not taken; they are counted, in the singular for one, and
    // listed.
    if (!done.stale.isEmpty()) {
        report += QStringLiteral(" %1 not taken, the values changed: %2.")
                      .arg(done.stale.size() == 1 ? QStringLiteral("1 stale choice")
                                                  : QStringLiteral("%1 stale choices").arg(done.stale.size()),
                           done.stale.join(QStringLiteral("; ")));
    }
    SetStatus(report);
}

void RecordCompareWindow::FilesSaved(const QStringList& paths) {
    // With no folders open there is no comparison to refresh.
    if (document_.Folders().isEmpty()) return;
    const auto compared =
        std::find_if(paths.begin(), paths.end(), [this](const QString& path) { return document_.Compares(path); });
    if (compared == paths.end()) return;
    const RecordCompareDocument::Refreshed refreshed = document_.Refresh();
    if (!refreshed.failure.isEmpty()) return SetStatus(refreshed.failure);
    // A refresh that finds nothing changed leaves the status line as it was.
    if (!refreshed.changed) return;
    QString report =
        QStringLiteral("%1 was saved: the table shows the folders as they are now.").arg(file_access::ShownName(*compared));
    if (!refreshed.dropped.isEmpty()) {
        report += QStringLiteral(" %1 dropped: %2.")
                      .arg(window_controls::Counted(static_cast<std::size_t>(refreshed.dropped.size()), "choice"),
                           refreshed.dropped.join(QStringLiteral("; ")));
    }
    SetStatus(report);
}

bool RecordCompareWindow::MayDiscardChoices() {
    return window_controls::MayDiscardChanges(
        dialog_, this, QStringLiteral("The choices of the comparison are not saved in a choices file. Save them?"),
        [this] { SaveDecisions(); });
}

void RecordCompareWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open when the question is cancelled; closed is emitted
    // only once the close is accepted.
    if (!MayDiscardChoices()) return event->ignore();
    event->accept();
    emit closed();
}

}  // namespace target_model
