// grelmont's comparison of an original folder with mods: the questions that
// open it, the statuses, the choices and their undo, the filter and the walk
// through conflicts, and the merged files it saves, which are the merge's own.
#include "folder_comparison.h"
#include "record_compare_window.h"
#include "support/scripted_file_dialog.h"
#include "support/test_files.h"
#include "target_model_window.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

namespace {

class CompareWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        Put("orig/TMod004.dat", Record({}));
        Put("orig/TMod005.dat", Record({}));
        Put("orig/TMod006.dat", Record({}) + "tail");
        Put("a/TMOD004.DAT", Record({{8, 7}}));    // Armor
        Put("b/TMod004.dat", Record({{20, 33}}));  // Score
        Put("a/TMod005.dat", Record({{8, 8}}));    // Armor both, differently
        Put("b/TMod005.dat", Record({{8, 9}}));
        Put("a/TMod006.dat", Record({{12, 5}}) + "tail");  // Width alike
        Put("b/TMod006.dat", Record({{12, 5}}) + "tail");
        Put("a/TMod009.dat", Record({{0, 9}}));  // a file the original lacks
        Put("c/TMod006.dat", Record({{14, 1}}) + "tail");
        window_ = std::make_unique<TargetModelWindow>(&dialog_);
    }

    QString Path(const QString& name) const { return folder_.filePath(name); }
    void Put(const QString& name, const std::string& bytes) {
        QDir().mkpath(QFileInfo(Path(name)).path());
        WriteBytes(Path(name), bytes);
    }
    // Record bytes of six, and the values given by column.
    static std::string Record(const std::map<int, int>& bytes) {
        std::string file(74, '\6');
        file[0] = 1, file[1] = file[2] = file[3] = 0;
        for (const auto& [column, value] : bytes) file[static_cast<std::size_t>(4 + column)] = static_cast<char>(value);
        return file;
    }

    void Open(const QStringList& mods) {
        QStringList paths;
        for (const QString& mod : mods) paths << Path(mod);
        window_->StartWith({{QStringLiteral("compare"), Path("orig")}}, paths);
        compare_ = window_->findChild<target_model::RecordCompareWindow*>("RecordCompare");
        ASSERT_NE(compare_, nullptr);
        view_ = compare_->findChild<QTableView*>("Differences");
    }
    // The rows as File, Field and Status, in the order on screen.
    QStringList Rows() const {
        QStringList rows;
        const int status = view_->model()->columnCount() - 1;
        for (int r = 0; r < view_->model()->rowCount(); ++r) rows << Cell(r, 0) + ' ' + Cell(r, 1) + ' ' + Cell(r, status);
        return rows;
    }
    QString Cell(int row, int column) const { return view_->model()->index(row, column).data().toString(); }
    int RowOf(const QString& file, const QString& field) const {
        for (int r = 0; r < view_->model()->rowCount(); ++r) {
            if (Cell(r, 0) == file && Cell(r, 1) == field) return r;
        }
        return -1;
    }
    QString Status() const { return compare_->findChild<QLabel*>("StatusLine")->text(); }
    void Trigger(const char* action) { compare_->findChild<QAction*>(action)->trigger(); }

    QTemporaryDir folder_;
    ScriptedFileDialog dialog_;
    std::unique_ptr<TargetModelWindow> window_;
    target_model::RecordCompareWindow* compare_ = nullptr;
    QTableView* view_ = nullptr;
};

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
    const auto& requests = dialog_.Requests();
    EXPECT_EQ(requests[requests.size() - 2].title, "Choose the original folder");
    EXPECT_EQ(requests.back().title, "Choose a mod folder");
    EXPECT_TRUE(requests.back().folder);
    auto* opened = window_->findChild<target_model::RecordCompareWindow*>("RecordCompare");
    EXPECT_EQ(opened->windowTitle(),
              QStringLiteral("Compare %1 with %2[*] - grelmont " TOOLS_VERSION).arg(Path("orig"), Path("a")));
}

TEST_F(CompareWindowTest, ShowsEachStatusAndTakesTheChosenValues) {
    Open({"a", "b"});
    const QAbstractItemModelTester tester(qobject_cast<QSortFilterProxyModel*>(view_->model())->sourceModel(),
                                          QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(Rows(), (QStringList{"TMod004.dat Armor changed", "TMod004.dat Score changed", "TMod005.dat Armor conflict",
                                   "TMod006.dat Width same change", "TMod009.dat whole file added"}));
    const QLabel* count = compare_->findChild<QLabel*>("DifferenceCount");
    EXPECT_EQ(count->text(), "Showing 5 of 5 differences, 1 conflict open");
    const int conflict = RowOf("TMod005.dat", "Armor");
    const int result = 5;  // File, Field, Original, a, b
    EXPECT_EQ(Cell(conflict, result), QString());
    EXPECT_EQ(view_->model()->index(RowOf("TMod004.dat", "Score"), 2).data().typeId(), QMetaType::LongLong);

    // A double-click on b's cell takes its value, as one step of the history.
    const QPoint cell = view_->visualRect(view_->model()->index(conflict, 4)).center();
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(view_->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(Cell(conflict, result), "9");
    EXPECT_EQ(Cell(conflict, 6), "chosen");
    EXPECT_EQ(count->text(), "Showing 5 of 5 differences, 0 conflicts open");
    EXPECT_TRUE(compare_->isWindowModified());
    EXPECT_EQ(compare_->findChild<QAction*>("Undo")->text(), "&Undo Take Armor 9 from b");
    Trigger("Undo");
    EXPECT_EQ(Cell(conflict, 6), "conflict");
    EXPECT_FALSE(compare_->isWindowModified());
    // Take this value, with a's cell current; a typed Result in the field's range, or refused.
    view_->setCurrentIndex(view_->model()->index(conflict, 3));
    Trigger("TakeValue");
    EXPECT_EQ(Cell(conflict, result), "8");
    EXPECT_FALSE(view_->model()->setData(view_->model()->index(conflict, result), "300"));
    EXPECT_TRUE(Status().contains("\"300\" is outside 0 to 255")) << Status().toStdString();
    EXPECT_TRUE(view_->model()->setData(view_->model()->index(conflict, result), " 12 "));
    EXPECT_EQ(Cell(conflict, result), "12");
    EXPECT_FALSE(view_->model()->setData(view_->model()->index(RowOf("TMod009.dat", "whole file"), result), "1"));

    // Conflicts only, and F8 from one open conflict to the next over the filter.
    Trigger("Undo"), Trigger("Undo");
    compare_->findChild<QAction*>("ConflictsOnly")->trigger();
    EXPECT_EQ(count->text(), "Showing 1 of 5 differences, 1 conflict open");
    compare_->findChild<QAction*>("ConflictsOnly")->trigger();
    view_->setCurrentIndex(view_->model()->index(0, 1));
    Trigger("NextConflict");
    EXPECT_EQ(view_->currentIndex().row(), conflict);
    Trigger("NextConflict");
    EXPECT_EQ(view_->currentIndex().row(), conflict);
    EXPECT_EQ(Status(), "No open conflict after this row.");
    Trigger("PreviousConflict");
    EXPECT_EQ(Status(), "No open conflict before this row.");
}

TEST_F(CompareWindowTest, AnotherModKeepsTheChoicesMade) {
    Open({"a", "b"});
    view_->setCurrentIndex(view_->model()->index(RowOf("TMod005.dat", "Armor"), 4));
    Trigger("TakeValue");
    dialog_.Answer(Path("c"));
    Trigger("AddModFolder");
    EXPECT_EQ(view_->model()->headerData(5, Qt::Horizontal).toString(), "c");
    EXPECT_EQ(Cell(RowOf("TMod005.dat", "Armor"), 6), "9");
    EXPECT_NE(RowOf("TMod006.dat", "Height"), -1);
    view_->setCurrentIndex(view_->model()->index(0, 5));
    Trigger("RemoveModFolder");
    EXPECT_EQ(RowOf("TMod006.dat", "Height"), -1);
    EXPECT_EQ(Cell(RowOf("TMod005.dat", "Armor"), 5), "9");
}

TEST_F(CompareWindowTest, SavesTheMergedFilesAsMergeWritesThem) {
    Open({"a", "b"});
    const std::size_t asked = dialog_.Requests().size();
    Trigger("SaveMerged");
    EXPECT_EQ(Status(), "Not saved: 1 conflict is open, the first TMod005.dat Armor; choose their values first.");
    EXPECT_EQ(dialog_.Requests().size(), asked);
    view_->setCurrentIndex(view_->model()->index(RowOf("TMod005.dat", "Armor"), 4));  // the later mod's, as --prefer-later
    Trigger("TakeValue");
    QDir().mkpath(Path("full"));
    Put("full/keep.txt", "x");
    QDir().mkpath(Path("merged"));
    const std::pair<const char*, const char*> refusals[] = {{"a", "is, or lies inside,"},
                                                            {"full", "holds files already (keep.txt)"}};
    for (const auto& [folder, says] : refusals) {
        dialog_.Answer(Path(folder));
        Trigger("SaveMerged");
        EXPECT_TRUE(Status().contains(says)) << Status().toStdString();
        EXPECT_TRUE(compare_->isWindowModified());
    }
    dialog_.Answer(Path("merged"));
    Trigger("SaveMerged");
    EXPECT_EQ(Status(), QStringLiteral("Wrote 4 files to %1.").arg(Path("merged")));
    EXPECT_FALSE(compare_->isWindowModified());
    auto paired = folder_compare::PairFiles({Path("orig"), Path("a"), Path("b")});
    for (const folder_compare::PairedFile& file : std::get<std::vector<folder_compare::PairedFile>>(paired)) {
        const folder_compare::FileComparison merged = folder_compare::CompareFile(file, common::CodePage::Western, true);
        EXPECT_EQ(ReadBytes(Path("merged/" + file.shown)), merged.merged.value_or(std::string())) << file.shown.toStdString();
    }
}

// A mod's record too short to be one is shown as damaged and never merged.
TEST_F(CompareWindowTest, RefusesToMergeADamagedRecord) {
    Put("d/TMod004.dat", "short");
    Open({"a", "d"});
    const int damaged = RowOf("TMod004.dat", "whole file");
    ASSERT_NE(damaged, -1);
    EXPECT_EQ(Rows()[damaged], "TMod004.dat whole file damaged");
    const std::size_t asked = dialog_.Requests().size();
    Trigger("SaveMerged");
    EXPECT_TRUE(Status().startsWith("Not saved: ")) << Status().toStdString();
    EXPECT_TRUE(Status().endsWith("Take out the mod that holds it.")) << Status().toStdString();
    EXPECT_EQ(dialog_.Requests().size(), asked);  // no folder asked for, nothing written
}

TEST_F(CompareWindowTest, ClosingWithChoicesAsksToSaveThem) {
    using enum window_controls::UnsavedAnswer;
    struct Case {
        window_controls::UnsavedAnswer answer;
        std::optional<QString> folder;  // Save's folder; none: cancelled
        bool closes;
    };
    const Case cases[] = {{Cancel, {}, false}, {Save, {}, false}, {Discard, {}, true}, {Save, "merged", true}};
    for (const Case& c : cases) {
        Open({"a", "b"});
        compare_->show();
        view_->setCurrentIndex(view_->model()->index(RowOf("TMod005.dat", "Armor"), 4));
        Trigger("TakeValue");
        dialog_.AnswerUnsaved(c.answer);
        if (c.answer == Save) c.folder ? dialog_.Answer(Path(*c.folder)) : dialog_.Cancel();
        EXPECT_EQ(compare_->close(), c.closes);
        EXPECT_TRUE(dialog_.ScriptUsedUp());
        EXPECT_EQ(QFileInfo::exists(Path("merged/TMod005.dat")), c.folder.has_value());
        if (c.closes) continue;
        EXPECT_EQ(Cell(RowOf("TMod005.dat", "Armor"), 5), "9");  // the choice kept
        dialog_.AnswerUnsaved(Discard);
        compare_->close();
    }
}

}  // namespace
