/*
 * Drives a ModelBrowserWindow through its named widgets as a user would, and checks what it shows.
 * The fixture writes a three-part tank model with 13 nodes and four elements, a one-node model
 * with an upper-case extension, a text file, and 30 damaged bytes, then lists that folder. The
 * helpers find controls by object name and read, select or click them. The tests cover the file
 * list, the count and bound labels, the three coordinate lists kept in step, the element grid and
 * its filter, picking a node, errors in the status line, drops, the folder summary and its CSV
 * export, and layout on resize.
 */
#include "model_browser_window.h"
#include "model_files.h"
#include "support/scripted_file_dialog.h"
#include "support/test_files.h"
#include "support/user_input.h"
#include "support/widget_lookup.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using model_measure::ModelBrowserWindow;

class QuenlowWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        // Nodes 0 to 12 with Y = 10 k, Z = -k, X = 100 - k.
        std::vector<samples::Node> nodes;
        nodes.reserve(13);
        for (int k = 0; k < 13; ++k)
            nodes.push_back(
                {static_cast<std::int16_t>(10 * k), static_cast<std::int16_t>(-k), static_cast<std::int16_t>(100 - k)});
        // Three parts and four elements; the element bytes are checked only through the grid and
        // summary expectations below.
        WriteBytes(folder_.filePath("tank.3dz"),
                   samples::Build3dz(3, nodes, {"\x02\x0C\x01", "\x07\x03", "\x02", "\x09\x09\x09\x09"}));
        // The upper-case extension and the text file test which names the list keeps; 30 bytes of
        // 0x7F make a file that does not read as a model.
        WriteBytes(folder_.filePath("SHIP.3DZ"), samples::Build3dz(1, {{5, 5, 5}}, {"\x07"}));
        WriteBytes(folder_.filePath("notes.txt"), "not a model");
        WriteBytes(folder_.filePath("broken.3dz"), std::string(30, '\x7F'));
        window_ = std::make_unique<ModelBrowserWindow>();
        window_->ShowFolder(folder_.path());
    }

    template <typename T>
    T* Find(const QString& name) const {
        return FindControl<T>(window_.get(), name);
    }
    QString Text(const QString& name) const { return LabelText(window_.get(), name); }
    QStringList Column(int list) const {
        QStringList values;
        auto* view = Find<QListView>(QStringLiteral("List%1").arg(list));
        for (int row = 0; row < view->model()->rowCount(); ++row) values << view->model()->index(row, 0).data().toString();
        return values;
    }
    int SelectedNode(int list) const {
        auto* view = Find<QListView>(QStringLiteral("List%1").arg(list));
        const auto selected = view->selectionModel()->selectedIndexes();
        return selected.isEmpty() ? -1 : selected.front().row();
    }
    // Setting the current item is what makes the window read the file; the ASSERT fails the test
    // and returns from this helper if the name is missing or not unique.
    void Select(const QString& name) {
        auto* files = Find<QListWidget>("File1");
        const auto items = files->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        files->setCurrentItem(items.front());
    }
    // The click goes to the viewport, where the table takes mouse input, at the centre of the
    // cell's rectangle.
    void ClickCell(int row, int column) {
        auto* grid = Find<QTableView>("G");
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    QTemporaryDir folder_;
    std::unique_ptr<ModelBrowserWindow> window_;
};

// The expected order broken, SHIP, tank ignores case, since a case-sensitive order would put SHIP
// first; notes.txt is left out.
TEST_F(QuenlowWindowTest, ListsModelFilesOfAnyCaseOnly) {
    QStringList names;
    auto* files = Find<QListWidget>("File1");
    for (int i = 0; i < files->count(); ++i) names << files->item(i)->text();
    EXPECT_EQ(names, (QStringList{"broken.3dz", "SHIP.3DZ", "tank.3dz"}));
}

TEST_F(QuenlowWindowTest, SelectingAFileShowsCountsPositionsColumnsBoundsAndGrid) {
    Select("tank.3dz");
    // Label2 holds parts, nodes and elements in that order; a successful read leaves the status
    // line empty.
    EXPECT_EQ(Text("Label2(0)"), "3");
    EXPECT_EQ(Text("Label2(1)"), "13");
    EXPECT_EQ(Text("Label2(2)"), "4");
    EXPECT_EQ(Text("Label4"), "97");
    // The same sum, 97 + 104 + 8 = 209, appears as the start of elements in the folder summary.
    EXPECT_EQ(Text("Label9"), QString::number(97 + 8 * 13 + 2 * 4));
    EXPECT_EQ(Column(1).size(), 13);
    EXPECT_EQ(Column(1)[12], "120");
    EXPECT_EQ(Column(2)[3], "-3");
    EXPECT_EQ(Column(3)[0], "100");
    // From the fixture's formula over k = 0 to 12: Y = 10k runs 0 to 120, Z = −k runs −12 to 0,
    // and X = 100 − k runs 88 to 100.
    const char* expected[3][3] = {{"120", "0", "100"}, {"0", "-12", "88"}, {"120", "12", "12"}};  // max, min, length
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(Text(QStringLiteral("Label6(%1)").arg(axis)), expected[0][axis]);
        EXPECT_EQ(Text(QStringLiteral("Label5(%1)").arg(axis)), expected[1][axis]);
        EXPECT_EQ(Text(QStringLiteral("Label7(%1)").arg(axis)), expected[2][axis]);
    }
    // Y's length, 120, is the largest of the three and is the one expected in bold.
    EXPECT_TRUE(Find<QLabel>("Label7(0)")->font().bold());
    EXPECT_EQ(Text("Label8(0)"), "Lengths:  _Y, _Z, _X");
    const auto& grid = window_->Grid();
    // Five rows for four elements; after a failed read the grid drops to one.
    EXPECT_EQ(grid.GridRows(), 5);
    EXPECT_EQ(grid.GridCols(), 5);
    EXPECT_EQ(grid.TextMatrix(1, 2), "12");
    EXPECT_EQ(Text("StatusLine"), "");
}

TEST_F(QuenlowWindowTest, ShowOnlyAndShowAllChangeRowsNotBounds) {
    Select("tank.3dz");
    auto* grid = Find<QTableView>("G");
    // With the filter empty, Show only keeps two of the four elements; the vertical header reads 2
    // on the second row, so kept rows keep their element numbers.
    QTest::mouseClick(Find<QPushButton>("Command2"), Qt::LeftButton);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Vertical).toInt(), 2);

    auto* filter = Find<QLineEdit>("Text1");
    filter->setText("7");
    QTest::mouseClick(Find<QPushButton>("Command2"), Qt::LeftButton);
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Vertical).toInt(), 1);
    // Filtering changes only the rows: the Y length stays 120.
    EXPECT_EQ(Text("Label7(0)"), "120");

    QTest::mouseClick(Find<QPushButton>("Command3"), Qt::LeftButton);
    EXPECT_EQ(grid->model()->rowCount(), 4);

    QTest::mouseClick(Find<QPushButton>("Command2"), Qt::LeftButton);
    Select("SHIP.3DZ");  // a new file shows every row
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(filter->text(), "7");
}

TEST_F(QuenlowWindowTest, ClickPicksANodeAndDoubleClickSelectsItInAllColumns) {
    Select("tank.3dz");
    EXPECT_EQ(Text("Label11"), "");
    ClickCell(0, 1);  // element 0, byte 1: 12
    EXPECT_EQ(Text("Label11"), "12");
    // Double-clicking the picked number selects row 12 in all three coordinate lists.
    QTest::mouseDClick(Find<QLabel>("Label11"), Qt::LeftButton);
    for (int list = 1; list <= 3; ++list) EXPECT_EQ(SelectedNode(list), 12) << list;

    ClickCell(0, 3);  // an empty cell: no node
    EXPECT_EQ(Text("Label11"), "");
    QTest::mouseDClick(Find<QLabel>("Label11"), Qt::LeftButton);
    // An empty pick selects node 0 in every list rather than clearing the selection.
    for (int list = 1; list <= 3; ++list) EXPECT_EQ(SelectedNode(list), 0) << list;

    Find<QLabel>("Label11")->setText("13");  // past the last node
    // 13 is one past the last node, 0 to 12, so SelectNode clears the selection everywhere.
    window_->SelectNode();
    for (int list = 1; list <= 3; ++list) EXPECT_EQ(SelectedNode(list), -1) << list;
}

TEST_F(QuenlowWindowTest, DamagedFileIsReportedAndClearsThePreviousModel) {
    Select("tank.3dz");
    Select("broken.3dz");
    // The read fails after tank.3dz was shown, and every count, bound and list from that model is
    // cleared.
    EXPECT_TRUE(Text("StatusLine").startsWith("broken.3dz: the node table")) << Text("StatusLine").toStdString();
    EXPECT_EQ(Text("Label2(1)"), "");
    EXPECT_EQ(Text("Label7(0)"), "");
    EXPECT_TRUE(Column(1).isEmpty());
    EXPECT_EQ(window_->Grid().GridRows(), 1);
    Select("tank.3dz");
    EXPECT_EQ(Text("StatusLine"), "");
}

TEST_F(QuenlowWindowTest, ClickOnTheSelectedNameReadsTheFileAgain) {
    Select("SHIP.3DZ");
    WriteBytes(folder_.filePath("SHIP.3DZ"), samples::Build3dz(1, {{1, 2, 3}, {4, 5, 6}}, {"\x07"}));
    auto* files = Find<QListWidget>("File1");
    // Clicking the item that is already current must read the file again, which shows the
    // rewritten two nodes.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->currentItem()).center());
    EXPECT_EQ(Text("Label2(1)"), "2");
    ExpectLabelsShowPlainText(window_.get());
}

TEST_F(QuenlowWindowTest, DropShowsTheFolderAndReadsTheFile) {
    ASSERT_TRUE(QDir(folder_.path()).mkdir("sub"));
    WriteBytes(folder_.filePath("sub/plane.3dz"), samples::Build3dz(1, {{1, 2, 3}, {4, 5, 6}}, {"\x07"}));
    // Dropping a file from another folder lists that folder, makes the file current and reads it.
    DropUrls(window_.get(), {QUrl::fromLocalFile(folder_.filePath("sub/plane.3dz"))});
    EXPECT_EQ(Find<QListWidget>("File1")->currentItem()->text(), "plane.3dz");
    EXPECT_EQ(Text("Label2(1)"), "2");
    DropUrls(window_.get(), {QUrl::fromLocalFile(folder_.path())});
    EXPECT_EQ(Find<QListWidget>("File1")->count(), 3);
    DropUrls(window_.get(), {QUrl::fromLocalFile(folder_.filePath("notes.txt"))});
    // A dropped non-model is reported, and the model already shown stays.
    EXPECT_TRUE(Text("StatusLine").startsWith("Not read")) << Text("StatusLine").toStdString();
    EXPECT_EQ(Text("Label2(1)"), "2");
    // The window must be active for Ctrl+Q to reach it; the shortcut leaves the window hidden.
    ActivateForShortcuts(window_.get());
    PressKeys(Find<QListWidget>("File1"), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(QuenlowWindowTest, ChangingFolderRefreshesOnlyTheFileList) {
    Select("tank.3dz");
    ASSERT_TRUE(QDir(folder_.path()).mkdir("empty"));
    // Listing another folder empties the file list but keeps the model already read.
    window_->ShowFolder(folder_.filePath("empty"));
    EXPECT_EQ(Find<QListWidget>("File1")->count(), 0);
    EXPECT_EQ(Text("Label2(1)"), "13");
}

TEST_F(QuenlowWindowTest, GridColumnsHaveTheirFixedWidth) {
    Select("tank.3dz");
    EXPECT_EQ(Find<QTableView>("G")->horizontalHeader()->sectionSize(0), 30);
}

TEST_F(QuenlowWindowTest, DamagedModelsAndUnlistableFoldersAreReported) {
    // The two bytes at offset 18 become FF FF, which the expected message reports as a node count
    // of −1.
    WriteBytes(folder_.filePath("minus.3dz"), samples::Build3dz(1, {}, {}).replace(18, 2, "\xFF\xFF"));
    window_->ShowFolder(folder_.path());
    Select("tank.3dz");
    // The title names the file that was read, and falls back to the bare program name after a
    // failed read.
    EXPECT_EQ(window_->windowTitle(), "tank.3dz - quenlow " TOOLS_VERSION);
    Select("minus.3dz");
    EXPECT_EQ(Text("StatusLine"), "minus.3dz: the node count is -1, and a count cannot be below zero.");
    EXPECT_EQ(Text("Label2(1)"), "");
    EXPECT_EQ(window_->windowTitle(), "quenlow " TOOLS_VERSION);

    // A folder that cannot be listed is reported with its path and the reason.
    window_->ShowFolder(folder_.filePath("gone"));
    EXPECT_EQ(Text("StatusLine"),
              QStringLiteral("Could not list the folder %1: No such file or directory").arg(folder_.filePath("gone")));
    window_->ShowFolder(folder_.path());
    EXPECT_EQ(Text("StatusLine"), "");  // the old error goes once a folder reads well
}

// One row index is one node in all three columns, whichever moves.
TEST_F(QuenlowWindowTest, CoordinateColumnsMoveAndScrollTogether) {
    // 300 nodes so the lists need scrolling; the window is shown and events are processed so rows
    // have real rectangles to click.
    std::vector<samples::Node> nodes(300, {1, 2, 3});
    WriteBytes(folder_.filePath("many.3dz"), samples::Build3dz(1, nodes, {"\x07"}));
    window_->ShowFolder(folder_.path());
    window_->show();
    Select("many.3dz");
    QApplication::processEvents();
    auto* z = Find<QListView>("List2");
    QTest::mouseClick(z->viewport(), Qt::LeftButton, {}, z->visualRect(z->model()->index(5, 0)).center());
    for (int list = 1; list <= 3; ++list) EXPECT_EQ(SelectedNode(list), 5) << list;
    // Moving down in the X list moves the other two lists with it.
    QTest::keyClick(Find<QListView>("List3"), Qt::Key_Down);
    for (int list = 1; list <= 3; ++list) EXPECT_EQ(SelectedNode(list), 6) << list;
    // Scrolling one list scrolls the others to the same value.
    Find<QListView>("List1")->verticalScrollBar()->setValue(100);
    for (int list = 2; list <= 3; ++list) {
        EXPECT_EQ(Find<QListView>(QStringLiteral("List%1").arg(list))->verticalScrollBar()->value(), 100) << list;
    }
}

TEST_F(QuenlowWindowTest, ShowOnlyCountsWhatItShowsAndEnterRunsIt) {
    Select("tank.3dz");
    // Return in the filter box runs Show only; with the filter empty it keeps 2 of the 4 elements.
    QTest::keyClick(Find<QLineEdit>("Text1"), Qt::Key_Return);
    EXPECT_EQ(Text("StatusLine"), "Showing 2 of 4 elements");
    QTest::mouseClick(Find<QPushButton>("Command3"), Qt::LeftButton);
    EXPECT_EQ(Text("StatusLine"), "Showing all 4 elements");
    EXPECT_TRUE(Find<QLabel>("StatusLine")->wordWrap());
}

TEST_F(QuenlowWindowTest, ClippedFileNamesHaveTheirNameAsTooltip) {
    // A 60-character name is expected to get itself as its tooltip; a short name gets none.
    const QString longName = QString(60, QLatin1Char('m')) + ".3dz";
    WriteBytes(folder_.filePath(longName), samples::Build3dz(1, {{5, 5, 5}}, {"\x07"}));
    window_->ShowFolder(folder_.path());
    auto* files = Find<QListWidget>("File1");
    EXPECT_EQ(files->findItems(longName, Qt::MatchExactly).front()->toolTip(), longName);
    EXPECT_EQ(files->findItems("tank.3dz", Qt::MatchExactly).front()->toolTip(), "");
}

}  // namespace

namespace {

// The folder summary: a row per model, numbers that sort as numbers, the
// reason for a damaged one; a double-click selects the model; the export holds
// the rows as sorted on screen.
TEST_F(QuenlowWindowTest, FolderSummaryShowsSortsSelectsAndExports) {
    ScriptedFileDialog dialog;
    // The window is rebuilt with the scripted dialog, which answers its file and folder requests,
    // so the folder must be listed again.
    window_ = std::make_unique<ModelBrowserWindow>(&dialog);
    window_->ShowFolder(folder_.path());
    auto* pages = Find<QTabWidget>("ModelPages");
    pages->setCurrentWidget(Find<QTableView>("Models"));
    auto* models = Find<QTableView>("Models");
    // The model tester checks the proxy's source model for consistency and fails the test at once
    // on any breach.
    const QAbstractItemModelTester tester(qobject_cast<QSortFilterProxyModel*>(models->model())->sourceModel(),
                                          QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(models->model()->rowCount(), 3);
    const auto cell = [models](int row, int column) { return models->model()->index(row, column).data().toString(); };
    EXPECT_EQ(cell(0, 0), "broken.3dz");
    // Before any sort, broken.3dz is row 0 with its damage reason in column 16 and its size, 30
    // bytes, in column 15.
    EXPECT_TRUE(cell(0, 16).startsWith("the node table")) << cell(0, 16).toStdString();
    EXPECT_EQ(cell(0, 15), "30");  // its size
    EXPECT_EQ(cell(2, 0), "tank.3dz");
    // Tank's row gives file, parts, nodes, elements, start location and start of elements, then
    // the minimum, maximum and length for Y, Z and X, matching its labels.
    const char* tank[] = {"tank.3dz", "3", "13", "4", "97", "209", "0", "-12", "88", "120", "0", "100", "120", "12", "12"};
    for (int column = 0; column < 15; ++column) EXPECT_EQ(cell(2, column), tank[column]) << column;

    models->sortByColumn(2, Qt::DescendingOrder);  // Nodes: 13, 1, and none
    EXPECT_EQ(cell(0, 0), "tank.3dz");
    EXPECT_EQ(cell(1, 0), "SHIP.3DZ");

    // A click then a double-click on row 1, which is SHIP.3DZ after the sort, makes it current in
    // the file list and reads it.
    QTest::mouseClick(models->viewport(), Qt::LeftButton, {}, models->visualRect(models->model()->index(1, 0)).center());
    QTest::mouseDClick(models->viewport(), Qt::LeftButton, {}, models->visualRect(models->model()->index(1, 0)).center());
    EXPECT_EQ(Find<QListWidget>("File1")->currentItem()->text(), "SHIP.3DZ");
    EXPECT_EQ(Text("Label2(1)"), "1");

    const std::string tank3dz = ReadBytes(folder_.filePath("tank.3dz"));
    // The first answer names an existing model, which the last check shows is left unchanged; the
    // second answer writes the CSV.
    for (const QString& target : {folder_.filePath("tank.3dz"), folder_.filePath("models.csv")}) {
        dialog.Answer(target);
        window_->findChild<QAction*>("ExportCsv")->trigger();
    }
    EXPECT_TRUE(Text("StatusLine").startsWith("Exported the summary of 3 models")) << Text("StatusLine").toStdString();
    const std::string csv = ReadBytes(folder_.filePath("models.csv"));
    // The export starts with a UTF-8 byte order mark and a header row, then lists tank.3dz first,
    // as sorted on screen.
    EXPECT_TRUE(
        csv.starts_with("\xEF\xBB\xBF"
                        "File,Parts,Nodes,Elements,Start location,Start of elements,Min Y,Min Z,Min X,Max Y,Max Z,"
                        "Max X,Length Y,Length Z,Length X,Size,Problem\ntank.3dz,3,13,4,97,209,0,-12,88,120,0,100,120,12,12,"));
    EXPECT_EQ(ReadBytes(folder_.filePath("tank.3dz")), tank3dz);  // no model is overwritten
}

// "Open folder…" asks the folder chooser and shows the folder; the pages grow
// with the window and the rest stays; a damaged model's reason stands beside
// its name, its row tinted.
TEST_F(QuenlowWindowTest, OpenFolderGrowingPagesAndDamagedRows) {
    ScriptedFileDialog dialog;
    window_ = std::make_unique<ModelBrowserWindow>(&dialog);
    QDir(folder_.path()).mkdir("sub");
    WriteBytes(folder_.filePath("sub/plane.3dz"), samples::Build3dz(1, {{1, 2, 3}}, {"\x07"}));
    // The scripted dialog answers the folder request with sub, which holds one model.
    dialog.Answer(folder_.filePath("sub"));
    window_->findChild<QAction*>("OpenFolder")->trigger();
    // The request was made as a folder request with no preset file name.
    EXPECT_TRUE(dialog.Requests().back().folder);
    EXPECT_EQ(dialog.Requests().back().fileName, QString());
    EXPECT_EQ(Find<QListWidget>("File1")->count(), 1);
    EXPECT_EQ(window_->findChild<QAction*>("OpenFolder")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));

    window_->show();
    auto* pages = Find<QTabWidget>("ModelPages");
    const QRect pagesFirst = pages->geometry();
    const QRect filesFirst = Find<QWidget>("File1")->geometry();
    const QRect showOnlyFirst = Find<QWidget>("Command2")->geometry();
    // After the window size doubles, the pages keep their top-left corner and grow by more than
    // half in each direction, while the file list and the Show only button stay put.
    window_->resize(window_->size() * 2);
    QApplication::processEvents();
    EXPECT_EQ(pages->pos(), pagesFirst.topLeft());
    EXPECT_GT(pages->width(), pagesFirst.width() * 3 / 2);
    EXPECT_GT(pages->height(), pagesFirst.height() * 3 / 2);
    EXPECT_EQ(Find<QWidget>("File1")->geometry(), filesFirst);
    EXPECT_EQ(Find<QWidget>("Command2")->geometry(), showOnlyFirst);

    window_->ShowFolder(folder_.path());
    pages->setCurrentIndex(2);
    auto* models = Find<QTableView>("Models");
    // The logical column at visual position 1 is expected to be Problem, beside the name.
    const int problem = models->horizontalHeader()->logicalIndex(1);
    EXPECT_EQ(models->model()->headerData(problem, Qt::Horizontal).toString(), "Problem");
    const QModelIndex broken = models->model()->index(0, problem);
    EXPECT_TRUE(broken.data().toString().startsWith("the node table")) << broken.data().toString().toStdString();
    // The damaged row has a background colour; the good row beneath it has none.
    EXPECT_TRUE(models->model()->index(0, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(models->model()->index(1, 0).data(Qt::BackgroundRole).isValid());
}

}  // namespace
