/*
 * Tests a Qt editor for target model record files (TModXYZ.dat) and its folder table window by
 * driving the real widgets and checking what they show and what lands on disk. Each test runs in a
 * fresh temporary folder made current, with a three-name type list written beside the records and
 * a window built around a scripted file dialog. The dialog hands out queued answers, cancels, and
 * "discard"/"unsaved" replies in the order the window asks for them, so every answer must be
 * queued before the command that needs it. Tests type into named line edits, click check boxes,
 * press shortcuts or drop urls, then compare labels, the record row cells and file bytes. The
 * folder table fixture extends the window fixture and opens the table with Ctrl+T, so both windows
 * share one dialog script.
 */
#include "folder_table.h"
#include "record_table.h"
#include "support/csv_cells.h"
#include "support/scripted_file_dialog.h"
#include "support/test_files.h"
#include "support/user_input.h"
#include "support/widget_lookup.h"
#include "target_model_window.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

// A file of the given length whose record bytes are the numbers set in it; the
// rest counts up so that every byte is told apart.
std::string TargetModelBytes(std::size_t length = 74) {
    std::string bytes(length, '\0');
    // Each byte is (i * 7 + 3) % 256, e.g. i = 4 gives 31 and i = 5 gives 38; because 7 and 256
    // share no factor, the first 256 bytes are all different, so a byte written to the wrong place
    // shows up.
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 7 + 3) % 256);
    bytes[0] = 7;  // a header the editor neither checks nor keeps
    // Bytes 1 to 3 stay zero; every save expected in these tests writes 1 into byte 0 and leaves
    // bytes 1 to 3 as they were.
    bytes[1] = bytes[2] = bytes[3] = 0;
    return bytes;
}

// Record column c sits at file byte 4 + c, after the four header bytes; e.g. column 20 (Score) is
// byte 24. Nothing checks that the index is inside the string.
void SetRecordByte(std::string& bytes, int column, int value) {
    bytes[static_cast<std::size_t>(4 + column)] = static_cast<char>(value);
}

class GrelmontWindowTest : public testing::Test {
protected:
    // The current folder moves into the temporary folder so relative names the window uses resolve
    // there, and the type list lines are CRLF-ended: index 0 is Tank, 1 Ship, 2 Flak.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        previousFolder_ = QDir::currentPath();
        QDir::setCurrent(folder_.path());
        WriteBytes(Path("Tartypes.txt"), "Tank\r\nShip\r\nFlak\r\n");
        // The window receives the dialog's address, so every file request it makes is answered
        // from the script queued in dialog_.
        window_ = std::make_unique<TargetModelWindow>(&dialog_);
    }
    void TearDown() override {
        // The window is destroyed before the previous folder is restored, so anything it does on
        // destruction still happens inside the temporary folder.
        window_.reset();
        QDir::setCurrent(previousFolder_);
    }

    QString Path(const QString& name) const { return folder_.filePath(name); }

    template <typename T>
    T* Find(const QString& name) const {
        return FindControl<T>(window_.get(), name);
    }
    QString Text(const QString& name) const {
        // A line edit with the name wins; otherwise the name is looked up as a label.
        if (auto* edit = window_->findChild<QLineEdit*>(name)) return edit->text();
        return Find<QLabel>(name)->text();
    }
    // A greyed (partially checked) box counts as not checked here.
    bool Checked(const QString& name) const { return Find<QCheckBox>(name)->checkState() == Qt::Checked; }
    // Columns are numbered as in SetRecordByte, so Cell(20) is the Score held at file byte 24.
    std::string Cell(int column) const { return window_->RecordRowCells()[static_cast<std::size_t>(column)]; }

    // Reads a file; the first read also answers the type list dialog.
    void Read(const QString& name, const std::string& bytes) {
        // The file is written before the answers are queued, and the type list answer goes first
        // because the window asks for the list before the record file while no names are read.
        WriteBytes(Path(name), bytes);
        if (!window_->NamesRead()) dialog_.Answer(Path("Tartypes.txt"));
        dialog_.Answer(Path(name));
        window_->ReadCommand();
    }
    void TypeAndEnter(const QString& field, const QString& text) {
        auto* edit = Find<QLineEdit>(field);
        // The field is cleared first so the typed keys replace its text; the Return key is what
        // puts the text into the record, as UnconfirmedEditIsNotSaved shows.
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void Save(const QString& name) {
        // The save dialog's answer is queued before SaveCommand asks for it.
        dialog_.Answer(Path(name));
        window_->SaveCommand();
    }

    // Each fixture gets its own folder, removed when the fixture goes.
    QTemporaryDir folder_;
    QString previousFolder_;
    ScriptedFileDialog dialog_;
    std::unique_ptr<TargetModelWindow> window_;
};

TEST_F(GrelmontWindowTest, ReadShowsEveryFieldBoxAndLabel) {
    std::string bytes = TargetModelBytes();
    // TypeNum is columns 0 and 1, low byte first: 2 + 256 × 1 = 258.
    SetRecordByte(bytes, 0, 2), SetRecordByte(bytes, 1, 1);      // TypeNum 258
    // 255 + 256 × 255 = 65535, shown as an unsigned number.
    SetRecordByte(bytes, 2, 255), SetRecordByte(bytes, 3, 255);  // MaxDamage 65535
    SetRecordByte(bytes, 20, 17);                                // Score
    // Columns 22 to 25 hold 160, 134, 1, 0, low byte first: 160 + 134 × 256 + 1 × 65536 = 100000.
    for (int c : {22, 23, 24, 25}) SetRecordByte(bytes, c, std::array{160, 134, 1, 0}[static_cast<std::size_t>(c - 22)]);
    // Column 34 = 37 = 1 + 4 + 32, so boxes 0, 2 and 5 of group 1 are checked below.
    SetRecordByte(bytes, 34, 37);
    SetRecordByte(bytes, 35, 0);
    // Column 36 = 2 sets only bit 1, hence Check3(1).
    SetRecordByte(bytes, 36, 2);
    SetRecordByte(bytes, 37, 0);
    Read("TMod001.dat", bytes);

    EXPECT_EQ(Text("Text2(0)"), "258");
    EXPECT_EQ(Text("Text2(1)"), "65535");
    EXPECT_EQ(Text("Text2(14)"), "17");
    EXPECT_EQ(Text("Text2(16)"), "100000");
    EXPECT_EQ(Text("Text3"), "37");
    EXPECT_EQ(Text("Text4"), "0");
    EXPECT_EQ(Text("Text5"), "2");
    for (int i : {0, 2, 5}) EXPECT_TRUE(Checked(QStringLiteral("Check1(%1)").arg(i))) << i;
    for (int i : {1, 3, 4, 6, 7}) EXPECT_FALSE(Checked(QStringLiteral("Check1(%1)").arg(i))) << i;
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(Checked(QStringLiteral("Check2(%1)").arg(i))) << i;
    EXPECT_TRUE(Checked("Check3(1)"));

    EXPECT_EQ(Text("Label3"), "Ready");
    EXPECT_EQ(Text("Label2"), Path("TMod001.dat"));
    // Label15 holds the three characters after "TMod" in the file name, and Label1 the list name
    // at that index: 001 picks Ship.
    EXPECT_EQ(Text("Label15"), "001");
    EXPECT_EQ(Text("Label12"), "5");
    EXPECT_EQ(Text("Label1"), "Ship");
    EXPECT_EQ(Text("Label14"), "1");
    EXPECT_EQ(Text("Label9"), " 1:Tank");
    const char* positions[] = {"5", "4", "0", "0", "49", "0", "0"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Text(QStringLiteral("Label11(%1)").arg(i)), positions[i]) << i;
    // Column 69 is file byte 73, the last byte of the 74-byte record, so the whole record reaches
    // the row.
    EXPECT_EQ(Cell(69), std::to_string(static_cast<unsigned char>(bytes[73])));
    EXPECT_TRUE(window_->DoChange());
    // Reading shows values without counting as an edit.
    EXPECT_FALSE(window_->isWindowModified());
}

TEST_F(GrelmontWindowTest, DialogsAskWithTheirTitlesFiltersAndFolders) {
    Read("TMod000.dat", TargetModelBytes());
    Read("TMod002.dat", TargetModelBytes());

    const auto& requests = dialog_.Requests();
    ASSERT_EQ(requests.size(), 3u);  // the second read asks only for the record file
    EXPECT_EQ(requests[0].title, "Load the target type list first..");
    EXPECT_EQ(requests[0].filter, "TMod List |*artypes.txt|All files(*.*) |*.*");
    EXPECT_EQ(requests[0].fileName, "Tartypes.txt");
    for (int i : {1, 2}) {
        EXPECT_EQ(requests[static_cast<std::size_t>(i)].title, "Load the TModXYZ.dat to be modified..");
        EXPECT_EQ(requests[static_cast<std::size_t>(i)].filter, "TMod.dat |*o????.dat|All files|*.*");
        EXPECT_EQ(requests[static_cast<std::size_t>(i)].fileName, "");
        // Compared through QFileInfo so two spellings of the same folder still match.
        EXPECT_EQ(QFileInfo(requests[static_cast<std::size_t>(i)].initDir), QFileInfo(folder_.path()));
    }
    // The second read is TMod002.dat, which picks index 2 of the list, Flak; the list keeps all
    // three names.
    EXPECT_EQ(Text("Label1"), "Flak");
    EXPECT_EQ(Find<QListWidget>("List1")->count(), 3);
}

TEST_F(GrelmontWindowTest, CancelledTypeListIsAskedForAgain) {
    // The cancel answers the type list request and the path answers the record request that
    // follows.
    dialog_.Cancel();
    dialog_.Answer(Path("TMod000.dat"));
    WriteBytes(Path("TMod000.dat"), TargetModelBytes());
    window_->ReadCommand();
    EXPECT_FALSE(window_->NamesRead());
    // The record is still read with no names: Text2(2) shows column 4, file byte 8.
    EXPECT_EQ(Text("Text2(2)").toStdString(), std::to_string(static_cast<unsigned char>(TargetModelBytes()[8])));

    // NamesRead is still false, so Read queues the type list answer again and this time it loads.
    Read("TMod000.dat", TargetModelBytes());
    EXPECT_TRUE(window_->NamesRead());
    EXPECT_EQ(Text("Label1"), "Tank");
}

TEST_F(GrelmontWindowTest, UnreadableTypeListIsReportedAndAskedAgain) {
    // The missing path answers the type list request and the cancel ends the record request.
    dialog_.Answer(Path("missing.txt"));
    dialog_.Cancel();
    window_->ReadCommand();
    EXPECT_FALSE(window_->NamesRead());
    EXPECT_TRUE(Text("StatusLine").contains("missing.txt")) << Text("StatusLine").toStdString();
}

TEST_F(GrelmontWindowTest, FileNumberOutsideTheListClearsTheName) {
    Read("TMod001.dat", TargetModelBytes());
    // Index 13 is past the three names, so the name, its number and the list selection all clear.
    Read("TMod013.dat", TargetModelBytes());
    EXPECT_EQ(Text("Label1"), "");
    EXPECT_EQ(Text("Label14"), "");
    EXPECT_EQ(Find<QListWidget>("List1")->currentRow(), -1);
    Read("TModabc.dat", TargetModelBytes());
    EXPECT_EQ(Text("Label15"), "abc");
    EXPECT_EQ(Text("Label1"), "Tank");  // letters read as 0
}

TEST_F(GrelmontWindowTest, ShortOrMissingFileKeepsThePreviousRecord) {
    std::string bytes = TargetModelBytes();
    SetRecordByte(bytes, 20, 99);
    Read("TMod001.dat", bytes);
    // 73 bytes is one short of the 4 header bytes plus 70 record columns, so the read is refused.
    Read("TMod002.dat", TargetModelBytes(73));
    EXPECT_TRUE(Text("StatusLine").contains("73 bytes")) << Text("StatusLine").toStdString();
    EXPECT_EQ(Text("Text2(14)"), "99");
    // The path, name and row of the earlier read all stay, so a refused read never mixes two
    // files.
    EXPECT_EQ(Text("Label2"), Path("TMod001.dat"));
    EXPECT_EQ(Text("Label1"), "Ship");
    EXPECT_EQ(Cell(20), "99");

    // A file that does not exist is refused the same way, with its name in the status line.
    dialog_.Answer(Path("nothing.dat"));
    window_->ReadCommand();
    EXPECT_TRUE(Text("StatusLine").contains("nothing.dat"));
    EXPECT_EQ(Cell(20), "99");
}

// A read that fails or is cancelled must not leave its path for Save to propose.
TEST_F(GrelmontWindowTest, FailedReadKeepsTheNameSaveProposes) {
    // A folder named like a record file, and below it a 20-byte file, give two more ways for a
    // read to fail.
    ASSERT_TRUE(QDir(folder_.path()).mkdir("TMod009.dat"));
    WriteBytes(Path("TMod008.dat"), TargetModelBytes(20));
    // The four failures: a short file, a missing file, a folder, and a cancelled dialog.
    const std::function<void()> failures[] = {[this] { dialog_.Answer(Path("TMod008.dat")); },
                                              [this] { dialog_.Answer(Path("missing.dat")); },
                                              [this] { dialog_.Answer(Path("TMod009.dat")); }, [this] { dialog_.Cancel(); }};
    for (bool readFirst : {false, true}) {
        // A new window per pass starts with no names and no file, and FileName is cleared so only
        // this window's reads can set it.
        window_ = std::make_unique<TargetModelWindow>(&dialog_);
        dialog_.FileName.clear();
        if (readFirst) Read("TMod001.dat", TargetModelBytes());
        for (const auto& fail : failures) {
            // While no names are read the window asks for the list first, so its answer is queued
            // ahead of each failure.
            if (!window_->NamesRead()) dialog_.Answer(Path("Tartypes.txt"));
            fail();
            window_->ReadCommand();
            // After every failure FileName still holds the last good read, or stays empty when
            // nothing was read.
            EXPECT_EQ(dialog_.FileName, readFirst ? Path("TMod001.dat") : QString());
        }
    }
}

TEST_F(GrelmontWindowTest, StatusLineShowsWholeMessagesAndLabel3AWord) {
    WriteBytes(Path("TMod000.dat"), TargetModelBytes());
    dialog_.Answer(Path("missing.txt"));
    // The list answer names a missing file but the record answer is good, so the record reads and
    // Label3 says Ready while the status line reports the list.
    dialog_.Answer(Path("TMod000.dat"));
    window_->ReadCommand();
    EXPECT_EQ(Text("Label3"), "Ready");
    EXPECT_TRUE(Text("StatusLine").contains("missing.txt")) << Text("StatusLine").toStdString();  // Label1 is empty

    // Text2(9) is column 11, RandomChance, a byte; 999 is taken into the row but refused at save.
    TypeAndEnter("Text2(9)", "999");
    window_->SaveCommand();
    // The save is refused before any save dialog, so no answer is queued for it.
    EXPECT_EQ(Text("Label3"), "Not saved");
    EXPECT_EQ(Text("StatusLine"),
              "Not saved: \"11 UBYTE RandomChance: on destruction spawns more if non-zero and building\" "
              "holds \"999\", which is not a byte (0 to 255).");
    // The window holds an edit, so the read first asks and is told to discard; the last read then
    // fails and Label3 says Not read.
    dialog_.AnswerDiscard(true);
    dialog_.Answer(Path("missing.txt"));
    Read("TMod001.dat", TargetModelBytes(3));
    EXPECT_EQ(Text("Label3"), "Not read");
}

TEST_F(GrelmontWindowTest, NamesAndPathsAreNeverMarkup) {
    WriteBytes(Path("Tartypes.txt"), "<b>Tank & co\r\n");
    // Markup characters in both the list name and the file name must reach the labels as plain
    // text.
    Read("<i>TMod000.dat", TargetModelBytes());
    EXPECT_EQ(Text("Label1"), "<b>Tank & co");
    ExpectLabelsShowPlainText(window_.get());
}

TEST_F(GrelmontWindowTest, UndoAndRedoStepThroughWriteBacks) {
    Read("TMod000.dat", TargetModelBytes());
    // Snapshots of the row after the read, after two steps, and after three steps are compared
    // with what undo and redo restore.
    const target_model::RecordRow read = window_->RecordRowCells();
    const QString typeNumRead = Text("Text2(0)");
    ActivateForShortcuts(window_.get());
    TypeAndEnter("Text2(14)", "9");
    // Clicking a type box that also checks Armed makes one undo step, so the history holds three
    // steps: Score, the box, TypeNum.
    QTest::mouseClick(Find<QCheckBox>("Check4(0)"), Qt::LeftButton);  // also checks Armed: still one step
    const target_model::RecordRow twoSteps = window_->RecordRowCells();
    TypeAndEnter("Text2(0)", "300");
    auto* field = Find<QLineEdit>("Text2(0)");
    const target_model::RecordRow edited = window_->RecordRowCells();

    // Ctrl+Z is pressed on a field to check that the shortcut works while a line edit has focus.
    PressKeys(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text("Text2(0)"), typeNumRead);  // the panel shows the row put back
    // Three more presses: two take back the remaining steps and the last finds nothing, leaving
    // the row as read and the window unmodified.
    for (int i = 0; i < 3; ++i) PressKeys(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window_->RecordRowCells(), read);
    EXPECT_FALSE(Checked("Check4(0)"));
    EXPECT_FALSE(window_->isWindowModified());

    // Ctrl+Y and Ctrl+Shift+Z both redo; three redos bring back all three steps.
    PressKeys(field, Qt::Key_Y, Qt::ControlModifier);
    PressKeys(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    PressKeys(field, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(window_->RecordRowCells(), edited);
    EXPECT_TRUE(window_->isWindowModified());

    PressKeys(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window_->RecordRowCells(), twoSteps);
    // The save writes the row after the undo, not the last edit; a 74-byte file saves exactly the
    // header BuildFileHead makes from that row.
    Save("TMod000.dat");  // writes the undone record
    const auto head = std::get<target_model::FileHead>(target_model::BuildFileHead(twoSteps));
    const std::string saved = ReadBytes(Path("TMod000.dat"));
    EXPECT_EQ(saved, std::string(head.begin(), head.end()));
    // Byte 24 is Score, column 20, which the first step set to 9.
    EXPECT_EQ(saved[4 + 20], 9);

    // Reading again clears the history, so the following Ctrl+Z leaves Score at 9.
    Read("TMod000.dat", saved);  // a fresh history
    PressKeys(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Cell(20), "9");
}

TEST_F(GrelmontWindowTest, ShortcutsReadSaveAndClose) {
    Read("TMod000.dat", TargetModelBytes());
    ActivateForShortcuts(window_.get());
    // The button tooltips name the shortcuts the test presses next.
    EXPECT_TRUE(Find<QPushButton>("Command1")->toolTip().contains("Ctrl+O"));
    EXPECT_TRUE(Find<QPushButton>("Command5")->toolTip().contains("Ctrl+S"));
    WriteBytes(Path("TMod002.dat"), TargetModelBytes());
    dialog_.Answer(Path("TMod002.dat"));
    // Ctrl+O runs the read command; the window already has names, so only the record answer is
    // queued.
    PressKeys(Find<QLineEdit>("Text2(3)"), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(Text("Label2"), Path("TMod002.dat"));
    TypeAndEnter("Text2(14)", "4");
    dialog_.Answer(Path("TMod002.dat"));
    PressKeys(Find<QLineEdit>("Text2(3)"), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadBytes(Path("TMod002.dat"))[4 + 20], 4);
    TypeAndEnter("Text2(14)", "5");
    // No discard answer is queued, so the question's default keeps the edit and the window stays
    // open.
    PressKeys(Find<QLineEdit>("Text2(3)"), Qt::Key_Q, Qt::ControlModifier);  // asks, and is told to keep the edit
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(dialog_.Questions().size(), 1u);
    // The second Ctrl+Q is told to discard, so the window closes.
    dialog_.AnswerDiscard(true);
    PressKeys(Find<QLineEdit>("Text2(3)"), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window_->isVisible());
}

// A dropped record brings the type list beside it, whatever its letter case;
// only a folder without one makes the window ask, starting in that folder.
TEST_F(GrelmontWindowTest, DroppedRecordReadsTheTypeListBesideIt) {
    const struct {
        const char* listName;  // in the record's folder; none when empty
        bool asked;
    } cases[] = {{"Tartypes.txt", false}, {"TARTYPES.TXT", false}, {"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listName);
        const QString sub = Path(QStringLiteral("mod%1").arg(c.listName));
        QDir().mkpath(sub);
        // The list beside the record names index 1 Boat, while the fixture's list names it Ship,
        // so Label1 shows which list was read.
        if (*c.listName) WriteBytes(sub + "/" + c.listName, "Tank\r\nBoat\r\n");
        WriteBytes(sub + "/TMod001.dat", TargetModelBytes());
        // Only the folder without a list makes the window ask, and the answer given is the
        // fixture's list in the parent folder.
        if (c.asked) dialog_.Answer(Path("Tartypes.txt"));
        // A new window per case starts with no names read.
        TargetModelWindow window(&dialog_);
        const std::size_t shownBefore = dialog_.Requests().size();
        window.OpenPath(sub + "/TMod001.dat");
        EXPECT_EQ(FindControl<QLabel>(&window, "Label1")->text(), c.asked ? "Ship" : "Boat");
        ASSERT_EQ(dialog_.Requests().size() - shownBefore, c.asked ? 1u : 0u);
        if (c.asked) {
            // The type list dialog starts in the dropped record's folder.
            EXPECT_EQ(dialog_.Requests().back().initDir, sub);
        }
    }
    // No queued answer is left over, so no dialog was shown more often or less often than the
    // cases expect.
    EXPECT_TRUE(dialog_.ScriptUsedUp());
}

TEST_F(GrelmontWindowTest, DroppedFileIsReadAsIfChosen) {
    WriteBytes(Path("TMod001.dat"), TargetModelBytes());
    DropUrls(window_.get(), {QUrl::fromLocalFile(Path("TMod001.dat"))});
    EXPECT_EQ(Text("Label2"), Path("TMod001.dat"));
    EXPECT_EQ(Text("Label1"), "Ship");
    // A dropped file becomes the name Save proposes, as with a chosen one.
    EXPECT_EQ(dialog_.FileName, Path("TMod001.dat"));  // Save proposes it

    TypeAndEnter("Text2(14)", "4");
    // With an edit unsaved, the drop asks; the default answer keeps the edit, so Score stays 4.
    DropUrls(window_.get(), {QUrl::fromLocalFile(Path("TMod001.dat"))});  // the question, answered "keep"
    EXPECT_EQ(dialog_.Questions().size(), 1u);
    EXPECT_EQ(Cell(20), "4");
    // Three drops are refused before reading: two files, a web url, and no url at all.
    const QList<QUrl> refused[] = {
        {QUrl::fromLocalFile(Path("a.dat")), QUrl::fromLocalFile(Path("b.dat"))}, {QUrl("https://example.org/TMod001.dat")}, {}};
    for (const QList<QUrl>& urls : refused) {
        DropUrls(window_.get(), urls);
        EXPECT_TRUE(Text("StatusLine").startsWith("Not read")) << Text("StatusLine").toStdString();
        EXPECT_EQ(Cell(20), "4");
    }
    EXPECT_TRUE(dialog_.ScriptUsedUp());
}

TEST_F(GrelmontWindowTest, EnterWritesBackEveryField) {
    Read("TMod000.dat", TargetModelBytes());
    // Three fields get text without Enter; the single Enter in Text2(0) writes back every field,
    // not just its own.
    Find<QLineEdit>("Text2(5)")->setText("9");
    Find<QLineEdit>("Text2(10)")->setText("300");
    Find<QLineEdit>("Text6")->setText("abc");
    TypeAndEnter("Text2(0)", "1 2");
    // Spaces are dropped from "1 2", and 12 as TypeNum puts 12 in the low byte and 0 in the high
    // byte.
    EXPECT_EQ(Cell(0), "12");
    EXPECT_EQ(Cell(1), "0");
    EXPECT_EQ(Cell(7), "9");
    // Width is columns 12 and 13: 300 = 44 + 256 × 1.
    EXPECT_EQ(Cell(12), "44");
    EXPECT_EQ(Cell(13), "1");
    // Column 37 keeps the raw text "abc"; whether it is a number is checked only at save.
    EXPECT_EQ(Cell(37), "abc");
    EXPECT_EQ(Text("Text2(0)"), "1 2");  // the field keeps the text as typed
    EXPECT_TRUE(window_->isWindowModified());
}

TEST_F(GrelmontWindowTest, TankGunChecksArmedAndWritesBack) {
    Read("TMod000.dat", [] {
        std::string bytes = TargetModelBytes();
        // Only bit 0 of the type bits is set, and column 37 holds no gun bits.
        SetRecordByte(bytes, 34, 1);
        SetRecordByte(bytes, 37, 0);
        return bytes;
    }());
    QTest::mouseClick(Find<QCheckBox>("Check4(3)"), Qt::LeftButton);
    // Tank Gun is bit 3 (8) of column 37; checking it also checks Armed, bit 5, so the type bits
    // become 1 + 32 = 33.
    EXPECT_EQ(Text("Text6"), "8");
    EXPECT_TRUE(Checked("Check1(5)"));
    EXPECT_EQ(Text("Text3"), "33");
    EXPECT_EQ(Cell(34), "33");
    EXPECT_EQ(Cell(37), "8");

    // Unchecking the gun clears only its own bit.
    QTest::mouseClick(Find<QCheckBox>("Check4(3)"), Qt::LeftButton);  // unchecking leaves Armed
    EXPECT_EQ(Text("Text6"), "0");
    EXPECT_TRUE(Checked("Check1(5)"));
    EXPECT_EQ(Cell(37), "0");
}

TEST_F(GrelmontWindowTest, DisplayKeepsThePanelEqualToTheRecord) {
    std::string bytes = TargetModelBytes();
    SetRecordByte(bytes, 34, 1);
    // Column 37 = 4 is bit 2, hence Check4(2); column 34 = 1 leaves Armed unchecked.
    SetRecordByte(bytes, 37, 4);
    // Five boxes reach 31; 40 is box 3 (8) plus 32, which is shown by greying box 4.
    SetRecordByte(bytes, 36, 40);  // too wide for its five boxes
    Read("TMod000.dat", bytes);
    EXPECT_EQ(Text("Text3"), "1");
    EXPECT_FALSE(Checked("Check1(5)"));
    EXPECT_TRUE(Checked("Check4(2)"));
    EXPECT_EQ(Find<QCheckBox>("Check3(4)")->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(Cell(34), "1");
    // Putting the read values on the panel leaves the window unmodified.
    EXPECT_FALSE(window_->isWindowModified());

    QTest::mouseClick(Find<QCheckBox>("Check3(0)"), Qt::LeftButton);  // greyed counts twice its bit
    // 41 = 1 (box 0) + 8 (box 3) + 32 for the greyed box 4, twice its bit of 16.
    EXPECT_EQ(Text("Text5"), "41");
}

TEST_F(GrelmontWindowTest, GroupsComposeTheirHighestValues) {
    Read("TMod000.dat", [] {
        std::string bytes = TargetModelBytes();
        // All four bit columns start at zero so every box starts unchecked.
        for (int c = 34; c <= 37; ++c) SetRecordByte(bytes, c, 0);
        return bytes;
    }());
    // Box counts and the sum of all their bits: 8 boxes make 255, 5 make 31, 4 make 15.
    const std::array<std::pair<int, const char*>, 4> groups = {{{8, "255"}, {8, "255"}, {5, "31"}, {4, "15"}}};
    for (int g = 0; g < 4; ++g) {
        for (int i = 0; i < groups[static_cast<std::size_t>(g)].first; ++i) {
            auto* box = Find<QCheckBox>(QStringLiteral("Check%1(%2)").arg(g + 1).arg(i));
            // Only unchecked boxes are clicked, since a click on a checked box would clear it.
            if (!box->isChecked()) QTest::mouseClick(box, Qt::LeftButton);
        }
        // Groups 1 to 4 show their sums in Text3 to Text6.
        EXPECT_EQ(Text(QStringLiteral("Text%1").arg(g + 3)), groups[static_cast<std::size_t>(g)].second) << g;
    }
    EXPECT_EQ(Cell(34), "255");
    EXPECT_EQ(Cell(37), "15");
}

TEST_F(GrelmontWindowTest, SavePatchesOnlyTheHeaderAndRecord) {
    // A 200-byte file shows that the bytes past the record are kept by a save.
    std::string bytes = TargetModelBytes(200);
    Read("TMod000.dat", bytes);
    // 12.5 saves as 12 and 13.5 as 14: a half rounds to the even neighbour.
    TypeAndEnter("Text2(2)", "12.5");
    TypeAndEnter("Text2(3)", "13.5");
    // -1 as a four-byte long is 0xFF in each of columns 22 to 25.
    TypeAndEnter("Text2(16)", "-1");
    Save("TMod000.dat");

    std::string expected = bytes;
    // The header's first byte is written as 1.
    expected[0] = 1;
    expected[8] = 12;
    expected[9] = 14;
    for (int c = 22; c <= 25; ++c) expected[static_cast<std::size_t>(4 + c)] = static_cast<char>(0xFF);
    EXPECT_EQ(ReadBytes(Path("TMod000.dat")), expected);
    EXPECT_FALSE(window_->isWindowModified());
    // The save dialog proposes the file read, and the request is marked as a save.
    EXPECT_EQ(dialog_.Requests().back().fileName, Path("TMod000.dat"));  // proposes the file read
    EXPECT_TRUE(dialog_.Requests().back().save);
}

TEST_F(GrelmontWindowTest, SaveToNewFileWritesSeventyFourBytes) {
    Read("TMod000.dat", TargetModelBytes());
    // A file that did not exist gets the header and record only, 74 bytes.
    Save("TMod009.dat");
    std::string expected = TargetModelBytes();
    expected[0] = 1;
    EXPECT_EQ(ReadBytes(Path("TMod009.dat")), expected);
}

TEST_F(GrelmontWindowTest, UnconfirmedEditIsNotSaved) {
    Read("TMod000.dat", TargetModelBytes());
    // setText alone puts nothing in the row, so the save writes the values as read.
    Find<QLineEdit>("Text2(14)")->setText("1");
    Save("TMod000.dat");
    std::string expected = TargetModelBytes();
    expected[0] = 1;
    EXPECT_EQ(ReadBytes(Path("TMod000.dat")), expected);
}

// One refused edit: the field, the text typed, and the words the status line must contain.
struct RefusedEdit {
    const char* field;
    const char* text;
    const char* named;  // what the status must name
};

TEST_F(GrelmontWindowTest, SaveRefusesCellsThatAreNoBytes) {
    // Each entry is one way a value can fail its column's type: out of range, not a number, or too
    // large to read at all.
    const RefusedEdit edits[] = {{"Text2(14)", "300", R"("20 UBYTE Score" holds "300")"},
                                 {"Text2(2)", "abc", R"("4 UBYTE RepairTime" holds "abc")"},
                                 {"Text2(10)", "65536", "12-13 UWORD Width"},
                                 {"Text2(1)", "-5", "2-3 short MaxDamage"},
                                 {"Text2(16)", "3000000000", "22-25 long  DetailDist"},
                                 {"Text2(17)", "1e99999", "26-29 long  MaxVisDist"}};
    for (const RefusedEdit& edit : edits) {
        // Each pass reads the file anew and then has to be told to discard its refused edit before
        // the next read.
        Read("TMod000.dat", TargetModelBytes());
        TypeAndEnter(edit.field, edit.text);
        window_->SaveCommand();
        EXPECT_TRUE(Text("StatusLine").contains(edit.named)) << Text("StatusLine").toStdString();
        // A refused save leaves the file as read and the window still modified.
        EXPECT_EQ(ReadBytes(Path("TMod000.dat")), TargetModelBytes()) << edit.field;
        EXPECT_TRUE(window_->isWindowModified());
        dialog_.AnswerDiscard(true);
    }
    // The last dialog request was a load, so no refused save reached the save dialog.
    EXPECT_TRUE(dialog_.Requests().back().title.startsWith("Load"));  // no save dialog was shown
}

TEST_F(GrelmontWindowTest, SaveBeforeAnyReadIsRefused) {
    // Enter writes into the row even with no file read, yet Save has nothing to save and shows no
    // dialog.
    TypeAndEnter("Text2(0)", "5");  // writes into a row nothing has read
    window_->SaveCommand();
    EXPECT_TRUE(Text("StatusLine").startsWith("Nothing to save"));
    EXPECT_TRUE(dialog_.Requests().empty());
}

TEST_F(GrelmontWindowTest, SaveIntoAFolderIsReportedAndKeepsTheEdits) {
    Read("TMod000.dat", TargetModelBytes());
    TypeAndEnter("Text2(14)", "4");
    // A folder under the target name makes the save fail.
    ASSERT_TRUE(QDir(folder_.path()).mkdir("TMod005.dat"));
    Save("TMod005.dat");
    EXPECT_TRUE(Text("StatusLine").contains(Path("TMod005.dat"))) << Text("StatusLine").toStdString();
    EXPECT_TRUE(window_->isWindowModified());
    // The edit survived the failed save, so a save to the read file succeeds and clears the
    // status.
    Save("TMod000.dat");
    EXPECT_EQ(Text("Label3"), "Ready");
}

TEST_F(GrelmontWindowTest, ReadAsksBeforeDiscardingEdits) {
    Read("TMod000.dat", TargetModelBytes());
    TypeAndEnter("Text2(14)", "4");
    // Told not to discard, the read stops before any file dialog: the two requests are the first
    // read's list and record.
    dialog_.AnswerDiscard(false);
    window_->ReadCommand();
    EXPECT_EQ(dialog_.Questions().size(), 1u);
    EXPECT_EQ(Cell(20), "4");
    EXPECT_EQ(dialog_.Requests().size(), 2u);  // no file dialog after "cancel"

    dialog_.AnswerDiscard(true);
    Read("TMod000.dat", TargetModelBytes());
    EXPECT_FALSE(window_->isWindowModified());
    // close() returns true here, since the window holds no edit after the read.
    EXPECT_FALSE(window_->close() == false);
}

TEST_F(GrelmontWindowTest, CloseAsksWhileEditsAreUnsaved) {
    Read("TMod000.dat", TargetModelBytes());
    TypeAndEnter("Text2(14)", "4");
    // The first close is refused by the answer and returns false; the second is told to discard.
    dialog_.AnswerDiscard(false);
    EXPECT_FALSE(window_->close());
    dialog_.AnswerDiscard(true);
    EXPECT_TRUE(window_->close());
}

TEST_F(GrelmontWindowTest, UnitsDisplay) {
    struct Click {
        int index;
        const char* text;
        bool shown;
        const char* feet;
        const char* points;
    };
    // Feet are the value divided by 21, points are feet × 7.3248: 420 gives 20 feet and 146.496
    // points, 21000 gives 1000 feet and 7324.8 points.
    const Click clicks[] = {{10, "420", true, "20 feet", "146.496 3dz points"},
                            {16, " 21000 ", true, "1000 feet", "7324.8 3dz points"},
                            {12, "0", true, "0 feet", "0 3dz points"},
                            {13, "-0", true, "0 feet", "0 3dz points"},
                            {14, "420", false, "", ""},
                            {11, "12abc", false, "", ""}};
    for (const Click& click : clicks) {
        Find<QLineEdit>(QStringLiteral("Text2(%1)").arg(click.index))->setText(click.text);
        // Clicking a field's caption label shows the conversion for that field.
        QTest::mouseClick(Find<QLabel>(QStringLiteral("Label4(%1)").arg(click.index)), Qt::LeftButton);
        EXPECT_EQ(Find<QLabel>("Feet")->isVisibleTo(window_.get()), click.shown) << click.index;
        EXPECT_EQ(Find<QLabel>("Label3dz")->isVisibleTo(window_.get()), click.shown) << click.index;
        EXPECT_EQ(Find<QLabel>("Label18")->isVisibleTo(window_.get()), click.shown) << click.index;
        if (!click.shown) continue;
        EXPECT_EQ(Text("Feet"), click.feet);
        EXPECT_EQ(Text("Label3dz"), click.points);
        // Label18 repeats the clicked caption.
        EXPECT_EQ(Text("Label18"), Text(QStringLiteral("Label4(%1)").arg(click.index)));
    }
}

TEST_F(GrelmontWindowTest, WindowHoldsItsControlsWithCaptions) {
    EXPECT_EQ(Find<QPushButton>("Command1")->text(), "Read   TModXYZ.dat");
    EXPECT_EQ(Find<QPushButton>("Command5")->text(), "Save TModXYZ.dat");
    EXPECT_EQ(Text("Label4(8)"), "10 UBYTE PeopleCount: number of people to spawn ......");
    EXPECT_EQ(Text("Label4(16)"), "22-25 long  DetailDist");
    EXPECT_EQ(Find<QCheckBox>("Check4(3)")->text(), "Tank Gun (8)");
    // There is no field 20, and fields 21 and 24 exist but stay hidden.
    EXPECT_EQ(window_->findChild<QLineEdit*>("Text2(20)"), nullptr);
    for (const char* hidden : {"Text2(21)", "Text2(24)"}) EXPECT_FALSE(Find<QLineEdit>(hidden)->isVisibleTo(window_.get()));
    for (const char* hidden : {"Label4(21)", "Label15", "Label12", "Label13", "Label18", "Feet", "Label3dz"}) {
        EXPECT_FALSE(Find<QLabel>(hidden)->isVisibleTo(window_.get())) << hidden;
    }
    EXPECT_FALSE(Find<QListWidget>("List1")->isVisibleTo(window_.get()));
}

// Whatever a bit-set box holds, the boxes show a defined state after the
// record display runs (undo and redo run it): a value outside 0 to 255 greys
// the top box and clears the rest.
TEST_F(GrelmontWindowTest, BitBoxesShowEveryTypedText) {
    struct Shown {
        const char* typed;
        std::vector<int> checked;  // boxes of group 1 checked; 7 greyed when -1 is listed
    };
    // Values outside 0 to 255 grey box 7 and clear the others; "abc" clears all; 2.7 shows as 2,
    // box 1 only.
    const Shown cases[] = {{"1e300", {-1}}, {"-1", {-1}},      {"256", {-1}}, {"&h7FFFFFFF", {-1}},
                           {"abc", {}},     {"37", {0, 2, 5}}, {"2.7", {1}}};
    Read("TMod000.dat", TargetModelBytes());
    ActivateForShortcuts(window_.get());
    for (const Shown& c : cases) {
        Find<QLineEdit>("Text3")->setText(c.typed);
        // Enter in any field writes Text3 as well, as EnterWritesBackEveryField shows, and undo
        // followed by redo runs the record display on that text.
        QTest::keyClick(Find<QLineEdit>("Text2(0)"), Qt::Key_Return);
        PressKeys(Find<QLineEdit>("Text2(0)"), Qt::Key_Z, Qt::ControlModifier);
        PressKeys(Find<QLineEdit>("Text2(0)"), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        // The cell keeps the typed text exactly, whatever the boxes show.
        EXPECT_EQ(Cell(34), c.typed);
        const bool greyed = c.checked == std::vector<int>{-1};
        for (int i = 0; i < 8; ++i) {
            const Qt::CheckState state = Find<QCheckBox>(QStringLiteral("Check1(%1)").arg(i))->checkState();
            const bool checked = std::find(c.checked.begin(), c.checked.end(), i) != c.checked.end();
            const Qt::CheckState expected = greyed && i == 7 ? Qt::PartiallyChecked : checked ? Qt::Checked : Qt::Unchecked;
            EXPECT_EQ(state, expected) << c.typed << " box " << i;
        }
    }
}

TEST_F(GrelmontWindowTest, TypedValuesOutsideTheRecordAreMarkedCountedAndAskedAbout) {
    Read("TMod000.dat", TargetModelBytes());
    auto* score = Find<QLineEdit>("Text2(14)");
    score->setText("9");
    // Text typed but not entered marks only its own field as pending and marks the window
    // modified.
    EXPECT_TRUE(score->property("pending").toBool());
    EXPECT_EQ(score->toolTip(), "Press Enter to put it into the record");
    EXPECT_FALSE(Find<QLineEdit>("Text2(13)")->property("pending").toBool());
    EXPECT_TRUE(window_->isWindowModified());

    // The save goes ahead with the row's values and counts the pending field in its status.
    Save("TMod000.dat");
    EXPECT_EQ(Text("StatusLine"), QStringLiteral("Saved 74 bytes to %1. 1 typed value was not taken: press Enter in a field "
                                                 "to put its value into the record.")
                                      .arg(Path("TMod000.dat")));
    EXPECT_TRUE(window_->isWindowModified());
    // The window still counts the pending text as unsaved, so a read asks; with no answer queued
    // the question keeps the value.
    window_->ReadCommand();  // the unscripted question keeps the typed value
    EXPECT_TRUE(dialog_.Questions().back().startsWith("1 typed value is not in the record"))
        << dialog_.Questions().back().toStdString();
    EXPECT_EQ(score->text(), "9");

    // Enter puts the value in the row and clears the mark.
    QTest::keyClick(score, Qt::Key_Return);
    EXPECT_FALSE(score->property("pending").toBool());
    EXPECT_EQ(Cell(20), "9");
}

// Save runs "Save TModXYZ.dat"; when that save is cancelled or fails, the read
// that asked does not happen.
TEST_F(GrelmontWindowTest, UnsavedQuestionSavesDiscardsOrCancels) {
    using enum window_controls::UnsavedAnswer;
    struct Answer {
        window_controls::UnsavedAnswer answer;
        const char* saveTo;  // the save dialog's answer; nullptr for a cancel
        bool readGoesOn;
    };
    // Each case: the answer to the unsaved question, the save dialog's answer if one is asked, and
    // whether the read then goes on.
    const Answer answers[] = {{Save, "TMod000.dat", true},
                              {Save, nullptr, false},
                              {Save, "folder", false},
                              {Discard, nullptr, true},
                              {Cancel, nullptr, false}};
    // Saving to a folder is the failing save.
    QDir(folder_.path()).mkdir("folder");
    for (const Answer& a : answers) {
        Read("TMod000.dat", TargetModelBytes());
        TypeAndEnter("Text2(14)", "42");
        dialog_.AnswerUnsaved(a.answer);
        // Only a Save answer opens the save dialog, which gets a path or a cancel.
        if (a.answer == Save) a.saveTo ? dialog_.Answer(Path(a.saveTo)) : dialog_.Cancel();
        if (a.readGoesOn) dialog_.Answer(Path("TMod001.dat"));
        // The next file is written fresh each pass so the read that goes on shows its original
        // Score.
        WriteBytes(Path("TMod001.dat"), TargetModelBytes());
        window_->ReadCommand();
        const char score = TargetModelBytes()[4 + 20];
        EXPECT_EQ(Text("Label2"), Path(a.readGoesOn ? "TMod001.dat" : "TMod000.dat")) << static_cast<int>(a.answer);
        // TMod000.dat holds the edited 42 only when the save to it succeeded.
        EXPECT_EQ(ReadBytes(Path("TMod000.dat"))[4 + 20], a.saveTo && std::string(a.saveTo) != "folder" ? 42 : score);
        EXPECT_EQ(Cell(20), a.readGoesOn ? std::to_string(static_cast<unsigned char>(score)) : "42");
        EXPECT_TRUE(dialog_.ScriptUsedUp());
        // A pass that left the edit in place must discard it so the next pass's read does not ask
        // again unscripted.
        if (window_->isWindowModified()) dialog_.AnswerDiscard(true);
        // The file is restored for the next pass.
        WriteBytes(Path("TMod000.dat"), TargetModelBytes());
    }
}

// A device cannot be patched in place: the save says so, and not that it saved.
TEST_F(GrelmontWindowTest, SaveToADeviceIsRefused) {
    Read("TMod000.dat", TargetModelBytes());
    // /dev/full is a character device, the kind of path the refusal covers.
    dialog_.Answer("/dev/full");
    window_->SaveCommand();
    EXPECT_EQ(Text("StatusLine"),
              "Could not save /dev/full: it is a device or a pipe, not a file whose bytes can be patched in place.");
    EXPECT_EQ(Text("Label3"), "Not saved");
}

TEST_F(GrelmontWindowTest, RefusalsNameTheCaptionTheTextAndTheRange) {
    const RefusedEdit edits[] = {
        {"Text2(10)", "70000", R"(Not saved: "12-13 UWORD Width" holds "70000", which is outside 0 to 65535.)"},
        {"Text2(1)", "&hFFFF",
         R"(Not saved: "2-3 short MaxDamage" holds "&hFFFF", which reads as -1: up to four hex digits after &h make a signed )"
         "16-bit number. For 65535 type 65535 or &h0FFFF."},
        {"Text2(16)", "3000000000",
         R"(Not saved: "22-25 long  DetailDist" holds "3000000000", which is outside -2147483648 to 2147483647.)"}};
    for (const RefusedEdit& edit : edits) {
        // A discard answer is queued ahead of each read so a refused edit from the previous pass
        // does not stop it.
        dialog_.AnswerDiscard(true);
        Read("TMod000.dat", TargetModelBytes());
        TypeAndEnter(edit.field, edit.text);
        window_->SaveCommand();
        EXPECT_EQ(Text("StatusLine"), edit.named);
    }
}

TEST_F(GrelmontWindowTest, TitleStatusAndTooltipsSayWhatIsOpen) {
    // A 120-character folder name checks that the title takes the file name alone while the
    // tooltip holds the whole path.
    const QString longName = QString(120, QLatin1Char('d'));
    ASSERT_TRUE(QDir(folder_.path()).mkpath(longName));
    Read(longName + "/TMod001.dat", TargetModelBytes());
    // "[*]" is where Qt shows the modified mark, and TOOLS_VERSION is a macro set at build time.
    EXPECT_EQ(window_->windowTitle(), "TMod001.dat[*] - grelmont " TOOLS_VERSION);
    EXPECT_EQ(Find<QLabel>("Label2")->toolTip(), Path(longName + "/TMod001.dat"));
    Save("TMod002.dat");
    EXPECT_EQ(Text("StatusLine"), QStringLiteral("Saved 74 bytes to %1.").arg(Path("TMod002.dat")));
    EXPECT_EQ(window_->windowTitle(), "TMod002.dat[*] - grelmont " TOOLS_VERSION);

    // A folder drop is refused first, so even with an edit pending no question is asked and the
    // edit stays.
    DropUrls(window_.get(), {QUrl::fromLocalFile(folder_.path())});  // refused before any question
    EXPECT_TRUE(Text("StatusLine").endsWith("is a folder; drop a TModXYZ.dat file.")) << Text("StatusLine").toStdString();
    TypeAndEnter("Text2(14)", "4");
    DropUrls(window_.get(), {QUrl::fromLocalFile(folder_.path())});
    EXPECT_TRUE(dialog_.Questions().empty());
    EXPECT_EQ(Cell(20), "4");
}

}  // namespace

namespace {

// The record table of a folder: a row per TModXYZ.dat in any letter case, the
// names from a Tartypes.txt in any letter case, and a reason for a file that
// cannot be read.
class FolderTableTest : public GrelmontWindowTest {
protected:
    void SetUp() override {
        GrelmontWindowTest::SetUp();
        // The list is rewritten in upper case to check that the table finds it in any letter case.
        QFile::remove(Path("Tartypes.txt"));
        WriteBytes(Path("TARTYPES.TXT"), "Tank\r\nShip\r\nFlak\r\n");
        // Four record files, one of them too short and one in lower case; notes.dat and
        // TModbak.dat are not record names.
        WriteBytes(Path("TMod000.dat"), WithWidth(TargetModelBytes(), 100));
        WriteBytes(Path("TMod001.dat"), WithWidth(TargetModelBytes(200), 9));
        WriteBytes(Path("tmod002.DAT"), WithWidth(TargetModelBytes(), 10));
        WriteBytes(Path("TMod003.dat"), TargetModelBytes(20));
        WriteBytes(Path("notes.dat"), TargetModelBytes());
        WriteBytes(Path("TModbak.dat"), TargetModelBytes());  // no three digits: no record
        ActivateForShortcuts(window_.get());
        // With no record read the table asks for its folder, so the folder is queued before
        // Ctrl+T.
        dialog_.Answer(folder_.path());  // with no record read, the table asks for its folder
        PressKeys(Find<QLineEdit>("Text2(0)"), Qt::Key_T, Qt::ControlModifier);
        EXPECT_TRUE(dialog_.Requests().back().folder);
        EXPECT_EQ(dialog_.Requests().back().fileName, QString());
        table_ = window_->findChild<QMainWindow*>("FolderTable");
        ASSERT_NE(table_, nullptr);
        view_ = table_->findChild<QTableView*>("Records");
        // The table becomes the active window so its own shortcuts take the key presses sent to
        // the view.
        QApplication::setActiveWindow(table_);
    }
    // Width is columns 12 and 13; only widths below 256 fit, since the high byte is set to 0.
    static std::string WithWidth(std::string bytes, int width) {
        SetRecordByte(bytes, 12, width);
        SetRecordByte(bytes, 13, 0);
        return bytes;
    }
    // Goes through the view's model, so row numbers follow the current sort and filter.
    QString Cell(int row, const char* column) const { return view_->model()->index(row, ColumnOf(column)).data().toString(); }
    static int ColumnOf(const char* header) {
        const auto& columns = target_model::RecordTableColumns();
        // A header that is not found gives the column past the end, whose index is invalid and
        // whose text is empty.
        return static_cast<int>(std::find_if(columns.begin(), columns.end(), [&](const auto& c) { return c.header == header; }) -
                                columns.begin());
    }
    // F2 on the cell, the text typed, Enter.
    bool TypeInto(int row, const char* column, const QString& text) {
        view_->setCurrentIndex(view_->model()->index(row, ColumnOf(column)));
        view_->setFocus();
        QTest::keyClick(view_, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // No line edit in the viewport means the cell opened no editor, which is how read-only
        // cells are told apart.
        if (!editor || editor->parentWidget() != view_->viewport()) return false;
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor hands its text to the model through a queued event, so events are processed
        // before the result is read.
        QApplication::processEvents();  // the editor hands its text over queued
        return true;
    }
    QString TableStatus() const { return table_->findChild<QLabel*>("StatusLine")->text(); }

    QMainWindow* table_ = nullptr;
    QTableView* view_ = nullptr;
};

TEST_F(FolderTableTest, ShowsEveryRecordFileOfTheFolder) {
    // Only the four names of the form TModXYZ.dat make rows, in any letter case, sorted by name.
    EXPECT_EQ(view_->model()->rowCount(), 4);
    const char* files[] = {"TMod000.dat", "TMod001.dat", "tmod002.DAT", "TMod003.dat"};
    for (int row = 0; row < 4; ++row) EXPECT_EQ(Cell(row, "File"), files[row]);
    EXPECT_EQ(Cell(1, "Name"), "Ship");
    EXPECT_EQ(Cell(1, "Type"), "1");
    // MaxDamage is file bytes 6 and 7, low byte first.
    EXPECT_EQ(Cell(0, "MaxDamage"),
              QString::number(TargetModelBytes()[6] + 256 * static_cast<unsigned char>(TargetModelBytes()[7])));
    // The bytes column shows each byte as two upper-case hex digits separated by spaces, starting
    // with column 46, file byte 50.
    EXPECT_EQ(Cell(0, "Bytes 46-69").left(5),
              QStringLiteral("%1 %2")
                  .arg(static_cast<unsigned char>(TargetModelBytes()[50]), 2, 16, QLatin1Char('0'))
                  .arg(static_cast<unsigned char>(TargetModelBytes()[51]), 2, 16, QLatin1Char('0'))
                  .toUpper());
    EXPECT_EQ(Cell(3, "Problem"), "it is 20 bytes long, a target model file holds at least 74.");
    // A file that could not be read keeps its reason and shows no values.
    EXPECT_EQ(Cell(3, "Width"), "");
    EXPECT_EQ(view_->model()->headerData(ColumnOf("Width"), Qt::Horizontal, Qt::ToolTipRole).toString(), "12-13 UWORD Width");
    EXPECT_TRUE(TableStatus().endsWith(QStringLiteral("the names of %1.").arg(Path("TARTYPES.TXT"))))
        << TableStatus().toStdString();

    // The filter matches the name "Ship" regardless of letter case.
    table_->findChild<QLineEdit*>("RecordFilter")->setText("ship");
    EXPECT_EQ(view_->model()->rowCount(), 1);
    table_->findChild<QLineEdit*>("RecordFilter")->clear();
    view_->sortByColumn(ColumnOf("Width"), Qt::AscendingOrder);  // numbers sort as numbers: 9, 10, 100
    QStringList widths;
    for (int row = 0; row < 4; ++row) widths << Cell(row, "Width");
    // The unreadable file's empty cell is dropped, since where it sorts is not checked.
    widths.removeAll(QString());
    EXPECT_EQ(widths, (QStringList{"9", "10", "100"}));
}

// A typed cell is taken or refused as the write-back and the save take it;
// each taken edit is one step; SaveChanged patches exactly the changed files.
TEST_F(FolderTableTest, EditsAreCheckedUndoableAndSavedInPlace) {
    // The tester checks the source model's signals and indexes during all the edits below and
    // stops the test on the first fault.
    const QAbstractItemModelTester tester(qobject_cast<QSortFilterProxyModel*>(view_->model())->sourceModel(),
                                          QAbstractItemModelTester::FailureReportingMode::Fatal);
    struct Edit {
        int row;
        const char* column;
        const char* text;
        const char* result;  // the cell afterwards, or the refusal
    };
    // Each edit is taken as the window's write-back and save would take it: fractions and
    // out-of-range values are refused with the file named.
    const Edit edits[] = {{0, "Width", "420", "420"},
                          {0, "Score", "300", R"(Not taken: Score of TMod000.dat: "300" is outside 0 to 255.)"},
                          {1, "DetailDist", "-1", "-1"},
                          {1, "MaxDamage", "70000", R"(Not taken: MaxDamage of TMod001.dat: "70000" is outside 0 to 65535.)"},
                          {2, "TargetTypeBits", "37.4",
                           R"(Not taken: TargetTypeBits of tmod002.DAT: "37.4" is a fraction: only whole numbers are taken.)"},
                          {2, "TargetTypeBits", " 37 ", "37"}};
    for (const Edit& edit : edits) {
        ASSERT_TRUE(TypeInto(edit.row, edit.column, edit.text)) << edit.column;
        // A refusal leaves the cell as it was and is read from the status line instead.
        const QString result = QString(edit.result).startsWith("Not taken") ? TableStatus() : Cell(edit.row, edit.column);
        EXPECT_EQ(result, edit.result) << edit.column;
    }
    EXPECT_FALSE(TypeInto(0, "LowModel", "1"));  // the window does not edit the model numbers
    EXPECT_FALSE(TypeInto(3, "Width", "1"));     // nor a file it could not read
    EXPECT_TRUE(table_->isWindowModified());
    // One Ctrl+Z takes back the last taken edit, the whole-number type bits, restoring file byte
    // 38.
    PressKeys(view_, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Cell(2, "TargetTypeBits"), QString::number(static_cast<unsigned char>(TargetModelBytes()[4 + 34])));

    // The file removed here stays changed in the table and is not recreated by the save.
    QFile::remove(Path("TMod001.dat"));  // a file that went stays changed, and is not made again
    PressKeys(view_, Qt::Key_S, Qt::ControlModifier);
    std::string expected = TargetModelBytes();
    expected[0] = 1;
    // 420 is 164 + 256 × 1 in the width's two bytes.
    expected[4 + 12] = static_cast<char>(420 % 256), expected[4 + 13] = static_cast<char>(420 / 256);
    EXPECT_EQ(ReadBytes(Path("TMod000.dat")), expected);
    // The undone edit leaves tmod002.DAT as it was, so the save does not touch it.
    EXPECT_EQ(ReadBytes(Path("tmod002.DAT")), WithWidth(TargetModelBytes(), 10));
    EXPECT_FALSE(QFile::exists(Path("TMod001.dat")));
    EXPECT_EQ(TableStatus(),
              QStringLiteral("Patched bytes 0 to 73 of 1 file: TMod000.dat. Could not save %1: it is no longer there.")
                  .arg(Path("TMod001.dat")));
    // The file it could not save keeps the table modified.
    EXPECT_TRUE(table_->isWindowModified());
}

// Export and import give the table back; a double-click reads the row's file in grelmont's window.
TEST_F(FolderTableTest, CsvGoesOutAndComesBackAndARowOpensInTheWindow) {
    ASSERT_TRUE(TypeInto(0, "Width", "420"));
    // With nothing selected the export writes every row, not a selection.
    view_->clearSelection();  // all rows, not the selected ones
    dialog_.Answer(Path("out.csv"));
    table_->findChild<QAction*>("ExportCsv")->trigger();
    const std::string csv = ReadBytes(Path("out.csv"));
    EXPECT_TRUE(
        csv.starts_with("\xEF\xBB\xBF"
                        "File,Type,Name,TypeNum,MaxDamage,"))
        << csv.substr(0, 60);
    EXPECT_NE(csv.find("\nTMod000.dat,0,Tank,"), std::string::npos);
    // Four newlines: the header and the three readable files; the 20-byte file is left out.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4);  // the header and the three files read

    // The width edit is undone so the import that follows starts from the values on disk.
    PressKeys(view_, Qt::Key_Z, Qt::ControlModifier);
    // A spreadsheet's "as shown" thousands: refused, and the table stays.
    WriteBytes(Path("in.csv"), "Width;File\n1.420;TMod000.dat\n");
    dialog_.Answer(Path("in.csv"));
    table_->findChild<QAction*>("ImportCsv")->trigger();
    EXPECT_TRUE(TableStatus().contains("\"1.420\" looks like a number written with a thousands separator"))
        << TableStatus().toStdString();
    EXPECT_EQ(Cell(0, "Width"), "100");
    EXPECT_FALSE(table_->isWindowModified());
    // Saved by a spreadsheet on Windows: Windows-1252, which the status line names.
    WriteBytes(Path("TARTYPES.TXT"), "Tank\r\nSh\xEFp\r\n");
    qobject_cast<target_model::FolderTableWindow*>(table_)->OpenFolder(folder_.path(), std::nullopt);
    // The empty width, the lower-case file name and the empty last line check that each is handled
    // without refusing the import.
    WriteBytes(Path("in.csv"), "Width;File;Name\n;TMod001.dat;Sh\xEFp\n420;tmod000.dat;Tank\n;;\n");
    dialog_.Answer(Path("in.csv"));
    table_->findChild<QAction*>("ImportCsv")->trigger();
    EXPECT_EQ(Cell(0, "Width"), "420");
    EXPECT_TRUE(table_->isWindowModified());
    EXPECT_EQ(TableStatus(), QStringLiteral("Imported %1: 1 value in 1 row changed and marked; Save changed files patches their "
                                            "files. It is not UTF-8, so it was read as Windows-1252, as a spreadsheet on Windows "
                                            "saves plain CSV. in.csv has no Base column, so each value in it is taken as given, "
                                            "and a value it holds otherwise than the file does is written.")
                                 .arg(Path("in.csv")));
    // The table's import does not change what the window's Save proposes.
    EXPECT_EQ(dialog_.FileName, QString());  // grelmont's Save still proposes what it did

    const QRect row = view_->visualRect(view_->model()->index(1, 0));
    // The first click selects the row; the double-click then reads its file in the window, which
    // asks for the type list first.
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, row.center());
    dialog_.Answer(Path("TARTYPES.TXT"));
    QTest::mouseDClick(view_->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(Text("Label2"), Path("TMod001.dat"));
}

// The window and the table each save what they changed onto what the file
// holds, and each shows what the other saved.
// An old export changes only what was changed in it: what the table saved since
// stays, and a value both changed stops the whole import.
TEST_F(FolderTableTest, ImportMeasuresTheCsvAgainstItsBase) {
    dialog_.Answer(Path("records.csv"));
    // The export is the base a later import is measured against.
    table_->findChild<QAction*>("ExportCsv")->trigger();
    const std::string exported = ReadBytes(Path("records.csv"));
    ASSERT_TRUE(TypeInto(0, "Width", "150"));
    // Width 150 is saved after the export, so the export's width no longer matches the file.
    table_->findChild<QAction*>("SaveChanged")->trigger();
    struct Case {
        const char* column;
        const char* value;
        const char* says;
        // The width and score of TMod000.dat expected after each import.
        QString width, score;  // TMod000.dat's afterwards
    };
    const QString score = Cell(0, "Score");
    // Changing Score in the old export takes it while the saved width stays; changing Width
    // clashes with the table's 150 and stops the whole import.
    const Case cases[] = {
        {"Score", "33", "1 value in 1 row changed", "150", "33"},
        {"Width", "7", "TMod000.dat: Width is 150 in the table and 7 in records.csv. No value changed.", "150", score},
    };
    for (const Case& c : cases) {
        // The previous case's import is undone so each case starts from the saved table.
        if (table_->isWindowModified()) table_->findChild<QAction*>("Undo")->trigger();
        // WithCell edits one cell of one file's row in the exported text.
        WriteBytes(Path("records.csv"), WithCell(exported, "TMod000.dat", c.column, c.value));
        dialog_.Answer(Path("records.csv"));
        table_->findChild<QAction*>("ImportCsv")->trigger();
        EXPECT_TRUE(TableStatus().contains(c.says)) << TableStatus().toStdString();
        EXPECT_EQ(Cell(0, "Width"), c.width) << c.column;
        EXPECT_EQ(Cell(0, "Score"), c.score) << c.column;
    }
}

TEST_F(FolderTableTest, WindowAndTableNeverUndoEachOthersSaves) {
    dialog_.Answer(Path("TARTYPES.TXT"));
    dialog_.Answer(Path("TMod001.dat"));
    window_->ReadCommand();
    ASSERT_TRUE(TypeInto(1, "MaxDamage", "12345"));
    // The table's save reaches the open window, which shows the new value and stays unmodified.
    PressKeys(view_, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Text("Text2(1)"), "12345");  // the window took the table's save in
    EXPECT_FALSE(window_->isWindowModified());
    TypeAndEnter("Text2(2)", "77");
    Save("TMod001.dat");
    // The window's save shows in the table, and the table's earlier save stays.
    EXPECT_EQ(Cell(1, "RepairTime"), "77");
    EXPECT_EQ(Cell(1, "MaxDamage"), "12345");

    // The table's own change stays while the window's save comes in, and neither is lost.
    ASSERT_TRUE(TypeInto(1, "Width", "5"));
    TypeAndEnter("Text2(6)", "175");
    Save("TMod001.dat");
    EXPECT_EQ(Cell(1, "Armor"), "175");
    EXPECT_EQ(Cell(1, "Width"), "5");
    PressKeys(view_, Qt::Key_Z, Qt::ControlModifier);  // takes back the width alone
    EXPECT_EQ(Cell(1, "Width"), "9");
    EXPECT_EQ(Cell(1, "Armor"), "175");
    ASSERT_TRUE(TypeInto(1, "Width", "6"));
    PressKeys(view_, Qt::Key_S, Qt::ControlModifier);
    const std::string file = ReadBytes(Path("TMod001.dat"));
    // The file ends up with all four values: Armor 175 at column 8, Width 6, MaxDamage 12345 and
    // RepairTime 77.
    EXPECT_EQ(static_cast<unsigned char>(file[4 + 8]), 175);
    EXPECT_EQ(file[4 + 12], 6);
    EXPECT_EQ(static_cast<unsigned char>(file[4 + 2]) + 256 * static_cast<unsigned char>(file[4 + 3]), 12345);
    EXPECT_EQ(file[4 + 4], 77);
    // The bytes past the record of the 200-byte file survive every save.
    EXPECT_EQ(file.substr(74), TargetModelBytes(200).substr(74));
    EXPECT_EQ(Text("Text2(10)"), "6");
}

// A file another program changed after it was read: a value only it changed
// stays, a value both changed alike is saved, one both changed otherwise stops
// the save and nothing is written; a file gone is not made again.
TEST_F(FolderTableTest, SavesOntoAFileChangedOnDisk) {
    struct Case {
        const char* name;
        bool inTable;
        // diskColumn is the column another program changes after the read.
        int diskColumn;  // -1: the file is removed
        int diskValue;
        const char* says;  // in the status line; empty for a save
    };
    // A value only the disk changed stays, the same change on both sides saves, and a different
    // change on both stops the save with both values named.
    const Case cases[] = {
        {"WindowOtherField", false, 8, 200, ""},
        {"WindowSameValue", false, 20, 33, ""},
        {"WindowSameField", false, 20, 34,
         "changed on disk since it was read, and both changed the same values: Score is 34 in the "
         "file and 33 here."},
        {"WindowFileGone", false, -1, 0, "it is no longer there."},
        {"TableOtherField", true, 8, 200, ""},
        {"TableSameField", true, 20, 34, "Score is 34 in the file and 33 here."},
        {"TableFileGone", true, -1, 0, "it is no longer there."},
    };
    for (const Case& c : cases) {
        const std::string original = TargetModelBytes();
        WriteBytes(Path("TMod000.dat"), original);
        // The table reopens the folder each pass so it reads the restored file.
        qobject_cast<target_model::FolderTableWindow*>(table_)->OpenFolder(folder_.path(), std::nullopt);
        if (!window_->NamesRead()) dialog_.Answer(Path("TARTYPES.TXT"));
        // An edit left by a refused pass is discarded before the next read.
        if (window_->isWindowModified()) dialog_.AnswerUnsaved(window_controls::UnsavedAnswer::Discard);
        dialog_.Answer(Path("TMod000.dat"));
        window_->ReadCommand();
        if (c.inTable) {
            ASSERT_TRUE(TypeInto(0, "Score", "33")) << c.name;
        } else {
            TypeAndEnter("Text2(14)", "33");
        }
        // The disk change is made after the read and the edit, as another program would make it.
        std::string disk = original;
        if (c.diskColumn >= 0) {
            SetRecordByte(disk, c.diskColumn, c.diskValue);
            WriteBytes(Path("TMod000.dat"), disk);
        } else {
            QFile::remove(Path("TMod000.dat"));
        }
        if (c.inTable) {
            PressKeys(view_, Qt::Key_S, Qt::ControlModifier);
        } else {
            Save("TMod000.dat");
        }
        const QString status = c.inTable ? TableStatus() : Text("StatusLine");
        if (std::string(c.says).empty()) {
            std::string expected = disk;
            expected[0] = 1;
            SetRecordByte(expected, 20, 33);
            // A save keeps the disk's change, writes the header's 1, and sets Score to 33.
            EXPECT_EQ(ReadBytes(Path("TMod000.dat")), expected) << c.name;
            // Both views show file byte 12, Armor, as the disk now holds it.
            EXPECT_EQ(c.inTable ? Cell(0, "Armor") : Text("Text2(6)"), QString::number(static_cast<unsigned char>(disk[12])))
                << c.name;
        } else {
            EXPECT_TRUE(status.contains(c.says)) << c.name << ": " << status.toStdString();
            EXPECT_EQ(QFile::exists(Path("TMod000.dat")), c.diskColumn >= 0) << c.name;
            if (c.diskColumn >= 0) {
                // A refused save leaves the file exactly as the other program wrote it, and the
                // edit stays unsaved.
                EXPECT_EQ(ReadBytes(Path("TMod000.dat")), disk) << c.name;
            }
            EXPECT_TRUE(c.inTable ? table_->isWindowModified() : window_->isWindowModified()) << c.name;
        }
    }
}

// A link out of the folder is listed with the reason, and never read or written.
TEST_F(FolderTableTest, LinkOutOfTheFolderIsNeitherReadNorWritten) {
    QTemporaryDir elsewhere;
    WriteBytes(elsewhere.filePath("file"), TargetModelBytes());
    // A symbolic link in the folder pointing to a file in another folder.
    ASSERT_TRUE(QFile::link(elsewhere.filePath("file"), Path("TMod007.dat")));
    qobject_cast<target_model::FolderTableWindow*>(table_)->OpenFolder(folder_.path(), std::nullopt);
    // The link makes a fifth row, sorted last by name.
    ASSERT_EQ(view_->model()->rowCount(), 5);
    EXPECT_EQ(Cell(4, "File"), "TMod007.dat");
    EXPECT_TRUE(
        Cell(4, "Problem").startsWith(QStringLiteral("it is a link to %1, outside the folder").arg(elsewhere.filePath("file"))))
        << Cell(4, "Problem").toStdString();
    EXPECT_EQ(Cell(4, "Width"), "");
    // A row with a reason opens no editor.
    EXPECT_FALSE(TypeInto(4, "Width", "1"));
}

// Export writes the rows the filter shows, "Export selected rows" the
// selection; the count beside the filter and "Changed only" follow the rows;
// the table's dialogs are its own.
TEST_F(FolderTableTest, ExportsTheRowsShownOrSelectedAndCountsThem) {
    EXPECT_EQ(table_->findChild<QLabel*>("RecordCount")->text(), "Showing 4 of 4 files");
    table_->findChild<QLineEdit*>("RecordFilter")->setText("tmod00");
    // "tmod00" matches every file name regardless of letter case.
    EXPECT_EQ(table_->findChild<QLabel*>("RecordCount")->text(), "Showing 4 of 4 files");
    table_->findChild<QLineEdit*>("RecordFilter")->setText("ship");
    EXPECT_EQ(table_->findChild<QLabel*>("RecordCount")->text(), "Showing 1 of 4 files");
    table_->findChild<QLineEdit*>("RecordFilter")->clear();
    ASSERT_TRUE(TypeInto(2, "Width", "11"));
    auto* changedOnly = table_->findChild<QAction*>("ChangedOnly");
    // "Changed only" keeps the one row with the width edit; the second trigger turns it off.
    changedOnly->trigger();
    EXPECT_EQ(table_->findChild<QLabel*>("RecordCount")->text(), "Showing 1 of 4 files");
    changedOnly->trigger();

    const auto lines = [this](const QString& name) {
        const std::string csv = ReadBytes(Path(name));
        return std::count(csv.begin(), csv.end(), '\n');
    };
    view_->selectRow(0);
    dialog_.Answer(Path("all.csv"));
    table_->findChild<QAction*>("ExportCsv")->trigger();
    // Plain export ignores the selected row and writes every readable row.
    EXPECT_EQ(lines("all.csv"), 4);  // the header and the three files read, whatever is selected
    // The dialog is asked for with the table as its owner.
    EXPECT_EQ(dialog_.Requests().back().owner, table_);
    EXPECT_EQ(TableStatus(), QStringLiteral("Exported 3 rows (%1 bytes) to %2. 1 file that could not be read is left out.")
                                 .arg(ReadBytes(Path("all.csv")).size())
                                 .arg(Path("all.csv")));
    // The Ctrl-click adds row 2 to the selected row 0, so two rows plus the header make three
    // lines.
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      view_->visualRect(view_->model()->index(2, 1)).center());
    dialog_.Answer(Path("selected.csv"));
    table_->findChild<QAction*>("ExportSelectedCsv")->trigger();
    EXPECT_EQ(lines("selected.csv"), 3);
    EXPECT_TRUE(TableStatus().startsWith("Exported 2 rows")) << TableStatus().toStdString();
    table_->findChild<QLineEdit*>("RecordFilter")->setText("ship");
    dialog_.Answer(Path("one.csv"));
    table_->findChild<QAction*>("ExportCsv")->trigger();
    // With one row the status says "row", not "rows".
    EXPECT_TRUE(TableStatus().startsWith("Exported 1 row (")) << TableStatus().toStdString();
}

// Undo and Redo name the step they take back and are greyed with none.
TEST_F(GrelmontWindowTest, UndoAndRedoNameTheirStep) {
    auto* undo = window_->findChild<QAction*>("Undo");
    EXPECT_FALSE(undo->isEnabled());
    Read("TMod000.dat", TargetModelBytes());
    // A read does not make an undo step.
    EXPECT_FALSE(undo->isEnabled());
    const QString armor = Text("Text2(6)");
    TypeAndEnter("Text2(6)", "7");
    // The undo text names the field, its value before, and its new value.
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo Armor %1 → 7").arg(armor));
    undo->trigger();
    EXPECT_EQ(window_->findChild<QAction*>("Redo")->text(), QStringLiteral("&Redo Armor %1 → 7").arg(armor));
}

}  // namespace
