/*
 * Wires up and runs the window whose controls model_browser_layout.cpp builds. The constructor
 * builds the window, connects it and shows the starting folder. Picking a folder lists its model
 * files, and picking a file opens it through document_ and fills the count labels, the three
 * coordinate columns, the element grid and the picture. The columns, the picture and the clickable
 * node label all select nodes through SelectNodeRow, and syncingColumns_ keeps that from
 * recursing. The folder summary is refilled whenever its page is shown and can be exported as CSV
 * through dialog_. Failures are written to the status line.
 */
#include "model_browser_window.h"

#include "clickable_label.h"
#include "csv.h"
#include "editor_conventions.h"
#include "file_dialog.h"
#include "file_kinds.h"
#include "file_list.h"
#include "file_names.h"
#include "folder_list.h"
#include "leading_number.h"
#include "model_picture.h"
#include "plain_labels.h"
#include "whole_files.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableView>

#include <cmath>

namespace model_measure {
namespace {

// The same title prefix as BuildWindow's; ShowFileInTitle adds the file name to it.
const QString Program = QStringLiteral("quenlow " TOOLS_VERSION);

}  // namespace

ModelBrowserWindow::ModelBrowserWindow(window_controls::FileDialog* dialog, QWidget* parent)
    : QMainWindow(parent), dialog_(dialog) {
    // dialog_ does not own a dialog passed in. Without one, the window makes its own, held by
    // ownedDialog_ for the window's lifetime.
    if (!dialog_) {
        ownedDialog_ = std::make_unique<window_controls::QtFileDialog>(this);
        dialog_ = ownedDialog_.get();
    }
    // The order matters. The Connect functions use widgets that BuildWindow creates, and
    // ShowFolder runs last so that the folder is listed with every handler in place.
    BuildWindow();
    ConnectFileSide();
    ConnectModelSide();
    ConnectPicture();
    ConnectSummary();
    BuildMenus();
    window_controls::ShowLabelsAsPlainText(this);
    setAcceptDrops(true);
    ShowFolder(folders_->Folder());
}

ModelBrowserWindow::~ModelBrowserWindow() = default;

void ModelBrowserWindow::ReportError(const QString& text) { statusLine_->setText(text); }

// ---- the folder and its files ----------------------------------------------------

void ModelBrowserWindow::ConnectFileSide() {
    connect(folders_, &FolderList::folderChanged, this, &ModelBrowserWindow::ShowFolder);
    // currentTextChanged also fires with an empty text when the list loses its current item; that
    // case reads nothing.
    connect(files_, &QListWidget::currentTextChanged, this, [this](const QString& name) {
        if (!name.isEmpty()) ReadFile(name);
    });
    // currentTextChanged does not fire when the current item is clicked again, so this second
    // connection makes that click read the file once more.
    connect(files_, &FileList::selectedNameClicked, this, &ModelBrowserWindow::ReadFile);
}

void ModelBrowserWindow::ShowFolder(const QString& folder) {
    // SetFolder keeps the folder list in step when the folder comes from OpenFolder, OpenPath or a
    // drop.
    folders_->SetFolder(folder);
    // The blocker lasts until the function returns, so neither clear nor addItems reaches
    // ReadFile.
    const QSignalBlocker quiet(files_);  // a new list selects no model
    files_->clear();
    auto listed = ListModelFiles(folder);
    // If the folder cannot be listed, the file list stays empty and the message is shown in the
    // status line.
    if (const auto* error = std::get_if<file_access::FileError>(&listed)) return ReportError(error->message);
    statusLine_->clear();
    files_->addItems(std::get<QStringList>(listed));
    // The summary is refilled here only while its page is showing; otherwise the page change
    // refills it.
    if (pages_->currentWidget() == models_) FillSummary();
    // A name wider than the list is clipped: its tooltip holds it whole.
    const int room = files_->viewport()->width() - 2 * files_->frameWidth();
    for (int row = 0; row < files_->count(); ++row) {
        QListWidgetItem* item = files_->item(row);
        if (files_->fontMetrics().horizontalAdvance(item->text()) > room) item->setToolTip(item->text());
    }
}

void ModelBrowserWindow::OpenFolder() {
    const window_controls::KeepDialogSettings kept(*dialog_);
    dialog_->Title = QStringLiteral("Open a folder of 3DZ models");
    dialog_->InitDir = folders_->Folder();
    // A cancelled dialog or an empty name leaves the shown folder as it was.
    if (dialog_->ShowFolder() == window_controls::DialogOutcome::Cancelled || dialog_->FileName.isEmpty()) return;
    ShowFolder(dialog_->FileName);
}

void ModelBrowserWindow::ClearModel() {
    for (QLabel* label : counts_) label->clear();
    nodeStart_->clear();
    elementsStart_->clear();
    for (QStringListModel* column : columnModels_) column->setStringList({});
    for (const auto& row : {maxima_, minima_, lengths_}) {
        for (QLabel* label : row) label->clear();
    }
    elements_.Clear();
    picture_->SetNodes({});
}

void ModelBrowserWindow::ReadFile(const QString& name) {
    // Everything from the previous model is cleared first, and the title goes back to just the
    // program. A failed open therefore leaves nothing of the old model on screen.
    ClearModel();
    statusLine_->clear();
    window_controls::ShowFileInTitle(this, Program, QString(), false);
    if (const std::optional<file_access::FileError> error = document_.Open(folders_->Folder(), name)) {
        return ReportError(error->message);
    }
    // Model() is dereferenced only after Open has reported no error.
    ShowModel(*document_.Model());
    window_controls::ShowFileInTitle(this, Program, name, false);
}

void ModelBrowserWindow::ShowModel(const ModelFile& file) {
    const ModelSummary& model = file.model;
    counts_[0]->setText(QString::number(model.PartCount));
    counts_[1]->setText(QString::number(model.NodeCount));
    counts_[2]->setText(QString::number(model.ElementCount));
    nodeStart_->setText(QString::number(model.NodeStart));
    elementsStart_->setText(QString::number(model.ElementsStart));

    // The columns are filled in Y, Z, X order, the same order as columns_ and columnModels_.
    std::array<QStringList, 3> columns;
    for (QStringList& column : columns) column.reserve(static_cast<qsizetype>(model.nodes.size()));
    for (const NodeRecord& node : model.nodes) {
        columns[0] << QString::number(node.Y);
        columns[1] << QString::number(node.Z);
        columns[2] << QString::number(node.X);
    }
    // setStringList resets each model, which also drops the column's current row.
    for (std::size_t axis = 0; axis < 3; ++axis) columnModels_[axis]->setStringList(columns[axis]);

    // bounds[axis] fills the labels under column axis, in the same Y, Z, X order.
    const std::array<AxisBounds, 3> bounds = MeasureBounds(model.nodes);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        maxima_[axis]->setText(QString::number(bounds[axis].max));
        minima_[axis]->setText(QString::number(bounds[axis].min));
        lengths_[axis]->setText(QString::number(bounds[axis].length));
    }

    picture_->SetNodes(model.nodes);
    elements_.ShowElements(model, file.bytes);
    // For example, if 3 elements are longer than 150 bytes out of 40 positions, the status line
    // reads "3 of 40 elements are longer than 150 bytes…".
    if (elements_.CutElements() > 0) {
        statusLine_->setText(QStringLiteral("%1 of %2 elements are longer than 150 bytes; the grid shows their first 150.")
                                 .arg(elements_.CutElements())
                                 .arg(model.ElementPositions.size()));
    }
}

void ModelBrowserWindow::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }

// A dropped folder is shown; a dropped file's folder is shown and the file
// selected, which reads it.
void ModelBrowserWindow::dropEvent(QDropEvent* event) {
    const window_controls::DroppedPath dropped = window_controls::OneLocalPath(event->mimeData());
    event->acceptProposedAction();
    // When the drop is not a single usable local path, the reason for the refusal is shown
    // instead.
    if (!dropped.path) return ReportError(dropped.refusal);
    OpenPath(*dropped.path);
}

void ModelBrowserWindow::OpenPath(const QString& path) {
    const QFileInfo info(path);
    // A folder is shown by its absolute path.
    if (info.isDir()) return ShowFolder(info.absoluteFilePath());
    if (!info.exists()) return ReportError(QStringLiteral("Not read: %1 does not exist.").arg(path));
    // The folder is listed first, then the file is looked up among the listed names by an exact,
    // case-sensitive match. A file that is not listed leaves its folder shown with an explanation.
    ShowFolder(info.absolutePath());
    const QList<QListWidgetItem*> listed = files_->findItems(info.fileName(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (listed.isEmpty()) {
        return ReportError(QStringLiteral("Not read: %1 is not a 3DZ model (*.3dz); its folder is shown.").arg(info.fileName()));
    }
    // Making the item current emits currentTextChanged, and that reads the file.
    files_->setCurrentItem(listed.front());
}

// ---- the element grid and the coordinate columns -----------------------------------

void ModelBrowserWindow::ConnectModelSide() {
    connect(selectedNode_, &window_controls::ClickableLabel::doubleClicked, this, &ModelBrowserWindow::SelectNode);
    connect(showOnly_, &QPushButton::clicked, this, &ModelBrowserWindow::ShowOnly);
    connect(filter_, &QLineEdit::returnPressed, this, &ModelBrowserWindow::ShowOnly);
    connect(showAll_, &QPushButton::clicked, this, &ModelBrowserWindow::ShowAll);
    // The clicked cell's text goes into the node label, where a double-click turns it into a node
    // selection.
    connect(elementGrid_, &QTableView::clicked, this,
            [this](const QModelIndex& index) { selectedNode_->setText(index.data().toString()); });
    // One row index is one node in all three columns: a move in one moves the
    // others, and scrolling one scrolls them all.
    for (QListView* column : columns_) {
        connect(column->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
            const int node = current.isValid() ? current.row() : -1;
            // When SelectNodeRow itself moved the row, the flag stops the change from echoing back
            // into the other columns. The picture is told about the node in either case.
            if (!syncingColumns_) SelectNodeRow(node);
            picture_->SetSelectedNode(node);
        });
        connect(column->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
            // The scroll bars do not emit valueChanged when the value is already equal, so
            // propagating the value to every column, including the source, ends after one round.
            for (QListView* other : columns_) other->verticalScrollBar()->setValue(value);
        });
    }
}

void ModelBrowserWindow::ShowOnly() {
    elements_.ShowOnly(filter_->text().toStdString());
    // The first number is the count of rows the grid shows after filtering.
    statusLine_->setText(QStringLiteral("Showing %1 of %2 elements").arg(elements_.rowCount()).arg(elements_.GridRows() - 1));
}

void ModelBrowserWindow::ShowAll() {
    elements_.ShowAll();
    statusLine_->setText(QStringLiteral("Showing all %1 elements").arg(elements_.rowCount()));
}

void ModelBrowserWindow::SelectNode() {
    // The node number is the label's leading number rounded down. For example, 17.9 gives 17. A
    // negative value, or one at or past the node count, clears the selection instead.
    const double value = std::floor(common::LeadingNumberOrZero(selectedNode_->text().toStdString()));
    SelectNodeRow(value >= 0 && value < columnModels_[0]->rowCount() ? static_cast<int>(value) : -1);
}

void ModelBrowserWindow::SelectNodeRow(int node) {
    // The rollback puts syncingColumns_ back to its earlier value when this function returns.
    const QScopedValueRollback<bool> syncing(syncingColumns_, true);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        QListView* column = columns_[axis];
        if (node >= 0) {
            const QModelIndex index = columnModels_[axis]->index(node);
            column->setCurrentIndex(index);
            column->scrollTo(index);
        } else {
            column->clearSelection();
            // An invalid current index emits currentRowChanged with an invalid index, which tells
            // the picture -1.
            column->setCurrentIndex({});
        }
    }
}

// ---- the model picture -------------------------------------------------------------

void ModelBrowserWindow::ConnectPicture() {
    // A clicked node is selected in the columns; their currentRowChanged then highlights it in the
    // picture.
    connect(picture_, &ModelPicture::nodeClicked, this, &ModelBrowserWindow::SelectNodeRow);
}

// ---- the folder summary ---------------------------------------------------------------

void ModelBrowserWindow::ConnectSummary() {
    // Filled each time it is shown, and again when the folder changes while it is.
    connect(pages_, &QTabWidget::currentChanged, this, [this] {
        // This is connected after BuildWindow has added the pages, so adding them does not fill
        // the summary.
        if (pages_->currentWidget() == models_) FillSummary();
    });
    connect(models_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // The view index is mapped through the proxy to the source row. That row's file name is
        // then selected in the file list, which reads the model.
        const QString name = file_access::NameOfBytes(summary_.Row(sortedSummary_.mapToSource(index).row()).file);
        const QList<QListWidgetItem*> listed = files_->findItems(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (!listed.isEmpty()) files_->setCurrentItem(listed.front());
    });
}

void ModelBrowserWindow::FillSummary() {
    QStringList names;
    // The names are taken in the file list's order; the proxy sorts them for display.
    for (int row = 0; row < files_->count(); ++row) names << files_->item(row)->text();
    summary_.Fill(folders_->Folder(), names);
    // Column 0 is widened to fit its longest entry.
    models_->resizeColumnToContents(0);
}

void ModelBrowserWindow::ExportCsv() {
    // A summary page that is showing already holds the current folder, so the summary is refilled
    // only when its page is hidden.
    if (pages_->currentWidget() != models_) FillSummary();
    std::vector<const ModelSummaryRow*> rows;
    for (int row = 0; row < sortedSummary_.rowCount(); ++row) {
        // The rows are collected in the proxy's on-screen order, as pointers into summary_. They
        // stay valid only until summary_ is filled again.
        rows.push_back(&summary_.Row(sortedSummary_.mapToSource(sortedSummary_.index(row, 0)).row()));
    }
    const window_controls::KeepDialogSettings kept(*dialog_);
    dialog_->Title = QStringLiteral("Export the folder summary to a CSV file");
    dialog_->Filter = QStringLiteral("CSV files|*.csv|All files|*.*");
    dialog_->InitDir = folders_->Folder();
    dialog_->FileName = QDir(folders_->Folder()).filePath(QStringLiteral("models.csv"));
    if (dialog_->ShowSave() == window_controls::DialogOutcome::Cancelled || dialog_->FileName.isEmpty()) return;
    const QString path = dialog_->FileName;
    // A name that is a model file's name is refused, so the export cannot replace a .3dz model.
    if (file_access::KindOfName(path) == file_access::FileKind::Model) {
        return ReportError(QStringLiteral("Not exported: %1 is a 3DZ model; choose a name that ends in .csv.").arg(path));
    }
    // The byte count reported below includes the byte order mark.
    const std::string csv = std::string(common::Utf8ByteOrderMark) + ModelSummaryCsv(rows);
    if (const std::optional<file_access::FileError> error = file_access::ReplaceWholeFile(path, csv)) {
        return ReportError(error->message);
    }
    statusLine_->setText(
        QStringLiteral("Exported the summary of %1 models (%2 bytes) to %3.").arg(rows.size()).arg(csv.size()).arg(path));
}

// ---- the menus ----------------------------------------------------------------------

void ModelBrowserWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    window_controls::AddMenuAction(this, file, "OpenFolder", QStringLiteral("&Open folder…"),
                                   {QKeySequence(Qt::CTRL | Qt::Key_O)}, [this] { OpenFolder(); });
    window_controls::AddMenuAction(this, file, "ExportCsv", QStringLiteral("&Export the folder summary as CSV…"), {},
                                   [this] { ExportCsv(); });
    file->addSeparator();
    window_controls::AddQuitAction(this, file);
    // Ctrl+C copies the picture while it is shown, and is left to the grid and the boxes otherwise.
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    QAction* copyPicture = window_controls::AddMenuAction(
        this, edit, "CopyPicture", QStringLiteral("&Copy the picture"), {QKeySequence(Qt::CTRL | Qt::Key_C)},
        [this] { QGuiApplication::clipboard()->setImage(picture_->grab().toImage()); });
    // The grid is the first page, so the action starts disabled. While it is disabled its Ctrl+C
    // does not fire, and the keystroke reaches the focused widget.
    copyPicture->setEnabled(false);
    connect(pages_, &QTabWidget::currentChanged, copyPicture,
            [this, copyPicture] { copyPicture->setEnabled(pages_->currentWidget() == picture_); });
}

}  // namespace model_measure
