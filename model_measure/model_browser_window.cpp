/*
 * Builds the measuring window and runs it. On the left are a folder list and a list of *.3dz
 * names, with the counts below them. In the middle are the Y, Z and X node columns with their
 * bounds. On the right is a tab pane holding the element byte grid and the model picture. Choosing
 * a folder only refills the name list; choosing or re-clicking a name reads that file through
 * ReadModel, and ShowModel fills every view from the one ModelSummary. The three columns and the
 * picture share one node row, kept in step by SelectNodeRow under the syncingColumns_ flag, and
 * errors replace the status line's text.
 */
#include "model_browser_window.h"

#include "clickable_label.h"
#include "editor_conventions.h"
#include "file_list.h"
#include "folder_list.h"
#include "leading_number.h"
#include "model_picture.h"
#include "plain_labels.h"
#include "twips_layout.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStatusBar>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableView>

#include <dirent.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>

namespace model_measure {
namespace {

using window_controls::PlaceCaptionTwips;
using window_controls::PlaceTwips;

constexpr int GridColumnTwips = 450;
// Left edges in twips of the Y, Z and X columns; the maxima, minima and length labels under each
// column use the same edges.
const std::array<int, 3> ColumnLefts = {3360, 4575, 5790};

// Object names for a row of like controls, e.g. Indexed("Label2", 1) gives "Label2(1)".
QString Indexed(const char* name, int index) { return QStringLiteral("%1(%2)").arg(name).arg(index); }

// An empty caption makes a value label that is filled later.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width, int height) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    PlaceCaptionTwips(label, left, top, width, height);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int left, int top) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(name);
    PlaceCaptionTwips(button, left, top, 1455, 375);
    return button;
}

void MakeBold(QLabel* label) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("font-weight: bold;"));
}

}  // namespace

// ShowFolder runs last because it writes to the status line made just before it; it lists the
// current directory without reading a model, so the window opens with empty values.
ModelBrowserWindow::ModelBrowserWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("quenlow " TOOLS_VERSION));
    auto* central = new QWidget(this);
    central->setObjectName("ModelBrowserPanel");
    // The panel has a fixed size converted from twips, like every position placed on it.
    central->setFixedSize(common::TwipsToPixels(18675), common::TwipsToPixels(11010));
    setCentralWidget(central);
    window_controls::UseDesignFont(this);

    BuildFileSide();
    BuildModelSide();
    statusLine_ = new QLabel(this);
    statusLine_->setObjectName("StatusLine");
    statusLine_->setWordWrap(true);  // a message with a long path is shown whole
    statusBar()->addWidget(statusLine_, 1);
    statusBar()->setSizeGripEnabled(false);
    window_controls::ShowLabelsAsPlainText(this);
    window_controls::AddCloseShortcut(this);
    setAcceptDrops(true);
    ShowFolder(dir1_->Folder());
}

// Any drag is accepted on entry; dropEvent checks what was dropped and reports a refusal on the
// status line.
void ModelBrowserWindow::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }

// A dropped folder is shown; a dropped file's folder is shown and the file
// selected, which reads it.
void ModelBrowserWindow::dropEvent(QDropEvent* event) {
    const window_controls::DroppedPath dropped = window_controls::OneLocalPath(event->mimeData());
    event->acceptProposedAction();
    if (!dropped.path) return ReportError(dropped.refusal);
    const QFileInfo info(*dropped.path);
    if (info.isDir()) return ShowFolder(info.absoluteFilePath());
    // A path that is neither a folder nor an existing file is refused before any folder is shown.
    if (!info.exists()) return ReportError(QStringLiteral("Not read: %1 does not exist.").arg(*dropped.path));
    ShowFolder(info.absolutePath());
    // The list holds only the folder's *.3dz names, matched in any letter case, so a file missing
    // from it is not a model.
    const QList<QListWidgetItem*> listed = file1_->findItems(info.fileName(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (listed.isEmpty()) {
        return ReportError(QStringLiteral("Not read: %1 is not a 3DZ model (*.3dz); its folder is shown.").arg(info.fileName()));
    }
    // Making the file current emits currentTextChanged, which reads it through ReadFile.
    file1_->setCurrentItem(listed.front());
}

void ModelBrowserWindow::BuildFileSide() {
    QWidget* central = centralWidget();
    dir1_ = new FolderList(QDir::currentPath(), central);
    dir1_->setObjectName("Dir1");
    PlaceTwips(dir1_, 480, 360, 2775, 1890);
    connect(dir1_, &FolderList::folderChanged, this, &ModelBrowserWindow::ShowFolder);

    file1_ = new FileList(central);
    file1_->setObjectName("File1");
    PlaceTwips(file1_, 600, 2640, 2415, 2820);
    // The text is empty when the list loses its current item, and then nothing is read.
    connect(file1_, &QListWidget::currentTextChanged, this, [this](const QString& name) {
        if (!name.isEmpty()) ReadFile(name);
    });
    // A click on the name already selected emits no currentTextChanged, so this signal reads that
    // file again.
    connect(file1_, &FileList::selectedNameClicked, this, &ModelBrowserWindow::ReadFile);

    const std::array<const char*, 3> captions = {"Parts", "Nodes", "Elements"};
    for (int i = 0; i < 3; ++i) {
        // Rows 600 twips apart: Parts at 6240, Nodes at 6840 and Elements at 7440, with counts_
        // holding the value labels in that order.
        const int top = 6240 + 600 * i;
        MakeLabel(central, Indexed("Label1", i), captions[static_cast<std::size_t>(i)], 360, top, 1455, 375);
        counts_[static_cast<std::size_t>(i)] = MakeLabel(central, Indexed("Label2", i), {}, 2280, top, 735, 375);
    }
    MakeLabel(central, Indexed("Label3", 0), QStringLiteral("Start location"), 360, 8160, 1035, 255);
    // Label4 shows the model's NodeStart and Label9 its ElementsStart, both set in ShowModel.
    label4_ = MakeLabel(central, "Label4", {}, 1440, 8100, 1335, 255);
    MakeLabel(central, Indexed("Label3", 1), QStringLiteral("Start of elements"), 120, 8640, 1300, 255);
    label9_ = MakeLabel(central, "Label9", {}, 1440, 8640, 1335, 255);
    for (QLabel* value : {label4_, label9_}) value->setIndent(6);  // apart from the captions they share a line with
}

void ModelBrowserWindow::BuildModelSide() {
    QWidget* central = centralWidget();
    for (int axis = 0; axis < 3; ++axis) {
        const auto a = static_cast<std::size_t>(axis);
        // Each column has its own string model; row i of every column is node i because all three
        // are filled from the same node order.
        columnModels_[a] = new QStringListModel(this);
        columns_[a] = new QListView(central);
        columns_[a]->setObjectName(QStringLiteral("List%1").arg(axis + 1));
        columns_[a]->setModel(columnModels_[a]);
        columns_[a]->setEditTriggers(QAbstractItemView::NoEditTriggers);
        columns_[a]->setUniformItemSizes(true);
        PlaceTwips(columns_[a], ColumnLefts[a], 360, 1095, 8835);

        // The maximum, minimum and length of this column's axis sit on the rows of the Label8
        // captions made below.
        maxima_[a] = MakeLabel(central, Indexed("Label6", axis), {}, ColumnLefts[a], 9540, 1095, 375);
        minima_[a] = MakeLabel(central, Indexed("Label5", axis), {}, ColumnLefts[a], 10020, 1095, 375);
        lengths_[a] = MakeLabel(central, Indexed("Label7", axis), {}, ColumnLefts[a], 10620, 1095, 375);
        MakeBold(lengths_[a]);
    }
    MakeBold(MakeLabel(central, Indexed("Label8", 0), QStringLiteral("Lengths:  _Y, _Z, _X"), 1440, 10620, 1900, 375));
    MakeLabel(central, Indexed("Label8", 1), QStringLiteral("Maxima: _Y, _Z, _X"), 1440, 9540, 1900, 375);
    MakeLabel(central, Indexed("Label8", 2), QStringLiteral("Minima:  _Y, _Z, _X"), 1440, 10020, 1900, 375);

    MakeLabel(central, "Label12", QStringLiteral("Selected node:"), 7200, 300, 1200, 315);
    // Label11 shows the last grid cell clicked; a double-click reads it as a node number and
    // selects that node.
    label11_ = new window_controls::ClickableLabel(central);
    label11_->setObjectName("Label11");
    PlaceTwips(label11_, 8400, 300, 1300, 315);
    label11_->setToolTip(QStringLiteral("Double-click to select this node in the coordinate columns"));
    connect(label11_, &window_controls::ClickableLabel::doubleClicked, this, &ModelBrowserWindow::SelectNode);

    connect(MakeButton(central, "Command2", "Show only", 9840, 240), &QPushButton::clicked, this, &ModelBrowserWindow::ShowOnly);
    // The Show only filter is compared with the decimal text of each element's first byte; it
    // starts as 2, and Enter applies it as the button does.
    text1_ = new QLineEdit(QStringLiteral("2"), central);
    text1_->setObjectName("Text1");
    PlaceTwips(text1_, 11400, 270, 1095, 315);
    connect(text1_, &QLineEdit::returnPressed, this, &ModelBrowserWindow::ShowOnly);
    connect(MakeButton(central, "Command3", "Show all", 12600, 240), &QPushButton::clicked, this, &ModelBrowserWindow::ShowAll);

    // The grid's rectangle holds two pages: the grid, and the picture of the model.
    pages_ = new QTabWidget(central);
    pages_->setObjectName("ModelPages");
    PlaceTwips(pages_, 7080, 720, 11535, 10095);
    g_ = new QTableView(pages_);
    g_->setObjectName("G");
    g_->setModel(&grid_);
    g_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g_->setSelectionMode(QAbstractItemView::SingleSelection);
    g_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // With Fixed resizing and equal default and minimum sizes, every byte column stays 450 twips
    // wide.
    g_->horizontalHeader()->setDefaultSectionSize(common::TwipsToPixels(GridColumnTwips));
    g_->horizontalHeader()->setMinimumSectionSize(common::TwipsToPixels(GridColumnTwips));
    g_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g_->verticalHeader()->setDefaultSectionSize(g_->fontMetrics().height() + 4);
    g_->verticalHeader()->setMinimumWidth(common::TwipsToPixels(GridColumnTwips));
    // The clicked byte value goes to Label11, where a double-click can select the node of that
    // number.
    connect(g_, &QTableView::clicked, this, [this](const QModelIndex& index) { label11_->setText(index.data().toString()); });
    picture_ = new ModelPicture(pages_);
    pages_->addTab(g_, QStringLiteral("Element bytes"));
    pages_->addTab(picture_, QStringLiteral("Model picture"));
    connect(picture_, &ModelPicture::nodeClicked, this, &ModelBrowserWindow::SelectNodeRow);
    // One row index is one node in all three columns: a move in one moves the
    // others, and scrolling one scrolls them all.
    for (QListView* column : columns_) {
        // A user's move in one column spreads to all three through SelectNodeRow. While that runs,
        // syncingColumns_ is set, so the moves it makes only update the picture. An invalid
        // current index, as after SelectNodeRow(-1), gives node -1, which means no node.
        connect(column->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
            const int node = current.isValid() ? current.row() : -1;
            if (!syncingColumns_) SelectNodeRow(node);
            picture_->SetSelectedNode(node);
        });
        // A scroll bar set to its present value emits no valueChanged, so the columns echoing each
        // other stop after one round.
        connect(column->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
            for (QListView* other : columns_) other->verticalScrollBar()->setValue(value);
        });
    }

    // Ctrl+C copies the picture while it is shown, and is left to the grid and the boxes otherwise.
    auto* copyPicture = new QAction(this);
    copyPicture->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    // Starts disabled since the grid tab, added first, is the page shown at start.
    copyPicture->setEnabled(false);
    connect(copyPicture, &QAction::triggered, this,
            [this] { QGuiApplication::clipboard()->setImage(picture_->grab().toImage()); });
    connect(pages_, &QTabWidget::currentChanged, copyPicture,
            [this, copyPicture] { copyPicture->setEnabled(pages_->currentWidget() == picture_); });
    addAction(copyPicture);
}

namespace {

// Why a folder cannot be listed, or nothing when it can.
std::optional<QString> UnlistableReason(const QString& folder) {
    // opendir is tried only so that a failure leaves errno, which strerror turns into the reason
    // shown; the handle is closed at once.
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) return QString::fromLocal8Bit(std::strerror(errno));
    ::closedir(dir);
    return std::nullopt;
}

}  // namespace

// Lists the folder's *.3dz files without reading any, and leaves the shown model's values in
// place. For a new folder, SetFolder emits folderChanged, which calls this method once more. That
// nested call finds the folder unchanged, so the loop stops there. A folder that cannot be listed
// leaves the list empty and its reason on the status line.
void ModelBrowserWindow::ShowFolder(const QString& folder) {
    dir1_->SetFolder(folder);
    const QSignalBlocker quiet(file1_);  // a new list selects no model
    file1_->clear();
    if (const std::optional<QString> reason = UnlistableReason(folder)) {
        return ReportError(QStringLiteral("Could not list the folder %1: %2").arg(folder, *reason));
    }
    statusLine_->clear();
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.3dz")});  // any letter case
    // Names are sorted without regard to case; QDir::Files leaves out folders even when their
    // names end in .3dz.
    const QStringList names = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    file1_->addItems(names);
    // A name wider than the list is clipped: its tooltip holds it whole.
    const int room = file1_->viewport()->width() - 2 * file1_->frameWidth();
    for (int row = 0; row < file1_->count(); ++row) {
        QListWidgetItem* item = file1_->item(row);
        if (file1_->fontMetrics().horizontalAdvance(item->text()) > room) item->setToolTip(item->text());
    }
}

// Empties every value the last model filled; the grid returns to its bare heading row and drops
// its copy of the file's bytes.
void ModelBrowserWindow::ClearModel() {
    for (QLabel* label : counts_) label->clear();
    label4_->clear();
    label9_->clear();
    for (QStringListModel* column : columnModels_) column->setStringList({});
    for (const auto& row : {maxima_, minima_, lengths_}) {
        for (QLabel* label : row) label->clear();
    }
    grid_.Clear();
    picture_->SetNodes({});
}

void ModelBrowserWindow::ReportError(const QString& text) { statusLine_->setText(text); }

// Clears the view and the title's file name first, so any failure leaves an empty window with the
// reason on the status line. The name returns to the title only after ShowModel has run.
void ModelBrowserWindow::ReadFile(const QString& name) {
    ClearModel();
    statusLine_->clear();
    window_controls::ShowFileInTitle(this, QStringLiteral("quenlow " TOOLS_VERSION), QString(), false);
    QFile file(QDir(dir1_->Folder()).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return ReportError(QStringLiteral("Could not open %1: %2").arg(name, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return ReportError(QStringLiteral("Could not read %1: %2").arg(name, file.errorString()));
    }
    // One copy of the bytes is parsed here and then moved through ShowModel into the grid model,
    // which keeps it for its byte cells.
    std::string content(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const std::variant<ModelSummary, ModelError> read = ReadModel(content);
    if (const auto* error = std::get_if<ModelError>(&read)) {
        return ReportError(QStringLiteral("%1: %2.").arg(name, QString::fromStdString(error->message)));
    }
    ShowModel(std::get<ModelSummary>(read), std::move(content));
    window_controls::ShowFileInTitle(this, QStringLiteral("quenlow " TOOLS_VERSION), name, false);
}

// Fills every view from a summary that was read without error: counts, start offsets, the
// coordinate columns, the bounds, the picture and the grid.
void ModelBrowserWindow::ShowModel(const ModelSummary& model, std::string bytes) {
    counts_[0]->setText(QString::number(model.PartCount));
    counts_[1]->setText(QString::number(model.NodeCount));
    counts_[2]->setText(QString::number(model.ElementCount));
    label4_->setText(QString::number(model.NodeStart));
    label9_->setText(QString::number(model.ElementsStart));

    std::array<QStringList, 3> columns;
    for (QStringList& column : columns) column.reserve(static_cast<qsizetype>(model.nodes.size()));
    for (const NodeRecord& node : model.nodes) {
        columns[0] << QString::number(node.Y);
        columns[1] << QString::number(node.Z);
        columns[2] << QString::number(node.X);
    }
    for (std::size_t axis = 0; axis < 3; ++axis) columnModels_[axis]->setStringList(columns[axis]);

    // The bounds come in the same Y, Z, X order as the columns and the labels under them.
    const std::array<AxisBounds, 3> bounds = MeasureBounds(model.nodes);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        maxima_[axis]->setText(QString::number(bounds[axis].max));
        minima_[axis]->setText(QString::number(bounds[axis].min));
        lengths_[axis]->setText(QString::number(bounds[axis].length));
    }

    picture_->SetNodes(model.nodes);
    grid_.ShowElements(model, std::move(bytes));
    // E.g. "3 of 40 elements are longer…"; ReadFile has already cleared the status line, so no
    // earlier text remains.
    if (grid_.CutElements() > 0) {
        statusLine_->setText(QStringLiteral("%1 of %2 elements are longer than 150 bytes; the grid shows their first 150.")
                                 .arg(grid_.CutElements())
                                 .arg(model.ElementPositions.size()));
    }
}

// rowCount is the rows left after filtering, and GridRows less its heading row is the element
// count. So 12 of 40 elements whose first byte reads 2 give "Showing 12 of 40 elements".
void ModelBrowserWindow::ShowOnly() {
    grid_.ShowOnly(text1_->text().toStdString());
    statusLine_->setText(QStringLiteral("Showing %1 of %2 elements").arg(grid_.rowCount()).arg(grid_.GridRows() - 1));
}

void ModelBrowserWindow::ShowAll() {
    grid_.ShowAll();
    statusLine_->setText(QStringLiteral("Showing all %1 elements").arg(grid_.rowCount()));
}

// The leading number of Label11's text, floored, is taken as a node row. With 20 nodes, 17 selects
// row 17, while 25 or a negative number clears the selection.
void ModelBrowserWindow::SelectNode() {
    const double value = std::floor(common::LeadingNumberOrZero(label11_->text().toStdString()));
    SelectNodeRow(value >= 0 && value < columnModels_[0]->rowCount() ? static_cast<int>(value) : -1);
}

// Makes the row current and scrolls it into view in all three columns, or clears all three for -1.
// syncingColumns_ is true until return and is then restored, so the currentRowChanged handlers
// pass the row only to the picture.
void ModelBrowserWindow::SelectNodeRow(int node) {
    const QScopedValueRollback<bool> syncing(syncingColumns_, true);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        QListView* column = columns_[axis];
        if (node >= 0) {
            const QModelIndex index = columnModels_[axis]->index(node);
            column->setCurrentIndex(index);
            column->scrollTo(index);
        } else {
            column->clearSelection();
            column->setCurrentIndex({});
        }
    }
}

}  // namespace model_measure
