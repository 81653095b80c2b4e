/*
 * Drives the main window, Pnameform, with Qt Test mouse and key events. It then checks what the
 * grid, edit box, labels, status line, written files and undo history show. Each test gets a fresh
 * window over a temporary folder and a ScriptedFileDialog. The dialog's queued answers reply to
 * the file chooser and to the unsaved-changes questions, in the order the window asks, so a test
 * queues each answer before the command that will ask. Files are written and read back as raw
 * bytes and compared with BuildStrImage output. ComparePaneTest builds on the same fixture and
 * adds a second table for the comparison pane.
 */
#include "byte_edit.h"
#include "byte_text.h"
#include "pnameform.h"
#include "str_format.h"
#include "support/scripted_file_dialog.h"
#include "support/test_files.h"
#include "support/user_input.h"
#include "support/widget_lookup.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>

namespace {

using string_editor::Pnameform;
using string_editor::StringList;

// Builds the image a string file must hold; a refused list makes std::get throw.
std::string StrImage(const StringList& list) { return std::get<std::string>(string_editor::BuildStrImage(list)); }

class LunvarreWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        // Settings are cleared before the window is built, because the window restores its
        // remembered code page when it is made. Every test therefore starts in Western, whatever
        // an earlier test chose.
        QSettings(QStringLiteral("wartimetools"), QStringLiteral("lunvarre")).clear();  // Western, as at a first start
        // The window is handed a pointer to dialog_. Members are destroyed in reverse order, so
        // window_ goes before the dialog it uses.
        window_ = std::make_unique<Pnameform>(&dialog_);
    }

    QString Path(const QString& name) const { return folder_.filePath(name); }

    template <typename T>
    T* Find(const QString& name) const {
        // Looks a control up by its object name among the window's children.
        return FindControl<T>(window_.get(), name);
    }
    QString Text(const QString& name) const { return LabelText(window_.get(), name); }
    string_editor::ByteEdit* EditBox() const { return Find<string_editor::ByteEdit>("Text1"); }
    void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }

    // Writes the bytes, queues the path as the chooser's answer and presses Command1, so the file
    // goes the same way a user's read does.
    void Read(const QString& name, const std::string& bytes) {
        WriteBytes(Path(name), bytes);
        dialog_.Answer(Path(name));
        Click("Command1");
    }
    void ClickRow(int row) {
        auto* grid = Find<QTableView>("Grid");
        // Clicks the centre of the row's first cell, which selects it and makes it current as a
        // user's click would.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
    }
    // Puts the cursor in front of character p the way a user does: Home, then Right.
    void PlaceCursor(int p) {
        // Home then Right moves the cursor by characters, one glyph per byte, so p is also a byte
        // position.
        QTest::keyClick(EditBox(), Qt::Key_Home);
        for (int i = 0; i < p; ++i) QTest::keyClick(EditBox(), Qt::Key_Right);
    }

    // A key the test tool can't name: sent as the event a keyboard layout would give.
    void TypeCharacter(QChar character) {
        // Key_unknown carrying only a text makes the box act on the character itself, with no key
        // code for a shortcut to match.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(EditBox(), &press);
    }

    // Holds each test's files and is removed with the fixture.
    QTemporaryDir folder_;
    ScriptedFileDialog dialog_;
    std::unique_ptr<Pnameform> window_;
};

TEST_F(LunvarreWindowTest, EveryCodeSurvivesFileGridEditBoxAndFile) {
    std::string all(256, '\0');
    for (int code = 0; code < 256; ++code) all[static_cast<std::size_t>(code)] = static_cast<char>(code);
    // Row 1 holds all 256 byte values and row 2 CR, LF and NUL. One glyph per byte keeps the
    // lengths 256 and 3 in both grid and box.
    const std::string image = StrImage({"first", all, std::string("\r\n\0", 3)});
    Read("ALL.STR", image);
    EXPECT_EQ(Find<QTableView>("Grid")->model()->index(1, 0).data().toString().size(), 256);

    for (int row : {1, 2}) {
        ClickRow(row);
        EXPECT_EQ(EditBox()->document()->toRawText().size(), row == 1 ? 256 : 3);
        // Storing each row back from the box must leave its bytes unchanged, or the saved file
        // would differ from the one read.
        Click("Command3");
    }
    ClickRow(1);
    PlaceCursor(13);
    // Label4 shows the cursor position and the hex code of the byte after the cursor: position 13
    // of row 1 holds byte 0x0D.
    EXPECT_EQ(Text("Label4"), "13:  0D");
    PlaceCursor(160);
    EXPECT_EQ(Text("Label4"), "160:  A0");
    dialog_.Answer(Path("copy.str"));
    Click("Command2");
    // The file saved after every row passed through the box is byte for byte the file read.
    EXPECT_EQ(ReadBytes(Path("copy.str")), image);
}

TEST_F(LunvarreWindowTest, ReturnInsertsOneLineFeedAndForeignCharactersAreRefused) {
    Read("names.str", StrImage({"Hello"}));
    ClickRow(0);
    PlaceCursor(2);
    // Return inserts a single LF byte with no CR. U+0142 has no Western code and is refused with a
    // status, while U+00E9 is stored as byte 0xE9.
    QTest::keyClick(EditBox(), Qt::Key_Return);
    TypeCharacter(QChar(0x0142));  // no 8-bit code
    TypeCharacter(QChar(0x00E9));
    Click("Command3");
    EXPECT_EQ(window_->Strings()[0], "He\n\xE9llo");
    EXPECT_TRUE(Text("StatusLine").startsWith("Not inserted")) << Text("StatusLine").toStdString();
    // The LF shows as a glyph, so the box stays one block instead of breaking the line.
    EXPECT_EQ(EditBox()->document()->blockCount(), 1);
}

// Whatever brings a character with no 8-bit code into the box (a key under any
// modifiers, a cursor edit the box never sees as an event, its own undo and
// redo), the document never holds it and "Edit" stores the row's own bytes.
TEST_F(LunvarreWindowTest, BoxNeverHoldsACharacterWithNoEightBitCode) {
    Read("names.str", StrImage({"Hello", "other"}));
    ClickRow(0);
    // True only while every character in the box maps back to a byte.
    const auto documentIsBytes = [this] { return string_editor::FromGlyphs(EditBox()->document()->toRawText()).has_value(); };
    // The four bits walk all 16 combinations of Shift, Control, Alt and Meta, so each text is
    // tried under every modifier set.
    for (int bits = 0; bits < 16; ++bits) {
        Qt::KeyboardModifiers modifiers;
        if (bits & 1) modifiers |= Qt::ShiftModifier;
        if (bits & 2) modifiers |= Qt::ControlModifier;
        if (bits & 4) modifiers |= Qt::AltModifier;
        if (bits & 8) modifiers |= Qt::MetaModifier;
        // Each text carries a character with no code: a capital that Western lacks, one behind a
        // byte that has a code, and the line separator.
        for (const QString& text : {QStringLiteral("\u0141"), QStringLiteral("a\u20AD"), QString(QChar(0x2028))}) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_L, modifiers, text);
            QApplication::sendEvent(EditBox(), &press);
            EXPECT_TRUE(documentIsBytes()) << bits;
        }
    }
    // A QTextCursor insert reaches the document without any key event, so this checks the document
    // itself is kept to bytes.
    QTextCursor(EditBox()->document()).insertText(QStringLiteral("\u0141"));
    EXPECT_TRUE(documentIsBytes());
    // Forty undos and forty redos go past every step the box recorded, so no history state may
    // bring the character back.
    for (int i = 0; i < 40; ++i) {
        EditBox()->undo();
        EXPECT_TRUE(documentIsBytes());
    }
    for (int i = 0; i < 40; ++i) {
        EditBox()->redo();
        EXPECT_TRUE(documentIsBytes());
    }
    // With the box reset to the row's own bytes, Command3 leaves the list as read; the status
    // still reports the last refused insert.
    EditBox()->SetBytes("Hello");
    Click("Command3");
    EXPECT_EQ(window_->Strings(), (StringList{"Hello", "other"}));
    EXPECT_TRUE(Text("StatusLine").startsWith("Not inserted")) << Text("StatusLine").toStdString();
}

TEST_F(LunvarreWindowTest, KeyboardMoveLoadsTheNewCurrentRow) {
    const StringList strings = {"zero", "one", "two", "three"};
    Read("names.str", StrImage(strings));
    struct Move {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row;
    };
    // From row 0 of four rows, PageDown lands on the last row and PageUp on the first.
    const Move moves[] = {{Qt::Key_Down, {}, 1},     {Qt::Key_End, Qt::ControlModifier, 3},
                          {Qt::Key_Up, {}, 2},       {Qt::Key_Home, Qt::ControlModifier, 0},
                          {Qt::Key_PageDown, {}, 3}, {Qt::Key_PageUp, {}, 0}};
    ClickRow(0);
    PlaceCursor(2);
    for (const Move& move : moves) {
        QTest::keyClick(Find<QTableView>("Grid"), move.key, move.modifiers);
        EXPECT_EQ(Find<QTableView>("Grid")->currentIndex().row(), move.row);
        // Each move loads the new row's text into the box, and Command3 then stores it unchanged.
        EXPECT_EQ(EditBox()->document()->toRawText().toStdString(), strings[static_cast<std::size_t>(move.row)]);
        Click("Command3");
        EXPECT_EQ(window_->Strings(), strings);
        EXPECT_EQ(Text("Label3"), "ze");  // the split recorded in row 0 stays
        // 0x72 is the byte at position 2 of "zero", where the split was recorded before the moves.
        EXPECT_EQ(Text("Label4"), "2:  72");
    }
}

TEST_F(LunvarreWindowTest, UndoAndRedoStepThroughEditsOutsideTheBox) {
    const StringList read = {"zero", "one", "two"};
    Read("names.str", StrImage(read));
    // The shortcut presses below need the window active.
    ActivateForShortcuts(window_.get());
    for (int row : {0, 2}) {
        ClickRow(row);
        EditBox()->SetBytes("new " + std::to_string(row));
        Click("Command3");
    }
    const StringList edited = window_->Strings();
    ClickRow(1);
    auto* grid = Find<QTableView>("Grid");
    // With the grid focused, Ctrl+Z undoes the last list step (the edit of row 3) even though row
    // 2 is current, and it loads row 3.
    PressKeys(grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(grid->currentIndex().row(), 2);  // the row put back is current and loaded
    EXPECT_EQ(EditBox()->document()->toRawText(), "two");
    PressKeys(grid, Qt::Key_Z, Qt::ControlModifier);
    // The second undo reaches the list as read, which clears the modified mark.
    EXPECT_EQ(window_->Strings(), read);
    EXPECT_FALSE(window_->isWindowModified());
    PressKeys(grid, Qt::Key_Y, Qt::ControlModifier);
    // Ctrl+Y and Ctrl+Shift+Z both redo, so together they restore both edits.
    PressKeys(grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window_->Strings(), edited);
    EXPECT_TRUE(window_->isWindowModified());

    QTest::keyClicks(EditBox(), "xy");  // in the box the keys undo its typing, not the list
    PressKeys(EditBox(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window_->Strings(), edited);
    EXPECT_FALSE(EditBox()->document()->toRawText().contains("xy"));
    // Back in the grid, Ctrl+Z undoes the row 3 edit, so the saved file holds only the "new 0"
    // change.
    PressKeys(grid, Qt::Key_Z, Qt::ControlModifier);
    dialog_.Answer(Path("undone.str"));
    Click("Command2");
    EXPECT_EQ(ReadBytes(Path("undone.str")), StrImage({"new 0", "one", "two"}));
}

TEST_F(LunvarreWindowTest, ShortcutsReachTheButtons) {
    Read("names.str", StrImage({"a"}));
    ActivateForShortcuts(window_.get());
    ClickRow(0);
    EditBox()->SetBytes("b");
    // Ctrl+E stores the box, as Command3 does.
    PressKeys(EditBox(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(window_->Strings(), (StringList{"b"}));
    dialog_.Answer(Path("out.str"));
    PressKeys(EditBox(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadBytes(Path("out.str")), StrImage({"b"}));
    dialog_.Answer(Path("out.txt"));
    // Ctrl+Shift+S writes the text form with its CR LF.
    PressKeys(EditBox(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ReadBytes(Path("out.txt")), "b\r\n");
    dialog_.Answer(Path("out.txt"));
    // Ctrl+O reads, and the text file just written becomes the list's file.
    PressKeys(Find<QTableView>("Grid"), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(Text("Label1"), Path("out.txt"));
    for (const char* button : {"Command1", "Command2", "Command3", "Command4"}) {
        EXPECT_TRUE(Find<QPushButton>(button)->toolTip().contains("Ctrl+")) << button;
    }
    // Ctrl+Q closes the window, which has no unsaved change at this point.
    PressKeys(Find<QTableView>("Grid"), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(LunvarreWindowTest, DroppedFileIsReadAsIfChosen) {
    WriteBytes(Path("names.STR"), StrImage({"x", "y"}));
    // A dropped file is read with no dialog. Two files dropped at once are refused and the list
    // keeps its two rows.
    DropUrls(window_.get(), {QUrl::fromLocalFile(Path("names.STR"))});
    EXPECT_EQ(window_->Strings(), (StringList{"x", "y"}));
    EXPECT_EQ(Text("Label1"), Path("names.STR"));
    DropUrls(window_.get(), {QUrl::fromLocalFile(Path("a.str")), QUrl::fromLocalFile(Path("b.str"))});
    EXPECT_TRUE(Text("StatusLine").startsWith("Not read")) << Text("StatusLine").toStdString();
    EXPECT_EQ(Text("Label2"), "2");
}

TEST_F(LunvarreWindowTest, FindBarFindsRowsAndLoadsThemAsAClickDoes) {
    const StringList strings = {"Tank", "ship\tone", "tank gun", "flak"};
    Read("names.str", StrImage(strings));
    ActivateForShortcuts(window_.get());
    ClickRow(3);
    PlaceCursor(1);
    auto* grid = Find<QTableView>("Grid");
    const int gridHeight = grid->height();
    auto* bar = Find<QWidget>("FindBar");
    EXPECT_FALSE(bar->isVisible());
    PressKeys(grid, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(bar->isVisible());
    // The find bar takes its height from the grid, so the two together fill the grid's old height.
    EXPECT_EQ(grid->height() + bar->height(), gridHeight);

    auto* findText = Find<QLineEdit>("FindText");
    QTest::keyClicks(findText, "TANK");
    // A character with no Western code is refused in the find box as in the edit box.
    QKeyEvent foreign(QEvent::KeyPress, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("\u0141"));
    QApplication::sendEvent(findText, &foreign);
    EXPECT_EQ(findText->text(), "TANK");
    struct Step {
        std::function<void()> press;
        int row;  // -1: not found
        const char* status;
    };
    // The current row is 3 ("flak"). Return searches forward and wraps to 0; FindNext goes on to
    // 2; Shift+Return goes back to 0; Shift+F3 from 0 wraps back to 2. With match case no row
    // holds "TANK", and "p\tO" fails on row 1's small o. Without match case, searching back from 2
    // finds row 1.
    const Step steps[] = {
        {[&] { QTest::keyClick(findText, Qt::Key_Return); }, 0, "Row 1 of 4 (wrapped past the end)"},
        {[&] { Click("FindNext"); }, 2, "Row 3 of 4"},
        {[&] { QTest::keyClick(findText, Qt::Key_Return, Qt::ShiftModifier); }, 0, "Row 1 of 4"},
        {[&] { PressKeys(EditBox(), Qt::Key_F3, Qt::ShiftModifier); }, 2, "Row 3 of 4 (wrapped past the start)"},
        {[&] { Find<QCheckBox>("MatchCase")->setChecked(true), PressKeys(grid, Qt::Key_F3, {}); }, -1, "Not found"},
        {[&] { findText->setText("p\\tO"), Click("FindPrevious"); }, -1, "Not found"},
        {[&] { Find<QCheckBox>("MatchCase")->setChecked(false), Click("FindPrevious"); }, 1, "Row 2 of 4"}};
    for (const Step& step : steps) {
        step.press();
        EXPECT_EQ(Text("StatusLine"), step.status);
        if (step.row < 0) continue;
        EXPECT_EQ(grid->currentIndex().row(), step.row) << step.status;
        EXPECT_EQ(string_editor::FromGlyphs(EditBox()->document()->toRawText()), strings[static_cast<std::size_t>(step.row)]);
    }
    // The match is selected in the box, its tab shown as a glyph.
    EXPECT_EQ(EditBox()->textCursor().selectedText(), QStringLiteral("p\u2409o"));
    EXPECT_EQ(window_->Strings(), strings);
    EXPECT_EQ(Text("Label3"), "f");  // the split recorded in "flak" stays
    // Loading found rows leaves the split recorded at position 1 of "flak", byte 0x6C.
    EXPECT_EQ(Text("Label4"), "1:  6C");
    // Finding loads rows but stores nothing, so the list stays unmodified.
    EXPECT_FALSE(window_->isWindowModified());

    QTest::keyClick(findText, Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    // Escape hides the bar and gives the grid its whole height back.
    EXPECT_EQ(grid->height(), gridHeight);
}

TEST_F(LunvarreWindowTest, CursorPositionShowsTheCodeAndRecordsTheSplit) {
    Read("names.str", StrImage({"Hello", "\tX"}));
    ClickRow(0);
    PlaceCursor(2);
    // At position 2 of "Hello", Label3 holds the bytes before the split, Label5 those from it on,
    // and Label4 the next byte, 0x6C.
    EXPECT_EQ(Text("Label4"), "2:  6C");
    EXPECT_EQ(Text("Label3"), "He");
    EXPECT_EQ(Text("Label5"), "llo");
    // Command5 rebuilds the box from the recorded halves with an LF between them, shown as its
    // glyph.
    Click("Command5");
    EXPECT_EQ(EditBox()->document()->toRawText(), QStringLiteral("He\u240Allo"));
    Click("Command6");  // from the same split: the line feed is gone
    EXPECT_EQ(EditBox()->document()->toRawText(), QStringLiteral("He\u2409llo"));

    PlaceCursor(2);
    QTest::keyClick(EditBox(), Qt::Key_End);  // after the last character: nothing changes
    // At position 2 of the rebuilt text the byte is the tab. End then puts the cursor past the
    // last character, which records no new split.
    EXPECT_EQ(Text("Label4"), "2:  09");
    EXPECT_EQ(Text("Label5"), QStringLiteral("\u2409llo"));
    dialog_.AnswerUnsaved(window_controls::UnsavedAnswer::Discard);  // the inserts were never stored
    ClickRow(1);
    PlaceCursor(0);
    // Row 1 starts with a tab, so position 0 shows 0x09.
    EXPECT_EQ(Text("Label4"), "0:  09");
}

TEST_F(LunvarreWindowTest, InsertBeforeAnySplitGivesTheCharacterAlone) {
    Read("names.str", StrImage({"Hello"}));
    ClickRow(0);
    // With no split recorded yet, Command5 gives the LF with nothing on either side.
    Click("Command5");
    EXPECT_EQ(EditBox()->document()->toRawText(), QStringLiteral("\u240A"));
}

TEST_F(LunvarreWindowTest, CodeBoxDecidesWhatInsertChrAdds) {
    struct CodeCase {
        const char* typed;
        int code;  // -1: nothing inserted
    };
    // Text2 is read by its leading number. A fraction is cut off, a leading space and an &H hex
    // prefix are taken, and trailing letters are ignored. 0, negatives, 256 and above, an empty or
    // non-numeric box and a too-large hex value insert nothing.
    const CodeCase cases[] = {{"65", 'A'}, {"65.9", 'A'}, {" 65", 'A'}, {"&H41", 'A'}, {"12abc", 12}, {"", -1},
                              {"abc", -1}, {"0", -1},     {"-3", -1},   {"256", -1},   {"255", 255},  {"&h100000000", -1}};
    Read("names.str", StrImage({"ab"}));
    ClickRow(0);
    PlaceCursor(1);
    for (const CodeCase& c : cases) {
        // The box is overwritten before each press, but the insert rebuilds from the split
        // recorded at position 1 of "ab". A successful insert therefore gives a, the code, b, and
        // drops "unchanged".
        EditBox()->setPlainText(QStringLiteral("unchanged"));
        Find<QLineEdit>("Text2")->setText(c.typed);
        Click("Command7");
        const QString expected = c.code < 0 ? QStringLiteral("unchanged")
                                            : QStringLiteral("a") + QChar(c.code == 12 ? 0x240C : c.code) + QStringLiteral("b");
        EXPECT_EQ(EditBox()->document()->toRawText(), expected) << c.typed;
    }
}

TEST_F(LunvarreWindowTest, ReadChoosesTheFormByExtension) {
    const std::string image = StrImage({"one", "two", "three"});
    // Extension .str in any letter case reads the string image; anything else, even no extension,
    // reads the text form.
    for (const char* name : {"NAMES.STR", "names.Str", "names.str"}) {
        Read(name, image);
        EXPECT_EQ(Text("Label2"), "3") << name;
        EXPECT_EQ(window_->Strings(), (StringList{"one", "two", "three"})) << name;
        EXPECT_EQ(Text("Label1"), Path(name));
    }
    for (const char* name : {"names.txt", "names.dat", "names"}) {
        Read(name, "a\r\nb\r\nc\r\nd\r\ne\r\n");
        EXPECT_EQ(Text("Label2"), "5") << name;
    }
    // The read dialog offers these filters, no file name and the current folder.
    const auto& request = dialog_.Requests().back();
    EXPECT_EQ(request.filter, "String files|*.str|Text files|*.txt|All files|*.*");
    EXPECT_EQ(request.fileName, "");
    EXPECT_EQ(QDir(request.initDir), QDir::current());
}

TEST_F(LunvarreWindowTest, NamesAreNeverMarkup) {
    // Angle brackets and an entity in the path must show literally, not as rich text, in every
    // label.
    Read("<i>names &amp; more.str", StrImage({"<b>x"}));
    EXPECT_EQ(Text("Label1"), Path("<i>names &amp; more.str"));
    ExpectLabelsShowPlainText(window_.get());
}

TEST_F(LunvarreWindowTest, CancelledReadClearsEditAndCountOnly) {
    Read("names.str", StrImage({"x", "y"}));
    ClickRow(1);
    // A cancelled read clears only the box and the count. The list and its file stay as they were.
    dialog_.Cancel();
    Click("Command1");
    EXPECT_TRUE(EditBox()->document()->isEmpty());
    EXPECT_EQ(Text("Label2"), "");
    EXPECT_EQ(window_->Strings().size(), 2u);
    EXPECT_EQ(Text("Label1"), Path("names.str"));
}

TEST_F(LunvarreWindowTest, DamagedFileKeepsTheList) {
    Read("names.str", StrImage({"x", "y"}));
    // The image claims more data than it holds, so the read is refused. List, file and count stay
    // from the previous read.
    Read("bad.str", std::string("\x40\x00\x00\x00\x01\x00\x00\x00\x04\x00\x00\x00z", 13));
    EXPECT_TRUE(Text("StatusLine").contains("bad.str")) << Text("StatusLine").toStdString();
    EXPECT_EQ(window_->Strings(), (StringList{"x", "y"}));
    EXPECT_EQ(Text("Label1"), Path("names.str"));
    EXPECT_EQ(Text("Label2"), "2");
}

TEST_F(LunvarreWindowTest, SavesOfferTheRightNamesAndWriteTheirForms) {
    Read("names.str", StrImage({"a", "b"}));
    dialog_.Answer(Path("names.str"));  // "Save *.txt" offers the name read
    Click("Command4");
    EXPECT_EQ(dialog_.Requests().back().fileName, Path("names.str"));
    // Command4 writes the text form even under a .str name, and the list's file becomes that path.
    EXPECT_EQ(ReadBytes(Path("names.str")), "a\r\nb\r\n");
    EXPECT_EQ(Text("Label1"), Path("names.str"));

    dialog_.Answer(Path("list.txt"));  // the string form, whatever the extension
    Click("Command2");
    // The offered name is the list's file before this save, names.str from the text save.
    EXPECT_EQ(dialog_.Requests().back().fileName, Path("names.str"));
    EXPECT_EQ(ReadBytes(Path("list.txt")), StrImage({"a", "b"}));
    EXPECT_EQ(Text("Label1"), Path("list.txt"));

    dialog_.Cancel();
    Click("Command2");
    // A cancelled save leaves the file already there untouched.
    EXPECT_EQ(ReadBytes(Path("list.txt")), StrImage({"a", "b"}));
}

TEST_F(LunvarreWindowTest, TextSaveSaysWhichStringsTheTextFormSplits) {
    Read("names.str", StrImage({"one\rtwo", "three", "four\r\n"}));
    dialog_.Answer(Path("names.txt"));
    Click("Command4");
    // Two strings hold a CR. The text is written with its bytes as they are, but reading it back
    // would split those strings, and the status says so.
    EXPECT_EQ(ReadBytes(Path("names.txt")), "one\rtwo\r\nthree\r\nfour\r\n\r\n");
    EXPECT_TRUE(Text("StatusLine").contains("But 2 of the strings hold a CR")) << Text("StatusLine").toStdString();
    EXPECT_TRUE(window_->isWindowModified());  // the file cannot give the list back
    // Lets the next read discard the list left unsaved.
    dialog_.AnswerDiscard(true);
    Read("plain.str", StrImage({"one"}));
    dialog_.Answer(Path("plain.txt"));
    Click("Command4");
    // "one" plus CR LF is 5 bytes.
    EXPECT_EQ(Text("StatusLine"), QStringLiteral("Saved 1 string (5 bytes) to %1.").arg(Path("plain.txt")));
}

TEST_F(LunvarreWindowTest, EmptyListSaves) {
    dialog_.Answer(Path("empty.str"));
    Click("Command2");
    // With no list, the string save writes an 8-byte header of zeros, and the text save an empty
    // file that still exists.
    EXPECT_EQ(ReadBytes(Path("empty.str")), std::string(8, '\0'));
    dialog_.Answer(Path("empty.txt"));
    Click("Command4");
    EXPECT_TRUE(QFile::exists(Path("empty.txt")));
    EXPECT_EQ(ReadBytes(Path("empty.txt")), "");
}

TEST_F(LunvarreWindowTest, ClickAndEditDoNothingOnAnEmptyList) {
    EditBox()->setPlainText("text");
    // With no rows Command3 stores nothing and leaves the window unmodified.
    Click("Command3");
    EXPECT_TRUE(window_->Strings().empty());
    EXPECT_FALSE(window_->isWindowModified());
}

TEST_F(LunvarreWindowTest, TooLargeListIsRefusedBeforeTheDialog) {
    StringList big(13107, "");
    // 26214 CRs read as 26214 empty strings, 5 bytes each in an image: 131070. Command2 refuses
    // before asking for a name, so the read's is the only dialog request.
    Read("big.txt", std::string(std::size_t{13107} * 2, '\r'));
    ASSERT_EQ(window_->Strings().size(), 26214u);
    Click("Command2");
    EXPECT_TRUE(Text("StatusLine").contains("131070 bytes")) << Text("StatusLine").toStdString();
    EXPECT_EQ(dialog_.Requests().size(), 1u);
}

TEST_F(LunvarreWindowTest, FailedSaveLeavesTheOldFileAndTheListUnsaved) {
    Read("names.str", StrImage({"a"}));
    ClickRow(0);
    EditBox()->setPlainText("changed");
    Click("Command3");
    // A folder named like the target makes the write fail. The status names the path, the list
    // stays modified, and its file stays names.str.
    ASSERT_TRUE(QDir(folder_.path()).mkdir("target.str"));
    dialog_.Answer(Path("target.str"));
    Click("Command2");
    EXPECT_TRUE(Text("StatusLine").contains(Path("target.str"))) << Text("StatusLine").toStdString();
    EXPECT_TRUE(window_->isWindowModified());
    EXPECT_EQ(Text("Label1"), Path("names.str"));
}

TEST_F(LunvarreWindowTest, UnsavedChangesAreAskedAbout) {
    Read("names.str", StrImage({"a"}));
    ClickRow(0);
    EditBox()->setPlainText("changed");
    Click("Command3");
    EXPECT_TRUE(window_->isWindowModified());
    // Answering no to the discard question stops the read and keeps the changed list. A close then
    // returns false until discard is allowed.
    dialog_.AnswerDiscard(false);
    Click("Command1");
    EXPECT_EQ(window_->Strings(), (StringList{"changed"}));
    EXPECT_FALSE(window_->close());
    dialog_.AnswerDiscard(true);
    EXPECT_TRUE(window_->close());
}

TEST_F(LunvarreWindowTest, EditWithNoRowCurrentStoresNothing) {
    Read("names.str", StrImage({"zero", "one"}));
    auto* grid = Find<QTableView>("Grid");
    // After a read no row is current or selected, so Command3 has nowhere to store the box and
    // says so.
    EXPECT_FALSE(grid->currentIndex().isValid());
    EXPECT_TRUE(grid->selectionModel()->selectedIndexes().isEmpty());
    EditBox()->SetBytes("typed");
    Click("Command3");
    EXPECT_EQ(window_->Strings(), (StringList{"zero", "one"}));
    EXPECT_TRUE(Text("StatusLine").startsWith("Not stored: no row is current")) << Text("StatusLine").toStdString();
    ClickRow(1);
    EditBox()->SetBytes("typed");
    Click("Command3");
    EXPECT_EQ(window_->Strings(), (StringList{"zero", "typed"}));
}

TEST_F(LunvarreWindowTest, TextNotStoredWithEditCountsAsUnsaved) {
    Read("names.str", StrImage({"zero", "one"}));
    ClickRow(0);
    QTest::keyClicks(EditBox(), "x");
    // Typing in the box marks the window modified even though the list is unchanged.
    EXPECT_TRUE(window_->isWindowModified());
    Click("Command1");  // the unscripted question keeps the text
    EXPECT_EQ(dialog_.Questions().back(),
              "The list is saved, but the edit box holds text that \"Edit\" has not stored in the list. Save the list as it is?");
    // This answer goes to the question a row change asks.
    dialog_.AnswerUnsaved(window_controls::UnsavedAnswer::Discard);
    ClickRow(1);  // a row change asks first; Discard replaces the text
    EXPECT_FALSE(window_->isWindowModified());
}

// Save writes the form the list came from; a cancelled save holds the read back.
TEST_F(LunvarreWindowTest, UnsavedQuestionSavesInTheListsOwnForm) {
    using enum window_controls::UnsavedAnswer;
    struct Answer {
        const char* read;
        window_controls::UnsavedAnswer answer;
        bool saved;
        std::string file;  // what the list's file holds afterwards
    };
    // Row 0 is edited to "new", then a read starts. Save writes the list in the form it was read
    // from. Save with its dialog cancelled, or Cancel, stops the read, so file and list keep their
    // states.
    const Answer answers[] = {{"names.str", Save, true, StrImage({"new", "b"})},
                              {"names.txt", Save, true, "new\r\nb\r\n"},
                              {"names.txt", Save, false, "a\r\nb\r\n"},
                              {"names.txt", Cancel, false, "a\r\nb\r\n"}};
    for (const Answer& a : answers) {
        const std::string original = QString(a.read).endsWith(".str") ? StrImage({"a", "b"}) : "a\r\nb\r\n";
        if (window_->isWindowModified()) dialog_.AnswerDiscard(true);
        Read(a.read, original);
        ClickRow(0);
        EditBox()->SetBytes("new");
        Click("Command3");
        dialog_.AnswerUnsaved(a.answer);
        // A Save answer needs the save dialog's answer, queued ahead of the read's own.
        if (a.answer == Save) a.saved ? dialog_.Answer(Path(a.read)) : dialog_.Cancel();
        // Only a completed save lets the read reach its chooser, so only then is other.txt queued.
        if (a.saved) dialog_.Answer(Path("other.txt"));
        WriteBytes(Path("other.txt"), "other\r\n");
        Click("Command1");
        EXPECT_EQ(ReadBytes(Path(a.read)), a.file) << a.read;
        EXPECT_EQ(window_->Strings(), (a.saved ? StringList{"other"} : StringList{"new", "b"})) << a.read;
        // Every queued answer was taken by a question or a chooser.
        EXPECT_TRUE(dialog_.ScriptUsedUp());
    }
}

TEST_F(LunvarreWindowTest, SavesAndReadsSayWhatHappened) {
    struct Said {
        const char* name;
        std::string bytes;
        QString status;  // %1: the path
    };
    // An LF-only text reads as one string with its LFs inside, and the status says why. CR LF text
    // and string files read with no status.
    const Said reads[] = {
        {"lf.txt", "one\ntwo\n",
         "Read 1 string from %1: its lines end in LF only, and the text form ends a line at CR, so each LF stays inside its "
         "string."},
        {"crlf.txt", "one\r\ntwo\r\n", ""},
        {"names.str", StrImage({"one"}), ""}};
    for (const Said& read : reads) {
        Read(read.name, read.bytes);
        EXPECT_EQ(Text("StatusLine"), read.status.arg(Path(read.name))) << read.name;
        // The title carries the file name, the [*] marker for unsaved changes and the version.
        EXPECT_EQ(window_->windowTitle(), QStringLiteral("%1[*] - lunvarre " TOOLS_VERSION).arg(read.name));
    }
    dialog_.Answer(Path("saved.str"));
    Click("Command2");
    // 16 bytes: an 8-byte header, one 4-byte offset, and "one" with its terminator.
    EXPECT_EQ(Text("StatusLine"), QStringLiteral("Saved 1 string (16 bytes) to %1.").arg(Path("saved.str")));
    EXPECT_EQ(window_->windowTitle(), "saved.str[*] - lunvarre " TOOLS_VERSION);
    EXPECT_TRUE(Find<QLabel>("StatusLine")->wordWrap());

    // A 150-character folder name makes a long path; Label1's tooltip holds it whole.
    const QString deep = QString(150, QLatin1Char('d'));
    QDir(folder_.path()).mkpath(deep);
    Read(deep + "/names.str", StrImage({"one"}));
    EXPECT_EQ(Find<QLabel>("Label1")->toolTip(), Path(deep + "/names.str"));
    // Dropping a folder is refused, and the list's file stays the deep one.
    DropUrls(window_.get(), {QUrl::fromLocalFile(folder_.path())});
    EXPECT_TRUE(Text("StatusLine").endsWith("is a folder; drop a string or text file.")) << Text("StatusLine").toStdString();
    EXPECT_EQ(Text("Label1"), Path(deep + "/names.str"));
}

}  // namespace

namespace {

// Each row command is one step of the history: undo gives the list read back,
// redo the changed one, and the capacity follows every step.
TEST_F(LunvarreWindowTest, RowCommandsAreUndoableStepsThatSayWhatMoved) {
    const StringList read = {"a", "bb", "c", "d"};
    struct RowCase {
        const char* name;
        std::vector<int> selected;  // the first one current
        std::function<void(Pnameform&)> run;
        StringList after;
        int current;
        const char* status;
    };
    // Insert puts an empty row before current row 2 of 4, so old rows 2 to 4 move down.
    // DeleteApart on rows 1 and 3 leaves bb and d. MoveDownApart swaps each selected row with the
    // one below it. The two refusals leave the list as read and the window unmodified.
    const RowCase cases[] = {
        {"Insert",
         {1},
         &Pnameform::InsertRow,
         {"a", "", "bb", "c", "d"},
         1,
         "Row 2 of 5. Rows 2 to 4 moved down by one: the game finds a string by its row."},
        {"InsertWithNoRowCurrent", {}, &Pnameform::InsertRow, {"a", "bb", "c", "d", ""}, 4, "Row 5 of 5"},
        {"Append", {0}, &Pnameform::AppendRow, {"a", "bb", "c", "d", ""}, 4, "Row 5 of 5"},
        {"Duplicate",
         {1},
         &Pnameform::DuplicateRow,
         {"a", "bb", "bb", "c", "d"},
         2,
         "Row 3 of 5. Rows 3 to 4 moved down by one: the game finds a string by its row."},
        {"DeleteTwoNeighbours",
         {1, 2},
         &Pnameform::DeleteRows,
         {"a", "d"},
         1,
         "Row 2 of 2. Deleted 2 rows. Row 4 moved up by 2: the game finds a string by its row."},
        {"DeleteApart",
         {0, 2},
         &Pnameform::DeleteRows,
         {"bb", "d"},
         0,
         "Row 1 of 2. Deleted 2 rows. Rows 2 to 4 moved up: the game finds a string by its row."},
        {"DeleteTheLast", {3}, &Pnameform::DeleteRows, {"a", "bb", "c"}, 2, "Row 3 of 3. Deleted 1 row."},
        {"MoveUp",
         {2, 3},
         &Pnameform::MoveRowsUp,
         {"a", "c", "d", "bb"},
         1,
         "Row 2 of 4. Rows 2 to 4 changed places: the game finds a string by its row."},
        {"MoveDownApart",
         {0, 2},
         &Pnameform::MoveRowsDown,
         {"bb", "a", "d", "c"},
         1,
         "Row 2 of 4. Rows 1 to 4 changed places: the game finds a string by its row."},
        {"MoveUpFromTheTop", {0, 1}, &Pnameform::MoveRowsUp, read, 0, "Not moved: row 1 is the first row."},
        {"DeleteNothingSelected", {}, &Pnameform::DeleteRows, read, -1, "Not deleted: select the rows to delete first."}};
    for (const RowCase& c : cases) {
        Read("names.str", StrImage(read));
        auto* grid = Find<QTableView>("Grid");
        // The first index becomes current with ClearAndSelect; the others join the selection
        // without moving it.
        for (std::size_t i = 0; i < c.selected.size(); ++i) {
            const QModelIndex index = grid->model()->index(c.selected[i], 0);
            if (i == 0)
                grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            grid->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        c.run(*window_);
        EXPECT_EQ(window_->Strings(), c.after) << c.name;
        EXPECT_EQ(grid->currentIndex().row(), c.current) << c.name;
        EXPECT_EQ(Text("StatusLine"), c.status) << c.name;
        // The capacity label follows the list after every step, computed the same way as
        // StrDataSize.
        EXPECT_EQ(Text("Capacity"), QStringLiteral("%1 of 65,535 bytes").arg(string_editor::StrDataSize(c.after))) << c.name;
        EXPECT_EQ(window_->isWindowModified(), c.after != read) << c.name;
        // Undo returns to the list as read and clears the modified mark; redo brings the step
        // back.
        window_->Document().History().undo();
        EXPECT_EQ(window_->Strings(), read) << c.name;
        EXPECT_FALSE(window_->isWindowModified()) << c.name;
        window_->Document().History().redo();
        EXPECT_EQ(window_->Strings(), c.after) << c.name;
        // Lets the next read discard the redone change.
        if (window_->isWindowModified()) dialog_.AnswerDiscard(true);
    }
}

TEST_F(LunvarreWindowTest, CapacityTurnsRedOverTheLimitAndGoToRowFindsRows) {
    // 13106 CRs then 70 x's give 13107 rows: 13106 empty and one of 70 bytes. 13107 offsets × 4 +
    // 13107 terminators + 70 = 65,605, which is 70 over 65,535.
    Read("big.txt", std::string(13106, '\r') + std::string(70, 'x'));
    EXPECT_EQ(Text("Capacity"), "65,605 of 65,535 bytes, 70 too many for a string file");
    EXPECT_TRUE(Find<QLabel>("Capacity")->styleSheet().contains("color"));
    Click("Command2");
    // A list over the limit cannot be saved as a string file.
    EXPECT_TRUE(Text("StatusLine").startsWith("Not saved")) << Text("StatusLine").toStdString();

    ActivateForShortcuts(window_.get());
    PressKeys(Find<QTableView>("Grid"), Qt::Key_G, Qt::ControlModifier);
    auto* rowNumber = Find<QLineEdit>("RowNumber");
    EXPECT_TRUE(rowNumber->isVisible());
    // Rows count from 1, so "12" makes zero-based row 11 current. "0" is refused with the valid
    // range.
    for (const auto& [typed, says] : {std::pair<const char*, const char*>{"13107", "Row 13107 of 13107"},
                                      {"0", "Not moved: \"0\" is no row number; the list has rows 1 to 13107."},
                                      {"12", "Row 12 of 13107"}}) {
        rowNumber->setText(typed);
        QTest::keyClick(rowNumber, Qt::Key_Return);
        EXPECT_EQ(Text("StatusLine"), says);
    }
    EXPECT_EQ(Find<QTableView>("Grid")->currentIndex().row(), 11);
    QTest::keyClick(rowNumber, Qt::Key_Escape);
    EXPECT_FALSE(rowNumber->isVisible());
}

// A CSV file that cannot give a list is refused whole: the list, its history
// and the unsaved marker stay as they were.
TEST_F(LunvarreWindowTest, RefusedCsvFilesChangeNothing) {
    struct Refused {
        const char* name;
        std::string csv;
        const char* says;
    };
    const Refused files[] = {
        {"NoHeader", "1,a\r\n", "the file has no header line \"row,text\""},
        {"Gap", "row,text\r\n1,a\r\n3,c\r\n", "column \"row\": row 2 is missing, but the file has 2 rows"},
        {"Twice", "row,text\r\n1,a\r\n1,b\r\n",
         "row 2 of the file (line 3), column \"row\": row 1 is there twice, also in row 1 of the file"},
        {"NotANumber", "row;text\r\nx;a\r\n",
         "row 1 of the file (line 2), column \"row\": \"x\" is not a row number (1, 2, 3, …)"},
        {"BadEscape", "row,text\r\n1,\"a\\qb\"\r\n",
         "row 1 of the file (line 2), column \"text\": \\q at character 2 is no escape; use \\n, \\t, \\r, \\0, \\\\ or \\x with "
         "two hex "
         "digits"},
        {"NoEightBitCode", "row,text\r\n1,\xC5\x81\r\n",
         "row 1 of the file (line 2), column \"text\": the character \"\xC5\x81\" at character 1 has no code in Western "
         "(Windows-1252)"},
        {"Unclosed", "row,text\r\n1,\"open\r\n", "the quoted field that starts on line 2 is never closed"}};
    // One stored edit makes the history count 1 and the window modified, and every refusal below
    // must leave both as they are.
    Read("names.str", StrImage({"kept"}));
    ClickRow(0);
    EditBox()->SetBytes("changed");
    Click("Command3");
    for (const Refused& file : files) {
        WriteBytes(Path("in.csv"), file.csv);
        // The list is unsaved, so each import asks first; Discard lets it go on to read the file.
        dialog_.AnswerUnsaved(window_controls::UnsavedAnswer::Discard);
        dialog_.Answer(Path("in.csv"));
        window_->ImportCsv();
        EXPECT_EQ(Text("StatusLine"),
                  QStringLiteral("Not imported from %1: %2.").arg(Path("in.csv"), QString::fromUtf8(file.says)))
            << file.name;
        EXPECT_EQ(window_->Strings(), (StringList{"changed"})) << file.name;
        EXPECT_EQ(window_->Document().History().count(), 1) << file.name;
        EXPECT_TRUE(window_->isWindowModified()) << file.name;
    }
}

// What a spreadsheet writes comes in as one undoable step; an export of every
// code reads back as the same list; the file commands' dialog keeps its settings.
TEST_F(LunvarreWindowTest, CsvImportAndExportKeepEveryCode) {
    std::string all(256, '\0');
    for (int code = 0; code < 256; ++code) all[static_cast<std::size_t>(code)] = static_cast<char>(code);
    const StringList strings = {all, "Line\r\nbreak", "", "comma, \"quote\""};
    Read("names.str", StrImage(strings));
    dialog_.Answer(Path("out.csv"));
    window_->ExportCsv();
    EXPECT_EQ(dialog_.Requests().back().filter, "CSV files|*.csv|All files|*.*");
    // The export offers the list's name with .csv, while the dialog's remembered name stays the
    // list's own file.
    EXPECT_EQ(dialog_.Requests().back().fileName, Path("names.csv"));
    EXPECT_EQ(dialog_.FileName, Path("names.str"));  // "Save *.txt" still offers the list's file
    const std::string csv = ReadBytes(Path("out.csv"));
    // A UTF-8 byte-order mark, the header, then quoted fields numbered from 1.
    EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBFrow,text\n1,\""));
    // CR and LF are written as escapes, and quotes are doubled.
    EXPECT_NE(csv.find("\n2,\"Line\\r\\nbreak\"\n3,\"\"\n4,\"comma, \"\"quote\"\"\"\n"), std::string::npos);

    // A spreadsheet file: columns swapped, semicolons, a raw LF inside a quoted field, rows out of
    // order, and a UTF-8 character that Western holds as byte 0x80.
    WriteBytes(Path("sheet.csv"), "\xEF\xBB\xBFtext;row\n\"two\nlines\";2\n\xE2\x82\xAC;1\n");
    for (const QString& file : {Path("sheet.csv"), Path("out.csv")}) {
        if (window_->isWindowModified()) dialog_.AnswerDiscard(true);
        dialog_.Answer(file);
        window_->ImportCsv();
    }
    // Two imports, each one step; the second gives the exported list back exactly.
    EXPECT_EQ(window_->Strings(), strings);
    // Undo takes back only the second import, leaving the sheet's rows in row order.
    window_->Document().History().undo();
    EXPECT_EQ(window_->Strings(), (StringList{"\x80", "two\nlines"}));
    // The list after undo matches no file, so it counts as unsaved.
    EXPECT_TRUE(window_->isWindowModified());
}

// Text typed into the edit box goes nowhere without an answer that says so:
// the unsaved question's Save stores it before saving; a row change asks, and
// each answer does what it says.
TEST_F(LunvarreWindowTest, TypedTextIsNeverDroppedWithoutDiscard) {
    using enum window_controls::UnsavedAnswer;
    Read("names.str", StrImage({"zero", "one", "two"}));
    ClickRow(1);
    EditBox()->SetBytes("typed");
    dialog_.AnswerUnsaved(Save);
    dialog_.Answer(Path("names.str"));
    // Closing with Save stores the box into row 2 first, then writes the file.
    window_->close();
    EXPECT_EQ(ReadBytes(Path("names.str")), StrImage({"zero", "typed", "two"}));
    EXPECT_EQ(window_->Document().History().count(), 1);  // stored as "Edit" stores it: one step

    struct Move {
        const char* name;
        std::function<void()> move;
        int rowAfterStore;  // the row current after a Save or Discard answer
    };
    // A click or Down from row 1 lands on row 2. Finding "zero" lands on 0, and going to row 3 on
    // zero-based 2. Deleting row 1 leaves index 1 current.
    const std::vector<Move> moves = {
        {"Click", [this] { ClickRow(2); }, 2},
        {"Key", [this] { QTest::keyClick(Find<QTableView>("Grid"), Qt::Key_Down); }, 2},
        {"Find", [this] { Find<QLineEdit>("FindText")->setText("zero"), window_->Find(string_editor::FindDirection::Next); }, 0},
        {"GoToRow",
         [this] {
             window_->ShowGoToRow(), QTest::keyClicks(Find<QLineEdit>("RowNumber"), "3"),
                 QTest::keyClick(Find<QLineEdit>("RowNumber"), Qt::Key_Return);
         },
         2},
        {"DeleteRows", [this] { window_->DeleteRows(); }, 1},
    };
    for (const Move& move : moves) {
        // Each answer in turn: Cancel stops the move and keeps the text in the box. Discard and
        // Save let it go on, and Save stores the text first.
        for (const window_controls::UnsavedAnswer answer : {Cancel, Discard, Save}) {
            Read("names.str", StrImage({"zero", "one", "two"}));
            ClickRow(1);
            EditBox()->SetBytes("typed");
            dialog_.AnswerUnsaved(answer);
            move.move();
            // The label names the move and the answer's number, so a failure shows which pair
            // broke.
            const std::string label = std::string(move.name) + " " + std::to_string(static_cast<int>(answer));
            EXPECT_TRUE(dialog_.Questions().back().startsWith("The edit box holds text that \"Edit\" has not stored in row 2."))
                << label;
            const int current = Find<QTableView>("Grid")->currentIndex().row();
            const QString box = EditBox()->document()->toRawText();
            const bool stored =
                std::find(window_->Strings().begin(), window_->Strings().end(), "typed") != window_->Strings().end();
            if (answer == Cancel) {
                EXPECT_EQ(current, 1) << label;
                EXPECT_EQ(box, "typed") << label;
            } else {
                EXPECT_EQ(current, move.rowAfterStore) << label;
                EXPECT_NE(box, "typed") << label;
                // Deleting row 2 takes the text stored in it along: its step keeps it.
                EXPECT_EQ(stored, answer == Save && std::string(move.name) != "DeleteRows") << label;
            }
            // The next read will ask about the unsaved list, and Discard lets it go on.
            if (window_->isWindowModified()) dialog_.AnswerUnsaved(Discard);  // the next read
        }
    }
}

// The grid grows with the window, numbers its rows, and the count follows them;
// Ctrl and Shift select as in every list.
TEST_F(LunvarreWindowTest, GridGrowsNumbersItsRowsAndSelectsAsEveryList) {
    Read("names.str", StrImage({"a", "b", "c", "d", "e", "f"}));
    auto* grid = Find<QTableView>("Grid");
    // The window is shown so the layout applies its sizes.
    window_->show();
    const QSize first = window_->size();
    std::map<QString, QRect> places;
    for (const char* name : {"Command1", "Command3", "Text2", "Label4", "Text1", "Label3"})
        places[name] = Find<QWidget>(name)->geometry();
    const QRect gridFirst = grid->geometry();
    // Doubling the window must grow the grid by more than half each way, while buttons and code
    // fields keep their places.
    window_->resize(first * 2);
    QApplication::processEvents();
    EXPECT_GT(grid->width(), gridFirst.width() * 3 / 2);
    EXPECT_GT(grid->height(), gridFirst.height() * 3 / 2);
    for (const char* name : {"Command1", "Command3", "Text2", "Label4"})
        EXPECT_EQ(Find<QWidget>(name)->geometry(), places[name]) << name;
    EXPECT_EQ(Find<QWidget>("Text1")->pos(), places["Text1"].topLeft());  // wider, in its place
    // Label3 keeps its distance below the grid's bottom edge as the grid grows.
    EXPECT_EQ(Find<QWidget>("Label3")->geometry().top(), grid->geometry().bottom() + places["Label3"].top() - gridFirst.bottom());
    window_->resize(first / 2);
    QApplication::processEvents();
    EXPECT_GE(grid->width(), gridFirst.width());  // never smaller than its design

    // The vertical header numbers rows from 1.
    EXPECT_EQ(grid->model()->headerData(2, Qt::Vertical).toInt(), 3);
    ClickRow(2);
    EXPECT_EQ(Text("StatusLine"), "Row 3 of 6");
    window_->AppendRow();
    // Appending a row updates the count label.
    EXPECT_EQ(Text("Label2"), "7");

    ClickRow(1);
    // Shift-click from row 1 to row 4 selects four rows. A Ctrl-click on row 2 then takes it out,
    // leaving three.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, grid->visualRect(grid->model()->index(4, 0)).center());
    EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 4);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      grid->visualRect(grid->model()->index(2, 0)).center());
    EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 3);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);  // the range from the anchor, row 3, to row 4 joins the rest
    EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 4);
    EXPECT_EQ(EditBox()->document()->toRawText(), "d");  // the current row is loaded
}

// Undo and Redo say what they take back, and are greyed with nothing to take.
TEST_F(LunvarreWindowTest, UndoAndRedoNameTheirStep) {
    auto* undo = window_->findChild<QAction*>("Undo");
    auto* redo = window_->findChild<QAction*>("Redo");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    Read("names.str", StrImage({"a", "b"}));
    ClickRow(1);
    window_->InsertRow();
    // The step's text names its row counted from 1.
    EXPECT_EQ(undo->text(), "&Undo Insert row 2");
    undo->trigger();
    EXPECT_EQ(redo->text(), "&Redo Insert row 2");
    // After the one step is undone, Undo has nothing left and is greyed.
    EXPECT_FALSE(undo->isEnabled());
}

// The code page decides what the grid, the edit box, find and CSV show and
// take; the bytes stay, and the choice is remembered.
TEST_F(LunvarreWindowTest, CodePageGoesThroughGridBoxFindAndCsv) {
    Read("names.str", StrImage({"\xA3\xF3"
                                "d\x9F",
                                "x"}));
    auto* grid = Find<QTableView>("Grid");
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("\u00A3\u00F3d\u0178"));  // £ó dŸ in Western
    // Switching code page changes only what is shown; the bytes stay.
    window_->findChild<QAction*>("CodePage1250")->trigger();
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("\u0141\u00F3d\u017A"));  // Łódź
    EXPECT_EQ(Text("CodePageShown"), "Central European (Windows-1250)");
    ClickRow(1);
    TypeCharacter(QChar(0x0142));  // ł, byte B3 in Windows-1250
    Click("Command3");
    // The typed character is stored as its Windows-1250 byte in front of "x".
    EXPECT_EQ(window_->Strings()[1], "\xB3x");
    Find<QLineEdit>("FindText")->setText(QStringLiteral("\u0141\u00D3"));  // ŁÓ finds łó... and Łó
    window_->Find(string_editor::FindDirection::Next);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    dialog_.Answer(Path("out.csv"));
    window_->ExportCsv();
    // The CSV export writes the Windows-1250 characters in UTF-8.
    EXPECT_EQ(ReadBytes(Path("out.csv")),
              "\xEF\xBB\xBFrow,text\n1,\"\xC5\x81\xC3\xB3"
              "d\xC5\xBA\"\n2,\"\xC5\x82x\"\n");

    // A new window picks up the code page the first one remembered.
    Pnameform again(&dialog_);
    EXPECT_TRUE(again.findChild<QAction*>("CodePage1250")->isChecked());
}

// A template goes out for translators; a translation comes back as one step.
TEST_F(LunvarreWindowTest, PoFilesGoOutAndComeBack) {
    Read("names.str", StrImage({"Tank", "Ship"}));
    dialog_.Answer(Path("names.pot"));
    window_->findChild<QAction*>("ExportPo")->trigger();
    EXPECT_EQ(dialog_.Requests().back().filter, "PO files|*.po;*.pot|All files|*.*");
    // Each entry carries its row, counted from 1, as msgctxt.
    EXPECT_NE(ReadBytes(Path("names.pot")).find("msgctxt \"2\"\nmsgid \"Ship\"\nmsgstr \"\"\n"), std::string::npos);
    WriteBytes(Path("german.po"),
               "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\nmsgctxt \"1\"\nmsgid \"Tank\"\n"
               "msgstr \"Panzer\"\n\nmsgctxt \"2\"\nmsgid \"Ship\"\nmsgstr \"\"\n");
    dialog_.Answer(Path("german.po"));
    window_->findChild<QAction*>("ImportPo")->trigger();
    EXPECT_EQ(window_->Strings(), (StringList{"Panzer", "Ship"}));
    EXPECT_TRUE(Text("StatusLine").endsWith("1 translated, 1 untranslated and 0 fuzzy, which keep their originals."))
        << Text("StatusLine").toStdString();
    // The import is one undoable step named after the file.
    EXPECT_EQ(window_->findChild<QAction*>("Undo")->text(), "&Undo Import of german.po");

    // The list on screen is the original the translation is read against.
    struct Case {
        StringList onScreen;
        StringList imported;  // the list on screen afterwards
        const char* says;
    };
    // A row whose msgid no longer matches the screen keeps its string. When none match, the file
    // is refused and the list stays.
    const Case cases[] = {
        {{"Tank", "Boat"}, {"Panzer", "Boat"}, "1 row changed since it was translated: 2; it keeps the original."},
        {{"x", "y"}, {"x", "y"}, "none of its msgids is the string of its row in the list on screen, which is not the original"},
    };
    for (const Case& c : cases) {
        dialog_.AnswerDiscard(true);
        Read("names.str", StrImage(c.onScreen));
        dialog_.Answer(Path("german.po"));
        window_->findChild<QAction*>("ImportPo")->trigger();
        EXPECT_EQ(window_->Strings(), c.imported);
        EXPECT_TRUE(Text("StatusLine").contains(c.says)) << Text("StatusLine").toStdString();
    }
}

// A save from the unsaved-changes question that leaves the list unsaved (the
// text form splits a string at its CR) stops the command that asked.
TEST_F(LunvarreWindowTest, ASaveThatLeavesTheListUnsavedStopsTheCommand) {
    Read("names.txt", "a\r\nb\r\n");
    ClickRow(0);
    // A CR in a string of a text-form list means a text save cannot give the list back, so the
    // list stays unsaved.
    EditBox()->SetBytes("x\ry");
    Click("Command3");
    window_->show();
    // close must return false, and Command1's read must stop before its chooser.
    const std::function<void()> commands[] = {[this] { EXPECT_FALSE(window_->close()); }, [this] { Click("Command1"); }};
    for (const auto& command : commands) {
        dialog_.AnswerUnsaved(window_controls::UnsavedAnswer::Save);
        dialog_.Answer(Path("names.txt"));
        command();
        EXPECT_TRUE(window_->isVisible());
        EXPECT_TRUE(window_->isWindowModified());
        EXPECT_EQ(window_->Strings(), (StringList{"x\ry", "b"}));
        EXPECT_EQ(ReadBytes(Path("names.txt")), "x\ry\r\nb\r\n");
        EXPECT_TRUE(Text("StatusLine").endsWith("save the list as a *.str file to keep those strings whole."))
            << Text("StatusLine").toStdString();
        EXPECT_TRUE(dialog_.ScriptUsedUp());
    }
}

}  // namespace

namespace {

// The comparison pane: opened from its dialog or the command line, following
// the list as it changes, walked with F8 and taken from, byte by byte.
class ComparePaneTest : public LunvarreWindowTest {
protected:
    // Each test starts with four rows read from names.str. Beside it, other.str differs in rows 2
    // and 3 and adds rows 5 and 6.
    void SetUp() override {
        LunvarreWindowTest::SetUp();
        Read("names.str", StrImage({"Tank", "Ship", "A", "Flak"}));
        WriteBytes(Path("other.str"), StrImage({"Tank", "Boat", "\xC0", "Flak", "Bunker", "Train"}));
        ActivateForShortcuts(window_.get());
    }
    // Each pane row as its first column, a space and its last column, such as "2 differs".
    QStringList Pane() const {
        QStringList rows;
        const QAbstractItemModel* model = Find<QTableView>("Differences")->model();
        for (int r = 0; r < model->rowCount(); ++r)
            rows << model->index(r, 0).data().toString() + ' ' + model->index(r, model->columnCount() - 1).data().toString();
        return rows;
    }
    void Trigger(const char* action) { window_->findChild<QAction*>(action)->trigger(); }
};

TEST_F(ComparePaneTest, ComparesRowByRowAndFollowsTheList) {
    // A cancelled chooser leaves the pane hidden.
    dialog_.Cancel();
    Trigger("CompareWith");
    EXPECT_FALSE(Find<QWidget>("StringCompare")->isVisible());
    EXPECT_EQ(dialog_.Requests().back().title, "Choose a string table to compare with");
    EXPECT_EQ(dialog_.Requests().back().filter, "String files|*.str|Text files|*.txt|All files|*.*");
    dialog_.Answer(Path("other.str"));
    Trigger("CompareWith");
    EXPECT_TRUE(Find<QWidget>("StringCompare")->isVisible());
    // Row 3: Latin A against byte 0xC0, which Cyrillic shows as the same letter: the bytes differ.
    window_->SetCodePage(common::CodePage::Cyrillic);
    EXPECT_EQ(Pane(), (QStringList{"2 differs", "3 differs", "5 only there", "6 only there"}));
    EXPECT_EQ(Text("DifferenceCount"), "4 rows differ, 0 conflicts");

    // Editing row 2 to "Boat" makes it equal the other's row, so the pane drops it.
    window_->SelectRow(1);
    EditBox()->SetBytes("Boat");
    Click("Command3");  // an edit
    EXPECT_EQ(Pane(), (QStringList{"3 differs", "5 only there", "6 only there"}));
    Trigger("Undo");
    EXPECT_EQ(Pane().front(), "2 differs");
    Trigger("InsertRow");  // before row 2: every later row compares with the other's same row
    EXPECT_EQ(Pane(), (QStringList{"2 differs", "3 differs", "4 differs", "5 differs", "6 only there"}));
    Trigger("Undo");
    // Deleting zero-based row 3, "Flak", leaves three rows, so row 4 becomes only there.
    window_->SelectRow(3);
    Trigger("DeleteRows");
    EXPECT_EQ(Pane(), (QStringList{"2 differs", "3 differs", "4 only there", "5 only there", "6 only there"}));
    Trigger("Undo");
    EXPECT_EQ(Pane(), (QStringList{"2 differs", "3 differs", "5 only there", "6 only there"}));
    // A read replaces the list under the pane.
    Read("names.str", StrImage({"Tank", "Boat", "\xC0", "Flak", "Bunker"}));
    // The new read matches other.str in rows 1 to 5, leaving only row 6.
    EXPECT_EQ(Pane(), (QStringList{"6 only there"}));
}

TEST_F(ComparePaneTest, WalksTheDifferencesAndTakesTheOtherString) {
    window_->StartWith({{QStringLiteral("compare"), Path("other.str")}}, {});  // lunvarre --compare other.str names.str
    ASSERT_TRUE(window_->Comparison().IsOpen());
    auto* grid = Find<QTableView>("Grid");
    auto* pane = Find<QTableView>("Differences");
    window_->SelectRow(0);
    // F8 goes to the next differing row. Rows 5 and 6 lie past the list, so after index 2 F8 stays
    // put and says so.
    for (const int row : {1, 2, 2}) {
        PressKeys(grid, Qt::Key_F8, Qt::NoModifier);
        EXPECT_EQ(grid->currentIndex().row(), row);
    }
    EXPECT_EQ(Text("StatusLine"), "No row after this one differs in the list.");
    PressKeys(pane, Qt::Key_F8, Qt::ShiftModifier);  // from the pane
    EXPECT_EQ(grid->currentIndex().row(), 1);
    PressKeys(pane, Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(Text("StatusLine"), "No row before this one differs.");
    // A click in the pane makes its row current; Ctrl+Return there takes the other string.
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, pane->visualRect(pane->model()->index(1, 1)).center());
    EXPECT_EQ(grid->currentIndex().row(), 2);
    // Ctrl+Return takes other.str's byte 0xC0 into row 3 as one undoable step.
    PressKeys(pane, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(window_->Strings()[2], "\xC0");
    EXPECT_EQ(window_->findChild<QAction*>("Undo")->text(), "&Undo Take row 3 from other.str");
    Trigger("Undo");
    EXPECT_EQ(window_->Strings()[2], "A");
    // A row only there: every row up to it, as one step.
    pane->setCurrentIndex(pane->model()->index(pane->model()->rowCount() - 1, 0));
    // With the last pane row current, TakeThere takes rows 5 to 6 in one step.
    Trigger("TakeThere");
    EXPECT_EQ(window_->Strings(), (StringList{"Tank", "Ship", "A", "Flak", "Bunker", "Train"}));
    EXPECT_EQ(window_->findChild<QAction*>("Undo")->text(), "&Undo Take rows 5 to 6 from other.str");
    Trigger("Undo");
    EXPECT_EQ(window_->Strings().size(), 4U);
}

// Tables that end before the original's leave those rows alone, as compare says.
TEST_F(ComparePaneTest, ATableThatEndsEarlyLeavesItsRowsAlone) {
    Read("here.str", StrImage({"a", "b", "c"}));
    WriteBytes(Path("original.str"), StrImage({"a", "b", "c", "d", "e"}));
    WriteBytes(Path("there.str"), StrImage({"a", "b", "c", "d", "e", "f", "g"}));
    // here ends at row 3, the original at row 5, and there at row 7.
    ASSERT_TRUE(window_->OpenComparison(Path("there.str")));
    dialog_.Answer(Path("original.str"));
    Trigger("CompareOriginal");
    // The model tester fails fatally on any inconsistency in the pane's model, including while the
    // take below changes it.
    const QAbstractItemModelTester tester(Find<QTableView>("Differences")->model(),
                                          QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Rows 4 to 5 form one shorter entry, since here ends before them.
    EXPECT_EQ(Pane(), (QStringList{"rows 4 to 5 shorter", "6 added there", "7 added there"}));
    EXPECT_EQ(Text("DifferenceCount"), "3 rows differ, 0 conflicts");
    // Taking rows 6 and 7 brings rows 4 and 5 in first, as d and e, which the original and
    // there.str share. The status says those rows are left as they are.
    Trigger("TakeChangedThere");
    EXPECT_EQ(window_->Strings(), (StringList{"a", "b", "c", "d", "e", "f", "g"}));
    EXPECT_EQ(
        Text("StatusLine"),
        "Took 2 rows changed only in there.str; 0 conflicts left. Rows 4 to 5, which a table ends before, stay as they are.");
    // The heading names the other table by its path; a long string is whole in its tooltip.
    const auto* heading = Find<QLabel>("CompareHeading");
    EXPECT_EQ(heading->toolTip(),
              QStringLiteral("With %1, against the original %2")
                  .arg(QDir::toNativeSeparators(Path("there.str")), QDir::toNativeSeparators(Path("original.str"))));
    // Save As still proposes the list's own file, not the one compared with.
    dialog_.Answer(Path("saved.txt"));
    Trigger("SaveTextFile");
    EXPECT_EQ(dialog_.Requests().back().fileName, Path("here.str"));
}

// The pane and wartime-files compare say the same of the same three tables, row for row.
TEST_F(ComparePaneTest, SaysWhatCompareSays) {
    // A fixed seed makes the 25 rounds the same on every run.
    std::mt19937 random(20261210);
    const auto table = [&random](std::size_t rows) {
        StringList list;
        for (std::size_t r = 0; r < rows; ++r) list.push_back(std::string(1, static_cast<char>('a' + random() % 3)));
        return list;
    };
    for (int round = 0; round < 25; ++round) {
        const StringList original = table(2 + random() % 5);
        std::map<QString, StringList> versions = {{"orig", original}};
        for (const char* name : {"here", "there"}) {
            StringList version = original;
            // Each row changes to a random letter a third of the time. The version is then cut or
            // padded with "z" to 1 to 8 rows.
            for (std::string& row : version) row = random() % 3 == 0 ? table(1).front() : row;
            version.resize(1 + random() % 8, "z");
            versions[name] = version;
        }
        for (const auto& [name, list] : versions) {
            // Each version is written as PNAMES.STR in its own folder, the form in which the
            // compare tool is given its tables.
            QDir().mkpath(Path(name));
            WriteBytes(Path(name + "/PNAMES.STR"), StrImage(list));
        }
        dialog_.AnswerUnsaved(window_controls::UnsavedAnswer::Discard);
        window_->OpenPath(Path("here/PNAMES.STR"));
        ASSERT_TRUE(window_->OpenComparison(Path("there/PNAMES.STR")));
        dialog_.Answer(Path("orig/PNAMES.STR"));
        Trigger("CompareOriginal");
        QProcess compare;
        // The compare tool built beside the program runs on the three folders and gets 60 seconds
        // to finish.
        compare.start(QStringLiteral(PROGRAM_FOLDER "/wartime-files"), {"compare", Path("orig"), Path("here"), Path("there")});
        ASSERT_TRUE(compare.waitForFinished(60000));
        QStringList said;
        // The first output line is skipped as a header; from each line, field 2 and the last field
        // are kept.
        for (const QString& line : QString::fromUtf8(compare.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).mid(1)) {
            const QStringList fields = line.split(',');
            said << fields[2] + ' ' + fields.back();
        }
        // The pane names who changed a row; compare says what happened to it.
        QStringList shown;
        // The pane names whose change it is, and dropping "here" or "there" makes its words match
        // the tool's. A same change past the original's end is what the tool calls added.
        for (QString row : Pane()) {
            row.replace(QRegularExpression(" (changed|added) (here|there)$"), " \\1");
            if (row.endsWith(" same change") && row.section(' ', 0, 0).toULongLong() > original.size())
                row.replace(" same change", " added");
            shown << row;
        }
        EXPECT_EQ(shown, said) << "round " << round;
    }
}

TEST_F(ComparePaneTest, AgainstAnOriginalTakesWhatChangedOnlyThere) {
    WriteBytes(Path("original.str"), StrImage({"Tank", "Ship", "B", "Flak"}));
    ASSERT_TRUE(window_->OpenComparison(Path("other.str")));
    dialog_.Answer(Path("original.str"));
    Trigger("CompareOriginal");
    window_->SelectRow(3);
    EditBox()->SetBytes("Flak gun");
    Click("Command3");
    // Row 2 changed only in other.str, row 3 in both ways (a conflict), and row 4 only here; rows
    // 5 and 6 are only there.
    EXPECT_EQ(Pane(), (QStringList{"2 changed there", "3 conflict", "4 changed here", "5 added there", "6 added there"}));
    EXPECT_EQ(Text("DifferenceCount"), "5 rows differ, 1 conflict");
    // TakeChangedThere takes rows 2, 5 and 6, leaving the conflict and the change made here.
    Trigger("TakeChangedThere");
    EXPECT_EQ(window_->Strings(), (StringList{"Tank", "Boat", "A", "Flak gun", "Bunker", "Train"}));
    EXPECT_EQ(Text("StatusLine"), "Took 3 rows changed only in other.str; 1 conflict left.");
    EXPECT_EQ(Pane(), (QStringList{"2 same change", "3 conflict", "4 changed here", "5 same change", "6 same change"}));
    Trigger("Undo");
    EXPECT_EQ(window_->Strings()[1], "Ship");
}

}  // namespace
