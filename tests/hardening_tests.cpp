// Saves under faults, damaged files of every format, and what an in-place patch
// keeps: the file a user had must survive whatever goes wrong.
#include "model_browser_window.h"
#include "model_files.h"
#include "pnameform.h"
#include "str_format.h"
#include "support/file_size_limit.h"
#include "support/scripted_file_dialog.h"
#include "support/test_files.h"
#include "target_model_window.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <map>
#include <memory>

namespace {

// Hashes the whole file with SHA-256; a path that cannot be opened yields a fixed marker instead,
// so a target that is missing before the save compares equal afterwards only if it is still
// missing.
QByteArray Hash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "no file";
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Sorted by name and including hidden entries, so any file a failed save leaves behind, even a
// dot-named one, changes the list.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Checks the effective user ID, which is what file permission checks go by.
bool RunningAsRoot() { return geteuid() == 0; }

// One fault: where the save is sent and what stands in its way.
struct Fault {
    // Also the second half of each generated test name.
    const char* name;
    bool permissionFault;  // does not stop root
    // Takes the work folder and the existing file, may change the file system to set up the fault,
    // and returns the path the save dialog is answered with.
    std::function<QString(const QString& folder, const QString& existing)> prepare;
    // When nonzero, a FileSizeLimit built from this value is held only while the save action runs.
    rlim_t sizeLimit = 0;  // 0: none
};

// Six faults. The two disk-full cases use a 16-byte limit: one overwrites the existing 200-byte
// file, and the other saves to a new name in the same folder.
std::vector<Fault> Faults() {
    return {
        {"FolderMissing", false, [](const QString& folder, const QString&) { return folder + "/missing/target"; }},
        {"TargetIsAFolder", false,
         [](const QString& folder, const QString&) {
             // A folder now sits where the save expects a file.
             QDir(folder).mkdir("target");
             return folder + "/target";
         }},
        {"DiskFull", false, [](const QString&, const QString& existing) { return existing; }, 16},
        {"DiskFullNewFile", false, [](const QString& folder, const QString&) { return folder + "/TMod009.dat"; }, 16},
        {"ReadOnlyFile", true,
         [](const QString&, const QString& existing) {
             // Read-only for everyone, but the folder stays writable, so the test folder can still
             // delete it.
             QFile::setPermissions(existing, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
             return existing;
         }},
        {"ReadOnlyFolder", true,
         [](const QString& folder, const QString& existing) {
             // The owner can list and enter the folder but cannot create, rename or remove entries
             // in it, while the existing file itself stays writable.
             QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
             return existing;
         }},
    };
}

// A save path of one tool, driven through its real window.
struct SavePath {
    const char* name;
    // Used to skip the read-only-folder fault for this path, since only that fault depends on the
    // folder.
    bool patchesInPlace;  // a read-only folder does not stop an in-place patch
    // Opens a window with unsaved data read from `existing`; returns the save action.
    std::function<std::function<void()>(QTemporaryDir&, ScriptedFileDialog&, const QString& existing, std::unique_ptr<QWidget>&)>
        open;
};

// The same object name, StatusLine, is looked up in every tool's window.
QString StatusText(QWidget* window) { return window->findChild<QLabel*>("StatusLine")->text(); }

std::vector<SavePath> SavePaths() {
    const auto openTargetModel = [](QTemporaryDir& folder, ScriptedFileDialog& dialog, const QString& existing,
                                    std::unique_ptr<QWidget>& window) -> std::function<void()> {
        // Writes the 200-byte model and a one-line type list.
        WriteBytes(existing, std::string(200, '\x05'));
        WriteBytes(folder.filePath("Tartypes.txt"), "Tank\r\n");
        auto editor = std::make_unique<TargetModelWindow>(&dialog);
        // Queued before ReadCommand so it reads the type list and the model without a real dialog.
        // The two answers are given in the order the reads ask for them.
        dialog.Answer(folder.filePath("Tartypes.txt"));
        dialog.Answer(existing);
        editor->ReadCommand();
        auto* field = editor->findChild<QLineEdit*>("Text2(14)");
        // Editing the field and pressing Return leaves the window modified, which the test asserts
        // before faulting the save.
        field->setText("9");
        QTest::keyClick(field, Qt::Key_Return);
        // The raw pointer is taken before ownership moves into `window`, so the returned action is
        // valid only while `window` holds the editor.
        TargetModelWindow* raw = editor.get();
        window = std::move(editor);
        return [raw] { raw->SaveCommand(); };
    };
    // `asText` chooses whether the returned action is SaveText or SavePnames. Both load the same
    // three-string image and change its second string.
    const auto openStrings = [](bool asText) {
        return [asText](QTemporaryDir&, ScriptedFileDialog& dialog, const QString& existing,
                        std::unique_ptr<QWidget>& window) -> std::function<void()> {
            WriteBytes(existing, std::get<std::string>(string_editor::BuildStrImage({"first", "second", "third"})));
            auto editor = std::make_unique<string_editor::Pnameform>(&dialog);
            // The editor loads a `.str` copy, so `existing` keeps its own bytes for the fault to
            // act on and for the hash comparison.
            dialog.Answer(existing + ".str");
            QFile::copy(existing, existing + ".str");
            editor->LoadPnames();
            editor->SelectRow(1);
            editor->findChild<QPlainTextEdit*>("Text1")->setPlainText("changed");
            editor->EditCommand();
            string_editor::Pnameform* raw = editor.get();
            window = std::move(editor);
            if (asText) return [raw] { raw->SaveText(); };
            return [raw] { raw->SavePnames(); };
        };
    };
    // Only the model path patches in place.
    return {{"SaveTModXYZ", true, openTargetModel},
            {"SaveStrFile", false, openStrings(false)},
            {"SaveTxt", false, openStrings(true)}};
}

class FaultedSaveTest : public testing::TestWithParam<std::tuple<SavePath, Fault>> {};

// Every save path meets every fault and must report the failure with the target in the message.
// The target's bytes, the folder's entries and the window's unsaved state must all be unchanged
// afterwards.
TEST_P(FaultedSaveTest, ReportsAndLeavesThePreviousFileWhole) {
    const auto& [path, fault] = GetParam();
    // Root ignores permission bits, so the save might succeed and the assertions would not hold.
    if (fault.permissionFault && RunningAsRoot()) GTEST_SKIP() << "file permissions do not stop root";
    if (fault.permissionFault && std::string(fault.name) == "ReadOnlyFolder" && path.patchesInPlace) {
        GTEST_SKIP() << "an in-place patch needs no write access to the folder";
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString work = folder.filePath("work");
    QDir().mkdir(work);
    const QString existing = work + "/TMod000.dat";
    ScriptedFileDialog dialog;
    std::unique_ptr<QWidget> window;
    // `open` uses its own dialog answers first, so the save target is queued afterwards.
    const std::function<void()> save = path.open(folder, dialog, existing, window);
    ASSERT_TRUE(window->isWindowModified());

    // The fault is prepared after the data is read, so the read sees a normal file. The
    // fingerprints are taken after it, so they describe the faulted state the save must leave
    // alone.
    const QString target = fault.prepare(work, existing);
    const QByteArray before = Hash(target);
    const QStringList entriesBefore = Entries(work);
    dialog.Answer(target);
    {
        // Scoped so the size limit ends before the checks and the cleanup run.
        std::optional<FileSizeLimit> limit;
        if (fault.sizeLimit) limit.emplace(fault.sizeLimit);
        save();
    }
    // Gives the owner back full access to the work folder, so the temporary folder can be removed
    // after a read-only-folder case.
    QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QString status = StatusText(window.get());
    EXPECT_TRUE(status.contains(target)) << status.toStdString();
    EXPECT_TRUE(status.startsWith("Could not save")) << status.toStdString();
    if (fault.sizeLimit) {
        // Only the size-limited faults must add this closing sentence.
        EXPECT_TRUE(status.endsWith("The file is as it was.")) << status.toStdString();
    }
    EXPECT_EQ(Hash(target), before);
    EXPECT_EQ(Entries(work), entriesBefore);
    // The failed save must not clear the modified flag, or the user could close the window and
    // lose the edit.
    EXPECT_TRUE(window->isWindowModified());
}

// The 3 save paths by 6 faults give 18 cases, each named like `SaveStrFile_DiskFull`.
INSTANTIATE_TEST_SUITE_P(Faults, FaultedSaveTest, testing::Combine(testing::ValuesIn(SavePaths()), testing::ValuesIn(Faults())),
                         [](const testing::TestParamInfo<std::tuple<SavePath, Fault>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// A save that wrote a new file and renamed it over the old one would reset the mode and break the
// hard link. Only a patch of the same file keeps the link count at 2, the mode at 0640 and the
// length at 200.
TEST(InPlacePatchTest, KeepsPermissionsHardLinksAndLength) {
    QTemporaryDir folder;
    const QString path = folder.filePath("TMod001.dat");
    const QString link = folder.filePath("linked.dat");
    std::string bytes(200, '\0');
    // Each byte holds its own index (byte 7 is 7), so any byte the save changes shows up as a
    // difference.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i);
    WriteBytes(path, bytes);
    WriteBytes(folder.filePath("Tartypes.txt"), "Tank\r\nShip\r\n");
    ASSERT_EQ(chmod(path.toLocal8Bit().constData(), 0640), 0);
    // Links a second name to the same file.
    ASSERT_EQ(::link(path.toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);

    ScriptedFileDialog dialog;
    TargetModelWindow window(&dialog);
    dialog.Answer(folder.filePath("Tartypes.txt"));
    dialog.Answer(path);
    window.ReadCommand();
    auto* field = window.findChild<QLineEdit*>("Text2(14)");
    field->setText("99");
    QTest::keyClick(field, Qt::Key_Return);
    dialog.Answer(path);
    window.SaveCommand();

    struct stat info {};
    ASSERT_EQ(stat(path.toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(info.st_nlink, 2u);
    EXPECT_EQ(info.st_size, 200);
    // The expected file differs from the original only in its first four bytes and in byte 24,
    // which takes the 99 typed above.
    std::string expected = bytes;
    expected[0] = 1;
    expected[1] = expected[2] = expected[3] = 0;
    expected[4 + 20] = 99;
    EXPECT_EQ(ReadBytes(link), expected);  // the other name sees the patch: the same file
    EXPECT_EQ(ReadBytes(path), expected);
}

// ---- damaged files: every tool reads each without a crash, reports or shows it,
// and never writes it.

std::string WithUInt16(std::string bytes, std::size_t offset, int value) {
    // Writes `value` as two little-endian bytes. If the string is too short to hold both, it is
    // returned unchanged. Only the low 16 bits are written, so -1 and 65535 both become FF FF, and
    // 32768 becomes 00 80.
    if (offset + 1 < bytes.size()) {
        bytes[offset] = static_cast<char>(value & 0xFF);
        bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
    }
    return bytes;
}

std::vector<std::string> Truncations(const std::string& whole) {
    std::vector<std::string> files;
    // Every prefix from empty to whole, so a string of n bytes gives n + 1 files.
    for (std::size_t length = 0; length <= whole.size(); ++length) files.push_back(whole.substr(0, length));
    return files;
}

std::vector<std::string> DamagedModels() {
    const std::string small =
        samples::Build3dz(2, {{1, 2, 3}, {-4, 5, -6}}, {"\x02\x01", std::string("\x07\x00\x01", 3), "\x05"});
    // 16 + 16 + 42 + 16 = 90.
    const std::size_t table = 16 + 8 * 2 + 14 * 3 + 8 * 2;  // the offset table's first entry
    std::vector<std::string> files = Truncations(small);
    // Five values at each of three count offsets give 15 files.
    for (std::size_t countOffset : {16u, 18u, 20u}) {
        for (int count : {0, -1, 32767, 65535, 32768}) files.push_back(WithUInt16(small, countOffset, count));
    }
    // Includes values just at and one past the file's end.
    for (int entry : {0, 1, 65535, static_cast<int>(small.size()), static_cast<int>(small.size()) - 1}) {
        files.push_back(WithUInt16(small, table, entry));      // the first element
        files.push_back(WithUInt16(small, table + 4, entry));  // the last element
    }
    // The first entry is set to 100 and the next to 90, so the second starts before the first.
    files.push_back(WithUInt16(WithUInt16(small, table, 100), table + 2, 90));  // elements that overlap backwards
    return files;
}

std::vector<std::string> DamagedStringFiles() {
    // The strings include an embedded zero byte and a newline, and one is empty.
    const std::string small = std::get<std::string>(string_editor::BuildStrImage({"Alpha", std::string("B\0\n", 3), "", "G"}));
    std::vector<std::string> files = Truncations(small);
    // The prefixes are followed by four values at offset 4, four at offset 0, four each at offsets
    // 8 and 20, and one overlapping pair.
    for (int count : {0, 1, 32767, 65535}) files.push_back(WithUInt16(small, 4, count));
    for (int size : {0, 1, 32767, 65535}) files.push_back(WithUInt16(small, 0, size));
    for (std::size_t entry : {8u, 20u}) {
        for (int value : {0, 1, 65535, 200}) files.push_back(WithUInt16(small, entry, value));
    }
    files.push_back(WithUInt16(WithUInt16(small, 8, 20), 12, 17));  // spans that overlap
    return files;
}

std::vector<std::string> DamagedTargetModels() {
    // The 75 prefixes run from 0 to 74 bytes.
    std::string whole(74, '\x11');
    return Truncations(whole);
}

class DamagedFileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    // Overwrites any file of that name and returns its full path.
    QString Put(const QString& name, const std::string& bytes) {
        WriteBytes(folder_.filePath(name), bytes);
        return folder_.filePath(name);
    }
    QTemporaryDir folder_;
};

TEST_F(DamagedFileTest, ModelsAreReportedOrShownInsideTheFile) {
    model_measure::ModelBrowserWindow window;
    int reported = 0;
    const std::vector<std::string> files = DamagedModels();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const QString name = QStringLiteral("m%1.3dz").arg(i);
        const QByteArray before = Hash(Put(name, files[i]));
        // Shown again on each pass so the file just written is listed before it is read by name.
        window.ShowFolder(folder_.path());
        window.ReadFile(name);
        const QString status = window.findChild<QLabel*>("StatusLine")->text();
        // An empty status line counts as a file that was read and shown. A non-empty one must name
        // the file and leave the label blank.
        if (!status.isEmpty()) {
            ++reported;
            EXPECT_TRUE(status.startsWith(name + ": ")) << status.toStdString();
            EXPECT_EQ(window.findChild<QLabel*>("Label2(0)")->text(), "");
        }
        auto* grid = window.findChild<QTableView*>("G");
        // Reads every cell, so a bad offset or count in the damaged data is hit here rather than
        // only when the grid is painted.
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            for (int col = 0; col < grid->model()->columnCount(); ++col) (void)grid->model()->index(row, col).data();
        }
        EXPECT_EQ(Hash(folder_.filePath(name)), before);
    }
    // At least one damaged model must have been reported, so the test cannot pass by reporting
    // nothing.
    EXPECT_GT(reported, 0);
    // Records the number of cases in the test's XML output.
    RecordProperty("cases", static_cast<int>(files.size()));
}

TEST_F(DamagedFileTest, StringFilesAreReportedOrReadAndKeepTheList) {
    ScriptedFileDialog dialog;
    string_editor::Pnameform window(&dialog);
    // A good file is loaded first, so there is a list a failed read must keep.
    dialog.Answer(Put("good.str", std::get<std::string>(string_editor::BuildStrImage({"kept"}))));
    window.LoadPnames();
    const std::vector<std::string> files = DamagedStringFiles();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const QString path = Put(QStringLiteral("s%1.str").arg(i), files[i]);
        const QByteArray before = Hash(path);
        const string_editor::StringList previous = window.Strings();
        dialog.Answer(path);
        window.LoadPnames();
        const QString status = window.findChild<QLabel*>("StatusLine")->text();
        if (!status.isEmpty()) {
            // A failed read must keep the list exactly as before. A successful one must show the
            // new path in Label1.
            EXPECT_TRUE(status.startsWith("Could not read " + path)) << status.toStdString();
            EXPECT_EQ(window.Strings(), previous);
        } else {
            EXPECT_EQ(window.findChild<QLabel*>("Label1")->text(), path);
        }
        EXPECT_EQ(Hash(path), before);
    }
}

TEST_F(DamagedFileTest, ShortTargetModelsAreReportedAndKeepTheRecord) {
    ScriptedFileDialog dialog;
    TargetModelWindow window(&dialog);
    dialog.Answer(Put("Tartypes.txt", "Tank\r\n"));
    // The good record loaded here is what every failed read below must leave in place.
    dialog.Answer(Put("TMod000.dat", std::string(74, '\x22')));
    window.ReadCommand();
    const std::vector<std::string> files = DamagedTargetModels();
    // The last, full-length prefix is skipped, so only the files from 0 to 73 bytes are read, and
    // every one must be reported as short.
    for (std::size_t i = 0; i + 1 < files.size(); ++i) {
        // Zero-padded to three digits, for example TMod007.dat. Case 0 overwrites TMod000.dat
        // after its record has been read.
        const QString path = Put(QStringLiteral("TMod%1.dat").arg(i, 3, 10, QLatin1Char('0')), files[i]);
        const QByteArray before = Hash(path);
        dialog.Answer(path);
        window.ReadCommand();
        // The message must give the actual length, for example "5 bytes long" for the 5-byte file.
        EXPECT_TRUE(StatusText(&window).contains(QStringLiteral("%1 bytes long").arg(i)));
        // The first cell still holds the value from the good record.
        EXPECT_EQ(window.RecordRowCells()[0], "34");
        EXPECT_EQ(Hash(path), before);
    }
}

// Where every control of a window stands, in the window's coordinates.
std::map<std::string, std::string> Places(QWidget* window) {
    std::map<std::string, std::string> places;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // The status line is skipped because its text is what the test changes. Unnamed and hidden
        // widgets have no stable key.
        if (!control->isVisible() || control->objectName().isEmpty() || control->objectName() == "StatusLine") continue;
        const QPoint at = control->mapTo(window, QPoint(0, 0));
        // Stored as "x,y wxh", so a change in position or size makes the maps differ.
        places[control->objectName().toStdString()] =
            QStringLiteral("%1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(control->width()).arg(control->height()).toStdString();
    }
    return places;
}

// A status message of any length, and a bar shown and hidden again, move no control by a pixel.
TEST(LayoutTest, MessagesAndBarsMoveNothing) {
    ScriptedFileDialog dialog;
    // Six repeats make the message far wider than the window.
    const QString longMessage = QString("Could not save /a/long/path/to/a/game/folder/TMod004.dat: ").repeated(6);
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QMainWindow>()> open;
        std::function<void(QMainWindow*)> act;
    };
    const auto say = [longMessage](QMainWindow* window) { window->findChild<QLabel*>("StatusLine")->setText(longMessage); };
    const Case cases[] = {
        {"grelmont", [&dialog] { return std::make_unique<TargetModelWindow>(&dialog); }, say},
        {"quenlow", [&dialog] { return std::make_unique<model_measure::ModelBrowserWindow>(&dialog); }, say},
        {"lunvarre", [&dialog] { return std::make_unique<string_editor::Pnameform>(&dialog); }, say},
        {"lunvarre's find bar", [&dialog] { return std::make_unique<string_editor::Pnameform>(&dialog); },
         [](QMainWindow* window) {
             auto* editor = static_cast<string_editor::Pnameform*>(window);
             editor->ShowFindBar();
             editor->findChild<QLabel*>("StatusLine")->setText("Not found");
             QApplication::processEvents();
             // Escape goes to the focused widget, which is why events are processed first, so
             // focus has settled after showing the bar.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
         }},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<QMainWindow> window = c.open();
        window->show();
        // The places are taken only after the shown window has handled its pending layout events.
        QApplication::processEvents();
        const std::map<std::string, std::string> before = Places(window.get());
        c.act(window.get());
        QApplication::processEvents();
        EXPECT_EQ(Places(window.get()), before) << c.name;
        // Checked a second time after the status is cleared, so shrinking the text must not move
        // anything either.
        window->findChild<QLabel*>("StatusLine")->clear();
        QApplication::processEvents();
        EXPECT_EQ(Places(window.get()), before) << c.name;
    }
}

}  // namespace
