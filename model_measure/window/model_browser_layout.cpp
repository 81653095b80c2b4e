// The measuring tool window's controls: their places in twips, captions and
// object names, built once; the handlers, and the connections to them, are in
// model_browser_window.cpp.
#include "clickable_label.h"
#include "design_area.h"
#include "editor_conventions.h"
#include "file_list.h"
#include "folder_list.h"
#include "model_browser_window.h"
#include "model_picture.h"
#include "twips_layout.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStatusBar>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableView>

namespace model_measure {
namespace {

using window_controls::PlaceCaptionTwips;
using window_controls::PlaceTwips;

// The width of every element grid column, and of the grid's row header, in twips; it is converted
// with TwipsToPixels where the grid is built.
constexpr int GridColumnTwips = 450;
// The left edges of the Y, Z and X columns. Each column is 1095 twips wide, so there is a 120-twip
// gap between them: 3360 + 1095 = 4455, and the next column starts at 4575.
const std::array<int, 3> ColumnLefts = {3360, 4575, 5790};

// Builds an indexed object name: Indexed("Label2", 1) gives "Label2(1)".
QString Indexed(const char* name, int index) { return QStringLiteral("%1(%2)").arg(name).arg(index); }

// The label is parented to the widget it is placed on, so Qt deletes it with that widget. It is
// returned so that callers can keep the labels whose text changes later.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width, int height) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    PlaceCaptionTwips(label, left, top, width, height);
    return label;
}

// Every button has the same size, 1455 by 375 twips; only its place differs.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int left, int top) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(name);
    PlaceCaptionTwips(button, left, top, 1455, 375);
    return button;
}

// The weight is set both in the label's font and in the label's own style sheet.
void MakeBold(QLabel* label) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("font-weight: bold;"));
}

}  // namespace

void ModelBrowserWindow::BuildWindow() {
    // TOOLS_VERSION is joined to the literal at compile time, so it must expand to a string
    // literal.
    setWindowTitle(QStringLiteral("quenlow " TOOLS_VERSION));
    // The design's size is the smallest; as the window grows, so do the pages.
    auto* central = new window_controls::DesignArea(18675, 11010, this);
    central->setObjectName("ModelBrowserPanel");
    setCentralWidget(central);
    window_controls::UseDesignFont(this);

    // Both builders place their controls on centralWidget(), so the central widget must be set
    // before they run.
    BuildFileSide();
    BuildModelSide();
    statusLine_ = window_controls::AddStatusLine(this);
}

void ModelBrowserWindow::BuildFileSide() {
    QWidget* central = centralWidget();
    // The folder list starts at the process's current directory.
    folders_ = new FolderList(QDir::currentPath(), central);
    folders_->setObjectName("Dir1");
    PlaceTwips(folders_, 480, 360, 2775, 1890);

    files_ = new FileList(central);
    files_->setObjectName("File1");
    PlaceTwips(files_, 600, 2640, 2415, 2820);

    const std::array<const char*, 3> captions = {"Parts", "Nodes", "Elements"};
    for (int i = 0; i < 3; ++i) {
        // The rows are 600 twips apart: Parts at 6240, Nodes at 6840 and Elements at 7440.
        const int top = 6240 + 600 * i;
        MakeLabel(central, Indexed("Label1", i), captions[static_cast<std::size_t>(i)], 360, top, 1455, 375);
        // Only the value labels are kept in counts_; the caption labels live on as children of
        // central and are never used again.
        counts_[static_cast<std::size_t>(i)] = MakeLabel(central, Indexed("Label2", i), {}, 2280, top, 735, 375);
    }
    MakeLabel(central, Indexed("Label3", 0), QStringLiteral("Start location"), 360, 8160, 1035, 255);
    nodeStart_ = MakeLabel(central, "Label4", {}, 1440, 8100, 1335, 255);
    MakeLabel(central, Indexed("Label3", 1), QStringLiteral("Start of elements"), 120, 8640, 1300, 255);
    elementsStart_ = MakeLabel(central, "Label9", {}, 1440, 8640, 1335, 255);
    // Both value labels sit at left 1440, just after captions that end at 1395 and 1420.
    for (QLabel* value : {nodeStart_, elementsStart_}) value->setIndent(6);  // apart from the captions they share a line with
}

void ModelBrowserWindow::BuildModelSide() {
    QWidget* central = centralWidget();
    // Axis 0, 1 and 2 are Y, Z and X, the order used by the column labels and by ShowModel.
    for (int axis = 0; axis < 3; ++axis) {
        const auto a = static_cast<std::size_t>(axis);
        // The string list models are parented to the window, not to the views that show them.
        columnModels_[a] = new QStringListModel(this);
        columns_[a] = new QListView(central);
        columns_[a]->setObjectName(QStringLiteral("List%1").arg(axis + 1));
        columns_[a]->setModel(columnModels_[a]);
        columns_[a]->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Uniform item sizes let the view size every row from one item instead of measuring each
        // node's row.
        columns_[a]->setUniformItemSizes(true);
        PlaceTwips(columns_[a], ColumnLefts[a], 360, 1095, 8835);

        // Maxima sit at 9540, minima at 10020 and lengths at 10620. These match the tops of the
        // three caption labels placed at left 1440.
        maxima_[a] = MakeLabel(central, Indexed("Label6", axis), {}, ColumnLefts[a], 9540, 1095, 375);
        minima_[a] = MakeLabel(central, Indexed("Label5", axis), {}, ColumnLefts[a], 10020, 1095, 375);
        lengths_[a] = MakeLabel(central, Indexed("Label7", axis), {}, ColumnLefts[a], 10620, 1095, 375);
        MakeBold(lengths_[a]);
    }
    MakeBold(MakeLabel(central, Indexed("Label8", 0), QStringLiteral("Lengths:  _Y, _Z, _X"), 1440, 10620, 1900, 375));
    MakeLabel(central, Indexed("Label8", 1), QStringLiteral("Maxima: _Y, _Z, _X"), 1440, 9540, 1900, 375);
    MakeLabel(central, Indexed("Label8", 2), QStringLiteral("Minima:  _Y, _Z, _X"), 1440, 10020, 1900, 375);

    MakeLabel(central, "Label12", QStringLiteral("Selected node:"), 7200, 300, 1200, 315);
    selectedNode_ = new window_controls::ClickableLabel(central);
    selectedNode_->setObjectName("Label11");
    PlaceTwips(selectedNode_, 8400, 300, 1300, 315);
    selectedNode_->setToolTip(QStringLiteral("Double-click to select this node in the coordinate columns"));

    showOnly_ = MakeButton(central, "Command2", "Show only", 9840, 240);
    // The filter box starts with the text "2".
    filter_ = new QLineEdit(QStringLiteral("2"), central);
    filter_->setObjectName("Text1");
    PlaceTwips(filter_, 11400, 270, 1095, 315);
    showAll_ = MakeButton(central, "Command3", "Show all", 12600, 240);

    // The grid's rectangle holds two pages: the grid, and the picture of the model.
    pages_ = new QTabWidget(central);
    // The tab widget takes the region; the grid, the picture and the summary table are added to it
    // as pages further on.
    pages_->setObjectName("ModelPages");
    PlaceTwips(pages_, 7080, 720, 11535, 10095);
    elementGrid_ = new QTableView(pages_);
    elementGrid_->setObjectName("G");
    // elements_ is a member of the window and is not owned by the view.
    elementGrid_->setModel(&elements_);
    elementGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    elementGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    elementGrid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // With Fixed resize mode and the same default and minimum size, every grid column is
    // GridColumnTwips wide.
    elementGrid_->horizontalHeader()->setDefaultSectionSize(common::TwipsToPixels(GridColumnTwips));
    elementGrid_->horizontalHeader()->setMinimumSectionSize(common::TwipsToPixels(GridColumnTwips));
    elementGrid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is the font's height plus 4 pixels.
    elementGrid_->verticalHeader()->setDefaultSectionSize(elementGrid_->fontMetrics().height() + 4);
    elementGrid_->verticalHeader()->setMinimumWidth(common::TwipsToPixels(GridColumnTwips));
    picture_ = new ModelPicture(pages_);
    // The proxy sorts summary_ for display. Numbers sort numerically because data() returns them
    // as qlonglong, and text sorts without regard to case.
    sortedSummary_.setSourceModel(&summary_);
    sortedSummary_.setSortCaseSensitivity(Qt::CaseInsensitive);
    models_ = new QTableView(pages_);
    models_->setObjectName("Models");
    models_->setModel(&sortedSummary_);
    models_->setSortingEnabled(true);
    // The table starts sorted by column 0, the file name.
    models_->sortByColumn(0, Qt::AscendingOrder);
    models_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    models_->setSelectionBehavior(QAbstractItemView::SelectRows);
    models_->verticalHeader()->setDefaultSectionSize(models_->fontMetrics().height() + 4);
    // The pages are numbered in the order they are added: the grid is page 0, the picture page 1
    // and the summary page 2.
    pages_->addTab(elementGrid_, QStringLiteral("Element bytes"));
    pages_->addTab(picture_, QStringLiteral("Model picture"));
    pages_->addTab(models_, QStringLiteral("Folder summary"));
    // Why a model could not be read stands beside its name.
    models_->horizontalHeader()->moveSection(static_cast<int>(ModelSummaryHeaders().size()) - 1, 1);
    // The cast holds because BuildWindow created the central widget as a DesignArea. The tab
    // widget then grows right and down as the window grows.
    static_cast<window_controls::DesignArea*>(central)->Follow(
        pages_, window_controls::DesignArea::GrowsRight | window_controls::DesignArea::GrowsDown);
}

}  // namespace model_measure
