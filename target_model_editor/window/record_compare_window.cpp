#include "record_compare_window.h"

#include "counted.h"
#include "editor_conventions.h"
#include "file_dialog.h"
#include "file_names.h"
#include "frozen_column_view.h"
#include "plain_labels.h"

#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QUndoStack>
#include <QVBoxLayout>

namespace target_model {
namespace {

QString Swatch(const QColor& colour, const QString& what) {
    return QStringLiteral("<span style=\"background-color:%1\">&nbsp;&nbsp;&nbsp;&nbsp;</span> %2").arg(colour.name(), what);
}

}  // namespace

RecordCompareWindow::RecordCompareWindow(window_controls::FileDialog& dialog, QWidget* parent)
    : QMainWindow(parent, Qt::Window), dialog_(dialog) {
    BuildWindow();
    BuildMenus();
    connect(&document_, &RecordCompareDocument::stateChanged, this, [this] {
        setWindowModified(document_.IsModified());
        ShowCount();
    });
    connect(&model_, &RecordCompareModel::refused, this, &RecordCompareWindow::SetStatus);
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&filter_, signal, this, &RecordCompareWindow::ShowCount);
    connect(&filter_, &QAbstractItemModel::modelReset, this, &RecordCompareWindow::ShowCount);
    connect(&filter_, &QAbstractItemModel::layoutChanged, this, &RecordCompareWindow::ShowCount);
    connect(differences_, &QTableView::doubleClicked, this, &RecordCompareWindow::Take);
}

void RecordCompareWindow::BuildWindow() {
    setObjectName("RecordCompare");
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    count_ = new QLabel(central);
    count_->setObjectName("DifferenceCount");
    layout->addWidget(count_);
    filter_.setSourceModel(&model_);
    auto* view = new FrozenColumnView(central);
    differences_ = view;
    differences_->setObjectName("Differences");
    differences_->setModel(&filter_);
    differences_->setSortingEnabled(true);
    differences_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);  // file order, then field order
    differences_->setSelectionBehavior(QAbstractItemView::SelectItems);
    differences_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    differences_->verticalHeader()->setDefaultSectionSize(differences_->fontMetrics().height() + 6);
    view->FreezeFirstColumn();
    layout->addWidget(differences_);
    setCentralWidget(central);
    statusLine_ = window_controls::AddStatusLine(this);
    auto* legend = new QLabel(this);
    legend->setObjectName("Legend");
    legend->setText(Swatch(RecordCompareModel::WinsTint, QStringLiteral("taken")) + QStringLiteral("&nbsp; ") +
                    Swatch(RecordCompareModel::LosesTint, QStringLiteral("not taken")) + QStringLiteral("&nbsp; ") +
                    Swatch(RecordCompareModel::ConflictTint, QStringLiteral("conflict to choose")));
    window_controls::ShowLabelsAsPlainText(this);
    legend->setTextFormat(Qt::RichText);  // the swatches of the legend alone
    statusBar()->addPermanentWidget(legend);
    resize(1000, 560);
}

void RecordCompareWindow::BuildMenus() {
    using window_controls::AddMenuAction;
    const auto act = [this](void (RecordCompareWindow::*run)()) {
        return [this, run] {
            statusLine_->clear();
            (this->*run)();
        };
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    AddMenuAction(this, file, "AddModFolder", QStringLiteral("&Add mod folder…"), {}, act(&RecordCompareWindow::AddModFolder));
    AddMenuAction(this, file, "RemoveModFolder", QStringLiteral("&Remove this mod folder"), {},
                  act(&RecordCompareWindow::RemoveModFolder));
    file->addSeparator();
    AddMenuAction(this, file, "SaveMerged", QStringLiteral("&Save merged files…"), {QKeySequence(Qt::CTRL | Qt::Key_S)},
                  act(&RecordCompareWindow::SaveMerged));
    file->addSeparator();
    AddMenuAction(this, file, "CloseCompare", QStringLiteral("C&lose"), {QKeySequence(Qt::CTRL | Qt::Key_W)},
                  [this] { close(); });
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    window_controls::AddUndoActions(this, edit, &document_.History());
    connect(&document_.History(), &QUndoStack::indexChanged, statusLine_, &QLabel::clear);
    edit->addSeparator();
    AddMenuAction(this, edit, "TakeValue", QStringLiteral("&Take this value"),
                  {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
                  act(&RecordCompareWindow::TakeValue));
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setToolTipsVisible(true);
    conflictsOnly_ = AddMenuAction(this, view, "ConflictsOnly", QStringLiteral("&Conflicts only"), {},
                                   [this] { filter_.SetConflictsOnly(conflictsOnly_->isChecked()); });
    conflictsOnly_->setCheckable(true);
    conflictsOnly_->setToolTip(
        QStringLiteral("Rows of values two mods changed differently: green cells are taken, grey ones "
                       "not, orange ones are a conflict still to choose"));
    AddMenuAction(this, view, "NextConflict", QStringLiteral("&Next conflict"), {QKeySequence(Qt::Key_F8)},
                  act(&RecordCompareWindow::NextConflict));
    AddMenuAction(this, view, "PreviousConflict", QStringLiteral("&Previous conflict"), {QKeySequence(Qt::SHIFT | Qt::Key_F8)},
                  act(&RecordCompareWindow::PreviousConflict));
}

void RecordCompareWindow::SetStatus(const QString& text) { statusLine_->setText(text); }

void RecordCompareWindow::ShowCount() {
    const QLocale english(QLocale::English);
    count_->setText(QStringLiteral("Showing %1 of %2 differences, %3 open")
                        .arg(english.toString(filter_.rowCount()), english.toString(model_.rowCount()),
                             window_controls::Counted(document_.OpenConflicts(), "conflict")));
}

void RecordCompareWindow::ShowTitle() {
    const QStringList& folders = document_.Folders();
    QStringList mods;
    for (qsizetype i = 1; i < folders.size(); ++i) mods << QDir::toNativeSeparators(file_access::ShownName(folders[i]));
    setWindowTitle(QStringLiteral("Compare %1 with %2[*] - grelmont " TOOLS_VERSION)
                       .arg(QDir::toNativeSeparators(file_access::ShownName(folders.value(0))), mods.join(QStringLiteral(", "))));
}

std::optional<QString> RecordCompareWindow::Open(const QStringList& folders) {
    if (std::optional<QString> failure = document_.Open(folders)) return failure;
    ShowTitle();
    // The names whole, measured once a file rather than laid out once a row.
    const QFontMetrics metrics(differences_->font());
    int widest = differences_->horizontalHeader()->sectionSizeHint(0);
    for (const RecordCompareDocument::File& file : document_.Files())
        widest = std::max(widest, metrics.horizontalAdvance(file_access::ShownName(file.paired.shown)) + 12);
    differences_->setColumnWidth(0, widest);
    SetStatus(QStringLiteral("%1 in %2 differ; %3 open.")
                  .arg(window_controls::Counted(document_.Rows().size(), "value"),
                       window_controls::Counted(document_.Files().size(), "record file"),
                       window_controls::Counted(document_.OpenConflicts(), "conflict")));
    return std::nullopt;
}

void RecordCompareWindow::AddModFolder() {
    const window_controls::KeepDialogSettings kept(dialog_);
    dialog_.Owner = this;
    dialog_.Title = QStringLiteral("Choose a mod folder");
    dialog_.InitDir = file_access::FolderOf(document_.Folders().value(0));
    if (dialog_.ShowFolder() == window_controls::DialogOutcome::Cancelled || dialog_.FileName.isEmpty()) return;
    if (std::optional<QString> failure = document_.AddMod(dialog_.FileName)) return SetStatus(*failure);
    ShowTitle();
    SetStatus(QStringLiteral("Added %1; every choice made stays where it still applies.")
                  .arg(file_access::ShownName(dialog_.FileName)));
}

void RecordCompareWindow::RemoveModFolder() {
    const int mod = model_.ModOf(differences_->currentIndex().column());
    if (mod < 0) return SetStatus(QStringLiteral("Not removed: pick a cell of the mod to take out first."));
    const QString folder = document_.Folders().value(mod + 1);
    if (std::optional<QString> failure = document_.RemoveMod(mod)) return SetStatus(*failure);
    ShowTitle();
    SetStatus(QStringLiteral("Took out %1.").arg(file_access::ShownName(folder)));
}

void RecordCompareWindow::Take(const QModelIndex& viewIndex) {
    const QModelIndex index = filter_.mapToSource(viewIndex);
    const int mod = model_.ModOf(index.column());
    if (!index.isValid() || mod < 0) return SetStatus(QStringLiteral("Not taken: pick a mod's cell first."));
    if (!document_.PartOf(document_.Rows()[static_cast<std::size_t>(index.row())], mod + 1))
        return SetStatus(QStringLiteral("Not taken: that mod has no such file."));
    document_.TakeFromMod(static_cast<std::size_t>(index.row()), mod);
}

void RecordCompareWindow::TakeValue() { Take(differences_->currentIndex()); }

// The next (or previous) open conflict in the order on screen, from the current row.
void RecordCompareWindow::MoveToConflict(int step) {
    const int rows = filter_.rowCount();
    const int from = differences_->currentIndex().isValid() ? differences_->currentIndex().row() : (step > 0 ? -1 : rows);
    for (int row = from + step; row >= 0 && row < rows; row += step) {
        const QModelIndex source = filter_.mapToSource(filter_.index(row, 0));
        if (!document_.IsOpenConflict(document_.Rows()[static_cast<std::size_t>(source.row())])) continue;
        const int column = std::max(differences_->currentIndex().column(), 1);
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
    dialog_.Title = QStringLiteral("Choose a folder for the merged files");
    dialog_.InitDir = file_access::FolderOf(document_.Folders().value(0));
    if (dialog_.ShowFolder() == window_controls::DialogOutcome::Cancelled || dialog_.FileName.isEmpty()) return;
    const QString folder = dialog_.FileName;
    const std::variant<std::size_t, QString> saved = document_.SaveMerged(folder);
    if (const auto* refusal = std::get_if<QString>(&saved)) return SetStatus(*refusal);
    SetStatus(QStringLiteral("Wrote %1 to %2.")
                  .arg(window_controls::Counted(std::get<std::size_t>(saved), "file"), file_access::ShownName(folder)));
}

bool RecordCompareWindow::MayDiscardChoices() {
    return window_controls::MayDiscardChanges(
        dialog_, this, QStringLiteral("The choices of the comparison are not saved as merged files. Save them?"),
        [this] { SaveMerged(); });
}

void RecordCompareWindow::closeEvent(QCloseEvent* event) {
    if (MayDiscardChoices()) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace target_model
