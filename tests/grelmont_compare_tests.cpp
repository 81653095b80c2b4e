// grelmont's comparison of an original folder with mods: the questions that
// open it, every kind of file in one table, the choices of each form and their
// undo, the load order, the choices file, and merged folders that are
// wartime-files merge's own and never come from a stale read.
#include "record_compare_window.h"
#include "str_format.h"
#include "support/scripted_file_dialog.h"
#include "support/test_files.h"
#include "target_model_window.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

namespace {

using target_model::RecordCompareModel;

// Fixture with an original folder orig and mod folders a, b and c, each file chosen to yield one
// kind of row in the comparison. A TargetModelWindow is built on top and asks all its questions
// through the scripted dialog.
class CompareWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        Put("orig/TMod004.dat", Record({}));
        Put("orig/TMod005.dat", Record({}));
        // TMod006.dat carries the same extra bytes after the record in every folder that has it.
        Put("orig/TMod006.dat", Record({}) + "tail");
        Put("orig/PNAMES.STR", Strings({"Tank", "Ship", "Flak"}));
        Put("orig/Tartypes.txt", "Tank\r\nShip\r\n");
        // a spells the name in upper case, yet it lines up with the original's TMod004.dat in one
        // row.
        Put("a/TMOD004.DAT", Record({{8, 7}}));    // Armor
        Put("b/TMod004.dat", Record({{20, 33}}));  // Score
        Put("a/TMod005.dat", Record({{8, 8}}));    // Armor both, differently
        Put("b/TMod005.dat", Record({{8, 9}}));
        Put("a/TMod006.dat", Record({{12, 5}}) + "tail");  // Width alike
        Put("b/TMod006.dat", Record({{12, 5}}) + "tail");
        Put("a/TMod009.dat", Record({{0, 9}}));          // a file the original lacks
        Put("a/PNAMES.STR", Strings({"Tank", "Boat"}));  // ends early, and changes a row
        // b spells the name in lower case; its rows still show PNAMES.STR.
        Put("b/pnames.str", Strings({"Tank", "Ship", "Flak", "Bunker"}));
        Put("b/Tartypes.txt", "Tank\nLight ship\n");  // LF alone
        Put("a/readme.txt", "from a");
        Put("b/readme.txt", "from b");
        // c is used only where three mods are opened.
        Put("c/TMod006.dat", Record({{14, 1}}) + "tail");
        window_ = std::make_unique<TargetModelWindow>(&dialog_);
    }

    QString Path(const QString& name) const { return folder_.filePath(name); }
    void Put(const QString& name, const std::string& bytes) {
        // Parent folders are made first, so names with a subfolder work.
        QDir().mkpath(QFileInfo(Path(name)).path());
        WriteBytes(Path(name), bytes);
    }
    // Record bytes of six, and the values given by column.
    static std::string Record(const std::map<int, int>& bytes) {
        // 74 bytes, all 6 except the first four, which are 1, 0, 0, 0. Column n sits at byte 4 +
        // n, so {{8, 7}} sets byte 12 to 7, and every column left unset holds the original's 6.
        std::string file(74, '\6');
        file[0] = 1, file[1] = file[2] = file[3] = 0;
        for (const auto& [column, value] : bytes) file[static_cast<std::size_t>(4 + column)] = static_cast<char>(value);
        return file;
    }
    static std::string Strings(const string_editor::StringList& rows) {
        // BuildStrImage returns a variant; std::get throws unless it holds the bytes, which fails
        // the test.
        return std::get<std::string>(string_editor::BuildStrImage(rows));
    }

    void Open(const QStringList& mods) {
        QStringList paths;
        for (const QString& mod : mods) paths << Path(mod);
        // Opens the comparison through the window's start-up path rather than the menu, then finds
        // the compare window and its table by object name.
        window_->StartWith({{QStringLiteral("compare"), Path("orig")}}, paths);
        compare_ = window_->findChild<target_model::RecordCompareWindow*>("RecordCompare");
        ASSERT_NE(compare_, nullptr);
        view_ = compare_->findChild<QTableView*>("Differences");
    }
    // The rows as File, Where and Status, in the order on screen.
    QStringList Rows() const {
        // The rows are read through the view's model, the sorting proxy, so their order is the
        // order on screen.
        QStringList rows;
        for (int r = 0; r < view_->model()->rowCount(); ++r)
            rows << Cell(r, RecordCompareModel::FileColumn) + ' ' + Cell(r, RecordCompareModel::WhereColumn) + ' ' +
                        Cell(r, RecordCompareModel::StatusColumn);
        return rows;
    }
    QString Cell(int row, int column) const { return view_->model()->index(row, column).data().toString(); }
    QString Result(const QString& file, const QString& where) const {
        return Cell(RowOf(file, where), RecordCompareModel::ResultColumn);
    }
    QString Status(const QString& file, const QString& where) const {
        return Cell(RowOf(file, where), RecordCompareModel::StatusColumn);
    }
    // On no match the -1 makes an invalid index, so Cell gives an empty string.
    int RowOf(const QString& file, const QString& where) const {
        for (int r = 0; r < view_->model()->rowCount(); ++r) {
            if (Cell(r, RecordCompareModel::FileColumn) == file && Cell(r, RecordCompareModel::WhereColumn) == where) return r;
        }
        return -1;
    }
    void Pick(const QString& file, const QString& where, int column) {
        // A pick only makes the cell current; actions such as TakeValue and LeaveOut then work on
        // the current cell.
        view_->setCurrentIndex(view_->model()->index(RowOf(file, where), column));
    }
    QString StatusLine() const { return compare_->findChild<QLabel*>("StatusLine")->text(); }
    void Trigger(const char* action) { compare_->findChild<QAction*>(action)->trigger(); }
    QString UndoText() const { return compare_->findChild<QAction*>("Undo")->text(); }

    // Every file below the folder, by its path below it, with its bytes.
    std::map<QString, std::string> Tree(const QString& folder) const {
        // Keys are paths relative to the folder, so two merged folders compare file for file and
        // byte for byte.
        std::map<QString, std::string> files;
        QDirIterator it(Path(folder), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files[QDir(Path(folder)).relativeFilePath(path)] = ReadBytes(path);
        }
        return files;
    }

    QTemporaryDir folder_;
    ScriptedFileDialog dialog_;
    std::unique_ptr<TargetModelWindow> window_;
    target_model::RecordCompareWindow* compare_ = nullptr;
    QTableView* view_ = nullptr;
};

// Each case scripts its answers and triggers CompareFolders; the window opens only when both
// questions are answered. ScriptUsedUp shows that a cancel stops the questions without leaving an
// answer queued.
TEST_F(CompareWindowTest, OpensAfterTwoFolderQuestions) {
    struct Case {
        std::vector<std::optional<QString>> answers;  // none: cancelled
        bool opens;
    };
    const Case cases[] = {{{std::nullopt}, false}, {{"orig", std::nullopt}, false}, {{"orig", "a"}, true}};
    for (const Case& c : cases) {
        for (const auto& answer : c.answers) answer ? dialog_.Answer(Path(*answer)) : dialog_.Cancel();
        window_->findChild<QAction*>("CompareFolders")->trigger();
        auto* opened = window_->findChild<target_model::RecordCompareWindow*>("RecordCompare");
        EXPECT_EQ(opened && opened->isVisible(), c.opens);
        EXPECT_TRUE(dialog_.ScriptUsedUp());
    }
    // The last two requests are the final case's questions: first the original folder, then a
    // folder picker for the mod.
    const auto& requests = dialog_.Requests();
    EXPECT_EQ(requests[requests.size() - 2].title, "Choose the original folder");
    EXPECT_EQ(requests.back().title, "Choose a mod folder");
    EXPECT_TRUE(requests.back().folder);
    auto* opened = window_->findChild<target_model::RecordCompareWindow*>("RecordCompare");
    // The title begins with Qt's [*] placeholder, which shows a mark while the window is modified.
    EXPECT_EQ(opened->windowTitle(),
              QStringLiteral("[*]Compare %1 with %2 - grelmont " TOOLS_VERSION).arg(Path("orig"), Path("a")));
}

// Rows come sorted by file name regardless of case, so readme.txt falls between PNAMES.STR and
// Tartypes.txt. A file that only one mod has shows as added, with an empty Where.
TEST_F(CompareWindowTest, ShowsEveryKindAsTheCommandLineDoes) {
    Open({"a", "b"});
    // The tester checks the source model's indexes and signals for the rest of the test and fails
    // at once on any breach.
    const QAbstractItemModelTester tester(qobject_cast<QSortFilterProxyModel*>(view_->model())->sourceModel(),
                                          QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(Rows(),
              (QStringList{"PNAMES.STR 2 changed", "PNAMES.STR row 3 shorter", "PNAMES.STR 4 added", "readme.txt  conflict",
                           "Tartypes.txt 1 changed", "TMod004.dat Armor changed", "TMod004.dat Score changed",
                           "TMod005.dat Armor conflict", "TMod006.dat Width same change", "TMod009.dat  added"}));
    // The two open conflicts are TMod005.dat Armor and readme.txt.
    EXPECT_EQ(compare_->findChild<QLabel*>("DifferenceCount")->text(), "Showing 10 of 10 differences, 2 conflicts open");
    const int shorter = RowOf("PNAMES.STR", "row 3");
    // Where a's table stops early, its cell says where the table ends instead of giving a value.
    EXPECT_EQ(Cell(shorter, RecordCompareModel::ModColumn(0)), "ends after row 2");
    // Whole files show their size and the start of their hash.
    EXPECT_EQ(Cell(RowOf("readme.txt", ""), RecordCompareModel::ModColumn(0)), "6 bytes, sha256 950aac73");
    // Record cells carry their value as a LongLong, not as text.
    EXPECT_EQ(view_->model()->index(RowOf("TMod004.dat", "Score"), RecordCompareModel::OriginalColumn).data().typeId(),
              QMetaType::LongLong);
    // Each cell says what a double-click does there, and a mod's heading names its whole folder.
    const auto tip = [this](const char* file, const char* where, int column) {
        return view_->model()->index(RowOf(file, where), column).data(Qt::ToolTipRole).toString();
    };
    // Tooltips name the value and where it comes from: b's 9 and the original's 6.
    EXPECT_EQ(tip("TMod005.dat", "Armor", RecordCompareModel::ModColumn(1)), "Double-click or Ctrl+Return: take 9 from b");
    EXPECT_EQ(tip("TMod005.dat", "Armor", RecordCompareModel::OriginalColumn),
              "Double-click or Ctrl+Return: take 6 from the original");
    EXPECT_TRUE(tip("TMod005.dat", "Armor", RecordCompareModel::ResultColumn).startsWith("Type a whole number from 0 to 255"));
    EXPECT_EQ(view_->model()->headerData(RecordCompareModel::ModColumn(1), Qt::Horizontal, Qt::ToolTipRole).toString(),
              QDir::toNativeSeparators(Path("b")));
}

// Each way of choosing makes one undo step, marks the row chosen and the window modified. One undo
// brings back the prior result and clears the modified mark.
TEST_F(CompareWindowTest, EachFormOfChoiceIsOneStep) {
    Open({"a", "b"});
    struct Case {
        const char* name;
        std::function<void()> choose;
        const char* file;
        const char* where;
        QString result;
        QString undo;
    };
    const std::vector<Case> cases = {
        {"DoubleClickAMod",
         [this] {
             // The click makes the cell current, then the double-click takes its value.
             const QPoint cell =
                 view_->visualRect(view_->model()->index(RowOf("TMod005.dat", "Armor"), RecordCompareModel::ModColumn(1)))
                     .center();
             QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, cell);
             QTest::mouseDClick(view_->viewport(), Qt::LeftButton, {}, cell);
         },
         "TMod005.dat", "Armor", "9", "&Undo Take Armor 9 from b"},
        {"TheOriginal",
         [this] {
             Pick("TMod004.dat", "Armor", RecordCompareModel::OriginalColumn);
             Trigger("TakeValue");
         },
         "TMod004.dat", "Armor", "6", "&Undo Take Armor 6 from the original"},
        {"TypedField",
         [this] {
             // Blanks around a typed number are trimmed, so " 12 " is stored as 12.
             EXPECT_TRUE(view_->model()->setData(
                 view_->model()->index(RowOf("TMod005.dat", "Armor"), RecordCompareModel::ResultColumn), " 12 "));
         },
         "TMod005.dat", "Armor", "12", "&Undo Armor 12 typed in TMod005.dat"},
        {"TypedString",
         [this] {
             // The backslash escape is kept as typed, in both the result and the undo text.
             EXPECT_TRUE(view_->model()->setData(
                 view_->model()->index(RowOf("PNAMES.STR", "2"), RecordCompareModel::ResultColumn), "Gun\\tboat"));
         },
         "PNAMES.STR", "2", "Gun\\tboat", "&Undo 2 Gun\\tboat typed in PNAMES.STR"},
        {"LeaveOut",
         [this] {
             Pick("readme.txt", "", RecordCompareModel::ModColumn(0));
             Trigger("LeaveOut");
         },
         "readme.txt", "", "left out", "&Undo Leave readme.txt out"},
    };
    for (const Case& c : cases) {
        const QString before = Result(c.file, c.where);
        c.choose();
        EXPECT_EQ(Result(c.file, c.where), c.result) << c.name;
        EXPECT_EQ(Status(c.file, c.where), "chosen") << c.name;
        EXPECT_EQ(UndoText(), c.undo) << c.name;
        EXPECT_TRUE(compare_->isWindowModified()) << c.name;
        Trigger("Undo");
        EXPECT_EQ(Result(c.file, c.where), before) << c.name;
        EXPECT_FALSE(compare_->isWindowModified()) << c.name;
    }
    // Refused: a value out of range, a typed whole file, a shorter table.
    EXPECT_FALSE(
        view_->model()->setData(view_->model()->index(RowOf("TMod005.dat", "Armor"), RecordCompareModel::ResultColumn), "300"));
    // A refused edit returns false and says why in the status line.
    EXPECT_TRUE(StatusLine().contains("\"300\" is outside 0 to 255")) << StatusLine().toStdString();
    // Rows for a whole file accept no typed result.
    EXPECT_FALSE(view_->model()->setData(view_->model()->index(RowOf("TMod009.dat", ""), RecordCompareModel::ResultColumn), "1"));
    // A take on the row that exists because a's table ends early is refused, here even from b's
    // column.
    Pick("PNAMES.STR", "row 3", RecordCompareModel::ModColumn(1));
    Trigger("TakeValue");
    EXPECT_TRUE(StatusLine().startsWith("Not taken: a table that ends early")) << StatusLine().toStdString();
}

// Mods load in column order, later ones winning, so moving a column changes which value load order
// picks.
TEST_F(CompareWindowTest, LoadOrderIsTheColumnsOrder) {
    Put("a/Models/m.3dz", "from a");  // the folder spelled as the first mod that has it spells it
    Put("b/MODELS/m.3dz", "from b");
    Open({"a", "b"});
    Pick("TMod005.dat", "Armor", RecordCompareModel::ModColumn(0));
    // Key events go to the active window, so the compare window is made active before the
    // shortcut.
    QApplication::setActiveWindow(compare_);
    // Ctrl+Shift+Right moves the current mod one column later, and the current cell moves with it.
    QTest::keyClick(view_, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);  // Move mod later
    EXPECT_EQ(view_->model()->headerData(RecordCompareModel::ModColumn(0), Qt::Horizontal).toString(), "b");
    EXPECT_EQ(view_->currentIndex().column(), RecordCompareModel::ModColumn(1));
    EXPECT_EQ(UndoText(), "&Undo Move a later");
    // With b first and a last, load order takes a's 8 and a's readme; all open conflicts are
    // resolved in one step, as the undo text counts.
    Trigger("TakeLaterForAll");  // a is last now
    EXPECT_EQ(Result("TMod005.dat", "Armor"), "8");
    EXPECT_EQ(Result("readme.txt", ""), "6 bytes, sha256 950aac73");
    EXPECT_EQ(UndoText(), "&Undo Resolve 3 open conflicts by load order");
    dialog_.Answer(Path("ordered"));
    Trigger("SaveMerged");  // what was read stands, in any order
    // b is first now, so the folder takes b's spelling MODELS, while a, loaded last, gives the
    // bytes.
    EXPECT_EQ(ReadBytes(Path("ordered/MODELS/m.3dz")), "from a");
    // The two undos reverse the resolve and then the move, putting a first again, so load order
    // now takes b's 9.
    Trigger("Undo");
    Trigger("Undo");
    EXPECT_EQ(view_->model()->headerData(RecordCompareModel::ModColumn(0), Qt::Horizontal).toString(), "a");
    Trigger("TakeLaterForAll");
    EXPECT_EQ(Result("TMod005.dat", "Armor"), "9");
}

// A choice of a mod taken out: undo and redo never reach a mod that is not in the table.
TEST_F(CompareWindowTest, RemovingAModIsAStepOfItsOwn) {
    Open({"a", "b", "c"});
    // b's 9 is chosen, then b is taken out, each as its own undo step.
    Pick("TMod005.dat", "Armor", RecordCompareModel::ModColumn(1));
    Trigger("TakeValue");
    Trigger("RemoveModFolder");
    EXPECT_EQ(UndoText(), "&Undo Take out b");
    EXPECT_EQ(Status("TMod005.dat", "Armor"), "changed");  // a alone changes it now; the choice of b stands aside
    Trigger("Undo");
    // Undoing the removal brings b back together with its chosen 9; redo takes b out again,
    // leaving a's 8.
    EXPECT_EQ(Result("TMod005.dat", "Armor"), "9");
    Trigger("Redo");
    EXPECT_EQ(Result("TMod005.dat", "Armor"), "8");
    // Two more undos go back past the take, to the open conflict. Two redos take b's value and
    // remove b again, leaving mod columns for a and c only.
    Trigger("Undo"), Trigger("Undo");
    EXPECT_EQ(Status("TMod005.dat", "Armor"), "conflict");
    Trigger("Redo"), Trigger("Redo");
    EXPECT_EQ(view_->model()->columnCount(), RecordCompareModel::ModColumn(2));
}

// The choices saved, merged by wartime-files, give the window's merged folder byte for byte.
TEST_F(CompareWindowTest, SavedChoicesMergeAsTheWindowSaves) {
    // Choices of every form go into the file: a mod's value, the original's value, a typed string
    // with an escape, and a whole file left out.
    Open({"a", "b"});
    Pick("TMod005.dat", "Armor", RecordCompareModel::ModColumn(0));
    Trigger("TakeValue");
    Pick("TMod004.dat", "Score", RecordCompareModel::OriginalColumn);
    Trigger("TakeValue");
    view_->model()->setData(view_->model()->index(RowOf("PNAMES.STR", "2"), RecordCompareModel::ResultColumn), "Gun\\xE9");
    Pick("readme.txt", "", RecordCompareModel::ModColumn(0));
    Trigger("LeaveOut");
    dialog_.Answer(Path("choices.csv"));
    Trigger("SaveDecisions");
    EXPECT_EQ(dialog_.Requests().back().filter, "CSV files|*.csv|All files|*.*");
    // Saving the choices clears the modified mark before any merge is written.
    EXPECT_FALSE(compare_->isWindowModified());
    dialog_.Answer(Path("window"));  // a new folder's name
    Trigger("SaveMerged");
    EXPECT_TRUE(dialog_.Requests().back().folder && dialog_.Requests().back().save);
    EXPECT_EQ(StatusLine(), QStringLiteral("Wrote 6 files to %1.").arg(Path("window")));
    QProcess merge;
    // The command-line tool merges the same folders with the saved choices; its output tree must
    // equal the window's, file for file and byte for byte.
    merge.start(QStringLiteral(PROGRAM_FOLDER "/wartime-files"),
                {"merge", Path("orig"), Path("a"), Path("b"), "--decisions", Path("choices.csv"), "--into", Path("command")});
    // Waits up to 60 seconds; on a nonzero exit the tool's error output is shown.
    ASSERT_TRUE(merge.waitForFinished(60000));
    ASSERT_EQ(merge.exitCode(), 0) << merge.readAllStandardError().toStdString();
    EXPECT_EQ(Tree("window"), Tree("command"));
    EXPECT_EQ(Tree("window").count("readme.txt"), 0U);
    // The merged Tartypes.txt holds b's lines with CRLF line ends, though b's own file uses LF
    // alone.
    EXPECT_EQ(ReadBytes(Path("window/Tartypes.txt")), "Tank\r\nLight ship\r\n");
}

// Opened again after a mod changed, the choice made on its value is stale: named and tinted, not taken.
TEST_F(CompareWindowTest, OpenedChoicesWhoseValuesChangedAreStale) {
    Open({"a", "b"});
    Pick("TMod005.dat", "Armor", RecordCompareModel::ModColumn(1));
    Trigger("TakeValue");
    Pick("TMod004.dat", "Armor", RecordCompareModel::OriginalColumn);
    Trigger("TakeValue");
    dialog_.Answer(Path("choices.csv"));
    Trigger("SaveDecisions");
    // b's Armor goes from 9 to 10 after the choices are saved, and the window is opened again on
    // the new bytes.
    Put("b/TMod005.dat", Record({{8, 10}}));
    Open({"a", "b"});
    dialog_.Answer(Path("choices.csv"));
    Trigger("OpenDecisions");
    // Only the choice of the original's value is taken; the choice on b is named with both values
    // and left out.
    EXPECT_EQ(StatusLine(), QStringLiteral("Took 1 choice from %1. 1 stale choice not taken, the values changed: TMod005.dat "
                                           "Armor: b holds 10, the choice was made when it held 9.")
                                .arg(Path("choices.csv")));
    EXPECT_EQ(Status("TMod005.dat", "Armor"), "conflict");
    // The stale row keeps its conflict status and is tinted with StaleTint.
    EXPECT_EQ(view_->model()
                  ->index(RowOf("TMod005.dat", "Armor"), RecordCompareModel::StatusColumn)
                  .data(Qt::BackgroundRole)
                  .value<QBrush>()
                  .color(),
              RecordCompareModel::StaleTint);
    EXPECT_EQ(Result("TMod004.dat", "Armor"), "6");
}

// Between the comparison and its save, a mod changed on disk, or saved from
// grelmont's own window: nothing is written, and the choice made on the old value goes.
TEST_F(CompareWindowTest, NeverSavesFromAStaleRead) {
    // Runs once with b changed on disk behind the window's back, and once with b saved from the
    // main record window.
    for (const bool ownWindow : {false, true}) {
        Open({"a", "b"});
        Pick("TMod005.dat", "Armor", RecordCompareModel::ModColumn(1));
        Trigger("TakeValue");
        // Every conflict is resolved, so only the stale read can stop the save.
        Trigger("TakeLaterForAll");
        if (ownWindow) {
            // The main window opens b's record, types 11 into Armor and saves it over the same
            // file; the compare row turns to conflict at once.
            window_->ReadFile(Path("b/TMod005.dat"));
            window_->findChild<QLineEdit*>("Text2(6)")->setText("11");  // Armor
            QTest::keyClick(window_->findChild<QLineEdit*>("Text2(6)"), Qt::Key_Return);
            dialog_.Answer(Path("b/TMod005.dat"));
            window_->findChild<QAction*>("SaveRecord")->trigger();
            EXPECT_EQ(Status("TMod005.dat", "Armor"), "conflict");  // at once

        } else {
            Put("b/TMod005.dat", Record({{8, 11}}));
        }
        // No folder is queued in the own-window case, because that save stops at the open conflict
        // before asking.
        if (!ownWindow) dialog_.Answer(Path("disk"));
        Trigger("SaveMerged");
        EXPECT_TRUE(dialog_.ScriptUsedUp());
        // Nothing is written in either case: the disk folder was never made.
        EXPECT_FALSE(QFileInfo::exists(Path("disk")));
        EXPECT_EQ(StatusLine(), ownWindow ? "Not saved: 1 conflict is open, the first TMod005.dat Armor. Double-click the value "
                                            "to take in its row (or pick it and press Ctrl+Return), type a Result, or use Edit ▸ "
                                            "Resolve open conflicts by load order."
                                          : "1 choice dropped: TMod005.dat Armor changed in b since it was read; nothing was "
                                            "written. The table shows the folders as they are now: save again.");
        // Either way the table now shows b's new value, 11.
        EXPECT_EQ(Cell(RowOf("TMod005.dat", "Armor"), RecordCompareModel::ModColumn(1)), "11") << ownWindow;
        Trigger("TakeLaterForAll");
        dialog_.Answer(Path(ownWindow ? "own" : "disk2"));
        Trigger("SaveMerged");
        // After a fresh resolve, the merge writes b's 11.
        EXPECT_EQ(ReadBytes(Path(ownWindow ? "own/TMod005.dat" : "disk2/TMod005.dat")), Record({{8, 11}})) << ownWindow;
        // b's file gets its first bytes back, and the unsaved-changes question is answered Discard
        // so that the close goes through before the next round.
        Put("b/TMod005.dat", Record({{8, 9}}));
        dialog_.AnswerUnsaved(window_controls::UnsavedAnswer::Discard);
        compare_->close();
    }
}

// A mod's record too short to be one shows under that mod, why in its tooltip, and is never merged.
TEST_F(CompareWindowTest, RefusesToMergeADamagedRecord) {
    // Five bytes, far short of a record.
    Put("d/TMod004.dat", "short");
    Open({"a", "d"});
    // A damaged file gets a single row with an empty Where.
    const int damaged = RowOf("TMod004.dat", "");
    ASSERT_NE(damaged, -1);
    EXPECT_EQ(Rows()[damaged], "TMod004.dat  damaged");
    // ModColumn(1) is d's column, whose tooltip carries the read error.
    EXPECT_TRUE(view_->model()
                    ->index(damaged, RecordCompareModel::ModColumn(1))
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains("it is 5 bytes long"));
    // Counting requests before the save shows that it stops before asking for a folder.
    const std::size_t asked = dialog_.Requests().size();
    Trigger("SaveMerged");
    EXPECT_TRUE(StatusLine().startsWith("Not saved: TMod004.dat cannot be read as its kind")) << StatusLine().toStdString();
    EXPECT_EQ(dialog_.Requests().size(), asked);  // no folder asked for, nothing written
}

// Cancel, or Save with the file question cancelled, keeps the window open with its choice. Discard
// closes without writing, and Save with a file writes kept.csv and then closes.
TEST_F(CompareWindowTest, ClosingWithChoicesAsksToSaveThem) {
    using enum window_controls::UnsavedAnswer;
    struct Case {
        window_controls::UnsavedAnswer answer;
        std::optional<QString> file;  // Save's choices file; none: cancelled
        bool closes;
    };
    const Case cases[] = {{Cancel, {}, false}, {Save, {}, false}, {Discard, {}, true}, {Save, "kept.csv", true}};
    for (const Case& c : cases) {
        Open({"a", "b"});
        compare_->show();
        Pick("TMod005.dat", "Armor", RecordCompareModel::ModColumn(1));
        Trigger("TakeValue");
        dialog_.AnswerUnsaved(c.answer);
        if (c.answer == Save) c.file ? dialog_.Answer(Path(*c.file)) : dialog_.Cancel();
        EXPECT_EQ(compare_->close(), c.closes);
        EXPECT_TRUE(dialog_.ScriptUsedUp());
        // kept.csv is made only in the last case, so the cases before it must find no such file.
        EXPECT_EQ(QFileInfo::exists(Path("kept.csv")), c.file.has_value());
        // A window left open is closed with Discard so that the next case opens its own.
        if (c.closes) continue;
        EXPECT_EQ(Result("TMod005.dat", "Armor"), "9");  // the choice kept
        dialog_.AnswerUnsaved(Discard);
        compare_->close();
    }
}

}  // namespace
